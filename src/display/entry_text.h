#ifndef TALVORIN_DISPLAY_ENTRY_TEXT_H_
#define TALVORIN_DISPLAY_ENTRY_TEXT_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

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
    // A word of the storage, its first count bytes taken from few: stays
    // within the storage, since at is below kCapacity.
    static_assert(kCapacity - 1 + kMostReplaced <= sizeof bytes_);
    const std::size_t n = std::min({count, length_ - at, kMostReplaced});
    uint64_t word = 0;
    uint64_t taken = 0;
    std::memcpy(&word, bytes_ + at, sizeof word);
    std::memcpy(&taken, few, sizeof taken);
    const uint64_t mask = first_bytes_mask(n);
    word = (word & ~mask) | (taken & mask);
    std::memcpy(bytes_ + at, &word, sizeof word);
  }

 private:
  // The pieces are a few bytes each, an entry's for every conference: two
  // copies of fixed size that may overlap cost less than the library's call
  // (with memcpy the display run took 3 percent longer).
  static void copy_bytes(char* to, const char* from, std::size_t n) {
    auto two = [&](auto size) {
      std::memcpy(to, from, size);
      std::memcpy(to + n - size, from + n - size, size);
    };
    if (n >= 16) {
      if (n > 32) {
        std::memcpy(to, from, n);
      } else {
        two(std::integral_constant<std::size_t, 16>());
      }
    } else if (n >= 8) {
      two(std::integral_constant<std::size_t, 8>());
    } else if (n >= 4) {
      two(std::integral_constant<std::size_t, 4>());
    } else if (n >= 2) {
      two(std::integral_constant<std::size_t, 2>());
    } else if (n == 1) {
      to[0] = from[0];
    }
  }

  // The bits of the first n bytes of a word as it lies in memory.
  static uint64_t first_bytes_mask(std::size_t n) {
    if (n >= sizeof(uint64_t)) return ~uint64_t{0};
    if constexpr (std::endian::native == std::endian::little) return (uint64_t{1} << 8 * n) - 1;
    return ~(~uint64_t{0} >> 8 * n);
  }

  // Room beyond kCapacity, so that clearing is a few stores of fixed size
  // and a replacement a word.
  char bytes_[64];
  uint8_t length_ = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_ENTRY_TEXT_H_
