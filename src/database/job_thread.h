#ifndef TALVORIN_DATABASE_JOB_THREAD_H_
#define TALVORIN_DATABASE_JOB_THREAD_H_

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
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
  void run();

  // The hand-over: posted_ wakes the thread for a job or the end, finished_
  // the caller when the job is done. (An atomic's wait and notify in their
  // place spun with sched_yield and made the full run 4 ms slower.)
  std::mutex mutex_;
  std::condition_variable posted_;
  std::condition_variable finished_;
  std::function<void()> job_;
  bool busy_ = false;
  bool ending_ = false;
  std::exception_ptr raised_;
  std::thread thread_;
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_JOB_THREAD_H_
