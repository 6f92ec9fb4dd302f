// The real program on a full file system, under a file-size limit and on a
// read-only file system: the error message with DOS number 39 or 19,
// exit status 1, the previous display file and database kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/posix_child_process.h"
#include "support/posix_database_check.h"
#include "support/posix_reliability_board.h"
#include "support/posix_scoped_mount.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const std::string kOldDisplayFile = "@POFF@\r\nthe menu of an earlier run\r\n@POFF@\r\n";

// The messages of a run that name an error, in their order.
std::vector<std::string> error_messages(const std::string& output) {
  std::vector<std::string> errors;
  std::size_t start = 0;
  while ((start = output.find("\r\n", start)) != std::string::npos) {
    start += 2;
    std::size_t end = output.find("\r\n", start);
    std::string message = output.substr(start, end == std::string::npos ? end : end - start);
    if (message.rfind("Error", 0) == 0 || message.rfind("Runtime", 0) == 0) {
      errors.push_back(message);
    }
  }
  return errors;
}

enum class Trouble { full_disk, file_size_limit, read_only };

struct DiskCase {
  const char* name;
  Trouble trouble;
  const char* directory;  // the one in trouble: "DB" (the database) or "GEN" (CNFN)
  bool rebuild;           // /B
  bool old_backup;        // a CNFN.BAK from an earlier run is there
  std::size_t room;       // what a full disk has left
  std::vector<std::string> errors;
};

// The database is 673 + 80 x 362 = 29,633 bytes, the display file 6,276
// bytes, the old display file and backup a few bytes; tmpfs counts in pages.
constexpr uint32_t kConferences = 80;
constexpr rlim_t kFileSizeLimit = 4096;
constexpr std::size_t kDiskSize = 256 * 1024;
constexpr std::size_t kPage = 4096;

// clang-format off
const DiskCase kCases[] = {
    // No room for the backup: the run ends there, the old file kept.
    {"DisplayFileOnFullDisk", Trouble::full_disk, "GEN", false, false, 0,
     {"Error backing up GEN\\CNFN, #39."}},
    {"DisplayFileOnFullDiskWithOldBackup", Trouble::full_disk, "GEN", false, true, 0,
     {"Error backing up GEN\\CNFN, #39."}},
    // Room for the backup, none left for the new file.
    {"DisplayFileOnFullDiskAfterBackup", Trouble::full_disk, "GEN", false, false, kPage,
     {"Error writing to GEN\\CNFN, #39."}},
    // Room for the backup and part of the new file: a short write.
    {"DisplayFileShortWrite", Trouble::full_disk, "GEN", false, false, 2 * kPage,
     {"Error writing to GEN\\CNFN, #39."}},
    {"DatabaseOnFullDisk", Trouble::full_disk, "DB", true, true, 0,
     {"Runtime: Error #000039"}},
    {"DisplayFileOverFileSizeLimit", Trouble::file_size_limit, "GEN", false, true, 0,
     {"Error writing to GEN\\CNFN, #39."}},
    {"DatabaseOverFileSizeLimit", Trouble::file_size_limit, "DB", true, true, 0,
     {"Runtime: Error #000039"}},
    {"DisplayFileOnReadOnlyDisk", Trouble::read_only, "GEN", false, true, 0,
     {"Error backing up GEN\\CNFN, #19."}},
    {"DatabaseOnReadOnlyDiskRebuilt", Trouble::read_only, "DB", true, true, 0,
     {"Runtime: Error #000019"}},
    // The table is opened for reading and writing; the open's failure is
    // neither access denied nor a sharing conflict.
    {"DatabaseOnReadOnlyDisk", Trouble::read_only, "DB", false, true, 0,
     {"Runtime: Error #000302"}},
};
// clang-format on

void PrintTo(const DiskCase& c, std::ostream* out) {
  *out << c.name;
}

const char* const kDatabaseFiles[] = {"DB/CNAMES.DBF", "DB/CN_NUMB.FDX", "DB/CN_NAME.FDX"};
const std::string kOlderBackup = "@POFF@\r\nthe menu of a run before that\r\n@POFF@\r\n";

