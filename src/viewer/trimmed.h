#ifndef TALVORIN_VIEWER_TRIMMED_H_
#define TALVORIN_VIEWER_TRIMMED_H_

#include <string_view>

#include "text/text.h"

namespace talvorin {

// A line's words without the blanks and tabs around them and without its
// line end, as the viewer reads a line command or a KEY=value line.
inline std::string_view trimmed(std::string_view text) {
  text = without_leading_blanks_and_tabs(text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_TRIMMED_H_
