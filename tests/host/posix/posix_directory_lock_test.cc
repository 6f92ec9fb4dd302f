// A directory lock keeps a second lock out at once, from this process or
// another, until it is closed or its process ends, however it ends.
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

TEST_F(PosixDirectoryLockTest, ASecondLockMeetsASharingConflict) {
  TextFile held = 0;
  ASSERT_EQ(first_.lock_directory("C:\\DB\\", &held), kDosOk);
  TextFile other = 0;
  EXPECT_EQ(second_.lock_directory("c:\\db", &other), kDosSharingViolation);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(first_.lock_directory("C:\\DB", &other), kDosSharingViolation);
  // Another directory is another lock; the lock keeps no file out.
  EXPECT_EQ(second_.lock_directory("C:\\", &other), kDosOk);
  EXPECT_EQ(second_.close(other), kDosOk);
  dir_.write_file("DB/NEW", "x");
  EXPECT_EQ(second_.replace("C:\\DB\\NEW", "C:\\DB\\MOVED"), kDosOk);

  EXPECT_EQ(first_.close(held), kDosOk);
  ASSERT_EQ(second_.lock_directory("C:\\DB", &other), kDosOk);
  EXPECT_EQ(second_.close(other), kDosOk);
  EXPECT_EQ(dir_.list("DB"), std::vector<std::string>{"MOVED"});
}

TEST_F(PosixDirectoryLockTest, WhatIsNoDirectoryGivesThree) {
  dir_.write_file("FILE", "x");
  TextFile handle = 0;
  EXPECT_EQ(first_.lock_directory("C:\\NONE\\", &handle), kDosPathNotFound);
  EXPECT_EQ(first_.lock_directory("C:\\FILE", &handle), kDosPathNotFound);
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
