#include "dos/dos_time.h"

#include <gtest/gtest.h>

namespace talvorin {
namespace {

struct PackCase {
  DosClock local;
  uint16_t date;
  uint16_t time;
  DosClock back;  // what the words give back
};

constexpr uint16_t date_word(int year, int month, int day) {
  return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}
constexpr uint16_t time_word(int hour, int minute, int second) {
  return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

TEST(DosTimeTest, PackedToTwoSecondsWithinDosYears) {
  const PackCase cases[] = {
      // An odd second rounds down.
      {{1996, 2, 29, 12, 30, 31},
       date_word(1996, 2, 29),
       time_word(12, 30, 30),
       {1996, 2, 29, 12, 30, 30}},
      {{1980, 1, 1, 0, 0, 0}, date_word(1980, 1, 1), 0, {1980, 1, 1, 0, 0, 0}},
      {{2107, 12, 31, 23, 59, 58},
       date_word(2107, 12, 31),
       time_word(23, 59, 58),
       {2107, 12, 31, 23, 59, 58}},
      // Outside DOS's years: the first or the last moment it holds.
      {{1979, 12, 31, 23, 59, 59}, date_word(1980, 1, 1), 0, {1980, 1, 1, 0, 0, 0}},
      {{2108, 1, 1, 0, 0, 0},
       date_word(2107, 12, 31),
       time_word(23, 59, 58),
       {2107, 12, 31, 23, 59, 58}},
      // A leap second is the last second of its minute.
      {{2016, 12, 31, 23, 59, 60},
       date_word(2016, 12, 31),
       time_word(23, 59, 58),
       {2016, 12, 31, 23, 59, 58}},
  };
  for (const PackCase& c : cases) {
    const DosFileTime packed = pack_dos_time(c.local);
    EXPECT_EQ(packed.date, c.date) << c.local.year << "-" << c.local.month << "-" << c.local.day;
    EXPECT_EQ(packed.time, c.time)
        << c.local.hour << ":" << c.local.minute << ":" << c.local.second;
    const DosClock back = unpack_dos_time(packed);
    EXPECT_TRUE(back == c.back) << back.year << "-" << back.month << "-" << back.day << " "
                                << back.hour << ":" << back.minute << ":" << back.second;
  }
}

TEST(DosTimeTest, WordsNoDosWroteAreGivenBackUnchecked) {
  // Month 0, day 0 and hour 31 are left to the host's calendar to refuse.
  EXPECT_TRUE((unpack_dos_time(DosFileTime{0xFFFF, 0}) == DosClock{1980, 0, 0, 31, 63, 62}));
}

}  // namespace
}  // namespace talvorin
