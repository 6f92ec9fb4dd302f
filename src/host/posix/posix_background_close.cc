#include "host/posix/posix_background_close.h"

#include <new>
#include <system_error>

namespace talvorin {

BackgroundClose::~BackgroundClose() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  close_all_pending();  // left when no thread could be started
}

void BackgroundClose::close(int fd) {
  try {
    bool another = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.push_back(fd);
      another = idle_ == 0 && threads_.size() < kThreads;
    }
    wake_.notify_one();
    if (another) threads_.emplace_back([this] { run(); });
  } catch (const std::system_error&) {
    if (threads_.empty()) close_all_pending();
  } catch (const std::bad_alloc&) {
    close_(fd);
  }
}

// The thread: closes what is handed over until the end is asked for and
// nothing is left.
void BackgroundClose::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return ending_ || !pending_.empty(); });
    --idle_;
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
