/*
 * Holds the reader's slow paths, taken when fewer bytes of the host's buffer are left than an item
 * needs. Each one seeks past the items already taken, makes one real read call there, and then
 * asks the host again what it holds. The inline methods serve from next_ and left_ until those run
 * short.
 */
#include "dos/item_reader.h"

namespace talvorin {

FileError ItemReader::sync() {
  if (taken_ == 0) return kDosOk;
  uint32_t position = 0;
  DosError error = dos_.seek(file_, kSeekCurrent, static_cast<int32_t>(taken_), &position);
  // Cleared even when the seek fails, so the same distance is never added twice.
  taken_ = 0;
  next_ = nullptr;
  left_ = 0;
  return error;
}

bool ItemReader::before_read(FileError* error) {
  if (FileError e = sync()) {
    *error = e;
    return false;
  }
  return true;
}

void ItemReader::refresh() {
  next_ = nullptr;
  left_ = 0;
  if (!offered_) return;
  MappedView view;
  if (dos_.read_ahead(file_, &view) != kDosOk) {
    // The refusal is remembered: left_ then stays 0 and the host is not asked again.
    offered_ = false;
    return;
  }
  next_ = reinterpret_cast<const char*>(view.data);
  left_ = static_cast<uint32_t>(view.size);
}

Text ItemReader::read_text_slowly(uint16_t count, FileError* error) {
  if (!before_read(error)) return Text();
  Text text = talvorin::read_text(dos_, file_, CURRENT_POSITION, count, nullptr, error);
  refresh();
  return text;
}

uint8_t ItemReader::read_byte_slowly(FileError* error) {
  if (!before_read(error)) return 0;
  uint8_t byte = talvorin::read_byte(dos_, file_, CURRENT_POSITION, error);
  refresh();
  return byte;
}

uint16_t ItemReader::read_word_slowly(FileError* error) {
  if (!before_read(error)) return 0;
  uint16_t word = talvorin::read_word(dos_, file_, CURRENT_POSITION, error);
  refresh();
  return word;
}

}  // namespace talvorin
