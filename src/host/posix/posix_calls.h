#ifndef TALVORIN_HOST_POSIX_POSIX_CALLS_H_
#define TALVORIN_HOST_POSIX_POSIX_CALLS_H_

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <functional>

namespace talvorin {

// Every system call the POSIX DOS services make, so that a test can replace
// one of them and drive an error path that a real disk will not produce on
// demand (a full disk, an I/O error, a file system that cannot map). Each
// entry has the meaning and results of the call it is named after; a
// replacement that fails sets errno and gives the failure value. Buffered
// data reaches the disk through pwrite only, and file data is read through
// pread only, so a fault there is met below the buffering, when a buffer is
// filled or written out.
//
// The services keep their own copy of the table, so a replacement that must
// change its mind during a test shares its state with the test:
//
//   int writes_left = 2;  // outlives the services
//   PosixCalls calls = real_posix_calls();
//   calls.pwrite = [&writes_left, real = calls.pwrite](int fd, const void* data,
//                                                       size_t count, off_t offset) {
//     if (writes_left-- > 0) return real(fd, data, count, offset);
//     errno = ENOSPC;
//     return ssize_t{-1};
//   };
//   PosixDosServices dos(std::move(calls));
struct PosixCalls {
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<int(int fd)> close;
  std::function<ssize_t(int fd, void* buffer, size_t count, off_t offset)> pread;
  std::function<ssize_t(int fd, const void* buffer, size_t count, off_t offset)> pwrite;
  std::function<int(int fd, struct stat* info)> fstat;
  std::function<int(const char* path, struct stat* info)> stat;
  std::function<int(const char* path, struct stat* info)> lstat;
  // statx(AT_FDCWD, path, 0, STATX_TYPE, info): the file attributes
  // (stx_attributes) beside the type, a link followed.
  std::function<int(const char* path, struct statx* info)> statx;
  std::function<ssize_t(const char* path, char* buffer, size_t size)> readlink;
  std::function<int(int fd, off_t length)> ftruncate;
  std::function<int(const char* path)> unlink;
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(int fd, int operation)> flock;
  std::function<void*(void* address, size_t length, int protection, int flags, int fd,
                      off_t offset)>
      mmap;
  std::function<int(void* address, size_t length)> munmap;
  std::function<int(int fd, const struct timespec times[2])> futimens;
  std::function<DIR*(const char* path)> opendir;
  std::function<struct dirent*(DIR* directory)> readdir;
  std::function<int(DIR* directory)> closedir;
  // What keeps a replaced file's metadata.
  std::function<int(int fd, uid_t owner, gid_t group)> fchown;
  std::function<int(int fd, mode_t mode)> fchmod;
  std::function<ssize_t(const char* path, char* list, size_t size)> listxattr;
  std::function<ssize_t(const char* path, const char* name, void* value, size_t size)> getxattr;
  std::function<ssize_t(int fd, char* list, size_t size)> flistxattr;
  std::function<ssize_t(int fd, const char* name, void* value, size_t size)> fgetxattr;
  std::function<int(int fd, const char* name, const void* value, size_t size, int flags)> fsetxattr;
  std::function<int(int fd, const char* name)> fremovexattr;
  // Who the run is, for its notes and for what a file it makes would get:
  // faccessat with AT_EACCESS, the effective user and group, and the
  // supplementary groups. geteuid and getegid cannot fail.
  std::function<int(const char* path, int mode)> faccessat;
  std::function<uid_t()> geteuid;
  std::function<gid_t()> getegid;
  std::function<int(int size, gid_t* groups)> getgroups;
  // The current folder, for the host paths of the notes.
  std::function<char*(char* buffer, size_t size)> getcwd;
};

// The calls of the C library.
PosixCalls real_posix_calls();

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_CALLS_H_
