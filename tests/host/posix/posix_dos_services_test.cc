#include "host/posix/posix_dos_services.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "dos/file_copy.h"
#include "dos/replace_folders.h"
#include "dos/text_file.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

constexpr uint8_t kReadDenyNone = 0x40;

class PosixDosServicesTest : public ::testing::Test {
 protected:
  PosixDosServicesTest() : PosixDosServicesTest(real_posix_calls()) {}
  explicit PosixDosServicesTest(PosixCalls calls) : dos_(std::move(calls)) {
    dos_.map_drive('C', dir_.path(), "");
  }

  void make_read_only(std::string_view name) {
    ASSERT_EQ(::chmod(dir_.file(name).c_str(), 0444), 0);
  }

  std::string read_all(TextFile handle) {
    std::string bytes;
    char buffer[256];
    uint32_t done = 0;
    while (dos_.read(handle, buffer, sizeof buffer, &done) == kDosOk && done > 0) {
      bytes.append(buffer, done);
    }
    return bytes;
  }

  ScopedTempDir dir_;
  PosixDosServices dos_;
};

// Whoever runs the tests (root in CI), a file without a write bit is read-only.
TEST_F(PosixDosServicesTest, ReadOnlyFileIsRefusedForWritingAndDeletingOnly) {
  dir_.write_file("pcboard.dat", "14.5");
  make_read_only("pcboard.dat");
  TextFile handle = 99;
  EXPECT_EQ(dos_.open("C:\\PCBOARD.DAT", 1, &handle), kDosAccessDenied);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(dos_.open("C:\\PCBOARD.DAT", 2, &handle), kDosAccessDenied);
  EXPECT_EQ(dos_.create("C:\\PCBOARD.DAT", 0, &handle), kDosAccessDenied);
  EXPECT_EQ(dos_.remove("C:\\PCBOARD.DAT"), kDosAccessDenied);
  dir_.write_file("other", "x");
  EXPECT_EQ(dos_.replace("C:\\OTHER", "C:\\PCBOARD.DAT"), kDosAccessDenied);
  EXPECT_EQ(dir_.read_file("pcboard.dat"), "14.5");

  uint8_t attributes = 0;
  ASSERT_EQ(dos_.get_attributes("C:\\PCBOARD.DAT", &attributes), kDosOk);
  EXPECT_EQ(attributes & kAttributeReadOnly, kAttributeReadOnly);

  ASSERT_EQ(dos_.open("C:\\PCBOARD.DAT", 0x20, &handle), kDosOk);
  EXPECT_EQ(read_all(handle), "14.5");
  EXPECT_EQ(dos_.close(handle), kDosOk);
  FileError error = 0;
  ReplaceFolders folders(dos_, [](std::string_view) {});
  EXPECT_TRUE(copy_file(folders, "C:\\PCBOARD.DAT", "C:\\PCBOARD.BAK", kDenyWrite, &error))
      << error;
  EXPECT_EQ(dir_.read_file("PCBOARD.BAK"), "14.5");
}

TEST_F(PosixDosServicesTest, CreateWithReadOnlyAttributeLeavesTheHandleWritable) {
  TextFile handle = 0;
  ASSERT_EQ(dos_.create_new("C:\\RO.TXT", kAttributeReadOnly, &handle), kDosOk);
  uint32_t done = 0;
  EXPECT_EQ(dos_.write(handle, "abc", 3, &done), kDosOk);
  EXPECT_EQ(dos_.close(handle), kDosOk);
  EXPECT_EQ(dir_.read_file("RO.TXT"), "abc");
  EXPECT_EQ(dos_.open("C:\\RO.TXT", 1, &handle), kDosAccessDenied);
}

TEST_F(PosixDosServicesTest, CreateNewNeverOverwritesCreateCutsToZero) {
  dir_.write_file("cnfn", "old text");
  TextFile handle = 99;
  EXPECT_EQ(dos_.create_new("C:\\CNFN", 0, &handle), kDosFileExists);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(dir_.read_file("cnfn"), "old text");
  ASSERT_EQ(dos_.create("C:\\CNFN", 0, &handle), kDosOk);
  uint32_t position = 99;
  EXPECT_EQ(dos_.seek(handle, kSeekEnd, 0, &position), kDosOk);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(dos_.close(handle), kDosOk);
  EXPECT_EQ(dir_.read_file("cnfn"), "");
}

