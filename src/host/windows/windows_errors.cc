/*
 * Maps Windows error numbers to DOS ones: a switch first picks out the numbers that need another
 * DOS meaning, and what it leaves passes through by range or becomes the general failure.
 */
#include "host/windows/windows_errors.h"

#include <windows.h>

namespace talvorin {

namespace {

// The last number DOS itself defines.
constexpr unsigned long kLastDosError = 88;
constexpr unsigned long kErrorDiskQuotaExceeded = 1295;  // not in every winerror.h

}  // namespace

FileError dos_error_from_windows(unsigned long error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kErrorDiskQuotaExceeded:
    case ERROR_FILE_TOO_LARGE:
      return kDosDiskFull;
    case ERROR_ALREADY_EXISTS:
      return kDosFileExists;
    // ERROR_INVALID_DRIVE is 15, inside the range passed through below, so it must be caught here
    // to become path not found.
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return kDosPathNotFound;
    case ERROR_USER_MAPPED_FILE:
      return kDosSharingViolation;
    case ERROR_DELETE_PENDING:
    case ERROR_CANT_ACCESS_FILE:
      return kDosAccessDenied;
    case ERROR_NEGATIVE_SEEK:
      return kDosNegativeSeek;
    default:
      break;
  }
  // Zero is outside the range, so a failed call that set no error still reports a failure.
  if (error >= 1 && error <= kLastDosError) return static_cast<FileError>(error);
  return kDosGeneralFailure;
}

// Call it straight after the failed call, since another Windows call may overwrite the number.
FileError last_dos_error() {
  return dos_error_from_windows(GetLastError());
}

}  // namespace talvorin
