#ifndef TALVORIN_FILEIO_WINDOWS_FILE_H_
#define TALVORIN_FILEIO_WINDOWS_FILE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "fileio/dos_services.h"

namespace talvorin {

// One open DOS handle on a Windows file handle. Reads and writes go through
// one 64 KiB buffer, so a run makes a few system calls per 64 KiB instead of
// one per field; what the caller sees (positions, end of file, error numbers)
// is what unbuffered DOS calls would give. Data written stays in the buffer
// until it is full, until a read, a write elsewhere in the file, get_time,
// set_time, map_view or close needs it on disk; a failure then is reported
// by that call, and by every later write and the close, since the file no
// longer holds what the program wrote.
class WindowsFile {
 public:
  static constexpr uint32_t kBufferSize = 64 * 1024;

  // host_handle is a Windows HANDLE open with the access mode (0 read,
  // 1 write, 2 both), owned from here on. others_may_write says whether the
  // sharing mode lets another process change the file, so that its size
  // must be asked for again. Without may_map, map_view reads a copy, as it
  // does where the file cannot be mapped.
  WindowsFile(void* host_handle, uint8_t access, bool others_may_write, bool may_map = true);
  ~WindowsFile();
  WindowsFile(const WindowsFile&) = delete;
  WindowsFile& operator=(const WindowsFile&) = delete;

  DosError read(void* buffer, uint32_t count, uint32_t* done);
  DosError write(const void* buffer, uint32_t count, uint32_t* done);
  DosError seek(uint8_t origin, int32_t offset, uint32_t* position);
  DosError get_time(DosFileTime* time);
  DosError set_time(DosFileTime time);
  DosError map_view(MappedView* view);
  // Writes out the buffer, keeps a time that set_time gave, closes the host
  // handle (whatever failed before).
  DosError close();

 private:
  bool can_read() const { return access_ != 1; }
  bool can_write() const { return access_ != 0; }
  uint64_t buffer_end() const { return buffer_start_ + buffer_length_; }
  bool in_buffer(uint64_t offset) const { return offset >= buffer_start_ && offset < buffer_end(); }
  bool dirty() const { return dirty_end_ > dirty_start_; }
  DosError flush();
  DosError fill(uint64_t offset);
  DosError read_at(uint64_t offset, uint8_t* buffer, uint32_t count, uint32_t* done);
  DosError write_at(uint64_t offset, const uint8_t* buffer, uint32_t count, uint32_t* done);
  void buffer_write(const uint8_t* data, uint32_t count);
  DosError size(uint64_t* size);
  DosError host_size(uint64_t* size);
  DosError apply_time();
  DosError map(uint64_t length);
  DosError read_copy(uint64_t length);
  void release_view();

  void* handle_;
  uint8_t access_;
  bool others_may_write_;
  bool may_map_;
  uint64_t position_ = 0;
  // The size on disk as last seen: at the open, then what our own reads and
  // writes show; valid_size_ false after a failure, or always when others
  // may write.
  uint64_t disk_size_ = 0;
  bool valid_size_ = false;
  // The buffer holds the file's bytes from buffer_start_ on, as read from
  // disk or written by the program; [dirty_start_, dirty_end_) is not on
  // disk yet.
  std::unique_ptr<uint8_t[]> buffer_;
  uint64_t buffer_start_ = 0;
  uint32_t buffer_length_ = 0;
  uint64_t dirty_start_ = 0;
  uint64_t dirty_end_ = 0;
  DosError write_error_ = kDosOk;
  bool time_set_ = false;
  bool written_since_time_set_ = false;
  uint64_t time_ = 0;  // the FILETIME set, as one number
  void* mapping_ = nullptr;
  const void* view_ = nullptr;
  std::vector<uint8_t> copy_;
};

}  // namespace talvorin

#endif  // TALVORIN_FILEIO_WINDOWS_FILE_H_
