#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>

#include "host/posix/posix_dos_services.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// Access mode plus sharing mode times 16.
constexpr uint8_t kReadCompat = 0x00;
constexpr uint8_t kWriteCompat = 0x01;
constexpr uint8_t kReadDenyAll = 0x10;
constexpr uint8_t kReadWriteDenyAll = 0x12;
constexpr uint8_t kReadDenyWrite = 0x20;
constexpr uint8_t kReadDenyRead = 0x30;
constexpr uint8_t kReadDenyNone = 0x40;
constexpr uint8_t kWriteDenyNone = 0x41;

class PosixSharingTest : public ::testing::Test {
 protected:
  PosixSharingTest() {
    dos_.map_drive('C', dir_.path(), "");
    dir_.write_file("cnames.dbf", "table");
  }

  ScopedTempDir dir_;
  PosixDosServices dos_;
};

// The POSIX host's own rule, beyond what every host does: the lock each
// handle's mode takes (posix_sharing.h), so that a handle in compatibility
// or deny-none mode, which takes none, is not seen by a later one.
TEST_F(PosixSharingTest, SecondOpenMeetsTheFirstHandlesSharingMode) {
  struct Case {
    uint8_t first;
    uint8_t second;
    FileError error;
  };
  const Case cases[] = {
      {kReadDenyWrite, kReadCompat, 0},     {kReadDenyWrite, kWriteCompat, 32},
      {kReadDenyWrite, kWriteDenyNone, 32}, {kReadDenyWrite, kReadDenyAll, 32},
      {kReadDenyRead, kReadCompat, 32},     {kReadDenyNone, kReadWriteDenyAll, 0},
      {kReadCompat, kReadWriteDenyAll, 0},  {kWriteDenyNone, kWriteDenyNone, 0},
  };
  for (const Case& c : cases) {
    TextFile first = 0, second = 99;
    ASSERT_EQ(dos_.open("C:\\CNAMES.DBF", c.first, &first), kDosOk);
    EXPECT_EQ(dos_.open("C:\\CNAMES.DBF", c.second, &second), c.error)
        << std::hex << int(c.first) << " then " << int(c.second);
    if (c.error != kDosOk) {
      EXPECT_EQ(second, 0);
    }
    if (second != 0) dos_.close(second);
    dos_.close(first);
    // Closing the first handle releases its lock.
    ASSERT_EQ(dos_.open("C:\\CNAMES.DBF", c.second, &second), kDosOk);
    dos_.close(second);
  }
}

// A second run of the program on the same board: refused at once, not made
// to wait.
TEST_F(PosixSharingTest, AnotherProcessHoldingTheTableGives32AtOnce) {
  int to_parent[2], to_child[2];
  ASSERT_EQ(::pipe(to_parent), 0);
  ASSERT_EQ(::pipe(to_child), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixDosServices other;
    other.map_drive('C', dir_.path(), "");
    TextFile handle = 0;
    char result = other.open("C:\\CNAMES.DBF", kReadWriteDenyAll, &handle) == kDosOk ? 'y' : 'n';
    (void)!::write(to_parent[1], &result, 1);
    char go = 0;
    (void)!::read(to_child[0], &go, 1);
    other.close(handle);
    ::_exit(0);
  }
  char result = 0;
  ASSERT_EQ(::read(to_parent[0], &result, 1), 1);
  ASSERT_EQ(result, 'y');
  TextFile handle = 0;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(dos_.open("C:\\CNAMES.DBF", kReadDenyWrite, &handle), kDosSharingViolation);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_EQ(::write(to_child[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(dos_.open("C:\\CNAMES.DBF", kReadDenyWrite, &handle), kDosOk);
  dos_.close(handle);
  for (int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) ::close(fd);
}

// A file system without flock (some network mounts) is used like DOS
// without sharing; any other failure of the lock refuses the open and
// leaves no descriptor open.
TEST(PosixSharingLockFailureTest, UnsupportedLocksAreNoneOtherFailuresRefuse) {
  ScopedTempDir dir;
  dir.write_file("cnames.dbf", "table");
  struct Case {
    int lock_error;
    FileError error;
  };
  for (const Case c : {Case{ENOLCK, 0}, Case{EOPNOTSUPP, 0}, Case{EIO, 31}}) {
    int open_descriptors = 0;
    PosixCalls calls = real_posix_calls();
    calls.flock = [&c](int, int) {
      errno = c.lock_error;
      return -1;
    };
    calls.open = [&open_descriptors, real = calls.open](const char* path, int flags, mode_t mode) {
      int fd = real(path, flags, mode);
      if (fd >= 0) ++open_descriptors;
      return fd;
    };
    calls.close = [&open_descriptors, real = calls.close](int fd) {
      --open_descriptors;
      return real(fd);
    };
    PosixDosServices dos(std::move(calls));
    dos.map_drive('C', dir.path(), "");
    TextFile handle = 0;
    EXPECT_EQ(dos.open("C:\\CNAMES.DBF", kReadWriteDenyAll, &handle), c.error) << c.lock_error;
    if (handle != 0) dos.close(handle);
    EXPECT_EQ(open_descriptors, 0) << c.lock_error;
  }
}

}  // namespace
}  // namespace talvorin

namespace talvorin {
namespace {

// The handle that held a removed or replaced file may be closed in the
// background: its lock never holds up the file that takes the name, and
// every descriptor is closed once the services end.
TEST(PosixBackgroundCloseTest, FreedFilesAreClosedByTheEndAndHoldUpNothing) {
  ScopedTempDir dir;
  std::mutex mutex;
  int opened = 0;
  int closed = 0;
  PosixCalls calls = real_posix_calls();
  calls.open = [&, real = calls.open](const char* path, int flags, mode_t mode) {
    int fd = real(path, flags, mode);
    std::lock_guard<std::mutex> lock(mutex);
    if (fd >= 0) ++opened;
    return fd;
  };
  calls.close = [&, real = calls.close](int fd) {
    std::lock_guard<std::mutex> lock(mutex);
    ++closed;
    return real(fd);
  };
  {
    PosixDosServices dos(calls, true);
    dos.map_drive('C', dir.path(), "");
    dir.write_file("cnfn", "old menu");
    dir.write_file("new", "new menu");
    dir.write_file("cnfn.bak", "older menu");
    EXPECT_EQ(dos.replace("C:\\NEW", "C:\\CNFN"), kDosOk);
    EXPECT_EQ(dos.remove("C:\\CNFN.BAK"), kDosOk);
    TextFile handle = 0;
    ASSERT_EQ(dos.create("C:\\CNFN.BAK", 0, &handle), kDosOk);
    EXPECT_EQ(dos.close(handle), kDosOk);
    ASSERT_EQ(dos.open("C:\\CNFN", 0x12, &handle), kDosOk);
    EXPECT_EQ(dos.close(handle), kDosOk);
  }
  EXPECT_EQ(dir.read_file("cnfn"), "new menu");
  EXPECT_EQ(dir.read_file("CNFN.BAK"), "");
  EXPECT_FALSE(dir.exists("new"));
  EXPECT_GT(opened, 0);
  EXPECT_EQ(closed, opened);
}

}  // namespace
}  // namespace talvorin
