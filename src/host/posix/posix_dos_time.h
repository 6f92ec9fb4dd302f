#ifndef TALVORIN_HOST_POSIX_POSIX_DOS_TIME_H_
#define TALVORIN_HOST_POSIX_POSIX_DOS_TIME_H_

#include <cstdint>
#include <ctime>

#include <sys/stat.h>

#include "dos/dos_services.h"

namespace talvorin {

// Host time to DOS date and time, in local time; seconds are rounded down to
// DOS's 2 seconds, and times outside 1980..2107 are clamped to its range.
DosFileTime dos_time_from_host(time_t seconds);
// DOS date and time (local time) to host time; false when the host cannot
// represent it.
bool host_time_from_dos(DosFileTime time, time_t* seconds);
// A file time as DosFileTime::host_exact carries it: nanoseconds since the
// epoch; and back.
int64_t exact_time_of(const struct timespec& time);
struct timespec host_time_of_exact(int64_t nanoseconds);
// A file's status from its stat, looked at now.
FileStatus status_from_stat(const struct stat& info);
// The local date now.
DosDate dos_date_today();

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_DOS_TIME_H_
