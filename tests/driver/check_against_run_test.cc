// --check against the run it foretells: for each broken setup, the check
// and then the run itself, held to the same result, last message,
// explanation and warnings. The check leaves the board as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/board_snapshot.h"
#include "support/example_board.h"
#include "support/held_by_another.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/posix_child_process.h"
#include "support/posix_kept_file.h"
#endif

namespace talvorin {
namespace {

// What a run says: its last message, status and standard error's lines.
struct Said {
  // Stays -1 when no exit status can be read from the check's report; said_by_check then expects
  // the check itself to have ended with 1.
  int status = -1;
  std::string message;  // "" when the run wrote nothing at all
  // Warnings and explanation are kept as two lists, each in the order it was said. How the two
  // were mixed in the output is lost, and so is not compared.
  std::vector<std::string> warnings;
  std::vector<std::string> explanation;
};

// Splits at LF. A last line without one still counts, an LF at the end adds no empty line, and
// empty lines in the middle are kept: "a\n\nb\n" gives "a", "" and "b", and "" gives none.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    // With no LF left, end is the size, so the next at is one past it and the loop ends.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // Standard error's lines end in CR LF on Windows.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The program puts CR LF before a message as well as after, so the pairs at the end are dropped
// first and what follows the last remaining pair is taken: "\r\nA\r\nDone!\r\n" is cut to
// "\r\nA\r\nDone!" and gives "Done!".
std::string last_message_of(const std::string& output) {
  std::string text = output;
  while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) {
    text.resize(text.size() - 2);
  }
  const std::size_t start = text.rfind("\r\n");
  return start == std::string::npos ? text : text.substr(start + 2);
}

// Stands in Said::message for the whole usage text. The check names that text where the run prints
// it, so both readers put this same value there to make the two comparable.
constexpr std::string_view kUsage = "the usage text";

Said said_by_run(const ProgramRun& run) {
  Said said;
  said.status = run.status;
  said.message = run.output.empty() ? "" : last_message_of(run.output);
  // Comes after the last message is taken and overrides it, for otherwise the last line of the
  // usage text would count as the message.
  if (run.output.find("usage: TALVORIN") != std::string::npos) said.message = kUsage;
  for (std::string line : lines_of(run.errors)) {
    // The program's name comes off first, so that "talvorin: warning: X" is seen as a warning and
    // kept as "X". A line without the prefix is kept as it stands, among the explanation unless it
    // starts with "warning: ".
    const std::string_view prefix = "talvorin: ";
    if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
    if (line.rfind("warning: ", 0) == 0) {
      said.warnings.push_back(line.substr(9));
    } else {
      said.explanation.push_back(line);
    }
  }
  return said;
}

// The same read from the check's report: its warnings, and its result, the
// exit status the run would end with, its last message and explanation.
Said said_by_check(const ProgramRun& check) {
  // The report is read as headings at the margin with lines indented by two blanks below them.
  // section remembers the last heading met, and so decides where an indented line goes.
  Said said;
  enum { kNone, kWarnings, kResult } section = kNone;
  for (const std::string& line : lines_of(check.output)) {
    // Tested before the headings, so that an indented line does not end its section. Under a
    // heading other than the two known ones it is dropped.
    if (line.rfind("  ", 0) == 0) {
      if (section == kWarnings) said.warnings.push_back(line.substr(2));
      if (section == kResult) said.explanation.push_back(line.substr(2));
      continue;
    }
    // A line at the margin ends the section before it, an empty line too; the tests below may open
    // the next one.
    section = kNone;
    if (line.rfind("warnings:", 0) == 0) section = kWarnings;
    if (line.rfind("result: ", 0) != 0) continue;
    section = kResult;
    // Searched from the end, so that a message which holds the same words is not cut short at
    // them.
    const std::size_t status_at = line.rfind(" (exit status ");
    // section is already kResult here, so the indented lines below are still collected although
    // the status stays -1.
    if (status_at == std::string::npos) continue;
    // 14 is the length of " (exit status "; stoi stops at the closing bracket.
    said.status = std::stoi(line.substr(status_at + 14));
    const std::string end = line.substr(0, status_at);
    if (end == "result: a run now ends with the usage text") said.message = kUsage;
    const std::size_t quote = end.find('"');
    // The last character of end is taken to be the closing quote, so the message is what lies
    // between it and the first quote. For x "Done!" the quote is at 2 and the size is 9, which
    // gives 9 - 2 - 2 = 5 characters. A result without quotes leaves the message empty, as for a
    // run that wrote nothing.
    if (quote != std::string::npos) said.message = end.substr(quote + 1, end.size() - quote - 2);
  }
  // The check's own status says whether the run would end "Done!".
  EXPECT_EQ(check.status, said.status == 0 ? 0 : 1) << check.output;
  return said;
}

// Makes one text of the whole, so that a single EXPECT_EQ compares status, message and both lists,
// and a failure prints them side by side.
std::string shown(const Said& said) {
  std::string text = "status " + std::to_string(said.status) + ", \"" + said.message + "\"\n";
  for (const std::string& line : said.warnings) text += "  warning: " + line + "\n";
  for (const std::string& line : said.explanation) text += "  " + line + "\n";
  return text;
}

// What a setup holds while the check and the run meet it: a lock or an
// open file of another run, an attribute to take off before the board goes.
using Holds = std::vector<std::shared_ptr<void>>;

enum class Runner { kRoot, kAccount };

struct BrokenBoard {
  const char* name;
  std::vector<std::string> arguments;  // of the run; the check's are "--check" and these
  // Called once on a fresh copy of the example, before the check. What it adds to the Holds stays
  // until both the check and the run are over.
  std::function<void(const ScopedTempDir&, Holds&)> make;
  // Who runs the check and the run: the test's own user, or the board's
  // account (POSIX: the board and its folders are then the account's).
  Runner runner = Runner::kRoot;
  // What the check's account of the run holds beside: parts of its lines.
  std::vector<std::string> reported = {};
};

// A setup that holds nothing.
template <typename Make>
std::function<void(const ScopedTempDir&, Holds&)> plain(Make make) {
  // make is captured by value, since the function returned is stored in kSetups and called long
  // after plain has ended.
  return [make](const ScopedTempDir& dir, Holds&) { make(dir); };
}

#ifndef _WIN32
// The RootsMenu case spells out both numbers in the text it expects of the report, so they change
// together with it.
constexpr uid_t kBoardUser = 2003;
constexpr gid_t kBoardGroup = 2002;

// A run of the program as the board's account.
ProgramRun run_as_account(const std::string& directory, const std::vector<std::string>& arguments) {
  // A folder apart from the board, so that the captured output is not among the files that
  // take_tree compares.
  const ScopedTempDir output;
  ChildOptions options;
  options.program = TALVORIN_BINARY;
  options.arguments = arguments;
  options.directory = directory;
  options.output_file = output.file("run");
  options.user = kBoardUser;
  options.group = kBoardGroup;
  options.groups = {kBoardGroup};
  // Set here so that the umask of whoever runs the tests has no say in the modes of the files the
  // run makes.
  options.umask = 022;
  const ChildResult result = run_child(options);
  // A child that did not exit by itself has no status of its own; -1 is no exit status and fails
  // built_as_account.
  return ProgramRun{result.output, result.errors, result.exited ? result.status : -1};
}

// The mode is set after the owner, as a change of owner may clear the set-ID bits. A failed ASSERT
// leaves just this function; the test finds it afterwards through HasFatalFailure().
void give(const ScopedTempDir& dir, const std::string& name, uid_t user, gid_t group, mode_t mode) {
  ASSERT_EQ(::chown(dir.file(name).c_str(), user, group), 0) << name;
  ASSERT_EQ(::chmod(dir.file(name).c_str(), mode), 0) << name;
}

// The whole board the account's, as a board that the account keeps.
void give_board(const ScopedTempDir& dir) {
  // The iterator below does not visit the folder it starts from, so that one is given here. The
  // set-group-ID bit in 02770 hands the folder's group on to what is made in it.
  give(dir, "", kBoardUser, kBoardGroup, 02770);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    // Makes the path relative to the board, the 1 being the separator: with the board at /tmp/x,
    // /tmp/x/PCB/GEN becomes PCB/GEN.
    const std::string name = entry.path().string().substr(dir.path().size() + 1);
    give(dir, name, kBoardUser, kBoardGroup, entry.is_directory() ? 02770 : 0660);
  }
}

