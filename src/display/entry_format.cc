#include "display/entry_format.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "config/settings.h"
#include "fileio/run_time_error.h"

namespace talvorin {

namespace {

constexpr int kMaxEntryLength = 55;
// PCBoard's yes, as the database build stores it.
constexpr int kYes = 1;
// What join raises for a text of 255 characters or more.
constexpr uint16_t kTextTooLong = 303;

// Pieces appended one after another, as join appends them, into a buffer on
// the stack: an entry is made for every conference, and making it from
// texts joined, justified and cut in turn cost more than all else the
// display run does for the conference.
class Pieces {
 public:
  void add(std::string_view piece) {
    if (length_ + piece.size() >= Text::kCapacity) raise_run_time_error(kTextTooLong);
    std::memcpy(bytes_ + length_, piece.data(), piece.size());
    length_ += piece.size();
  }
  void add(const Text& piece) { add(piece.view()); }
  void add(const char* literal) { add(std::string_view(literal)); }
  // right_justify(inner, width): blanks and tabs in front and blanks at the
  // end dropped, cut to width, blanks in front up to width.
  void add_right_justified(const Pieces& inner, std::size_t width) {
    std::string_view s = inner.view();
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    s = s.substr(0, width);
    std::size_t blanks = width - s.size();
    if (length_ + blanks + s.size() >= Text::kCapacity) raise_run_time_error(kTextTooLong);
    std::memset(bytes_ + length_, ' ', blanks);
    length_ += blanks;
    add(s);
  }
  std::string_view view() const { return std::string_view(bytes_, length_); }

 private:
  char bytes_[Text::kCapacity];
  std::size_t length_ = 0;
};

// The conference number in decimal digits, as number_to_text writes it.
std::string_view digits_of(uint16_t number, char (&digits)[5]) {
  int at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + number % 10);
    number = static_cast<uint16_t>(number / 10);
  } while (number != 0);
  return std::string_view(digits + at, sizeof digits - at);
}

// "(" + N + ")", with colour codes inside when colours are on: the name
// colour first (number order only), "(", the number colour, N, the name
// colour, ")".
Pieces parenthesised_number(uint16_t conf_num, bool name_colour_first) {
  char digits[5];
  std::string_view number = digits_of(conf_num, digits);
  Pieces inner;
  if (settings.colors_on && name_colour_first) inner.add(settings.name_color);
  inner.add("(");
  if (settings.colors_on) inner.add(settings.numb_color);
  inner.add(number);
  if (settings.colors_on) inner.add(settings.name_color);
  inner.add(")");
  return inner;
}

// The number and name, in the order's arrangement, before the flags. The
// justification widths are the visible width 5 plus the colour codes inside
// (three or two of 4 characters).
void add_number_and_name(Pieces& entry, const ConferenceRecord& record) {
  const bool by_number = number_order(settings.sort_mode);
  const Pieces number = parenthesised_number(record.conf_num, by_number);
  if (by_number) {
    entry.add_right_justified(number, settings.colors_on ? 17 : 5);
    entry.add(" ");
    entry.add(record.conf_name);
    return;
  }
  entry.add(" ");
  if (settings.colors_on) entry.add(settings.name_color);
  entry.add(record.conf_name);
  entry.add_right_justified(number, settings.colors_on ? 13 : 5);
}

void add_bracketed_flags(Pieces& entry, const Text& flags) {
  if (settings.colors_on) entry.add(settings.bracket_color);
  entry.add("[");
  if (settings.colors_on) entry.add(settings.legend_color);
  entry.add(flags);
  if (settings.colors_on) entry.add(settings.bracket_color);
  entry.add("]");
}

// trimmed_length, all_trim and text_equals as the flags use them, on the
// field's bytes where they lie instead of on texts made from them.
std::string_view without_trailing_blanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view all_trimmed(std::string_view s) {
  s = without_trailing_blanks(s);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

bool all_blank(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

// text_equals(left, right): equal up to the shorter one's end, the longer
// one's rest blank; an empty left equals only an empty right.
bool equal_but_trailing_blanks(std::string_view l, const Text& right) {
  std::string_view r = right.view();
  std::size_t common = std::min(l.size(), r.size());
  if (l.substr(0, common) != r.substr(0, common)) return false;
  if (common == r.size()) return all_blank(l.substr(common));
  if (l.empty()) return false;
  return all_blank(r.substr(common));
}

}  // namespace

bool number_order(const Text& sort_mode) {
  static const Text kNumberOrder("1");
  return text_equals(sort_mode, kNumberOrder);
}

Text entry_flags(const ConferenceRecord& record, const Text& main_dir_list) {
  char flags[] = "---";
  if (code_of(record.echo_mail) == kYes) flags[0] = 'E';
  if (code_of(record.pub_conf) != kYes) flags[1] = 'P';
  // The main board's own list counts as additional files only for the main board.
  const std::string_view list = without_trailing_blanks(record.dir_lst.view());
  if (!list.empty() &&
      (record.conf_num == 0 || !equal_but_trailing_blanks(all_trimmed(list), main_dir_list))) {
    flags[2] = '*';
  }
  return Text(std::string_view(flags, 3));
}

Text format_entry(const ConferenceRecord& record, const Text& main_dir_list) {
  Pieces entry;
  add_number_and_name(entry, record);
  add_bracketed_flags(entry, entry_flags(record, main_dir_list));
  return Text(entry.view().substr(0, kMaxEntryLength));
}

}  // namespace talvorin
