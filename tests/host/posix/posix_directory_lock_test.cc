// A directory lock of the POSIX host beyond what every host does: the
// current folder by an empty name, and a lock that ends with its process,
// however it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "host/posix/posix_dos_services.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

class PosixDirectoryLockTest : public ::testing::Test {
 protected:
  PosixDirectoryLockTest() {
    dir_.make_dir("DB");
    first_.map_drive('C', dir_.path(), "");
    second_.map_drive('C', dir_.path(), "");
  }

  ScopedTempDir dir_;
  PosixDosServices first_;
  PosixDosServices second_;
};

// An empty name locks the current folder, which C:\ names here too.
TEST_F(PosixDirectoryLockTest, AnEmptyNameLocksTheCurrentFolder) {
  TextFile handle = 0;
  ScopedCurrentDirectory here(dir_.path());
  ASSERT_EQ(first_.lock_directory("", &handle), kDosOk);
  TextFile other = 0;
  EXPECT_EQ(second_.lock_directory("C:\\", &other), kDosSharingViolation);
  EXPECT_EQ(first_.close(handle), kDosOk);
}

// A process killed while it holds the lock leaves nothing behind that keeps
// the next one out.
TEST_F(PosixDirectoryLockTest, AKilledHolderReleasesIt) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    PosixDosServices dos;
    dos.map_drive('C', dir_.path(), "");
    TextFile handle = 0;
    char done = dos.lock_directory("C:\\DB", &handle) == kDosOk ? 'y' : 'n';
    if (::write(ready[1], &done, 1) != 1) _exit(1);
    ::pause();
    _exit(0);
  }
  ::close(ready[1]);
  char locked = 0;
  ASSERT_EQ(::read(ready[0], &locked, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(locked, 'y');
  TextFile handle = 0;
  EXPECT_EQ(first_.lock_directory("C:\\DB", &handle), kDosSharingViolation);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ASSERT_EQ(first_.lock_directory("C:\\DB", &handle), kDosOk);
  EXPECT_EQ(first_.close(handle), kDosOk);
}

}  // namespace
}  // namespace talvorin
