#include "dos/text_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dos/dos_name.h"
#include "text/bytes.h"

namespace talvorin {

namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr std::size_t kLongestWrittenLine = 253;
constexpr uint16_t kLongestText = 254;
constexpr uint16_t kSharingVersion = 300;  // DOS 3.0

FileError position_of(DosServices& dos, TextFile file, uint32_t* position) {
  return dos.seek(file, kSeekCurrent, 0, position);
}

// Seeks to the end for the size and back to where the file stood.
FileError size_of(DosServices& dos, TextFile file, uint32_t* size) {
  uint32_t position = 0;
  if (FileError e = position_of(dos, file, &position)) return e;
  if (FileError e = dos.seek(file, kSeekEnd, 0, size)) return e;
  uint32_t back = 0;
  return dos.seek(file, kSeekStart, static_cast<int32_t>(position), &back);
}

// Where a read starts: the given position, or the current one. A seek that
// fails is reported; reading on from an unknown place would give wrong data.
FileError start_at(DosServices& dos, TextFile file, int32_t position, uint32_t* p) {
  if (position == CURRENT_POSITION) return position_of(dos, file, p);
  return dos.seek(file, kSeekStart, position, p);
}

// DOS reports a full disk only through the count written; the host reports
// it as 39, and a short count that still comes back is taken the same way.
FileError write_all(DosServices& dos, TextFile file, const void* buffer, uint32_t count,
                    uint32_t* done) {
  *done = 0;
  FileError e = dos.write(file, buffer, count, done);
  if (e == kDosOk && *done < count) e = kDosDiskFull;
  return e;
}

// The file size and the reading position that read_line and read_text start
// from.
FileError prepare_read(DosServices& dos, TextFile file, int32_t position, uint32_t* size,
                       uint32_t* p) {
  if (FileError e = size_of(dos, file, size)) return e;
  return start_at(dos, file, position, p);
}

// After a CR, an LF belongs to the same line end; any other byte begins the
// next line and is given back.
FileError skip_lf_after_cr(DosServices& dos, TextFile file) {
  char next = 0;
  uint32_t done = 0;
  if (FileError e = dos.read(file, &next, 1, &done)) return e;
  if (done == 0 || next == kLf) return kDosOk;
  uint32_t back = 0;
  return dos.seek(file, kSeekCurrent, -1, &back);
}

// read_byte and read_word: bytes the file no longer has read as 0.
bool read_small(DosServices& dos, TextFile file, int32_t position, uint8_t* bytes, uint32_t count,
                FileError* error) {
  if (position != CURRENT_POSITION) {
    uint32_t at = 0;
    *error = dos.seek(file, kSeekStart, position, &at);
    if (*error != kDosOk) return false;
  }
  uint32_t done = 0;
  if (FileError e = dos.read(file, bytes, count, &done)) {
    *error = e;
    return false;
  }
  return true;
}

}  // namespace

bool open_file(DosServices& dos, const Text& name, AccessMode access, ShareMode share,
               TextFile* file, FileError* error) {
  return open_long_named_file(dos, name.view(), access, share, file, error);
}

bool open_long_named_file(DosServices& dos, std::string_view name, AccessMode access,
                          ShareMode share, TextFile* file, FileError* error) {
  *error = kDosOk;
  if (access > kReadWrite || share > kDenyNone) return false;
  // DOS before 3.0 knows no sharing modes.
  const uint8_t mode =
      dos_version(dos) >= kSharingVersion ? open_mode(access, share) : uint8_t{access};
  TextFile handle = 0;
  *error = dos.open(name, mode, &handle);
  *file = *error == kDosOk ? handle : 0;
  return *error == kDosOk;
}

bool create_new_file(DosServices& dos, const Text& name, uint8_t attribute, TextFile* file,
                     FileError* error) {
  *error = kDosOk;
  *file = 0;
  if (dos_version(dos) < kSharingVersion) return false;  // 5Bh came with DOS 3.0
  TextFile handle = 0;
  *error = dos.create_new(name.view(), attribute, &handle);
  if (*error == kDosOk) *file = handle;
  return *error == kDosOk;
}

bool create_file(DosServices& dos, const Text& name, uint8_t attribute, TextFile* file,
                 FileError* error) {
  *error = kDosOk;
  TextFile handle = 0;
  *error = dos.create(name.view(), attribute, &handle);
  *file = *error == kDosOk ? handle : 0;
  return *error == kDosOk;
}

bool close_file(DosServices& dos, TextFile file) {
  return dos.close(file) == kDosOk;
}

FileError delete_file(DosServices& dos, const Text& name) {
  return dos.remove(name.view());
}

bool file_exists(DosServices& dos, const Text& name) {
  if (name.empty() || has_dos_wildcard(name.view())) return false;
  // Hidden and system files too, which DOS's attribute 0 passes over: the
  // program opens, reads and replaces them all the same. No directories.
  return dos.find_first(name.view(), kAttributeHidden | kAttributeSystem) == kDosOk;
}

