/*
 * Builds a table of system calls whose wrapped entries log themselves and then either report a
 * failure or go on to the real call. One helper decides, numbering the calls across the whole
 * table in the order they are made, so a fault's place depends on the full sequence and not on one
 * kind of call. The log is shared with the test, which sets the fault and reads back the calls and
 * the fired count.
 */
#include "support/posix_faulty_calls.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>

namespace talvorin {

namespace {

// Counts the call; true when it is to fail, with errno set.
bool fails(SystemCallLog& log, PosixCall call) {
  // The call is logged before the tests below, so its number starts at 1 and failed calls are
  // counted too.
  log.calls.push_back(call);
  const int number = static_cast<int>(log.calls.size());
  // With fail_at 3, call 3 alone can fail, or calls 3, 4, 5 and on when persistent; 0 turns faults
  // off.
  if (log.fail_at == 0 || number < log.fail_at || (number > log.fail_at && !log.persistent)) {
    return false;
  }
  // A call left out by only has still taken its number: with fail_at 3, only holding kPwrite and a
  // pread as call 3, nothing fails, unless persistent is set, when the pwrites after it do.
  if (!log.only.empty() && std::find(log.only.begin(), log.only.end(), call) == log.only.end()) {
    return false;
  }
  ++log.fired;
  errno = log.error != 0 ? log.error : failure_errno(call);
  return true;
}

}  // namespace

// The names stand in the order of the enumerators, whose value is the index here; an enumerator
// added or moved needs the same change in this table, as the index is not checked.
const char* posix_call_name(PosixCall call) {
  static constexpr const char* kNames[] = {
      "open",      "close",     "pread",        "pwrite",    "fstat",     "stat",
      "lstat",     "statx",     "readlink",     "ftruncate", "unlink",    "rename",
      "flock",     "mmap",      "munmap",       "futimens",  "opendir",   "readdir",
      "closedir",  "fchown",    "fchmod",       "listxattr", "getxattr",  "flistxattr",
      "fgetxattr", "fsetxattr", "fremovexattr", "faccessat", "getgroups", "getcwd"};
  return kNames[static_cast<int>(call)];
}

// A call without a case of its own, such as pread, fstat or close, gets EIO, and so does a new
// enumerator until it is given one.
int failure_errno(PosixCall call) {
  switch (call) {
    case PosixCall::kPwrite:
    case PosixCall::kFtruncate:
      return ENOSPC;
    case PosixCall::kOpen:
    case PosixCall::kUnlink:
    case PosixCall::kRename:
    case PosixCall::kOpendir:
    case PosixCall::kFutimens:
    case PosixCall::kFaccessat:
      return EACCES;
    case PosixCall::kFlock:
      return EWOULDBLOCK;
    case PosixCall::kMmap:
      return ENOMEM;
    case PosixCall::kFchown:
    case PosixCall::kFchmod:
      return EPERM;
    case PosixCall::kFsetxattr:
    case PosixCall::kFremovexattr:
      return ENOTSUP;
    default:
      return EIO;
  }
}

// The wrappers hold copies of the real table and of the shared pointer, so the log lives as long
// as they do; it is read at each call, so changes made to it after the table is built still take
// effect.
PosixCalls faulty_posix_calls(const std::shared_ptr<SystemCallLog>& log) {
  const PosixCalls real = real_posix_calls();
  PosixCalls calls;
  calls.open = [=](const char* path, int flags, mode_t mode) {
    return fails(*log, PosixCall::kOpen) ? -1 : real.open(path, flags, mode);
  };
  calls.close = [=](int fd) {
    bool failing = fails(*log, PosixCall::kClose);
    // The real close runs even when a failure is to be reported, so the caller must not close the
    // descriptor again.
    int result = real.close(fd);
    if (failing) errno = failure_errno(PosixCall::kClose);
    return failing ? -1 : result;
  };
  calls.pread = [=](int fd, void* buffer, size_t count, off_t offset) -> ssize_t {
    return fails(*log, PosixCall::kPread) ? -1 : real.pread(fd, buffer, count, offset);
  };
  // A failing write puts no bytes in the file, since the real call is skipped.
  calls.pwrite = [=](int fd, const void* buffer, size_t count, off_t offset) -> ssize_t {
    return fails(*log, PosixCall::kPwrite) ? -1 : real.pwrite(fd, buffer, count, offset);
  };
  calls.fstat = [=](int fd, struct stat* info) {
    return fails(*log, PosixCall::kFstat) ? -1 : real.fstat(fd, info);
  };
  calls.stat = [=](const char* path, struct stat* info) {
    return fails(*log, PosixCall::kStat) ? -1 : real.stat(path, info);
  };
  calls.lstat = [=](const char* path, struct stat* info) {
    return fails(*log, PosixCall::kLstat) ? -1 : real.lstat(path, info);
  };
  calls.statx = [=](const char* path, struct statx* info) {
    return fails(*log, PosixCall::kStatx) ? -1 : real.statx(path, info);
  };
  calls.readlink = [=](const char* path, char* buffer, size_t size) -> ssize_t {
    return fails(*log, PosixCall::kReadlink) ? -1 : real.readlink(path, buffer, size);
  };
  calls.ftruncate = [=](int fd, off_t length) {
    return fails(*log, PosixCall::kFtruncate) ? -1 : real.ftruncate(fd, length);
  };
  calls.unlink = [=](const char* path) {
    return fails(*log, PosixCall::kUnlink) ? -1 : real.unlink(path);
  };
  calls.rename = [=](const char* from, const char* to) {
    return fails(*log, PosixCall::kRename) ? -1 : real.rename(from, to);
  };
  calls.flock = [=](int fd, int operation) {
    return fails(*log, PosixCall::kFlock) ? -1 : real.flock(fd, operation);
  };
  // mmap reports failure by MAP_FAILED, which is not a null pointer.
  calls.mmap = [=](void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    return fails(*log, PosixCall::kMmap)
               ? MAP_FAILED
               : real.mmap(address, length, protection, flags, fd, offset);
  };
  calls.munmap = [=](void* address, size_t length) {
    bool failing = fails(*log, PosixCall::kMunmap);
    int result = real.munmap(address, length);
    if (failing) errno = failure_errno(PosixCall::kMunmap);
    return failing ? -1 : result;
  };
  calls.futimens = [=](int fd, const struct timespec times[2]) {
    return fails(*log, PosixCall::kFutimens) ? -1 : real.futimens(fd, times);
  };
  calls.opendir = [=](const char* path) {
    return fails(*log, PosixCall::kOpendir) ? nullptr : real.opendir(path);
  };
  // A null result also means the end of the directory, so only errno tells the two apart, and a
  // caller has to clear it before the call.
  calls.readdir = [=](DIR* directory) {
    return fails(*log, PosixCall::kReaddir) ? nullptr : real.readdir(directory);
  };
  calls.closedir = [=](DIR* directory) {
    bool failing = fails(*log, PosixCall::kClosedir);
    int result = real.closedir(directory);
    if (failing) errno = failure_errno(PosixCall::kClosedir);
    return failing ? -1 : result;
  };
  calls.fchown = [=](int fd, uid_t owner, gid_t group) {
    return fails(*log, PosixCall::kFchown) ? -1 : real.fchown(fd, owner, group);
  };
  calls.fchmod = [=](int fd, mode_t mode) {
    return fails(*log, PosixCall::kFchmod) ? -1 : real.fchmod(fd, mode);
  };
  calls.listxattr = [=](const char* path, char* list, size_t size) -> ssize_t {
    return fails(*log, PosixCall::kListxattr) ? -1 : real.listxattr(path, list, size);
  };
  // A caller that asks for the size first and then for the value makes two logged calls, and
  // either can be the one to fail.
  calls.getxattr = [=](const char* path, const char* name, void* value, size_t size) -> ssize_t {
    return fails(*log, PosixCall::kGetxattr) ? -1 : real.getxattr(path, name, value, size);
  };
  calls.flistxattr = [=](int fd, char* list, size_t size) -> ssize_t {
    return fails(*log, PosixCall::kFlistxattr) ? -1 : real.flistxattr(fd, list, size);
  };
  calls.fgetxattr = [=](int fd, const char* name, void* value, size_t size) -> ssize_t {
    return fails(*log, PosixCall::kFgetxattr) ? -1 : real.fgetxattr(fd, name, value, size);
  };
  calls.fsetxattr = [=](int fd, const char* name, const void* value, size_t size, int flags) {
    return fails(*log, PosixCall::kFsetxattr) ? -1 : real.fsetxattr(fd, name, value, size, flags);
  };
  calls.fremovexattr = [=](int fd, const char* name) {
    return fails(*log, PosixCall::kFremovexattr) ? -1 : real.fremovexattr(fd, name);
  };
  calls.faccessat = [=](const char* path, int mode) {
    return fails(*log, PosixCall::kFaccessat) ? -1 : real.faccessat(path, mode);
  };
  // They cannot fail, so they are not counted.
  calls.geteuid = real.geteuid;
  calls.getegid = real.getegid;
  calls.getgroups = [=](int size, gid_t* groups) {
    return fails(*log, PosixCall::kGetgroups) ? -1 : real.getgroups(size, groups);
  };
  calls.getcwd = [=](char* buffer, size_t size) {
    return fails(*log, PosixCall::kGetcwd) ? nullptr : real.getcwd(buffer, size);
  };
  return calls;
}

}  // namespace talvorin
