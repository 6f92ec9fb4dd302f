/*
 * Turns a kind and number into a temporary file name and reads such a name back, so that a number
 * below kTemporaryNumbers survives the round trip.
 */
#include "dos/temporary_name.h"

#include <cstdio>

#include "text/bytes.h"

namespace talvorin {

namespace {

constexpr std::string_view kPrefix = "~TV";
constexpr std::string_view kBeingMade = ".NEW";
constexpr std::string_view kMovedAside = ".OLD";
constexpr std::size_t kDigits = 5;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char upper = upper_case(c);
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

}  // namespace

std::string temporary_name(TemporaryKind kind, uint32_t number) {
  char digits[kDigits + 1];
  // The remainder keeps the number within five digits, which the buffer holds with its NUL:
  // 0x100001 becomes 00001.
  std::snprintf(digits, sizeof digits, "%05X", static_cast<unsigned>(number % kTemporaryNumbers));
  return std::string(kPrefix) + digits +
         std::string(kind == TemporaryKind::kBeingMade ? kBeingMade : kMovedAside);
}

bool parse_temporary_name(std::string_view name, TemporaryKind* kind, uint32_t* number) {
  // Both extensions have four characters, so one length, 3 + 5 + 4 = 12, fits either kind and
  // keeps the later substr calls in range.
  if (name.size() != kPrefix.size() + kDigits + kBeingMade.size() ||
      !equal_ignoring_case(name.substr(0, kPrefix.size()), kPrefix)) {
    return false;
  }
  uint32_t value = 0;
  for (char c : name.substr(kPrefix.size(), kDigits)) {
    const int digit = hex_value(c);
    if (digit < 0) return false;
    // Digits 0001F give 1 * 16 + 15 = 31; five digits cannot overflow.
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  const std::string_view extension = name.substr(kPrefix.size() + kDigits);
  if (equal_ignoring_case(extension, kBeingMade)) {
    *kind = TemporaryKind::kBeingMade;
  } else if (equal_ignoring_case(extension, kMovedAside)) {
    *kind = TemporaryKind::kMovedAside;
  } else {
    return false;
  }
  *number = value;
  return true;
}

}  // namespace talvorin
