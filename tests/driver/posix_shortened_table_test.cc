// Another program cuts CNAMES.DBF short again and again, and writes the
// cut-off bytes back, while display runs of the real program read it (a
// dBASE pack, a restore, truncate: the program's locks do not keep them
// out). No run dies of a signal. Each ends with "Done!", or with run-time
// error 30 (the table changed while the run had it open) or 282 (the table
// already short when the run opened it, whose missing records read as
// blanks), with the note that explains it; the CNFN file is always a whole
// menu, the previous one or the new one, and no temporary file stays beside
// it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/posix_child_process.h"
#include "support/posix_reliability_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

constexpr uint32_t kConferences = 2048;
constexpr int kRuns = 100;
constexpr std::size_t kHeaderLength = 673;
const std::string kOldDisplayFile = "an older menu\r\n";

// What each ending says on standard error.
const std::map<std::string, std::string> kNotes = {
    {"Runtime: Error #000030",
     "run-time error 30 is DOS error 30 (read fault) on the database's files: another program "
     "changed the file during the run"},
    {"Runtime: Error #000282",
     "run-time error 282: an index file (CN_NUMB.FDX or CN_NAME.FDX) does not match CNAMES.DBF"},
};

// Cuts the table at changing places among its records, waits up to a
// millisecond, writes the cut-off bytes back, waits up to 30, until it is
// destroyed; the table is then whole.
class TableCutter {
 public:
  TableCutter(std::string path, std::string table)
      : path_(std::move(path)), table_(std::move(table)), thread_([this] { run(); }) {}
  ~TableCutter() {
    stop_ = true;
    thread_.join();
    write_whole_file(path_, table_);
  }
  TableCutter(const TableCutter&) = delete;
  TableCutter& operator=(const TableCutter&) = delete;

  int cuts() const { return cuts_; }

 private:
  void run() {
    const int fd = ::open(path_.c_str(), O_WRONLY);
    if (fd < 0) return;
    std::minstd_rand random(19);
    while (!stop_) {
      const std::size_t length = kHeaderLength + random() % (table_.size() - kHeaderLength);
      if (::ftruncate(fd, static_cast<off_t>(length)) != 0) break;
      ++cuts_;
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 1000));
      const std::size_t rest = table_.size() - length;
      if (::pwrite(fd, table_.data() + length, rest, static_cast<off_t>(length)) !=
          static_cast<ssize_t>(rest)) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    }
    ::close(fd);
  }

  const std::string path_;
  const std::string table_;
  std::atomic<bool> stop_{false};
  std::atomic<int> cuts_{0};
  std::thread thread_;
};

class ShortenedTableTest : public testing::Test {
 protected:
  ChildResult run(const std::string& output) {
    return run_child(board_.run_options(false, output_dir_.file(output)));
  }

  ScopedTempDir board_dir_;
  ScopedTempDir output_dir_;
  ReliabilityBoard board_ = make_reliability_board(board_dir_.path(), kConferences);
};

TEST_F(ShortenedTableTest, NoRunDiesOfASignalAndEveryMenuIsWhole) {
  board_.write();
  ChildResult built = run_child(board_.run_options(true, output_dir_.file("built")));
  ASSERT_EQ(last_message(built.output), "Done!") << built.output << built.errors;
  const std::string reference = board_dir_.read_file("CNFN");
  board_dir_.write_file("CNFN", kOldDisplayFile);
  board_dir_.write_file("CNFN.BAK", kOldDisplayFile);
  const std::vector<std::string> files = {"CNAMES.@@@",  "CNAMES.DBF",   "CNFN",
                                          "CNFN.BAK",    "CN_NAME.FDX",  "CN_NUMB.FDX",
                                          "PCBOARD.DAT", "TALVORIN.CFG", "TALVORIN.RUN"};

  std::map<std::string, int> tally;
  int cuts = 0;
  {
    TableCutter cutter(board_dir_.file("CNAMES.DBF"), board_dir_.read_file("CNAMES.DBF"));
    for (int i = 0; i < kRuns; ++i) {
      SCOPED_TRACE("run " + std::to_string(i));
      ChildResult result = run("run");
      const std::string message = last_message(result.output);
      ++tally[message];
      ASSERT_TRUE(result.exited) << describe(result) << result.output;
      if (message == "Done!") {
        EXPECT_EQ(result.status, 0);
        // Nothing but the board's own configuration warnings, as after the build.
        EXPECT_EQ(result.errors, built.errors);
      } else {
        EXPECT_EQ(result.status, 1);
        ASSERT_EQ(kNotes.count(message), 1u) << result.output << result.errors;
        EXPECT_NE(result.errors.find(kNotes.at(message)), std::string::npos) << result.errors;
      }
      const std::string menu = board_dir_.read_file("CNFN");
      EXPECT_TRUE(menu == reference || menu == kOldDisplayFile);
      const std::string backup = board_dir_.read_file("CNFN.BAK");
      EXPECT_TRUE(backup == reference || backup == kOldDisplayFile);
      ASSERT_EQ(board_dir_.list(), files);
    }
    cuts = cutter.cuts();
  }
  std::printf("%d cuts during %d runs\n", cuts, kRuns);
  for (const auto& [message, count] : tally) std::printf("%4d x %s\n", count, message.c_str());
  EXPECT_GT(cuts, 0);

  // The table whole again: the next run is a good one.
  ChildResult last = run("last");
  EXPECT_EQ(last_message(last.output), "Done!") << last.output << last.errors;
  EXPECT_EQ(board_dir_.read_file("CNFN"), reference);
}

}  // namespace
}  // namespace talvorin
