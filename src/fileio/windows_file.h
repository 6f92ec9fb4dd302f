#ifndef TALVORIN_FILEIO_WINDOWS_FILE_H_
#define TALVORIN_FILEIO_WINDOWS_FILE_H_

#include <cstdint>
#include <vector>

#include "fileio/dos_services.h"

namespace talvorin {

// The DOS number of a Windows error (GetLastError): the numbers DOS knows are
// the same on Windows; a full disk becomes 39, the rest 31.
DosError dos_error_from_windows(unsigned long error);
// The DOS number of the calling thread's last Windows error.
DosError last_dos_error();

// One open file of the Windows DOS services: the host handle, a 64 KiB buffer
// for reads and writes, and the position and size the program sees. Written
// bytes reach the host when the buffer is flushed; a failure there comes back
// from the next write or from the close.
class WindowsFile {
 public:
  // host_handle is a Windows HANDLE, owned from now on. others_may_write says
  // whether the sharing mode lets another process change the file's size.
  WindowsFile(void* host_handle, bool readable, bool writable, bool others_may_write);
  ~WindowsFile();
  WindowsFile(const WindowsFile&) = delete;
  WindowsFile& operator=(const WindowsFile&) = delete;

  DosError read(void* buffer, uint32_t count, uint32_t* done);
  DosError write(const void* buffer, uint32_t count, uint32_t* done);
  DosError seek(uint8_t origin, int32_t offset, uint32_t* position);
  DosError get_time(DosFileTime* time);
  DosError set_time(DosFileTime time);
  DosError map_view(MappedView* view);
  // Writes out the buffer and closes the host handle.
  DosError close();

 private:
  DosError flush();
  DosError fill_buffer();
  DosError host_size(uint64_t* size);
  void unmap();

  void* handle_;
  bool readable_;
  bool writable_;
  bool others_may_write_;
  uint64_t position_ = 0;
  uint64_t size_ = 0;
  // The buffer holds either bytes read from buffer_start_ on (read_length_)
  // or bytes to be written there (dirty_length_), never both.
  std::vector<uint8_t> buffer_;
  uint64_t buffer_start_ = 0;
  uint32_t read_length_ = 0;
  uint32_t dirty_length_ = 0;
  DosError pending_error_ = kDosOk;
  void* mapping_ = nullptr;
  const void* view_ = nullptr;
};

}  // namespace talvorin

#endif  // TALVORIN_FILEIO_WINDOWS_FILE_H_
