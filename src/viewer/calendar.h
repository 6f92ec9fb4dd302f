#ifndef TALVORIN_VIEWER_CALENDAR_H_
#define TALVORIN_VIEWER_CALENDAR_H_

#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_time.h"

namespace talvorin {

// Dates as the board shows them to callers, and the days between them.

// The number of the clock's day: one more each day, 0 on 1 January 1970.
int day_number(const DosClock& date);
// The date of a day number, at midnight.
DosClock date_of_day(int day);

// "MM-DD-YY", as PCBoard shows a date; "HH:MM" on the 24-hour clock, a time.
std::string board_date(const DosClock& date);
std::string board_time(const DosClock& time);

// A date as a sysop writes one, MM-DD-YY or MM-DD-YYYY ("/" will do for
// "-"): years 80 to 99 are 1980 to 1999, 00 to 79 are 2000 to 2079. None
// for anything else, or a day that no month has.
std::optional<DosClock> read_board_date(std::string_view text);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_CALENDAR_H_
