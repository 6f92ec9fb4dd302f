#include "host/windows/windows_dos_services.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "dos/file_copy.h"
#include "dos/replace_folders.h"
#include "host/windows/windows_errors.h"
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

// Hidden and system files are found only when asked for, as DOS finds
// them, and a wildcard matches.
TEST_F(WindowsDosServicesTest, FindFirstFollowsTheDosAttributeRule) {
  temp_.write_file("PLAIN", "");
  temp_.write_file("HIDDEN", "");
  temp_.write_file("SYSTEM", "");
  set_attributes("HIDDEN", FILE_ATTRIBUTE_HIDDEN);
  set_attributes("SYSTEM", FILE_ATTRIBUTE_SYSTEM);
  struct Case {
    const char* file;
    uint8_t attribute;
    FileError expected;
  };
  const Case cases[] = {
      {"HIDDEN", 0, kDosFileNotFound},
      {"HIDDEN", kAttributeHidden, kDosOk},
      {"SYSTEM", 0, kDosFileNotFound},
      {"SYSTEM", kAttributeSystem, kDosOk},
      {"P*", 0, kDosOk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_.find_first(name(c.file), c.attribute), c.expected)
        << c.file << " " << int{c.attribute};
  }
  for (const char* file : {"HIDDEN", "SYSTEM"}) set_attributes(file, FILE_ATTRIBUTE_NORMAL);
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

// Words that are no date are refused: Windows cannot hold them.
TEST_F(WindowsDosServicesTest, ATimeThatIsNoDateIsRefused) {
  TextFile handle = create("G");
  EXPECT_EQ(dos_.set_time(handle, DosFileTime{0, 13 << 5 | 1}), kDosGeneralFailure);  // month 13
  dos_.close(handle);
}
// The Windows name of a file of the temporary folder.
std::string windows_name(const ScopedTempDir& dir, std::string_view file) {
  std::string name = dir.file(file);
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

// A hard link is a second name of the file; a replacing file takes the old
// one's attributes, but for the archive bit, which says it is new.
TEST_F(WindowsDosServicesTest, HardLinksAndKeptAttributes) {
  temp_.write_file("MENU", "old");
  temp_.write_file("NEW", "new");
  FileIdentity menu;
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
  SetFileAttributesA(old_file.c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesA(windows_name(temp_, "NEW").c_str(), FILE_ATTRIBUTE_NORMAL);
}
// The host paths of what a name leads to are the name's own, its drive
// mapped; a drive mapped to a folder that is not there is the missing
// folder.
TEST_F(WindowsDosServicesTest, LocateGivesTheNamesOwnPaths) {
  temp_.make_dir("c/pcb");
  temp_.write_file("c/pcb/cnfn", "menu");
  dos_.map_drive('C', temp_.file("c"), "");
  const std::string base = windows_name(temp_, "");
  HostPlace place = dos_.locate("C:\\PCB\\CNFN");
  EXPECT_EQ(place.reach, HostPlace::Reach::kFound);
  EXPECT_EQ(place.path, base + "c\\PCB\\CNFN");
  place = dos_.locate("C:/PCB/TALVORIN/CNAMES.DBF");
  EXPECT_EQ(place.reach, HostPlace::Reach::kNoFolder);
  EXPECT_EQ(place.folder, base + "c\\PCB\\TALVORIN");
  dos_.map_drive('E', temp_.file("gone"), "");
  HostPlace gone = dos_.locate("E:\\PCB\\PCBOARD.DAT");
  EXPECT_EQ(gone.reach, HostPlace::Reach::kNoFolder);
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
  ReplaceFolders folders(dos_, [](const Note&) {});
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
