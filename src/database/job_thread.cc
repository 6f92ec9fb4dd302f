/*
 * Hands one job at a time to a worker thread through job_ and busy_. start posts the job, run
 * moves it out and calls it with the mutex released, and wait blocks until busy_ is false, then
 * rethrows on the caller's thread what the job threw.
 */
#include "database/job_thread.h"

#include <system_error>
#include <utility>

namespace talvorin {

JobThread::~JobThread() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // An exception of a job nobody waited for is dropped here, not raised.
    finished_.wait(lock, [this] { return !busy_; });
    ending_ = true;
  }
  posted_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void JobThread::start(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = std::move(job);
    busy_ = true;
    raised_ = nullptr;
  }
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // No thread: the job is done here and now.
      std::function<void()> now = std::move(job_);
      try {
        now();
      } catch (...) {
        raised_ = std::current_exception();
      }
      busy_ = false;
      return;
    }
  }
  posted_.notify_one();
}

void JobThread::wait() {
  std::exception_ptr raised;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return !busy_; });
    // Taking the exception out clears it, so a second wait does not raise it again.
    raised = std::exchange(raised_, nullptr);
  }
  if (raised) std::rethrow_exception(raised);
}

void JobThread::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The condition is tested before sleeping, so a job posted before the thread got here is not
    // missed.
    posted_.wait(lock, [this] { return ending_ || (busy_ && job_); });
    if (ending_) return;
    std::function<void()> job = std::move(job_);
    job_ = nullptr;
    lock.unlock();
    std::exception_ptr raised;
    try {
      job();
    } catch (...) {
      raised = std::current_exception();
    }
    lock.lock();
    raised_ = raised;
    busy_ = false;
    finished_.notify_one();
  }
}

}  // namespace talvorin
