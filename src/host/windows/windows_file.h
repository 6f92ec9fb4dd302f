#ifndef TALVORIN_HOST_WINDOWS_WINDOWS_FILE_H_
#define TALVORIN_HOST_WINDOWS_WINDOWS_FILE_H_

#include <cstdint>

#include "dos/dos_services.h"
#include "host/host_file.h"

namespace talvorin {

// One open DOS handle on a Windows file handle (host_file.h); its time is a
// FILETIME as one number of 100 ns ticks.
class WindowsFile : public HostFile<WindowsFile, uint64_t> {
 public:
  // host_handle is a Windows HANDLE open with the access mode, owned from
  // here on. others_may_write says whether the
  // sharing mode lets another process change the file, so that its size
  // must be asked for again. Without may_map, map_view reads a copy, as it
  // does where the file cannot be mapped.
  WindowsFile(void* host_handle, AccessMode access, bool others_may_write, bool may_map = true);
  ~WindowsFile();

 private:
  friend class HandleBuffer<WindowsFile>;
  friend class HostFile<WindowsFile, uint64_t>;

  FileError read_at(uint64_t offset, uint8_t* buffer, uint32_t count, uint32_t* done);
  FileError write_at(uint64_t offset, const uint8_t* buffer, uint32_t count, uint32_t* done);
  FileError disk_size(uint64_t* size);
  FileError file_time(DosFileTime* time);
  bool host_time_of(DosFileTime time, uint64_t* ticks);
  FileError apply_time(const uint64_t& ticks);
  FileError host_size(uint64_t* size);
  FileError host_status(FileStatus* status);
  FileError map(uint64_t size, MappedView* view);
  void unmap();
  FileError release();

  void* handle_;
  bool others_may_write_;
  bool may_map_;
  // The size on disk as last seen: at the open, then what our own reads and
  // writes show; valid_size_ false after a failure. disk_size asks the host
  // again whenever others may write.
  uint64_t disk_size_ = 0;
  bool valid_size_ = false;
  void* mapping_ = nullptr;
  const void* view_ = nullptr;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_WINDOWS_WINDOWS_FILE_H_