Text read_line(DosServices& dos, TextFile file, int32_t position, bool* end_of_file,
               FileError* error) {
  *end_of_file = false;
  uint32_t size = 0;
  uint32_t p = 0;
  *error = prepare_read(dos, file, position, &size, &p);
  if (*error != kDosOk) return Text();
  std::string line;
  bool ended_by_cr = false;
  for (;;) {
    char byte = 0;
    uint32_t done = 0;
    if (FileError e = dos.read(file, &byte, 1, &done)) {
      *error = e;
      return Text();
    }
    if (done == 0) break;  // nothing was left to read
    if (byte == kCr || byte == kLf || byte == '\0') {
      ended_by_cr = byte == kCr;
      break;
    }
    if (line.size() == kLongestLine) break;  // the byte just read is lost
    line.push_back(byte);
    ++p;
  }
  if (ended_by_cr && p < size) {
    *error = skip_lf_after_cr(dos, file);
    if (*error != kDosOk) return Text();
  }
  // Past the end is the end too, or a caller reading until the end would
  // never stop after a seek beyond it.
  *end_of_file = p >= size;
  return Text(line);
}

bool write_line(DosServices& dos, TextFile file, const Text& text, int32_t position,
                FileError* error) {
  if (position != CURRENT_POSITION) {
    uint32_t at = 0;
    // Writing at an unknown place would overwrite the wrong line.
    if (FileError e = dos.seek(file, kSeekStart, position, &at)) {
      *error = e;
      return false;
    }
  }
  return append_line(dos, file, text.view(), error);
}

bool append_line(DosServices& dos, TextFile file, std::string_view line, FileError* error) {
  char bytes[kLongestWrittenLine + 2];
  const std::size_t length = std::min(line.size(), kLongestWrittenLine);
  std::memcpy(bytes, line.data(), length);
  return append_line_in_place(dos, file, bytes, length, error);
}

bool append_line_in_place(DosServices& dos, TextFile file, char* line, std::size_t length,
                          FileError* error) {
  // At most 253 characters and CR LF: 255 bytes, built directly because
  // joining texts stops short of 255. What trim_right(left_part(text, 253))
  // keeps, taken where it lies.
  std::size_t kept = std::min(length, kLongestWrittenLine);
  while (kept > 0 && line[kept - 1] == ' ') --kept;
  line[kept] = kCr;
  line[kept + 1] = kLf;
  uint32_t done = 0;
  if (FileError e = write_all(dos, file, line, static_cast<uint32_t>(kept + 2), &done)) {
    *error = e;
    return false;
  }
  return true;
}

Text read_text(DosServices& dos, TextFile file, int32_t position, uint16_t count, bool* end_of_file,
               FileError* error) {
  uint32_t size = 0;
  uint32_t p = 0;
  if (end_of_file == nullptr) {
    // Without the flag no size is needed, and reading on from the current
    // position costs no seek.
    *error = position == CURRENT_POSITION ? kDosOk : start_at(dos, file, position, &p);
  } else {
    *end_of_file = false;
    *error = prepare_read(dos, file, position, &size, &p);
  }
  if (*error != kDosOk) return Text();
  if (count > kLongestText) count = kLongestText;
  char bytes[kLongestText];
  uint32_t done = 0;
  *error = dos.read(file, bytes, count, &done);
  if (*error != kDosOk) return Text();
  if (done > count) done = count;
  p += done;
  if (end_of_file != nullptr) *end_of_file = p >= size;
  return Text(std::string_view(bytes, done));  // ends at the first NUL
}

uint8_t read_byte(DosServices& dos, TextFile file, int32_t position, FileError* error) {
  uint8_t byte[1] = {0};
  if (!read_small(dos, file, position, byte, 1, error)) return 0;
  return byte[0];
}

uint16_t read_word(DosServices& dos, TextFile file, int32_t position, FileError* error) {
  uint8_t bytes[2] = {0, 0};
  if (!read_small(dos, file, position, bytes, 2, error)) return 0;
  return load_le16(bytes);
}

bool read_block(DosServices& dos, TextFile file, void* buffer, uint16_t count, uint16_t* done,
                FileError* error) {
  uint32_t got = 0;
  *error = dos.read(file, buffer, count, &got);
  *done = *error == kDosOk ? static_cast<uint16_t>(got) : 0;
  return *error == kDosOk;
}

bool write_block(DosServices& dos, TextFile file, const void* buffer, uint16_t count,
                 uint16_t* done, FileError* error) {
  uint32_t put = 0;
  *error = write_all(dos, file, buffer, count, &put);
  *done = *error == kDosOk ? static_cast<uint16_t>(put) : 0;
  return *error == kDosOk;
}

bool seek_file(DosServices& dos, TextFile file, uint8_t origin, int32_t offset,
               uint32_t* new_position, FileError* error) {
  uint32_t position = 0;
  *error = dos.seek(file, origin, offset, &position);
  if (*error != kDosOk) return false;
  *new_position = position;
  return true;
}

uint32_t file_position(DosServices& dos, TextFile file) {
  uint32_t position = 0;
  return position_of(dos, file, &position) == kDosOk ? position : 0;
}

uint32_t file_size(DosServices& dos, TextFile file) {
  uint32_t size = 0;
  return size_of(dos, file, &size) == kDosOk ? size : 0;
}

uint16_t dos_version(DosServices& dos) {
  return dos.version();
}

}  // namespace talvorin
