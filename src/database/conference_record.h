#ifndef TALVORIN_DATABASE_CONFERENCE_RECORD_H_
#define TALVORIN_DATABASE_CONFERENCE_RECORD_H_

#include <cstdint>

#include "text/text.h"

namespace talvorin {

// The 20 fields of CNAMES.DBF, in the table's field order. The enumerators
// are the fields' own names, as ConferenceRecord's members and the table
// hold them (lower case), not constants of the program's making.
enum class Field : uint8_t {
  conf_num,
  conf_name,
  pub_conf,
  priv_upld,
  priv_msgs,
  echo_mail,
  req_sec,
  msg_file,
  user_menu,
  sysop_menu,
  news_file,
  pubupldsrt,
  pubuplddir,
  pubupldloc,
  priupldsrt,
  priuplddir,
  priupldloc,
  dir_menu,
  dir_lst,
  dir_path,
};
inline constexpr int kFieldCount = 20;

// One field's descriptor as create_table writes it.
struct FieldDef {
  const char* name;  // lower case; stored upper-cased
  char type;         // 'C' or 'N'
  uint8_t width;
};
// The definitions in field order; inline, since the table's operations look
// a field's width up on every field of every record.
inline constexpr FieldDef kFieldDefs[kFieldCount] = {
    {"conf_num", 'N', 5},    {"conf_name", 'C', 14},  {"pub_conf", 'C', 1},
    {"priv_upld", 'C', 1},   {"priv_msgs", 'C', 1},   {"echo_mail", 'C', 1},
    {"req_sec", 'N', 3},     {"msg_file", 'C', 32},   {"user_menu", 'C', 32},
    {"sysop_menu", 'C', 32}, {"news_file", 'C', 32},  {"pubupldsrt", 'C', 1},
    {"pubuplddir", 'C', 29}, {"pubupldloc", 'C', 26}, {"priupldsrt", 'C', 1},
    {"priuplddir", 'C', 29}, {"priupldloc", 'C', 26}, {"dir_menu", 'C', 29},
    {"dir_lst", 'C', 33},    {"dir_path", 'C', 33},
};
inline const FieldDef& field_def(Field field) {
  return kFieldDefs[static_cast<int>(field)];
}

// The working values of one record's fields.
struct ConferenceRecord {
  uint16_t conf_num = 0;
  Text conf_name;
  Text pub_conf;
  Text priv_upld;
  Text priv_msgs;
  Text echo_mail;
  int16_t req_sec = 0;
  Text msg_file;
  Text user_menu;
  Text sysop_menu;
  Text news_file;
  Text pubupldsrt;
  Text pubuplddir;
  Text pubupldloc;
  Text priupldsrt;
  Text priuplddir;
  Text priupldloc;
  Text dir_menu;
  Text dir_lst;
  Text dir_path;
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_CONFERENCE_RECORD_H_
