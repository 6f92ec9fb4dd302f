// The real program on a board laid out like a DOSBox drive, in each of the
// ways a sysop gets it wrong: standard output is the DOS console, byte for
// byte, and standard error says in host terms where each name led and what
// to do.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/held_by_another.h"
#include "support/mapped_board.h"
#include "support/program_run.h"
#include "support/shared_log.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// Runs the program on a small board written into a temporary folder, in most cases after spoiling
// one thing, and compares what it prints and its exit status with expected text. The table of
// cases feeds two parameterised tests through one fixture method, which writes the board, applies
// the case's change, takes a lock if asked, runs, and fills in the expected result. One test reads
// the two outputs apart, the other reads them mixed in one log. The plain tests at the end cover
// folders that need an unprivileged run and values that reach a length limit. Expected texts carry
// placeholders for the folder and the user, replaced just before comparing, since both are known
// only at run time.
const char* const kConfig = "elsewhere/talvorin.cfg";

// The banner ends with CR LF and each message begins with one, so the expected output has an empty
// line between the banner and the first message.
const std::string kBanner =
    "\r\nTALVORIN v.1.4 - Conference Directory Generator for PCBoard(tm) v.14.5a"
    "\r\nWrites the conference join menu of a board from its conference files."
    "\r\n";

// The messages of a run after the banner, each as CR LF and its text.
std::string console(const std::vector<std::string>& messages) {
  std::string out = kBanner;
  // The line end comes before the text, so the last message stays without one unless the list ends
  // with an empty string: {"Done!", ""} gives CR LF, "Done!", CR LF. That is why some lists of
  // messages close with "" and others, such as those ending in "Error creating", do not.
  for (const std::string& text : messages) out += "\r\n" + text;
  return out;
}

// The second message appears only once PCBOARD.DAT has been opened. Cases where the file is not
// found or is locked therefore spell out the first message alone instead of using this list.
const std::vector<std::string> kLoading = {"Loading configuration file...",
                                           "Loading PCBOARD.DAT options..."};
// Expected when /B is given, and also without it on a freshly written board, which has no database
// yet. A case that calls first_run and then runs without /B must leave it out.
const std::string kBuilding = "Building (C:\\PCB\\TALVORIN\\CNAMES.DBF) datafile...";
// Expected even where there is no old menu to back up, as in the "menu folder missing" case.
const std::string kBackingUp = "Backing up (C:\\PCB\\GEN\\CNFN) CNFN file...";
// The empty string before "Done!" makes a blank line, and the one after it ends the output with CR
// LF.
const std::vector<std::string> kCreated = {"Creating (C:\\PCB\\GEN\\CNFN) CNFN file...",
                                           "CNFN file (C:\\PCB\\GEN\\CNFN) has been created...", "",
                                           "Done!", ""};

// Lets the cases chain lists from left to right, as in kLoading + std::vector<std::string>{...} +
// kCreated. The type has to be written out there, because a braced list alone cannot be an
// operand. The left list is taken by value, so the shared constants are never changed.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every "{D}" in text as the board's folder.
std::string with_folder(std::string text, const std::string& folder) {
  // The search resumes at the start of the text just inserted, not after it, so the folder's own
  // path must not contain "{D}".
  for (std::size_t at = text.find("{D}"); at != std::string::npos; at = text.find("{D}", at)) {
    text.replace(at, 3, folder);
  }
  return text;
}

// Leaves a complete database and menu for a case to damage, lock or make read-only afterwards. Its
// signature is that of FailureCase::setup, so it can also serve as a setup by itself. A failed
// assertion returns from this function only, and the caller goes on.
void first_run(const ScopedTempDir& dir) {
  ProgramRun run = run_talvorin(dir.path(), {kConfig});
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
}

// One situation and everything the program must say in it. Only the last member has a default, so
// a case without a lock simply ends after its status.
struct FailureCase {
  const char* title;
  // Called after the board is written and before the lock is taken and the program run. Null means
  // the board is used as written. It returns void, which the ASSERT macros inside the lambdas
  // require.
  std::function<void(const ScopedTempDir&)> setup;
  // Paths here are relative to the board's folder: the expected notes resolve elsewhere/board.cfg
  // to {D}/elsewhere/board.cfg.
  std::vector<std::string> arguments;
  std::vector<std::string> messages;  // after the banner
  const char* errors;                 // standard error; {D} is the board's folder
  // Stays 0 where the notes are only warnings or there are none, since the menu is still created
  // in those cases.
  int status;
  // Relative to the board's folder. The file must exist once setup is done; null means that
  // nothing is held.
  const char* locked = nullptr;  // a file held with deny-all during the run
};

