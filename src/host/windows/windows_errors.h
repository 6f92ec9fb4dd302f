#ifndef TALVORIN_HOST_WINDOWS_WINDOWS_ERRORS_H_
#define TALVORIN_HOST_WINDOWS_WINDOWS_ERRORS_H_

#include "dos/dos_services.h"

namespace talvorin {

// The DOS number of a Windows error (GetLastError). Windows kept DOS's
// numbers; a full disk (112) becomes 39, and the few later numbers with a DOS
// meaning become that; the rest are 31.
FileError dos_error_from_windows(unsigned long error);
// The DOS number of the calling thread's last Windows error.
FileError last_dos_error();

}  // namespace talvorin

#endif  // TALVORIN_HOST_WINDOWS_WINDOWS_ERRORS_H_
