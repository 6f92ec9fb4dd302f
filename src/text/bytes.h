#ifndef TALVORIN_TEXT_BYTES_H_
#define TALVORIN_TEXT_BYTES_H_

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace talvorin {

// The byte helpers every layer shares: one copy of each.

// Where the first NUL of the count bytes lies; count when there is none.
// Byte by byte for the few bytes of a flag or a number field, where a call
// of the library's search costs more than the search.
inline std::size_t nul_at(const void* bytes, std::size_t count) {
  const auto* p = static_cast<const char*>(bytes);
  if (count <= 8) {
    std::size_t at = 0;
    while (at < count && p[at] != '\0') ++at;
    return at;
  }
  const void* nul = std::memchr(bytes, '\0', count);
  return nul == nullptr ? count : static_cast<std::size_t>(static_cast<const char*>(nul) - p);
}

// a-z in capitals; every other byte as it is. Without a branch, so that a
// loop over a name's bytes can take several at once.
inline char upper_case(char c) {
  const bool lower = static_cast<unsigned char>(c - 'a') < 26;
  return static_cast<char>(c - (lower << 5));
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
