#include "database/cnames_fields.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "database/cnames_layout.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

constexpr uint64_t kBlanks = 0x2020202020202020;

// 80h in each byte of word that is 0, nothing elsewhere.
uint64_t zero_bytes(uint64_t word) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  return ~(((word & kLow7) + kLow7) | word) & ~kLow7;
}

// The bytes before the first NUL of width bytes at in, into out, whose
// blanks stay after them. Eight bytes at a time on a little-endian host: a
// record has a dozen texts, most of them ended early by a NUL.
template <uint8_t width>
void put_text(const uint8_t* in, uint8_t* out) {
  if constexpr (width < 8 || std::endian::native != std::endian::little) {
    for (uint8_t i = 0; i < width && in[i] != 0; ++i) out[i] = in[i];
    return;
  }
  if (in[0] == 0) return;  // an empty text, common enough to test first
  std::size_t at = 0;
  for (;;) {
    uint64_t word = 0;
    std::memcpy(&word, in + at, 8);
    if (uint64_t zeros = zero_bytes(word)) {
      // The first NUL is the lowest flagged byte; the bytes below it stay.
      uint64_t keep = ((zeros & (0 - zeros)) >> 7) - 1;
      word = (word & keep) | (kBlanks & ~keep);
      std::memcpy(out + at, &word, 8);
      return;
    }
    std::memcpy(out + at, &word, 8);
    if (at + 8 == width) return;
    // The last word may overlap the one before, whose bytes hold no NUL.
    at = std::min<std::size_t>(at + 8, width - 8u);
  }
}

// The number right-aligned into width blanks; false, with them left, when
// its digits and sign need more.
template <uint8_t width>
bool put_number(int32_t number, uint8_t* out) {
  static_assert(width <= 9);
  constexpr int32_t kTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  if (number >= kTen[width] || number <= -kTen[width - 1]) return false;
  uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : number;
  int at = width;
  do {
    out[--at] = static_cast<uint8_t>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) out[--at] = '-';
  return true;
}

int16_t word_at(const uint8_t* bytes) {
  return static_cast<int16_t>(bytes[0] | bytes[1] << 8);  // low byte first
}

template <int k>
void write_field(const uint8_t* cnames, uint16_t conf_num, uint8_t* out) {
  constexpr Field field = static_cast<Field>(k);
  constexpr uint8_t width = kFieldDefs[k].width;
  constexpr CnamesPlace place = kCnamesPlaces[k];
  if constexpr (field == Field::conf_num) {
    put_number<width>(conf_num, out);  // five digits hold every number
  } else if constexpr (place.read_as == ReadAs::word) {
    if (!put_number<width>(word_at(cnames + place.offset), out)) {
      raise_run_time_error(kErrorNumberTooWide);
    }
  } else {
    put_text<width>(cnames + place.offset, out);
  }
}

// Every field, written in field order and each with its own width and place
// built in: a loop over them cost more than the fields' bytes.
template <int... k>
void write_fields(const uint8_t* cnames, uint16_t conf_num, uint8_t* record,
                  const FieldOffsets& offsets, std::integer_sequence<int, k...>) {
  (write_field<k>(cnames, conf_num, record + offsets[k]), ...);
}

}  // namespace

void write_cnames_fields(const uint8_t* cnames, uint16_t conf_num, uint8_t* record,
                         const FieldOffsets& offsets) {
  write_fields(cnames, conf_num, record, offsets, std::make_integer_sequence<int, kFieldCount>());
}

}  // namespace talvorin