const FailureCase kCases[] = {
    {"unmapped drive",
     [](const ScopedTempDir& dir) {
       // The CR LF goes with the line, so no empty line is left and PCBOARD= moves up by one. With
       // no mapping to check, only the failed name is reported, without a warning before it.
       dir.replace_in_file(kConfig, "DRIVEC=" + dir.file("c") + "\r\n", "");
     },
     {kConfig},
     {"Loading configuration file...", "Error, PCBOARD.DAT filename does not exist."},
     "talvorin: C:\\PCB\\PCBOARD.DAT, named by PCBOARD= in {D}/elsewhere/talvorin.cfg: drive C: is "
     "not "
     "mapped, for {D}/elsewhere/talvorin.cfg has no "
     "DRIVEC= line.\n"
     "talvorin: create the missing folder, map the drive with a DRIVE line, or correct the "
     "name.\n",
     1},
    {"drive mapped to a missing folder",
     [](const ScopedTempDir& dir) {
       // Nothing creates {D}/d. The line itself is still valid, so two notes are expected: a
       // warning about the mapping, with its line number, and then the explanation of the name
       // that could not be reached through it.
       dir.replace_in_file(kConfig, "DRIVEC=" + dir.file("c"), "DRIVEC=" + dir.file("d"));
     },
     {kConfig},
     {"Loading configuration file...", "Error, PCBOARD.DAT filename does not exist."},
     "talvorin: warning: {D}/elsewhere/talvorin.cfg line 1: DRIVEC= maps drive C: to {D}/d, which "
     "does not exist.\n"
     "talvorin: C:\\PCB\\PCBOARD.DAT, named by PCBOARD= in {D}/elsewhere/talvorin.cfg: drive C: is "
     "mapped to {D}/d, which does not exist.\n"
     "talvorin: create the missing folder, map the drive with a DRIVE line, or correct the "
     "name.\n",
     1},
    {"board folder missing",
     [](const ScopedTempDir& dir) {
       // Renaming takes the whole folder away in one step, files included, while the mapped folder
       // c stays. The note must therefore blame the folder pcb and neither the drive nor the file.
       ASSERT_EQ(rename(dir.file("c/pcb").c_str(), dir.file("c/old").c_str()), 0);
     },
     {kConfig},
     {"Loading configuration file...", "Error, PCBOARD.DAT filename does not exist."},
     "talvorin: C:\\PCB\\PCBOARD.DAT, named by PCBOARD= in {D}/elsewhere/talvorin.cfg, is "
     "{D}/c/PCB/PCBOARD.DAT on the host: the folder {D}/c/PCB "
     "does not exist.\n"
     "talvorin: create the missing folder, map the drive with a DRIVE line, or correct the "
     "name.\n",
     1},
    {"PCBOARD.DAT missing",
     [](const ScopedTempDir& dir) { ASSERT_EQ(unlink(dir.file("c/pcb/pcboard.dat").c_str()), 0); },
     {kConfig},
     {"Loading configuration file...", "Error, PCBOARD.DAT filename does not exist."},
     "talvorin: C:\\PCB\\PCBOARD.DAT, named by PCBOARD= in {D}/elsewhere/talvorin.cfg, is "
     "{D}/c/pcb/PCBOARD.DAT on the host: no such file.\n"
     "talvorin: correct the name, or put the file there.\n",
     1},
    {"version line",
     [](const ScopedTempDir& dir) {
       // The original heading holds both "14.5" and "15.0"; the new one keeps only "15.0". The
       // file still opens, so both loading messages come before the error.
       dir.replace_in_file("c/pcb/pcboard.dat", "*** PCBoard Version 14.5 & 15.0 data file ***",
                           "*** PCBoard Version 15.0 data file ***");
     },
     {kConfig},
     kLoading + std::vector<std::string>{"Error, incorrect PCBoard(tm) version."},
     "talvorin: line 1 of C:\\PCB\\PCBOARD.DAT ({D}/c/pcb/pcboard.dat) reads \"*** PCBoard "
     "Version 15.0 data file ***\", without \"14.5\".\n"
     "talvorin: the program reads the PCBOARD.DAT of PCBoard 14.5 only: check that PCBOARD= in "
     "{D}/elsewhere/talvorin.cfg names it.\n",
     1},
    {"PCBOARD.DAT locked",
     nullptr,
     {kConfig},
     {"Loading configuration file...", "Error opening C:\\PCB\\PCBOARD.DAT, #32."},
     "talvorin: C:\\PCB\\PCBOARD.DAT, named by PCBOARD= in {D}/elsewhere/talvorin.cfg, is "
     "{D}/c/pcb/pcboard.dat on the host: a file that another program holds open.\n"
     "talvorin: sharing violation (DOS error 32): another program holds the file (another run, "
     "PCBoard): wait until it is done and run again, or run with --wait=SECONDS.\n",
     1,
     "c/pcb/pcboard.dat"},
    {"CNAMES file missing",
     [](const ScopedTempDir& dir) { ASSERT_EQ(unlink(dir.file("c/pcb/cnames.@@@").c_str()), 0); },
     {kConfig},
     kLoading + std::vector<std::string>{"Error opening C:\\PCB\\CNAMES.@@@, #2."},
     "talvorin: C:\\PCB\\CNAMES.@@@, named on line 31 of C:\\PCB\\PCBOARD.DAT "
     "({D}/c/pcb/pcboard.dat), is {D}/c/pcb/CNAMES.@@@ on the host: no such file.\n"
     "talvorin: file not found (DOS error 2): correct the name, or put the file there.\n",
     1},
    {"control bytes on line 31",
     [](const ScopedTempDir& dir) {
       dir.replace_in_file("c/pcb/pcboard.dat", "C:\\PCB\\CNAMES\r\n",
                           "C:\\PCB\\\x1b]2;owned\x07\x1b[2J\r\n");
     },
     {kConfig},
     kLoading + std::vector<std::string>{"Error opening C:\\PCB\\\x1b]2;owned\x07\x1b[2J.@@@, #2."},
     "talvorin: C:\\PCB\\\\e]2;owned\\x07\\e[2J.@@@, named on line 31 of C:\\PCB\\PCBOARD.DAT "
     "({D}/c/pcb/pcboard.dat), is {D}/c/pcb/\\e]2;owned\\x07\\e[2J.@@@ on "
     "the host: no such file.\n"
     "talvorin: file not found (DOS error 2): correct the name, or put the file there.\n",
     1},
    {"database folder missing",
     [](const ScopedTempDir& dir) { ASSERT_EQ(rmdir(dir.file("c/pcb/talvorin").c_str()), 0); },
     {kConfig, "/B"},
     kLoading + std::vector<std::string>{kBuilding, "Runtime: Error #000003", ""},
     "talvorin: C:\\PCB\\TALVORIN\\CNAMES.DBF, in the folder that CONFDBF= in "
     "{D}/elsewhere/talvorin.cfg names, is {D}/c/pcb/TALVORIN/CNAMES.DBF on the host: the "
     "folder {D}/c/pcb/TALVORIN does not exist.\n"
     "talvorin: run-time error 3 is DOS error 3 (path not found) on the database's files: create "
     "the missing folder, map the drive with a DRIVE line, or correct the name.\n",
     1},
    {"menu folder missing",
     [](const ScopedTempDir& dir) { ASSERT_EQ(rmdir(dir.file("c/pcb/gen").c_str()), 0); },
     {kConfig},
     kLoading +
         std::vector<std::string>{kBuilding, kBackingUp, "Error creating C:\\PCB\\GEN\\CNFN, #3."},
     "talvorin: C:\\PCB\\GEN\\CNFN, named by CNFN= in {D}/elsewhere/talvorin.cfg, is "
     "{D}/c/pcb/GEN/CNFN on the host: the folder {D}/c/pcb/GEN "
     "does not exist.\n"
     "talvorin: path not found (DOS error 3): create the missing folder, map the drive with a "
     "DRIVE line, or correct the name.\n",
     1},
    {"old menu read-only",
     [](const ScopedTempDir& dir) {
       // The first run is needed for there to be an old menu at all. It also leaves a database, so
       // the run under test goes straight from loading to the backup, without the building
       // message.
       first_run(dir);
       ASSERT_EQ(chmod(dir.file("c/pcb/gen/CNFN").c_str(), 0444), 0);
     },
     {kConfig},
     kLoading + std::vector<std::string>{kBackingUp, "Error creating C:\\PCB\\GEN\\CNFN, #80."},
     "talvorin: C:\\PCB\\GEN\\CNFN, named by CNFN= in {D}/elsewhere/talvorin.cfg, is "
     "{D}/c/pcb/gen/CNFN on the host: a read-only file.\n"
     "talvorin: file exists (DOS error 80): make it writable, which DOS asks of a file it "
     "replaces: chmod u+w {D}/c/pcb/gen/CNFN, as root.\n",
     1},
    {"index file held during a rebuild",
     first_run,
     {kConfig, "/B"},
     kLoading + std::vector<std::string>{kBuilding, "Runtime: Error #000032", ""},
     "talvorin: C:\\PCB\\TALVORIN\\CN_NAME.FDX, in the folder that CONFDBF= in "
     "{D}/elsewhere/talvorin.cfg names, is {D}/c/pcb/talvorin/CN_NAME.FDX on the host: a file that "
     "another program holds open.\n"
     "talvorin: run-time error 32 is DOS error 32 (sharing violation) on the database's files: "
     "another run holds the database (a rebuild, or a run that reads it): wait until it is done "
     "and run again, or run with --wait=SECONDS.\n",
     1,
     "c/pcb/talvorin/CN_NAME.FDX"},
    {"index file read-only during a rebuild",
     [](const ScopedTempDir& dir) {
       // The index file exists only after a first run, and /B then makes the second run replace
       // it.
       first_run(dir);
       // Only one of the database's three files is made read-only, so the note has to name this
       // file and not the table. The run-time error is 5 here, where the same file held by another
       // program gives 32.
       ASSERT_EQ(chmod(dir.file("c/pcb/talvorin/CN_NAME.FDX").c_str(), 0444), 0);
     },
     {kConfig, "/B"},
     kLoading + std::vector<std::string>{kBuilding, "Runtime: Error #000005", ""},
     "talvorin: C:\\PCB\\TALVORIN\\CN_NAME.FDX, in the folder that CONFDBF= in "
     "{D}/elsewhere/talvorin.cfg names, is {D}/c/pcb/talvorin/CN_NAME.FDX on the host: a read-only "
     "file.\n"
     "talvorin: run-time error 5 is DOS error 5 (access denied) on the database's files: make it "
     "writable, which DOS asks of a file it replaces: chmod u+w {D}/c/pcb/talvorin/CN_NAME.FDX, "
     "as root.\n",
     1},
    {"a folder at the menu's name",
     [](const ScopedTempDir& dir) { dir.make_dir("c/pcb/gen/CNFN"); },
     {kConfig},
     kLoading +
         std::vector<std::string>{kBuilding, kBackingUp, "Error creating C:\\PCB\\GEN\\CNFN, #80."},
     "talvorin: C:\\PCB\\GEN\\CNFN, named by CNFN= in {D}/elsewhere/talvorin.cfg, is "
     "{D}/c/pcb/gen/CNFN "
     "on the host: a folder, not a file.\n"
     "talvorin: file exists (DOS error 80): name the file, not its folder.\n",
     1},
    {"damaged index file",
     [](const ScopedTempDir& dir) {
       first_run(dir);
       // The file is overwritten, not removed, and /B is not given: the run finds a database,
       // tries to use it and stops with error 282 instead of building a new one.
       dir.write_file("c/pcb/talvorin/CN_NUMB.FDX", "not an index");
     },
     {kConfig},
     kLoading + std::vector<std::string>{"Runtime: Error #000282", ""},
     "talvorin: C:\\PCB\\TALVORIN\\CNAMES.DBF, in the folder that CONFDBF= in "
     "{D}/elsewhere/talvorin.cfg names, is {D}/c/pcb/talvorin/CNAMES.DBF on the host.\n"
     "talvorin: run-time error 282: an index file (CN_NUMB.FDX or CN_NAME.FDX) does not match "
     "CNAMES.DBF; run with /B to rebuild the database from C:\\PCB\\CNAMES.@@@.\n",
     1},
    {"damaged table",
     [](const ScopedTempDir& dir) {
       first_run(dir);
       // Five bytes, fewer than the 32 that begin a dBASE III header. Since a file of that name
       // exists, the run does not build the table anew by itself but ends with error 256.
       dir.write_file("c/pcb/talvorin/CNAMES.DBF", "short");
     },
     {kConfig},
     kLoading + std::vector<std::string>{"Runtime: Error #000256", ""},
     "talvorin: C:\\PCB\\TALVORIN\\CNAMES.DBF, in the folder that CONFDBF= in "
     "{D}/elsewhere/talvorin.cfg names, is {D}/c/pcb/talvorin/CNAMES.DBF on the host.\n"
     "talvorin: run-time error 256: CNAMES.DBF is shorter than the header of a dBASE III table; "
     "run with /B to rebuild the database from C:\\PCB\\CNAMES.@@@.\n",
     1},
    {"PCBOARD.DAT ends before line 108",
     [](const ScopedTempDir& dir) {
       std::string lines = dir.read_file("c/pcb/pcboard.dat");
       std::size_t end = 0;
       for (int line = 0; line < 50; ++line) end = lines.find("\r\n", end) + 2;
       dir.write_file("c/pcb/pcboard.dat", lines.substr(0, end));
     },
     {kConfig},
     kLoading + std::vector<std::string>{kBuilding, kBackingUp} + kCreated,
     "talvorin: warning: C:\\PCB\\PCBOARD.DAT ({D}/c/pcb/pcboard.dat) ends after line 50, before "
     "line 108 (the highest conference number), which read as empty: a build takes the main "
     "board alone.\n"
     "talvorin: warning: check that PCBOARD= in {D}/elsewhere/talvorin.cfg names PCBoard's whole "
     "PCBOARD.DAT.\n",
     0},
    {"\"/b\" in the configuration file's path is a folder: no warning",
     [](const ScopedTempDir& dir) {
       // The folder has to exist first, since rename does not create the folders of its target.
       // The name bbs puts "/b" inside the path given as the argument.
       dir.make_dir("srv/bbs");
       ASSERT_EQ(rename(dir.file(kConfig).c_str(), dir.file("srv/bbs/talvorin.cfg").c_str()), 0);
     },
     {"srv/bbs/talvorin.cfg"},
     kLoading + std::vector<std::string>{kBuilding, kBackingUp} + kCreated,
     "",
     0},
    {"\"/b\" in the path and as a word: no warning",
     [](const ScopedTempDir& dir) {
       // The same path as in the case before, but now /b is also an argument of its own, in lower
       // case. The board is new, so the console output is the same with or without the switch;
       // what this case adds is that no warning appears.
       dir.make_dir("srv/bbs");
       ASSERT_EQ(rename(dir.file(kConfig).c_str(), dir.file("srv/bbs/talvorin.cfg").c_str()), 0);
     },
     {"srv/bbs/talvorin.cfg", "/b"},
     kLoading + std::vector<std::string>{kBuilding, kBackingUp} + kCreated,
     "",
     0},
    {"a Unix-looking switch after the name",
     nullptr,
     {kConfig, "-b"},
     kLoading + std::vector<std::string>{kBuilding, kBackingUp} + kCreated,
     "talvorin: warning: -b is ignored: the DOS switch is /B, as in talvorin "
     "elsewhere/talvorin.cfg /B.\n",
     0},
    {"a host option after the name",
     nullptr,
     {kConfig, "--help"},
     kLoading + std::vector<std::string>{kBuilding, kBackingUp} + kCreated,
     "talvorin: warning: --help is ignored: host options go before the configuration file's "
     "name, as in talvorin --help elsewhere/talvorin.cfg.\n",
     0},
    {"CONFDBF of 65 characters",
     [](const ScopedTempDir& dir) {
       // 7 + 58 characters: no room for the backslash.
       dir.replace_in_file(kConfig, "CONFDBF=C:\\PCB\\TALVORIN",
                           "CONFDBF=C:\\PCB\\" + std::string(58, 'D'));
     },
     {kConfig},
     kLoading +
         std::vector<std::string>{
             "Building (C:\\PCB\\" + std::string(58, 'D') + "CNAMES.DBF) datafile...", kBackingUp} +
         kCreated,
     "talvorin: warning: CONFDBF=C:\\PCB\\DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD"
     "DDD fills all 65 characters, so no \"\\\" is added: the database is C:\\PCB\\DDDDDDDDDDDDDD"
     "DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDCNAMES.DBF, beside that folder, not in it.\n",
     0},
    {"no configuration file named",
     nullptr,
     {},
     {"usage: TALVORIN [filename.ext] [/B]", "",
      "where: [filename.ext] = name of configuration file",
      "                 [/B] = switch to build CNAMES datafile", ""},
     "talvorin: no configuration file named: give its name first, as in talvorin TALVORIN.CFG "
     "/B.\n",
     1},
    {"configuration file missing",
     nullptr,
     {"elsewhere/board.cfg"},
     {"usage: TALVORIN [filename.ext] [/B]", "",
      "where: [filename.ext] = name of configuration file",
      "                 [/B] = switch to build CNAMES datafile", ""},
     "talvorin: elsewhere/board.cfg is {D}/elsewhere/board.cfg on the host: no such file.\n"
     "talvorin: correct the name, or put the file there.\n",
     1},
    {"configuration file's folder mistyped",
     nullptr,
     {"elsewhere/pbc/talvorin.cfg"},
     {"usage: TALVORIN [filename.ext] [/B]", "",
      "where: [filename.ext] = name of configuration file",
      "                 [/B] = switch to build CNAMES datafile", ""},
     "talvorin: elsewhere/pbc/talvorin.cfg is {D}/elsewhere/pbc/talvorin.cfg on the host: the "
     "folder {D}/elsewhere/pbc does not exist.\n"
     "talvorin: create the missing folder, or correct the name.\n",
     1},
};

// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same namespace as FailureCase. Without it, a failing test would print the parameter as raw
// bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.title;
}

// Both parameterised tests share run_case and differ only in the callable they pass, which decides
// how the program is started and where its two outputs go.
class FailureExplanationsTest : public ::testing::TestWithParam<FailureCase> {
 protected:
  // The case's board in dir, the run's outputs, and what they must be.
  template <typename Run>
  ProgramRun run_case(const ScopedTempDir& dir, Run run, ProgramRun* expected) {
    const FailureCase& c = GetParam();
    // The board comes first because the setups edit, rename or remove its files.
    write_mapped_board(dir);
    // An assertion that fails inside a setup is recorded but only leaves the setup, so the run
    // below still takes place.
    if (c.setup) c.setup(dir);
    // Empty unless the case names a file. The lock is taken after setup for two reasons: setup may
    // be what creates the file, and a first run inside it could not work on a file already held.
    std::optional<HeldByAnother> held;
    if (c.locked != nullptr) {
      held.emplace(dir.file(c.locked));
      // EXPECT and not ASSERT, because this function returns a value and ASSERT can only be used
      // where void is returned.
      EXPECT_EQ(held->error(), kDosOk);
    }
    ProgramRun result = run();
    // The lock has to last until the program has ended; released earlier, the run could succeed
    // and the sharing error would not appear.
    held.reset();
    *expected = ProgramRun{console(c.messages), with_folder(c.errors, dir.path()), c.status};
    return result;
  }
};

