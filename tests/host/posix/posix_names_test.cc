#include <gtest/gtest.h>

#include <string>

#include "host/posix/posix_dos_services.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

class PosixNamesTest : public ::testing::Test {
 protected:
  PosixNamesTest() { dos_.map_drive('C', dir_.path(), ""); }

  // The bytes of the file a DOS name opens, or the DOS error as "#n".
  std::string contents(std::string_view name) {
    TextFile handle = 0;
    FileError error = dos_.open(name, 0x20, &handle);
    // Not "#" + ...: GCC 12 at -O2 warns falsely (-Wrestrict).
    if (error != kDosOk) return std::string(1, '#').append(std::to_string(error));
    char buffer[64];
    uint32_t done = 0;
    dos_.read(handle, buffer, sizeof buffer, &done);
    dos_.close(handle);
    return std::string(buffer, done);
  }

  ScopedTempDir dir_;
  PosixDosServices dos_;
};

// Separators run together, and a name right after the drive letter starts
// at the drive's folder.
TEST_F(PosixNamesTest, DoubledSeparatorsAndADriveWithoutOne) {
  dir_.make_dir("pcb/main");
  dir_.write_file("pcb/main/cnames.@@@", "data");
  for (const char* name : {"c:\\Pcb/MAIN\\\\CNames.@@@", "C:PCB\\MAIN\\CNAMES.@@@"}) {
    EXPECT_EQ(contents(name), "data") << name;
  }
}

TEST_F(PosixNamesTest, ExactNameFirstThenFirstCaseVariantInByteOrder) {
  dir_.write_file("read.me", "lower");
  dir_.write_file("Read.me", "mixed");
  dir_.write_file("READ.ME", "upper");
  EXPECT_EQ(contents("C:\\read.me"), "lower");
  EXPECT_EQ(contents("C:\\Read.me"), "mixed");
  // No exact match: "READ.ME" < "Read.me" < "read.me".
  EXPECT_EQ(contents("C:\\rEAD.ME"), "upper");
}

TEST_F(PosixNamesTest, OnlyAsciiLettersIgnoreCase) {
  dir_.write_file("caf\xe9", "x");
  EXPECT_EQ(contents("C:\\CAF\xc9"), "#2");
  EXPECT_EQ(contents("C:\\CAF\xe9"), "x");
}

// A drive without a DRIVE line leads nowhere on a host without drives.
TEST_F(PosixNamesTest, UnmappedDrivesAndNamesNoFolderHolds) {
  dir_.write_file("file", "x");
  dir_.make_dir("sub");
  struct Case {
    const char* name;
    FileError error;
  };
  const Case cases[] = {
      {"D:\\FILE", 3},
      {"1:\\FILE", 3},
      {"C:\\SUB\\MISSING\\", 3},
  };
  for (const Case& c : cases) {
    TextFile handle = 99;
    EXPECT_EQ(dos_.open(c.name, 0, &handle), c.error) << c.name;
    EXPECT_EQ(handle, 0) << c.name;
  }
  TextFile handle = 0;
  EXPECT_EQ(dos_.create_new("D:\\NEW.TXT", 0, &handle), 3);
  EXPECT_EQ(dos_.find_first("D:\\FILE", 0), 3);
  std::string long_name(300, 'A');
  EXPECT_EQ(dos_.open("C:\\" + long_name, 0, &handle), 3);
}

TEST_F(PosixNamesTest, DriveMapTakesEitherCaseAndCanBeUndone) {
  dir_.write_file("x.txt", "x");
  dos_.map_drive('c', "", "");
  EXPECT_EQ(contents("C:\\X.TXT"), "#3");
  dos_.map_drive('D', dir_.file("nowhere"), "");
  EXPECT_EQ(contents("D:\\X.TXT"), "#3");
  dos_.map_drive('e', dir_.path(), "");
  EXPECT_EQ(contents("E:\\X.TXT"), "x");
  EXPECT_EQ(contents("e:x.txt"), "x");
}

TEST_F(PosixNamesTest, NamesWithoutDriveAreHostPaths) {
  dir_.write_file("x.txt", "x");
  EXPECT_EQ(contents(dir_.file("X.TXT")), "x");
  ScopedCurrentDirectory here(dir_.path());
  EXPECT_EQ(contents("X.TXT"), "x");
}

