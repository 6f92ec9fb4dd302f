#include "host/posix/posix_dos_services.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "dos/file_copy.h"
#include "dos/replace_folders.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

class PosixDosServicesTest : public ::testing::Test {
 protected:
  PosixDosServicesTest() : PosixDosServicesTest(real_posix_calls()) {}
  explicit PosixDosServicesTest(PosixCalls calls) : dos_(std::move(calls)) {
    dos_.map_drive('C', dir_.path(), "");
  }

  ScopedTempDir dir_;
  PosixDosServices dos_;
};

// A file without a write bit, whoever made it so, is read-only to whoever
// runs the program (root in CI), and its copy is made all the same.
TEST_F(PosixDosServicesTest, AFileWithoutAWriteBitIsReadOnlyAndCopied) {
  dir_.write_file("pcboard.dat", "14.5");
  ASSERT_EQ(::chmod(dir_.file("pcboard.dat").c_str(), 0444), 0);
  TextFile handle = 99;
  EXPECT_EQ(dos_.open("C:\\PCBOARD.DAT", 2, &handle), kDosAccessDenied);
  EXPECT_EQ(dos_.remove("C:\\PCBOARD.DAT"), kDosAccessDenied);
  uint8_t attributes = 0;
  ASSERT_EQ(dos_.get_attributes("C:\\PCBOARD.DAT", &attributes), kDosOk);
  EXPECT_EQ(attributes & kAttributeReadOnly, kAttributeReadOnly);
  FileError error = 0;
  ReplaceFolders folders(dos_, [](const Note&) {});
  EXPECT_TRUE(copy_file(folders, "C:\\PCBOARD.DAT", "C:\\PCBOARD.BAK", kDenyWrite, &error))
      << error;
  EXPECT_EQ(dir_.read_file("PCBOARD.BAK"), "14.5");
}

// The names the program looks for hold no wildcard, and here none matches.
TEST_F(PosixDosServicesTest, FindFirstTakesNoWildcards) {
  dir_.write_file("file", "x");
  EXPECT_EQ(dos_.find_first("C:\\FIL?", 0), kDosFileNotFound);
  EXPECT_EQ(dos_.find_first("C:\\*", 0), kDosFileNotFound);
}

// A symbolic link and the host path of a file are the file; a hard link is
// a second name of it.
TEST_F(PosixDosServicesTest, IdentifyIsTheSameForLinksAndHostPaths) {
  dir_.make_dir("gen");
  dir_.write_file("gen/menu", "x");
  ASSERT_EQ(::symlink("gen/menu", dir_.file("link").c_str()), 0);
  FileIdentity menu;
  ASSERT_EQ(dos_.identify("C:\\GEN\\MENU", &menu), kDosOk);
  EXPECT_EQ(menu.links, 1u);
  for (const std::string& name : {std::string("C:\\link"), "\\\\?\\" + dir_.file("gen/menu")}) {
    FileIdentity other;
    ASSERT_EQ(dos_.identify(name, &other), kDosOk) << name;
    EXPECT_TRUE(other == menu) << name;
  }
  ASSERT_EQ(::link(dir_.file("gen/menu").c_str(), dir_.file("copy").c_str()), 0);
  ASSERT_EQ(dos_.identify("C:\\GEN\\MENU", &menu), kDosOk);
  EXPECT_EQ(menu.links, 2u);
}

// mmap refused (as on some FUSE and network mounts), then the plain read too.
struct MapFaults {
  bool map_fails = true;
  bool read_fails = false;
};

class PosixMapFallbackTest : public PosixDosServicesTest {
 protected:
  PosixMapFallbackTest() : PosixDosServicesTest(faulty_calls(&faults_)) {}

  static PosixCalls faulty_calls(MapFaults* faults) {
    PosixCalls calls = real_posix_calls();
    calls.mmap = [faults, real = calls.mmap](void* address, size_t length, int protection,
                                             int flags, int fd, off_t offset) {
      if (!faults->map_fails) return real(address, length, protection, flags, fd, offset);
      errno = ENODEV;
      return MAP_FAILED;
    };
    calls.pread = [faults, real = calls.pread](int fd, void* buffer, size_t count,
                                               off_t offset) -> ssize_t {
      if (!faults->read_fails) return real(fd, buffer, count, offset);
      errno = EIO;
      return -1;
    };
    return calls;
  }

