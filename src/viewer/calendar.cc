/*
 * Turns dates into day numbers and back, and writes and reads them as text. Callers step from one
 * date to another by adding to day_number's result and giving the sum to date_of_day, so the two
 * must stay exact inverses: both count in eras of 400 years (146097 days) that begin on 1 March,
 * and both use the same shift of 719468 days.
 */
#include "viewer/calendar.h"

#include "viewer/decimal_number.h"

namespace talvorin {

namespace {

constexpr int kCenturyPivot = 80;  // DOS dates begin in 1980

void append_two_digits(std::string& out, int number) {
  out += static_cast<char>('0' + number / 10 % 10);
  out += static_cast<char>('0' + number % 10);
}

bool is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month indexes the table, so it must be 1 to 12 already.
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

}  // namespace

// Days from civil dates, after Howard Hinnant's algorithm: years from March,
// so that the leap day ends a year.
int day_number(const DosClock& date) {
  const int year = date.year - (date.month <= 2 ? 1 : 0);
  // Division in C++ rounds toward zero; the 399 taken off makes years before 0 round down, so that
  // year_of_era stays 0 to 399.
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = year - era * 400;
  // March to July have 153 days, and the pattern then repeats from August: (153 * m + 2) / 5 gives
  // the days before month m, with March as 0. January is m = 10: 1532 / 5 = 306.
  const int day_of_year = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // For 1 January 1970 the year counts as 1969: era 4, year_of_era 369 and day_of_era 135080, so
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + day_of_era - 719468;
}

DosClock date_of_day(int day) {
  day += 719468;
  const int era = (day >= 0 ? day : day - 146096) / 146097;
  const int day_of_era = day - era * 146097;
  const int year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  // Day 0 comes back the same way: day_of_era 135080 gives year_of_era 369, and 135080 - 134774 =
  // 306 is the day of the year, which is 1 January.
  const int day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int month_from_march = (5 * day_of_year + 2) / 153;
  DosClock date;
  date.day = day_of_year - (153 * month_from_march + 2) / 5 + 1;
  date.month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;
  date.year = year_of_era + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

std::string board_date(const DosClock& date) {
  std::string text;
  append_two_digits(text, date.month);
  text += '-';
  append_two_digits(text, date.day);
  text += '-';
  append_two_digits(text, date.year % 100);
  return text;
}

std::string board_time(const DosClock& time) {
  std::string text;
  append_two_digits(text, time.hour);
  text += ':';
  append_two_digits(text, time.minute);
  return text;
}

std::optional<DosClock> read_board_date(std::string_view text) {
  const char separator = text.size() > 2 ? text[2] : 0;
  if ((separator != '-' && separator != '/') || text.size() < 8 || text[5] != separator) {
    return std::nullopt;
  }
  DosClock date;
  // All the rest of the text, so that anything after the year fails the size check below.
  const std::string_view year = text.substr(6);
  if (!read_decimal(text.substr(0, 2), &date.month) ||
      !read_decimal(text.substr(3, 2), &date.day) || (year.size() != 2 && year.size() != 4) ||
      !read_decimal(year, &date.year)) {
    return std::nullopt;
  }
  // 79 becomes 2079 and 80 becomes 1980; a year of four digits stays as written, even one before
  // 1980.
  if (year.size() == 2) date.year += date.year < kCenturyPivot ? 2000 : 1900;
  // The month is checked first, because days_in_month looks it up in a table.
  if (date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > days_in_month(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

}  // namespace talvorin
