/*
 * Checks the conversion between DOS date and time words and 64-bit tick counts in both directions.
 * Words built by dos_time go to ticks and back unchanged, words that name no real moment are
 * refused, and tick counts before 1980 or after 2107 come back as the nearest end of that range.
 */
#include "host/windows/windows_file_time.h"

#include <gtest/gtest.h>

namespace talvorin {
namespace {

// Seconds are stored halved, so an odd second is rounded down. 1996-07-04 13:45:30 gives the time
// 13<<11 | 45<<5 | 15 = 28079 and the date 16<<9 | 7<<5 | 4 = 8420.
DosFileTime dos_time(int year, int month, int day, int hour, int minute, int second) {
  return DosFileTime{static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2),
                     static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day)};
}

TEST(WindowsFileTimeTest, DosTimesComeBackUnchanged) {
  const DosFileTime cases[] = {
      dos_time(1980, 1, 1, 0, 0, 0),      dos_time(1996, 7, 4, 13, 45, 30),
      dos_time(2000, 2, 29, 23, 59, 58),  dos_time(2026, 12, 22, 6, 30, 2),
      dos_time(2107, 12, 31, 23, 59, 58),
  };
  for (DosFileTime time : cases) {
    uint64_t ticks = 0;
    ASSERT_TRUE(ticks_from_dos_file_time(time, &ticks)) << time.date;
    EXPECT_EQ(dos_file_time_from_ticks(ticks), time) << time.date << " " << time.time;
  }
}

TEST(WindowsFileTimeTest, InvalidWordsAreRefused) {
  const DosFileTime cases[] = {
      DosFileTime{0, 0},                  // month 0, day 0
      DosFileTime{0, 13 << 5 | 1},        // month 13
      DosFileTime{24 << 11, 1 << 5 | 1},  // hour 24
      DosFileTime{60 << 5, 1 << 5 | 1},   // minute 60
      DosFileTime{0, 2 << 5 | 30},        // 30 February
  };
  for (DosFileTime time : cases) {
    uint64_t ticks = 0;
    EXPECT_FALSE(ticks_from_dos_file_time(time, &ticks)) << time.date << " " << time.time;
  }
}

TEST(WindowsFileTimeTest, HostTimesOutsideDosRangeAreClamped) {
  constexpr uint64_t kTicksPerDay = 864000000000ull;
  // 1601-01-02 and about 2200: before and after what DOS can hold.
  EXPECT_EQ(dos_file_time_from_ticks(kTicksPerDay), dos_time(1980, 1, 1, 0, 0, 0));
  EXPECT_EQ(dos_file_time_from_ticks(kTicksPerDay * 365 * 600), dos_time(2107, 12, 31, 23, 59, 58));
}

}  // namespace
}  // namespace talvorin
