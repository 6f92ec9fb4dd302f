/*
 * Feeds byte strings to the configuration reader and compares what lands in the global settings,
 * what the console shows and which file handles stay open. The fixture's read() writes the bytes
 * to disk and calls read_settings through a DOS wrapper that can be told to fail a given call.
 * Table-driven suites cover single text fields and the numeric limit; plain tests cover colours,
 * drive lines, I/O failures and overlong or binary lines. Because settings outlives a test, the
 * fixture resets it first, and loops that need a clean start reset it again.
 */
#include "config/settings_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/settings.h"
#include "host/native_host.h"
#include "support/faulty_dos_services.h"
#include "support/string_console.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const std::string kName = "C:\\TALVORIN.CFG";

// A configuration file in a fresh directory reached as drive C.
class SettingsReaderTest : public ::testing::Test {
 protected:
  // The directory must exist before drive C can be mapped to it, so dir_ is declared before
  // faulty_; it is also destroyed after it.
  SettingsReaderTest() : faulty_(make_native_dos_services()) {
    faulty_.map_drive('C', dir_.path(), "");
    settings = Settings();
  }

  // Neither settings nor the console is cleared here. A test that reads more than once has to
  // reset whatever it compares exactly, or results of the earlier read show through.
  bool read(const std::string& bytes) {
    dir_.write_file("TALVORIN.CFG", bytes);
    Machine machine{faulty_, console_};
    return read_settings(machine, Text(kName));
  }

  ScopedTempDir dir_;
  FaultyDosServices faulty_;
  StringConsole console_;
};

struct TextCase {
  std::string name;
  std::string file;
  // A pointer to member, so that one test body can check whichever text field the case names.
  Text Settings::*field;
  std::string expected;
};

class SettingsTextTest : public SettingsReaderTest,
                         public ::testing::WithParamInterface<TextCase> {};

// The exact console comparison also shows that ignored lines, such as comments and unknown keys,
// add nothing to the normal output.
TEST_P(SettingsTextTest, StoresTheValue) {
  ASSERT_TRUE(read(GetParam().file));
  EXPECT_EQ((settings.*GetParam().field).str(), GetParam().expected);
  EXPECT_EQ(console_.output(), "\r\nLoading configuration file...");
}

// Longer than both spans it is used for, so the expected lengths come from the cut and not from
// the input.
const std::string k80 = std::string(80, 'x');