// Run as the account so that what it writes is the account's; a case then hands single files or
// folders back to root.
void built_as_account(const ScopedTempDir& dir) {
  ASSERT_EQ(run_as_account(dir.path(), {"TALVORIN.CFG"}).status, 0);
}

// The attribute on a file or folder of the board while the case lasts.
void kept(const ScopedTempDir& dir, const std::string& name, int flag, Holds& holds) {
  auto attribute = std::make_shared<Kept>(dir.file(name), flag);
  // GTEST_SKIP returns from this helper alone. The test asks IsSkipped() after make and stops
  // there.
  if (!attribute->set()) GTEST_SKIP() << "the file system takes no chattr attribute";
  holds.push_back(attribute);
}
#endif

// The menu's folder held by another run for as long as the case lasts.
void menu_folder_held(const ScopedTempDir& dir, Holds& holds) {
  auto held = std::make_shared<HeldByAnother>(dir.file("PCB/GEN"), HeldByAnother::kFolder);
  ASSERT_EQ(held->error(), kDosOk);
  // Without this the lock would end with this function, before the check and the run could meet
  // it.
  holds.push_back(held);
}

// A board the run has built and written once.
void built(const ScopedTempDir& dir) {
  // The run has to succeed, or the case would go on with a board other than the one its name
  // promises.
  ASSERT_EQ(run_talvorin(dir.path(), {"TALVORIN.CFG"}).status, 0);
}

