/*
 * Checks one by one which DOS error number a host errno becomes. Several errnos share a number:
 * ENOSPC, EDQUOT and EFBIG all come out as 39, and 0 stays 0, no error.
 */
#include "host/posix/posix_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace talvorin {
namespace {

TEST(PosixErrorsTest, HostErrorsBecomeDosNumbers) {
  struct Case {
    int error;
    FileError dos;
  };
  const Case cases[] = {
      {0, 0},       {ENOENT, 2},       {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4},
      {EACCES, 5},  {EPERM, 5},        {EISDIR, 5},  {EBADF, 6},        {EROFS, 19}, {EIO, 31},
      {EINVAL, 31}, {EWOULDBLOCK, 32}, {ENOSPC, 39}, {EDQUOT, 39},      {EFBIG, 39}, {EEXIST, 80},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_error_from_errno(c.error), c.dos) << "errno " << c.error;
  }
}

}  // namespace
}  // namespace talvorin
