#include "database/job_thread.h"

#include <system_error>
#include <utility>

namespace talvorin {

JobThread::~JobThread() {
  try {
    wait();
  } catch (...) {
    // The caller is leaving already; what the job raised is moot.
  }
  if (!thread_.joinable()) return;
  state_.store(kEnding, std::memory_order_release);
  state_.notify_all();
  thread_.join();
}

void JobThread::start(std::function<void()> job) {
  job_ = std::move(job);
  raised_ = nullptr;
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // No thread: the job is done here and now.
      try {
        std::exchange(job_, nullptr)();
      } catch (...) {
        raised_ = std::current_exception();
      }
      return;
    }
  }
  state_.store(kPosted, std::memory_order_release);
  state_.notify_all();
}

void JobThread::wait() {
  state_.wait(kPosted, std::memory_order_acquire);
  if (raised_) std::rethrow_exception(std::exchange(raised_, nullptr));
}

void JobThread::run() {
  for (;;) {
    state_.wait(kIdle, std::memory_order_acquire);
    if (state_.load(std::memory_order_acquire) == kEnding) return;
    try {
      std::exchange(job_, nullptr)();
    } catch (...) {
      raised_ = std::current_exception();
    }
    state_.store(kIdle, std::memory_order_release);
    state_.notify_all();
  }
}

}  // namespace talvorin
