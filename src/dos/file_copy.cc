#include "dos/file_copy.h"

#include <string>
#include <string_view>
#include <vector>

#include "dos/replaced_file.h"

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

bool copy_file(DosServices& dos, const Text& source, const Text& destination, ShareMode share,
               FileError* error) {
  if (share > kDenyNone) share = kCompatibility;
  *error = kDosOk;
  TextFile from = 0;
  if (!open_file(dos, source, kReadOnly, share, &from, error)) return false;
  // The copy is made beside the destination and moved over it only when
  // whole, so a failure (a full disk) leaves an older destination as it was
  // and no half copy.
  DosHandle to = 0;
  std::string staged;
  ReplacedFile replaced;
  DosError created = find_replaced_file(dos, destination.view(), &replaced);
  if (created == kDosOk) created = dos.create_unique(replaced.directory.view(), 0, &to, &staged);
  if (created != kDosOk) {
    close_file(dos, from);
    *error = created;
    return false;
  }
  FileError kept = copy_blocks(dos, from, to);
  // The copy keeps the source's time of last write; it is still a copy
  // without it, so a failure here is not one of the copy.
  DosFileTime time;
  if (dos.get_time(from, &time) == kDosOk) dos.set_time(to, time);
  // The host writes out what it still buffers when the handle is closed, so
  // a full disk can show only here: it is a failure of the copy.
  DosError closed = dos.close(to);
  if (kept == kDosOk) kept = closed;
  close_file(dos, from);
  if (kept == kDosOk) kept = dos.replace(staged, replaced.true_name.view());
  if (kept != kDosOk) dos.remove(staged);
  *error = kept;
  return kept == kDosOk;
}

}  // namespace talvorin
