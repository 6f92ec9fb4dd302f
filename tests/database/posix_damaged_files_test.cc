// Byte edits to a valid small table and its index files: each run ends with
// its documented run-time error number, leaves the files as they were, reads
// and writes nothing outside a buffer (the sanitizer build checks) and needs
// no more memory than a header and a record take.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "support/address_sanitizer.h"
#include "support/board_snapshot.h"
#include "support/failure_model.h"
#include "support/posix_sweep_run.h"
#include "support/sweep_board.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

using Edit = std::function<void(std::string& bytes)>;

void put16(std::string& bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

void put32(std::string& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

Edit header_length(uint16_t length) {
  return [=](std::string& b) { put16(b, 8, length); };
}
Edit record_length(uint16_t length) {
  return [=](std::string& b) { put16(b, 10, length); };
}
Edit record_count(uint32_t count) {
  return [=](std::string& b) { put32(b, 4, count); };
}
Edit cut_at(std::size_t size) {
  return [=](std::string& b) { b.resize(size); };
}
// Index entries are 16 bytes of head, then key and record number (4 bytes).
Edit index_entry_record(std::size_t entry_size, uint32_t record) {
  return [=](std::string& b) { put32(b, 16 + entry_size - 4, record); };
}

constexpr std::size_t kDescriptor = 32;
constexpr std::size_t kNumberEntry = 2 + 4;
constexpr uint32_t kRecords = SweepBoard::kConferences;

struct DamageCase {
  const char* label;
  const char* file;  // "DB/CNAMES.DBF", "DB/CN_NUMB.FDX" or "DB/CN_NAME.FDX"
  Edit edit;
  unsigned error;  // the run-time error number
};

// The numbers: 256 fewer than 32 header bytes; 257 a header that cannot be
// read whole (not dBASE III, shorter than 32 or than the file, no 0Dh among
// its descriptors); 290 a field whose width differs or that does not fit the
// record; 291 a field missing; 282 an index that does not match its table
// (head, entry count, an entry for a record the table does not have, keys
// the records do not have, the last found by the walk that reaches them).
const DamageCase kCases[] = {
    {"header length 0", "DB/CNAMES.DBF", header_length(0), 257},
    {"header length 31", "DB/CNAMES.DBF", header_length(31), 257},
    {"header length 32", "DB/CNAMES.DBF", header_length(32), 257},
    {"header length 64", "DB/CNAMES.DBF", header_length(64), 257},
    {"header length 65535", "DB/CNAMES.DBF", header_length(65535), 257},
    {"record length 0", "DB/CNAMES.DBF", record_length(0), 290},
    {"record length 1", "DB/CNAMES.DBF", record_length(1), 290},
    {"record length 361", "DB/CNAMES.DBF", record_length(361), 290},
    // Records placed 65535 bytes apart: all but the first lie beyond the end
    // and read as blanks, which the index does not hold.
    {"record length 65535", "DB/CNAMES.DBF", record_length(65535), 282},
    {"record count one too many", "DB/CNAMES.DBF", record_count(kRecords + 1), 282},
    {"record count 2^31", "DB/CNAMES.DBF", record_count(0x80000000u), 282},
    {"record count 2^32-1", "DB/CNAMES.DBF", record_count(0xFFFFFFFFu), 282},
    {"0Dh removed", "DB/CNAMES.DBF", [](std::string& b) { b.erase(672, 1); }, 257},
    // Before the last descriptor: DIR_PATH is no longer among the fields.
    {"0Dh moved", "DB/CNAMES.DBF",
     [](std::string& b) {
       b[672] = ' ';
       b[kDescriptor + 19 * kDescriptor] = '\x0D';
     },
     291},
    {"version 0", "DB/CNAMES.DBF", [](std::string& b) { b[0] = 0; }, 257},
    {"a field of width 0", "DB/CNAMES.DBF",
     [](std::string& b) { b[kDescriptor + kDescriptor + 16] = 0; }, 290},
    // The second descriptor named CONF_NUM too: CONF_NAME is missing.
    {"a duplicate CONF_NUM", "DB/CNAMES.DBF",
     [](std::string& b) { b.replace(kDescriptor * 2, 11, b.substr(kDescriptor, 11)); }, 291},
    {"cut at 31 bytes", "DB/CNAMES.DBF", cut_at(31), 256},
    {"cut at 32 bytes", "DB/CNAMES.DBF", cut_at(32), 257},
    {"cut at 672 bytes", "DB/CNAMES.DBF", cut_at(672), 257},
    // Within the first record: the others read as blanks.
    {"cut at 773 bytes", "DB/CNAMES.DBF", cut_at(773), 282},
    {"number index: bad signature", "DB/CN_NUMB.FDX", [](std::string& b) { b[0] = 'X'; }, 282},
    {"name index: bad signature", "DB/CN_NAME.FDX", [](std::string& b) { b[7] = '9'; }, 282},
    {"number index: wrong entry count", "DB/CN_NUMB.FDX",
     [](std::string& b) { put32(b, 12, kRecords - 1); }, 282},
    {"number index: entry for record 0", "DB/CN_NUMB.FDX", index_entry_record(kNumberEntry, 0),
     282},
    {"number index: entry for record n+1", "DB/CN_NUMB.FDX",
     index_entry_record(kNumberEntry, kRecords + 1), 282},
    {"number index: entry for record 2^32-1", "DB/CN_NUMB.FDX",
     index_entry_record(kNumberEntry, 0xFFFFFFFFu), 282},
    {"name index: entry for record n+1", "DB/CN_NAME.FDX", index_entry_record(15 + 4, kRecords + 1),
     282},
    // Keys still in order but not their records': found by the walks.
    {"number index: last key not its record's", "DB/CN_NUMB.FDX",
     [](std::string& b) { b[b.size() - kNumberEntry] = '\xFF'; }, 282},
    {"name index: first key not its record's", "DB/CN_NAME.FDX",
     [](std::string& b) { b[16] = '\x01'; }, 282},
};

class DamagedFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    write_sweep_board(dir_.path());
    SweepRun build = run_on_board(dir_.path(), "BOARD.CFG /B");
    ASSERT_EQ(build.status, 0) << build.console;
    dir_.write_file("GEN/CNFN.TXT", old_cnfn_bytes());
    valid_ = take_snapshot(dir_.path());
    // What every failing run prints before the report: up to the end of
    // the PCBOARD.DAT stage.
    const std::string marker = "\r\nLoading PCBOARD.DAT options...";
    before_ = build.console.substr(0, build.console.find(marker) + marker.size());
  }

  static bool name_index_case(const DamageCase& c) {
    return std::string(c.file) == "DB/CN_NAME.FDX";
  }

  // The table and the number index are opened before the backup, the name
  // index for the listing in name order after the new file is begun.
  std::string expected_console(const DamageCase& c) const {
    std::string console = before_;
    if (name_index_case(c)) {
      console +=
          "\r\nBacking up (GEN\\CNFN.TXT) CNFN file..."
          "\r\nCreating (GEN\\CNFN.TXT) CNFN file...";
    }
    return console + run_time_error_report(c.error);
  }

  ScopedTempDir dir_;
  ScopedCurrentDirectory cwd_{dir_.path()};
  BoardFiles valid_;
  std::string before_;
};

