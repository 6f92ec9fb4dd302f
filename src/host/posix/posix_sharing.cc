#include "host/posix/posix_sharing.h"

#include <sys/file.h>

#include <cerrno>

#include "host/posix/posix_errors.h"

namespace talvorin {
namespace {

// Gives false and the error of a lock that cannot be had. A file system
// without flock is treated like DOS without sharing: no lock, no refusal.
bool try_lock(const PosixCalls& calls, int fd, int operation, DosError* error) {
  *error = kDosOk;
  int result;
  do {
    result = calls.flock(fd, operation | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return true;
  switch (errno) {
    case EWOULDBLOCK:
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

DosError take_share_lock(const PosixCalls& calls, int fd, bool write_access, ShareMode share_mode) {
  int probe = write_access ? LOCK_EX : LOCK_SH;
  DosError error;
  if (!try_lock(calls, fd, probe, &error)) return error;
  int wanted = mode_lock(share_mode);
  if (wanted == probe) return kDosOk;
  if (wanted == LOCK_UN) {
    calls.flock(fd, LOCK_UN);
    return kDosOk;
  }
  try_lock(calls, fd, wanted, &error);
  return error;
}

DosError take_exclusive_lock(const PosixCalls& calls, int fd) {
  DosError error;
  try_lock(calls, fd, LOCK_EX, &error);
  return error;
}

DosError check_unlocked(const PosixCalls& calls, int fd) {
  DosError error = take_exclusive_lock(calls, fd);
  if (error == kDosOk) calls.flock(fd, LOCK_UN);
  return error;
}

}  // namespace talvorin
