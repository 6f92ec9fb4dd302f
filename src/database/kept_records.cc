/*
 * Packs six fields of each table record into a small record at the end of one byte vector. The
 * layout is worked out at compile time from the field widths, and keep copies each field from the
 * caller's table offset to its packed one.
 */
#include "database/kept_records.h"

#include <cstring>

namespace talvorin {

namespace {

constexpr Field kKept[] = {Field::conf_num,  Field::conf_name, Field::pub_conf,
                           Field::echo_mail, Field::req_sec,   Field::dir_lst};

constexpr std::size_t kept_length() {
  std::size_t length = 0;
  for (Field field : kKept) length += kFieldDefs[static_cast<int>(field)].width;
  return length;
}
static_assert(kept_length() == KeptRecords::kKeptLength);

// The kept fields one after another, in field order.
constexpr FieldOffsets kKeptOffsets = [] {
  FieldOffsets offsets{};
  uint16_t at = 0;
  for (Field field : kKept) {
    // Each field starts where the one before it ends: conf_num at 0, conf_name at conf_num's
    // width.
    offsets[static_cast<int>(field)] = at;
    at = static_cast<uint16_t>(at + kFieldDefs[static_cast<int>(field)].width);
  }
  return offsets;
}();

}  // namespace

const FieldOffsets& KeptRecords::offsets() {
  return kKeptOffsets;
}

void KeptRecords::keep(const uint8_t* record, const FieldOffsets& table_offsets) {
  const std::size_t at = bytes_.size();
  // Growing may move the buffer, so pointers from record() hold only while reserved room lasts.
  bytes_.resize(at + kKeptLength);
  uint8_t* kept = &bytes_[at];
  for (Field field : kKept) {
    const int k = static_cast<int>(field);
    std::memcpy(kept + kKeptOffsets[k], record + table_offsets[k], kFieldDefs[k].width);
  }
}

}  // namespace talvorin
