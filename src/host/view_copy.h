#ifndef TALVORIN_HOST_VIEW_COPY_H_
#define TALVORIN_HOST_VIEW_COPY_H_

#include <cstdint>
#include <new>
#include <vector>

#include "dos/dos_services.h"

namespace talvorin {

// What a host file shows as its view where the host cannot map it (a
// network or FUSE file system, or a view that could not be guarded): all
// of its bytes, read once.
class ViewCopy {
 public:
  // Reads the file's first length bytes through read_at(buffer, count,
  // done), the host file's raw read from the start, and shows them in view.
  // 8 when memory for them cannot be had; else the read's failure.
  template <typename ReadAt>
  FileError read(uint64_t length, const ReadAt& read_at, MappedView* view) {
    try {
      bytes_.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
      return kDosNotEnoughMemory;
    }
    uint32_t done = 0;
    const FileError error = read_at(bytes_.data(), static_cast<uint32_t>(length), &done);
    bytes_.resize(error == kDosOk ? done : 0);
    bytes_.shrink_to_fit();
    if (error != kDosOk) return error;
    view->data = bytes_.data();
    view->size = bytes_.size();
    return kDosOk;
  }

  // Lets the bytes go, memory included.
  void clear() {
    bytes_.clear();
    bytes_.shrink_to_fit();
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_VIEW_COPY_H_
