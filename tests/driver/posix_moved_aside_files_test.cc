// What a run says of the old files that stopped runs left moved aside
// (~TVnnnnn.OLD) beside the database and the menu: a whole table, index
// file or menu may go back over the file it was; one that is empty (a name
// taken for a move that never came) or partial is said to be so, and not to
// be moved back, which would wipe or damage the file in place. None is
// removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/example_board.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const char kWholeAdvice[] =
    " that a stopped run moved aside to put a new one in its place; no run removes it: delete it "
    "once the files in place serve, or move it back over ";
const char kPartialAdvice[] =
    ": it is not to be moved back, which would put a damaged file in place; no run removes it: "
    "delete it once the files in place serve.";

struct OldFileCase {
  const char* name;    // under the board's folder
  const char* source;  // the file whose bytes it holds, "" for none
  std::size_t cut;     // of the source's bytes, the ones kept; 0: all
  std::string said;    // what its warning says after its host path
};

TEST(MovedAsideFilesTest, OnlyWholeOnesAreToGoBack) {
  ScopedTempDir dir;
  copy_example(dir);
  ASSERT_EQ(run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"}).status, 0);
  const OldFileCase cases[] = {
      {"PCB/TALVORIN/~TV00001.OLD", "", 0,
       " is empty: a run took the name to move an old file aside and never did; moving it "
       "back over a file would empty that file; no run removes it: delete it."},
      {"PCB/TALVORIN/~TV00002.OLD", "PCB/TALVORIN/CNAMES.DBF", 0,
       std::string(" is an old conference table") + kWholeAdvice +
           "CNAMES.DBF beside it to go back to it."},
      {"PCB/TALVORIN/~TV00003.OLD", "PCB/TALVORIN/CNAMES.DBF", 700,
       std::string(" is an old conference table that is not whole, for its size does not agree "
                   "with its header") +
           kPartialAdvice},
      {"PCB/TALVORIN/~TV00004.OLD", "PCB/TALVORIN/CN_NUMB.FDX", 0,
       std::string(" is an old index file") + kWholeAdvice +
           "CN_NUMB.FDX beside it to go back to it."},
      {"PCB/TALVORIN/~TV00005.OLD", "PCB/TALVORIN/CN_NAME.FDX", 20,
       std::string(" is an old index file that is not whole, for its length is not the one its "
                   "head gives") +
           kPartialAdvice},
      {"PCB/GEN/~TV00006.OLD", "PCB/GEN/CNFN", 0,
       std::string(" is an old CNFN file") + kWholeAdvice +
           "the CNFN file beside it to go back to it."},
      {"PCB/GEN/~TV00007.OLD", "PCB/GEN/CNFN", 100,
       std::string(" is an old CNFN file that is not whole, for it does not end with the @POFF@ "
                   "line a CNFN file ends with") +
           kPartialAdvice},
      {"PCB/GEN/~TV00008.OLD", "PCB/PCBOARD.DAT", 0,
       " is no conference table, index file or CNFN file, though its name is one of an old file "
       "moved aside: look at what it holds before moving it anywhere; no run removes it."},
  };
  for (const OldFileCase& c : cases) {
    std::string bytes = c.source[0] == 0 ? "" : dir.read_file(c.source);
    if (c.cut != 0) bytes.resize(c.cut);
    dir.write_file(c.name, bytes);
  }
  const ProgramRun run = run_talvorin(dir.path(), {"TALVORIN.CFG"});
  EXPECT_EQ(run.status, 0) << run.output;
  for (const OldFileCase& c : cases) {
    const std::string line = "talvorin: warning: " + dir.file(c.name) + c.said + "\n";
    EXPECT_NE(run.errors.find(line), std::string::npos) << line << "not in:\n" << run.errors;
    EXPECT_TRUE(dir.exists(c.name)) << c.name << " is gone";
  }
}

}  // namespace
}  // namespace talvorin
