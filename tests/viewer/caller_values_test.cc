// The sample caller, a --caller file's lines, and the dates they show.
#include <gtest/gtest.h>

#include <string>

#include "viewer/calendar.h"
#include "viewer/caller_file.h"
#include "viewer/caller_values.h"

namespace talvorin {
namespace {

// Checks the date arithmetic, the parsing of written dates, and the reader that fills a caller's
// values from KEY=value text. The tests of that reader pass this one fixed clock to sample_caller
// and read_caller_file, so a result that depends on today, such as the days left to an expiry,
// comes out the same on each run. Accepted text is checked through the values it sets, refused
// text through the exact error message.
const DosClock kNow{2027, 1, 4, 9, 5, 0};

TEST(CalendarTest, DaysAndDates) {
  EXPECT_EQ(day_number(DosClock{1970, 1, 1}), 0);
  // 2000 is a leap year, so 29 February lies between the two dates; 1900, divisible by 100 but not
  // by 400, has none and gives 1.
  EXPECT_EQ(day_number(DosClock{2000, 3, 1}) - day_number(DosClock{2000, 2, 28}), 2);
  EXPECT_EQ(day_number(DosClock{1900, 3, 1}) - day_number(DosClock{1900, 2, 28}), 1);
  // The round trip takes in a leap day and a last day of a year, where a month or year count that
  // is off by one shows.
  for (const DosClock& date : {DosClock{1980, 1, 1}, DosClock{2000, 2, 29}, DosClock{2027, 12, 31},
                               DosClock{2107, 6, 15}}) {
    EXPECT_EQ(date_of_day(day_number(date)), date) << board_date(date);
  }
  EXPECT_EQ(board_date(DosClock{2027, 1, 4}), "01-04-27");
  EXPECT_EQ(board_time(DosClock{2027, 1, 4, 9, 5, 30}), "09:05");
}

TEST(CalendarTest, DatesAsASysopWritesThem) {
  struct Case {
    const char* text;
    // The loop reads 0 as "must be refused", so month and day are not looked at in such a case.
    int year;  // 0: no date
    int month;
    int day;
  };
  // Two-digit years fall in two centuries: 99 gives 1999 and 03 gives 2003. 02-29-27 is refused
  // because 2027 has no such day, 01-02/27 because its separators differ.
  const Case cases[] = {
      {"12-31-99", 1999, 12, 31},
      {"01-02-03", 2003, 1, 2},
      {"02/29/2028", 2028, 2, 29},
      {"02-29-27", 0, 0, 0},
      {"13-01-27", 0, 0, 0},
      {"00-00-00", 0, 0, 0},
      {"1-2-27", 0, 0, 0},
      {"01-02-2027x", 0, 0, 0},
      {"01-02/27", 0, 0, 0},
      {"-1-02-27", 0, 0, 0},
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DosClock> date = read_board_date(c.text);
    ASSERT_EQ(date.has_value(), c.year != 0);
    if (!date) continue;
    EXPECT_EQ(date->year, c.year);
    EXPECT_EQ(date->month, c.month);
    EXPECT_EQ(date->day, c.day);
  }
}

TEST(CallerFileTest, LinesSetTheValuesAndWhatFollowsFromThem) {
  // Both reads below work on this one caller, so the second starts from the values the first has
  // set.
  CallerValues caller = sample_caller(kNow);
  std::string error;
  ASSERT_TRUE(
      read_caller_file("; a caller of the board\r\n"
                       "user = JANE Q. PUBLIC \r\n"
                       "\r\n"
                       "SECURITY=20\n"
                       "EXPDATE=01-14-2027\n"
                       "GRAPHICS=R\n"
                       "LANGUAGE=fre\n"
                       "TIMELEFT=45",
                       "CALLER.TXT", kNow, &caller, &error))
      << error;
  EXPECT_EQ(caller.values["USER"], "JANE Q. PUBLIC");
  EXPECT_EQ(caller.values["FIRST"], "Jane");
  EXPECT_EQ(caller.values["FIRSTU"], "JANE");
  // From 4 January, the day of kNow, to 14 January is 10 days.
  EXPECT_EQ(caller.values["EXPDAYS"], "10");
  EXPECT_EQ(caller.values["MINUTESLEFT"], "45");
  EXPECT_EQ(caller.security, 20);
  EXPECT_EQ(caller.graphics, 'R');
  EXPECT_EQ(caller.language, "FRE");
  // What follows from others may be set too; an expiry past shows 0 days.
  ASSERT_TRUE(
      read_caller_file("FIRST=Janie\nEXPDATE=12-01-26\nGRAPHICS=no", "C", kNow, &caller, &error));
  EXPECT_EQ(caller.values["FIRST"], "Janie");
  EXPECT_EQ(caller.values["EXPDAYS"], "0");
  EXPECT_EQ(caller.graphics, 0);
}

TEST(CallerFileTest, ALineItCannotTakeIsNamed) {
  struct Case {
    const char* file;
    const char* error;
  };
  const Case cases[] = {
      {"USER=A\nNAME=B", "CALLER.TXT line 2: no macro or caller value is called NAME"},
      {"USER", "CALLER.TXT line 1: a line of KEY=value is wanted"},
      {"SECURITY=256",
       "CALLER.TXT line 1: SECURITY= takes a security level from 0 to 255, not "
       "\"256\""},
      {"SECURITY=ten",
       "CALLER.TXT line 1: SECURITY= takes a security level from 0 to 255, not "
       "\"ten\""},
      {"EXPDATE=soon",
       "CALLER.TXT line 1: EXPDATE= takes a date as MM-DD-YY or MM-DD-YYYY "
       "(00-00-00: none), not \"soon\""},
      {"GRAPHICS=maybe", "CALLER.TXT line 1: GRAPHICS= takes Y, N or R (RIPscrip), not \"maybe\""},
      {"LANGUAGE=../X",
       "CALLER.TXT line 1: LANGUAGE= takes the extension of the language's "
       "files, one to three letters or digits, not \"../X\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh caller for each case, so nothing a refused file may have set reaches the next one.
    CallerValues caller = sample_caller(kNow);
    std::string error;
    EXPECT_FALSE(read_caller_file(c.file, "CALLER.TXT", kNow, &caller, &error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace talvorin
