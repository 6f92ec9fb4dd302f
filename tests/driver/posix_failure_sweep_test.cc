// Every call that crosses the DOS services fails in turn, once and from there
// on, and each run must end as documented for that operation and number,
// losing nothing that was there before it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

#include "support/board_snapshot.h"
#include "support/failure_model.h"
#include "support/posix_faulty_calls.h"
#include "support/posix_sweep_run.h"
#include "support/sweep_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

struct Scenario {
  const char* name;
  bool build_switch;
  bool database_exists;
  bool old_cnfn;
  // The old files belong to the board's account, with a mode and an
  // attribute of their own, so a run gives every new file all three.
  bool board_owned = false;
};

std::ostream& operator<<(std::ostream& out, const Scenario& scenario) {
  return out << scenario.name;
}

const char* const kDatabaseNames[] = {"DB/CNAMES.DBF", "DB/CN_NUMB.FDX", "DB/CN_NAME.FDX"};
constexpr uid_t kBoardUser = 2003;
constexpr gid_t kBoardGroup = 2002;
constexpr mode_t kBoardMode = 0640;
const char* const kDisplayNames[] = {"GEN/CNFN.TXT", "GEN/CNFN.BAK"};

template <std::size_t N>
BoardFiles only_named(const BoardFiles& files, const char* const (&names)[N]) {
  BoardFiles kept;
  for (const char* name : names) {
    auto found = files.find(name);
    if (found != files.end()) kept.insert(*found);
  }
  return kept;
}

BoardFiles outside_outputs(BoardFiles files) {
  for (auto it = files.begin(); it != files.end();) {
    bool output = it->first.rfind("DB/", 0) == 0 || it->first.rfind("GEN/", 0) == 0;
    it = output ? files.erase(it) : std::next(it);
  }
  return files;
}

std::string value_or_none(const BoardFiles& files, const std::string& name) {
  auto found = files.find(name);
  return found == files.end() ? "<none>" : found->second;
}

bool is_digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A file message of the program: "Error <operation> <name>, #<number>."
bool is_file_message(const std::string& line) {
  for (const char* operation : {"Error opening ", "Error reading ", "Error creating ",
                                "Error writing to ", "Error backing up "}) {
    if (line.rfind(operation, 0) != 0 || !line.ends_with(".")) continue;
    std::size_t number = line.rfind(", #");
    if (number != std::string::npos &&
        is_digits(line.substr(number + 3, line.size() - number - 4))) {
      return true;
    }
  }
  return line == "Error, PCBOARD.DAT filename does not exist.";
}

// Takes the program's last message off the console text: the usage text,
// a run-time error report or a file message. False when it ends otherwise.
bool strip_one_message(const std::string& console, std::string* before) {
  if (console.ends_with(usage_text())) {
    *before = console.substr(0, console.size() - usage_text().size());
    return true;
  }
  const std::string report = "\r\nRuntime: Error #";
  std::size_t at = console.rfind(report);
  if (at != std::string::npos && console.size() == at + report.size() + 8 &&
      is_digits(console.substr(at + report.size(), 6)) && console.ends_with("\r\n")) {
    *before = console.substr(0, at);
    return true;
  }
  at = console.rfind("\r\n");
  if (at == std::string::npos || !is_file_message(console.substr(at + 2))) return false;
  *before = console.substr(0, at);
  return true;
}

enum class Fault { kOnce, kFromThereOn, kShortWrite };

const char* fault_name(Fault fault) {
  switch (fault) {
    case Fault::kOnce:
      return "once";
    case Fault::kFromThereOn:
      return "from there on";
    case Fault::kShortWrite:
      return "as a short write";
  }
  return "";
}

// How many calls of service the trace holds before call k.
int calls_before(const CallTrace& trace, std::size_t k, DosService service) {
  int calls = 0;
  for (std::size_t i = 0; i < k; ++i) calls += trace[i].service == service;
  return calls;
}

// What a run may leave and print.
struct Expected {
  std::vector<std::string> consoles;
  std::set<int> statuses = {0};
  bool leaves_temporary = false;
  bool table_may_be_gone = false;
  bool data_differs = false;  // the CNAMES head failed: complete, other data
  bool built_instead = false;
};

