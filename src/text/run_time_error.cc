/*
 * Throws the fatal errors by number and words them for the report.
 */
#include "text/run_time_error.h"

#include <cstdio>

namespace talvorin {

void raise_run_time_error(uint16_t number) {
  throw RunTimeError(number);
}

void raise_run_time_error(uint16_t number, const Text& file) {
  throw RunTimeError(number, file);
}

Text run_time_error_text(uint16_t number) {
  char digits[8];
  // A uint16_t has at most five digits, so six and the NUL fit.
  std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(number));
  return Text("Runtime: Error #") + Text(digits);
}

}  // namespace talvorin
