/*
 * Runs read_pcboard_dat on PCBOARD.DAT files written to a temporary directory that is mapped as
 * drive C, and checks what it leaves in the global pcb_options, on the console and in open
 * handles. A test builds its bytes, often with dat_file, and passes them to read, which writes the
 * file and calls read_name. Faults are planned on faulty_ before the read they are meant for. Call
 * counts and console output add up over all reads of one test, so tests that read more than once
 * either clear the console or expect the joined text.
 */
#include "pcboard/pcboard_dat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "config/settings.h"
#include "host/native_host.h"
#include "pcboard/pcb_options.h"
#include "support/faulty_dos_services.h"
#include "support/string_console.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const std::string kName = "C:\\PCB\\PCBOARD.DAT";
const std::string kLoading = "\r\nLoading PCBOARD.DAT options...";
const std::string kVersion = "*** PCBoard Version 14.5 & 15.0 data file ***";

// count lines of CR LF text; line 1 and any others as given, the rest "x".
std::string dat_file(const std::map<int, std::string>& lines, int count = 200) {
  std::string bytes;
  for (int number = 1; number <= count; ++number) {
    auto given = lines.find(number);
    if (given != lines.end()) {
      bytes += given->second;
    } else {
      bytes += number == 1 ? kVersion : "x";
    }
    bytes += "\r\n";
  }
  return bytes;
}

std::string fixture(const std::string& name) {
  return read_whole_file(std::string(TALVORIN_SOURCE_DIR) + "/tests/pcboard/data/" + name);
}

// PCBOARD.DAT in a fresh directory reached as C:\PCB.
class PcboardDatTest : public ::testing::Test {
 protected:
  // faulty_ passes calls on to the native services except where a test plans a fault. pcb_options
  // and settings are globals, so they are reset here; otherwise one test's values would show up in
  // the next.
  PcboardDatTest() : faulty_(make_native_dos_services()) {
    dir_.make_dir("pcb");
    faulty_.map_drive('C', dir_.path(), "");
    pcb_options = PcbOptions();
    // Not there: the explanations name it as given.
    settings = Settings();
    settings.config_file = "BOARD.CFG";
  }

  // Replaces the file on each call, so a test can read several contents in turn. Neither
  // pcb_options nor the console is reset in between.
  bool read(const std::string& bytes) {
    dir_.write_file("pcb/PCBOARD.DAT", bytes);
    return read_name(kName);
  }

  // Each call gets a new Machine over the same services and console, which is why counts and
  // output carry on from read to read.
  bool read_name(const std::string& name) {
    Machine machine{faulty_, console_};
    return read_pcboard_dat(machine, Text(name));
  }

  // Declared first and so destroyed last: the directory outlives the services that map drive C to
  // it.
  ScopedTempDir dir_;
  FaultyDosServices faulty_;
  StringConsole console_;
};

struct SampleCase {
  std::string file;
  std::string cnames_file;
  uint16_t highest_conf;
};

class RealSampleTest : public PcboardDatTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(RealSampleTest, TakesLines31And108) {
  std::string bytes = fixture(GetParam().file);
  // An empty sample would be refused as a wrong version; stopping here shows the real cause.
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(read(bytes));
  EXPECT_EQ(pcb_options.cnames_file.str(), GetParam().cnames_file);
  EXPECT_EQ(pcb_options.highest_conf, GetParam().highest_conf);
  EXPECT_EQ(console_.output(), kLoading);
  EXPECT_EQ(faulty_.open_handles(), 0);
}

// The samples have LF line ends; DOS wrote CR LF.
TEST_P(RealSampleTest, TakesTheSameLinesWithCrLf) {
  std::string crlf;
  for (char byte : fixture(GetParam().file)) {
    if (byte == '\n') crlf += '\r';
    crlf += byte;
  }
  ASSERT_TRUE(read(crlf));
  EXPECT_EQ(pcb_options.cnames_file.str(), GetParam().cnames_file);
  EXPECT_EQ(pcb_options.highest_conf, GetParam().highest_conf);
}

