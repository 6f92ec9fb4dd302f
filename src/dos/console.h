#ifndef TALVORIN_DOS_CONSOLE_H_
#define TALVORIN_DOS_CONSOLE_H_

#include <string_view>

#include "text/text.h"

namespace talvorin {

// Standard output of the program. Abstract so tests can capture it.
class Console {
 public:
  virtual ~Console() = default;
  virtual void write(std::string_view bytes) = 0;
  // True when the output is a terminal (the banner clears it only then).
  virtual bool is_terminal() const = 0;
};

// Every message: CR LF, then the text, no line break after it.
void print_message(Console& console, const Text& text);

}  // namespace talvorin

#endif  // TALVORIN_DOS_CONSOLE_H_
