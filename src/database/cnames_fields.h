#ifndef TALVORIN_DATABASE_CNAMES_FIELDS_H_
#define TALVORIN_DATABASE_CNAMES_FIELDS_H_

#include <cstdint>

#include "database/dbf_header.h"

namespace talvorin {

// The one conversion of a CNAMES record: writes the fields of conference
// conf_num from its kCnamesRecordSize bytes into a new table record at the
// fields' offsets, in field order, as reading each item and replacing each
// field with it would: a text up to its first NUL, a byte of 0 as a blank,
// the level right-aligned. The record's fields hold blanks. A security
// level too wide for its field raises 297 with the fields before it
// written.
void write_cnames_fields(const uint8_t* cnames, uint16_t conf_num, uint8_t* record,
                         const FieldOffsets& offsets);

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_CNAMES_FIELDS_H_
