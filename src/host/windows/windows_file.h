#ifndef TALVORIN_HOST_WINDOWS_WINDOWS_FILE_H_
#define TALVORIN_HOST_WINDOWS_WINDOWS_FILE_H_

#include <cstdint>
#include <vector>

#include "dos/dos_services.h"
#include "host/handle_buffer.h"

namespace talvorin {

// One open DOS handle on a Windows file handle, through a HandleBuffer;
// get_time, set_time, map_view and close write out what it holds first.
class WindowsFile {
 public:
  static constexpr uint32_t kBufferSize = HandleBuffer<WindowsFile>::kBufferSize;

  // host_handle is a Windows HANDLE open with the access mode, owned from
  // here on. others_may_write says whether the
  // sharing mode lets another process change the file, so that its size
  // must be asked for again. Without may_map, map_view reads a copy, as it
  // does where the file cannot be mapped.
  WindowsFile(void* host_handle, AccessMode access, bool others_may_write, bool may_map = true);
  ~WindowsFile();
  WindowsFile(const WindowsFile&) = delete;
  WindowsFile& operator=(const WindowsFile&) = delete;

  // Reads, writes and seeks go to the buffer.
  HandleBuffer<WindowsFile>& buffer() { return buffer_; }
  FileError get_time(DosFileTime* time);
  FileError set_time(DosFileTime time);
  FileError map_view(MappedView* view);
  // Writes out the buffer, keeps a time that set_time gave, closes the host
  // handle (whatever failed before).
  FileError close();

 private:
  friend class HandleBuffer<WindowsFile>;
  FileError read_at(uint64_t offset, uint8_t* buffer, uint32_t count, uint32_t* done);
  FileError write_at(uint64_t offset, const uint8_t* buffer, uint32_t count, uint32_t* done);
  FileError disk_size(uint64_t* size);
  FileError host_size(uint64_t* size);
  FileError apply_time();
  FileError map(uint64_t length);
  FileError read_copy(uint64_t length);
  void release_view();

  void* handle_;
  bool others_may_write_;
  bool may_map_;
  // The size on disk as last seen: at the open, then what our own reads and
  // writes show; valid_size_ false after a failure. disk_size asks the host
  // again whenever others may write.
  uint64_t disk_size_ = 0;
  bool valid_size_ = false;
  HandleBuffer<WindowsFile> buffer_;
  bool time_set_ = false;
  bool written_since_time_set_ = false;
  uint64_t time_ = 0;  // the FILETIME set, as one number
  void* mapping_ = nullptr;
  const void* view_ = nullptr;
  std::vector<uint8_t> copy_;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_WINDOWS_WINDOWS_FILE_H_