// Works on a piece of text and not on a whole line: turning "MAXSEC=" into "MAXSCE=" leaves the
// value behind it in place.
void set_line(const ScopedTempDir& dir, std::string_view from, std::string_view to) {
  dir.replace_in_file("TALVORIN.CFG", from, to);
}

// Each entry becomes a test of its own on its own copy of the example, so the entries do not
// depend on each other's order. A step that makes a run succeed has to come before the damage that
// would stop it.
const BrokenBoard kSetups[] = {
    {"NewBoard", {"TALVORIN.CFG"}, plain([](const ScopedTempDir&) {})},
    {"BuiltBoard", {"TALVORIN.CFG"}, plain(built)},
    {"UpToDate",
     {"--if-changed", "TALVORIN.CFG"},
     plain(built),
     Runner::kRoot,
     {"TALVORIN.RUN: --if-changed: the run writes nothing: the menu and the database are as the "
      "last run left them\n",
      "\nresult: a run now writes nothing and says nothing (exit status 0)\n"}},
    {"FolderAtMenuName", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       dir.make_dir("PCB/GEN/CNFN");
     })},
    {"ShadowingMenus",
     {"TALVORIN.CFG"},
     plain([](const ScopedTempDir& dir) {
       dir.write_file("PCB/GEN/CNFNG", "old graphics menu\r\n");
       dir.write_file("PCB/GEN/CNFN100", "old menu for level 100\r\n");
     }),
     Runner::kRoot,
     {"  C:\\PCB\\GEN\\CNFNG: shown in place of the CNFN file to callers in graphics mode\n",
      "  C:\\PCB\\GEN\\CNFN100: shown in place of the CNFN file to callers of security level "
      "100\n"}},
    {"MisspeltMaxsec",
     {"TALVORIN.CFG"},
     plain([](const ScopedTempDir& dir) { set_line(dir, "MAXSEC=", "MAXSCE="); }),
     Runner::kRoot,
     {"; did you mean MAXSEC=? MAXSEC stays 999, so conferences up to security 999 are listed.\n",
      "lists 14 conferences, those of security level 999 (MAXSEC) or below"}},
    {"MisspeltCnfn", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       set_line(dir, "CNFN=", "CNFM=");
     })},
    {"KeyAfterBlank", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       set_line(dir, "SORT=1", "SORT =1");
     })},
    {"DriveFolderMissing", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       set_line(dir, "DRIVEC=.", "DRIVEC=gone");
     })},
    {"NotPcboard145", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       dir.replace_in_file("PCB/PCBOARD.DAT", "14.5 & 15.0", "15.0");
     })},
    {"CnamesMissing", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       std::remove(dir.file("PCB/CNAMES.@@@").c_str());
     })},
    {"ShortCnames", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       // Keeps the first 6578 bytes, 2 + 548 * 12 = 2 + 6576, and drops the rest.
       dir.write_file("PCB/CNAMES.@@@", dir.read_file("PCB/CNAMES.@@@").substr(0, 2 + 548 * 12));
     })},
    {"MenuFolderMissing", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       // remove takes an empty folder and throws on one with files in it, so this relies on a
       // board that has not been written yet. ChangedButMenuFolderGone, which builds first, needs
       // remove_all.
       std::filesystem::remove(dir.file("PCB/GEN"));
     })},
    {"DatabaseFolderMissing", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       std::filesystem::remove(dir.file("PCB/TALVORIN"));
     })},
    {"LeftByStoppedRuns", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       dir.write_file("PCB/TALVORIN/~TV00001.NEW", "half a table");
       dir.write_file("PCB/GEN/~TV00002.OLD", "");
     })},
    {"DamagedTable", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       // Built first, so that the table damaged is one with its indexes and record beside it, as a
       // finished run leaves them.
       built(dir);
       dir.write_file("PCB/TALVORIN/CNAMES.DBF", "not a table");
     })},
    {"NoConfigurationFile", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       std::remove(dir.file("TALVORIN.CFG").c_str());
     })},
    {"UnmappedMenuDrive", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       set_line(dir, "CNFN=C:\\PCB\\GEN\\CNFN", "CNFN=Q:\\CNFN");
     })},
    {"FolderAtLockName", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       dir.make_dir("PCB/GEN/~DIRLOCK.$$$");
     })},
    {"ChangedButMenuFolderGone",
     {"--if-changed", "TALVORIN.CFG"},
     plain([](const ScopedTempDir& dir) {
       built(dir);
       // Without a change the run would be up to date and, with --if-changed, end before it met
       // the missing folder.
       set_line(dir, "BBSNAME=Harbour Light BBS", "BBSNAME=Harbour Lights BBS");
       std::filesystem::remove_all(dir.file("PCB/GEN"));
     })},
    {"MenuFolderHeldWithoutWait", {"TALVORIN.CFG"}, menu_folder_held},
    {"MenuFolderHeldPastTheWait",
     {"--wait=2", "TALVORIN.CFG"},
     menu_folder_held,
     Runner::kRoot,
     {"\nwaits:\n  C:\\PCB\\GEN\\ (", ": up to 2 seconds, for another run holds it now; ",
      // What was held, and the wait it was.
      ", which another run holds while it replaces files there.\n",
      "another run holds the folder while it replaces files there: wait until that run is done "
      "and run again; --wait=2 waited 2 seconds for it in vain: give it more, or end what holds "
      "it.\n"}},
    // Up to date, the run takes no lock and meets nothing: it ends without a
    // word whatever holds or keeps its folders.
    {"UpToDateWhileAFolderIsHeld",
     {"--if-changed", "--wait=2", "TALVORIN.CFG"},
     [](const ScopedTempDir& dir, Holds& holds) {
       // The order matters: the first run needs the menu folder's lock itself, and would fail with
       // the folder already held.
       built(dir);
       menu_folder_held(dir, holds);
     }},