TEST_P(FailureExplanationsTest, ConsoleUnchangedAndTheHostSaysWhatToDo) {
  const FailureCase& c = GetParam();
  ScopedTempDir dir;
  ProgramRun expected;
  ProgramRun run = run_case(
      dir, [&] { return run_talvorin(dir.path(), c.arguments); }, &expected);
  // Three separate expectations, so that one failure shows the output, the notes and the status
  // together.
  EXPECT_EQ(run.output, expected.output);
  EXPECT_EQ(run.errors, expected.errors);
  EXPECT_EQ(run.status, expected.status);
}

// Both outputs in one log, as through 2>&1 | tail or cron's >>run.log 2>&1:
// each message and each note on a line of its own.
TEST_P(FailureExplanationsTest, ALogOfBothOutputsHasOneMessageALine) {
  const FailureCase& c = GetParam();
  for (bool appended : {false, true}) {
    SCOPED_TRACE(appended ? "appended to a file" : "one pipe");
    // A new board for each pass, since the run and the setup of the first pass have changed the
    // other one.
    ScopedTempDir dir;
    // Ends with a newline, as a finished log does, so the first message of the run starts on a
    // line of its own.
    const std::string before = appended ? "an earlier run's last line\n" : "";
    if (appended) dir.write_file("run.log", before);
    ProgramRun expected;
    ProgramRun run = run_case(
        dir,
        [&] {
          // An empty log name selects the pipe, and any other name the file to append to. In both
          // ways run.output holds the two streams mixed, so it cannot be compared directly with
          // the expected output.
          return run_binary_with_one_log(TALVORIN_BINARY, dir.path(), c.arguments,
                                         appended ? dir.file("run.log") : "");
        },
        &expected);
    // The helper receives the text that was in the log before the run as well as both expected
    // streams, so it can tell old content from new.
    EXPECT_TRUE(one_message_a_line(run.output, before, expected));
    EXPECT_EQ(run.status, expected.status);
  }
}

