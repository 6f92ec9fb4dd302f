#ifndef TALVORIN_TEXT_BYTES_H_
#define TALVORIN_TEXT_BYTES_H_

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace talvorin {

// The byte helpers every layer shares: one copy of each.

// ESC, which begins a terminal's control sequences and its keys' sequences.
inline constexpr uint8_t kEscape = 0x1B;

// 80h in each byte of word that is 0; bytes above the lowest flagged one
// may be flagged falsely, bytes below it never.
inline uint64_t zero_byte_flags(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighBits = 0x8080808080808080;
  return (word - kOnes) & ~word & kHighBits;
}

// Where the first NUL of the count bytes lies; count when there is none.
// Inline and a word at a time on a little-endian host, the last word
// overlapping the one before: the fields searched are 1 to 33 bytes, and
// with the library's search a display run of 65,536 conferences took about
// 4 percent longer.
inline std::size_t nul_at(const void* bytes, std::size_t count) {
  const auto* p = static_cast<const char*>(bytes);
  constexpr std::size_t kWord = 8;
  if (std::endian::native != std::endian::little || count < kWord) {
    std::size_t at = 0;
    while (at < count && p[at] != '\0') ++at;
    return at;
  }
  for (std::size_t at = 0;; at = std::min(at + kWord, count - kWord)) {
    uint64_t word = 0;
    std::memcpy(&word, p + at, kWord);
    if (const uint64_t flagged = zero_byte_flags(word)) {
      return at + static_cast<std::size_t>(std::countr_zero(flagged)) / 8;
    }
    if (at + kWord >= count) return count;
  }
}

// a-z in capitals in each of the eight bytes of word; every other byte as
// it is. Eight at a time: the name index's key is upper-cased for every
// record a walk reaches.
inline uint64_t upper_case_word(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighBits = 0x8080808080808080;
  const uint64_t low7 = word & ~kHighBits;
  const uint64_t from_a = low7 + kOnes * (0x80 - 'a');
  const uint64_t beyond_z = low7 + kOnes * (0x80 - 'z' - 1);
  const uint64_t lower = from_a & ~beyond_z & ~word & kHighBits;
  return word ^ (lower >> 2);  // 80h >> 2 is the case bit 20h
}

// The same for one byte.
inline char upper_case(char c) {
  return static_cast<char>(upper_case_word(static_cast<unsigned char>(c)));
}

// And for bytes of any length, such as a name or key to be matched
// whatever its case.
inline std::string upper_cased(std::string_view bytes) {
  std::string result(bytes);
  for (char& c : result) c = upper_case(c);
  return result;
}

// Whether a and b are the same bytes whatever the case of their letters.
inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper_case(a[i]) != upper_case(b[i])) return false;
  }
  return true;
}

// Integers as the DOS files hold them, low byte first.
inline uint16_t load_le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t load_le32(const uint8_t* p) {
  return load_le16(p) | static_cast<uint32_t>(load_le16(p + 2)) << 16;
}
inline void store_le16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}
inline void store_le32(uint8_t* p, uint32_t value) {
  store_le16(p, static_cast<uint16_t>(value));
  store_le16(p + 2, static_cast<uint16_t>(value >> 16));
}

// The longest decimal form of a 32-bit number: a minus and ten digits.
inline constexpr std::size_t kMostDecimalChars = 11;

// number in decimal, a minus first when negative, at out (room for
// kMostDecimalChars); gives the end of what was written.
inline char* put_decimal(char* out, int32_t number) {
  return std::to_chars(out, out + kMostDecimalChars, number).ptr;
}

}  // namespace talvorin

#endif  // TALVORIN_TEXT_BYTES_H_
