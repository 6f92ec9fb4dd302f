#include "dos/file_copy.h"

#include <vector>

#include "dos/replacement_file.h"

namespace talvorin {

namespace {

constexpr uint16_t kCopyBlock = 8192;

// One read and one write per block; the first failure ends the copy.
FileError copy_blocks(DosServices& dos, TextFile source, TextFile destination) {
  std::vector<uint8_t> buffer(kCopyBlock);
  for (;;) {
    uint16_t got = 0;
    FileError error = kDosOk;
    if (!read_block(dos, source, buffer.data(), kCopyBlock, &got, &error)) return error;
    if (got == 0) return kDosOk;
    uint16_t put = 0;
    if (!write_block(dos, destination, buffer.data(), got, &put, &error)) return error;
  }
}

}  // namespace

bool copy_file(ReplaceFolders& folders, const Text& source, const Text& destination,
               ShareMode share, FileError* error, bool* at_source) {
  DosServices& dos = folders.dos();
  if (share > kDenyNone) share = kCompatibility;
  *error = kDosOk;
  TextFile from = 0;
  const bool opened = open_file(dos, source, kReadOnly, share, &from, error);
  if (at_source != nullptr) *at_source = !opened;
  if (!opened) return false;
  // The copy replaces the destination only when whole, so a failure (a
  // full disk) leaves an older destination as it was and no half copy.
  ReplacementFile copy(folders);
  if (!copy.create(destination.view(), error)) {
    close_file(dos, from);
    return false;
  }
  FileError kept = copy_blocks(dos, from, copy.file());
  // The copy keeps the source's time of last write; it is still a copy
  // without it, so a failure here is not one of the copy.
  DosFileTime time;
  if (dos.get_time(from, &time) == kDosOk) dos.set_time(copy.file(), time);
  // The host writes out what it still buffers when the handle is closed, so
  // a full disk can show only here: it is a failure of the copy.
  FileError closed = kDosOk;
  copy.close(&closed);
  if (kept == kDosOk) kept = closed;
  close_file(dos, from);
  copy.keep_metadata_of(source.view());
  if (kept == kDosOk && !copy.commit(&kept)) copy.discard();
  *error = kept;
  return kept == kDosOk;
}

}  // namespace talvorin
