/*
 * Turns table header bytes into a DbfHeader and back, and works out where the known fields lie in
 * a record. For a new table the summary is laid over zeroed bytes and one descriptor per field
 * follows the 32-byte head. For an existing one, bind_fields walks the descriptors, adding up
 * widths to get offsets. The functions work on bytes handed to them, do no file access and keep no
 * state.
 */
#include "database/dbf_header.h"

#include <cstring>

#include "text/bytes.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

constexpr std::size_t kNameLength = 11;
constexpr std::size_t kTypeAt = 11;
constexpr std::size_t kWidthAt = 16;

// Writes only the name, type and width, so out must already be zero: the zeros end a short name
// and fill the unused bytes.
void write_descriptor(uint8_t* out, const FieldDef& def) {
  for (std::size_t i = 0; def.name[i] != '\0'; ++i)
    out[i] = static_cast<uint8_t>(upper_case(def.name[i]));
  out[kTypeAt] = static_cast<uint8_t>(def.type);
  out[kWidthAt] = def.width;
}

// The name as stored, letter case of a-z ignored, ended by NUL or a blank.
bool descriptor_names(const uint8_t* descriptor, const char* name) {
  std::size_t length = std::strlen(name);
  for (std::size_t i = 0; i < length; ++i) {
    if (upper_case(static_cast<char>(descriptor[i])) != upper_case(name[i])) return false;
  }
  // The stored name must end where name does, or a longer one sharing its start would match. A
  // name of 11 characters fills its place and has no end mark to test.
  return length >= kNameLength || descriptor[length] == 0 || descriptor[length] == ' ';
}

// The number of descriptors before the 0Dh that ends them.
std::size_t count_descriptors(const uint8_t* descriptors, std::size_t size) {
  for (std::size_t count = 0;; ++count) {
    std::size_t at = count * kDescriptorLength;
    if (at >= size) raise_run_time_error(kErrorHeaderBad);
    // Tested before a whole descriptor is required, since the end mark is a single byte: with 20
    // descriptors it lies at 640 and size may be just 641.
    if (descriptors[at] == kDescriptorEnd) return count;
    if (at + kDescriptorLength > size) raise_run_time_error(kErrorHeaderBad);
  }
}

}  // namespace

void set_header_date(DbfHeader& header, const DosDate& today) {
  header.year = static_cast<uint8_t>(today.year - 1900);
  header.month = today.month;
  header.day = today.day;
}

std::vector<uint8_t> new_table_header(const DosDate& today) {
  DbfHeader header;
  set_header_date(header, today);
  header.header_length = kNewHeaderLength;
  header.record_length = kNewRecordLength;
  std::vector<uint8_t> bytes(kNewHeaderLength, 0);
  auto summary = header_summary(header);
  std::memcpy(bytes.data(), summary.data(), summary.size());
  for (int k = 0; k < kFieldCount; ++k) {
    write_descriptor(&bytes[kHeaderHeadLength + k * kDescriptorLength],
                     field_def(static_cast<Field>(k)));
  }
  bytes[kNewHeaderLength - 1] = kDescriptorEnd;
  return bytes;
}

DbfHeader parse_header_head(const uint8_t* bytes) {
  DbfHeader header;
  header.version = bytes[0];
  header.year = bytes[1];
  header.month = bytes[2];
  header.day = bytes[3];
  header.record_count = load_le32(bytes + 4);
  header.header_length = load_le16(bytes + 8);
  header.record_length = load_le16(bytes + 10);
  return header;
}

std::array<uint8_t, kHeaderSummaryLength> header_summary(const DbfHeader& header) {
  std::array<uint8_t, kHeaderSummaryLength> bytes{};
  bytes[0] = header.version;
  bytes[1] = header.year;
  bytes[2] = header.month;
  bytes[3] = header.day;
  store_le32(&bytes[4], header.record_count);
  store_le16(&bytes[8], header.header_length);
  store_le16(&bytes[10], header.record_length);
  return bytes;
}

bool is_dbase3_version(uint8_t version) {
  return version == 0x03 || version == 0x83;
}

bool header_agrees_with_size(const DbfHeader& header, uint64_t size) {
  if (header.header_length < kHeaderHeadLength) return false;
  // Multiplied in 64 bits, as count times length can pass 32. A 673-byte header with 10 records of
  // 362 gives 4293, so 4293 or 4294 bytes agree.
  const uint64_t whole =
      header.header_length + uint64_t{header.record_count} * header.record_length;
  return size == whole || size == whole + 1;
}

FieldOffsets bind_fields(const uint8_t* descriptors, std::size_t size, uint16_t record_length) {
  std::size_t count = count_descriptors(descriptors, size);
  FieldOffsets offsets{};
  for (int k = 0; k < kFieldCount; ++k) {
    const FieldDef& def = field_def(static_cast<Field>(k));
    uint32_t offset = 1;  // the deletion flag
    std::size_t d = 0;
    for (; d < count; ++d) {
      const uint8_t* descriptor = descriptors + d * kDescriptorLength;
      if (descriptor_names(descriptor, def.name)) break;
      // Fields the program doesn't know count too, so extra or reordered fields only shift the
      // offset. Of two descriptors with the same name, the first is taken.
      offset += descriptor[kWidthAt];
    }
    if (d == count) raise_run_time_error(kErrorFieldMissing);
    if (descriptors[d * kDescriptorLength + kWidthAt] != def.width) {
      raise_run_time_error(kErrorFieldWidth);
    }
    // This also keeps the offset within 16 bits for the cast below.
    if (offset + def.width > record_length) raise_run_time_error(kErrorFieldWidth);
    offsets[k] = static_cast<uint16_t>(offset);
  }
  return offsets;
}

}  // namespace talvorin
