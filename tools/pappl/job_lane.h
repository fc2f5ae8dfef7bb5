// One job at a time on each printer, and each job printed once. PAPPL 1.3 may run two job
// threads of one printer at once: its job scheduler can start the next job while the last
// one is still finishing, and can start two threads for the same job when two requests look
// for work at the same moment. Every print path therefore holds its printer's lane for the
// whole job. When the job lets go of its lane, the memory it freed goes back to the system.
#pragma once

#include <pappl/pappl.h>

#include <functional>
#include <memory>

namespace qdpappl {

class LaneClaim {
 public:
  ~LaneClaim();
  LaneClaim(const LaneClaim&) = delete;
  LaneClaim& operator=(const LaneClaim&) = delete;

  // What the job's print path gives PAPPL; a second thread of the job returns the same.
  void SetResult(bool ok) { ok_ = ok; }

 private:
  friend std::unique_ptr<LaneClaim> ClaimLane(pappl_job_t* job, bool* otherResult);
  LaneClaim(int printer, int job) : printer_(printer), job_(job) {}
  int printer_;
  int job_;
  bool ok_ = false;
};

// Waits until no other job of the job's printer holds the lane and takes it. Null when the
// job was claimed before by another thread: this thread then has waited until that one
// finished, gets its result in *otherResult and must leave the job, its document and the
// device alone.
std::unique_ptr<LaneClaim> ClaimLane(pappl_job_t* job, bool* otherResult);

// Runs a job's whole print path in its printer's lane and gives what PAPPL is to be told:
// print's result, or, for a second thread of the job, the first thread's.
bool PrintInLane(pappl_job_t* job, const std::function<bool()>& print);

}  // namespace qdpappl
