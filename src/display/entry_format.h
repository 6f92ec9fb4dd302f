#ifndef TALVORIN_DISPLAY_ENTRY_FORMAT_H_
#define TALVORIN_DISPLAY_ENTRY_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/conference_record.h"
#include "database/stored_record.h"
#include "display/entry_text.h"
#include "text/text.h"

namespace talvorin {

// True when sort_mode asks for conference-number order ("1"); every other
// value, the empty one included, means name order.
bool number_order(const Text& sort_mode);

// The three flag characters of a conference: "E" echoed, "P" private, "*" a
// file list of its own ("-" for each that does not apply). main_dir_list is
// the main board's file list, trimmed.
Text entry_flags(const ConferenceRecord& record, const Text& main_dir_list);

// The entries of one run, made from settings.sort_mode, settings.colors_on
// and the colour fields as they are when this is made. Every entry is the
// same text before and after the name for every number of as many digits,
// but for the digits and the flags: those texts are made once, and each
// entry is them and the name, with the record's digits and flags put in
// their places.
class EntryFormat {
 public:
  // main_dir_list is the main board's file list, trimmed.
  explicit EntryFormat(const Text& main_dir_list);

  // One conference's entry, as the record's fields come from load_fields
  // (conf_name with its 14 stored characters): the number and name in the
  // order's arrangement, then the flags, cut to 55 characters. An entry
  // whose pieces reach 255 characters before the cut raises 303, as joining
  // them would.
  void format(const ConferenceRecord& record, EntryText& entry) const;
  // The same from the record's fields where the table holds them.
  void format(const StoredRecord& record, EntryText& entry) const;

  // The fields an entry is made of, as load_fields gives them, seen where
  // they lie; the two flag fields as code_of gives them.
  struct Fields {
    uint16_t conf_num = 0;
    std::string_view conf_name;
    int echo_mail = 0;
    int pub_conf = 0;
    std::string_view dir_lst;
  };

 private:
  static constexpr std::size_t kMostDigits = 5;

  // The texts before and after the name for one count of digits, and the
  // places in them where the digits and the flags go.
  struct Arrangement {
    std::string before;
    std::string after;
    // An entry of before alone, which each entry starts from.
    EntryText start;
    // Where the digits begin, in before (number order) or after (name
    // order), and how many of them justifying the number kept.
    std::size_t digits_at = 0;
    std::size_t digits_kept = 0;
    // Where the three flags begin in after.
    std::size_t flags_at = 0;
    // The parenthesised number alone reaches 255 characters.
    bool too_long = false;
  };

  Arrangement arrangement(std::size_t digit_count) const;
  void format_fields(const Fields& fields, EntryText& entry) const;

  Text main_dir_list_;
  bool by_number_;
  std::array<Arrangement, kMostDigits> arrangements_;
};

// One conference's entry as EntryFormat makes it, as a text.
Text format_entry(const ConferenceRecord& record, const Text& main_dir_list);

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_ENTRY_FORMAT_H_
