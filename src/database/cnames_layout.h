#ifndef TALVORIN_DATABASE_CNAMES_LAYOUT_H_
#define TALVORIN_DATABASE_CNAMES_LAYOUT_H_

#include <array>
#include <cstdint>

#include "database/conference_record.h"

namespace talvorin {

enum class ReadAs : uint8_t { kText, kByte, kWord };

// One read of a CNAMES record, in file order.
struct CnamesItem {
  ReadAs read_as;
  uint8_t size;
  bool stored;  // false: read and dropped
  Field field;
};

inline constexpr CnamesItem kCnamesItems[] = {
    {ReadAs::kText, 14, true, Field::conf_name},  {ReadAs::kByte, 1, true, Field::pub_conf},
    {ReadAs::kText, 2, false, Field::conf_num},   {ReadAs::kByte, 1, true, Field::priv_upld},
    {ReadAs::kByte, 1, true, Field::priv_msgs},   {ReadAs::kByte, 1, true, Field::echo_mail},
    {ReadAs::kWord, 2, true, Field::req_sec},     {ReadAs::kText, 5, false, Field::conf_num},
    {ReadAs::kText, 32, true, Field::msg_file},   {ReadAs::kText, 32, true, Field::user_menu},
    {ReadAs::kText, 32, true, Field::sysop_menu}, {ReadAs::kText, 32, true, Field::news_file},
    {ReadAs::kByte, 1, true, Field::pubupldsrt},  {ReadAs::kText, 29, true, Field::pubuplddir},
    {ReadAs::kText, 26, true, Field::pubupldloc}, {ReadAs::kByte, 1, true, Field::priupldsrt},
    {ReadAs::kText, 29, true, Field::priuplddir}, {ReadAs::kText, 26, true, Field::priupldloc},
    {ReadAs::kText, 186, false, Field::conf_num}, {ReadAs::kText, 29, true, Field::dir_menu},
    {ReadAs::kText, 33, true, Field::dir_lst},    {ReadAs::kText, 33, true, Field::dir_path},
};

// The head before the first record, which the program does not use.
inline constexpr uint32_t kCnamesHeadSize = 2;
// The bytes of one conference's record.
inline constexpr uint32_t kCnamesRecordSize = [] {
  uint32_t size = 0;
  for (const CnamesItem& item : kCnamesItems) size += item.size;
  return size;
}();
static_assert(kCnamesRecordSize == 548);

// Where each field's value lies in a record, by field; conf_num is not read
// from it.
struct CnamesPlace {
  ReadAs read_as;
  uint16_t offset;
};
inline constexpr std::array<CnamesPlace, kFieldCount> kCnamesPlaces = [] {
  std::array<CnamesPlace, kFieldCount> places{};
  uint16_t offset = 0;
  for (const CnamesItem& item : kCnamesItems) {
    if (item.stored) places[static_cast<int>(item.field)] = {item.read_as, offset};
    offset = static_cast<uint16_t>(offset + item.size);
  }
  return places;
}();

// A text is read at the width of its field and a byte for a field of one.
inline constexpr bool kItemsFitFields = [] {
  for (const CnamesItem& item : kCnamesItems) {
    if (!item.stored || item.read_as == ReadAs::kWord) continue;
    if (kFieldDefs[static_cast<int>(item.field)].width != item.size) return false;
  }
  return true;
}();
static_assert(kItemsFitFields);

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_CNAMES_LAYOUT_H_
