#ifndef TALVORIN_DATABASE_JOB_THREAD_H_
#define TALVORIN_DATABASE_JOB_THREAD_H_

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace talvorin {

// Runs one job at a time on a thread of its own, started at the first job,
// so that the caller goes on beside it: a build converts the next CNAMES
// records while it writes the table records made of the last ones. A job
// makes no DOS call, so every call stays on the caller's thread, in the
// order of a run without the thread. Where no thread can be started, start
// runs the job itself.
class JobThread {
 public:
  JobThread() = default;
  // Waits for a job still running, then ends the thread.
  ~JobThread();
  JobThread(const JobThread&) = delete;
  JobThread& operator=(const JobThread&) = delete;

  // Starts job; the one before it must have been waited for.
  void start(std::function<void()> job);
  // Waits for the job started last, if any; raises what it raised.
  void wait();

 private:
  enum State : int { kIdle, kPosted, kEnding };

  void run();

  // The hand-over: the caller posts a job and the thread sets it idle
  // again, each waking the other only where it waits (no lock, and no call
  // to the host for a job that is done before it is waited for).
  std::atomic<int> state_{kIdle};
  std::function<void()> job_;
  std::exception_ptr raised_;
  std::thread thread_;
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_JOB_THREAD_H_
