#ifndef TALVORIN_DATABASE_DBF_HEADER_H_
#define TALVORIN_DATABASE_DBF_HEADER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/conference_record.h"
#include "dos/dos_services.h"

namespace talvorin {

// The fixed first part of a dBASE III header; the field descriptors follow it.
inline constexpr std::size_t kHeaderHeadLength = 32;
// The 12 bytes close_table rewrites: version, date, record count, lengths.
inline constexpr std::size_t kHeaderSummaryLength = 12;
inline constexpr std::size_t kDescriptorLength = 32;
inline constexpr uint8_t kDescriptorEnd = 0x0D;

// The header as create_table writes it: 673 bytes, 362-byte records.
inline constexpr uint16_t kNewHeaderLength =
    kHeaderHeadLength + kFieldCount * kDescriptorLength + 1;
inline constexpr uint16_t kNewRecordLength = 362;

struct DbfHeader {
  uint8_t version = 3;
  uint8_t year = 0;  // year - 1900
  uint8_t month = 0;
  uint8_t day = 0;
  uint32_t record_count = 0;
  uint16_t header_length = 0;
  uint16_t record_length = 0;
};

// For each field of ConferenceRecord, its offset in the record.
using FieldOffsets = std::array<uint16_t, kFieldCount>;

void set_header_date(DbfHeader& header, const DosDate& today);

// The whole header of a new, empty table (kNewHeaderLength bytes).
std::vector<uint8_t> new_table_header(const DosDate& today);

// Reads the summary values out of the first 32 bytes.
DbfHeader parse_header_head(const uint8_t* bytes);
std::array<uint8_t, kHeaderSummaryLength> header_summary(const DbfHeader& header);

// dBASE III, with or without a memo file.
bool is_dbase3_version(uint8_t version);

// Whether a file of size bytes holds all that header says: the header and
// every record it counts, and after them at most the end-of-file byte (1Ah)
// that other dBASE writers add.
bool header_agrees_with_size(const DbfHeader& header, uint64_t size);

// Binds the 20 fields by descriptor name. descriptors are the header bytes
// after its first 32. Raises 257 for a descriptor block that does not end in
// 0Dh within the header, 291 for a missing field, 290 for a field of another
// width or one that does not fit the record length.
FieldOffsets bind_fields(const uint8_t* descriptors, std::size_t size, uint16_t record_length);

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_DBF_HEADER_H_
