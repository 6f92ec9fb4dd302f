#ifndef TALVORIN_DATABASE_STORED_RECORD_H_
#define TALVORIN_DATABASE_STORED_RECORD_H_

#include <cstdint>
#include <string_view>

#include "database/conference_record.h"
#include "database/dbf_header.h"
#include "database/field_codec.h"

namespace talvorin {

// One record of a walk as the table holds it. A field is read where it lies
// when it is asked for: a walk reads only the fields its visit uses, and
// copies none of them.
class StoredRecord {
 public:
  StoredRecord(const uint8_t* bytes, const FieldOffsets& offsets)
      : bytes_(bytes), offsets_(&offsets) {}

  // The field's field_def(field).width bytes.
  const uint8_t* field(Field field) const { return bytes_ + (*offsets_)[static_cast<int>(field)]; }
  // A number field as load_fields reads it: conf_num, or req_sec's 16 bits.
  uint16_t number(Field field) const {
    return decode_number(this->field(field), field_def(field).width);
  }
  // A character field as load_fields reads it, seen where it lies: the
  // bytes up to the first NUL.
  std::string_view text(Field field) const {
    return decode_text(this->field(field), field_def(field).width);
  }

 private:
  const uint8_t* bytes_;
  const FieldOffsets* offsets_;
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_STORED_RECORD_H_
