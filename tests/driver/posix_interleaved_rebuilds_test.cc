// Two rebuilds of one database never interleave their moves: a rebuild that
// comes while another has moved the old files halfway aside meets a sharing
// conflict at once instead of moving its files in, and when the first is
// killed before its own move in, the next run finds no table and builds all
// three files, never a table without its index.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "driver/program.h"
#include "host/posix/posix_dos_services.h"
#include "support/arguments.h"
#include "support/faulty_dos_services.h"
#include "support/posix_child_process.h"
#include "support/posix_database_check.h"
#include "support/posix_reliability_board.h"
#include "support/string_console.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// The commit's moves of a rebuild: the table and the number index aside,
// then the name index aside, then the new files in.
constexpr int kPauseBeforeMove = 3;
constexpr int kKillBeforeMove = 4;

using InterleavedRebuildsTest = ReliabilityBoardTest<>;

TEST_F(InterleavedRebuildsTest, ARebuildKilledBetweenItsMovesLosesNoIndex) {
  board_.write();
  ChildResult first = run_child(board_.run_options(true, output_dir_.file("first")));
  ASSERT_EQ(last_message(first.output), "Done!") << first.output;

  // The first rebuild, in a child: it stops before its third move until the
  // test lets it go on, and is killed before its fourth.
  int paused[2];
  int resume[2];
  ASSERT_EQ(::pipe(paused), 0);
  ASSERT_EQ(::pipe(resume), 0);
  std::fflush(nullptr);
  pid_t killed = ::fork();
  if (killed == 0) {
    ScopedCurrentDirectory here(board_dir_.path());
    PosixDosServices host;
    FaultyDosServices faulty(host);
    faulty.set_before_call([&](DosService service, int) {
      if (service != DosService::kReplace) return;
      const int move = faulty.calls(DosService::kReplace);
      char signal_byte = 'p';
      if (move == kPauseBeforeMove &&
          (::write(paused[1], &signal_byte, 1) != 1 || ::read(resume[0], &signal_byte, 1) != 1)) {
        _exit(1);
      }
      if (move == kKillBeforeMove) ::raise(SIGKILL);
    });
    StringConsole console;
    run_program(arguments_of(board_.config_name + " /B"), faulty, console);
    _exit(0);
  }
  ::close(paused[1]);
  ::close(resume[0]);
  char byte = 0;
  ASSERT_EQ(::read(paused[0], &byte, 1), 1);

  // The second rebuild meanwhile, whole.
  ChildResult second = run_child(board_.run_options(true, output_dir_.file("second")));
  EXPECT_TRUE(second.exited) << describe(second);
  EXPECT_EQ(last_message(second.output), "Runtime: Error #000032") << second.output;

  ASSERT_EQ(::write(resume[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ::close(paused[0]);
  ::close(resume[1]);

  EXPECT_FALSE(board_dir_.exists("CNAMES.DBF"));
  ChildResult next = run_child(board_.run_options(false, output_dir_.file("next")));
  EXPECT_EQ(last_message(next.output), "Done!") << next.output;
  EXPECT_EQ(database_mismatch(board_dir_.path(), board_.fixture), "");
}

}  // namespace
}  // namespace talvorin