// The file operations over the real host services.
TEST_F(PosixDosServicesTest, FileOperationsGiveTheDosNumbers) {
  dir_.write_file("exists", "x");
  dir_.make_dir("dir");
  TextFile file = 99;
  FileError error = 0;
  EXPECT_FALSE(create_new_file(dos_, "C:\\EXISTS", 0, &file, &error));
  EXPECT_EQ(error, 80);
  EXPECT_FALSE(open_file(dos_, "C:\\MISSING", kReadOnly, kDenyWrite, &file, &error));
  EXPECT_EQ(error, 2);
  EXPECT_FALSE(open_file(dos_, "C:\\NODIR\\FILE", kReadOnly, kDenyWrite, &file, &error));
  EXPECT_EQ(error, 3);
  EXPECT_FALSE(open_file(dos_, "C:\\DIR", kReadOnly, kDenyWrite, &file, &error));
  EXPECT_EQ(error, 5);
  EXPECT_EQ(delete_file(dos_, "C:\\MISSING"), 2);
  EXPECT_EQ(delete_file(dos_, "C:\\DIR"), 5);
  EXPECT_EQ(delete_file(dos_, "C:\\EXISTS"), 0);
  EXPECT_FALSE(dir_.exists("exists"));
  EXPECT_GE(dos_version(dos_), 300);
}

// Lines written and read back through the buffers, across several of them.
TEST_F(PosixDosServicesTest, LinesSurviveTheBuffers) {
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) lines.push_back(std::string(i % 97, 'a' + i % 26) + "|");
  TextFile file = 0;
  FileError error = 0;
  ASSERT_TRUE(create_new_file(dos_, "C:\\CNFN", 0, &file, &error));
  for (const std::string& line : lines) {
    ASSERT_TRUE(write_line(dos_, file, Text(line), CURRENT_POSITION, &error));
  }
  EXPECT_GT(file_size(dos_, file), 2u * PosixFile::kBufferSize);
  ASSERT_TRUE(close_file(dos_, file));
  ASSERT_TRUE(open_file(dos_, "C:\\CNFN", kReadOnly, kDenyWrite, &file, &error));
  bool end_of_file = false;
  for (const std::string& line : lines) {
    ASSERT_EQ(read_line(dos_, file, CURRENT_POSITION, &end_of_file, &error).str(), line);
    ASSERT_EQ(error, 0);
    ASSERT_FALSE(end_of_file);
  }
  EXPECT_EQ(read_line(dos_, file, CURRENT_POSITION, &end_of_file, &error).str(), "");
  EXPECT_TRUE(end_of_file);
  close_file(dos_, file);
}

TEST_F(PosixDosServicesTest, FindFirstFindsFilesOnlyUnlessDirectoriesAreAsked) {
  dir_.write_file("file", "x");
  dir_.write_file("ro", "x");
  make_read_only("ro");
  dir_.make_dir("dir");
  struct Case {
    const char* name;
    uint8_t attribute;
    FileError error;
  };
  const Case cases[] = {
      {"C:\\FILE", 0, 0},   {"C:\\RO", 0, 0},      {"C:\\DIR", 0, 2},
      {"C:\\DIR", 0x10, 0}, {"C:\\MISSING", 0, 2}, {"C:\\NODIR\\FILE", 0, 3},
      {"C:\\FIL?", 0, 2},   {"C:\\*", 0, 2},       {"", 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_.find_first(c.name, c.attribute), c.error) << c.name;
  }
}

