// The real program on a Windows host where the notes on standard error
// must say what the host found: a log of both outputs, DOS device names,
// names too long for the host.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/mapped_board.h"
#include "support/program_run.h"
#include "support/shared_log.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// Both outputs on one pipe and appended to one file, each through a second
// handle as a shell's 2>&1 makes it: every note on a line of its own.
TEST(WindowsFailureExplanationsTest, ALogOfBothOutputsHasOneMessageALine) {
  for (bool appended : {false, true}) {
    SCOPED_TRACE(appended ? "appended to a file" : "one pipe");
    ScopedTempDir dir;
    write_mapped_board(dir);
    ASSERT_TRUE(RemoveDirectoryA(dir.file("c/pcb/gen").c_str()));
    // The database is built by the first run only.
    run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
    const ProgramRun apart = run_talvorin(dir.file("elsewhere"), {"talvorin.cfg"});
    ASSERT_NE(apart.errors, "");
    const std::string before = appended ? "an earlier run's last line\r\n" : "";
    if (appended) dir.write_file("run.log", before);
    const ProgramRun logged =
        run_binary_with_one_log(TALVORIN_BINARY, dir.file("elsewhere"), {"talvorin.cfg"},
                                appended ? dir.file("run.log") : "");
    EXPECT_TRUE(one_message_a_line(logged.output, before, apart));
    EXPECT_EQ(logged.status, 1);
  }
}

}  // namespace
}  // namespace talvorin
