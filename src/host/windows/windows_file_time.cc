/*
 * Converts between Windows UTC ticks and packed DOS local time, and fills a FileStatus from an
 * open handle. Both conversions pass through SYSTEMTIME and give the zone functions a null zone,
 * which means the machine's current one. The status bypasses local time: its write time is UTC
 * nanoseconds counted from 1970.
 */
#include "host/windows/windows_file_time.h"

#include <windows.h>

#include "dos/dos_time.h"
#include "host/host_clock.h"
#include "host/windows/windows_errors.h"

namespace talvorin {

namespace {

FILETIME file_time_of(uint64_t ticks) {
  FILETIME time{};
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

uint64_t ticks_of(const FILETIME& time) {
  return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// The milliseconds are dropped here, so the ticks cannot be recovered from the words alone.
DosFileTime pack(const SYSTEMTIME& local) {
  return pack_dos_time(
      {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond});
}

}  // namespace

DosFileTime dos_file_time_from_ticks(uint64_t utc_ticks) {
  FILETIME utc = file_time_of(utc_ticks);
  SYSTEMTIME universal{};
  SYSTEMTIME local{};
  // Ticks with the top bit set fail here. The caller still gets a time, the packed default
  // DosClock, and no sign of the failure.
  if (!FileTimeToSystemTime(&utc, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return pack_dos_time(DosClock{});
  }
  return pack(local);
}

bool ticks_from_dos_file_time(DosFileTime time, uint64_t* utc_ticks) {
  const DosClock clock = unpack_dos_time(time);
  // Zeroed so that the milliseconds, which DOS words lack, are 0; the weekday is ignored in the
  // conversion.
  SYSTEMTIME local{};
  local.wYear = static_cast<WORD>(clock.year);
  local.wMonth = static_cast<WORD>(clock.month);
  local.wDay = static_cast<WORD>(clock.day);
  local.wHour = static_cast<WORD>(clock.hour);
  local.wMinute = static_cast<WORD>(clock.minute);
  local.wSecond = static_cast<WORD>(clock.second);
  SYSTEMTIME universal{};
  FILETIME utc{};
  // SystemTimeToFileTime rejects a month, day or hour out of range.
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal) ||
      !SystemTimeToFileTime(&universal, &utc)) {
    // *utc_ticks is left untouched.
    return false;
  }
  *utc_ticks = ticks_of(utc);
  return true;
}

FileError file_status_of(void* handle, FileStatus* status) {
  // Ticks of 100 ns from 1601 to 1970.
  constexpr int64_t kTicksBefore1970 = 116444736000000000;
  constexpr int64_t kNanosecondsPerTick = 100;
  *status = FileStatus{};
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(static_cast<HANDLE>(handle), &information)) {
    return dos_error_from_windows(GetLastError());
  }
  // Volume serial number and file index together tell files apart, so two hard links to one file
  // give the same identity.
  status->identity.device = information.dwVolumeSerialNumber;
  status->identity.file =
      static_cast<uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
  status->identity.links = information.nNumberOfLinks;
  status->size = static_cast<uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
  const int64_t ticks = static_cast<int64_t>(ticks_of(information.ftLastWriteTime));
  // Signed, so times before 1970 come out negative. For example, 116444736010000000 ticks are
  // 10000000 past 1970, giving 1000000000 ns, one second.
  status->written = (ticks - kTicksBefore1970) * kNanosecondsPerTick;
  // Read after the query, so the details are no newer than this time.
  status->looked = host_clock_now();
  return kDosOk;
}

}  // namespace talvorin