#ifndef _WIN32
    {"LinkToAFolderAtMenuName", {"TALVORIN.CFG"}, plain([](const ScopedTempDir& dir) {
       // The link's target is relative to the folder the link is in, so OTHER has to be made in
       // PCB/GEN.
       dir.make_dir("PCB/GEN/OTHER");
       ASSERT_EQ(::symlink("OTHER", dir.file("PCB/GEN/CNFN").c_str()), 0);
     })},
    {"AppendOnlyMenu",
     {"TALVORIN.CFG"},
     [](const ScopedTempDir& dir, Holds& holds) {
       // Built before the attribute goes on, since Linux lets no one rename or remove an
       // append-only file, and the first run has to succeed.
       built(dir);
       kept(dir, "PCB/GEN/CNFN", FS_APPEND_FL, holds);
     }},
    {"AppendOnlyBackup",
     {"TALVORIN.CFG"},
     [](const ScopedTempDir& dir, Holds& holds) {
       built(dir);
       // The second run has a menu to replace, so that a CNFN.BAK stands there to take the
       // attribute.
       built(dir);
       kept(dir, "PCB/GEN/CNFN.BAK", FS_APPEND_FL, holds);
     }},
    {"AppendOnlyMenuFolder",
     {"TALVORIN.CFG"},
     [](const ScopedTempDir& dir, Holds& holds) {
       built(dir);
       // In an append-only folder Linux lets new files be made but none renamed or removed, so a
       // run can get as far as making its new file there.
       kept(dir, "PCB/GEN", FS_APPEND_FL, holds);
     }},
    {"UpToDateInAnAppendOnlyFolder",
     {"--if-changed", "TALVORIN.CFG"},
     [](const ScopedTempDir& dir, Holds& holds) {
       built(dir);
       kept(dir, "PCB/GEN", FS_APPEND_FL, holds);
     }},
    {"ImmutableDatabaseFolderRebuilt",
     {"--if-changed", "TALVORIN.CFG"},
     [](const ScopedTempDir& dir, Holds& holds) {
       built(dir);
       // 14.5 stays in the text, where NotPcboard145 takes it out, but the file is no longer the
       // one the last run read, so --if-changed has work to do and meets the immutable folder.
       dir.replace_in_file("PCB/PCBOARD.DAT", "14.5 & 15.0", "14.5 and 15.0");
       kept(dir, "PCB/TALVORIN", FS_IMMUTABLE_FL, holds);
     }},
    {"RootsMenu",
     {"TALVORIN.CFG"},
     [](const ScopedTempDir& dir, Holds&) {
       built_as_account(dir);
       // The account may read this menu but not write it. As the folder is still the account's, a
       // new file can take its place, which the report then gives as owner 2003.
       give(dir, "PCB/GEN/CNFN", 0, 0, 0644);
     },
     Runner::kAccount,
     {"/PCB/GEN/CNFN: read; replaced by a new file (owner 2003, group 2002, mode 0644)\n"}},
    {"RootsBackup",
     {"TALVORIN.CFG"},
     [](const ScopedTempDir& dir, Holds&) {
       built_as_account(dir);
       built_as_account(dir);
       // With mode 0600 the account cannot even read the old backup, though it owns the folder it
       // is in.
       give(dir, "PCB/GEN/CNFN.BAK", 0, 0, 0600);
     },
     Runner::kAccount},
    {"RootsTable",
     {"TALVORIN.CFG", "/B"},
     [](const ScopedTempDir& dir, Holds&) {
       built_as_account(dir);
       give(dir, "PCB/TALVORIN/CNAMES.DBF", 0, 0, 0600);
     },
     Runner::kAccount},
    {"RootsMenuFolder",
     {"TALVORIN.CFG"},
     [](const ScopedTempDir& dir, Holds&) {
       built_as_account(dir);
       // Here the files stay the account's but the folder does not: the account can list it, and
       // can neither make nor rename files in it.
       give(dir, "PCB/GEN", 0, 0, 0755);
     },
     Runner::kAccount},