class FailureSweepTest : public testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    const Scenario& scenario = GetParam();
    if (scenario.board_owned && ::geteuid() != 0) GTEST_SKIP() << "needs root, to own files";
    write_sweep_board(dir_.path());
    if (scenario.database_exists) {
      run_on_board(dir_.path(), "BOARD.CFG /B");
      restore_snapshot(dir_.path(), files_under(take_snapshot(dir_.path()), "DB/"));
      write_sweep_board(dir_.path());
    }
    if (scenario.old_cnfn) {
      dir_.write_file("GEN/CNFN.TXT", old_cnfn_bytes());
      dir_.write_file("GEN/CNFN.BAK", older_backup_bytes());
    }
    initial_ = take_snapshot(dir_.path());
    tail_ = scenario.build_switch ? "BOARD.CFG /B" : "BOARD.CFG";

    SweepRun build = run_on_board(dir_.path(), "BOARD.CFG /B");
    ASSERT_EQ(build.status, 0) << build.console;
    built_database_ = only_named(build.files, kDatabaseNames);
    build_console_ = build.console;
    restore();

    good_ = run_on_board(dir_.path(), tail_);
    if (scenario.board_owned) {
      struct stat kept {};
      ASSERT_EQ(::stat(dir_.file("GEN/CNFN.TXT").c_str(), &kept), 0);
      ASSERT_EQ(kept.st_uid, kBoardUser);
      ASSERT_EQ(kept.st_mode & 07777, kBoardMode);
    }
    ASSERT_EQ(good_.status, 0) << good_.console;
    ASSERT_EQ(good_.open_handles, 0);
    ASSERT_NE(good_.console.find("\r\nDone!"), std::string::npos) << good_.console;
    good_display_ = only_named(good_.files, kDisplayNames);
    if (scenario.old_cnfn) {
      ASSERT_EQ(good_display_["GEN/CNFN.BAK"], old_cnfn_bytes());
    }
  }

  // The board as the run found it, its old files owned as the scenario
  // says.
  void restore() {
    restore_snapshot(dir_.path(), initial_);
    // Inputs written long before the run, as on a board: their times tell
    // every change, so no run reads them for a digest of their bytes.
    for (const char* name : {"BOARD.CFG", "PCB/PCBOARD.DAT", "PCB/CNAMES.@@@"}) {
      const struct timespec old[2] = {{978350400, 0}, {978350400, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, dir_.file(name).c_str(), old, 0), 0) << name;
    }
    if (!GetParam().board_owned) return;
    for (const char* name :
         {"DB/CNAMES.DBF", "DB/CN_NUMB.FDX", "DB/CN_NAME.FDX", "GEN/CNFN.TXT", "GEN/CNFN.BAK"}) {
      const std::string path = dir_.file(name);
      if (::access(path.c_str(), F_OK) != 0) continue;
      ASSERT_EQ(::chown(path.c_str(), kBoardUser, kBoardGroup), 0);
      ASSERT_EQ(::chmod(path.c_str(), kBoardMode), 0);
      ::setxattr(path.c_str(), "user.board", "yes", 3, 0);
    }
  }

  Expected expect(const FailureModel& model, std::size_t k, FileError error, bool persistent,
                  const FaultNumbers& numbers) const {
    Reaction reaction;
    std::size_t at = k;
    if (persistent) {
      at = model.deciding_call(k, numbers, &reaction);
    } else {
      reaction = model.react(k, error, false, numbers);
    }
    Expected expected;
    switch (reaction.kind) {
      case Reaction::kIgnored:
        expected.consoles = {good_.console};
        break;
      case Reaction::kIgnoredDataDiffers:
        expected.consoles = {good_.console};
        expected.data_differs = true;
        break;
      case Reaction::kBuildsInstead:
        expected.consoles = {build_console_};
        expected.built_instead = true;
        break;
      case Reaction::kEndsOrIgnored:
        expected.consoles = {good_.console};
        expected.statuses.insert(1);
        [[fallthrough]];
      case Reaction::kEnds: {
        std::string before = good_.console.substr(0, good_.trace[at].console_at);
        for (const std::string& message : reaction.messages) {
          expected.consoles.push_back(before + message);
        }
        expected.statuses.insert(1);
        if (reaction.kind == Reaction::kEnds) expected.statuses.erase(0);
        break;
      }
    }
    expected.leaves_temporary = reaction.leaves_temporary;
    expected.table_may_be_gone = reaction.table_may_be_gone;
    return expected;
  }

  // Gives what is wrong with the run, empty when nothing is.
  std::string check(const SweepRun& run, const Expected& expected, bool persistent) const {
    std::ostringstream wrong;
    bool console_ok = false;
    for (const std::string& console : expected.consoles) console_ok |= run.console == console;
    if (!console_ok) {
      wrong << "console:\n  got      " << testing::PrintToString(run.console) << "\n  expected "
            << testing::PrintToString(expected.consoles.front()) << "\n";
    }
    if (expected.statuses.count(run.status) == 0) wrong << "exit status " << run.status << "\n";
    if ((run.status == 0) != (run.console.find("\r\nDone!") != std::string::npos)) {
      wrong << "exit status " << run.status << " does not fit the console\n";
    }
    if (run.open_handles != 0) wrong << run.open_handles << " handles left open\n";
    if (outside_outputs(run.files) != outside_outputs(initial_)) {
      wrong << "an input file changed\n";
    }
    wrong << check_database(run, expected, persistent) << check_display(run, expected, persistent);
    return wrong.str();
  }

  std::string check_database(const SweepRun& run, const Expected& expected, bool persistent) const {
    BoardFiles database = files_under(run.files, "DB/");
    // The record of the run for --if-changed, which holds what the host
    // knows the files by: no two runs leave the same bytes.
    database.erase("DB/TALVORIN.RUN");
    BoardFiles named = only_named(database, kDatabaseNames);
    BoardFiles before = files_under(initial_, "DB/");
    std::string stray = names_missing_from(database, named);
    if (!persistent && !expected.leaves_temporary && !stray.empty()) {
      return "left in DB: " + stray + "\n";
    }
    if (expected.data_differs) {
      for (const auto& [name, bytes] : built_database_) {
        if (value_or_none(named, name).size() != bytes.size()) return name + " incomplete\n";
      }
      return "";
    }
    // With no table the next run builds all three files, so index files a
    // failed first build moved in before its table may stay.
    const bool no_table = named.count("DB/CNAMES.DBF") == 0;
    if ((expected.table_may_be_gone || before.count("DB/CNAMES.DBF") == 0) && no_table) {
      if (expected.table_may_be_gone) ++tables_gone_;
      // A previous table that could not be put back stays under the name
      // it was moved aside to.
      const std::string old_table = value_or_none(before, "DB/CNAMES.DBF");
      bool kept = old_table == "<none>";
      for (const auto& [name, bytes] : database) kept |= bytes == old_table;
      if (!kept) return "the previous table is lost\n";
      for (const auto& [name, bytes] : named) {
        if (bytes != value_or_none(before, name) && bytes != built_database_.at(name)) {
          return name + " neither the old one nor the new one\n";
        }
      }
      return "";
    }
    if (named != before && named != built_database_) {
      return "database neither the old one nor the new one: " +
             names_missing_from(built_database_, named) + "\n";
    }
    if (run.status == 0 && named != only_named(good_.files, kDatabaseNames) &&
        !expected.built_instead) {
      return "database after success differs from the good run's\n";
    }
    return "";
  }

  std::string check_display(const SweepRun& run, const Expected& expected, bool persistent) const {
    BoardFiles display = files_under(run.files, "GEN/");
    BoardFiles named = only_named(display, kDisplayNames);
    std::string stray = names_missing_from(display, named);
    if (!persistent && !expected.leaves_temporary && !stray.empty()) {
      return "left in GEN: " + stray + "\n";
    }
    const bool old = GetParam().old_cnfn;
    const std::string cnfn = value_or_none(named, "GEN/CNFN.TXT");
    const std::string backup = value_or_none(named, "GEN/CNFN.BAK");
    const bool replaced = expected.data_differs ? cnfn != (old ? old_cnfn_bytes() : "<none>")
                                                : cnfn == good_display_.at("GEN/CNFN.TXT");
    if (old && cnfn != old_cnfn_bytes() && !(replaced && backup == old_cnfn_bytes())) {
      return "the previous CNFN file is neither in place nor in the backup\n";
    }
    // Only a failing disk keeps the empty trial file from being removed.
    const bool trial_left = persistent && cnfn.empty();
    if (!old && cnfn != "<none>" && !replaced && !trial_left) return "CNFN file incomplete\n";
    if (!old && backup != "<none>") return "a backup of nothing\n";
    if (run.status == 0 && !replaced) return "CNFN file not replaced after success\n";
    return "";
  }

  // The console of a run whose disk failed for good from some point on: the
  // good run's text up to some call, then one message of the program.
  bool ends_with_one_message(const std::string& console) const {
    std::string before;
    if (!strip_one_message(console, &before)) return console == good_.console;
    for (const TracedCall& call : good_.trace) {
      if (call.console_at == before.size() &&
          good_.console.compare(0, before.size(), before) == 0) {
        return true;
      }
    }
    return false;
  }

  // What a run whose system call failed must give. The failure shows as the
  // first DOS call whose result it changed; a failed write-out stays the
  // file's error, so later calls on it fail too, and the first failure that
  // is not ignored decides. A disk that fails for good from some point on
  // may fail any later call: its run must end with one message of the
  // program after a stretch of the good run's output.
  Expected expect_after_system_call_fault(const SweepRun& run, const SweepRun& good,
                                          const FailureModel& model, bool persistent,
                                          std::string* wrong) const {
    Expected expected;
    if (persistent) {
      expected.consoles = {run.console};
      expected.statuses = {0, 1};
      expected.leaves_temporary = true;
      expected.table_may_be_gone = true;
      if (!ends_with_one_message(run.console)) *wrong = "console off the good run's path\n";
      return expected;
    }
    const std::size_t calls = std::min(run.trace.size(), good.trace.size());
    bool data_differs = false;
    bool leaves_temporary = false;
    std::size_t j = 0;
    for (; j < calls && run.trace[j].service == good.trace[j].service; ++j) {
      if (run.trace[j].result == good.trace[j].result) continue;
      const FileError error = run.trace[j].result;
      const Reaction reaction = model.react(j, error, false, FaultNumbers{error});
      data_differs |= reaction.kind == Reaction::kIgnoredDataDiffers;
      leaves_temporary |= reaction.leaves_temporary;
      if (reaction.kind != Reaction::kIgnored && reaction.kind != Reaction::kIgnoredDataDiffers) {
        break;
      }
    }
    if (j < calls && run.trace[j].service == good.trace[j].service) {
      const FileError error = run.trace[j].result;
      expected = expect(model, j, error, false, FaultNumbers{error});
    } else if (j == good.trace.size() && j == run.trace.size()) {
      expected.consoles = {good.console};
    } else {
      expected.consoles = {run.console};
      expected.statuses = {0, 1};
      if (!ends_with_one_message(run.console)) *wrong = "console off the good run's path\n";
    }
    expected.data_differs |= data_differs;
    expected.leaves_temporary |= leaves_temporary;
    return expected;
  }

  ScopedTempDir dir_;
  ScopedCurrentDirectory cwd_{dir_.path()};
  BoardFiles initial_;
  std::string tail_;
  BoardFiles built_database_;
  std::string build_console_;
  SweepRun good_;
  BoardFiles good_display_;
  mutable int tables_gone_ = 0;
};

