#ifndef TALVORIN_TEXT_RUN_TIME_ERROR_H_
#define TALVORIN_TEXT_RUN_TIME_ERROR_H_

#include <cstdint>
#include <exception>
#include <utility>

#include "text/text.h"

namespace talvorin {

// The run-time error numbers besides DOS error numbers, which a DOS failure
// of a read, write or create of the table or an index file raises itself:
// those are the numbers below kFirstOwnRunTimeError.
inline constexpr uint16_t kFirstOwnRunTimeError = 256;
inline constexpr uint16_t kErrorHeaderShort = 256;   // fewer than 32 header bytes
inline constexpr uint16_t kErrorHeaderBad = 257;     // not dBASE III, or descriptors unreadable
inline constexpr uint16_t kErrorTableNotOpen = 261;  // no table open
inline constexpr uint16_t kErrorTooManyIndexes = 280;
inline constexpr uint16_t kErrorIndexOpen = 281;   // the index file cannot be opened
inline constexpr uint16_t kErrorIndexBad = 282;    // bad head, or does not match the table
inline constexpr uint16_t kErrorFieldWidth = 290;  // other width, or outside the record
inline constexpr uint16_t kErrorFieldMissing = 291;
inline constexpr uint16_t kErrorNumberTooWide = 297;
inline constexpr uint16_t kErrorTableOpen = 302;    // open failed, not for sharing reasons
inline constexpr uint16_t kErrorTextTooLong = 303;  // a joined text of 255 or more

// A fatal error of the table layer or of text joining. The driver catches it
// once, prints the report and closes the open table on the way out.
class RunTimeError : public std::exception {
 public:
  explicit RunTimeError(uint16_t number, Text file = Text())
      : number_(number), file_(std::move(file)) {}
  uint16_t number() const { return number_; }
  // The database file the error was met on, where the raiser knows it by
  // its DOS name; empty otherwise.
  const Text& file() const { return file_; }
  const char* what() const noexcept override { return "run-time error"; }

 private:
  uint16_t number_;
  Text file_;
};

[[noreturn]] void raise_run_time_error(uint16_t number);
// The same, met on the database file of that DOS name.
[[noreturn]] void raise_run_time_error(uint16_t number, const Text& file);

// "Runtime: Error #" and the number in six digits, e.g. "Runtime: Error #000297".
Text run_time_error_text(uint16_t number);

}  // namespace talvorin

#endif  // TALVORIN_TEXT_RUN_TIME_ERROR_H_
