#ifndef TALVORIN_VIEWER_DECIMAL_NUMBER_H_
#define TALVORIN_VIEWER_DECIMAL_NUMBER_H_

#include <charconv>
#include <string_view>

namespace talvorin {

// The number that the whole of text writes in decimal digits, without a
// sign; false for anything else, or a number too large for an int.
inline bool read_decimal(std::string_view text, int* number) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, *number);
  return failure == std::errc() && stop == end;
}

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_DECIMAL_NUMBER_H_
