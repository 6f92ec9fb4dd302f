#ifndef TALVORIN_HOST_POSIX_POSIX_FILE_H_
#define TALVORIN_HOST_POSIX_POSIX_FILE_H_

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <vector>

#include "dos/dos_services.h"
#include "host/handle_buffer.h"
#include "host/posix/posix_calls.h"

namespace talvorin {

// One open DOS handle on a host file descriptor, through a HandleBuffer;
// get_time, set_time, map_view and close write out what it holds first.
class PosixFile {
 public:
  static constexpr uint32_t kBufferSize = HandleBuffer<PosixFile>::kBufferSize;

  // fd is open with the access mode; info is its fstat. Owns fd from here
  // on.
  PosixFile(const PosixCalls& calls, int fd, AccessMode access, const struct stat& info);
  ~PosixFile();
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  // Reads, writes and seeks go to the buffer.
  HandleBuffer<PosixFile>& buffer() { return buffer_; }
  FileError get_time(DosFileTime* time);
  FileError set_time(DosFileTime time);
  FileError map_view(MappedView* view);
  // Writes out the buffer, keeps a time that set_time gave, releases the
  // descriptor (whatever failed before).
  FileError close();

 private:
  friend class HandleBuffer<PosixFile>;
  FileError read_at(uint64_t offset, uint8_t* buffer, uint32_t count, uint32_t* done);
  FileError write_at(uint64_t offset, const uint8_t* buffer, uint32_t count, uint32_t* done);
  FileError disk_size(uint64_t* size);
  FileError apply_time();
  // The plain-read stand-in for a mapping that the file system refuses.
  FileError read_copy(size_t length);
  void release_view();

  const PosixCalls& calls_;
  int fd_;
  // The size on disk as last seen: fstat at the open, then what our own
  // reads and writes show; valid_size_ false after a failure.
  uint64_t disk_size_;
  bool valid_size_ = true;
  HandleBuffer<PosixFile> buffer_;
  bool time_set_ = false;
  bool written_since_time_set_ = false;
  struct timespec time_ = {};
  void* view_ = nullptr;
  size_t view_size_ = 0;
  std::vector<uint8_t> copy_;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_FILE_H_
