#ifndef TALVORIN_TESTS_SUPPORT_POSIX_FAULTY_CALLS_H_
#define TALVORIN_TESTS_SUPPORT_POSIX_FAULTY_CALLS_H_

#include <memory>
#include <vector>

#include "host/posix/posix_calls.h"

namespace talvorin {

// The entries of PosixCalls, to name the system calls a fault applies to.
enum class PosixCall {
  kOpen,
  kClose,
  kPread,
  kPwrite,
  kFstat,
  kStat,
  kLstat,
  kStatx,
  kReadlink,
  kFtruncate,
  kUnlink,
  kRename,
  kFlock,
  kMmap,
  kMunmap,
  kFutimens,
  kOpendir,
  kReaddir,
  kClosedir,
  kFchown,
  kFchmod,
  kListxattr,
  kGetxattr,
  kFlistxattr,
  kFgetxattr,
  kFsetxattr,
  kFremovexattr,
  kFaccessat,
  kGetgroups,
  kGetcwd,
};

const char* posix_call_name(PosixCall call);
// The errno a failing call gets: one the call can meet on a real disk (EIO
// for reads, ENOSPC for writes, EACCES for names, EWOULDBLOCK for locks,
// EPERM for an owner, ENOTSUP for extended attributes).
int failure_errno(PosixCall call);

// Which system calls were made, and which to fail: call number fail_at
// (from 1), once or from there on; with only, just the calls named there,
// and with error, with that errno. close, munmap and closedir release what
// they were given even when they report failure, so nothing leaks.
struct SystemCallLog {
  std::vector<PosixCall> calls;
  int fail_at = 0;
  bool persistent = false;
  std::vector<PosixCall> only;
  int error = 0;
  int fired = 0;
};

// The C library's calls, counted in log and failed as it says.
PosixCalls faulty_posix_calls(const std::shared_ptr<SystemCallLog>& log);

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_POSIX_FAULTY_CALLS_H_
