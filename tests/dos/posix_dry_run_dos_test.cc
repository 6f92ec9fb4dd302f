#include "dos/dry_run_dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dos/text_file.h"
#include "host/posix/posix_dos_services.h"
#include "support/board_snapshot.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

class DryRunDosTest : public ::testing::Test {
 protected:
  DryRunDosTest() : dry_(host_) {
    host_.map_drive('C', dir_.path(), "");
    dir_.make_dir("DB");
    dir_.write_file("DB/OLD", "old");
    dir_.write_file("DB/KEEP", "keep");
    // Taken after the files are written, or they would count as differences at the end of each
    // test.
    before_ = take_tree(dir_.path());
  }

  // Gives the contents, or "error n" when the open fails, so one comparison covers both outcomes.
  // It reads one buffer, so a file longer than 64 bytes would come back cut.
  std::string read_all(const char* name) {
    TextFile file = 0;
    FileError error = 0;
    if (!open_file(dry_, name, kReadOnly, kDenyWrite, &file, &error)) {
      return "error " + std::to_string(error);
    }
    char buffer[64];
    uint32_t done = 0;
    dry_.read(file, buffer, sizeof buffer, &done);
    close_file(dry_, file);
    return std::string(buffer, done);
  }

  // Writes where the handle stands and then closes it, so the caller must not use the handle
  // again. The function returns void because ASSERT_EQ needs that.
  void write_all(TextFile handle, std::string_view bytes) {
    uint32_t done = 0;
    ASSERT_EQ(dry_.write(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), &done), kDosOk);
    ASSERT_EQ(dry_.close(handle), kDosOk);
  }

  // Members are built in this order and destroyed in reverse: dry_ is built on host_, and the
  // directory outlives both.
  ScopedTempDir dir_;
  PosixDosServices host_;
  DryRunDos dry_;
  BoardTree before_;
};

// What a staged rebuild does: make, write, move over, remove, lock. The run
// sees its own changes; the disk stays as it was.
TEST_F(DryRunDosTest, TheRunSeesItsChangesTheDiskNone) {
  TextFile handle = 0;
  const std::string made = "C:\\DB\\~TV00001.NEW";
  ASSERT_EQ(dry_.create_new(made, 0, &handle), kDosOk);
  write_all(handle, "new");
  std::vector<std::string> names;
  ASSERT_EQ(dry_.find_files("C:\\DB\\~TV*", &names), kDosOk);
  EXPECT_EQ(names, std::vector<std::string>{"~TV00001.NEW"});
  TextFile lock = 0;
  // Held across the moves and the removal, so the run's own lock must not stop its own changes.
  ASSERT_EQ(dry_.lock_directory("C:\\DB", &lock), kDosOk);
  // The old file has to move aside first; the next move puts the new one over its name.
  ASSERT_EQ(dry_.replace("C:\\DB\\OLD", "C:\\DB\\ASIDE"), kDosOk);
  ASSERT_EQ(dry_.replace(made, "C:\\DB\\OLD"), kDosOk);
  ASSERT_EQ(dry_.remove("C:\\DB\\KEEP"), kDosOk);
  ASSERT_EQ(dry_.close(lock), kDosOk);
  EXPECT_EQ(read_all("C:\\DB\\OLD"), "new");
  EXPECT_EQ(read_all("C:\\DB\\ASIDE"), "old");
  // Asked for in lower case: the removal holds for the name however it is written.
  EXPECT_EQ(read_all("c:\\db\\keep"), "error 2");
  EXPECT_EQ(dry_.find_first(made, 0), kDosFileNotFound);
  EXPECT_EQ(dry_.find_first("C:\\DB\\ASIDE", 0), kDosOk);
  ASSERT_EQ(dry_.find_files("C:\\DB\\*", &names), kDosOk);
  // Sorted because the order of the names found is not what is tested.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ASIDE", "OLD"}));
  FileIdentity made_file, aside;
  ASSERT_EQ(dry_.identify("C:\\DB\\OLD", &made_file), kDosOk);
  ASSERT_EQ(dry_.identify("C:\\DB\\ASIDE", &aside), kDosOk);
  EXPECT_NE(made_file, aside);
  EXPECT_EQ(dry_.identify("C:\\DB\\KEEP", &aside), kDosFileNotFound);

  // A file of the disk opened for writing is written in memory.
  ASSERT_EQ(dry_.open("C:\\DB\\ASIDE", open_mode(kReadWrite, kDenyAll), &handle), kDosOk);
  uint32_t position = 0;
  // Without this seek the write would start at 0 and turn "old" into "erd" instead of "older".
  ASSERT_EQ(dry_.seek(handle, kSeekEnd, 0, &position), kDosOk);
  write_all(handle, "er");
  EXPECT_EQ(read_all("C:\\DB\\ASIDE"), "older");
  EXPECT_EQ(tree_differences(before_, take_tree(dir_.path())), "");
}

