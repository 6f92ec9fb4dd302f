#include "host/posix/posix_background_close.h"

#include <new>
#include <system_error>

#include "host/posix/posix_made_files.h"

namespace talvorin {

BackgroundClose::~BackgroundClose() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  close_all_pending();  // left when the thread could not be started
}

void BackgroundClose::close(int fd) {
  try {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.push_back(fd);
    }
    wake_.notify_one();
    if (!thread_.joinable()) {
      const EndingSignalsBlocked on_this_thread_only;
      thread_ = std::thread([this] { run(); });
    }
  } catch (const std::system_error&) {
    close_all_pending();
  } catch (const std::bad_alloc&) {
    close_(fd);
  }
}

// The thread: closes what is handed over until the end is asked for and
// nothing is left.
void BackgroundClose::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !pending_.empty(); });
    if (pending_.empty()) return;
    int fd = pending_.front();
    pending_.pop_front();
    lock.unlock();
    close_(fd);
    lock.lock();
  }
}

void BackgroundClose::close_all_pending() {
  std::deque<int> left;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    left.swap(pending_);
  }
  for (int fd : left) close_(fd);
}

}  // namespace talvorin
