#include "host/windows/windows_dos_services.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "dos/file_copy.h"
#include "dos/replace_folders.h"
#include "host/windows/windows_errors.h"
#include "host/windows/windows_file.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

constexpr uint8_t kRead = 0;
constexpr uint8_t kWrite = 1;
constexpr uint8_t kReadWrite = 2;
constexpr uint8_t kDenyAll = 1 << 4;
constexpr uint8_t kDenyWrite = 2 << 4;
constexpr uint8_t kDenyRead = 3 << 4;
constexpr uint8_t kDenyNone = 4 << 4;

class WindowsDosServicesTest : public ::testing::Test {
 protected:
  std::string name(std::string_view file) const { return temp_.file(file); }

  TextFile open(std::string_view file, uint8_t mode) {
    TextFile handle = 0;
    EXPECT_EQ(dos_.open(name(file), mode, &handle), kDosOk) << file;
    return handle;
  }
  TextFile create(std::string_view file) {
    TextFile handle = 0;
    EXPECT_EQ(dos_.create(name(file), 0, &handle), kDosOk) << file;
    return handle;
  }
  FileError open_error(std::string_view file, uint8_t mode) {
    TextFile handle = 0;
    FileError error = dos_.open(name(file), mode, &handle);
    if (error == kDosOk) dos_.close(handle);
    return error;
  }
  void write(TextFile handle, std::string_view bytes) {
    uint32_t done = 0;
    ASSERT_EQ(dos_.write(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), &done), kDosOk);
    ASSERT_EQ(done, bytes.size());
  }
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
  void set_attributes(std::string_view file, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesA(name(file).c_str(), attributes)) << file;
  }

  ScopedTempDir temp_;
  WindowsDosServices dos_;
};

TEST(WindowsErrorsTest, GetLastErrorNumbersAreDosNumbers) {
  struct Case {
    unsigned long windows;
    FileError dos;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, 2},
      {ERROR_PATH_NOT_FOUND, 3},
      {ERROR_TOO_MANY_OPEN_FILES, 4},
      {ERROR_ACCESS_DENIED, 5},
      {ERROR_INVALID_HANDLE, 6},
      {ERROR_WRITE_PROTECT, 19},
      {ERROR_GEN_FAILURE, 31},
      {ERROR_SHARING_VIOLATION, 32},
      {ERROR_LOCK_VIOLATION, 33},
      {ERROR_HANDLE_DISK_FULL, 39},
      {ERROR_FILE_EXISTS, 80},
      // Later numbers with a DOS meaning.
      {ERROR_DISK_FULL, 39},
      {1295, 39} /* quota */,
      {ERROR_FILE_TOO_LARGE, 39},
      {ERROR_ALREADY_EXISTS, 80},
      {ERROR_INVALID_NAME, 3},
      {ERROR_FILENAME_EXCED_RANGE, 3},
      {ERROR_DIRECTORY, 3},
      {ERROR_INVALID_DRIVE, 3},
      {ERROR_USER_MAPPED_FILE, 32},
      {ERROR_NEGATIVE_SEEK, 131},
      // Nothing a DOS program knows.
      {ERROR_NOT_ENOUGH_QUOTA, 31},
      {ERROR_IO_DEVICE, 31},
      {0, 31},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_error_from_windows(c.windows), c.dos) << c.windows;
  }
}

