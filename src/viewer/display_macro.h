#ifndef TALVORIN_VIEWER_DISPLAY_MACRO_H_
#define TALVORIN_VIEWER_DISPLAY_MACRO_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace talvorin {

// How a value fills the width a macro gives it: @NAME:nn@ from the left,
// @NAME:nnC@ centred, @NAME:nnR@ from the right.
enum class Alignment { kLeft, kCenter, kRight };

// A PCBoard macro in a display file: @NAME@, @NAME:nn@, @NAME:nnC@,
// @NAME:nnR@. Names are letters, digits and underscores; what a name means
// is the reader's to know.
struct DisplayMacro {
  std::string_view name;
  std::size_t length = 0;  // the bytes it takes, both @ included
  bool has_number = false;
  int number = 0;  // the nn: a width, a column or tenths of a second
  Alignment alignment = Alignment::kLeft;
  bool aligned = false;  // a C or R after the number
};

// The macro at text[at], an '@'; none when no macro stands there.
std::optional<DisplayMacro> read_display_macro(std::string_view text, std::size_t at);

// The value in the width of the macro, when it gives one: padded with
// blanks, or cut to the width where it is longer.
std::string fitted_value(std::string_view value, const DisplayMacro& macro);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_DISPLAY_MACRO_H_