#endif
};

class CheckAgainstRunTest : public ::testing::TestWithParam<BrokenBoard> {};

// The check goes first and the run second on the same board, since the run changes it. The
// comparison of the tree before and after the check also proves that both met the same setup.
TEST_P(CheckAgainstRunTest, TheCheckForetellsTheRun) {
  const BrokenBoard& board = GetParam();
  ScopedTempDir dir;
  copy_example(dir);
  std::function<ProgramRun(const std::vector<std::string>&)> run_program =
      [&](const std::vector<std::string>& arguments) {
        return run_talvorin(dir.path(), arguments);
      };
  if (board.runner == Runner::kAccount) {
#ifndef _WIN32
    // Both changing the owner of files and starting a child as another user take root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as the board's account";
    // Before make, so that what a setup hands to root afterwards stays root's, and so that the
    // account can write the board when make runs the program.
    give_board(dir);
    run_program = [&](const std::vector<std::string>& arguments) {
      return run_as_account(dir.path(), arguments);
    };
#endif
  }
  // Declared after dir and so destroyed before it: locks are let go and attributes taken off while
  // the files still exist, without which the folder could not be removed.
  Holds holds;
  board.make(dir, holds);
  // A skip or a failed ASSERT inside make ended just the helper it was in, so it has to be asked
  // for here before the programs are run on a half-made setup.
  if (IsSkipped() || HasFatalFailure()) return;
  std::vector<std::string> checking = board.arguments;
  checking.insert(checking.begin(), "--check");
  // Taken after make, so that the damage itself counts as part of the board the check must leave
  // alone.
  const BoardTree before = take_tree(dir.path());
  const ProgramRun check = run_program(checking);
  EXPECT_EQ(tree_differences(before, take_tree(dir.path())), "");
  // The check puts the warnings it foretells into its report; standard error stays empty even
  // where the run would write to it.
  EXPECT_EQ(check.errors, "");
  const ProgramRun run = run_program(board.arguments);
  EXPECT_EQ(shown(said_by_check(check)), shown(said_by_run(run))) << check.output;
  for (const std::string& part : board.reported) {
    EXPECT_NE(check.output.find(part), std::string::npos) << part << "\nin:\n" << check.output;
  }
}

// gtest finds this by its name and the type of the argument. Without it a parameter would be shown
// as the raw bytes of the struct.
void PrintTo(const BrokenBoard& board, std::ostream* out) {
  *out << board.name;
}