INSTANTIATE_TEST_SUITE_P(Situations, FailureExplanationsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs each to be unique. "PCBOARD.DAT locked" becomes
                           // "PCBOARDDATlocked".
                           std::string name;
                           for (char ch : std::string(info.param.title)) {
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char may hold.
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           }
                           return name;
                         });

// Every "{U}" in text as the user of an unprivileged run.
std::string with_user(std::string text) {
  // Asked for at run time, since the name depends on the system the test runs on. As in
  // with_folder, the inserted text must not contain the placeholder.
  const std::string user = unprivileged_user_name();
  for (std::size_t at = text.find("{U}"); at != std::string::npos; at = text.find("{U}", at)) {
    text.replace(at, 3, user);
  }
  return text;
}

// Separate from FailureCase because these cases need a run without root's privileges, while the
// others use the ordinary one. The status is not stored, as it is 1 in all of them.
struct FolderCase {
  const char* title;
  // Decides which step meets the refusal in the menu's folder: with an old menu the backup fails,
  // and without one there is nothing to copy, so creating the new menu fails.
  bool first_run;      // a menu and a database there before
  const char* folder;  // made read-only
  std::vector<std::string> arguments;
  std::vector<std::string> messages;
  const char* errors;  // {D}: the board's folder, {U}: the run's user
};

