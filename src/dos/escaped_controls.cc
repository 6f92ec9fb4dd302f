#include "dos/escaped_controls.h"

#include <cstddef>
#include <cstdint>

#include "text/bytes.h"

namespace talvorin {

namespace {

constexpr uint8_t kTab = 0x09;
constexpr uint8_t kC1Lead = 0xc2;

bool is_c1(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return byte >= 0x80 && byte <= 0x9f;
}

bool is_control(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return (byte < 0x20 && byte != kTab) || byte == 0x7f || is_c1(c);
}

bool is_continuation(uint8_t byte) {
  return (byte & 0xc0) == 0x80;
}

// The length of the UTF-8 character of a control-free code point that
// starts at bytes[at]; 0 where none does (a lone byte of another code).
std::size_t printable_utf8_length(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<uint8_t>(bytes[at]);
  std::size_t length = 0;
  uint8_t second_low = 0x80;
  uint8_t second_high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    if (lead == kC1Lead) second_low = 0xa0;  // C2h 80h to 9Fh: the C1 controls
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) second_low = 0xa0;   // no overlong form
    if (lead == 0xed) second_high = 0x9f;  // no surrogate
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) second_low = 0x90;
    if (lead == 0xf4) second_high = 0x8f;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  const auto second = static_cast<uint8_t>(bytes[at + 1]);
  if (second < second_low || second > second_high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!is_continuation(static_cast<uint8_t>(bytes[at + k]))) return 0;
  }
  return length;
}

void append_escaped(uint8_t byte, std::string* shown) {
  if (byte == kEscape) {
    *shown += "\\e";
    return;
  }
  constexpr char kDigits[] = "0123456789abcdef";
  *shown += "\\x";
  *shown += kDigits[byte >> 4];
  *shown += kDigits[byte & 0x0f];
}

}  // namespace

std::string escaped_controls(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    if (byte >= 0x80) {
      if (std::size_t length = printable_utf8_length(bytes, at)) {
        shown.append(bytes.substr(at, length));
        at += length;
        continue;
      }
      // A C1 control in UTF-8: both of its bytes written out.
      if (byte == kC1Lead && at + 1 < bytes.size() && is_c1(bytes[at + 1])) {
        append_escaped(byte, &shown);
        append_escaped(static_cast<uint8_t>(bytes[at + 1]), &shown);
        at += 2;
        continue;
      }
    }
    if (is_control(bytes[at])) {
      append_escaped(byte, &shown);
    } else {
      shown += static_cast<char>(byte);
    }
    ++at;
  }
  return shown;
}

}  // namespace talvorin