TEST_P(FailureSweepTest, EveryCallFailsOnceAndFromThereOn) {
  const auto started = std::chrono::steady_clock::now();
  const CallTrace& good = good_.trace;
  FailureModel model(good);
  if (std::getenv("SWEEP_TRACE") != nullptr) {
    for (std::size_t k = 0; k < good.size(); ++k) {
      std::printf("%4zu %-14s %-18s %-20s h%u -> %u @%zu\n", k + 1,
                  dos_service_name(good[k].service), file_role_name(model.role(k)),
                  good[k].name.c_str(), good[k].handle, good[k].result, good[k].console_at);
    }
  }
  const int report_limit = std::getenv("SWEEP_REPORT_ALL") != nullptr ? 100000 : 25;
  int points = 0;
  int failures = 0;
  std::set<std::string> roles;
  for (std::size_t k = 0; k < good.size(); ++k) {
    if (!model.injectable(k)) continue;
    const DosService service = good[k].service;
    std::vector<FaultNumbers> variants = {FaultNumbers{kDosFileNotFound}};
    if (service == DosService::kOpen || service == DosService::kCreate ||
        service == DosService::kCreateNew) {
      variants = {FaultNumbers{kDosFileNotFound}, FaultNumbers{kDosAccessDenied},
                  FaultNumbers{kDosSharingViolation}};
    }
    // The commit must not lose the previous files when the process runs out
    // of handles halfway through its moves.
    if (model.in_commit(k))
      variants.push_back(FaultNumbers{kDosFileNotFound, kDosTooManyOpenFiles});
    roles.insert(file_role_name(model.role(k)));
    for (const FaultNumbers& numbers : variants) {
      const FileError error = numbers.for_service(service);
      for (Fault fault : {Fault::kOnce, Fault::kFromThereOn, Fault::kShortWrite}) {
        const bool persistent = fault == Fault::kFromThereOn;
        if (persistent && service == DosService::kVersion) continue;
        if (fault == Fault::kShortWrite && service != DosService::kWrite) continue;
        restore();
        SweepRun run = run_on_board(dir_.path(), tail_, [&](FaultyDosServices& faulty) {
          if (fault == Fault::kFromThereOn) arm_from(faulty, good, k, numbers);
          if (fault == Fault::kOnce) arm_once(faulty, k, error);
          // All but the last byte stored: a full disk as DOS shows it.
          if (fault == Fault::kShortWrite) {
            faulty.short_write(calls_before(good, k, DosService::kWrite) + 1, UINT32_MAX);
          }
        });
        ++points;
        std::string wrong = check(run, expect(model, k, error, persistent, numbers), persistent);
        if (run.faults_fired == 0) wrong += "the fault was not met\n";
        if (wrong.empty()) continue;
        if (++failures <= report_limit) {
          ADD_FAILURE() << "call " << k + 1 << " of " << good.size() << ": "
                        << dos_service_name(service) << " on " << file_role_name(model.role(k))
                        << " " << good[k].name << " fails with " << error << " "
                        << fault_name(fault) << "\n"
                        << wrong;
        }
      }
    }
  }
  // A fault past the last call is never met: the run is the good one.
  for (bool persistent : {false, true}) {
    restore();
    SweepRun run = run_on_board(dir_.path(), tail_, [&](FaultyDosServices& faulty) {
      if (persistent) {
        faulty.fail_any_from(static_cast<int>(good.size()) + 1, kDosGeneralFailure);
      } else {
        faulty.fail_any_once(static_cast<int>(good.size()) + 1, kDosGeneralFailure);
      }
    });
    ++points;
    EXPECT_EQ(run.faults_fired, 0);
    EXPECT_EQ(run.console, good_.console);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(only_named(run.files, kDatabaseNames) == only_named(good_.files, kDatabaseNames));
    EXPECT_TRUE(files_under(run.files, "GEN/") == files_under(good_.files, "GEN/"));
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "[ sweep    ] %s: %zu calls in a good run, %d injection points covered, %d wrong, "
      "%d left no table, %.1f s\n",
      GetParam().name, good.size(), points, failures, tables_gone_, seconds);
  EXPECT_EQ(failures, 0);
}

