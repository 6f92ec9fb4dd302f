#ifndef TALVORIN_HOST_HOST_FILE_H_
#define TALVORIN_HOST_HOST_FILE_H_

#include <cstdint>

#include "dos/dos_services.h"
#include "host/handle_buffer.h"
#include "host/kept_time.h"
#include "host/view_copy.h"

namespace talvorin {

// One open DOS handle on a host's file, the same on every host: reads,
// writes and seeks through its buffer; get_time, set_time, map_view and
// close write out what the buffer holds first, so the host's time and view
// are those of the bytes the program wrote; a time the program set is set
// again at the close when a later write overtook it; where the host cannot
// map the file, its view is a copy. Derived (PosixFile, WindowsFile) gives
// the host's calls, besides read_at, write_at and disk_size for the buffer:
//   FileError file_time(DosFileTime* time);     // the host's time, both forms
//   bool host_time_of(DosFileTime time, Time* host_time);  // false: none
//   FileError apply_time(const Time& time);     // sets the time of last write
//   FileError host_size(uint64_t* size);        // the size the host tells now
//   FileError host_status(FileStatus* status);  // identity, size, times
//   FileError map(uint64_t size, MappedView* view);  // a failure: read a copy
//   void unmap();                               // lets a mapping go
//   FileError release();                        // closes the host's handle
template <typename Derived, typename Time>
class HostFile {
 public:
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  // Reads, writes and seeks go to the buffer.
  HandleBuffer<Derived>& buffer() { return buffer_; }

  FileError get_time(DosFileTime* time) {
    const FileError error = buffer_.flush();
    return error != kDosOk ? error : derived().file_time(time);
  }

  // An unknown time (words no calendar holds) is 31, as a DOS call that
  // fails for no reason it can name.
  FileError set_time(DosFileTime time) {
    const FileError error = buffer_.flush();
    if (error != kDosOk) return error;
    Time host_time{};
    if (!derived().host_time_of(time, &host_time)) return kDosGeneralFailure;
    kept_time_.keep(host_time);
    return derived().apply_time(host_time);
  }

  FileError status(FileStatus* status) {
    const FileError error = buffer_.flush();
    return error != kDosOk ? error : derived().host_status(status);
  }

  FileError map_view(MappedView* view) {
    *view = MappedView{};
    if (!buffer_.can_read()) return kDosAccessDenied;
    FileError error = buffer_.flush();
    if (error != kDosOk) return error;
    release_view();
    uint64_t size = 0;
    error = derived().host_size(&size);
    if (error != kDosOk) return error;
    if (size == 0) return kDosOk;  // no host maps an empty file; there is nothing to show
    if (size > HandleBuffer<Derived>::kLargestPosition) return kDosNotEnoughMemory;
    if (derived().map(size, view) == kDosOk) return kDosOk;
    return copy_.read(
        size,
        [this](uint8_t* bytes, uint32_t count, uint32_t* done) {
          return derived().read_at(0, bytes, count, done);
        },
        view);
  }

  // Writes out the buffer, sets a time the program set again where a write
  // overtook it, and closes the host's handle whatever failed before; the
  // first failure.
  FileError close() {
    FileError error = buffer_.finish();
    if (kept_time_.overtaken()) {
      const FileError time_error = derived().apply_time(kept_time_.time());
      if (error == kDosOk) error = time_error;
    }
    release_view();
    const FileError released = derived().release();
    return error != kDosOk ? error : released;
  }

 protected:
  HostFile(Derived& self, AccessMode access) : buffer_(self, access) {}
  ~HostFile() = default;

  // For write_at, after a write that stored done bytes.
  void note_written(uint32_t done) {
    if (done > 0) kept_time_.note_write();
  }

 private:
  Derived& derived() { return static_cast<Derived&>(*this); }
  void release_view() {
    derived().unmap();
    copy_.clear();
  }

  HandleBuffer<Derived> buffer_;
  KeptTime<Time> kept_time_;
  ViewCopy copy_;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_HOST_FILE_H_
