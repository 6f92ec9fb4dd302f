#include <gtest/gtest.h>

#include <string>

#include "host/posix/posix_dos_services.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

class PosixNamesTest : public ::testing::Test {
 protected:
  PosixNamesTest() { dos_.map_drive('C', dir_.path()); }

  // The bytes of the file a DOS name opens, or the DOS error as "#n".
  std::string contents(std::string_view name) {
    DosHandle handle = 0;
    DosError error = dos_.open(name, 0x20, &handle);
    // Not "#" + ...: GCC 12 at -O2 warns falsely (-Wrestrict).
    if (error != kDosOk) return std::string(1, '#').append(std::to_string(error));
    char buffer[64];
    uint32_t done = 0;
    dos_.read(handle, buffer, sizeof buffer, &done);
    dos_.close(handle);
    return std::string(buffer, done);
  }

  DosError create_with(std::string_view name, std::string_view bytes) {
    DosHandle handle = 0;
    DosError error = dos_.create(name, 0, &handle);
    if (error != kDosOk) return error;
    uint32_t done = 0;
    error = dos_.write(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
    DosError closed = dos_.close(handle);
    return error != kDosOk ? error : closed;
  }

  ScopedTempDir dir_;
  PosixDosServices dos_;
};

TEST_F(PosixNamesTest, BothSeparatorsAndAnyCaseFindTheFile) {
  dir_.make_dir("pcb/main");
  dir_.write_file("pcb/main/cnames.@@@", "data");
  for (const char* name : {"C:\\PCB\\MAIN\\CNAMES.@@@", "C:/pcb/main/cnames.@@@",
                           "c:\\Pcb/MAIN\\\\CNames.@@@", "C:PCB\\MAIN\\CNAMES.@@@"}) {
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

TEST_F(PosixNamesTest, MissingPartsAndUnmappedDrives) {
  dir_.write_file("file", "x");
  dir_.make_dir("sub");
  struct Case {
    const char* name;
    DosError error;
  };
  const Case cases[] = {
      {"C:\\SUB\\MISSING.TXT", 2},
      {"C:\\NOSUCH\\FILE.TXT", 3},
      {"C:\\FILE\\INSIDE.TXT", 3},
      {"D:\\FILE", 3},
      {"1:\\FILE", 3},
      {"", 2},
      {"C:\\SUB\\MISSING\\", 3},
      {"C:\\SUB", 5},
  };
  for (const Case& c : cases) {
    DosHandle handle = 99;
    EXPECT_EQ(dos_.open(c.name, 0, &handle), c.error) << c.name;
    EXPECT_EQ(handle, 0) << c.name;
  }
  DosHandle handle = 0;
  EXPECT_EQ(dos_.create("C:\\NOSUCH\\NEW.TXT", 0, &handle), 3);
  EXPECT_EQ(dos_.create_new("D:\\NEW.TXT", 0, &handle), 3);
  EXPECT_EQ(dos_.find_first("D:\\FILE", 0), 3);
  EXPECT_EQ(dos_.remove("C:\\NOSUCH\\FILE"), 3);
  std::string long_name(300, 'A');
  EXPECT_EQ(dos_.open("C:\\" + long_name, 0, &handle), 3);
}

TEST_F(PosixNamesTest, DriveMapTakesEitherCaseAndCanBeUndone) {
  dir_.write_file("x.txt", "x");
  dos_.map_drive('c', "");
  EXPECT_EQ(contents("C:\\X.TXT"), "#3");
  dos_.map_drive('D', dir_.file("nowhere"));
  EXPECT_EQ(contents("D:\\X.TXT"), "#3");
  dos_.map_drive('e', dir_.path());
  EXPECT_EQ(contents("E:\\X.TXT"), "x");
  EXPECT_EQ(contents("e:x.txt"), "x");
}

TEST_F(PosixNamesTest, NamesWithoutDriveAreHostPaths) {
  dir_.write_file("x.txt", "x");
  EXPECT_EQ(contents(dir_.file("X.TXT")), "x");
  ScopedCurrentDirectory here(dir_.path());
  EXPECT_EQ(contents("X.TXT"), "x");
}

TEST_F(PosixNamesTest, CreatedFileTakesTheNameAsGivenUnlessACaseVariantExists) {
  ASSERT_EQ(create_with("C:\\New.Txt", "new"), kDosOk);
  dir_.write_file("cnfn.txt", "old");
  ASSERT_EQ(create_with("C:\\CNFN.TXT", "replaced"), kDosOk);
  EXPECT_EQ(dir_.list(), (std::vector<std::string>{"New.Txt", "cnfn.txt"}));
  EXPECT_EQ(dir_.read_file("cnfn.txt"), "replaced");

  DosHandle handle = 0;
  EXPECT_EQ(dos_.create_new("C:\\NEW.TXT", 0, &handle), kDosFileExists);
  EXPECT_EQ(dir_.read_file("New.Txt"), "new");
}

TEST_F(PosixNamesTest, ReplaceOntoACaseVariantLeavesNoTwin) {
  dir_.write_file("cnfn.tmp", "new");
  dir_.write_file("cnfn", "old");
  ASSERT_EQ(dos_.replace("C:\\CNFN.TMP", "C:\\CNFN"), kDosOk);
  EXPECT_EQ(dir_.list(), std::vector<std::string>{"cnfn"});
  EXPECT_EQ(dir_.read_file("cnfn"), "new");
}

}  // namespace
}  // namespace talvorin
