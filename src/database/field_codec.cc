/*
 * Finds a field's working value through a table of member pointers and writes it out at the
 * field's fixed width. A null pointer in the table is what sends encode_field down the number
 * path.
 */
#include "database/field_codec.h"

#include <algorithm>
#include <cstring>

#include "text/bytes.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

// The working value of each character field, by field; null for the two
// number fields.
using TextMember = Text ConferenceRecord::*;
// Indexed by the value of Field, so the entries must stand in the order of that enum; a swapped
// pair would store one field's text under the other's name.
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
    // A text longer than the field is cut without an error, unlike a number. SYSOP in a width of 8
    // gives five characters and three blanks.
    std::size_t length = std::min<std::size_t>(text->length(), width);
    std::memcpy(out, text->view().data(), length);
    std::memset(out + length, ' ', width - length);
    return;
  }
  // In a width of 3, -99 fits exactly, while 1000 needs four characters and raises.
  if (!encode_number(number_value(record, field), width, out)) {
    raise_run_time_error(kErrorNumberTooWide);
  }
}

}  // namespace talvorin
