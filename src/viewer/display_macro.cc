/*
 * Parses a macro without knowing what its name means, and fits a value into the width it gives.
 * The parse moves one index forward and gives none as soon as a part does not fit, so that the
 * caller can show the '@' as a plain character. The macro's name is a view into the text.
 */
#include "viewer/display_macro.h"

namespace talvorin {

namespace {

// The longest name and number a macro has: PCBoard's names are shorter.
constexpr std::size_t kLongestName = 20;
constexpr std::size_t kLongestNumber = 3;

bool is_name_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<DisplayMacro> read_display_macro(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  while (i < text.size() && i - at - 1 < kLongestName && is_name_character(text[i])) ++i;
  DisplayMacro macro;
  // A name of more than 20 characters is cut here, and then fails because the next character is
  // neither ':' nor '@'.
  macro.name = text.substr(at + 1, i - at - 1);
  if (macro.name.empty() || i >= text.size()) return std::nullopt;
  if (text[i] == ':') {
    const std::size_t digits = ++i;
    // Three digits at most keep the number to 999, so it cannot overflow. A fourth digit fails the
    // test for '@'.
    while (i < text.size() && i - digits < kLongestNumber && is_digit(text[i])) {
      macro.number = macro.number * 10 + (text[i] - '0');
      ++i;
    }
    if (i == digits || i >= text.size()) return std::nullopt;
    macro.has_number = true;
    if (text[i] == 'C' || text[i] == 'R') {
      macro.alignment = text[i] == 'C' ? Alignment::kCenter : Alignment::kRight;
      macro.aligned = true;
      if (++i >= text.size()) return std::nullopt;
    }
  }
  if (text[i] != '@') return std::nullopt;
  // Counted from the opening '@': @USER:10C@ takes 10 bytes.
  macro.length = i + 1 - at;
  return macro;
}

std::string fitted_value(std::string_view value, const DisplayMacro& macro) {
  if (!macro.has_number) return std::string(value);
  const std::size_t width = static_cast<std::size_t>(macro.number);
  if (value.size() >= width) return std::string(value.substr(0, width));
  const std::size_t room = width - value.size();
  // A value of 6 in a width of 9 leaves room 3: centred, 1 blank goes before it and 2 after, the
  // odd one on the right.
  const std::size_t before = macro.alignment == Alignment::kRight    ? room
                             : macro.alignment == Alignment::kCenter ? room / 2
                                                                     : 0;
  return std::string(before, ' ') + std::string(value) + std::string(room - before, ' ');
}

}  // namespace talvorin
