#ifndef TALVORIN_VIEWER_CALLER_VALUES_H_
#define TALVORIN_VIEWER_CALLER_VALUES_H_

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "dos/dos_time.h"

namespace talvorin {

// What the display macros show a caller, by the macro's name (USER,
// BOARDNAME, SYSDATE, ...), and what picks the file PCBoard gives the
// caller among a display file's variants.
struct CallerValues {
  std::map<std::string, std::string, std::less<>> values;
  int security = 0;
  char graphics = 'G';   // 'G' graphics, 'R' RIPscrip, 0 neither
  std::string language;  // the extension of the caller's language; empty: the board's own
  // Values the board was asked for and did not give, with why: the
  // sample's value stands in.
  std::map<std::string, std::string, std::less<>> not_from_board;
};

// The sample caller and board of cnfnview's manual page, on the clock's day
// and time.
CallerValues sample_caller(const DosClock& now);

// Sets a value as a --caller file does, KEY=value: a macro's name, or
// GRAPHICS (Y, N or R) or LANGUAGE. Gives false and why for a key that is
// none of those or a value it cannot take.
bool set_caller_value(CallerValues& caller, std::string_view key, std::string_view value,
                      std::string* error);

// The values that follow from others, where they were not set themselves:
// FIRST and FIRSTU from USER, EXPDAYS from EXPDATE and the clock's day,
// MINUTESLEFT from TIMELEFT, the security level from SECURITY.
void derive_caller_values(CallerValues& caller, const DosClock& now,
                          const std::set<std::string, std::less<>>& set_keys);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_CALLER_VALUES_H_