std::vector<std::string> without_backup(std::vector<std::string> names) {
  std::erase(names, "CNFN.BAK");
  return names;
}

class FullDiskTest : public testing::TestWithParam<DiskCase> {
 protected:
  FullDiskTest() {
    board_dir_.make_dir("DB");
    board_dir_.make_dir("GEN");
  }

  // A good run, so that a database and a display file are there before.
  void prepare() {
    board_.write("DB\\", "GEN\\CNFN");
    ChildResult first = run_child(board_.run_options(true, output_dir_.file("first")));
    ASSERT_TRUE(first.exited && first.status == 0) << describe(first) << first.output;
    board_dir_.write_file("GEN/CNFN", kOldDisplayFile);
    if (GetParam().old_backup) {
      board_dir_.write_file("GEN/CNFN.BAK", kOlderBackup);
    } else {
      std::remove(board_dir_.file("GEN/CNFN.BAK").c_str());
    }
    for (const char* name : kDatabaseFiles) database_before_.push_back(board_dir_.read_file(name));
  }

  ChildResult run(std::optional<rlim_t> file_size_limit) {
    ChildOptions options = board_.run_options(GetParam().rebuild, output_dir_.file("run"));
    options.file_size_limit = file_size_limit;
    return run_child(options);
  }

  ScopedTempDir board_dir_;
  ScopedTempDir output_dir_;
  ReliabilityBoard board_ = make_reliability_board(board_dir_.path(), kConferences);
  std::vector<std::string> database_before_;
};

TEST_P(FullDiskTest, EndsWithTheErrorAndKeepsTheOldFiles) {
  const DiskCase& c = GetParam();
  const std::string troubled = board_dir_.file(c.directory);
  std::optional<ScopedMount> disk;
  if (c.trouble == Trouble::full_disk) {
    disk.emplace(ScopedMount::tmpfs(troubled, kDiskSize));
    if (!disk->mounted()) GTEST_SKIP() << disk->why();
  }
  prepare();
  if (c.trouble == Trouble::full_disk) fill_file_system(troubled, c.room);
  if (c.trouble == Trouble::read_only) {
    disk.emplace(ScopedMount::read_only(troubled));
    if (!disk->mounted()) GTEST_SKIP() << disk->why();
  }
  const std::vector<std::string> files_before = board_dir_.list(c.directory);

  ChildResult result =
      run(c.trouble == Trouble::file_size_limit ? std::optional(kFileSizeLimit) : std::nullopt);
  ASSERT_TRUE(result.exited) << describe(result) << result.output;
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_EQ(error_messages(result.output), c.errors) << result.output;
  // The checks open the table for reading and writing.
  if (c.trouble == Trouble::read_only) disk.reset();

  // The previous display file is in place or in the backup; an older backup
  // is replaced only by a whole copy of it.
  const std::string cnfn = board_dir_.read_file("GEN/CNFN");
  const std::string backup =
      board_dir_.exists("GEN/CNFN.BAK") ? board_dir_.read_file("GEN/CNFN.BAK") : "(none)";
  EXPECT_TRUE(cnfn == kOldDisplayFile || backup == kOldDisplayFile) << cnfn;
  EXPECT_TRUE(backup == kOldDisplayFile || backup == (c.old_backup ? kOlderBackup : "(none)"))
      << backup;
  for (std::size_t i = 0; i < database_before_.size(); ++i) {
    EXPECT_EQ(board_dir_.read_file(kDatabaseFiles[i]), database_before_[i]) << kDatabaseFiles[i];
  }
  EXPECT_EQ(database_mismatch(board_dir_.file("DB"), board_.fixture), "");
  // Nothing half-written stays behind (the backup is checked above).
  EXPECT_EQ(without_backup(board_dir_.list(c.directory)), without_backup(files_before));
}

INSTANTIATE_TEST_SUITE_P(Troubles, FullDiskTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DiskCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace talvorin
