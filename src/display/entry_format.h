#ifndef TALVORIN_DISPLAY_ENTRY_FORMAT_H_
#define TALVORIN_DISPLAY_ENTRY_FORMAT_H_

#include "database/conference_record.h"
#include "fileio/text.h"

namespace talvorin {

// True when sort_mode asks for conference-number order ("1"); every other
// value, the empty one included, means name order.
bool number_order(const Text& sort_mode);

// The three flag characters of a conference: "E" echoed, "P" private, "*" a
// file list of its own ("-" for each that does not apply). main_dir_list is
// the main board's file list, trimmed.
Text entry_flags(const ConferenceRecord& record, const Text& main_dir_list);

// One conference's entry, as the record's fields come from load_fields
// (conf_name with its 14 stored characters). Follows settings.sort_mode,
// settings.colors_on and the colour fields. At most 55 characters.
Text format_entry(const ConferenceRecord& record, const Text& main_dir_list);

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_ENTRY_FORMAT_H_
