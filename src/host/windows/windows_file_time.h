#ifndef TALVORIN_HOST_WINDOWS_WINDOWS_FILE_TIME_H_
#define TALVORIN_HOST_WINDOWS_WINDOWS_FILE_TIME_H_

#include <cstdint>

#include "dos/dos_services.h"

namespace talvorin {

// Windows keeps file times as UTC ticks of 100 ns since 1601; DOS keeps the
// local date and time in two words, to two seconds. Both convert through the
// local time of that date (its own daylight saving rule), as DOS and the
// POSIX host do.

// Times before 1980 become 1980-01-01 00:00:00, times after 2107 the last
// second DOS can hold.
DosFileTime dos_file_time_from_ticks(uint64_t utc_ticks);
// False when the words hold no valid date and time.
bool ticks_from_dos_file_time(DosFileTime time, uint64_t* utc_ticks);

// The status of the file a Windows HANDLE (opened with any access, none
// included) has open, looked at now.
FileError file_status_of(void* handle, FileStatus* status);

}  // namespace talvorin

#endif  // TALVORIN_HOST_WINDOWS_WINDOWS_FILE_TIME_H_