TEST(WindowsNamesTest, MappedDriveLettersBecomeTheirFolder) {
  WindowsDosServices dos;
  dos.map_drive('c', "D:\\dosbox\\c\\", "");
  dos.map_drive('E', "relative/e", "");
  dos.map_drive('F', "G:\\", "");
  struct Case {
    const char* dos;
    const char* host;
  };
  const Case cases[] = {
      {"C:\\PCB\\PCBOARD.DAT", "D:\\dosbox\\c\\PCB\\PCBOARD.DAT"},
      {"c:/pcb/cnames.@@@", "D:\\dosbox\\c\\pcb\\cnames.@@@"},
      {"C:PCB\\CNFN", "D:\\dosbox\\c\\PCB\\CNFN"},
      {"C:", "D:\\dosbox\\c"},
      {"E:\\X", "relative\\e\\X"},
      {"F:\\X", "G:\\X"},
      // Unmapped: the host's own drive, or no drive at all.
      {"D:\\PCB\\X", "D:\\PCB\\X"},
      {"PCB/GEN/CNFN", "PCB\\GEN\\CNFN"},
      {"\\PCB\\X", "\\PCB\\X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos.host_name(c.dos), c.host) << c.dos;
  }
  dos.map_drive('C', "", "");
  EXPECT_EQ(dos.host_name("C:\\PCB"), "C:\\PCB");
}

// A relative folder is taken from the configuration file's folder; a
// folder with a drive or a root is taken as it stands.
TEST(WindowsNamesTest, RelativeDriveFoldersFromTheConfigurationFile) {
  WindowsDosServices dos;
  struct Case {
    const char* folder;
    const char* relative_to;
    const char* host;
  };
  const Case cases[] = {
      {"c", "D:\\BBS\\TALVORIN.CFG", "D:\\BBS\\c\\X"},
      {"..\\dosbox\\c", "D:/BBS/TALVORIN.CFG", "D:\\BBS\\..\\dosbox\\c\\X"},
      {"c", "TALVORIN.CFG", "c\\X"},
      {"c", "", "c\\X"},
      {"E:\\c", "D:\\BBS\\TALVORIN.CFG", "E:\\c\\X"},
      {"\\c", "D:\\BBS\\TALVORIN.CFG", "\\c\\X"},
  };
  for (const Case& c : cases) {
    dos.map_drive('C', c.folder, c.relative_to);
    EXPECT_EQ(dos.host_name("C:\\X"), c.host) << c.folder << " from " << c.relative_to;
  }
}

TEST_F(WindowsDosServicesTest, MappedDriveReachesTheFolder) {
  temp_.make_dir("c/PCB");
  temp_.write_file("c/PCB/PCBOARD.DAT", "14.5");
  dos_.map_drive('Q', temp_.file("c"), "");
  TextFile handle = 0;
  ASSERT_EQ(dos_.open("Q:\\PCB\\PCBOARD.DAT", kRead | kDenyWrite, &handle), kDosOk);
  EXPECT_EQ(read(handle, 10), "14.5");
  dos_.close(handle);
  // The host's file system knows no case, as DOS.
  EXPECT_EQ(dos_.find_first("Q:\\pcb\\pcboard.dat", 0), kDosOk);
}

TEST_F(WindowsDosServicesTest, OpenFailuresGiveDosNumbers) {
  temp_.write_file("FILE", "x");
  temp_.make_dir("DIR");
  EXPECT_EQ(open_error("MISSING", kRead), kDosFileNotFound);
  EXPECT_EQ(open_error("NODIR/FILE", kRead), kDosPathNotFound);
  EXPECT_EQ(open_error("FILE/FILE", kRead), kDosPathNotFound);
  EXPECT_EQ(open_error("DIR", kRead), kDosAccessDenied);
  EXPECT_EQ(open_error("FILE", 3), 12);
  EXPECT_EQ(open_error("FILE", 5 << 4), 12);
  TextFile handle = 7;
  EXPECT_EQ(dos_.open("", kRead, &handle), kDosFileNotFound);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(dos_.close(99), kDosInvalidHandle);
}

// With a wait, a sharing mode that refuses is tried again until the other
// handle lets go, or until the seconds have passed.
TEST_F(WindowsDosServicesTest, WaitTriesAgainUntilTheOtherLetsGo) {
  temp_.write_file("F", "x");
  WindowsDosServices other;
  TextFile held = 0;
  ASSERT_EQ(other.open(name("F"), kReadWrite | kDenyAll, &held), kDosOk);
  dos_.set_wait(1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(open_error("F", kRead | kDenyWrite), kDosSharingViolation);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(950));
  dos_.set_wait(60);
  struct Holder {
    WindowsDosServices* dos;
    TextFile handle;
  } holder{&other, held};
  HANDLE let_go = CreateThread(
      nullptr, 0,
      [](void* argument) -> DWORD {
        Sleep(500);
        auto* h = static_cast<Holder*>(argument);
        h->dos->close(h->handle);
        return 0;
      },
      &holder, 0, nullptr);
  ASSERT_NE(let_go, nullptr);
  TextFile handle = 0;
  EXPECT_EQ(dos_.open(name("F"), kRead | kDenyWrite, &handle), kDosOk);
  WaitForSingleObject(let_go, INFINITE);
  CloseHandle(let_go);
  EXPECT_EQ(dos_.close(handle), kDosOk);
  dos_.set_wait(0);
}

TEST_F(WindowsDosServicesTest, SharingModesAreWindowsOwn) {
  temp_.write_file("F", "x");
  struct Case {
    uint8_t first;
    uint8_t second;
    FileError expected;
  };
  const Case cases[] = {
      {kRead | kDenyWrite, kRead | kDenyWrite, kDosOk},
      {kRead | kDenyWrite, kRead | kDenyNone, kDosOk},
      {kRead | kDenyWrite, kReadWrite | kDenyNone, kDosSharingViolation},
      {kReadWrite | kDenyAll, kRead | kDenyNone, kDosSharingViolation},
      {kRead | kDenyRead, kRead | kDenyNone, kDosSharingViolation},
      {kRead | kDenyRead, kWrite | kDenyNone, kDosOk},
      {kRead | kDenyNone, kReadWrite | kDenyNone, kDosOk},
      {kRead, kReadWrite, kDosOk},  // compatibility mode takes no lock
  };
  for (const Case& c : cases) {
    TextFile first = open("F", c.first);
    EXPECT_EQ(open_error("F", c.second), c.expected) << int{c.first} << " then " << int{c.second};
    dos_.close(first);
  }
  // A file open deny-all can be neither replaced nor deleted.
  TextFile held = open("F", kReadWrite | kDenyAll);
  TextFile handle = 0;
  EXPECT_EQ(dos_.create(name("F"), 0, &handle), kDosSharingViolation);
  EXPECT_EQ(dos_.remove(name("F")), kDosSharingViolation);
  temp_.write_file("NEW", "y");
  EXPECT_EQ(dos_.replace(name("NEW"), name("F")), kDosSharingViolation);
  dos_.close(held);
  EXPECT_EQ(dos_.remove(name("F")), kDosOk);
}

TEST_F(WindowsDosServicesTest, CreateNewKeepsAnExistingFile) {
  temp_.write_file("OLD", "keep");
  temp_.make_dir("DIR");
  TextFile handle = 7;
  EXPECT_EQ(dos_.create_new(name("OLD"), 0, &handle), kDosFileExists);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(dos_.create_new(name("old"), 0, &handle), kDosFileExists);
  EXPECT_EQ(dos_.create_new(name("DIR"), 0, &handle), kDosFileExists);
  EXPECT_EQ(temp_.read_file("OLD"), "keep");
  ASSERT_EQ(dos_.create_new(name("NEW"), 0, &handle), kDosOk);
  write(handle, "new");
  EXPECT_EQ(dos_.close(handle), kDosOk);
  EXPECT_EQ(temp_.read_file("NEW"), "new");
}

TEST_F(WindowsDosServicesTest, CreateCutsAndReplacesInTheCaseFound) {
  temp_.write_file("cnfn.bak", "old contents");
  TextFile handle = create("CNFN.BAK");
  write(handle, "new");
  dos_.close(handle);
  EXPECT_EQ(temp_.list(), std::vector<std::string>{"cnfn.bak"});
  EXPECT_EQ(temp_.read_file("cnfn.bak"), "new");
}

TEST_F(WindowsDosServicesTest, ReadOnlyFilesRefuseChangeAndAllowReading) {
  temp_.write_file("RO", "data");
  set_attributes("RO", FILE_ATTRIBUTE_READONLY);
  TextFile handle = 0;
  EXPECT_EQ(open_error("RO", kWrite), kDosAccessDenied);
  EXPECT_EQ(open_error("RO", kReadWrite | kDenyAll), kDosAccessDenied);
  EXPECT_EQ(dos_.create(name("RO"), 0, &handle), kDosAccessDenied);
  EXPECT_EQ(dos_.remove(name("RO")), kDosAccessDenied);
  temp_.write_file("OTHER", "x");
  EXPECT_EQ(dos_.replace(name("OTHER"), name("RO")), kDosAccessDenied);
  handle = open("RO", kRead | kDenyWrite);
  EXPECT_EQ(read(handle, 10), "data");
  dos_.close(handle);
  uint8_t attributes = 0;
  EXPECT_EQ(dos_.get_attributes(name("RO"), &attributes), kDosOk);
  EXPECT_EQ(attributes & kAttributeReadOnly, kAttributeReadOnly);
  set_attributes("RO", FILE_ATTRIBUTE_NORMAL);

  // A file created read-only is writable through the handle that made it.
  ASSERT_EQ(dos_.create_new(name("MADE"), kAttributeReadOnly, &handle), kDosOk);
  write(handle, "abc");
  EXPECT_EQ(dos_.close(handle), kDosOk);
  EXPECT_EQ(temp_.read_file("MADE"), "abc");
  EXPECT_EQ(open_error("MADE", kWrite), kDosAccessDenied);
  set_attributes("MADE", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsDosServicesTest, FindFirstFollowsTheDosAttributeRule) {
  temp_.write_file("PLAIN", "");
  temp_.write_file("RO", "");
  temp_.write_file("HIDDEN", "");
  temp_.write_file("SYSTEM", "");
  temp_.make_dir("DIR");
  set_attributes("RO", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  set_attributes("HIDDEN", FILE_ATTRIBUTE_HIDDEN);
  set_attributes("SYSTEM", FILE_ATTRIBUTE_SYSTEM);
  struct Case {
    const char* file;
    uint8_t attribute;
    FileError expected;
  };
  const Case cases[] = {
      {"PLAIN", 0, kDosOk},
      {"plain", 0, kDosOk},
      {"RO", 0, kDosOk},
      {"HIDDEN", 0, kDosFileNotFound},
      {"HIDDEN", kAttributeHidden, kDosOk},
      {"SYSTEM", 0, kDosFileNotFound},
      {"SYSTEM", kAttributeSystem, kDosOk},
      {"DIR", 0, kDosFileNotFound},
      {"DIR", kAttributeDirectory, kDosOk},
      {"MISSING", 0, kDosFileNotFound},
      {"NODIR/FILE", 0, kDosPathNotFound},
      {"P*", 0, kDosOk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_.find_first(name(c.file), c.attribute), c.expected)
        << c.file << " " << int{c.attribute};
  }
  EXPECT_EQ(dos_.find_first("", 0), kDosFileNotFound);
  for (const char* file : {"RO", "HIDDEN", "SYSTEM"}) set_attributes(file, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsDosServicesTest, BufferedHandleSeesItsOwnWrites) {
  TextFile handle = create("F");
  write(handle, "hello world");
  EXPECT_EQ(seek(handle, kSeekEnd, 0), 11u);
  EXPECT_EQ(seek(handle, kSeekStart, 6), 6u);
  write(handle, "WORLD!");
  EXPECT_EQ(seek(handle, kSeekCurrent, 0), 12u);
  EXPECT_EQ(seek(handle, kSeekStart, 0), 0u);
  EXPECT_EQ(read(handle, 100), "hello WORLD!");
  // Past the end: nothing to read, no failure; a write there leaves a gap of zeros.
  EXPECT_EQ(seek(handle, kSeekStart, 20), 20u);
  EXPECT_EQ(read(handle, 5), "");
  write(handle, "z");
  EXPECT_EQ(seek(handle, kSeekEnd, 0), 21u);
  uint32_t position = 0;
  EXPECT_EQ(dos_.seek(handle, kSeekStart, -1, &position), kDosNegativeSeek);
  EXPECT_EQ(dos_.seek(handle, 3, 0, &position), kDosInvalidFunction);
  EXPECT_EQ(dos_.close(handle), kDosOk);
  EXPECT_EQ(temp_.read_file("F"), std::string("hello WORLD!", 12) + std::string(8, '\0') + "z");
}

TEST_F(WindowsDosServicesTest, LargeFilesCrossTheBufferInPieces) {
  std::string bytes;
  for (uint32_t i = 0; i < 3 * WindowsFile::kBufferSize + 77; ++i) {
    bytes += static_cast<char>(i * 7 % 251);
  }
  TextFile handle = create("BIG");
  // Small pieces, one larger than the buffer, then small ones again.
  uint32_t at = 0;
  for (uint32_t piece : {1000u, 70000u, 3u}) {
    write(handle, std::string_view(bytes).substr(at, piece));
    at += piece;
  }
  while (at < bytes.size()) {
    uint32_t piece = std::min<uint32_t>(4099, static_cast<uint32_t>(bytes.size()) - at);
    write(handle, std::string_view(bytes).substr(at, piece));
    at += piece;
  }
  EXPECT_EQ(dos_.close(handle), kDosOk);
  EXPECT_EQ(temp_.read_file("BIG"), bytes);

  handle = open("BIG", kRead | kDenyWrite);
  std::string back = read(handle, 548);
  back += read(handle, 2 * WindowsFile::kBufferSize);
  while (true) {
    std::string piece = read(handle, 362);
    if (piece.empty()) break;
    back += piece;
  }
  EXPECT_EQ(back, bytes);
  dos_.close(handle);
}

TEST_F(WindowsDosServicesTest, AccessModeLimitsTheHandle) {
  temp_.write_file("F", "abc");
  TextFile reader = open("F", kRead | kDenyNone);
  uint32_t done = 0;
  EXPECT_EQ(dos_.write(reader, "x", 1, &done), kDosAccessDenied);
  MappedView view;
  TextFile writer = open("F", kWrite | kDenyNone);
  char byte = 0;
  EXPECT_EQ(dos_.read(writer, &byte, 1, &done), kDosAccessDenied);
  EXPECT_EQ(dos_.map_view(writer, &view), kDosAccessDenied);
  dos_.close(writer);
  dos_.close(reader);
}

TEST_F(WindowsDosServicesTest, MapViewShowsTheBytesWrittenSoFar) {
  TextFile handle = create("T");
  MappedView view;
  EXPECT_EQ(dos_.map_view(handle, &view), kDosOk);
  EXPECT_EQ(view.size, 0u);  // an empty file: nothing to show
  write(handle, "record one");
  ASSERT_EQ(dos_.map_view(handle, &view), kDosOk);
  ASSERT_EQ(view.size, 10u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), 10), "record one");
  // Writing on while a view is there, and viewing again.
  write(handle, ", two");
  ASSERT_EQ(dos_.map_view(handle, &view), kDosOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), view.size), "record one, two");
  EXPECT_EQ(dos_.close(handle), kDosOk);
}

TEST_F(WindowsDosServicesTest, MapViewReadsACopyWhereTheFileCannotBeMapped) {
  WindowsDosServices copying(false);
  temp_.write_file("T", std::string(100000, 'z'));
  TextFile handle = 0;
  ASSERT_EQ(copying.open(name("T"), kRead | kDenyWrite, &handle), kDosOk);
  MappedView view;
  ASSERT_EQ(copying.map_view(handle, &view), kDosOk);
  ASSERT_EQ(view.size, 100000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), view.size),
            std::string(100000, 'z'));
  EXPECT_EQ(copying.close(handle), kDosOk);
}

TEST_F(WindowsDosServicesTest, TimeSetIsTheTimeTheClosedFileKeeps) {
  const DosFileTime stamp{13 << 11 | 45 << 5 | 30 / 2, (1996 - 1980) << 9 | 7 << 5 | 4};
  TextFile handle = create("F");
  write(handle, "before");
  ASSERT_EQ(dos_.set_time(handle, stamp), kDosOk);
  write(handle, " and after");
  EXPECT_EQ(dos_.close(handle), kDosOk);
  handle = open("F", kRead | kDenyWrite);
  DosFileTime got;
  ASSERT_EQ(dos_.get_time(handle, &got), kDosOk);
  EXPECT_EQ(got, stamp);
  dos_.close(handle);

  handle = create("G");
  EXPECT_EQ(dos_.set_time(handle, DosFileTime{0, 13 << 5 | 1}), kDosGeneralFailure);  // month 13
  EXPECT_EQ(dos_.get_time(99, &got), kDosInvalidHandle);
  dos_.close(handle);
}

