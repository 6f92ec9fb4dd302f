#ifndef TALVORIN_DATABASE_TABLE_ERRORS_H_
#define TALVORIN_DATABASE_TABLE_ERRORS_H_

#include <cstdint>

namespace talvorin {

// Run-time error numbers of the table layer. A DOS failure of a read, write or
// create of the table or an index file raises the DOS number itself.
inline constexpr uint16_t kErrorHeaderShort = 256;   // fewer than 32 header bytes
inline constexpr uint16_t kErrorHeaderBad = 257;     // not dBASE III, or descriptors unreadable
inline constexpr uint16_t kErrorTableNotOpen = 261;  // no table open
inline constexpr uint16_t kErrorTooManyIndexes = 280;
inline constexpr uint16_t kErrorIndexOpen = 281;   // the index file cannot be opened
inline constexpr uint16_t kErrorIndexBad = 282;    // bad head, or does not match the table
inline constexpr uint16_t kErrorFieldWidth = 290;  // other width, or outside the record
inline constexpr uint16_t kErrorFieldMissing = 291;
inline constexpr uint16_t kErrorNumberTooWide = 297;
inline constexpr uint16_t kErrorTableOpen = 302;  // open failed, not for sharing reasons

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_TABLE_ERRORS_H_
