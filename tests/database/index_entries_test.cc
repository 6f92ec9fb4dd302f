#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/index_file.h"

namespace talvorin {
namespace {

// A record layout of the two key fields only: the deletion flag, conf_num,
// conf_name.
constexpr uint16_t kNumberAt = 1;
constexpr uint16_t kNameAt = 6;
constexpr std::size_t kRecordLength = 20;

FieldOffsets key_offsets() {
  FieldOffsets offsets{};
  offsets[static_cast<int>(Field::conf_num)] = kNumberAt;
  offsets[static_cast<int>(Field::conf_name)] = kNameAt;
  return offsets;
}

std::string record(const std::string& number, const std::string& name) {
  std::string bytes(kRecordLength, ' ');
  bytes.replace(kNumberAt, number.size(), number);
  bytes.replace(kNameAt, name.size(), name);
  return bytes;
}

const uint8_t* bytes_of(const std::string& record) {
  return reinterpret_cast<const uint8_t*>(record.data());
}

// Names that differ in case, in bytes around a-z (and the same seven bits
// with the high bit set, which stay as they are), in NUL bytes and blanks, at
// the first and the last of the 14 bytes; numbers in the forms a table may
// hold, its own and others.
std::vector<std::string> tricky_records() {
  std::vector<std::string> records;
  for (const char* number : {"    7", "   -7", "00007", "65535", "     ", " 0x1f", "  7a "}) {
    records.push_back(record(number, "Support"));
  }
  const std::string edges("`aAmzZ{@\xE1\xC1\xFA\xDA\x60\xE0\x7B\xFB\x00 ", 18);
  for (std::size_t at :
       {std::size_t{0}, std::size_t{5}, std::size_t{6}, std::size_t{7}, std::size_t{13}}) {
    for (char c : edges) {
      std::string name(14, 'q');
      name[at] = c;
      records.push_back(record("    1", name));
    }
  }
  records.push_back(record("    1", std::string(14, ' ')));
  records.push_back(record("    1", std::string(14, '\0')));
  return records;
}

// The walk compares a record with its entry where the record holds the
// field; it must decide as comparing with the key built from the record does.
TEST(IndexEntriesTest, KeyIsOfAgreesWithTheBuiltKey) {
  const FieldOffsets offsets = key_offsets();
  const std::vector<std::string> records = tricky_records();
  for (IndexKey key : {IndexKey::kConfNum, IndexKey::kConfName}) {
    IndexEntries entries(key);
    for (uint32_t r = 0; r < records.size(); ++r) {
      entries.insert(record_key(key, bytes_of(records[r]), offsets), r + 1);
    }
    int matches = 0;
    for (uint32_t p = 0; p < entries.size(); ++p) {
      for (const std::string& other : records) {
        const uint8_t* bytes = bytes_of(other);
        bool expected = entries.key_is(p, record_key(key, bytes, offsets));
        ASSERT_EQ(entries.key_is_of(p, bytes, offsets), expected)
            << "entry " << p << ", record \"" << other << '"';
        matches += expected;
      }
    }
    // Both answers occur: records share keys (a and A, the number forms).
    EXPECT_GT(matches, static_cast<int>(records.size()));
    EXPECT_LT(matches, static_cast<int>(records.size() * records.size()));
  }
}

}  // namespace
}  // namespace talvorin
