/*
 * Converts file times between the host's clock, DOS date and time words and a signed 64-bit
 * nanosecond count. The DOS conversions pass through local calendar fields, so their results
 * depend on the host's time zone. PosixFile stores the count beside the coarser DOS words, and
 * takes it back as the host time only while it still packs to the same words.
 */
#include "host/posix/posix_dos_time.h"

#include "dos/dos_time.h"
#include "host/host_clock.h"

namespace talvorin {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;
constexpr int kTmFirstYear = 1900;  // struct tm counts years from it, months from 0

}  // namespace

DosFileTime dos_time_from_host(time_t seconds) {
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) return pack_dos_time(DosClock{});
  return pack_dos_time({local.tm_year + kTmFirstYear, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour, local.tm_min, local.tm_sec});
}

bool host_time_from_dos(DosFileTime time, time_t* seconds) {
  const DosClock clock = unpack_dos_time(time);
  struct tm local {};
  local.tm_year = clock.year - kTmFirstYear;
  local.tm_mon = clock.month - 1;
  local.tm_mday = clock.day;
  local.tm_hour = clock.hour;
  local.tm_min = clock.minute;
  local.tm_sec = clock.second;
  // With -1 mktime works out itself whether daylight saving applies; the 0 from the initialiser
  // would claim standard time and put summer times an hour off.
  local.tm_isdst = -1;
  time_t result = mktime(&local);
  // -1 is also the second before the epoch, but DOS years start at 1980, so here it means failure.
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
  // Division truncates towards zero: -1 ns gives 0 seconds and rest -1, corrected here to -1
  // second and 999999999 ns.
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
  date.year = static_cast<uint16_t>(local.tm_year + kTmFirstYear);
  date.month = static_cast<uint8_t>(local.tm_mon + 1);
  date.day = static_cast<uint8_t>(local.tm_mday);
  return date;
}

FileStatus status_from_stat(const struct stat& info) {
  FileStatus status;
  status.identity.device = static_cast<uint64_t>(info.st_dev);
  status.identity.file = static_cast<uint64_t>(info.st_ino);
  status.identity.links = static_cast<uint32_t>(info.st_nlink);
  status.size = static_cast<uint64_t>(info.st_size);
  status.written = exact_time_of(info.st_mtim);
  status.looked = host_clock_now();
  return status;
}

}  // namespace talvorin
