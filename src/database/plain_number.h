#ifndef TALVORIN_DATABASE_PLAIN_NUMBER_H_
#define TALVORIN_DATABASE_PLAIN_NUMBER_H_

#include <cstddef>
#include <cstdint>

#include "database/conference_record.h"

namespace talvorin {

// A number field's bytes in the form the table writes: blanks, then digits
// to the end, the first digit not 0 unless alone. Inline, with the width a
// constant, for the walks, which read two or three numbers a record. False
// for every other form (a sign among them), which the general reading takes.
template <std::size_t kWidth>
bool read_plain_number(const uint8_t* in, uint16_t* value) {
  std::size_t at = 0;
  while (at < kWidth && in[at] == ' ') ++at;
  if (at == kWidth || (in[at] == '0' && at + 1 != kWidth)) return false;
  uint32_t number = 0;
  for (; at < kWidth; ++at) {
    uint32_t digit = in[at] - uint32_t{'0'};
    if (digit > 9) return false;
    number = number * 10 + digit;
  }
  *value = static_cast<uint16_t>(number);
  return true;
}

// read_plain_number for the widths of the table's two number fields; false
// for every other width.
inline bool read_plain_number(const uint8_t* in, uint8_t width, uint16_t* value) {
  constexpr std::size_t kNumberWidth = kFieldDefs[static_cast<int>(Field::conf_num)].width;
  constexpr std::size_t kLevelWidth = kFieldDefs[static_cast<int>(Field::req_sec)].width;
  switch (width) {
    case kNumberWidth:
      return read_plain_number<kNumberWidth>(in, value);
    case kLevelWidth:
      return read_plain_number<kLevelWidth>(in, value);
    default:
      return false;
  }
}

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_PLAIN_NUMBER_H_
