// Another program shortens CNAMES.DBF while a walk reads it through its
// mapped view (a dBASE pack, a restore, truncate: the host's locks do not
// keep them out). What the file no longer holds reads as zeros, and the
// table ends with run-time error 30, read fault, whatever the zeros set off
// before: the walk's key check, or nothing until the close. The pages past
// the cut carry the host's mark; the rest of the page the cut falls in
// reads as zeros without one, and the file's changed time tells of those,
// also when the bytes are back by the time the walk ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "database/table_fixture.h"
#include "support/table_state.h"

namespace talvorin {
namespace {

constexpr off_t kHeaderLength = 673;
constexpr off_t kRecordLength = 362;
const off_t kPage = sysconf(_SC_PAGESIZE);
const int kRecords = static_cast<int>(10 * kPage / kRecordLength);  // ten pages of table

class CutTableTest : public TableTest {
 protected:
  // Conferences 0 to kRecords - 1 at security level 1, with both index
  // files, last written an hour ago: any change now gives another time,
  // however coarse the file system's times.
  void make_board() {
    std::vector<ConferenceRecord> records;
    for (int n = 0; n < kRecords; ++n) {
      records.push_back(
          conference(static_cast<uint16_t>(n), ("Conf " + std::to_string(n)).c_str(), 1));
    }
    make_table(records);
    open_table(dos_, name("CNAMES.DBF"));
    build_both_indexes();
    close_table();
    const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path().c_str(), times, 0), 0);
    table_ = dir_.read_file("CNAMES.DBF");
  }

  std::string path() const { return dir_.file("CNAMES.DBF"); }
  // Cut to length bytes; as a pack would, with the record count of the
  // records left in the header, unless truncate did it.
  void cut_table(off_t length, bool as_pack = true) {
    ASSERT_EQ(::truncate(path().c_str(), length), 0);
    if (!as_pack) return;
    const auto count = static_cast<uint32_t>((length - kHeaderLength) / kRecordLength);
    const uint8_t bytes[4] = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8), 0, 0};
    const int fd = ::open(path().c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, bytes, sizeof bytes, 4), 4);
    ::close(fd);
  }
  // What the other program left: the file as cut_table made it.
  std::string cut_bytes(off_t length) const {
    std::string bytes = table_.substr(0, static_cast<std::size_t>(length));
    const auto count = static_cast<uint32_t>((length - kHeaderLength) / kRecordLength);
    bytes[4] = static_cast<char>(count);
    bytes[5] = static_cast<char>(count >> 8);
    return bytes;
  }
  // The cut-off bytes written back, as a restore would.
  void restore_table() { dir_.write_file("CNAMES.DBF", table_); }

  std::string table_;
};

struct CutCase {
  const char* label;
  IndexDef* order;  // nullptr: record order
  bool built_here;  // the index built in this session: its keys are known good
  // The table is cut in the visit of this record; 0: after the open, before
  // the walk; -1: before the open, by truncate, which leaves the header.
  int cut_at;
  off_t length;     // to this many bytes
  int restore_at;   // and restored in the visit of this record; 0: never
  int walk_error;   // what the walk raises
  int close_error;  // and the close after it
};

const off_t kTwoPages = 2 * kPage;
// Within the seventh record, after its number and name: the keys stay.
const off_t kInSeventh = kHeaderLength + 6 * kRecordLength + 20;

TEST_F(CutTableTest, AWalkOverATableCutUnderItEndsWithAReadFault) {
  const CutCase cases[] = {
      // A record of zeros does not have its entry's key.
      {"number index from its file", &number_index(), false, 5, kTwoPages, 0, 30, 30},
      {"name index from its file", &name_index(), false, 50, kTwoPages, 0, 30, 30},
      // Nothing checks the zeros; the close finds the mark.
      {"name index built here", &name_index(), true, 5, kTwoPages, 0, 0, 30},
      {"record order", nullptr, false, 5, kTwoPages, 0, 0, 30},
      // No page gone: the rest of the page reads as zeros, the time tells.
      {"cut within the page read next", &number_index(), false, 5,
       kHeaderLength + 10 * kRecordLength, 0, 30, 30},
      {"cut within a record, restored after it is read", nullptr, false, 5, kInSeventh, 7, 0, 30},
      {"cut after the open, before the first record is read", &number_index(), false, 0, kTwoPages,
       0, 30, 30},
      // A table short from the start: its missing records read as blanks,
      // which the index does not hold.
      {"cut before the open", &number_index(), false, -1, kTwoPages, 0, 282, 0},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.label);
    make_board();
    if (c.cut_at == -1) cut_table(c.length, false);
    open_table(dos_, name("CNAMES.DBF"));
    if (c.built_here) build_both_indexes();
    if (c.order != nullptr) attach_index(*c.order);
    go_top();
    if (c.cut_at == 0) cut_table(c.length);
    int visited = 0;
    int levels = 0;  // each record's security level, 1, read as the display run reads it
    const int walk_error = RUN_TIME_ERROR_OF(walk_stored_records([&](const StoredRecord& record) {
      if (++visited == c.cut_at) cut_table(c.length);
      levels += record.number(Field::req_sec);
      if (visited == c.restore_at) restore_table();
      return true;
    }));
    EXPECT_EQ(walk_error, c.walk_error);
    EXPECT_EQ(RUN_TIME_ERROR_OF(close_table()), c.close_error);
    if (c.walk_error == 0) {
      EXPECT_EQ(visited, kRecords);
      EXPECT_LT(levels, kRecords);  // zeros past the cut
    }
    EXPECT_FALSE(table_is_open());
    close_table_on_exit();
    EXPECT_EQ(dos_.open_handles(), 0);
    // Nothing of the run was written over what the other program left.
    if (c.close_error == 30 && c.restore_at == 0) {
      EXPECT_EQ(dir_.read_file("CNAMES.DBF"), cut_bytes(c.length));
    }
  }
}

}  // namespace
}  // namespace talvorin
