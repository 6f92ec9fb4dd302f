#ifndef TALVORIN_HOST_POSIX_POSIX_BACKGROUND_CLOSE_H_
#define TALVORIN_HOST_POSIX_POSIX_BACKGROUND_CLOSE_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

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

  // Freeing a large file's pages takes the thread a while; the next file
  // handed over meanwhile starts a thread of its own, up to this many.
  static constexpr std::size_t kThreads = 2;

 private:
  void run();
  void close_all_pending();

  std::function<int(int fd)> close_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<int> pending_;
  bool ending_ = false;
  int idle_ = 0;  // threads waiting for a descriptor
  std::vector<std::thread> threads_;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_BACKGROUND_CLOSE_H_