// "Ignored" in a case name means the whole line is dropped, so the field stays empty. Spans are
// counted in columns before trimming: in BlanksAfterEqualsCountToTheSpan five blanks use up 5 of
// the 65 columns and 60 of the 80 x remain. SORT= takes the single column 6, so a blank there
// gives an empty value even with a digit behind it. A CONFDBF value that already fills 65
// characters has no room for the backslash. The case names become test names, so they must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsTextTest,
    ::testing::Values(
        TextCase{"KeyInCapitals", "PCBOARD=C:\\PCB\\PCBOARD.DAT\r\n", &Settings::pcboard_dat,
                 "C:\\PCB\\PCBOARD.DAT"},
        TextCase{"KeyInSmallLettersValueKeepsCase", "pcboard=c:\\Pcb\\pcboard.dat\r\n",
                 &Settings::pcboard_dat, "c:\\Pcb\\pcboard.dat"},
        TextCase{"LeadingBlankIgnored", " PCBOARD=C:\\X\r\n", &Settings::pcboard_dat, ""},
        TextCase{"BlankBeforeEqualsIgnored", "PCBOARD =C:\\X\r\n", &Settings::pcboard_dat, ""},
        TextCase{"CommentIgnored", ";PCBOARD=C:\\X\r\n", &Settings::pcboard_dat, ""},
        TextCase{"UnknownKeyIgnored", "PCBOARDS=C:\\X\r\n", &Settings::pcboard_dat, ""},
        TextCase{"ValueTrimmed", "CNFN= \t C:\\PCB\\CNFN   \r\n", &Settings::cnfn_file,
                 "C:\\PCB\\CNFN"},
        TextCase{"LastOccurrenceWins", "CNFN=FIRST\r\nCNFN=SECOND\r\n", &Settings::cnfn_file,
                 "SECOND"},
        TextCase{"LastOccurrenceWinsWhenEmpty", "CNFN=FIRST\r\nCNFN=\r\n", &Settings::cnfn_file,
                 ""},
        TextCase{"LastLineWithoutLineEnd", "SORT=2\r\nCNFN=LAST", &Settings::cnfn_file, "LAST"},
        TextCase{"LfLineEnds", "CNFN=A\nBBSNAME=B\n", &Settings::bbs_name, "B"},
        TextCase{"CrLineEnds", "CNFN=A\rBBSNAME=Board\r", &Settings::bbs_name, "Board"},
        // Columns 9 to 73: 65 characters.
        TextCase{"PathCutTo65", "PCBOARD=" + std::string(70, 'P'), &Settings::pcboard_dat,
                 std::string(65, 'P')},
        TextCase{"BlanksAfterEqualsCountToTheSpan", "CNFN=     " + k80, &Settings::cnfn_file,
                 std::string(60, 'x')},
        TextCase{"BbsNameCutTo75", "BBSNAME=" + k80, &Settings::bbs_name, std::string(75, 'x')},
        TextCase{"ConfDbfGetsBackslash", "CONFDBF=C:\\PCB\\DB\r\n", &Settings::conf_dbf_dir,
                 "C:\\PCB\\DB\\"},
        TextCase{"ConfDbfKeepsBackslash", "CONFDBF=C:\\PCB\\DB\\\r\n", &Settings::conf_dbf_dir,
                 "C:\\PCB\\DB\\"},
        TextCase{"ConfDbfEmpty", "CONFDBF=\r\n", &Settings::conf_dbf_dir, ""},
        TextCase{"ConfDbfOf65GetsNone", "CONFDBF=" + std::string(65, 'D'), &Settings::conf_dbf_dir,
                 std::string(65, 'D')},
        TextCase{"SortColumnSix", "SORT=1\r\n", &Settings::sort_mode, "1"},
        TextCase{"SortBlankInColumnSix", "SORT= 1\r\n", &Settings::sort_mode, ""},
        TextCase{"SortOneCharacter", "SORT=12\r\n", &Settings::sort_mode, "1"},
        TextCase{"ListKeepsCase", "list=v\r\n", &Settings::list_mode, "v"},
        TextCase{"ColourCutToFour", "FRAMECOLOR=@X1F9\r\n", &Settings::frame_color, "@X1F"},
        TextCase{"BbsNameColour", "BBSNAMECOLOR=@X4E\r\n", &Settings::bbs_name_color, "@X4E"},
        TextCase{"NumbColour", "NUMBCOLOR=@X0B\r\n", &Settings::numb_color, "@X0B"},
        TextCase{"LegendColour", "LEGENDCOLOR=@X0A\r\n", &Settings::legend_color, "@X0A"},
        TextCase{"BracketColour", "BRACKETCOLOR=@X09\r\n", &Settings::bracket_color, "@X09"}),
    [](const auto& info) { return info.param.name; });

struct NumberCase {
  std::string name;
  std::string file;
  int16_t expected;
};

class SettingsMaxSecTest : public SettingsReaderTest,
                           public ::testing::WithParamInterface<NumberCase> {};

// The number is taken from three columns before it is converted: MAXSEC=1000 is read as "100", and
// " 5" still gives 5.
TEST_P(SettingsMaxSecTest, ReadsThreeColumns) {
  ASSERT_TRUE(read(GetParam().file));
  EXPECT_EQ(settings.max_sec, GetParam().expected);
}

// Zero, text without digits and a missing line all end as 999, while -5 is kept. The replacement
// therefore depends on the value being zero, not on its being below one.
INSTANTIATE_TEST_SUITE_P(Lines, SettingsMaxSecTest,
                         ::testing::Values(NumberCase{"Plain", "MAXSEC=20\r\n", 20},
                                           NumberCase{"ThreeCharactersOnly", "MAXSEC=1000\r\n",
                                                      100},
                                           NumberCase{"LeadingBlank", "MAXSEC= 5\r\n", 5},
                                           NumberCase{"ZeroMeansNoLimit", "MAXSEC=0\r\n", 999},
                                           NumberCase{"NoDigits", "MAXSEC=ABC\r\n", 999},
                                           NumberCase{"Negative", "MAXSEC=-5\r\n", -5},
                                           NumberCase{"SmallKey", "maxsec=12\r\n", 12},
                                           NumberCase{"Absent", "CNFN=X\r\n", 999}),
                         [](const auto& info) { return info.param.name; });

// A single named colour switches colours on, and the fields left without one get @X07, reset_color
// among them.
TEST_F(SettingsReaderTest, OneColourNamedGivesGreyForTheOthers) {
  ASSERT_TRUE(read("NAMECOLOR=@X0E\r\n"));
  EXPECT_TRUE(settings.colors_on);
  EXPECT_EQ(settings.name_color.str(), "@X0E");
  for (const Text* other :
       {&settings.frame_color, &settings.bbs_name_color, &settings.numb_color,
        &settings.legend_color, &settings.bracket_color, &settings.reset_color}) {
    EXPECT_EQ(other->str(), "@X07");
  }
}

