/*
 * Checks the buffered file handles of PosixDosServices against a real temporary folder, then how
 * DOS times map to and from host times. A fixture swaps the pread and pwrite calls for ones that
 * count, cut short or fail as a shared record tells them, so a test sees both what the program is
 * told and what reaches the disk. Tests change that record between steps, since an error set
 * before a write may not show until the buffer is written out. The last tests follow a file's time
 * through copying and setting, down to the nanosecond.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "dos/file_copy.h"
#include "dos/replace_folders.h"
#include "host/posix/posix_dos_services.h"
#include "host/posix/posix_dos_time.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// What the disk does below the buffering, set by each test.
struct Disk {
  // Both counters count calls, refused ones included, not bytes.
  int reads = 0;
  int writes = 0;
  int write_error = 0;       // errno of every pwrite from the next one on
  size_t largest_write = 0;  // pwrite stores at most this many bytes (0: all)
  // errno of every pread until it is set back to 0.
  int read_error = 0;
};

class PosixFileTest : public ::testing::Test {
 protected:
  PosixFileTest() : dos_(counting_calls(&disk_)) { dos_.map_drive('C', dir_.path(), ""); }

  static PosixCalls counting_calls(Disk* disk) {
    PosixCalls calls = real_posix_calls();
    // The init capture copies the real call before the assignment replaces it; reading calls.pread
    // inside the lambda instead would not reach the host's function.
    calls.pread = [disk, real = calls.pread](int fd, void* buffer, size_t count,
                                             off_t offset) -> ssize_t {
      ++disk->reads;
      if (disk->read_error != 0) {
        errno = disk->read_error;
        return -1;
      }
      return real(fd, buffer, count, offset);
    };
    calls.pwrite = [disk, real = calls.pwrite](int fd, const void* buffer, size_t count,
                                               off_t offset) -> ssize_t {
      ++disk->writes;
      if (disk->write_error != 0) {
        errno = disk->write_error;
        return -1;
      }
      // The real call gets the smaller count and returns it, so the caller sees an ordinary short
      // write and has to send the rest itself.
      if (disk->largest_write != 0 && count > disk->largest_write) count = disk->largest_write;
      return real(fd, buffer, count, offset);
    };
    return calls;
  }

  TextFile create(std::string_view name) {
    TextFile handle = 0;
    EXPECT_EQ(dos_.create(name, 0, &handle), kDosOk);
    return handle;
  }

  // Gives the error back rather than expecting success, because some tests want the failure; a
  // write that reports success must also have taken every byte.
  FileError write(TextFile handle, std::string_view bytes) {
    uint32_t done = 0;
    FileError error = dos_.write(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
    if (error == kDosOk) {
      EXPECT_EQ(done, bytes.size());
    }
    return error;
  }

  // The result is cut to what was read, so it is shorter than count near the end of the file and
  // empty at the end.
  std::string read(TextFile handle, uint32_t count) {
    std::string bytes(count, '\0');
    uint32_t done = 0;
    EXPECT_EQ(dos_.read(handle, bytes.data(), count, &done), kDosOk);
    bytes.resize(done);
    return bytes;
  }

  uint32_t seek(TextFile handle, uint8_t origin, int32_t offset) {
    uint32_t position = 0;
    EXPECT_EQ(dos_.seek(handle, origin, offset, &position), kDosOk);
    return position;
  }

  // Declared before dos_, whose calls point to it: it is built first and outlives the services,
  // which may still write when they are destroyed.
  Disk disk_;
  ScopedTempDir dir_;
  PosixDosServices dos_;
};

// The letters repeat every 23 bytes, which divides neither the 65536-byte buffer nor the 1000-byte
// short writes, so a piece lost or written twice shifts the text and shows.
std::string pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

TEST_F(PosixFileTest, SmallWritesReachTheDiskInWholeBuffers) {
  TextFile handle = create("C:\\CNFN");
  const std::string bytes = pattern(100000);
  for (char c : bytes) ASSERT_EQ(write(handle, std::string(1, c)), kDosOk);
  // The buffer holds 65536 bytes, so 100000 single bytes fill it once; the other 34464 wait for
  // the close.
  EXPECT_EQ(disk_.writes, 1);
  EXPECT_EQ(dos_.close(handle), kDosOk);
  EXPECT_EQ(disk_.writes, 2);
  EXPECT_EQ(dir_.read_file("CNFN"), bytes);
}

TEST_F(PosixFileTest, ByteByByteReadsFillWholeBuffers) {
  const std::string bytes = pattern(100000);
  dir_.write_file("cnames.@@@", bytes);
  TextFile handle = 0;
  ASSERT_EQ(dos_.open("C:\\CNAMES.@@@", 0x20, &handle), kDosOk);
  std::string got;
  for (;;) {
    std::string byte = read(handle, 1);
    if (byte.empty()) break;
    got += byte;
  }
  EXPECT_EQ(got, bytes);
  // Two reads bring in 65536 and 34464 bytes, and a third may be needed to find the end.
  EXPECT_LE(disk_.reads, 3);
  // The position is the program's own, whatever the host has read ahead.
  EXPECT_EQ(seek(handle, kSeekCurrent, 0), 100000u);
  EXPECT_EQ(read(handle, 10), "");
  dos_.close(handle);
}

// A write larger than the buffer goes straight to the disk, in one piece.
TEST_F(PosixFileTest, OneLargeWriteGoesStraightToDisk) {
  TextFile handle = create("C:\\F");
  const std::string large = pattern(150000);
  ASSERT_EQ(write(handle, large), kDosOk);
  EXPECT_EQ(disk_.writes, 1);
  EXPECT_EQ(dos_.close(handle), kDosOk);
  // Nothing was left in the buffer, so the close adds no write.
  EXPECT_EQ(disk_.writes, 1);
  EXPECT_EQ(dir_.read_file("F"), large);
}

TEST_F(PosixFileTest, ShortDiskWritesAreRetried) {
  disk_.largest_write = 1000;
  TextFile handle = create("C:\\F");
  const std::string bytes = pattern(5000);
  ASSERT_EQ(write(handle, bytes), kDosOk);
  EXPECT_EQ(dos_.close(handle), kDosOk);
  EXPECT_EQ(dir_.read_file("F"), bytes);
  // 5000 bytes at no more than 1000 a call take five calls.
  EXPECT_EQ(disk_.writes, 5);
}

// The program's writes succeed into the buffer; the disk refuses them when
// it is written out.
TEST_F(PosixFileTest, WriteErrorAtFlushIsTheHandlesWriteError) {
  struct Case {
    int host_error;
    FileError dos;
  };
  // The three host errors that mean the file has no room to grow share one DOS code; a device
  // error has another.
  for (const Case c : {Case{ENOSPC, 39}, Case{EDQUOT, 39}, Case{EFBIG, 39}, Case{EIO, 31}}) {
    // The pass before leaves its error set.
    disk_.write_error = 0;
    TextFile handle = create("C:\\SMALL");
    ASSERT_EQ(write(handle, "a short file"), kDosOk);
    disk_.write_error = c.host_error;
    EXPECT_EQ(dos_.close(handle), c.dos);
    // Released all the same.
    EXPECT_EQ(dos_.close(handle), kDosInvalidHandle);
    EXPECT_EQ(dos_.open_handle_count(), 0);

    disk_.write_error = 0;
    handle = create("C:\\LARGE");
    disk_.write_error = c.host_error;
    const std::string line(100, 'x');
    FileError error = kDosOk;
    int accepted = 0;
    while ((error = write(handle, line)) == kDosOk) ++accepted;
    EXPECT_EQ(error, c.dos);
    // 655 lines are 65500 bytes and leave 36 free, so the next line of 100 forces the write that
    // fails.
    EXPECT_EQ(accepted, 655);  // what fits the 64 KiB buffer
    EXPECT_EQ(write(handle, line), c.dos);
    EXPECT_EQ(dos_.close(handle), c.dos);
  }
}

TEST_F(PosixFileTest, ReadErrorIsGiven) {
  dir_.write_file("f", "data");
  TextFile handle = 0;
  ASSERT_EQ(dos_.open("C:\\F", 0x20, &handle), kDosOk);
  disk_.read_error = EIO;
  char buffer[4];
  // Starts at a wrong value so that the failing read must be what sets it to 0.
  uint32_t done = 99;
  EXPECT_EQ(dos_.read(handle, buffer, 4, &done), kDosGeneralFailure);
  EXPECT_EQ(done, 0u);
  disk_.read_error = 0;
  // The failed read did not move the position: the same four bytes come once the disk answers.
  EXPECT_EQ(read(handle, 4), "data");
  dos_.close(handle);
}

TEST(PosixDosTimeTest, DosTimesSurviveTheHostClock) {
  struct Case {
    uint16_t date;
    uint16_t time;
  };
  // A date packs years since 1980, month and day; a time packs hour, minute and half the seconds,
  // so 29 stands for 58. The cases include the first and last dates that fit and a leap day. Case
  // holds the date first, DosFileTime the time first.
  const Case cases[] = {
      {1 << 5 | 1, 0},                                     // 1980-01-01 00:00:00
      {46 << 9 | 12 << 5 | 22, 23 << 11 | 59 << 5 | 29},   // 2026-12-22 23:59:58
      {16 << 9 | 2 << 5 | 29, 12 << 11 | 30 << 5 | 15},    // 1996-02-29 12:30:30
      {127 << 9 | 12 << 5 | 31, 23 << 11 | 59 << 5 | 29},  // 2107-12-31 23:59:58
  };
  for (const Case& c : cases) {
    time_t seconds = 0;
    ASSERT_TRUE(host_time_from_dos({c.time, c.date}, &seconds));
    EXPECT_EQ(dos_time_from_host(seconds), (DosFileTime{c.time, c.date})) << c.date;
    // Odd seconds round down to DOS's two.
    EXPECT_EQ(dos_time_from_host(seconds + 1), (DosFileTime{c.time, c.date})) << c.date;
  }
  // Host time 0 falls in 1970, which the year field cannot hold, so the result is the earliest DOS
  // date at midnight.
  EXPECT_EQ(dos_time_from_host(0), (DosFileTime{0, 1 << 5 | 1}));  // before 1980
}

// The backup keeps its source's time as the host holds it, as cp -p does:
// to the nanosecond, odd seconds and times DOS cannot hold included.
TEST_F(PosixFileTest, CopyKeepsTheSourceTimeToTheNanosecond) {
  const struct timespec times[] = {
      {1'000'000'000 + 5, 123'456'789},  // 2001, an odd second
      {315'532'800 - 86'400 * 400, 1},   // 1978: before DOS's first date
      {4'354'819'200 + 1, 999'999'999},  // 2108: after its last
  };
  // The backup of one pass is still there in the next, so the later copies also replace an
  // existing file.
  for (const struct timespec& time : times) {
    dir_.write_file("CNFN", "old menu\r\n");
    // The first entry is the access time, left alone; the second is the modification time under
    // test.
    const struct timespec both[2] = {{0, UTIME_OMIT}, time};
    ASSERT_EQ(utimensat(AT_FDCWD, dir_.file("CNFN").c_str(), both, 0), 0);
    FileError error = 0;
    ReplaceFolders folders(dos_, [](const Note&) {});
    ASSERT_TRUE(copy_file(folders, "C:\\CNFN", "C:\\CNFN.BAK", kDenyWrite, &error)) << error;
    struct stat copied {};
    ASSERT_EQ(stat(dir_.file("CNFN.BAK").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mtim.tv_sec, time.tv_sec);
    EXPECT_EQ(copied.st_mtim.tv_nsec, time.tv_nsec);
  }
}

// A time whose DOS words were changed is set from the words, not from the
// exact time it came with.
TEST_F(PosixFileTest, ChangedWordsWinOverTheExactTime) {
  dir_.write_file("A", "a");
  TextFile handle = 0;
  ASSERT_EQ(dos_.open("C:\\A", 0x22, &handle), kDosOk);
  DosFileTime time;
  ASSERT_EQ(dos_.get_time(handle, &time), kDosOk);
  // The exact time must be present, or the rest would not show that the changed words win over it.
  EXPECT_NE(time.host_exact, 0);
  const DosFileTime stamp{10 << 11 | 20 << 5 | 15, 30 << 9 | 6 << 5 | 15};  // 2010-06-15
  // Only the two words change; host_exact still carries the file's old time into set_time.
  time.time = stamp.time;
  time.date = stamp.date;
  ASSERT_EQ(dos_.set_time(handle, time), kDosOk);
  ASSERT_EQ(dos_.close(handle), kDosOk);
  struct stat info {};
  ASSERT_EQ(stat(dir_.file("A").c_str(), &info), 0);
  EXPECT_EQ(dos_time_from_host(info.st_mtime), stamp);
  // The words hold no fraction of a second, so none may remain from the old time.
  EXPECT_EQ(info.st_mtim.tv_nsec, 0);
}

}  // namespace
}  // namespace talvorin
