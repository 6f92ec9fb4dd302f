// The run is killed at every call that crosses the DOS services, in a child
// process: whatever the moment, the database is the old one or the new one
// (or none, which the next run builds), the previous CNFN file is in place
// or in the .BAK file, and the next run puts everything right, leaving
// nothing of the killed runs but the old files they had moved aside, which
// it names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "dos/temporary_name.h"
#include "driver/program.h"
#include "support/arguments.h"
#include "support/board_snapshot.h"
#include "support/posix_child_process.h"
#include "support/posix_sweep_run.h"
#include "support/program_run.h"
#include "support/string_console.h"
#include "support/sweep_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const char* const kTableName = "DB/CNAMES.DBF";
const char* const kIndexNames[] = {"DB/CN_NUMB.FDX", "DB/CN_NAME.FDX"};

std::string value_or_none(const BoardFiles& files, const std::string& name) {
  auto found = files.find(name);
  return found == files.end() ? "<none>" : found->second;
}

// Runs the program in a child that kills itself when call k is about to be
// made. Gives how the child ended: true when it was killed.
bool run_program_killed_at(const std::string& tail, int k) {
  return run_killed_at(k, [&tail](DosServices& dos) {
    StringConsole console;
    run_program(arguments_of(tail), dos, console);
  });
}

// What python3-dbfread makes of a table: its field names and record count,
// or "" when the reader is not installed.
std::string read_with_dbfread(const std::string& path) {
  const char* python = "/usr/bin/python3";
  if (access(python, X_OK) != 0) return "";
  std::string command = std::string(python) +
                        " -c 'import sys, dbfread; t = dbfread.DBF(sys.argv[1], raw=True); "
                        "print(\",\".join(t.field_names), len(list(t)))' " +
                        path + " 2>/dev/null";
  const std::string output = output_of(command);
  const std::size_t end = output.find('\n');
  return end == std::string::npos ? output : output.substr(0, end + 1);
}

bool dbfread_installed() {
  return std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") == 0;
}

class KillSweepTest : public testing::Test {
 protected:
  void SetUp() override {
    write_sweep_board(dir_.path());
    run_on_board(dir_.path(), "BOARD.CFG /B");
    old_database_ = files_under(take_snapshot(dir_.path()), "DB/");
    restore_snapshot(dir_.path(), old_database_);
    write_sweep_board(dir_.path());
    dir_.write_file("GEN/CNFN.TXT", old_cnfn_bytes());
    // What the old database gives when it is not replaced.
    const BoardFiles before_rename = take_snapshot(dir_.path());
    old_display_ = run_on_board(dir_.path(), "BOARD.CFG").files.at("GEN/CNFN.TXT");
    restore_snapshot(dir_.path(), before_rename);
    // The sysop renamed a conference since: the rebuild's table differs.
    std::string cnames = dir_.read_file("PCB/CNAMES.@@@");
    cnames.replace(2 + 548, 14, std::string("Helpdesk\0\0\0\0\0\0", 14));
    dir_.write_file("PCB/CNAMES.@@@", cnames);
    initial_ = take_snapshot(dir_.path());
    good_ = run_on_board(dir_.path(), "BOARD.CFG /B");
    ASSERT_EQ(good_.status, 0) << good_.console;
    new_database_ = files_under(good_.files, "DB/");
    ASSERT_NE(new_database_.at(kTableName), old_database_.at(kTableName));
  }

  ScopedTempDir dir_;
  ScopedCurrentDirectory cwd_{dir_.path()};
  BoardFiles old_database_;
  BoardFiles initial_;
  std::string old_display_;
  SweepRun good_;
  BoardFiles new_database_;
};

