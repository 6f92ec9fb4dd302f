/*
 * Feeds small configuration files to the settings reader and checks the warnings it writes. Each
 * case supplies the text of a T.CFG and the notes expected for it; the fixture puts that file in a
 * temporary folder made the current directory, and one shared test body reads it. The expected
 * notes are kept short in the table and expanded to full lines just before the comparison. A
 * separate test checks the edit distance on its own.
 */
#include "config/settings_warnings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/settings.h"
#include "config/settings_reader.h"
#include "host/native_host.h"
#include "support/string_console.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// The lines a run needs, so that only the case's own lines warn.
const std::string kNeeded = "PCBOARD=P.DAT\r\nCONFDBF=DB\r\nCNFN=CNFN\r\n";

struct WarningCase {
  const char* name;
  // The whole text of T.CFG, line ends included, so the line numbers in notes count from its first
  // line.
  std::string file;
  // On standard error, each line after "talvorin: warning: " and the host
  // path of T.CFG; "{dir}" stands for the test's folder.
  std::string notes;
};

class SettingsWarningsTest : public ::testing::TestWithParam<WarningCase> {
 protected:
  SettingsWarningsTest() : dos_(make_native_dos_services()), here_(dir_.path()) {
    // The settings are shared by the cases, so values read by an earlier one must not carry over.
    settings = Settings();
  }

  // Members are built in this order and destroyed in reverse: here_ needs the path of dir_, and is
  // gone again before dir_ is.
  ScopedTempDir dir_;
  std::unique_ptr<DosServices> dos_;
  ScopedCurrentDirectory here_;
  StringConsole console_;
};

// A path as the host writes it.
std::string on_host(std::string path) {
#ifdef _WIN32
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
#endif
  return path;
}

// Expands the short notes of a case into the exact text expected on standard error, one prefixed
// line for each line given. Empty notes give an empty string, which is how a case demands that
// nothing is warned.
std::string warned(const ScopedTempDir& dir, const std::string& lines) {
  std::string notes;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    // The last line has no line end; start then passes the size and the loop stops.
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(start, end - start);
    if (const std::size_t at = line.find("{dir}"); at != std::string::npos) {
      // 5 is the length of "{dir}". The slash is added before the conversion so that it too
      // becomes a backslash on Windows.
      line.replace(at, 5, on_host(dir.path() + "/"));
    }
    notes += "talvorin: warning: " + on_host(dir.file("T.CFG")) + " " + line + "\n";
    start = end + 1;
  }
  return notes;
}

// The values read stay those of a reading without warnings; only standard
// error has more.
TEST_P(SettingsWarningsTest, WarnsOnStandardErrorOnly) {
  // AllWell maps drive C: to this folder, so it has to exist; NOWHERE is never made.
  dir_.make_dir("DRIVE");
  dir_.write_file("T.CFG", GetParam().file);
  Machine machine{*dos_, console_};
  ASSERT_TRUE(read_settings(machine, "T.CFG"));
  // An exact match, so a warning that strayed into the normal output would fail here.
  EXPECT_EQ(console_.output(), "\r\nLoading configuration file...");
  EXPECT_EQ(console_.notes(), warned(dir_, GetParam().notes));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsWarningsTest,
    ::testing::Values(
        WarningCase{"AllWell", kNeeded + ";CNFM=comment\r\n\r\n   \r\nDRIVEC=DRIVE\r\n", ""},
        WarningCase{"MisspeltKey", kNeeded + "CNFM=GEN\\CNFN\r\n",
                    "line 4: CNFM= is no key the program knows, so the line is ignored; did you "
                    "mean CNFN=?"},
        WarningCase{"UnknownKeyFarFromAny", kNeeded + "Colour=red\r\n",
                    "line 4: Colour= is no key the program knows, so the line is ignored."},
        WarningCase{"BlankBeforeTheEquals", kNeeded + "SORT =1\r\n",
                    "line 4: SORT= is ignored, for no blank may stand before its \"=\": SORT "
                    "stays empty, so conferences are listed by their names."},
        // What the run does instead of what the line meant.
        WarningCase{"MisspeltLimit", kNeeded + "MAXSCE=110\r\n",
                    "line 4: MAXSCE= is no key the program knows, so the line is ignored; did you "
                    "mean MAXSEC=? MAXSEC stays 999, so conferences up to security 999 are "
                    "listed."},
        WarningCase{"MisspeltButGivenToo", kNeeded + "MAXSEC=20\r\nMAXSCE=110\r\n",
                    "line 5: MAXSCE= is no key the program knows, so the line is ignored; did you "
                    "mean MAXSEC=? line 4 gives MAXSEC=, which counts."},
        WarningCase{"MisspeltColour", kNeeded + "FRAMECOLR=@X1F\r\nNAMECOLOR=@X0E\r\n",
                    "line 4: FRAMECOLR= is no key the program knows, so the line is ignored; did "
                    "you mean FRAMECOLOR=? FRAMECOLOR stays @X07, the colour a colour key that is "
                    "not given gets."},
        WarningCase{"BlankBeforeTheKey", kNeeded + " drivec=.\r\n",
                    "line 4: DRIVEC= is ignored, for a key must begin in column 1."},
        WarningCase{"NoEquals", kNeeded + "BBSNAME Harbour\r\n",
                    "line 4: \"BBSNAME Harbour\" is no KEY=value line, so it is ignored (a "
                    "comment begins with ;)."},
        WarningCase{"GivenThreeTimes", "cnfn=A\r\n" + kNeeded + "CNFN=B\r\n",
                    "lines 1, 4 and 5 each give CNFN=; line 5 counts."},
        WarningCase{"NeededKeysMissingOrEmpty", "CNFN=  \r\n",
                    "PCBOARD= is missing: the run ends with \"Error, PCBOARD.DAT filename does "
                    "not exist.\".\n"
                    "CONFDBF= is missing: the database is kept in the current directory.\n"
                    "line 1: CNFN= is empty: the run cannot name the menu it writes."},
        WarningCase{"DriveFolderMissing", kNeeded + "DRIVEC=NOWHERE\r\nDRIVED=\r\n",
                    "line 4: DRIVEC= maps drive C: to {dir}NOWHERE, which does not exist."}),
    [](const ::testing::TestParamInfo<WarningCase>& info) { return info.param.name; });

TEST(EditDistanceTest, CountsSingleEdits) {
  EXPECT_EQ(edit_distance("CNFM", "CNFN"), 1);
  EXPECT_EQ(edit_distance("BBSNAM", "BBSNAME"), 1);
  EXPECT_EQ(edit_distance("FRAMECOLOUR", "FRAMECOLOR"), 1);
  EXPECT_EQ(edit_distance("SORT", "LIST"), 3);
  EXPECT_EQ(edit_distance("", "CNFN"), 4);
}

}  // namespace
}  // namespace talvorin
