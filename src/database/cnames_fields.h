#ifndef TALVORIN_DATABASE_CNAMES_FIELDS_H_
#define TALVORIN_DATABASE_CNAMES_FIELDS_H_

#include <cstdint>

#include "database/dbf_header.h"

namespace talvorin {

// Writes the fields of conference conf_num from its whole CNAMES record
// (kCnamesRecordSize bytes) into a new table record at the fields' offsets,
// in field order, as reading each item and replacing each field with it
// would: a text up to its first NUL, a byte of 0 as a blank. The record's
// fields hold blanks. A security level too wide for its field raises 297
// with the fields before it written.
void write_cnames_fields(const uint8_t* cnames, uint16_t conf_num, uint8_t* record,
                         const FieldOffsets& offsets);

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_CNAMES_FIELDS_H_
