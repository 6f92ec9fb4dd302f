/*
 * Passes each open on to the target and, at the first successful read-only open of a watched name,
 * fills that name's entry from the open handle. A name has to be watched before that open. Trouble
 * while recording leaves the open's own result unchanged.
 */
#include "driver/read_recorder.h"

#include <utility>

#include "dos/file_digest.h"

namespace talvorin {

void ReadRecorder::watch(std::string_view name) {
  for (const Read& read : reads_) {
    if (read.name == name) return;
  }
  Read read;
  read.name = std::string(name);
  reads_.push_back(std::move(read));
}

const ReadRecorder::Read* ReadRecorder::read_of(std::string_view name) const {
  for (const Read& read : reads_) {
    if (read.name == name) return read.known ? &read : nullptr;
  }
  return nullptr;
}

FileError ReadRecorder::open(std::string_view name, uint8_t mode, TextFile* handle) {
  const FileError error = target().open(name, mode, handle);
  if (error != kDosOk || access_of(mode) != kReadOnly) return error;
  for (Read& read : reads_) {
    if (read.name != name || read.opened) continue;
    // Set before the status is asked for, so a failed status leaves the entry unknown for good:
    // later opens skip it.
    read.opened = true;
    if (target().status(*handle, &read.status) != kDosOk) return error;
    read.file.identity = read.status.identity;
    read.file.size = read.status.size;
    read.file.written = read.status.written;
    uint64_t digest = 0;
    if (!time_tells_changes(read.status) && digest_file(target(), *handle, &digest) == kDosOk) {
      read.file.digest = digest;
    }
    read.known = true;
  }
  return error;
}

}  // namespace talvorin