INSTANTIATE_TEST_SUITE_P(Setups, CheckAgainstRunTest, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<BrokenBoard>& info) {
                           // Puts the setup's name at the end of the test's name in place of an
                           // index. gtest therefore needs the names in kSetups to be unique and
                           // made of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// A sweep of broken boards made at random from the example, as outside
// testers broke them: a seeded generator, so that a failure names its board
// and comes again. Each takes one to three of these, on a new board or one
// the run has written, and a run with /B, --if-changed or neither.
using Random = std::mt19937;

// Up to three of these are applied to one board in a random order, so each has to cope with what
// an earlier one left: a missing file or folder, or a folder where a file was.
struct Mutation {
  const char* name;
  std::function<void(const ScopedTempDir&, Random&)> make;
};

namespace fs = std::filesystem;

// Takes a file, a folder with its contents, or a name with nothing there. A link is removed
// itself, not what it points to.
void take_away(const ScopedTempDir& dir, const std::string& name) {
  std::error_code ignored;
  fs::remove_all(dir.file(name), ignored);
}

void folder_at(const ScopedTempDir& dir, const std::string& name) {
  take_away(dir, name);
  dir.make_dir(name);
}

// Takes off the write bits and leaves the others. A file that is not there, as on a board not yet
// written, is passed over through the error code.
void read_only(const ScopedTempDir& dir, const std::string& name) {
  std::error_code ignored;
  fs::permissions(dir.file(name),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, ignored);
}

void cut(const ScopedTempDir& dir, const std::string& name, Random& random) {
  if (!fs::is_regular_file(dir.file(name))) return;
  const std::string bytes = dir.read_file(name);
  // The length kept runs from 0 to the full size, both included: for 10 bytes, random() % 11 gives
  // 0 to 10, so the file may end up empty or unchanged.
  dir.write_file(name, bytes.substr(0, random() % (bytes.size() + 1)));
}

void edit(const ScopedTempDir& dir, const std::string& name, std::string_view from,
          std::string_view to) {
  if (!fs::is_regular_file(dir.file(name))) return;
  std::string text = dir.read_file(name);
  const std::size_t at = text.find(from);
  // A text that is not found changes nothing, so mutations of the same key do not clash: after
  // "misspelt menu" there is no CNFN=C:\PCB\GEN\CNFN left for "menu on no drive" to change. Where
  // it is found more than once, the first is changed.
  if (at == std::string::npos) return;
  text.replace(at, from.size(), to);
  dir.write_file(name, text);
}

// Line 108 of PCBOARD.DAT, the highest conference number.
void highest_conference(const ScopedTempDir& dir, const std::string& number) {
  if (!fs::is_regular_file(dir.file("PCB/PCBOARD.DAT"))) return;
  std::string text = dir.read_file("PCB/PCBOARD.DAT");
  std::size_t at = 0;
  for (int line = 1; line < 108 && at != std::string::npos; ++line) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return;
  const std::size_t end = text.find('\r', at);
  // The CR stays, so the line keeps its ending. If a cut file has no CR from here on, end is npos
  // and replace takes the rest of the text.
  text.replace(at, end - at, number);
  dir.write_file("PCB/PCBOARD.DAT", text);
}

// Entries are drawn by index modulo the size of this table, so adding, removing or moving one
// changes the boards that the seed gives. The two link entries at the end exist on POSIX alone, so
// a board's number does not mean the same board on Windows.
const Mutation kMutations[] = {
    {"no PCBOARD.DAT", [](auto& dir, auto&) { take_away(dir, "PCB/PCBOARD.DAT"); }},
    {"no CNAMES", [](auto& dir, auto&) { take_away(dir, "PCB/CNAMES.@@@"); }},
    {"CNAMES cut", [](auto& dir, auto& random) { cut(dir, "PCB/CNAMES.@@@", random); }},
    {"no menu folder", [](auto& dir, auto&) { take_away(dir, "PCB/GEN"); }},
    {"no database folder", [](auto& dir, auto&) { take_away(dir, "PCB/TALVORIN"); }},
    {"folder at the menu", [](auto& dir, auto&) { folder_at(dir, "PCB/GEN/CNFN"); }},
    {"folder at the backup", [](auto& dir, auto&) { folder_at(dir, "PCB/GEN/CNFN.BAK"); }},
    {"folder at the table", [](auto& dir, auto&) { folder_at(dir, "PCB/TALVORIN/CNAMES.DBF"); }},
    {"folder at an index", [](auto& dir, auto&) { folder_at(dir, "PCB/TALVORIN/CN_NAME.FDX"); }},
    {"folder at PCBOARD.DAT", [](auto& dir, auto&) { folder_at(dir, "PCB/PCBOARD.DAT"); }},
    {"folder at the record", [](auto& dir, auto&) { folder_at(dir, "PCB/TALVORIN/TALVORIN.RUN"); }},
    {"folder at the lock's name", [](auto& dir, auto&) { folder_at(dir, "PCB/GEN/~DIRLOCK.$$$"); }},
    {"read-only menu", [](auto& dir, auto&) { read_only(dir, "PCB/GEN/CNFN"); }},
    {"read-only backup", [](auto& dir, auto&) { read_only(dir, "PCB/GEN/CNFN.BAK"); }},
    {"read-only table", [](auto& dir, auto&) { read_only(dir, "PCB/TALVORIN/CNAMES.DBF"); }},
    {"read-only index", [](auto& dir, auto&) { read_only(dir, "PCB/TALVORIN/CN_NUMB.FDX"); }},
    {"read-only record", [](auto& dir, auto&) { read_only(dir, "PCB/TALVORIN/TALVORIN.RUN"); }},
    {"damaged table",
     [](auto& dir, auto&) {
       // The table can be written just where its folder exists and no earlier mutation has put a
       // folder at its name.
       if (fs::is_directory(dir.file("PCB/TALVORIN")) &&
           !fs::is_directory(dir.file("PCB/TALVORIN/CNAMES.DBF"))) {
         dir.write_file("PCB/TALVORIN/CNAMES.DBF", "not a table");
       }
     }},
    {"table cut", [](auto& dir, auto& random) { cut(dir, "PCB/TALVORIN/CNAMES.DBF", random); }},
    {"index cut", [](auto& dir, auto& random) { cut(dir, "PCB/TALVORIN/CN_NAME.FDX", random); }},
    {"record cut", [](auto& dir, auto& random) { cut(dir, "PCB/TALVORIN/TALVORIN.RUN", random); }},
    {"misspelt limit", [](auto& dir, auto&) { edit(dir, "TALVORIN.CFG", "MAXSEC=", "MAXSCE="); }},
    {"misspelt menu", [](auto& dir, auto&) { edit(dir, "TALVORIN.CFG", "CNFN=", "CNFM="); }},
    {"misspelt PCBOARD=",
     [](auto& dir, auto&) { edit(dir, "TALVORIN.CFG", "PCBOARD=", "PCBAORD="); }},
    {"misspelt colour",
     [](auto& dir, auto&) { edit(dir, "TALVORIN.CFG", "FRAMECOLOR=", "FRAMECOLR="); }},
    {"blank before a key", [](auto& dir, auto&) { edit(dir, "TALVORIN.CFG", "SORT=", " SORT="); }},
    {"key given twice",
     [](auto& dir, auto&) { edit(dir, "TALVORIN.CFG", "LIST=V", "LIST=H\r\nLIST=V"); }},
    {"drive to no folder",
     [](auto& dir, auto&) { edit(dir, "TALVORIN.CFG", "DRIVEC=.", "DRIVEC=gone"); }},
    {"menu on no drive",
     [](auto& dir, auto&) {
       edit(dir, "TALVORIN.CFG", "CNFN=C:\\PCB\\GEN\\CNFN", "CNFN=Q:\\CNFN");
     }},
    {"database in no folder",
     [](auto& dir, auto&) {
       edit(dir, "TALVORIN.CFG", "CONFDBF=C:\\PCB\\TALVORIN", "CONFDBF=C:\\PCB\\NONE");
     }},
    {"board renamed",
     [](auto& dir, auto&) { edit(dir, "TALVORIN.CFG", "Harbour Light", "Harbour Lights"); }},
    {"not 14.5", [](auto& dir, auto&) { edit(dir, "PCB/PCBOARD.DAT", "14.5 & 15.0", "15.0"); }},
    {"PCBOARD.DAT cut", [](auto& dir, auto& random) { cut(dir, "PCB/PCBOARD.DAT", random); }},
    {"more conferences than CNAMES holds", [](auto& dir, auto&) { highest_conference(dir, "40"); }},
    {"fewer conferences", [](auto& dir, auto&) { highest_conference(dir, "3"); }},
    {"left a new file",
     [](auto& dir, auto&) {
       if (fs::is_directory(dir.file("PCB/TALVORIN"))) {
         dir.write_file("PCB/TALVORIN/~TV00001.NEW", "half");
       }
     }},
    {"left an empty old file",
     [](auto& dir, auto&) {
       if (fs::is_directory(dir.file("PCB/GEN"))) dir.write_file("PCB/GEN/~TV00002.OLD", "");
     }},
    {"left a whole old menu",
     [](auto& dir, auto&) {
       // Copies the menu as it stands, so it does nothing on a new board, or where the menu was
       // taken away or turned into a folder.
       if (fs::is_regular_file(dir.file("PCB/GEN/CNFN"))) {
         dir.write_file("PCB/GEN/~TV00003.OLD", dir.read_file("PCB/GEN/CNFN"));
       }
     }},
    {"graphics menu beside",
     [](auto& dir, auto&) {
       if (fs::is_directory(dir.file("PCB/GEN"))) dir.write_file("PCB/GEN/CNFNG", "old\r\n");
     }},
    {"menu for level 20 beside",
     [](auto& dir, auto&) {
       if (fs::is_directory(dir.file("PCB/GEN"))) dir.write_file("PCB/GEN/CNFN20", "old\r\n");
     }},
#ifndef _WIN32
    {"link to a folder at the menu",
     [](auto& dir, auto&) {
       // The name has to be free first, as making a link fails where something already stands.
       take_away(dir, "PCB/GEN/CNFN");
       if (!fs::is_directory(dir.file("PCB/GEN"))) return;
       dir.make_dir("PCB/GEN/OTHER");
       fs::create_directory_symlink("OTHER", dir.file("PCB/GEN/CNFN"));
     }},
    {"dangling link at the menu",
     [](auto& dir, auto&) {
       take_away(dir, "PCB/GEN/CNFN");
       if (fs::is_directory(dir.file("PCB/GEN"))) {
         // Nothing here makes GONE. is_regular_file follows the link and says no, so a later "left
         // a whole old menu" passes this board by.
         fs::create_symlink("GONE", dir.file("PCB/GEN/CNFN"));
       }
     }},
#endif
};

#ifdef _WIN32
constexpr int kSweepBoards = 100;  // each run starts a process under wine
#else
constexpr int kSweepBoards = 400;
#endif

TEST(CheckAgainstRunSweepTest, BrokenBoardsAtRandom) {
  // The standard fixes the numbers mt19937 gives for a seed. The draws below use % and not the
  // library's distributions, whose results may differ from one standard library to another.
  Random random(27);
  const std::vector<std::vector<std::string>> runs = {
      {"TALVORIN.CFG"}, {"TALVORIN.CFG", "/B"}, {"--if-changed", "TALVORIN.CFG"}};
  int agreed = 0;
  for (int board = 0; board < kSweepBoards; ++board) {
    ScopedTempDir dir;
    copy_example(dir);
    std::string named = "board " + std::to_string(board) + ":";
    // 0 is a new board, 1 and 2 are written ones; the second run finds a menu already there to
    // replace.
    const unsigned written = random() % 3;  // runs before the damage
    for (unsigned k = 0; k < written; ++k) {
      ASSERT_EQ(run_talvorin(dir.path(), {"TALVORIN.CFG"}).status, 0);
    }
    named += written == 0 ? " new" : " written";
    // One to three draws, which may pick the same mutation twice.
    for (unsigned k = 0, count = 1 + random() % 3; k < count; ++k) {
      const Mutation& mutation = kMutations[random() % std::size(kMutations)];
      mutation.make(dir, random);
      named += std::string(", ") + mutation.name;
    }
    const std::vector<std::string>& arguments = runs[random() % runs.size()];
    for (const std::string& argument : arguments) named += " " + argument;
    // Adds the board's number, mutations and arguments to a failure. The comparisons below are
    // EXPECTs, so the sweep goes on to the remaining boards after one that differs.
    SCOPED_TRACE(named);
    std::vector<std::string> checking = arguments;
    checking.insert(checking.begin(), "--check");
    const BoardTree before = take_tree(dir.path());
    const ProgramRun check = run_talvorin(dir.path(), checking);
    EXPECT_EQ(tree_differences(before, take_tree(dir.path())), "");
    const ProgramRun run = run_talvorin(dir.path(), arguments);
    const std::string foretold = shown(said_by_check(check));
    EXPECT_EQ(foretold, shown(said_by_run(run))) << check.output;
    // Adds 1 for a match and 0 otherwise, just for the line printed at the end; whether the test
    // passes rests on the EXPECTs.
    agreed += foretold == shown(said_by_run(run));
    // The board's folder goes with the test; a read-only file stays in the way on Windows.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path(), ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
  }
  std::printf("[ sweep    ] %d broken boards: the check foretold %d runs exactly\n", kSweepBoards,
              agreed);
}

}  // namespace
}  // namespace talvorin