// A folder the run's user may not write in is said to be one, with whom it
// refuses, not taken for a missing file or a read-only attribute.
TEST(FailureExplanationsBoardTest, FolderThatCannotBeWritten) {
  const FolderCase cases[] = {
      {"the menu's folder, with an old menu",
       true,
       "c/pcb/gen",
       {kConfig},
       kLoading + std::vector<std::string>{kBackingUp, "Error backing up C:\\PCB\\GEN\\CNFN, #5."},
       "talvorin: C:\\PCB\\GEN\\CNFN, named by CNFN= in {D}/elsewhere/talvorin.cfg, is "
       "{D}/c/pcb/gen/CNFN on the host; C:\\PCB\\GEN\\CNFN.BAK is {D}/c/pcb/gen/CNFN.BAK on the "
       "host, in the folder {D}/c/pcb/gen, which user {U} cannot write.\n"
       "talvorin: access denied (DOS error 5): let user {U} write in {D}/c/pcb/gen, which belongs "
       "to {U}, or run as a user who may.\n"},
      {"the menu's folder, no menu yet",
       false,
       "c/pcb/gen",
       {kConfig},
       kLoading + std::vector<std::string>{kBuilding, kBackingUp,
                                           "Error creating C:\\PCB\\GEN\\CNFN, #5."},
       "talvorin: C:\\PCB\\GEN\\CNFN, named by CNFN= in {D}/elsewhere/talvorin.cfg, is "
       "{D}/c/pcb/gen/CNFN on the host, in the folder {D}/c/pcb/gen, which user {U} cannot "
       "write.\n"
       "talvorin: access denied (DOS error 5): let user {U} write in {D}/c/pcb/gen, which belongs "
       "to {U}, or run as a user who may.\n"},
      {"the database's folder",
       true,
       "c/pcb/talvorin",
       {kConfig, "/B"},
       kLoading + std::vector<std::string>{kBuilding, "Runtime: Error #000005", ""},
       "talvorin: C:\\PCB\\TALVORIN\\CNAMES.DBF, in the folder that CONFDBF= in "
       "{D}/elsewhere/talvorin.cfg names, is {D}/c/pcb/talvorin/CNAMES.DBF on the host, in the "
       "folder "
       "{D}/c/pcb/talvorin, which user {U} cannot write.\n"
       "talvorin: run-time error 5 is DOS error 5 (access denied) on the database's files: let "
       "user {U} write in {D}/c/pcb/talvorin, which belongs to {U}, or run as a user who may.\n"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.title);
    ScopedTempDir dir;
    write_mapped_board(dir);
    // Must come before the folder is made read-only, as this run writes into it.
    if (c.first_run) first_run(dir);
    // Reading and searching stay allowed, so the files inside can still be found and opened; only
    // creating, renaming and removing entries is refused.
    ASSERT_EQ(chmod(dir.file(c.folder).c_str(), 0555), 0);
    // The superuser passes permission checks whatever the mode says, so an ordinary run under root
    // would simply succeed.
    ProgramRun run = run_binary_unprivileged(TALVORIN_BINARY, dir.path(), c.arguments);
    // Restored before anything below can leave the function, because the entries of a folder
    // without write permission cannot be removed when the temporary folder is cleared.
    chmod(dir.file(c.folder).c_str(), 0755);
    // The program prints something in every case here, so status 125 with no output means that it
    // never started. The skip ends the whole test, including the cases still to come.
    if (run.status == 125 && run.output.empty()) GTEST_SKIP() << "no user namespace for root";
    EXPECT_EQ(run.output, console(c.messages));
    EXPECT_EQ(run.errors, with_user(with_folder(c.errors, dir.path())));
    EXPECT_EQ(run.status, 1);
  }
}