// Test names may not contain dots, so the part before the first one is used:
// "FIDOUTIL.PCBOARD.DAT" becomes "FIDOUTIL".
INSTANTIATE_TEST_SUITE_P(
    Samples, RealSampleTest,
    ::testing::Values(SampleCase{"FIDOUTIL.PCBOARD.DAT", "D:\\TEST\\PCB\\MAIN\\CNAMES.@@@", 800},
                      SampleCase{"PCBFILER.PCBOARD.DAT", "D:\\PCB\\MAIN\\LCLCNAME.@@@", 8000},
                      SampleCase{"ZMODEM.PCBOARD.DAT", "X:\\FIDOINFO\\CNAMES.@@@", 800},
                      SampleCase{"DEFAULT.PCBOARD.DAT", "D:\\PCB\\MAIN\\LCLCNAME.@@@", 2}),
    [](const auto& info) { return info.param.file.substr(0, info.param.file.find('.')); });

struct VersionCase {
  std::string name;
  std::string line;
  bool accepted;
};

class VersionLineTest : public PcboardDatTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionLineTest, Needs14Point5) {
  EXPECT_EQ(read(dat_file({{1, GetParam().line}})), GetParam().accepted);
  EXPECT_EQ(console_.output(), GetParam().accepted
                                   ? kLoading
                                   : kLoading + "\r\nError, incorrect PCBoard(tm) version.");
  EXPECT_EQ(faulty_.open_handles(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, VersionLineTest,
    ::testing::Values(VersionCase{"Plain", "14.5", true},
                      VersionCase{"TextAround", "PCBoard v14.5a", true},
                      VersionCase{"FourteenFifty", "14.50", true}, VersionCase{"Empty", "", false},
                      VersionCase{"Comma", "14,5", false}, VersionCase{"Other", "15.0", false},
                      // Only the first 254 characters are line 1.
                      VersionCase{"Beyond254", std::string(260, ' ') + "14.5", false}),
    [](const auto& info) { return info.param.name; });

struct LineCase {
  std::string name;
  std::string line31;
  std::string line108;
  std::string cnames_file;
  uint16_t highest_conf;
};

class OptionLinesTest : public PcboardDatTest, public ::testing::WithParamInterface<LineCase> {};

// Blanks and tabs around both values are dropped, and ".@@@" is added to the name even when it is
// empty.
TEST_P(OptionLinesTest, TrimsAndReads) {
  ASSERT_TRUE(read(dat_file({{31, GetParam().line31}, {108, GetParam().line108}})));
  EXPECT_EQ(pcb_options.cnames_file.str(), GetParam().cnames_file);
  EXPECT_EQ(pcb_options.highest_conf, GetParam().highest_conf);
}

// The number is read up to the first character that does not belong to it and kept in 16 bits:
// 70000 - 65536 = 4464, and -1 becomes 65535.
INSTANTIATE_TEST_SUITE_P(
    Lines, OptionLinesTest,
    ::testing::Values(
        LineCase{"Plain", "C:\\PCB\\CNAMES", "15", "C:\\PCB\\CNAMES.@@@", 15},
        LineCase{"Blanks", " \t C:\\PCB\\CNAMES  ", " 15 ", "C:\\PCB\\CNAMES.@@@", 15},
        LineCase{"TextAfterNumber", "C:\\CNAMES", "15 conferences", "C:\\CNAMES.@@@", 15},
        LineCase{"Empty", "", "", ".@@@", 0}, LineCase{"Low16Bits", "A", "70000", "A.@@@", 4464},
        LineCase{"Negative", "A", "-1", "A.@@@", 65535},
        // 45 characters in all: a name of 42 keeps ".@@", one of 45 nothing.
        LineCase{"SuffixCut", std::string(42, 'N'), "1", std::string(42, 'N') + ".@@", 1},
        LineCase{"NameCut", std::string(200, 'N'), "1", std::string(45, 'N'), 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(PcboardDatTest, ShortFilesReadMissingLinesAsEmpty) {
  ASSERT_TRUE(read(kVersion));
  EXPECT_EQ(pcb_options.cnames_file.str(), ".@@@");
  EXPECT_EQ(pcb_options.highest_conf, 0);

  ASSERT_TRUE(read(dat_file({{31, "C:\\CN"}}, 50)));
  EXPECT_EQ(pcb_options.cnames_file.str(), "C:\\CN.@@@");
  EXPECT_EQ(pcb_options.highest_conf, 0);
  EXPECT_EQ(console_.output(), kLoading + kLoading);
}

// PCBoard's own file is never this short: the run goes on, with a warning
// that says after which line the file ends.
TEST_F(PcboardDatTest, FileEndingBeforeLine108IsWarnedOf) {
  // The number is the line the warning must name as the last one. A last line counts even without
  // its line end, so 107 full lines and "15" make 108.
  const std::pair<std::string, int> cases[] = {
      {kVersion, 1},  // no line end after the last line
      {kVersion + "\r\n", 1},
      {dat_file({}, 30), 30},
      {dat_file({}, 107), 107},
      {dat_file({}, 108), 0},         // 0: no warning
      {dat_file({}, 107) + "15", 0},  // line 108 without its line end
      {dat_file({}, 179), 0},
  };
  // Notes show the DOS name followed by the host path it leads to.
  const std::string shown = kName + " (" + faulty_.locate(kName).path + ")";
  for (const auto& [bytes, lines] : cases) {
    console_.clear();
    ASSERT_TRUE(read(bytes)) << lines;
    if (lines == 0) {
      EXPECT_EQ(console_.notes(), "");
      continue;
    }
    std::string before = lines < 31 ? "line 31 (the CNAMES file) and line 108" : "line 108";
    EXPECT_EQ(console_.notes(),
              "talvorin: warning: " + shown + " ends after line " + std::to_string(lines) +
                  ", before " + before +
                  " (the highest conference number), which read as empty: a build takes the "
                  "main board alone.\n"
                  "talvorin: warning: check that PCBOARD= in BOARD.CFG names PCBoard's whole "
                  "PCBOARD.DAT.\n");
  }
}

// The version check quotes line 1 as it reads, a long line cut; its control
// bytes are written out, as in every note.
TEST_F(PcboardDatTest, WrongVersionQuotesLine1) {
  // Byte 1 is written as \x01 and escape as \e, while a tab stays as it is. Of 100 characters the
  // first 60 are quoted, followed by "...".
  const std::pair<std::string, std::string> cases[] = {
      {"PCBoard 15.0", "reads \"PCBoard 15.0\""},
      {"", "is empty"},
      {"\x01\x1b[2J15.0\t", "reads \"\\x01\\e[2J15.0\t\""},
      {std::string(100, 'V'), "reads \"" + std::string(60, 'V') + "...\""},
  };
  for (const auto& [line, said] : cases) {
    console_.clear();
    EXPECT_FALSE(read(dat_file({{1, line}})));
    EXPECT_EQ(console_.notes(),
              "talvorin: line 1 of " + kName + " (" + faulty_.locate(kName).path + ") " + said +
                  ", without \"14.5\".\n"
                  "talvorin: the program reads the PCBOARD.DAT of PCBoard 14.5 only: check that "
                  "PCBOARD= in BOARD.CFG names it.\n");
  }
}

// A line of 300 characters reads as two lines (254, the 255th lost, then 45),
// so file line 30 is read as line 31 and file line 107 as line 108.
TEST_F(PcboardDatTest, LongLineShiftsTheNumbering) {
  ASSERT_TRUE(read(dat_file(
      {{5, std::string(300, 'L')}, {30, "SHIFTED"}, {31, "C:\\CN"}, {107, "7"}, {108, "8"}})));
  EXPECT_EQ(pcb_options.cnames_file.str(), "SHIFTED.@@@");
  EXPECT_EQ(pcb_options.highest_conf, 7);
}

TEST_F(PcboardDatTest, LinesAfter179AreNotRead) {
  ASSERT_TRUE(read(dat_file({}, 179)));
  // The first pass measures how many reads a file of exactly 179 lines takes.
  int reads = faulty_.calls(DosService::kRead);
  // Call numbers count from the start of the test, so the fault begins one read after the second
  // pass has used the same number. Reading even one line more of the 400 would hit it.
  faulty_.fail_from(DosService::kRead, faulty_.calls(DosService::kRead) + reads + 1,
                    kDosGeneralFailure);
  EXPECT_TRUE(read(dat_file({}, 400)));
}

TEST_F(PcboardDatTest, MissingNameGivesDoesNotExist) {
  dir_.make_dir("pcb/DIR.DAT");
  // In turn: no name, no such file, no such directory, a wildcard, a directory and a drive that is
  // not mapped.
  for (const std::string name : {"", "C:\\PCB\\NONE.DAT", "C:\\NODIR\\PCBOARD.DAT",
                                 "C:\\PCB\\*.DAT", "C:\\PCB\\DIR.DAT", "Q:\\PCBOARD.DAT"}) {
    console_.clear();
    EXPECT_FALSE(read_name(name)) << name;
    EXPECT_EQ(console_.output(), "\r\nError, PCBOARD.DAT filename does not exist.") << name;
  }
  // All these names are turned down before an open is tried.
  EXPECT_EQ(faulty_.calls(DosService::kOpen), 0);
}

TEST_F(PcboardDatTest, OpenFailureIsReported) {
  // DOS error 32, which the message shows in decimal.
  faulty_.fail_once(DosService::kOpen, 1, kDosSharingViolation);
  EXPECT_FALSE(read(dat_file({})));
  EXPECT_EQ(console_.output(), "\r\nError opening " + kName + ", #32.");
}

// Every read or seek of lines 1 to 179 is checked: the file is closed and
// the failure reported.
TEST_F(PcboardDatTest, EveryReadFailureIsReported) {
  // Two lines more than are read, so the end of the file plays no part in the counts.
  const std::string bytes = dat_file({{31, "C:\\CN"}}, 181);
  for (DosService service : {DosService::kRead, DosService::kSeek}) {
    int before = faulty_.calls(service);
    // A pass without faults that only counts the calls; its result is not needed.
    read(bytes);
    int count = faulty_.calls(service) - before;
    ASSERT_GT(count, 179);
    // Tries calls 1, 8, 15 and so on, which spreads the faults over the whole read without a run
    // for each call.
    for (int nth = 1; nth <= count; nth += 7) {
      console_.clear();
      faulty_.clear_faults();
      // The fault is set relative to the calls made so far, since the count goes on through all
      // passes.
      faulty_.fail_once(service, faulty_.calls(service) + nth, kDosAccessDenied);
      EXPECT_FALSE(read(bytes)) << dos_service_name(service) << " " << nth;
      EXPECT_EQ(console_.output(), kLoading + "\r\nError reading " + kName + ", #5.")
          << dos_service_name(service) << " " << nth;
      EXPECT_EQ(faulty_.open_handles(), 0);
    }
  }
}

// The options have been taken by the time the file is closed, so a failed close does not make the
// read fail.
TEST_F(PcboardDatTest, CloseFailureIsIgnored) {
  faulty_.fail_once(DosService::kClose, 1, kDosGeneralFailure);
  EXPECT_TRUE(read(dat_file({})));
}

// None of these may crash or hang.
TEST_F(PcboardDatTest, BadInput) {
  std::string binary;
  // 131 is odd, so each run of 256 bytes holds every byte value once, among them NUL, CR, LF and
  // the DOS end-of-file mark 0x1A.
  for (int i = 0; i < 8192; ++i) binary += static_cast<char>((i * 131 + 7) & 0xFF);
  std::string nuls(2000, '\0');
  EXPECT_FALSE(read(binary));
  EXPECT_FALSE(read(nuls));
  EXPECT_FALSE(read(""));
  EXPECT_FALSE(read(std::string(100000, 'z')));
  EXPECT_EQ(console_.output(), kLoading + "\r\nError, incorrect PCBoard(tm) version." + kLoading +
                                   "\r\nError, incorrect PCBoard(tm) version." + kLoading +
                                   "\r\nError, incorrect PCBoard(tm) version." + kLoading +
                                   "\r\nError, incorrect PCBoard(tm) version.");
  // A version line and then noise: read through, whatever the lines hold.
  EXPECT_TRUE(read(kVersion + "\r\n" + binary + nuls + std::string(100000, 'z')));
  EXPECT_EQ(faulty_.open_handles(), 0);
}

}  // namespace
}  // namespace talvorin