// What the disk would refuse is refused as the disk would, without trying.
TEST_F(DryRunDosTest, RefusalsAreForetold) {
  dir_.write_file("DB/LOCKED", "x");
  ASSERT_EQ(chmod(dir_.file("DB/OLD").c_str(), 0444), 0);
  // Recorded again, since the new file and the changed mode would otherwise show as differences.
  before_ = take_tree(dir_.path());
  TextFile handle = 0;
  EXPECT_EQ(dry_.create_new("C:\\NONE\\NEW", 0, &handle), kDosPathNotFound);
  EXPECT_EQ(dry_.create_new("C:\\DB\\KEEP", 0, &handle), kDosFileExists);
  EXPECT_EQ(dry_.open("C:\\DB\\OLD", open_mode(kReadWrite, kDenyAll), &handle), kDosAccessDenied);
  EXPECT_EQ(dry_.replace("C:\\DB\\KEEP", "C:\\DB\\OLD"), kDosAccessDenied);
  EXPECT_EQ(dry_.remove("C:\\DB\\OLD"), kDosAccessDenied);
  EXPECT_EQ(dry_.remove("C:\\DB\\NONE"), kDosFileNotFound);
  // Held by another program in a mode that keeps changes out.
  PosixDosServices other;
  // A second set of services on the same directory plays the other program.
  other.map_drive('C', dir_.path(), "");
  TextFile held = 0;
  ASSERT_EQ(other.open("C:\\DB\\LOCKED", open_mode(kReadOnly, kDenyWrite), &held), kDosOk);
  EXPECT_EQ(dry_.remove("C:\\DB\\LOCKED"), kDosSharingViolation);
  EXPECT_EQ(dry_.replace("C:\\DB\\KEEP", "C:\\DB\\LOCKED"), kDosSharingViolation);
  EXPECT_EQ(other.close(held), kDosOk);
  // The same call succeeds once the other handle is closed, so the hold was the reason for the
  // refusal. LOCKED is gone for the run only; the comparison below still finds it on disk.
  EXPECT_EQ(dry_.remove("C:\\DB\\LOCKED"), kDosOk);
  // Foretelling a refusal may open files of the host, and none may stay open.
  EXPECT_EQ(host_.open_handle_count(), 0);
  EXPECT_EQ(tree_differences(before_, take_tree(dir_.path())), "");
  // Put back after the comparison, because before_ was taken with the file read-only.
  chmod(dir_.file("DB/OLD").c_str(), 0644);
}

// A file the run opened and then writes is copied into memory, but the
// target's handle stays open with the run's: a view of it stays valid, and
// so does the sharing mode that keeps other runs out.
TEST_F(DryRunDosTest, AHandleTheRunHoldsStaysOpen) {
  TextFile handle = 0;
  ASSERT_EQ(dry_.open("C:\\DB\\KEEP", kReadWriteDenyAll, &handle), kDosOk);
  MappedView view;
  ASSERT_EQ(dry_.map_view(handle, &view), kDosOk);
  uint32_t done = 0;
  ASSERT_EQ(dry_.write(handle, "K", 1, &done), kDosOk);
  EXPECT_EQ(host_.open_handle_count(), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), view.size), "keep");
  PosixDosServices other;
  other.map_drive('C', dir_.path(), "");
  TextFile second = 0;
  EXPECT_EQ(other.open("C:\\DB\\KEEP", open_mode(kReadOnly, kDenyNone), &second),
            kDosSharingViolation);
  EXPECT_EQ(dry_.close(handle), kDosOk);
  EXPECT_EQ(host_.open_handle_count(), 0);
  EXPECT_EQ(read_all("C:\\DB\\KEEP"), "Keep");
  EXPECT_EQ(tree_differences(before_, take_tree(dir_.path())), "");
}

// The answers the host gives, without trying: a folder takes a name that a
// new file would have; a file no one may write (DOS's read-only) cannot be
// moved over; what the run asked is kept in its order.
TEST_F(DryRunDosTest, TheHostsAnswersAndTheEvents) {
  dir_.make_dir("DB/FOLDER");
  ASSERT_EQ(chmod(dir_.file("DB/OLD").c_str(), 0444), 0);
  TextFile handle = 0;
  EXPECT_EQ(dry_.create_new("C:\\DB\\FOLDER", 0, &handle), kDosFileExists);
  EXPECT_EQ(dry_.create_new("C:\\DB\\NEW", 0, &handle), kDosOk);
  EXPECT_EQ(dry_.close(handle), kDosOk);
  EXPECT_EQ(dry_.replace("C:\\DB\\NEW", "C:\\DB\\OLD"), kDosAccessDenied);
  EXPECT_EQ(dry_.replace("C:\\DB\\NEW", "C:\\DB\\KEEP"), kDosOk);
  using What = DryRunDos::Event::What;
  std::vector<What> met;
  for (const DryRunDos::Event& event : dry_.events()) met.push_back(event.what);
  EXPECT_EQ(met, (std::vector<What>{What::kMade, What::kMade, What::kMoved, What::kMoved}));
  EXPECT_EQ(dry_.events()[2].error, kDosAccessDenied);
  EXPECT_TRUE(dry_.events().back().replaced);
  chmod(dir_.file("DB/OLD").c_str(), 0644);
}

TEST_F(DryRunDosTest, AWaitForAHeldFileIsMadeInVain) {
  PosixDosServices other;
  other.map_drive('C', dir_.path(), "");
  TextFile held = 0;
  ASSERT_EQ(other.open("C:\\DB\\KEEP", kReadWriteDenyAll, &held), kDosOk);
  dry_.set_wait(2);
  TextFile handle = 0;
  EXPECT_EQ(dry_.open("C:\\DB\\KEEP", open_mode(kReadOnly, kDenyWrite), &handle),
            kDosSharingViolation);
  ASSERT_EQ(dry_.events().size(), 2u);
  EXPECT_EQ(dry_.events()[0].what, DryRunDos::Event::What::kWaited);
  EXPECT_EQ(dry_.events()[0].seconds, 2u);
  EXPECT_EQ(other.close(held), kDosOk);
}

}  // namespace
}  // namespace talvorin