TEST_F(KillSweepTest, KilledAtEveryCallOfARebuild) {
  const auto started = std::chrono::steady_clock::now();
  const int calls = static_cast<int>(good_.trace.size());
  std::set<std::string> tables;
  int killed = 0;
  int without_table = 0;
  int with_temporaries = 0;
  for (int k = 1; k <= calls; ++k) {
    restore_snapshot(dir_.path(), initial_);
    ASSERT_TRUE(run_program_killed_at("BOARD.CFG /B", k)) << "call " << k;
    ++killed;
    const BoardFiles after = take_snapshot(dir_.path());
    const BoardFiles database = files_under(after, "DB/");
    const std::string table = value_or_none(database, kTableName);
    const bool old_left = table == old_database_.at(kTableName);
    if (table == "<none>") {
      // Only while the new files are moved in; the next run builds it.
      ++without_table;
    } else {
      tables.insert(table);
      const bool old = table == old_database_.at(kTableName);
      const bool fresh = table == new_database_.at(kTableName);
      EXPECT_TRUE(old || fresh) << "call " << k << ": a table neither old nor new";
      for (const char* index : kIndexNames) {
        const BoardFiles& expected = old ? old_database_ : new_database_;
        EXPECT_EQ(value_or_none(database, index), expected.at(index))
            << "call " << k << ": " << index << " does not belong to its table";
      }
    }
    std::size_t outputs = 0;
    for (const auto& [name, bytes] : database) {
      outputs += name == kTableName || name == kIndexNames[0] || name == kIndexNames[1];
    }
    const std::string cnfn = value_or_none(after, "GEN/CNFN.TXT");
    const std::string backup = value_or_none(after, "GEN/CNFN.BAK");
    const bool cnfn_new = cnfn == good_.files.at("GEN/CNFN.TXT");
    EXPECT_TRUE(cnfn == old_cnfn_bytes() || (cnfn_new && backup == old_cnfn_bytes()))
        << "call " << k << ": the previous CNFN file is neither in place nor in the backup";
    if (database.size() != outputs || files_under(after, "GEN/").size() > 2) ++with_temporaries;

    // The next run without /B uses the database it finds, or builds one.
    SweepRun next = run_on_board(dir_.path(), "BOARD.CFG");
    EXPECT_EQ(next.status, 0) << "call " << k << ": the next run\n" << next.console;
    EXPECT_EQ(value_or_none(next.files, "GEN/CNFN.TXT"),
              old_left ? old_display_ : good_.files.at("GEN/CNFN.TXT"))
        << "call " << k;
    EXPECT_EQ(value_or_none(next.files, kTableName),
              (old_left ? old_database_ : new_database_).at(kTableName))
        << "call " << k;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "[ kills    ] %d kill points of a rebuild, %zu different tables left, %d without a "
      "table, %d with temporary files left, %.1f s\n",
      killed, tables.size(), without_table, with_temporaries, seconds);

  // Every table a killed run left is one that a dBASE reader reads whole.
  if (!dbfread_installed()) {
    std::printf("[ kills    ] python3-dbfread is not installed: tables not read with it\n");
    return;
  }
  const std::string expected_fields =
      "CONF_NUM,CONF_NAME,PUB_CONF,PRIV_UPLD,PRIV_MSGS,ECHO_MAIL,REQ_SEC,MSG_FILE,USER_MENU,"
      "SYSOP_MENU,NEWS_FILE,PUBUPLDSRT,PUBUPLDDIR,PUBUPLDLOC,PRIUPLDSRT,PRIUPLDDIR,PRIUPLDLOC,"
      "DIR_MENU,DIR_LST,DIR_PATH " +
      std::to_string(SweepBoard::kConferences) + "\n";
  for (const std::string& table : tables) {
    write_whole_file(dir_.file("READ.DBF"), table);
    EXPECT_EQ(read_with_dbfread(dir_.file("READ.DBF")), expected_fields);
  }
}

// Killed runs are not cleaned up after: each run that comes after one
// tidies what it finds, and the one good run at the end, the real binary,
// leaves of them only the old files they had moved aside, each named.
TEST_F(KillSweepTest, WhatKilledRunsLeaveTheNextRunClears) {
  restore_snapshot(dir_.path(), initial_);
  const std::size_t display_calls = run_on_board(dir_.path(), "BOARD.CFG").trace.size();
  restore_snapshot(dir_.path(), initial_);
  const struct {
    const char* tail;
    std::size_t calls;
  } runs[] = {{"BOARD.CFG /B", good_.trace.size()}, {"BOARD.CFG", display_calls}};
  int kills = 0;
  std::size_t most_left = 0;
  for (const auto& killed : runs) {
    for (std::size_t k = 1; k <= killed.calls; ++k) {
      run_program_killed_at(killed.tail, static_cast<int>(k));
      ++kills;
      std::size_t left = 0;
      for (const auto& [name, bytes] : take_snapshot(dir_.path())) {
        left += initial_.count(name) == 0 && name != "GEN/CNFN.BAK";
      }
      most_left = std::max(most_left, left);
    }
  }
  const ProgramRun next = run_talvorin(dir_.path(), {"BOARD.CFG", "/B"});
  EXPECT_EQ(next.status, 0) << next.output << next.errors;
  int moved_aside = 0;
  std::size_t named = 0;
  std::set<std::string> lines;
  int empty = 0;
  for (const auto& [name, bytes] : take_snapshot(dir_.path())) {
    if (initial_.count(name) != 0 || name == "GEN/CNFN.BAK") continue;
    const std::size_t slash = name.rfind('/');
    TemporaryKind kind = TemporaryKind::kBeingMade;
    uint32_t number = 0;
    const bool ours = parse_temporary_name(name.substr(slash + 1), &kind, &number);
    EXPECT_TRUE(ours && kind == TemporaryKind::kMovedAside) << name << " is left";
    ++moved_aside;
    // An empty one (a kill between taking its name and the move) is said
    // to be empty; a whole old file may go back. Old files of one kind in
    // a row are said in one line.
    const std::string said = bytes.empty() ? " is empty: " : " is an old ";
    const std::size_t at = next.errors.find(name + (bytes.empty() ? "" : said));
    EXPECT_NE(at, std::string::npos) << name << " is not named so:\n" << next.errors;
    if (at == std::string::npos) continue;
    const std::size_t start = next.errors.rfind('\n', at) + 1;
    const std::string line = next.errors.substr(start, next.errors.find('\n', at) - start);
    EXPECT_EQ(line.rfind("talvorin: warning: ", 0), 0u) << line;
    EXPECT_NE(line.find(said), std::string::npos) << name << " in: " << line;
    EXPECT_EQ(line.find("move it back over") != std::string::npos, !bytes.empty()) << line;
    lines.insert(line);
    ++named;
    empty += bytes.empty();
  }
  // Nothing else is said.
  EXPECT_EQ(static_cast<std::size_t>(std::count(next.errors.begin(), next.errors.end(), '\n')),
            lines.size())
      << next.errors;
  EXPECT_GT(moved_aside, 0) << "no kill fell between an old file's move aside and its removal";
  std::printf(
      "[ kills    ] %d kills across a rebuild and a display run, at most %zu files left at "
      "once; the next run left %d old files moved aside, each named, %d of them empty\n",
      kills, most_left, moved_aside, empty);
}

}  // namespace
}  // namespace talvorin