TEST_F(SettingsReaderTest, NoColourNamedLeavesColoursOff) {
  // The second file names two colours but gives them empty or blank values, which count as not
  // named.
  for (const char* file : {"CNFN=X\r\n", "FRAMECOLOR=\r\nNAMECOLOR=    \r\n"}) {
    // Set beforehand so that the read has to clear it; a field that was empty already would prove
    // nothing.
    settings.reset_color = "@X1F";
    ASSERT_TRUE(read(file)) << file;
    EXPECT_FALSE(settings.colors_on) << file;
    for (const Text* colour : {&settings.frame_color, &settings.bbs_name_color,
                               &settings.numb_color, &settings.name_color, &settings.legend_color,
                               &settings.bracket_color, &settings.reset_color}) {
      EXPECT_TRUE(colour->empty()) << file;
    }
  }
}

// An empty file is a successful read. The 999 comes from the reader, since a fresh Settings holds
// 0 there.
TEST_F(SettingsReaderTest, EmptyFileGivesTheDefaults) {
  ASSERT_TRUE(read(""));
  EXPECT_EQ(settings.max_sec, 999);
  EXPECT_FALSE(settings.colors_on);
  EXPECT_TRUE(settings.pcboard_dat.empty());
  EXPECT_TRUE(settings.conf_dbf_dir.empty());
  EXPECT_EQ(console_.output(), "\r\nLoading configuration file...");
}

TEST_F(SettingsReaderTest, DriveLineMapsTheDrive) {
  dir_.make_dir("board");
  dir_.write_file("board/PCBOARD.DAT", "x");
  // Small letters in the key and blanks around the path are both accepted. The mapping goes into
  // the DOS services rather than into settings, so it is checked by looking up a file on drive D.
  ASSERT_TRUE(read("drived=  " + dir_.path() + "/board  \r\n"));
  uint8_t attributes = 0;
  EXPECT_EQ(faulty_.get_attributes("D:\\PCBOARD.DAT", &attributes), kDosOk);
}

TEST_F(SettingsReaderTest, MalformedDriveLinesAreIgnored) {
  for (const char* line :
       {"DRIVE=/tmp", "DRIVE1=/tmp", "DRIVEDD=/tmp", "DRIVED /tmp", " DRIVED=/"}) {
    ASSERT_TRUE(read(std::string(line) + "\r\n")) << line;
    uint8_t attributes = 0;
    EXPECT_EQ(faulty_.get_attributes("D:\\", &attributes), kDosPathNotFound) << line;
  }
}

// Open failures the real layer gives (2, 3) and those only the wrapper can
// give here (5, 32, 4 when tests run as root).
TEST_F(SettingsReaderTest, OpenFailureIsReportedAndStoresNothing) {
  for (FileError error : {kDosAccessDenied, kDosSharingViolation, kDosTooManyOpenFiles}) {
    console_.clear();
    settings = Settings();
    faulty_.clear_faults();
    // Faults are addressed by call number, so the count so far plus one means the next open, which
    // is the reader's.
    faulty_.fail_once(DosService::kOpen, faulty_.calls(DosService::kOpen) + 1, error);
    EXPECT_FALSE(read("CNFN=X\r\n"));
    EXPECT_EQ(console_.output(),
              "\r\nError opening " + kName + ", #" + std::to_string(error) + ".");
    EXPECT_TRUE(settings.cnfn_file.empty());
    // 0 is the value of a fresh Settings; 999 here would mean that the defaults were set before
    // the open had succeeded.
    EXPECT_EQ(settings.max_sec, 0);
  }
}

// Calls read_settings directly because read() would create the file first. A missing file gives 2,
// a missing directory on the way to it gives 3.
TEST_F(SettingsReaderTest, MissingFileAndDirectory) {
  dir_.make_dir("DIR.CFG");
  Machine machine{faulty_, console_};
  EXPECT_FALSE(read_settings(machine, "C:\\NONE.CFG"));
  EXPECT_FALSE(read_settings(machine, "C:\\NODIR\\NONE.CFG"));
  EXPECT_EQ(console_.output(),
            "\r\nError opening C:\\NONE.CFG, #2.\r\nError opening C:\\NODIR\\NONE.CFG, #3.");
  // The driver never gets here with a directory; the reader refuses it anyway.
  console_.clear();
  EXPECT_FALSE(read_settings(machine, "C:\\DIR.CFG"));
  EXPECT_EQ(console_.output(), "\r\nError opening C:\\DIR.CFG, #5.");
}

