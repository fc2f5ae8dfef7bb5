// A termination request (SIGTERM) stops the server within moments: the job printing stops at
// its next page boundary and ends its printer stream there (it is aborted, with that said in
// its state message), no further job starts, and once no job is printing the state is saved
// with the queued jobs, which print after the next start, and the server exits. (PAPPL on its
// own waits up to a minute for every queued job and then leaves the running one unfinished.)
#pragma once

#include <pappl/pappl.h>

#include <string>

namespace qdpappl {

// Watches for the request from PAPPL's main loop; stateFile is where the state is saved.
void StopOnTermination(pappl_system_t* system, const std::string& stateFile);

// True once the server is stopping: print paths stop at their next page boundary.
bool Stopping();

}  // namespace qdpappl