TEST_F(WindowsDosServicesTest, HandlesRunOutAfter250) {
  temp_.write_file("F", "");
  std::vector<TextFile> handles;
  TextFile handle = 0;
  while (dos_.open(name("F"), kRead | kDenyNone, &handle) == kDosOk) handles.push_back(handle);
  EXPECT_EQ(handles.size(), 250u);
  EXPECT_EQ(handles.front(), 5);
  EXPECT_EQ(dos_.open(name("F"), kRead | kDenyNone, &handle), kDosTooManyOpenFiles);
  dos_.close(handles[3]);
  ASSERT_EQ(dos_.open(name("F"), kRead | kDenyNone, &handle), kDosOk);
  EXPECT_EQ(handle, handles[3]);  // the lowest free one
  for (TextFile h : handles) dos_.close(h);
}

// The Windows name of a file of the temporary folder.
std::string windows_name(const ScopedTempDir& dir, std::string_view file) {
  std::string name = dir.file(file);
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

TEST_F(WindowsDosServicesTest, ReplaceAndTheFilesOfAFolder) {
  temp_.make_dir("DB");
  temp_.write_file("DB/CNAMES.DBF", "old");
  temp_.make_dir("DB/~TV00009.NEW");
  const std::string made = name("DB/~TV00000.NEW");
  TextFile handle = 0;
  ASSERT_EQ(dos_.create_new(made, 0, &handle), kDosOk);
  write(handle, "new");
  dos_.close(handle);
  std::vector<std::string> names;
  ASSERT_EQ(dos_.find_files(name("DB/~tv?????.*"), &names), kDosOk);
  EXPECT_EQ(names, std::vector<std::string>{"~TV00000.NEW"}) << "folders are no files";
  EXPECT_EQ(dos_.replace(made, name("DB/CNAMES.DBF")), kDosOk);
  EXPECT_EQ(temp_.read_file("DB/CNAMES.DBF"), "new");
  ASSERT_EQ(dos_.find_files(name("DB/~TV?????.*"), &names), kDosOk);
  EXPECT_EQ(names, std::vector<std::string>{});
  // Onto a name in another case: still one file.
  ASSERT_EQ(dos_.create_new(made, 0, &handle), kDosOk);
  dos_.close(handle);
  EXPECT_EQ(dos_.replace(made, name("DB/cnames.dbf")), kDosOk);
  ASSERT_EQ(dos_.find_files(name("DB/*.DBF"), &names), kDosOk);
  EXPECT_EQ(names.size(), 1u);
  EXPECT_EQ(dos_.find_files(name("NODIR/*"), &names), kDosPathNotFound);
  EXPECT_EQ(dos_.replace(name("DB/MISSING"), name("DB/X")), kDosFileNotFound);
}

// Every name of a file is one file to the host; a replacing file takes the
// old one's attributes, but for the archive bit, which says it is new.
TEST_F(WindowsDosServicesTest, IdentifyAndKeepMetadata) {
  temp_.write_file("MENU", "old");
  temp_.write_file("NEW", "new");
  FileIdentity menu;
  FileIdentity same;
  FileIdentity other;
  ASSERT_EQ(dos_.identify(name("MENU"), &menu), kDosOk);
  ASSERT_EQ(dos_.identify(name("menu"), &same), kDosOk);
  ASSERT_EQ(dos_.identify(name("NEW"), &other), kDosOk);
  EXPECT_TRUE(menu == same);
  EXPECT_FALSE(menu == other);
  EXPECT_EQ(menu.links, 1u);
  EXPECT_EQ(dos_.identify(name("NONE"), &other), kDosFileNotFound);
  if (CreateHardLinkA(name("LINK").c_str(), name("MENU").c_str(), nullptr)) {
    ASSERT_EQ(dos_.identify(name("MENU"), &menu), kDosOk);
    EXPECT_EQ(menu.links, 2u);
  }
  const std::string old_file = windows_name(temp_, "MENU");
  ASSERT_TRUE(SetFileAttributesA(old_file.c_str(), FILE_ATTRIBUTE_HIDDEN));
  uint8_t lost = 0xFF;
  EXPECT_EQ(dos_.keep_metadata(name("MENU"), name("NEW"), &lost), kDosOk);
  EXPECT_EQ(lost, 0);
  const DWORD kept = GetFileAttributesA(windows_name(temp_, "NEW").c_str());
  EXPECT_EQ(kept & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(dos_.keep_metadata(name("NONE"), name("NEW"), &lost), kDosFileNotFound);
  EXPECT_EQ(lost, kAllMetadata);
  SetFileAttributesA(old_file.c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesA(windows_name(temp_, "NEW").c_str(), FILE_ATTRIBUTE_NORMAL);
}

struct LocateCase {
  const char* name;  // on drive C:, mapped to the temporary folder's c
  HostPlace::Reach reach;
  const char* path;    // in that folder
  const char* folder;  // the same; "" for none
  bool read_only = false;
  bool is_folder = false;
};

TEST_F(WindowsDosServicesTest, LocateFollowsTheNameAsFarAsItLeads) {
  using Reach = HostPlace::Reach;
  temp_.make_dir("c/pcb/gen");
  temp_.write_file("c/pcb/cnfn", "menu");
  temp_.write_file("c/pcb/pcboard.dat", "14.5");
  const std::string read_only = windows_name(temp_, "c/pcb/pcboard.dat");
  ASSERT_TRUE(SetFileAttributesA(read_only.c_str(), FILE_ATTRIBUTE_READONLY));
  dos_.map_drive('C', temp_.file("c"), "");
  const LocateCase cases[] = {
      {"C:\\PCB\\CNFN", Reach::kFound, "c\\PCB\\CNFN", ""},
      {"C:\\PCB\\PCBOARD.DAT", Reach::kFound, "c\\PCB\\PCBOARD.DAT", "", true},
      {"C:\\PCB\\GEN", Reach::kFound, "c\\PCB\\GEN", "", false, true},
      {"C:\\PCB\\GEN\\CNFN", Reach::kNoFile, "c\\PCB\\GEN\\CNFN", ""},
      {"C:\\PCB\\TALVORIN\\CNAMES.DBF", Reach::kNoFolder, "c\\PCB\\TALVORIN\\CNAMES.DBF",
       "c\\PCB\\TALVORIN"},
      {"C:/PCB/CNFN/X", Reach::kNotAFolder, "c\\PCB\\CNFN\\X", "c\\PCB\\CNFN"},
  };
  const std::string base = windows_name(temp_, "");
  for (const LocateCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostPlace place = dos_.locate(c.name);
    EXPECT_EQ(place.reach, c.reach);
    EXPECT_EQ(place.path, base + c.path);
    if (*c.folder != '\0') {
      EXPECT_EQ(place.folder, base + c.folder);
    }
    EXPECT_EQ(place.read_only, c.read_only);
    EXPECT_EQ(place.is_folder, c.is_folder);
    EXPECT_EQ(place.drive, 'C');
  }
  SetFileAttributesA(read_only.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(dos_.locate("").reach, Reach::kEmpty);
  // A drive mapped to a folder that is not there.
  dos_.map_drive('E', temp_.file("gone"), "");
  HostPlace gone = dos_.locate("E:\\PCB\\PCBOARD.DAT");
  EXPECT_EQ(gone.reach, Reach::kNoFolder);
  EXPECT_EQ(gone.folder, gone.drive_folder);
}

// The copy keeps its source's time as Windows holds it, to the 100 ns.
TEST_F(WindowsDosServicesTest, CopyKeepsTheSourceTimeToThe100Nanoseconds) {
  temp_.write_file("CNFN", "old menu\r\n");
  // 2001-01-01 12:00:05.1234567 UTC: an odd second and ticks DOS cannot hold.
  const uint64_t ticks = 126'227'808'051'234'567ULL;
  HANDLE file = CreateFileA(name("CNFN").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
  CloseHandle(file);
  FileError error = 0;
  ReplaceFolders folders(dos_, [](std::string_view) {});
  ASSERT_TRUE(
      copy_file(folders, Text(name("CNFN")), Text(name("CNFN.BAK")), ShareMode::kDenyWrite, &error))
      << error;
  file = CreateFileA(name("CNFN.BAK").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME copied{};
  ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &copied));
  CloseHandle(file);
  EXPECT_EQ(static_cast<uint64_t>(copied.dwHighDateTime) << 32 | copied.dwLowDateTime, ticks);
}

// A directory lock is a file of its own, held with no sharing: a second
// lock meets a sharing conflict at once, and the file goes with the lock.
TEST_F(WindowsDosServicesTest, ASecondDirectoryLockMeetsASharingConflict) {
  temp_.make_dir("DB");
  TextFile held = 0;
  ASSERT_EQ(dos_.lock_directory(name("DB"), &held), kDosOk);
  WindowsDosServices other;
  TextFile second = 0;
  EXPECT_EQ(other.lock_directory(name("DB") + "\\", &second), kDosSharingViolation);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(dos_.close(held), kDosOk);
  EXPECT_EQ(temp_.list("DB"), std::vector<std::string>{});
  ASSERT_EQ(other.lock_directory(name("DB"), &second), kDosOk);
  EXPECT_EQ(other.close(second), kDosOk);
  EXPECT_EQ(dos_.lock_directory(name("NODIR"), &held), kDosPathNotFound);
}

// A device or a pipe under a file's name is no file: refused as DOS
// refuses it, with nothing left open.
TEST_F(WindowsDosServicesTest, DevicesAndPipesAreNoFiles) {
  const std::string pipe = "\\\\.\\pipe\\talvorin-test-" + std::to_string(GetCurrentProcessId());
  // One instance of the pipe for each open that reaches it.
  std::vector<HANDLE> servers;
  for (int i = 0; i < 3; ++i) {
    servers.push_back(CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                       PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr));
    ASSERT_NE(servers.back(), INVALID_HANDLE_VALUE);
  }
  for (const std::string& device : {std::string("NUL"), pipe}) {
    SCOPED_TRACE(device);
    TextFile handle = 99;
    EXPECT_EQ(dos_.open(device, kRead | kDenyWrite, &handle), kDosAccessDenied);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(dos_.open(device, kReadWrite | kDenyNone, &handle), kDosAccessDenied);
    EXPECT_EQ(dos_.create(device, 0, &handle), kDosAccessDenied);
  }
  for (HANDLE server : servers) CloseHandle(server);
  EXPECT_EQ(dos_.open_handle_count(), 0);
}

TEST_F(WindowsDosServicesTest, APlainNameIsItsOwnTrueName) {
  temp_.write_file("CNFN", "menu");
  std::string found;
  ASSERT_EQ(dos_.true_name(name("CNFN"), &found), kDosOk);
  EXPECT_EQ(found, name("CNFN"));
  ASSERT_EQ(dos_.true_name(name("MISSING"), &found), kDosOk);
  EXPECT_EQ(found, name("MISSING"));
}

}  // namespace
}  // namespace talvorin
