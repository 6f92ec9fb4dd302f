#ifndef TALVORIN_TEXT_RUN_TIME_ERROR_H_
#define TALVORIN_TEXT_RUN_TIME_ERROR_H_

#include <cstdint>
#include <exception>

#include "text/text.h"

namespace talvorin {

// A fatal error of the table layer or of text joining. The driver catches it
// once, prints the report and closes the open table on the way out.
class RunTimeError : public std::exception {
 public:
  explicit RunTimeError(uint16_t number) : number_(number) {}
  uint16_t number() const { return number_; }
  const char* what() const noexcept override { return "run-time error"; }

 private:
  uint16_t number_;
};

// Joining texts to 255 characters or more.
inline constexpr uint16_t kErrorTextTooLong = 303;

[[noreturn]] void raise_run_time_error(uint16_t number);

// "Runtime: Error #" and the number in six digits, e.g. "Runtime: Error #000297".
Text run_time_error_text(uint16_t number);

}  // namespace talvorin

#endif  // TALVORIN_TEXT_RUN_TIME_ERROR_H_
