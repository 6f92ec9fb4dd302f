/*
 * Reads the size and the first and last bytes of a file through one shared read-only open, and
 * from the size alone tells an empty old file from one that holds something.
 */
#include "dos/old_file.h"

#include <algorithm>

namespace talvorin {

namespace {

// Reads count bytes at position into bytes; false on a failure.
bool read_at(DosServices& dos, TextFile handle, uint32_t position, uint32_t count,
             std::string* bytes) {
  uint32_t at = 0;
  if (dos.seek(handle, kSeekStart, static_cast<int32_t>(position), &at) != kDosOk) return false;
  bytes->resize(count);
  uint32_t done = 0;
  if (dos.read(handle, bytes->data(), count, &done) != kDosOk) return false;
  // A read may give fewer bytes than asked for, so the string is cut to those that came.
  bytes->resize(done);
  return true;
}

}  // namespace

bool read_file_ends(DosServices& dos, std::string_view name, uint32_t head_length,
                    uint32_t tail_length, FileEnds* ends) {
  *ends = FileEnds{};
  TextFile handle = 0;
  if (dos.open(name, open_mode(kReadOnly, kDenyNone), &handle) != kDosOk) return false;
  bool read = dos.seek(handle, kSeekEnd, 0, &ends->size) == kDosOk;
  // With a tail_length of 128, a file of 100 bytes gives a tail of 100 read from position 0, so
  // the subtraction below cannot wrap.
  const uint32_t tail = std::min(tail_length, ends->size);
  read = read && read_at(dos, handle, 0, std::min(head_length, ends->size), &ends->head) &&
         read_at(dos, handle, ends->size - tail, tail, &ends->tail);
  dos.close(handle);
  return read;
}

OldFile look_at_old_file(DosServices& dos, std::string_view name) {
  FileEnds ends;
  OldFile old;
  if (!read_file_ends(dos, name, 0, 0, &ends)) {
    old.kind = OldFile::Kind::kUnread;
  } else if (ends.size == 0) {
    old.kind = OldFile::Kind::kEmpty;
  }
  return old;
}

}  // namespace talvorin
