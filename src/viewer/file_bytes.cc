/*
 * Reads a whole file through DosServices in pieces and turns a failure to open or read it into a
 * message.
 */
#include "viewer/file_bytes.h"

#include "dos/error_meanings.h"
#include "dos/failure_explanation.h"

namespace talvorin {

namespace {

constexpr uint8_t kReadDenyWrite = open_mode(kReadOnly, kDenyWrite);
constexpr uint32_t kReadSize = 1 << 16;

FileError read_whole(DosServices& dos, TextFile handle, std::string* bytes) {
  // A short piece ends the file: 150000 bytes arrive as 65536, 65536 and 18928, while exactly
  // 65536 take a second read that gives 0. The second resize cuts off what the read did not fill.
  for (;;) {
    const std::size_t had = bytes->size();
    bytes->resize(had + kReadSize);
    uint32_t done = 0;
    const FileError error = dos.read(handle, bytes->data() + had, kReadSize, &done);
    bytes->resize(had + (error == kDosOk ? done : 0));
    if (error != kDosOk || done < kReadSize) return error;
  }
}

}  // namespace

bool read_file_bytes(DosServices& dos, const std::string& name, const std::string& called,
                     std::string* bytes, std::string* error) {
  TextFile handle = 0;
  FileError failure = dos.open(name, kReadDenyWrite, &handle);
  if (failure != kDosOk) {
    const std::string no_file = no_file_words(dos.locate(name));
    *error = no_file.empty() ? "cannot open " + called + ": " + dos_error_words(failure)
                             : called + " is " + no_file;
    return false;
  }
  failure = read_whole(dos, handle, bytes);
  // Closed before the result is looked at, so that a failed read gives the handle back too.
  dos.close(handle);
  if (failure != kDosOk) {
    *error = "cannot read " + called + ": " + dos_error_words(failure);
    return false;
  }
  return true;
}

}  // namespace talvorin
