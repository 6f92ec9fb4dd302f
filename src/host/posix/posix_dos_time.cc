#include "host/posix/posix_dos_time.h"

namespace talvorin {
namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;
constexpr int64_t kNanosecondsPerSecond = 1000000000;

DosFileTime pack(int year, int month, int day, int hour, int minute, int second) {
  DosFileTime time;
  time.date = static_cast<uint16_t>((year - kFirstYear) << 9 | month << 5 | day);
  time.time = static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
  return time;
}

}  // namespace

DosFileTime dos_time_from_host(time_t seconds) {
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return pack(kFirstYear, 1, 1, 0, 0, 0);
  int year = local.tm_year + 1900;
  if (year < kFirstYear) return pack(kFirstYear, 1, 1, 0, 0, 0);
  if (year > kLastYear) return pack(kLastYear, 12, 31, 23, 59, 58);
  // A leap second (60) would not fit the five bits.
  int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return pack(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second);
}

bool host_time_from_dos(DosFileTime time, time_t* seconds) {
  struct tm local {};
  local.tm_year = (time.date >> 9) + kFirstYear - 1900;
  local.tm_mon = ((time.date >> 5) & 0x0F) - 1;
  local.tm_mday = time.date & 0x1F;
  local.tm_hour = time.time >> 11;
  local.tm_min = (time.time >> 5) & 0x3F;
  local.tm_sec = (time.time & 0x1F) * 2;
  local.tm_isdst = -1;
  time_t result = mktime(&local);
  if (result == static_cast<time_t>(-1)) return false;
  *seconds = result;
  return true;
}

int64_t exact_time_of(const struct timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

struct timespec host_time_of_exact(int64_t nanoseconds) {
  // Rounded towards minus infinity, so a time before the epoch keeps its
  // nanoseconds between 0 and a second.
  int64_t seconds = nanoseconds / kNanosecondsPerSecond;
  int64_t rest = nanoseconds % kNanosecondsPerSecond;
  if (rest < 0) {
    --seconds;
    rest += kNanosecondsPerSecond;
  }
  struct timespec time {};
  time.tv_sec = static_cast<time_t>(seconds);
  time.tv_nsec = static_cast<long>(rest);
  return time;
}

DosDate dos_date_today() {
  time_t now = ::time(nullptr);
  struct tm local {};
  DosDate date;
  if (localtime_r(&now, &local) == nullptr) return date;
  date.year = static_cast<uint16_t>(local.tm_year + 1900);
  date.month = static_cast<uint8_t>(local.tm_mon + 1);
  date.day = static_cast<uint8_t>(local.tm_mday);
  return date;
}

}  // namespace talvorin