TEST_F(PosixDosServicesTest, HandlesStartAtFiveAndTheLowestFreeIsReused) {
  dir_.write_file("f", "x");
  TextFile a = 0, b = 0, c = 0;
  ASSERT_EQ(dos_.open("C:\\F", kReadDenyNone, &a), kDosOk);
  ASSERT_EQ(dos_.open("C:\\F", kReadDenyNone, &b), kDosOk);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  EXPECT_EQ(dos_.close(a), kDosOk);
  ASSERT_EQ(dos_.open("C:\\F", kReadDenyNone, &c), kDosOk);
  EXPECT_EQ(c, 5);
  EXPECT_EQ(dos_.open_handle_count(), 2);
}

TEST_F(PosixDosServicesTest, OneHandleTooManyGivesFour) {
  dir_.write_file("f", "x");
  int opened = 0;
  TextFile handle = 0;
  FileError error = kDosOk;
  while ((error = dos_.open("C:\\F", kReadDenyNone, &handle)) == kDosOk) ++opened;
  EXPECT_EQ(error, kDosTooManyOpenFiles);
  EXPECT_EQ(opened, HandleTable<PosixFile>::kHandleLimit - HandleTable<PosixFile>::kFirstHandle);
  EXPECT_EQ(dos_.close(5), kDosOk);
  EXPECT_EQ(dos_.open("C:\\F", kReadDenyNone, &handle), kDosOk);
  EXPECT_EQ(handle, 5);
}

TEST_F(PosixDosServicesTest, BadHandlesAndModes) {
  dir_.write_file("f", "x");
  char byte = 0;
  uint32_t done = 0;
  DosFileTime time;
  MappedView view;
  for (TextFile bad : {0, 4, 5, 200}) {
    EXPECT_EQ(dos_.read(bad, &byte, 1, &done), kDosInvalidHandle) << bad;
    EXPECT_EQ(dos_.write(bad, &byte, 1, &done), kDosInvalidHandle) << bad;
    EXPECT_EQ(dos_.seek(bad, kSeekStart, 0, &done), kDosInvalidHandle) << bad;
    EXPECT_EQ(dos_.get_time(bad, &time), kDosInvalidHandle) << bad;
    EXPECT_EQ(dos_.map_view(bad, &view), kDosInvalidHandle) << bad;
    EXPECT_EQ(dos_.close(bad), kDosInvalidHandle) << bad;
  }
  TextFile handle = 0;
  EXPECT_EQ(dos_.open("C:\\F", 3, &handle), 12);
  EXPECT_EQ(dos_.open("C:\\F", 0x50, &handle), 12);
  ASSERT_EQ(dos_.open("C:\\F", 0x40, &handle), kDosOk);
  EXPECT_EQ(dos_.write(handle, "y", 1, &done), kDosAccessDenied);
  EXPECT_EQ(dos_.close(handle), kDosOk);
  EXPECT_EQ(dos_.close(handle), kDosInvalidHandle);
  ASSERT_EQ(dos_.open("C:\\F", 0x41, &handle), kDosOk);
  EXPECT_EQ(dos_.read(handle, &byte, 1, &done), kDosAccessDenied);
  EXPECT_EQ(dos_.map_view(handle, &view), kDosAccessDenied);
  EXPECT_EQ(dos_.seek(handle, kSeekStart, -1, &done), 131);
  EXPECT_EQ(dos_.close(handle), kDosOk);
}

TEST_F(PosixDosServicesTest, ReplaceMovesOverTheTargetRemoveDeletes) {
  dir_.write_file("cnfn.new", "new");
  dir_.write_file("cnfn", "old");
  EXPECT_EQ(dos_.replace("C:\\MISSING", "C:\\CNFN"), kDosFileNotFound);
  EXPECT_EQ(dos_.replace("C:\\CNFN.NEW", "C:\\NODIR\\CNFN"), kDosPathNotFound);
  ASSERT_EQ(dos_.replace("C:\\CNFN.NEW", "C:\\CNFN"), kDosOk);
  EXPECT_EQ(dir_.list(), std::vector<std::string>{"cnfn"});
  EXPECT_EQ(dir_.read_file("cnfn"), "new");
  EXPECT_EQ(dos_.remove("C:\\CNFN"), kDosOk);
  EXPECT_EQ(dos_.remove("C:\\CNFN"), kDosFileNotFound);
}

