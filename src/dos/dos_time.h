#ifndef TALVORIN_DOS_DOS_TIME_H_
#define TALVORIN_DOS_DOS_TIME_H_

#include <cstdint>

#include "dos/dos_services.h"

namespace talvorin {

// A local date and time, field by field, as a host's calendar gives it and
// as DOS's two words of a file time hold it; by default the first moment
// those words can hold.
struct DosClock {
  int year = 1980;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const DosClock& a, const DosClock& b) = default;
};

// The two words of a local date and time. DOS keeps the years 1980 to 2107
// and the seconds to two: a time before 1980 gives the first moment, one
// after 2107 the last (2107-12-31 23:59:58), and a leap second counts as 59.
DosFileTime pack_dos_time(const DosClock& local);

// The local date and time the two words hold, unchecked: words that no DOS
// wrote can give a month 0 or an hour 31, which the host's calendar refuses.
DosClock unpack_dos_time(DosFileTime time);

}  // namespace talvorin

#endif  // TALVORIN_DOS_DOS_TIME_H_
