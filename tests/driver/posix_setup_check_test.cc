// --check: everything a run reads, nothing written, and what a run would meet.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/program.h"
#include "host/native_host.h"
#include "support/arguments.h"
#include "support/board_snapshot.h"
#include "support/example_board.h"
#include "support/faulty_dos_services.h"
#include "support/held_by_another.h"
#include "support/program_run.h"
#include "support/string_console.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// Tests the --check report against what a run would do on the same board. Each test copies the
// example board into a temporary folder, changes it to set up one condition, runs the check and
// looks for given pieces of text in the report. One test calls the program in this process on
// services that fail write-side calls; the others go through run_talvorin and read back the
// status, output and errors. Where the tree matters, a snapshot is taken after the setup is
// complete and compared once the check has ended, so the setup's own writes do not count as
// changes.
const char kDone[] = "result: a run now ends \"Done!\" (exit status 0)\n";

// A whole check on services that fail every call that would write, create,
// rename, remove, set a time or lock: none is made.
TEST(SetupCheckTest, MakesNoWriteSideCall) {
  // The first pass has an old menu but no database, the second a database and menu left by a real
  // build. A check therefore has to describe both building a table and using the one in place
  // without making a single write-side call.
  for (bool built : {false, true}) {
    ScopedTempDir dir;
    copy_example(dir);
    dir.write_file("PCB/GEN/CNFN", "old menu\r\n");
    if (built) {
      // The build has to come before the failing services are set up, for it needs to write. The
      // "old menu" written above is then what this build finds in place.
      ASSERT_EQ(run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"}).status, 0);
    }
    // The program is called in this process with the relative name TALVORIN.CFG, so the current
    // folder must be the board's while it runs. The scope restores the old folder at the end of
    // each pass.
    ScopedCurrentDirectory here(dir.path());
    std::unique_ptr<DosServices> native = make_native_dos_services();
    FaultyDosServices faulty(*native);
    // The services listed here fail from their first call on, and the wrapper counts each fault it
    // delivers. Reading still goes through to the native services. A new DosService that changes
    // the disk has to be added to this list, or a check that calls it would pass unnoticed.
    for (DosService service :
         {DosService::kCreate, DosService::kCreateNew, DosService::kKeepMetadata,
          DosService::kWrite, DosService::kReplace, DosService::kRemove, DosService::kSetTime,
          DosService::kLockDirectory}) {
      faulty.fail_from(service, 1, kDosGeneralFailure);
    }
    StringConsole console;
    EXPECT_EQ(run_program(arguments_of("--check TALVORIN.CFG"), faulty, console), 0) << built;
    // A good status alone would not do, since the check could meet a failure and carry on. A count
    // of zero shows that none of the listed services was called at all.
    EXPECT_EQ(faulty.faults_fired(), 0) << built;
    // The check opens files to read them, so this shows that it also closes them on its way out.
    EXPECT_EQ(faulty.open_handles(), 0) << built;
    EXPECT_NE(console.output().find(kDone), std::string::npos) << console.output();
    // The report uses plain line feeds, unlike the messages of a run, which go out with carriage
    // returns. The expected texts in this file that end in "\n" rely on that.
    EXPECT_EQ(console.output().find('\r'), std::string::npos);
    EXPECT_EQ(console.notes(), "");
  }
}

// One board condition and the report it must give. The setup returns void so that the ASSERT
// macros can be used inside it. Each entry of reported is searched for on its own from the start
// of the output, so their order in the list is not checked. Entries often begin in the middle of a
// line, because the host path before them holds the temporary folder's name, and stop at "made ("
// where a size would follow.
struct CheckCase {
  const char* name;
  std::function<void(const ScopedTempDir&)> setup;
  int status;
  std::vector<std::string> reported;  // lines, or parts of lines, of the report
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in
// messages. Without it the struct, which holds a std::function, would be shown as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << c.name;
}

class SetupCheckBoardTest : public ::testing::TestWithParam<CheckCase> {};

// Whatever the board, the tree keeps its names, bytes and times, and the
// report says what a run would meet.
TEST_P(SetupCheckBoardTest, ReportsAndWritesNothing) {
  const CheckCase& c = GetParam();
  ScopedTempDir dir;
  copy_example(dir);
  c.setup(dir);
  // Taken after the setup and just before the check, so that only what the check itself does can
  // show as a difference.
  const BoardTree before = take_tree(dir.path());
  ProgramRun run = run_talvorin(dir.path(), {"--check", "TALVORIN.CFG"});
  EXPECT_EQ(tree_differences(before, take_tree(dir.path())), "");
  EXPECT_EQ(run.status, c.status) << run.output;
  // Warnings about the board belong in the report on the output, so even the boards that fail or
  // give warnings must leave the error stream empty.
  EXPECT_EQ(run.errors, "");
  for (const std::string& part : c.reported) {
    EXPECT_NE(run.output.find(part), std::string::npos) << part << "\nin:\n" << run.output;
  }
}

// The generator at the end makes each case's name part of the test's name, so names must be unique
// and hold only letters, digits and underscores. A case that expects status 0 also looks for
// kDone; the others look for the message the run would end with.
INSTANTIATE_TEST_SUITE_P(
    Boards, SetupCheckBoardTest,
    ::testing::Values(
        CheckCase{
            "NewBoard",
            [](const ScopedTempDir&) {},
            0,
            {"check of TALVORIN.CFG: nothing is written\n",
             "files the run opens, makes and replaces:\n  TALVORIN.CFG (configuration file), ",
             "/TALVORIN.CFG: read\n", "  C:\\PCB\\TALVORIN\\CNAMES.DBF (database), ",
             "/PCB/TALVORIN/CNAMES.DBF: missing; made (",
             "  C:\\PCB\\GEN\\ (the CNFN file's folder), ",
             "/PCB/GEN: held while the run replaces files in it\n",
             "/PCB/GEN/CNFN: missing; can be made there; made (",
             "what the run read and decided:\n  C:\\PCB\\PCBOARD.DAT: line 1, the version line: "
             "\"*** "
             "PCBoard Version 14.5 & 15.0 data file ***\"\n",
             "  C:\\PCB\\PCBOARD.DAT: line 31 names the CNAMES file C:\\PCB\\CNAMES.@@@, and line "
             "108 "
             "gives 13 as the highest conference number: a build takes conferences 0 to 13\n",
             "  C:\\PCB\\TALVORIN\\CNAMES.DBF: missing: the run builds the database\n",
             "  C:\\PCB\\CNAMES.@@@: holds 14 conference records (7674 bytes): the build took 14\n",
             "  C:\\PCB\\GEN\\CNFN: lists 11 conferences, those of security level 100 (MAXSEC) or "
             "below, on 1 screen\n",
             "waits: none\n", "warnings: none\n",
             "cannot be known beforehand:\n  whether the disk holds the ", kDone}},
        CheckCase{"BuiltBoard",
                  [](const ScopedTempDir& dir) {
                    // A full run makes the database and the first menu. The check that follows is
                    // given no /B, so it must report the table as used and the menu as replaced.
                    // There was no earlier menu to back up, which is why CNFN.BAK is still
                    // expected as "made".
                    ASSERT_EQ(run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"}).status, 0);
                  },
                  0,
                  {"  C:\\PCB\\TALVORIN\\CNAMES.DBF: the run uses the database as it is\n",
                   "/PCB/TALVORIN/CNAMES.DBF: opened to be written in place\n",
                   "/PCB/GEN/CNFN: read; replaced by a new file (",
                   "  C:\\PCB\\GEN\\CNFN.BAK (backup), ", "/PCB/GEN/CNFN.BAK: made (",
                   "whether another program (PCBoard showing the menu, a backup) holds a file at "
                   "the moment the run moves a new one over it\n",
                   kDone}},
        CheckCase{
            "MisspeltKey",
            [](const ScopedTempDir& dir) { dir.replace_in_file("TALVORIN.CFG", "CNFN=", "CNFM="); },
            1,
            {"/TALVORIN.CFG line 5: CNFM= is no key the program knows, so the line is "
             "ignored; did you mean CNFN=?",
             "/TALVORIN.CFG CNFN= is missing: the run cannot name the menu it writes.\n",
             "result: a run now ends \"Error creating , #2.\" (exit status 1):\n"
             "  the name is empty.\n"}},
        CheckCase{"WarningsOnly",
                  [](const ScopedTempDir& dir) {
                    dir.replace_in_file("TALVORIN.CFG", "SORT=1", "SORT =1\r\nLIST=H");
                  },
                  0,
                  {"/TALVORIN.CFG line 7: SORT= is ignored, for no blank may stand before its "
                   "\"=\"",
                   "/TALVORIN.CFG lines 8 and 9 each give LIST=; line 9 counts.\n", kDone}},
        CheckCase{"DriveFolderMissing",
                  [](const ScopedTempDir& dir) {
                    // Names on C: are looked up under the folder this line gives, so the run's
                    // ending is about PCBOARD.DAT, the first board file it misses, while the cause
                    // is told in the DRIVEC= line.
                    dir.replace_in_file("TALVORIN.CFG", "DRIVEC=.", "DRIVEC=gone");
                  },
                  1,
                  {"DRIVEC= maps drive C: to ", "gone, which does not exist.\n",
                   "result: a run now ends \"Error, PCBOARD.DAT filename does not exist.\" (exit "
                   "status 1):\n"}},
        CheckCase{"NotPcboard145",
                  [](const ScopedTempDir& dir) {
                    // Only the "14.5" goes: the version line stays well formed and still names
                    // 15.0, so the refusal rests on that one piece of text.
                    dir.replace_in_file("PCB/PCBOARD.DAT", "14.5 & 15.0", "15.0");
                  },
                  1,
                  {"/PCB/PCBOARD.DAT: read\n",
                   "reads \"*** PCBoard Version 15.0 data file ***\", without \"14.5\".\n",
                   "result: a run now ends \"Error, incorrect PCBoard(tm) version.\" (exit "
                   "status 1):\n"}},
        CheckCase{"CnamesFileMissing",
                  [](const ScopedTempDir& dir) {
                    ASSERT_EQ(remove(dir.file("PCB/CNAMES.@@@").c_str()), 0);
                  },
                  1,
                  {"/PCB/CNAMES.@@@: missing\n",
                   "result: a run now ends \"Error opening C:\\PCB\\CNAMES.@@@, #2.\" (exit status "
                   "1):\n",
                   "  file not found (DOS error 2): correct the name, or put the file there.\n"}},
        CheckCase{"ShortCnamesFile",
                  [](const ScopedTempDir& dir) {
                    // The file is a 2-byte head and records of 548 bytes. Twelve records make 2 +
                    // 548 * 12 = 6578 bytes, where the full file has 2 + 548 * 14 = 7674. The
                    // build still takes conferences 0 to 13, so the last two come out empty and
                    // the run does not fail.
                    dir.write_file("PCB/CNAMES.@@@",
                                   dir.read_file("PCB/CNAMES.@@@").substr(0, 2 + 548 * 12));
                  },
                  0,
                  {"  C:\\PCB\\CNAMES.@@@: holds 12 conference records (6578 bytes): the build "
                   "took 14, the last 2 of them empty\n",
                   kDone}},
        CheckCase{
            "MenuFolderMissing",
            [](const ScopedTempDir& dir) { ASSERT_EQ(rmdir(dir.file("PCB/GEN").c_str()), 0); },
            1,
            {"result: a run now ends \"Error creating C:\\PCB\\GEN\\CNFN, #3.\" (exit status 1):\n",
             "  path not found (DOS error 3): create the missing folder, map the drive with "
             "a DRIVE line, or correct the name.\n"}},
        CheckCase{"ReadOnlyOldMenu",
                  [](const ScopedTempDir& dir) {
                    dir.write_file("PCB/GEN/CNFN", "old menu\r\n");
                    ASSERT_EQ(chmod(dir.file("PCB/GEN/CNFN").c_str(), 0444), 0);
                  },
                  1,
                  {"/PCB/GEN/CNFN on the host: a read-only file.\n",
                   "result: a run now ends \"Error creating C:\\PCB\\GEN\\CNFN, #80.\" (exit "
                   "status 1):\n"}},
        CheckCase{"OldGraphicsMenu",
                  [](const ScopedTempDir& dir) { dir.write_file("PCB/GEN/cnfng", "old\r\n"); },
                  0,
                  {"  C:\\PCB\\GEN\\cnfng: shown in place of the CNFN file to callers in graphics "
                   "mode\n",
                   "warnings:\n  C:\\PCB\\GEN\\cnfng (",
                   "/PCB/GEN/cnfng) is what PCBoard shows callers in graphics mode in place of the "
                   "new menu: remove or rename it, unless it is meant so.\n",
                   kDone}},
        CheckCase{"LeftByStoppedRuns",
                  [](const ScopedTempDir& dir) {
                    // The two leftovers are treated differently: a run removes the .NEW file, but
                    // only warns of the .OLD one. The report tells of the removal as something the
                    // run does; the tree comparison shows that the check leaves both in place.
                    dir.write_file("PCB/TALVORIN/~TV00001.NEW", "half a table");
                    dir.write_file("PCB/GEN/~TV00002.OLD", "");
                  },
                  0,
                  {"/PCB/TALVORIN/~TV00001.NEW: a new file a stopped run was making: removed\n",
                   "warnings:\n  ",
                   "/PCB/GEN/~TV00002.OLD is empty: a run took the name to move an old "
                   "file aside and never did; moving it back over a file would empty that file",
                   kDone}},
        CheckCase{"DamagedTable",
                  [](const ScopedTempDir& dir) {
                    ASSERT_EQ(run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"}).status, 0);
                    // The decision to use the database and the opening of it are reported
                    // separately. The table is there, so it is to be used as it is, and only then
                    // does its content end the run.
                    dir.write_file("PCB/TALVORIN/CNAMES.DBF", "not a table");
                  },
                  1,
                  {"  C:\\PCB\\TALVORIN\\CNAMES.DBF: the run uses the database as it is\n",
                   "result: a run now ends \"Runtime: Error #000256\" (exit status 1):\n",
                   "run with /B to rebuild the database"}},
        CheckCase{"NoConfigurationFile",
                  [](const ScopedTempDir& dir) {
                    ASSERT_EQ(remove(dir.file("TALVORIN.CFG").c_str()), 0);
                  },
                  1,
                  {"/TALVORIN.CFG: missing\n",
                   "result: a run now ends with the usage text (exit status 1):\n  TALVORIN.CFG",
                   ": no such file.\n"}},
        CheckCase{
            "DatabaseFolderMissing",
            [](const ScopedTempDir& dir) { ASSERT_EQ(rmdir(dir.file("PCB/TALVORIN").c_str()), 0); },
            1,
            {"result: a run now ends \"Runtime: Error #000003\" (exit status 1):\n"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// A table that another run holds is named so, and the run it would meet.
TEST(SetupCheckTest, SaysWhatAnotherRunHolds) {
  ScopedTempDir dir;
  copy_example(dir);
  ASSERT_EQ(run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"}).status, 0);
  // The lock is taken after the build, which needs the table for itself, and kept until the end of
  // the test, so the check runs wholly under it.
  HeldByAnother held(dir.file("PCB/TALVORIN/CNAMES.DBF"));
  ASSERT_EQ(held.error(), kDosOk);
  ProgramRun run = run_talvorin(dir.path(), {"--check", "TALVORIN.CFG"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("/PCB/TALVORIN/CNAMES.DBF: not opened to be written: DOS error 32\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\"Runtime: Error #000261\" (exit status 1):\n"), std::string::npos)
      << run.output;
  EXPECT_EQ(held.let_go(), kDosOk);
}

// The menu's folder that another run holds (a run writing its menu) is named
// so, and the run meets it; the tree stays as it was.
TEST(SetupCheckTest, SaysWhichFolderAnotherRunHolds) {
  ScopedTempDir dir;
  copy_example(dir);
  // Besides the database this leaves a CNFN file in PCB/GEN, so the ending expected below is the
  // one for backing up a menu and not for creating one.
  ASSERT_EQ(run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"}).status, 0);
  HeldByAnother held(dir.file("PCB/GEN"), HeldByAnother::kFolder);
  ASSERT_EQ(held.error(), kDosOk);
  // Taken once the folder is held, so that anything the holding does to the tree is not put down
  // to the check.
  const BoardTree before = take_tree(dir.path());
  ProgramRun run = run_talvorin(dir.path(), {"--check", "TALVORIN.CFG"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("/PCB/GEN: held by another run\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\"Error backing up C:\\PCB\\GEN\\CNFN, #32.\" (exit status 1):\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(tree_differences(before, take_tree(dir.path())), "");
  EXPECT_EQ(held.let_go(), kDosOk);
}

// Options stay a usage matter: one line, status 2, nothing read or written.
TEST(SetupCheckTest, UnknownOptionIsAUsageError) {
  ScopedTempDir dir;
  copy_example(dir);
  const BoardTree before = take_tree(dir.path());
  // One is a misspelt option, the other a known option whose value is no number; both must be
  // refused before the configuration file is acted on.
  for (const char* option : {"--chek", "--wait=soon"}) {
    ProgramRun run = run_talvorin(dir.path(), {option, "TALVORIN.CFG"});
    EXPECT_EQ(run.status, 2) << option;
    EXPECT_EQ(run.output, "") << option;
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with the program's name and the option as it was typed.
    EXPECT_EQ(run.errors.rfind(std::string("talvorin: ") + option, 0), 0u) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  }
  // One comparison after the loop covers both options, since neither may change the tree.
  EXPECT_EQ(tree_differences(before, take_tree(dir.path())), "");
}

}  // namespace
}  // namespace talvorin
