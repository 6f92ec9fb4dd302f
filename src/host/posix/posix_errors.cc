/*
 * A single switch without state turns errno values, several of them often sharing one result, into
 * DOS error numbers, with 0 giving kDosOk.
 */
#include "host/posix/posix_errors.h"

#include <cerrno>

namespace talvorin {

FileError dos_error_from_errno(int error) {
  switch (error) {
    case 0:
      return kDosOk;
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ENOMEM:
      return kDosNotEnoughMemory;
    case EXDEV:
      return kDosNotSameDevice;
    case EROFS:
      return kDosWriteProtected;
    case EWOULDBLOCK:
    case ETXTBSY:
      return kDosSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDosDiskFull;
    case EEXIST:
      return kDosFileExists;
    // An errno with no case of its own, such as EIO or EINVAL, still comes out as a failure and
    // not as kDosOk.
    default:
      return kDosGeneralFailure;
  }
}

}  // namespace talvorin
