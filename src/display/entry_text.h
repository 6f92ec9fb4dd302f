#ifndef TALVORIN_DISPLAY_ENTRY_TEXT_H_
#define TALVORIN_DISPLAY_ENTRY_TEXT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/text.h"

namespace talvorin {

// One conference's entry as a screen holds it: at most kCapacity characters,
// made in place from its pieces. Blanks follow it up to kCapacity, so that a
// column takes the bytes of its width without measuring the entry.
class EntryText {
 public:
  static constexpr std::size_t kCapacity = 55;

  EntryText() { clear(); }
  // The first kCapacity characters of text.
  EntryText& operator=(const Text& text) {
    clear();
    append(text.view());
    return *this;
  }

  std::string_view view() const { return std::string_view(bytes_, length_); }
  bool empty() const { return length_ == 0; }
  // The kCapacity bytes: the entry, then blanks.
  const char* padded() const { return bytes_; }

  void clear() {
    std::memset(bytes_, ' ', sizeof bytes_);
    length_ = 0;
  }
  // Adds what still fits of piece.
  void append(std::string_view piece) {
    std::size_t n = std::min(piece.size(), kCapacity - length_);
    copy_bytes(bytes_ + length_, piece.data(), n);
    length_ = static_cast<uint8_t>(length_ + n);
  }
  // Puts the count bytes at from in place of the characters from 0-based
  // position at on; the entry holds characters up to at + count.
  void overwrite(std::size_t at, const char* from, std::size_t count) {
    copy_bytes(bytes_ + at, from, count);
  }
  // Replaces the characters from 0-based position at on with the first count
  // (at most kMostReplaced) bytes of few, as far as the entry holds
  // characters there: a number's digits, the flags.
  static constexpr std::size_t kMostReplaced = 8;
  using Replacement = char[kMostReplaced];
  void replace(std::size_t at, const Replacement& few, std::size_t count) {
    if (at >= length_) return;
    std::memcpy(bytes_ + at, few, std::min({count, length_ - at, kMostReplaced}));
  }

 private:
  static void copy_bytes(char* to, const char* from, std::size_t n) {
    if (n > 0) std::memcpy(to, from, n);
  }

  char bytes_[kCapacity];
  uint8_t length_ = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_ENTRY_TEXT_H_
