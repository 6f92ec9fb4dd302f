#ifndef TALVORIN_HOST_POSIX_POSIX_BACKGROUND_CLOSE_H_
#define TALVORIN_HOST_POSIX_POSIX_BACKGROUND_CLOSE_H_

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace talvorin {

// Closes descriptors on a thread of its own, started at the first. The last
// close of a file that was removed or replaced frees its pages and disk
// blocks, about a millisecond per megabyte once the file was written out
// (the old table is 24 MB); the run goes on meanwhile and waits for it only
// when it ends.
class BackgroundClose {
 public:
  explicit BackgroundClose(std::function<int(int fd)> close) : close_(std::move(close)) {}
  // Waits for every close handed over.
  ~BackgroundClose();
  BackgroundClose(const BackgroundClose&) = delete;
  BackgroundClose& operator=(const BackgroundClose&) = delete;

  // Closes fd on the thread; on this one when the thread cannot be started.
  void close(int fd);

 private:
  void run();
  void close_all_pending();

  std::function<int(int fd)> close_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<int> pending_;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_BACKGROUND_CLOSE_H_
