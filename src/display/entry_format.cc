#include "display/entry_format.h"

#include "config/settings.h"

namespace talvorin {

namespace {

constexpr int kMaxEntryLength = 55;
// PCBoard's yes, as the database build stores it.
constexpr int kYes = 1;

// The number and name, in the order's arrangement, before the flags. The
// justification widths are the visible width 5 plus the colour codes inside
// (three or two of 4 characters).
Text number_and_name(const ConferenceRecord& record) {
  const Text number = number_to_text(record.conf_num);
  const Text& name = record.conf_name;
  const Text& nc = settings.name_color;
  const Text& numc = settings.numb_color;
  if (number_order(settings.sort_mode)) {
    if (!settings.colors_on) return join({right_justify(join({"(", number, ")"}), 5), " ", name});
    return join({right_justify(join({nc, "(", numc, number, nc, ")"}), 17), " ", name});
  }
  if (!settings.colors_on) return join({" ", name, right_justify(join({"(", number, ")"}), 5)});
  return join({" ", nc, name, right_justify(join({"(", numc, number, nc, ")"}), 13)});
}

Text bracketed_flags(const Text& flags) {
  if (!settings.colors_on) return join({"[", flags, "]"});
  const Text& bc = settings.bracket_color;
  return join({bc, "[", settings.legend_color, flags, bc, "]"});
}

}  // namespace

bool number_order(const Text& sort_mode) {
  return text_equals(sort_mode, "1");
}

Text entry_flags(const ConferenceRecord& record, const Text& main_dir_list) {
  char flags[] = "---";
  if (code_of(record.echo_mail) == kYes) flags[0] = 'E';
  if (code_of(record.pub_conf) != kYes) flags[1] = 'P';
  // The main board's own list counts as additional files only for the main board.
  if (trimmed_length(record.dir_lst) > 0 &&
      (record.conf_num == 0 || !text_equals(all_trim(record.dir_lst), main_dir_list))) {
    flags[2] = '*';
  }
  return Text(flags);
}

Text format_entry(const ConferenceRecord& record, const Text& main_dir_list) {
  Text entry = join({number_and_name(record), bracketed_flags(entry_flags(record, main_dir_list))});
  return left_part(entry, kMaxEntryLength);
}

}  // namespace talvorin
