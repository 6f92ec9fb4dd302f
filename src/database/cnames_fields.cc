#include "database/cnames_fields.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "database/cnames_layout.h"
#include "database/field_codec.h"
#include "database/table_errors.h"
#include "text/bytes.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

constexpr uint64_t kBlanks = 0x2020202020202020;

// The bytes before the first NUL of width bytes at in, into out, whose
// blanks stay after them. Eight bytes at a time on a little-endian host: a
// record has a dozen texts, and a search and a copy by library calls for
// each cost the build a fifth of its instructions.
template <uint8_t width>
void put_text(const uint8_t* in, uint8_t* out) {
  if constexpr (width < 8 || std::endian::native != std::endian::little) {
    std::memcpy(out, in, nul_at(in, width));
    return;
  }
  std::size_t at = 0;
  for (;;) {
    uint64_t word = 0;
    std::memcpy(&word, in + at, 8);
    if (uint64_t zeros = zero_byte_flags(word)) {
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

template <int k>
void write_field(const uint8_t* cnames, uint16_t conf_num, uint8_t* out) {
  constexpr Field field = static_cast<Field>(k);
  constexpr uint8_t width = kFieldDefs[k].width;
  constexpr CnamesPlace place = kCnamesPlaces[k];
  if constexpr (field == Field::conf_num) {
    encode_number(conf_num, width, out);  // five digits hold every number
  } else if constexpr (place.read_as == ReadAs::word) {
    const auto level = static_cast<int16_t>(load_le16(cnames + place.offset));
    if (!encode_number(level, width, out)) raise_run_time_error(kErrorNumberTooWide);
  } else {
    // A text, or a flag byte as the text of its one character.
    put_text<width>(cnames + place.offset, out);
  }
}

// Every field in field order, each with its width and place built in.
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