struct LocateCase {
  const char* name;
  HostPlace::Reach reach;
  const char* path;    // relative to the drive's folder; "" for none
  const char* folder;  // the same
  bool is_folder = false;
};

// The host paths of what a name leads to: the folders and file that are
// there in the case found, the rest as the name has it.
TEST_F(PosixNamesTest, LocateGivesTheHostPathsInTheCaseFound) {
  using Reach = HostPlace::Reach;
  dir_.make_dir("pcb/gen");
  dir_.write_file("pcb/cnfn", "menu");
  const LocateCase cases[] = {
      {"C:\\PCB\\CNFN", Reach::kFound, "/pcb/cnfn", ""},
      {"C:\\", Reach::kFound, "", "", true},
      {"C:\\PCB\\TALVORIN\\CNAMES.DBF", Reach::kNoFolder, "/pcb/TALVORIN/CNAMES.DBF",
       "/pcb/TALVORIN"},
      {"C:\\PCB\\TALVORIN\\", Reach::kNoFolder, "/pcb/TALVORIN", "/pcb/TALVORIN"},
      {"D:\\PCB\\CNFN", Reach::kUnmappedDrive, "", ""},
  };
  for (const LocateCase& c : cases) {
    HostPlace place = dos_.locate(c.name);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(place.reach, c.reach);
    if (c.reach != Reach::kUnmappedDrive) {
      EXPECT_EQ(place.path, dir_.path() + c.path);
    }
    if (*c.folder != '\0') {
      EXPECT_EQ(place.folder, dir_.path() + c.folder);
    }
    EXPECT_EQ(place.is_folder, c.is_folder);
  }
  HostPlace unmapped = dos_.locate("d:\\PCB");
  EXPECT_EQ(unmapped.drive, 'D');
  EXPECT_EQ(unmapped.drive_folder, "");
  HostPlace mapped = dos_.locate("C:\\PCB");
  EXPECT_EQ(mapped.drive, 'C');
  EXPECT_EQ(mapped.drive_folder, dir_.path());
}

// A drive mapped to a folder that is not there: the missing folder is the
// drive's own.
TEST_F(PosixNamesTest, LocateOnADriveMappedToNowhere) {
  dos_.map_drive('E', dir_.file("gone"), "");
  HostPlace place = dos_.locate("E:\\PCB\\PCBOARD.DAT");
  EXPECT_EQ(place.reach, HostPlace::Reach::kNoFolder);
  EXPECT_EQ(place.folder, dir_.file("gone"));
  EXPECT_EQ(place.drive_folder, dir_.file("gone"));
  EXPECT_EQ(place.path, dir_.file("gone") + "/PCB/PCBOARD.DAT");
}

// A relative DRIVE folder is taken from the folder of the configuration
// file as the program finds it, whatever the case it was named in.
TEST_F(PosixNamesTest, RelativeDriveFoldersFromTheConfigurationFile) {
  dir_.make_dir("site/etc");
  dir_.make_dir("site/c/pcb");
  dir_.write_file("site/c/pcb/file", "c");
  dir_.write_file("site/etc/t.cfg", "");
  const std::string config = dir_.file("SITE/ETC/T.CFG");
  struct Mapping {
    const char* folder;
    std::string relative_to;
    const char* found;
  };
  const Mapping cases[] = {
      {"../c", config, "c"},
      {"./../c/", config, "c"},
      {"..", config, "#3"},  // D:\PCB\FILE is site/pcb/file, which is not there
      {".", dir_.file("site/c/pcb/x.cfg"), "#3"},
      {"site/c", "", "c"},  // from the current directory
      {"site/c", "ELSEWHERE.CFG", "c"},
  };
  ScopedCurrentDirectory here(dir_.path());
  for (const Mapping& c : cases) {
    dos_.map_drive('D', c.folder, c.relative_to);
    EXPECT_EQ(contents("D:\\PCB\\FILE"), c.found) << c.folder << " from " << c.relative_to;
  }
  dos_.map_drive('D', ".", config);
  EXPECT_EQ(dos_.locate("D:\\T.CFG").path, dir_.file("site/etc/t.cfg"));
  dos_.map_drive('D', dir_.file("site/c"), config);
  EXPECT_EQ(contents("D:\\PCB\\FILE"), "c");
}

}  // namespace
}  // namespace talvorin