TEST_F(DamagedFilesTest, EachDamageGivesItsRunTimeError) {
  for (const DamageCase& c : kCases) {
    SCOPED_TRACE(c.label);
    BoardFiles damaged = valid_;
    c.edit(damaged.at(c.file));
    restore_snapshot(dir_.path(), damaged);
    SweepRun run = run_on_board(dir_.path(), "BOARD.CFG");
    EXPECT_EQ(run.console, expected_console(c));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.open_handles, 0);
    // Nothing is written into a table that did not open, and a table that
    // did gets back the head values it was read with. The name index is
    // attached when the old CNFN file has been copied: it stays in place.
    if (name_index_case(c)) damaged["GEN/CNFN.BAK"] = old_cnfn_bytes();
    EXPECT_TRUE(run.files == damaged) << "files changed";
  }
  std::printf("[ damaged  ] %zu damaged-file cases\n", std::size(kCases));
}

// A run needs no more memory than a header and a record take, whatever the
// file's counts and lengths claim: each case runs in a child whose address
// space is limited to what the process has plus 64 MiB.
TEST_F(DamagedFilesTest, MemoryStaysBoundedByAHeaderAndARecord) {
#if defined(TALVORIN_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#else
  for (const DamageCase& c : kCases) {
    SCOPED_TRACE(c.label);
    BoardFiles damaged = valid_;
    c.edit(damaged.at(c.file));
    restore_snapshot(dir_.path(), damaged);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      struct rlimit limit {};
      getrlimit(RLIMIT_AS, &limit);
      long pages = 0;
      if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
      }
      limit.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (64u << 20);
      setrlimit(RLIMIT_AS, &limit);
      SweepRun run = run_on_board(dir_.path(), "BOARD.CFG");
      _exit(run.console == expected_console(c) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the run in the child ended with status " << status;
  }
#endif
}

}  // namespace
}  // namespace talvorin