// The same below the buffering: every system call of the POSIX services
// fails in turn, so that a write error met when a buffer is written out, at a
// later call or at the close, is covered too.
TEST_P(FailureSweepTest, EverySystemCallFailsOnceAndFromThereOn) {
  const auto started = std::chrono::steady_clock::now();
  auto counted = std::make_shared<SystemCallLog>();
  restore();
  const SweepRun good = run_on_board(dir_.path(), tail_, nullptr, faulty_posix_calls(counted));
  ASSERT_EQ(good.console, good_.console);
  // Files of another owner: the sweep fails each call that keeps metadata.
  if (GetParam().board_owned) {
    for (PosixCall call : {PosixCall::kFchown, PosixCall::kFchmod, PosixCall::kFsetxattr}) {
      EXPECT_NE(std::find(counted->calls.begin(), counted->calls.end(), call), counted->calls.end())
          << posix_call_name(call);
    }
  }
  const FailureModel model(good.trace);
  const int report_limit = std::getenv("SWEEP_REPORT_ALL") != nullptr ? 100000 : 25;
  int points = 0;
  int failures = 0;
  for (std::size_t s = 1; s <= counted->calls.size(); ++s) {
    const PosixCall failing = counted->calls[s - 1];
    for (bool persistent : {false, true}) {
      restore();
      auto log = std::make_shared<SystemCallLog>();
      log->fail_at = static_cast<int>(s);
      log->persistent = persistent;
      SweepRun run = run_on_board(dir_.path(), tail_, nullptr, faulty_posix_calls(log));
      ++points;
      std::string wrong;
      const Expected expected =
          expect_after_system_call_fault(run, good, model, persistent, &wrong);
      wrong += check(run, expected, persistent);
      if (wrong.empty()) continue;
      if (++failures <= report_limit) {
        ADD_FAILURE() << "system call " << s << " of " << counted->calls.size() << ": "
                      << posix_call_name(failing) << " fails"
                      << (persistent ? " from there on" : " once") << "\n"
                      << wrong;
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "[ sweep    ] %s: %zu system calls in a good run, %d injection points covered, "
      "%d wrong, %.1f s\n",
      GetParam().name, counted->calls.size(), points, failures, seconds);
  EXPECT_EQ(failures, 0);
}

// The process runs out of descriptors: from each system call on, every
// open and every directory listing fails with EMFILE. The run ends with one
// of its messages, and loses nothing: above all, a commit halfway through its
// moves puts the previous files back, and no temporary file is left.
TEST_P(FailureSweepTest, DescriptorsRunOutAtEverySystemCall) {
  const auto started = std::chrono::steady_clock::now();
  auto counted = std::make_shared<SystemCallLog>();
  restore();
  const SweepRun good = run_on_board(dir_.path(), tail_, nullptr, faulty_posix_calls(counted));
  ASSERT_EQ(good.console, good_.console);
  int points = 0;
  int failures = 0;
  for (std::size_t s = 1; s <= counted->calls.size(); ++s) {
    restore();
    auto log = std::make_shared<SystemCallLog>();
    log->fail_at = static_cast<int>(s);
    log->persistent = true;
    log->only = {PosixCall::kOpen, PosixCall::kOpendir};
    log->error = EMFILE;
    SweepRun run = run_on_board(dir_.path(), tail_, nullptr, faulty_posix_calls(log));
    ++points;
    Expected expected;
    expected.consoles = {run.console};
    expected.statuses = {0, 1};
    std::string wrong = check(run, expected, false);
    if (!ends_with_one_message(run.console)) wrong += "console off the good run's path\n";
    if (wrong.empty()) continue;
    if (++failures <= 25) {
      ADD_FAILURE() << "from system call " << s << " of " << counted->calls.size() << " ("
                    << posix_call_name(counted->calls[s - 1]) << ") on, opens fail with EMFILE\n"
                    << run.console << "\n"
                    << wrong;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("[ sweep    ] %s: descriptors run out at %d points, %d wrong, %.1f s\n",
              GetParam().name, points, failures, seconds);
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FailureSweepTest,
    testing::Values(Scenario{"RebuildOverOldMenu", true, true, true},
                    Scenario{"RebuildNoMenuYet", true, true, false},
                    Scenario{"DisplayOverOldMenu", false, true, true},
                    Scenario{"DisplayNoMenuYet", false, true, false},
                    Scenario{"FirstRunBuilds", false, false, false},
                    Scenario{"RebuildOverBoardOwnedFiles", true, true, true, true}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvorin
