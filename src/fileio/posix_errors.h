#ifndef TALVORIN_FILEIO_POSIX_ERRORS_H_
#define TALVORIN_FILEIO_POSIX_ERRORS_H_

#include "fileio/dos_services.h"

namespace talvorin {

// DOS numbers that only the POSIX services give.
inline constexpr DosError kDosInvalidFunction = 1;
inline constexpr DosError kDosNotEnoughMemory = 8;
inline constexpr DosError kDosInvalidAccess = 12;
inline constexpr DosError kDosNotSameDevice = 17;
inline constexpr DosError kDosNegativeSeek = 131;

// The DOS error number of a failed system call's errno. Where the same errno
// means different things (ENOENT: the file or a directory of its path), the
// caller decides; this gives the usual meaning.
DosError dos_error_from_errno(int error);

}  // namespace talvorin

#endif  // TALVORIN_FILEIO_POSIX_ERRORS_H_
