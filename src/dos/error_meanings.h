#ifndef TALVORIN_DOS_ERROR_MEANINGS_H_
#define TALVORIN_DOS_ERROR_MEANINGS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace talvorin {

// What an error number says to a sysop: the DOS error numbers that messages
// show after "#", and the numbers of the run-time error report, which below
// 256 are DOS numbers met on the database's files.
struct ErrorMeaning {
  uint16_t number;
  const char* meaning;  // DOS's name for a DOS number, else what went wrong
  // The likely remedy; "{cnames}" stands for the CNAMES file a rebuild
  // reads, "{wait}" for the words of the option that waits, where the
  // program has it.
  const char* remedy;
  // As a run-time error: about the database's files, so where the table
  // lies on the host is worth saying.
  bool about_database;
  // As a run-time error, where it says more than remedy; null for none.
  // "{wait}" stands for the same words as in remedy.
  const char* database_remedy = nullptr;
};

inline constexpr std::string_view kWaitOption = "{wait}";

// The row of number; for a number without one, a row that says so.
const ErrorMeaning& error_meaning(uint16_t number);

// A DOS error number in words, what it means and the likely remedy:
// "path not found (DOS error 3): create the missing folder, ...", for a
// program without the option that waits.
std::string dos_error_words(uint16_t error);

// Every row, in the order of their numbers.
std::span<const ErrorMeaning> error_meanings();

}  // namespace talvorin

#endif  // TALVORIN_DOS_ERROR_MEANINGS_H_
