// A termination request (SIGTERM) stops the server within moments: the job printing stops at
// its next page boundary and ends its printer stream there (it is aborted, with that said in
// its state message), no further job starts, and once no job is printing the state is saved
// with the queued jobs, which print after the next start, and the server exits. (PAPPL on its
// own waits up to a minute for every queued job and then leaves the running one unfinished.)
#pragma once

#include <pappl/pappl.h>

#include <string>

namespace qdpappl {

// Watches for the request from PAPPL's main loop, and starts the queued jobs of the last run;
// stateFile is where the state is saved.
void StopOnTermination(pappl_system_t* system, const std::string& stateFile);

// The server's domain socket, removed when the server stops on the request (it leaves
// without returning from PAPPL's main loop).
void RemoveSocketAtStop(const std::string& path);
// True once the server is stopping: print paths stop at their next page boundary.
bool Stopping();

// For a print path that stops: pauses the job's printer, so that PAPPL starts no further job
// on it; returns false for PAPPL, with the job's message saying after how many pages.
bool StopJob(pappl_job_t* job, int pagesPrinted);

}  // namespace qdpappl