TEST_F(PosixDosServicesTest, FindFilesGivesTheMatchingFilesOfAFolder) {
  dir_.make_dir("work/~TV00003.NEW");
  for (const char* name :
       {"work/~tv00001.new", "work/~TV00002.OLD", "work/~TV0004.NEW", "work/other.txt"}) {
    dir_.write_file(name, "x");
  }
  std::vector<std::string> names;
  ASSERT_EQ(dos_.find_files("C:\\WORK\\~TV?????.*", &names), kDosOk);
  std::sort(names.begin(), names.end());
  // Letters in any case; folders are no files.
  EXPECT_EQ(names, (std::vector<std::string>{"~TV00002.OLD", "~tv00001.new"}));
  ASSERT_EQ(dos_.find_files("C:\\work/*.txt", &names), kDosOk);
  EXPECT_EQ(names, std::vector<std::string>{"other.txt"});
  EXPECT_EQ(dos_.find_files("C:\\WORK\\*.DBF", &names), kDosOk);
  EXPECT_EQ(names, std::vector<std::string>{});
  EXPECT_EQ(dos_.find_files("C:\\NODIR\\*", &names), kDosPathNotFound);
}

// Links, case variants and true names of one file or folder are one to the
// host; a hard link is a second name of the file.
TEST_F(PosixDosServicesTest, IdentifyIsTheSameForEveryNameOfAFile) {
  dir_.make_dir("gen");
  dir_.write_file("gen/menu", "x");
  ASSERT_EQ(::symlink("gen/menu", dir_.file("link").c_str()), 0);
  FileIdentity menu;
  ASSERT_EQ(dos_.identify("C:\\GEN\\MENU", &menu), kDosOk);
  EXPECT_EQ(menu.links, 1u);
  for (const std::string& name :
       {std::string("C:\\link"), std::string("C:/gen/menu"), "\\\\?\\" + dir_.file("gen/menu")}) {
    FileIdentity other;
    ASSERT_EQ(dos_.identify(name, &other), kDosOk) << name;
    EXPECT_TRUE(other == menu) << name;
  }
  ASSERT_EQ(::link(dir_.file("gen/menu").c_str(), dir_.file("copy").c_str()), 0);
  ASSERT_EQ(dos_.identify("C:\\GEN\\MENU", &menu), kDosOk);
  EXPECT_EQ(menu.links, 2u);
  FileIdentity folder;
  FileIdentity same_folder;
  ASSERT_EQ(dos_.identify("C:\\GEN", &folder), kDosOk);
  ASSERT_EQ(dos_.identify("C:\\gen\\", &same_folder), kDosOk);
  EXPECT_TRUE(folder == same_folder);
  EXPECT_FALSE(folder == menu);
  EXPECT_EQ(dos_.identify("C:\\GEN\\NONE", &folder), kDosFileNotFound);
  EXPECT_EQ(dos_.identify("C:\\NODIR\\NONE", &folder), kDosPathNotFound);
}

TEST_F(PosixDosServicesTest, VersionAndToday) {
  EXPECT_GE(dos_.version(), 300);
  DosDate today = dos_.today();
  EXPECT_GE(today.year, 2024);
  EXPECT_TRUE(today.month >= 1 && today.month <= 12);
  EXPECT_TRUE(today.day >= 1 && today.day <= 31);
}

TEST_F(PosixDosServicesTest, MapViewShowsTheFileWithWhatIsStillBuffered) {
  TextFile handle = 0;
  ASSERT_EQ(dos_.create("C:\\DATA", 0, &handle), kDosOk);
  MappedView view;
  ASSERT_EQ(dos_.map_view(handle, &view), kDosOk);
  EXPECT_EQ(view.size, 0u);
  uint32_t done = 0;
  ASSERT_EQ(dos_.write(handle, "records", 7, &done), kDosOk);
  ASSERT_EQ(dos_.map_view(handle, &view), kDosOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), view.size), "records");
  EXPECT_EQ(dos_.close(handle), kDosOk);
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

}  // namespace
}  // namespace talvorin
