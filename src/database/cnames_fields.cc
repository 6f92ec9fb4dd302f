#include "database/cnames_fields.h"

#include <cstring>
#include <utility>

#include "database/cnames_layout.h"
#include "database/field_codec.h"
#include "text/bytes.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

template <int k>
void write_field(const uint8_t* cnames, uint16_t conf_num, uint8_t* out) {
  constexpr Field field = static_cast<Field>(k);
  constexpr uint8_t width = kFieldDefs[k].width;
  constexpr CnamesPlace place = kCnamesPlaces[k];
  if constexpr (field == Field::conf_num) {
    encode_number(conf_num, width, out);  // five digits hold every number
  } else if constexpr (place.read_as == ReadAs::kWord) {
    const auto level = static_cast<int16_t>(load_le16(cnames + place.offset));
    if (!encode_number(level, width, out)) raise_run_time_error(kErrorNumberTooWide);
  } else {
    // A text, or a flag byte as the text of its one character: its bytes
    // up to the first NUL, the field's blanks after them.
    const uint8_t* in = cnames + place.offset;
    std::memcpy(out, in, nul_at(in, width));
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
