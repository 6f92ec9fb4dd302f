#include "host/windows/windows_file_time.h"

#include <windows.h>

namespace talvorin {

namespace {

constexpr WORD kFirstYear = 1980;
constexpr WORD kLastYear = 2107;

FILETIME file_time_of(uint64_t ticks) {
  FILETIME time{};
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

uint64_t ticks_of(const FILETIME& time) {
  return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

DosFileTime pack(const SYSTEMTIME& local) {
  if (local.wYear < kFirstYear) return DosFileTime{0, 1 << 5 | 1};
  if (local.wYear > kLastYear) {
    return DosFileTime{23 << 11 | 59 << 5 | 29, (kLastYear - kFirstYear) << 9 | 12 << 5 | 31};
  }
  DosFileTime time;
  time.time = static_cast<uint16_t>(local.wHour << 11 | local.wMinute << 5 | local.wSecond / 2);
  time.date =
      static_cast<uint16_t>((local.wYear - kFirstYear) << 9 | local.wMonth << 5 | local.wDay);
  return time;
}

}  // namespace

DosFileTime dos_file_time_from_ticks(uint64_t utc_ticks) {
  FILETIME utc = file_time_of(utc_ticks);
  SYSTEMTIME universal{};
  SYSTEMTIME local{};
  if (!FileTimeToSystemTime(&utc, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return DosFileTime{0, 1 << 5 | 1};
  }
  return pack(local);
}

bool ticks_from_dos_file_time(DosFileTime time, uint64_t* utc_ticks) {
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(kFirstYear + (time.date >> 9));
  local.wMonth = static_cast<WORD>(time.date >> 5 & 0x0F);
  local.wDay = static_cast<WORD>(time.date & 0x1F);
  local.wHour = static_cast<WORD>(time.time >> 11);
  local.wMinute = static_cast<WORD>(time.time >> 5 & 0x3F);
  local.wSecond = static_cast<WORD>((time.time & 0x1F) * 2);
  SYSTEMTIME universal{};
  FILETIME utc{};
  // SystemTimeToFileTime rejects a month, day or hour out of range.
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal) ||
      !SystemTimeToFileTime(&universal, &utc)) {
    return false;
  }
  *utc_ticks = ticks_of(utc);
  return true;
}

}  // namespace talvorin
