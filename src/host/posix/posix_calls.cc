/*
 * Fills a PosixCalls table with lambdas that hand their arguments to the C library and return its
 * result, leaving errno as the call set it. The statx and faccessat entries also supply arguments
 * that the table's signatures leave out. The lambdas capture nothing, so a copy of the table works
 * on its own, and a caller can replace single entries before passing it on.
 */
#include "host/posix/posix_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>

namespace talvorin {

// Returned by value: replacing an entry in one table does not touch another caller's.
PosixCalls real_posix_calls() {
  PosixCalls calls;
  // The C library's open is variadic; the lambda gives it a fixed signature. The mode counts only
  // when the flags can create a file.
  calls.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
  calls.close = [](int fd) { return ::close(fd); };
  // Reads at the given offset without moving the descriptor's own position; fewer bytes than count
  // is no failure, and 0 means the end of the file.
  calls.pread = [](int fd, void* buffer, size_t count, off_t offset) {
    return ::pread(fd, buffer, count, offset);
  };
  calls.pwrite = [](int fd, const void* buffer, size_t count, off_t offset) {
    return ::pwrite(fd, buffer, count, offset);
  };
  calls.fstat = [](int fd, struct stat* info) { return ::fstat(fd, info); };
  calls.stat = [](const char* path, struct stat* info) { return ::stat(path, info); };
  calls.lstat = [](const char* path, struct stat* info) { return ::lstat(path, info); };
  calls.statx = [](const char* path, struct statx* info) {
    return ::statx(AT_FDCWD, path, 0, STATX_TYPE, info);
  };
  calls.readlink = [](const char* path, char* buffer, size_t size) {
    return ::readlink(path, buffer, size);
  };
  calls.ftruncate = [](int fd, off_t length) { return ::ftruncate(fd, length); };
  calls.unlink = [](const char* path) { return ::unlink(path); };
  calls.rename = [](const char* from, const char* to) { return ::rename(from, to); };
  calls.flock = [](int fd, int operation) { return ::flock(fd, operation); };
  // A failure is MAP_FAILED, not null.
  calls.mmap = [](void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    return ::mmap(address, length, protection, flags, fd, offset);
  };
  calls.munmap = [](void* address, size_t length) { return ::munmap(address, length); };
  calls.futimens = [](int fd, const struct timespec times[2]) { return ::futimens(fd, times); };
  calls.opendir = [](const char* path) { return ::opendir(path); };
  // Null means the end or a failure; only errno tells them apart, so a caller clears it first.
  calls.readdir = [](DIR* directory) { return ::readdir(directory); };
  calls.closedir = [](DIR* directory) { return ::closedir(directory); };
  calls.fchown = [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); };
  calls.fchmod = [](int fd, mode_t mode) { return ::fchmod(fd, mode); };
  // With size 0 this and the other attribute reads give the size needed and store nothing.
  calls.listxattr = [](const char* path, char* list, size_t size) {
    return ::listxattr(path, list, size);
  };
  calls.getxattr = [](const char* path, const char* name, void* value, size_t size) {
    return ::getxattr(path, name, value, size);
  };
  calls.flistxattr = [](int fd, char* list, size_t size) { return ::flistxattr(fd, list, size); };
  calls.fgetxattr = [](int fd, const char* name, void* value, size_t size) {
    return ::fgetxattr(fd, name, value, size);
  };
  calls.fsetxattr = [](int fd, const char* name, const void* value, size_t size, int flags) {
    return ::fsetxattr(fd, name, value, size, flags);
  };
  calls.fremovexattr = [](int fd, const char* name) { return ::fremovexattr(fd, name); };
  calls.faccessat = [](const char* path, int mode) {
    // AT_EACCESS asks for the effective user and group; without it the real ones would be checked.
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
  };
  calls.geteuid = [] { return ::geteuid(); };
  calls.getegid = [] { return ::getegid(); };
  calls.getgroups = [](int size, gid_t* groups) { return ::getgroups(size, groups); };
  calls.getcwd = [](char* buffer, size_t size) { return ::getcwd(buffer, size); };
  return calls;
}

}  // namespace talvorin
