#ifndef TALVORIN_HOST_POSIX_POSIX_ERRORS_H_
#define TALVORIN_HOST_POSIX_POSIX_ERRORS_H_

#include "dos/dos_services.h"

namespace talvorin {

// The DOS error number of a failed system call's errno. Where the same errno
// means different things (ENOENT: the file or a directory of its path), the
// caller decides; this gives the usual meaning.
FileError dos_error_from_errno(int error);

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_ERRORS_H_