  // Constructed before the services, which take a pointer to it.
  static inline MapFaults faults_;
};

TEST_F(PosixMapFallbackTest, ReadsACopyWhenTheFileCannotBeMapped) {
  faults_ = {};
  dir_.write_file("data", std::string(100000, 'z'));
  TextFile handle = 0;
  ASSERT_EQ(dos_.open("C:\\DATA", 0x10, &handle), kDosOk);
  MappedView view;
  ASSERT_EQ(dos_.map_view(handle, &view), kDosOk);
  ASSERT_EQ(view.size, 100000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), view.size),
            std::string(100000, 'z'));
  faults_.read_fails = true;
  EXPECT_EQ(dos_.map_view(handle, &view), kDosGeneralFailure);
  EXPECT_EQ(view.data, nullptr);
  EXPECT_EQ(view.size, 0u);
  EXPECT_EQ(dos_.close(handle), kDosOk);
}

TEST_F(PosixDosServicesTest, TooManyOpenFilesOnTheHost) {
  PosixCalls calls = real_posix_calls();
  calls.open = [](const char*, int, mode_t) {
    errno = EMFILE;
    return -1;
  };
  PosixDosServices dos(std::move(calls));
  dos.map_drive('C', dir_.path(), "");
  dir_.write_file("f", "x");
  TextFile handle = 0;
  EXPECT_EQ(dos.open("C:\\F", 0, &handle), kDosTooManyOpenFiles);
  EXPECT_EQ(dos.create("C:\\G", 0, &handle), kDosTooManyOpenFiles);
}

// A create that fails after the host made the file takes it away again, so
// that no empty file of the name is left for a reader to take as real.
TEST_F(PosixDosServicesTest, FailedCreateLeavesNoFile) {
  PosixCalls calls = real_posix_calls();
  calls.fstat = [](int, struct stat*) {
    errno = EIO;
    return -1;
  };
  calls.flock = [](int, int) {
    errno = EWOULDBLOCK;
    return -1;
  };
  PosixDosServices dos(std::move(calls));
  dos.map_drive('C', dir_.path(), "");
  TextFile handle = 0;
  EXPECT_EQ(dos.create_new("C:\\NEW", 0, &handle), kDosGeneralFailure);
  EXPECT_EQ(dos.create("C:\\MADE", 0, &handle), kDosGeneralFailure);
  EXPECT_EQ(dir_.list(), std::vector<std::string>{});
  dir_.write_file("old", "kept");
  EXPECT_EQ(dos.create("C:\\OLD", 0, &handle), kDosGeneralFailure);
  EXPECT_EQ(dir_.read_file("old"), "kept");
}

// Another run's rebuild moves a new file over the name just after a reader's
// open and before its lock: the reader opens the name again and holds the new
// file, so the old one, moved aside, can be removed; a name that keeps
// changing ends as a held file would.
TEST_F(PosixDosServicesTest, AFileMovedOverTheNameBetweenOpenAndLockIsOpenedAgain) {
  const std::string table = dir_.file("cnames.dbf");
  for (int moves : {1, 100}) {
    SCOPED_TRACE(moves);
    dir_.write_file("cnames.dbf", "old");
    int left = moves;
    PosixCalls calls = real_posix_calls();
    calls.flock = [&, real = calls.flock](int fd, int operation) {
      if (left > 0 && (operation & LOCK_SH) != 0) {
        --left;
        dir_.write_file("new", "new");
        EXPECT_EQ(::rename(dir_.file("new").c_str(), table.c_str()), 0);
      }
      return real(fd, operation);
    };
    PosixDosServices dos(std::move(calls));
    dos.map_drive('C', dir_.path(), "");
    TextFile handle = 0;
    const FileError error = dos.open("C:\\CNAMES.DBF", open_mode(kReadOnly, kDenyWrite), &handle);
    if (moves == 1) {
      ASSERT_EQ(error, kDosOk);
      char bytes[3] = {};
      uint32_t done = 0;
      EXPECT_EQ(dos.read(handle, bytes, 3, &done), kDosOk);
      EXPECT_EQ(std::string(bytes, done), "new");
      EXPECT_EQ(dos.close(handle), kDosOk);
    } else {
      EXPECT_EQ(error, kDosSharingViolation);
      EXPECT_EQ(dos.open_handle_count(), 0);
    }
  }
}

}  // namespace
}  // namespace talvorin
