/*
 * Gives a conference field's name, type and width from a constant table, indexed by the field's
 * enumerator value.
 */
#include "database/conference_record.h"

namespace talvorin {

namespace {

// Rows must keep the order of Field's enumerators: req_sec has value 6, so its row is the seventh.
constexpr FieldDef kFields[kFieldCount] = {
    {"conf_num", 'N', 5},    {"conf_name", 'C', 14},  {"pub_conf", 'C', 1},
    {"priv_upld", 'C', 1},   {"priv_msgs", 'C', 1},   {"echo_mail", 'C', 1},
    {"req_sec", 'N', 3},     {"msg_file", 'C', 32},   {"user_menu", 'C', 32},
    {"sysop_menu", 'C', 32}, {"news_file", 'C', 32},  {"pubupldsrt", 'C', 1},
    {"pubuplddir", 'C', 29}, {"pubupldloc", 'C', 26}, {"priupldsrt", 'C', 1},
    {"priuplddir", 'C', 29}, {"priupldloc", 'C', 26}, {"dir_menu", 'C', 29},
    {"dir_lst", 'C', 33},    {"dir_path", 'C', 33},
};

}  // namespace

// The index is not range-checked, so field must be a declared enumerator.
const FieldDef& field_def(Field field) { return kFields[static_cast<int>(field)]; }

}  // namespace talvorin
