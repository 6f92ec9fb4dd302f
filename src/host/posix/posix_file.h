#ifndef TALVORIN_HOST_POSIX_POSIX_FILE_H_
#define TALVORIN_HOST_POSIX_POSIX_FILE_H_

#include <sys/stat.h>

#include <cstdint>
#include <ctime>

#include "dos/dos_services.h"
#include "host/host_file.h"
#include "host/posix/posix_calls.h"

namespace talvorin {

// One open DOS handle on a host file descriptor (host_file.h); its view is
// mapped and guarded (posix_view_guard.h), a copy where either fails.
class PosixFile : public HostFile<PosixFile, struct timespec> {
 public:
  // fd is open with the access mode; info is its fstat. Owns fd from here
  // on.
  PosixFile(const PosixCalls& calls, int fd, AccessMode access, const struct stat& info);
  ~PosixFile();

 private:
  friend class HandleBuffer<PosixFile>;
  friend class HostFile<PosixFile, struct timespec>;

  FileError read_at(uint64_t offset, uint8_t* buffer, uint32_t count, uint32_t* done);
  FileError write_at(uint64_t offset, const uint8_t* buffer, uint32_t count, uint32_t* done);
  FileError disk_size(uint64_t* size);
  FileError file_time(DosFileTime* time);
  bool host_time_of(DosFileTime time, struct timespec* host_time);
  FileError apply_time(const struct timespec& time);
  FileError host_size(uint64_t* size);
  FileError host_status(FileStatus* status);
  FileError map(uint64_t size, MappedView* view);
  void unmap();
  FileError release();

  const PosixCalls& calls_;
  int fd_;
  // The size on disk as last seen: fstat at the open, then what our own
  // reads and writes show; valid_size_ false after a failure.
  uint64_t disk_size_;
  bool valid_size_ = true;
  void* view_ = nullptr;
  size_t view_size_ = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_FILE_H_
