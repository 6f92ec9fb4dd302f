#include "database/field_codec.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "database/table_errors.h"
#include "fileio/run_time_error.h"

namespace talvorin {

namespace {

template <typename Record>
auto* text_member(Record& record, Field field) {
  switch (field) {
    case Field::conf_num:
      return static_cast<decltype(&record.conf_name)>(nullptr);
    case Field::conf_name:
      return &record.conf_name;
    case Field::pub_conf:
      return &record.pub_conf;
    case Field::priv_upld:
      return &record.priv_upld;
    case Field::priv_msgs:
      return &record.priv_msgs;
    case Field::echo_mail:
      return &record.echo_mail;
    case Field::req_sec:
      return static_cast<decltype(&record.conf_name)>(nullptr);
    case Field::msg_file:
      return &record.msg_file;
    case Field::user_menu:
      return &record.user_menu;
    case Field::sysop_menu:
      return &record.sysop_menu;
    case Field::news_file:
      return &record.news_file;
    case Field::pubupldsrt:
      return &record.pubupldsrt;
    case Field::pubuplddir:
      return &record.pubuplddir;
    case Field::pubupldloc:
      return &record.pubupldloc;
    case Field::priupldsrt:
      return &record.priupldsrt;
    case Field::priuplddir:
      return &record.priuplddir;
    case Field::priupldloc:
      return &record.priupldloc;
    case Field::dir_menu:
      return &record.dir_menu;
    case Field::dir_lst:
      return &record.dir_lst;
    case Field::dir_path:
      return &record.dir_path;
  }
  return static_cast<decltype(&record.conf_name)>(nullptr);
}

int32_t number_value(const ConferenceRecord& record, Field field) {
  return field == Field::conf_num ? int32_t{record.conf_num} : int32_t{record.req_sec};
}

}  // namespace

Text* text_value(ConferenceRecord& record, Field field) {
  return text_member(record, field);
}

const Text* text_value(const ConferenceRecord& record, Field field) {
  return text_member(record, field);
}

void encode_field(const ConferenceRecord& record, Field field, uint8_t* out) {
  uint8_t width = field_def(field).width;
  if (const Text* text = text_value(record, field)) {
    std::size_t length = std::min<std::size_t>(text->length(), width);
    std::memset(out, ' ', width);
    std::memcpy(out, text->view().data(), length);
    return;
  }
  Text digits = number_to_text(number_value(record, field));
  if (digits.length() > width) raise_run_time_error(kErrorNumberTooWide);
  std::memset(out, ' ', width);
  std::memcpy(out + width - digits.length(), digits.view().data(), digits.length());
}

uint16_t decode_number(const uint8_t* in, uint8_t width) {
  // A number as the table stores it, blanks then an optional minus and
  // digits, is read here; anything else as text_to_number reads it.
  std::size_t i = 0;
  while (i < width && in[i] == ' ') ++i;
  bool negative = i < width && in[i] == '-';
  std::size_t first_digit = negative ? i + 1 : i;
  bool plain = first_digit < width && (in[first_digit] != '0' || first_digit + 1 == width);
  uint32_t value = 0;
  for (std::size_t k = first_digit; plain && k < width; ++k) {
    plain = in[k] >= '0' && in[k] <= '9';
    value = value * 10 + (in[k] - '0');
  }
  if (plain) return static_cast<uint16_t>(negative ? 0u - value : value);
  std::string_view bytes(reinterpret_cast<const char*>(in), width);
  return static_cast<uint16_t>(text_to_number(Text(bytes)));
}

void decode_field(const uint8_t* in, Field field, ConferenceRecord& record) {
  uint8_t width = field_def(field).width;
  if (Text* text = text_value(record, field)) {
    *text = Text(std::string_view(reinterpret_cast<const char*>(in), width));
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