// "CNFN=ONE" with CR and LF is ten bytes, so at one byte for each read the eleventh read is the
// first of the second line. A change in how the reader fetches bytes would move that point.
TEST_F(SettingsReaderTest, ReadFailureIsReportedAfterTheDefaults) {
  // The second line's read fails: the first line is kept, the file is closed.
  faulty_.fail_from(DosService::kRead, 11, kDosGeneralFailure);
  EXPECT_FALSE(read("CNFN=ONE\r\nNAMECOLOR=@X0E\r\n"));
  EXPECT_EQ(console_.output(),
            "\r\nLoading configuration file...\r\nError reading " + kName + ", #31.");
  EXPECT_EQ(settings.cnfn_file.str(), "ONE");
  EXPECT_EQ(settings.max_sec, 999);
  EXPECT_EQ(faulty_.open_handles(), 0);
}

TEST_F(SettingsReaderTest, EveryReadOrSeekFailureIsReported) {
  // The last line has no line end, so the calls made on meeting the end of the file are among
  // those that get a failure.
  const std::string file = "CNFN=ONE\r\nSORT=1";
  for (DosService service : {DosService::kRead, DosService::kSeek}) {
    // A first run without faults counts the calls of the service; the loop then repeats the read
    // and fails a different one of them each time.
    int before = faulty_.calls(service);
    read(file);
    int count = faulty_.calls(service) - before;
    for (int nth = 1; nth <= count; ++nth) {
      console_.clear();
      faulty_.clear_faults();
      faulty_.fail_once(service, faulty_.calls(service) + nth, kDosGeneralFailure);
      EXPECT_FALSE(read(file)) << dos_service_name(service) << " " << nth;
      EXPECT_EQ(console_.output(),
                "\r\nLoading configuration file...\r\nError reading " + kName + ", #31.")
          << dos_service_name(service) << " " << nth;
      EXPECT_EQ(faulty_.open_handles(), 0);
    }
  }
}

// By the time of the close the values are stored, so a failing close changes neither the result
// nor the settings.
TEST_F(SettingsReaderTest, CloseFailureIsIgnored) {
  faulty_.fail_once(DosService::kClose, 1, kDosGeneralFailure);
  EXPECT_TRUE(read("CNFN=X\r\n"));
  EXPECT_EQ(settings.cnfn_file.str(), "X");
}

// None of these may crash or hang; each is read as lines to ignore or apply.
TEST_F(SettingsReaderTest, BadInputIsReadAsLines) {
  std::string binary;
  // 37 is odd, so the low byte passes through all 256 values in every 256 steps; 4096 bytes hold
  // each value 16 times.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37 + 11) & 0xFF);
  // The length 10 is needed because a string built from the bare literal would stop at the
  // embedded NUL.
  const std::string nuls = std::string("CNFN=A\0B\r\n", 10) + std::string(300, '\0') + "SORT=1\r\n";
  const std::string long_line = "BBSNAME=" + std::string(5000, 'n') + "\r\nSORT=1\r\n";
  for (const std::string& file : {binary, nuls, long_line}) {
    settings = Settings();
    EXPECT_TRUE(read(file));
  }
  // These values come from long_line, the last file read. Its first piece fills the name up to 75
  // characters, the further pieces of n hold no key, and the SORT line after them is still found.
  EXPECT_EQ(settings.bbs_name.str(), std::string(75, 'n'));
  EXPECT_EQ(settings.sort_mode.str(), "1");
}

TEST_F(SettingsReaderTest, NulEndsTheLine) {
  ASSERT_TRUE(read(std::string("CNFN=A\0B\r\n", 10)));
  EXPECT_EQ(settings.cnfn_file.str(), "A");
}

// A line is cut after 254 characters and the 255th is lost; the rest is read
// as a line of its own, so it can be a setting line.
TEST_F(SettingsReaderTest, LongLineContinuesAsANewLine) {
  // The X is character 255 and disappears, so CNFN= starts in column 1 of the next piece. Were the
  // X kept, the key would be XCNFN= and nothing would be stored.
  std::string line(254, 'c');
  line.front() = ';';
  ASSERT_TRUE(read(line + "XCNFN=PIECE\r\n"));
  EXPECT_EQ(settings.cnfn_file.str(), "PIECE");
}

}  // namespace
}  // namespace talvorin
