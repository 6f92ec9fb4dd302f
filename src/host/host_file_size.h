#ifndef TALVORIN_HOST_HOST_FILE_SIZE_H_
#define TALVORIN_HOST_HOST_FILE_SIZE_H_

#include <algorithm>
#include <cstdint>

#include "dos/dos_services.h"

namespace talvorin {

// What a host file knows of its size on disk without asking the host again,
// brought up to date after each raw read and write of both hosts.

// After a read of count bytes at offset that gave done of them.
inline void note_read(uint64_t offset, uint32_t count, uint32_t done, uint64_t& size, bool& valid) {
  const uint64_t end = offset + done;
  if (done == count) {
    size = std::max(size, end);
  } else if (done > 0) {
    size = end;
    valid = true;
  } else if (size > offset) {
    valid = false;  // the file has shrunk to offset or less
  }
}

// After a write at offset that stored done bytes and ended with error.
inline void note_write(uint64_t offset, uint32_t done, FileError error, uint64_t& size,
                       bool& valid) {
  if (done > 0) size = std::max(size, offset + done);
  if (error != kDosOk) valid = false;
}

}  // namespace talvorin

#endif  // TALVORIN_HOST_HOST_FILE_SIZE_H_