// A DRIVE line longer than a line can be is cut as every line is; the note
// on the folder it then names says so.
TEST(FailureExplanationsBoardTest, CutDriveLineIsSaidToBeCut) {
  ScopedTempDir dir;
  write_mapped_board(dir);
  // The prefix and the filler alone make 7 + 250 = 257 characters, so the line passes the limit of
  // 254 however short the temporary path is. The slash after c puts the filler in a name below an
  // existing folder, where nothing has that name.
  const std::string line = "DRIVEC=" + dir.file("c/") + std::string(250, 'x');
  dir.replace_in_file(kConfig, "DRIVEC=" + dir.file("c"), line);
  ProgramRun run = run_talvorin(dir.path(), {kConfig});
  EXPECT_EQ(run.output, console({"Loading configuration file...",
                                 "Error, PCBOARD.DAT filename does not exist."}));
  // The wording is conditional because, once cut, a longer line cannot be told from one of exactly
  // 254 characters.
  const std::string cut =
      "the DRIVEC= line fills all 254 characters a line holds: if it was "
      "longer, its end was cut off";
  EXPECT_EQ(
      run.errors,
      with_folder(
          "talvorin: warning: {D}/elsewhere/talvorin.cfg line 2: the end of a line longer than the "
          "254 characters a line holds, read as a line of its own and ignored.\n"
          "talvorin: warning: {D}/elsewhere/talvorin.cfg line 1: DRIVEC= maps drive C: to " +
              line.substr(7, 254 - 7) + ", which does not exist; " + cut + ".\n" +
              "talvorin: C:\\PCB\\PCBOARD.DAT, named by PCBOARD= in {D}/elsewhere/talvorin.cfg: "
              "drive C: "
              "is mapped to " +
              line.substr(7, 254 - 7) +
              ", which does not exist; the DRIVEC= line fills all 254 characters a line holds: "
              "if it was longer, its end was cut off.\n"
              "talvorin: create the missing folder, map the drive with a DRIVE line, or correct "
              "the name.\n",
          dir.path()));
}

