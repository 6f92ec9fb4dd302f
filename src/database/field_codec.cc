#include "database/field_codec.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "text/run_time_error.h"

namespace talvorin {

namespace {

// The working value of each character field, by field; null for the two
// number fields. A table instead of a switch: the build and the display run
// look fields up about three million times.
using TextMember = Text ConferenceRecord::*;
constexpr TextMember kTextMembers[kFieldCount] = {
    nullptr,
    &ConferenceRecord::conf_name,
    &ConferenceRecord::pub_conf,
    &ConferenceRecord::priv_upld,
    &ConferenceRecord::priv_msgs,
    &ConferenceRecord::echo_mail,
    nullptr,
    &ConferenceRecord::msg_file,
    &ConferenceRecord::user_menu,
    &ConferenceRecord::sysop_menu,
    &ConferenceRecord::news_file,
    &ConferenceRecord::pubupldsrt,
    &ConferenceRecord::pubuplddir,
    &ConferenceRecord::pubupldloc,
    &ConferenceRecord::priupldsrt,
    &ConferenceRecord::priuplddir,
    &ConferenceRecord::priupldloc,
    &ConferenceRecord::dir_menu,
    &ConferenceRecord::dir_lst,
    &ConferenceRecord::dir_path,
};

TextMember text_member(Field field) {
  return kTextMembers[static_cast<int>(field)];
}

int32_t number_value(const ConferenceRecord& record, Field field) {
  return field == Field::conf_num ? int32_t{record.conf_num} : int32_t{record.req_sec};
}

// Blanks over count bytes, in words that may overlap: memset's start-up
// costs more than the few bytes a field's tail has, twenty times a record.
void fill_blanks(uint8_t* out, std::size_t count) {
  constexpr uint64_t kBlanks = 0x2020202020202020;
  auto put = [&](std::size_t at, std::size_t size) { std::memcpy(out + at, &kBlanks, size); };
  if (count >= 8) {
    for (std::size_t i = 0; i + 8 < count; i += 8) put(i, 8);
    put(count - 8, 8);
  } else if (count >= 4) {
    put(0, 4);
    put(count - 4, 4);
  } else if (count >= 2) {
    put(0, 2);
    put(count - 2, 2);
  } else if (count == 1) {
    put(0, 1);
  }
}

// The number right-aligned in width bytes, blanks in front; false when its
// digits and sign need more than width.
bool encode_number(int32_t number, uint8_t width, uint8_t* out) {
  uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : number;
  uint8_t digits[12];
  int at = sizeof digits;
  do {
    digits[--at] = static_cast<uint8_t>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) digits[--at] = '-';
  std::size_t length = sizeof digits - at;
  if (length > width) return false;
  fill_blanks(out, width - length);
  std::memcpy(out + width - length, digits + at, length);
  return true;
}

// A number as the table stores it: blanks, an optional minus and digits to
// the end, the first digit not 0 unless alone (a leading 0 could begin 0x).
// Gives false for anything else, which text_to_number reads.
[[gnu::always_inline]] inline bool parse_stored_number(const uint8_t* in, std::size_t width,
                                                       uint16_t* value) {
  std::size_t at = 0;
  while (at < width && in[at] == ' ') ++at;
  const bool negative = at < width && in[at] == '-';
  at += negative;
  if (at == width || (in[at] == '0' && at + 1 != width)) return false;
  uint32_t number = 0;
  for (; at < width; ++at) {
    uint32_t digit = in[at] - uint32_t{'0'};
    if (digit > 9) return false;
    number = number * 10 + digit;
  }
  *value = static_cast<uint16_t>(negative ? 0u - number : number);
  return true;
}

constexpr std::size_t kNumberWidth = kFieldDefs[static_cast<int>(Field::conf_num)].width;
constexpr std::size_t kLevelWidth = kFieldDefs[static_cast<int>(Field::req_sec)].width;

// The two number fields' widths as constants: the walks read two or three
// numbers a record, and the loops unrolled for them cost a third.
bool read_stored_number(const uint8_t* in, uint8_t width, uint16_t* value) {
  switch (width) {
    case kNumberWidth:
      return parse_stored_number(in, kNumberWidth, value);
    case kLevelWidth:
      return parse_stored_number(in, kLevelWidth, value);
    default:
      return parse_stored_number(in, width, value);
  }
}

}  // namespace

Text* text_value(ConferenceRecord& record, Field field) {
  TextMember member = text_member(field);
  return member != nullptr ? &(record.*member) : nullptr;
}

const Text* text_value(const ConferenceRecord& record, Field field) {
  TextMember member = text_member(field);
  return member != nullptr ? &(record.*member) : nullptr;
}

void encode_field(const ConferenceRecord& record, Field field, uint8_t* out) {
  uint8_t width = field_def(field).width;
  if (const Text* text = text_value(record, field)) {
    std::size_t length = std::min<std::size_t>(text->length(), width);
    std::memcpy(out, text->view().data(), length);
    fill_blanks(out + length, width - length);
    return;
  }
  if (!encode_number(number_value(record, field), width, out)) {
    raise_run_time_error(kErrorNumberTooWide);
  }
}

uint16_t decode_other_number(const uint8_t* in, uint8_t width) {
  uint16_t value = 0;
  if (read_stored_number(in, width, &value)) return value;
  std::string_view bytes(reinterpret_cast<const char*>(in), width);
  return static_cast<uint16_t>(text_to_number(Text(bytes)));
}

void decode_field(const uint8_t* in, Field field, ConferenceRecord& record) {
  uint8_t width = field_def(field).width;
  if (Text* text = text_value(record, field)) {
    text->assign(std::string_view(reinterpret_cast<const char*>(in), width));
  } else if (field == Field::conf_num) {
    record.conf_num = decode_number(in, width);
  } else {
    record.req_sec = static_cast<int16_t>(decode_number(in, width));
  }
}

void clear_field(Field field, ConferenceRecord& record) {
  if (Text* text = text_value(record, field)) {
    *text = Text();
  } else if (field == Field::conf_num) {
    record.conf_num = 0;
  } else {
    record.req_sec = 0;
  }
}

}  // namespace talvorin
