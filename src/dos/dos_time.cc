/*
 * Packs calendar fields into DOS's date and time words by shifts, after bringing year and second
 * into range, and takes the words apart again by shifts and masks.
 */
#include "dos/dos_time.h"

namespace talvorin {

namespace {

constexpr int kFirstYear = 1980;
// The year's offset has seven bits: 1980 + 127.
constexpr int kLastYear = 2107;
constexpr int kLastSecond = 59;  // a leap second's 60 would not fit

}  // namespace

DosFileTime pack_dos_time(const DosClock& local) {
  if (local.year < kFirstYear) return pack_dos_time(DosClock{});
  if (local.year > kLastYear) return pack_dos_time(DosClock{kLastYear, 12, 31, 23, 59, 59});
  const int second = local.second > kLastSecond ? kLastSecond : local.second;
  DosFileTime time;
  // For example, 2024-03-15 gives 44 << 9 | 3 << 5 | 15, which is 0x586F.
  time.date = static_cast<uint16_t>((local.year - kFirstYear) << 9 | local.month << 5 | local.day);
  time.time = static_cast<uint16_t>(local.hour << 11 | local.minute << 5 | second / 2);
  return time;
}

DosClock unpack_dos_time(DosFileTime time) {
  DosClock local;
  local.year = kFirstYear + (time.date >> 9);
  local.month = (time.date >> 5) & 0x0F;
  local.day = time.date & 0x1F;
  local.hour = time.time >> 11;
  local.minute = (time.time >> 5) & 0x3F;
  local.second = (time.time & 0x1F) * 2;
  return local;
}

}  // namespace talvorin
