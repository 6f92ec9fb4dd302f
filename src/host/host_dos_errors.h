#ifndef TALVORIN_HOST_HOST_DOS_ERRORS_H_
#define TALVORIN_HOST_HOST_DOS_ERRORS_H_

#include "dos/dos_services.h"

namespace talvorin {

// DOS numbers that only the host services give, on every host.
inline constexpr DosError kDosInvalidFunction = 1;
inline constexpr DosError kDosNotEnoughMemory = 8;
inline constexpr DosError kDosInvalidAccess = 12;
inline constexpr DosError kDosNegativeSeek = 131;

}  // namespace talvorin

#endif  // TALVORIN_HOST_HOST_DOS_ERRORS_H_