// The staged build's files lie where a build in place would have written
// them: beside the folder that the full-length value names.
TEST(FailureExplanationsBoardTest, FullLengthDatabaseValueBuildsBesideThatFolder) {
  ScopedTempDir dir;
  write_mapped_board(dir);
  // 7 + 58 = 65 characters fill the value, so the file names are joined to it without a backslash.
  dir.replace_in_file(kConfig, "CONFDBF=C:\\PCB\\TALVORIN",
                      "CONFDBF=C:\\PCB\\" + std::string(58, 'D'));
  ProgramRun run = run_talvorin(dir.path(), {kConfig});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string stem(58, 'D');
  // The whole folder is compared, so a leftover temporary file would fail the test too. The order
  // is that of byte values: capitals before small letters, and "CNAMES" before "CN_NAME" because A
  // sorts before the underscore. The folder talvorin is still there but is not used.
  EXPECT_EQ(dir.list("c/pcb"),
            (std::vector<std::string>{stem + "CNAMES.DBF", stem + "CN_NAME.FDX",
                                      stem + "CN_NUMB.FDX", stem + "TALVORIN.RUN", "cnames.@@@",
                                      "gen", "pcboard.dat", "talvorin"}));
  // Run again without /B: if the lookup joined the names differently from the build, the table
  // would seem to be missing and the building message would return.
  run = run_talvorin(dir.path(), {kConfig});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("Building"), std::string::npos) << "the table is found again";
}

}  // namespace
}  // namespace talvorin
