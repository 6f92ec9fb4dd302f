// Runs the make_board tool through a POSIX shell.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/board_fixture.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

TEST(MakeBoardTest, WritesTheFilesOrSaysWhyNot) {
  ScopedTempDir dir;
  // Nothing here makes out or out/PCB, so the reads below pass only if the tool creates the
  // folders. There is no [pcboard] section either: PCBOARD.DAT comes from the defaults.
  dir.write_file("board.txt",
                 "[cnames]\nfile = PCB/CNAMES.@@@\ngenerate = 2\n"
                 "[text TALVORIN.CFG]\nPCBOARD_DAT=PCBOARD.DAT\n");
  std::string tool = TALVORIN_MAKE_BOARD;
  std::string command = tool + " '" + dir.file("board.txt") + "' '" + dir.file("out") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(dir.read_file("out/PCB/CNAMES.@@@").size(), 2 + 2 * kCnamesRecordSize);
  EXPECT_EQ(dir.read_file("out/TALVORIN.CFG"), "PCBOARD_DAT=PCBOARD.DAT\r\n");
  EXPECT_TRUE(dir.exists("out/PCBOARD.DAT"));

  dir.write_file("bad.txt", "[nothing]\n");
  // The error message is expected, so it is kept out of the test log.
  command = tool + " '" + dir.file("bad.txt") + "' '" + dir.file("out") + "' 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  // Without arguments main prints its usage and returns 2.
  EXPECT_NE(std::system((tool + " 2>/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace talvorin
