#include "host/posix/posix_sharing.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>

#include "host/posix/posix_errors.h"

namespace talvorin {
namespace {

// The interval at which the timer fires again once the deadline has come,
// should its first signal have arrived just before the lock call began.
constexpr long kRepeatNanoseconds = 10 * 1000 * 1000;

void interrupt(int) {}

// SIGALRM for this thread alone at the deadline, so that a blocking lock
// call returns with EINTR; the previous handler is back when it ends.
class DeadlineTimer {
 public:
  explicit DeadlineTimer(uint32_t seconds) {
    struct sigaction quiet {};
    quiet.sa_handler = interrupt;
    sigemptyset(&quiet.sa_mask);
    // No SA_RESTART: the call must come back.
    if (sigaction(SIGALRM, &quiet, &previous_) != 0) return;
    struct sigevent event {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event._sigev_un._tid = gettid();
    struct itimerspec when {};
    when.it_value.tv_sec = static_cast<time_t>(seconds);
    when.it_interval.tv_nsec = kRepeatNanoseconds;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
      sigaction(SIGALRM, &previous_, nullptr);
      return;
    }
    armed_ = timer_settime(timer_, 0, &when, nullptr) == 0;
    if (!armed_) {
      timer_delete(timer_);
      sigaction(SIGALRM, &previous_, nullptr);
    }
  }
  ~DeadlineTimer() {
    if (!armed_) return;
    timer_delete(timer_);
    sigaction(SIGALRM, &previous_, nullptr);
  }
  DeadlineTimer(const DeadlineTimer&) = delete;
  DeadlineTimer& operator=(const DeadlineTimer&) = delete;

  bool armed() const { return armed_; }

 private:
  struct sigaction previous_ {};
  timer_t timer_{};
  bool armed_ = false;
};

// Blocks in flock until the lock is had or the deadline passes; false when
// it passed, or when no timer could be had (then nothing is waited for).
bool wait_for_lock(const PosixCalls& calls, int fd, int operation, uint32_t seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  const DeadlineTimer timer(seconds);
  if (!timer.armed()) return false;
  while (calls.flock(fd, operation) != 0) {
    if (errno != EINTR || std::chrono::steady_clock::now() >= deadline) return false;
  }
  return true;
}

// Gives false and the error of a lock that cannot be had. A file system
// without flock is treated like DOS without sharing: no lock, no refusal.
bool try_lock(const PosixCalls& calls, int fd, int operation, uint32_t wait_seconds,
              FileError* error) {
  *error = kDosOk;
  int result;
  do {
    result = calls.flock(fd, operation | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return true;
  switch (errno) {
    case EWOULDBLOCK:
      if (wait_seconds != 0 && wait_for_lock(calls, fd, operation, wait_seconds)) return true;
      *error = kDosSharingViolation;
      return false;
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS:
    case EINVAL:
      return true;
    default:
      *error = dos_error_from_errno(errno);
      return false;
  }
}

int mode_lock(ShareMode share_mode) {
  switch (share_mode) {
    case kDenyWrite:
      return LOCK_SH;
    case kDenyAll:
    case kDenyRead:
      return LOCK_EX;
    default:
      return LOCK_UN;
  }
}

}  // namespace

FileError take_share_lock(const PosixCalls& calls, int fd, bool write_access, ShareMode share_mode,
                          uint32_t wait_seconds) {
  int probe = write_access ? LOCK_EX : LOCK_SH;
  FileError error;
  if (!try_lock(calls, fd, probe, wait_seconds, &error)) return error;
  int wanted = mode_lock(share_mode);
  if (wanted == probe) return kDosOk;
  if (wanted == LOCK_UN) {
    calls.flock(fd, LOCK_UN);
    return kDosOk;
  }
  try_lock(calls, fd, wanted, wait_seconds, &error);
  return error;
}

FileError take_exclusive_lock(const PosixCalls& calls, int fd, uint32_t wait_seconds) {
  FileError error;
  try_lock(calls, fd, LOCK_EX, wait_seconds, &error);
  return error;
}

FileError check_unlocked(const PosixCalls& calls, int fd, uint32_t wait_seconds) {
  FileError error = take_exclusive_lock(calls, fd, wait_seconds);
  if (error == kDosOk) calls.flock(fd, LOCK_UN);
  return error;
}

}  // namespace talvorin
