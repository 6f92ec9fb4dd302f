#include "display/entry_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "config/settings.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

// PCBoard's yes, as the database build stores it.
constexpr int kYes = 1;
// The width the number is justified to: the visible "(" + N + ")" of up to
// five digits, and with colours on the colour codes inside it as well, three
// of 4 characters in number order, two in name order.
constexpr std::size_t kNumberSlot = 5;
constexpr std::size_t kColouredNumberSlot = kNumberSlot + 3 * 4;
constexpr std::size_t kColouredNameSlot = kNumberSlot + 2 * 4;

// "00" to "99": two digits at a time halve the divisions.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The conference number in decimal digits, as number_to_text writes it,
// from the start of digits; gives their count.
std::size_t put_digits(uint16_t number, EntryText::Replacement& digits) {
  const std::size_t count = number >= 10000  ? 5
                            : number >= 1000 ? 4
                            : number >= 100  ? 3
                            : number >= 10   ? 2
                                             : 1;
  std::size_t at = count;
  unsigned rest = number;
  for (; rest >= 100; rest /= 100) {
    at -= 2;
    std::memcpy(digits + at, &kDigitPairs[2 * (rest % 100)], 2);
  }
  if (rest >= 10) {
    std::memcpy(digits, &kDigitPairs[2 * rest], 2);
  } else {
    digits[0] = static_cast<char>('0' + rest);
  }
  return count;
}

void put_flags(const EntryFormat::Fields& fields, const Text& main_dir_list,
               EntryText::Replacement& flags) {
  flags[0] = fields.echo_mail == kYes ? 'E' : '-';
  flags[1] = fields.pub_conf != kYes ? 'P' : '-';
  // The main board's own list counts as additional files only for the main board.
  const std::string_view list = without_trailing_blanks(fields.dir_lst);
  const bool own_list =
      !list.empty() &&
      (fields.conf_num == 0 ||
       !equal_but_trailing_blanks(without_leading_blanks_and_tabs(list), main_dir_list.view()));
  flags[2] = own_list ? '*' : '-';
}

EntryFormat::Fields fields_of(const ConferenceRecord& record) {
  return {record.conf_num, record.conf_name.view(), code_of(record.echo_mail),
          code_of(record.pub_conf), record.dir_lst.view()};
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
  EntryText::Replacement flags{};
  put_flags(fields_of(record), main_dir_list, flags);
  return Text(std::string_view(flags, 3));
}

EntryFormat::EntryFormat(const Text& main_dir_list)
    : main_dir_list_(main_dir_list), by_number_(number_order(settings.sort_mode)) {
  for (std::size_t count = 1; count <= kMostDigits; ++count) {
    arrangements_[count - 1] = arrangement(count);
  }
}

// Number order: the number, a blank, the name, the flags. Name order: a
// blank and the name colour, the name, the number, the flags. The number is
// "(" + N + ")" right-justified, with colour codes inside when colours are
// on: the name colour first (number order only), "(", the number colour, N,
// the name colour, ")"; its widths are the visible width 5 plus the colour
// codes inside (three or two of 4 characters). The flags are bracketed,
// with the bracket colour before each bracket and the legend colour after
// the first.
EntryFormat::Arrangement EntryFormat::arrangement(std::size_t digit_count) const {
  const bool on = settings.colors_on;
  const std::string_view name_colour = colour(on, settings.name_color);
  const std::string_view number_colour = colour(on, settings.numb_color);
  const std::string_view bracket = colour(on, settings.bracket_color);
  const std::string_view first = by_number_ ? name_colour : std::string_view();
  Arrangement a;
  a.too_long = first.size() + 1 + number_colour.size() + digit_count + name_colour.size() + 1 >=
               Text::kCapacity;
  // Justifying drops blanks and tabs in front, which only the colour before
  // "(" can hold, and blanks at the end, where ")" stands.
  std::string number(without_leading_blanks_and_tabs(first));
  number += "(";
  number += number_colour;
  const std::size_t digits_from = number.size();
  number.append(digit_count, '0');
  number += name_colour;
  number += ")";
  const std::size_t width = !on          ? kNumberSlot
                            : by_number_ ? kColouredNumberSlot
                                         : kColouredNameSlot;
  number.resize(std::min(number.size(), width));
  const std::size_t blanks = width - number.size();
  number.insert(0, blanks, ' ');
  a.digits_kept = std::min(digit_count, number.size() - std::min(blanks + digits_from, width));
  a.digits_at = blanks + digits_from;

  std::string flags(bracket);
  flags += "[";
  flags += colour(on, settings.legend_color);
  a.flags_at = flags.size();
  flags += "---";
  flags += bracket;
  flags += "]";
  if (by_number_) {
    a.before = number + " ";
    a.after = flags;
  } else {
    a.before = " ";
    a.before += name_colour;
    a.after = number + flags;
    a.flags_at += number.size();
  }
  a.start.append(a.before);
  return a;
}

void EntryFormat::format(const ConferenceRecord& record, EntryText& entry) const {
  format_fields(fields_of(record), entry);
}

void EntryFormat::format(const StoredRecord& record, EntryText& entry) const {
  format_fields({record.number(Field::conf_num), record.text(Field::conf_name),
                 code_of_first(record.text(Field::echo_mail)),
                 code_of_first(record.text(Field::pub_conf)), record.text(Field::dir_lst)},
                entry);
}

void EntryFormat::format_fields(const Fields& fields, EntryText& entry) const {
  EntryText::Replacement digits{};
  const std::size_t digit_count = put_digits(fields.conf_num, digits);
  const Arrangement& a = arrangements_[digit_count - 1];
  const std::string_view name = fields.conf_name;
  const std::size_t after_at = a.before.size() + name.size();
  if (a.too_long || after_at + a.after.size() >= Text::kCapacity) {
    raise_run_time_error(kErrorTextTooLong);
  }
  entry = a.start;
  entry.append(name);
  entry.append(a.after);
  entry.replace((by_number_ ? 0 : after_at) + a.digits_at, digits, a.digits_kept);
  EntryText::Replacement flags{};
  put_flags(fields, main_dir_list_, flags);
  entry.replace(after_at + a.flags_at, flags, 3);
}

Text format_entry(const ConferenceRecord& record, const Text& main_dir_list) {
  EntryText entry;
  EntryFormat(main_dir_list).format(record, entry);
  return Text(entry.view());
}

}  // namespace talvorin
