#include "display/entry_format.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "config/settings.h"
#include "fileio/run_time_error.h"

namespace talvorin {

namespace {

// PCBoard's yes, as the database build stores it.
constexpr int kYes = 1;
// What join raises for a text of 255 characters or more.
constexpr uint16_t kTextTooLong = 303;

// The conference number in decimal digits, as number_to_text writes it.
std::string_view digits_of(uint16_t number, char (&digits)[5]) {
  int at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + number % 10);
    number = static_cast<uint16_t>(number / 10);
  } while (number != 0);
  return std::string_view(digits + at, sizeof digits - at);
}

// trimmed_length, all_trim and text_equals as the flags use them, on the
// field's bytes where they lie instead of on texts made from them.
std::string_view without_trailing_blanks(std::string_view s) {
  // Eight at a time first: a file list is mostly blanks after its name.
  constexpr char kEightBlanks[] = "        ";
  while (s.size() >= 8 && std::memcmp(s.data() + s.size() - 8, kEightBlanks, 8) == 0) {
    s.remove_suffix(8);
  }
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool is_blank_or_tab(char c) {
  return c == ' ' || c == '\t';
}

std::string_view without_leading_blanks_and_tabs(std::string_view s) {
  while (!s.empty() && is_blank_or_tab(s.front())) s.remove_prefix(1);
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

void put_flags(const ConferenceRecord& record, const Text& main_dir_list, char (&flags)[3]) {
  flags[0] = code_of(record.echo_mail) == kYes ? 'E' : '-';
  flags[1] = code_of(record.pub_conf) != kYes ? 'P' : '-';
  // The main board's own list counts as additional files only for the main board.
  const std::string_view list = without_trailing_blanks(record.dir_lst.view());
  const bool own_list =
      !list.empty() &&
      (record.conf_num == 0 ||
       !equal_but_trailing_blanks(without_leading_blanks_and_tabs(list), main_dir_list));
  flags[2] = own_list ? '*' : '-';
}

std::string_view colour(bool colours_on, const Text& code) {
  return colours_on ? code.view() : std::string_view();
}

}  // namespace

bool number_order(const Text& sort_mode) {
  static const Text kNumberOrder("1");
  return text_equals(sort_mode, kNumberOrder);
}

Text entry_flags(const ConferenceRecord& record, const Text& main_dir_list) {
  char flags[3];
  put_flags(record, main_dir_list, flags);
  return Text(std::string_view(flags, 3));
}

EntryFormat::EntryFormat(const Text& main_dir_list)
    : main_dir_list_(main_dir_list),
      by_number_(number_order(settings.sort_mode)),
      colours_(settings.colors_on) {
  const std::string_view bracket = colour(colours_, settings.bracket_color);
  lead_ = " ";
  lead_ += colour(colours_, settings.name_color);
  flags_ = bracket;
  flags_ += "[";
  flags_ += colour(colours_, settings.legend_color);
  flags_at_ = flags_.size();
  flags_ += "---";
  flags_ += bracket;
  flags_ += "]";
  for (std::size_t count = 1; count <= kMostDigits; ++count) {
    numbers_[count - 1] = justified_number(count);
  }
}

// "(" + N + ")" right-justified, with colour codes inside when colours are
// on: the name colour first (number order only), "(", the number colour, N,
// the name colour, ")". The widths are the visible width 5 plus the colour
// codes inside (three or two of 4 characters).
EntryFormat::JustifiedNumber EntryFormat::justified_number(std::size_t digit_count) const {
  const std::size_t width = by_number_ ? (colours_ ? 17 : 5) : (colours_ ? 13 : 5);
  const std::string_view name_colour = colour(colours_, settings.name_color);
  const std::string_view number_colour = colour(colours_, settings.numb_color);
  std::string_view first = by_number_ ? name_colour : std::string_view();
  JustifiedNumber number;
  number.too_long =
      first.size() + 1 + number_colour.size() + digit_count + name_colour.size() + 1 >=
      Text::kCapacity;
  // Justifying drops blanks and tabs in front, which only the colour before
  // "(" can hold, and blanks at the end, where ")" stands.
  std::string inner(without_leading_blanks_and_tabs(first));
  inner += "(";
  inner += number_colour;
  const std::size_t digits_from = inner.size();
  inner.append(digit_count, '0');
  inner += name_colour;
  inner += ")";
  inner.resize(std::min(inner.size(), width));
  const std::size_t blanks = width - inner.size();
  number.text = std::string(blanks, ' ') + inner;
  for (std::size_t i = 0; i < digit_count; ++i) {
    const std::size_t at = digits_from + i;
    number.digit_at[i] = at < width ? static_cast<int>(blanks + at) : -1;
  }
  return number;
}

void EntryFormat::format(const ConferenceRecord& record, EntryText& entry) const {
  char digit_bytes[kMostDigits];
  const std::string_view digits = digits_of(record.conf_num, digit_bytes);
  const JustifiedNumber& number = numbers_[digits.size() - 1];
  const std::string_view name = record.conf_name.view();
  // Number order: number, blank, name, flags. Name order: lead, name,
  // number, flags.
  const std::size_t name_at = by_number_ ? number.text.size() + 1 : lead_.size();
  const std::size_t number_at = by_number_ ? 0 : name_at + name.size();
  const std::size_t flags_at = name_at + name.size() + (by_number_ ? 0 : number.text.size());
  if (number.too_long || flags_at + flags_.size() >= Text::kCapacity) {
    raise_run_time_error(kTextTooLong);
  }
  entry.clear();
  if (by_number_) {
    entry.append(number.text);
    entry.append(" ");
  } else {
    entry.append(lead_);
  }
  entry.append(name);
  if (!by_number_) entry.append(number.text);
  entry.append(flags_);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (number.digit_at[i] >= 0) entry.replace_at(number_at + number.digit_at[i], digits[i]);
  }
  char flags[3];
  put_flags(record, main_dir_list_, flags);
  for (std::size_t i = 0; i < 3; ++i) entry.replace_at(flags_at + flags_at_ + i, flags[i]);
}

Text format_entry(const ConferenceRecord& record, const Text& main_dir_list) {
  EntryText entry;
  EntryFormat(main_dir_list).format(record, entry);
  return Text(entry.view());
}

}  // namespace talvorin
