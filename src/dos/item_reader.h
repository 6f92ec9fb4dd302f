#ifndef TALVORIN_DOS_ITEM_READER_H_
#define TALVORIN_DOS_ITEM_READER_H_

#include <cstdint>

#include "dos/dos_services.h"
#include "dos/text_file.h"
#include "text/text.h"

namespace talvorin {

// Reads a file item by item from its current position, each item exactly as
// read_text (without the end-of-file flag), read_byte or read_word with
// CURRENT_POSITION reads it. Where the host offers the bytes it has buffered
// (read_ahead), items are taken from them with no call; the position is
// moved on by one seek before the next read, so a host read, and with it
// every failure a read can meet, still happens where the buffer runs out.
// Where it offers none (a test's wrapper), every item is its own read call,
// as with those operations. Nothing else may use the file while items are
// taken; sync() moves the position to where the items end.
class ItemReader {
 public:
  ItemReader(DosServices& dos, TextFile file) : dos_(dos), file_(file) {}

  Text read_text(uint16_t count, FileError* error) {
    if (count > kLongestText) count = kLongestText;  // as read_text caps it
    if (count <= left_) return Text(std::string_view(take(count), count));
    return read_text_slowly(count, error);
  }
  // read_text into *text (when not null), without a text in between.
  void read_text_into(Text* text, uint16_t count, FileError* error) {
    if (count > kLongestText) count = kLongestText;
    if (count > left_) {
      Text read = read_text_slowly(count, error);
      if (text != nullptr) *text = read;
      return;
    }
    const char* bytes = take(count);
    if (text != nullptr) text->assign(std::string_view(bytes, count));
  }
  uint8_t read_byte(FileError* error) {
    if (left_ >= 1) return *take(1);
    return read_byte_slowly(error);
  }
  uint16_t read_word(FileError* error) {
    if (left_ < 2) return read_word_slowly(error);
    const auto* bytes = reinterpret_cast<const uint8_t*>(take(2));
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);  // low byte first
  }

  // The next count bytes, taken at once, when the host's buffer holds them
  // all: reading them item by item would make no call either. nullptr, with
  // nothing taken, when it does not.
  const uint8_t* take_whole(uint32_t count) {
    if (count > left_) return nullptr;
    return reinterpret_cast<const uint8_t*>(take(count));
  }

  // Moves the file's position past the items taken; the DOS error number of
  // a failed seek, 0 else.
  FileError sync();

 private:
  static constexpr uint16_t kLongestText = 254;

  const char* take(uint32_t count) {
    const char* bytes = next_;
    next_ += count;
    left_ -= count;
    taken_ += count;
    return bytes;
  }
  Text read_text_slowly(uint16_t count, FileError* error);
  uint8_t read_byte_slowly(FileError* error);
  uint16_t read_word_slowly(FileError* error);
  // Before a read call: the position synced; false with the error set when
  // the seek fails.
  bool before_read(FileError* error);
  // After a read call: what the host now holds.
  void refresh();

  DosServices& dos_;
  TextFile file_;
  const char* next_ = nullptr;
  uint32_t left_ = 0;
  uint32_t taken_ = 0;   // bytes taken since the last sync
  bool offered_ = true;  // false once the host said it offers no bytes
};

}  // namespace talvorin

#endif  // TALVORIN_DOS_ITEM_READER_H_
