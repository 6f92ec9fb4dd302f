// Another program shortens CNAMES.DBF while a walk reads it through its
// mapped view (a dBASE pack, a restore, truncate: the host's locks do not
// keep them out). The pages the file no longer holds read as zeros, and the
// table ends with run-time error 30, read fault, whatever the zeros set off
// before: the walk's key check, or nothing until the close. The rest of the
// page the file then ends in reads as the kernel's zeros without a mark: the
// index check meets them as it meets a table short from the start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "database/table_fixture.h"

namespace talvorin {
namespace {

constexpr off_t kHeaderLength = 673;
constexpr off_t kRecordLength = 362;
const off_t kPage = sysconf(_SC_PAGESIZE);
const int kRecords = static_cast<int>(10 * kPage / kRecordLength);  // ten pages of table

class CutTableTest : public TableTest {
 protected:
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
  }

  // Down to length bytes.
  void cut_table(off_t length) {
    ASSERT_EQ(::truncate(dir_.file("CNAMES.DBF").c_str(), length), 0);
  }
};

struct CutCase {
  const char* label;
  IndexDef* order;  // nullptr: record order
  bool built_here;  // the index built in this session: its keys are known good
  int cut_at;       // the table is cut in the visit of this record; 0: before the walk
  off_t length;     // to this many bytes
  int walk_error;   // what the walk raises
  int close_error;  // and the close after it
};

const off_t kTwoPages = 2 * kPage;

TEST_F(CutTableTest, AWalkOverATableCutUnderItEndsWithAReadFault) {
  const CutCase cases[] = {
      // A record of zeros does not have its entry's key.
      {"number index from its file", &number_index(), false, 5, kTwoPages, 30, 30},
      {"name index from its file", &name_index(), false, 50, kTwoPages, 30, 30},
      // Nothing checks the zeros; the close finds the mark.
      {"name index built here", &name_index(), true, 5, kTwoPages, 0, 30},
      {"record order", nullptr, false, 5, kTwoPages, 0, 30},
      // Cut before the view is made: a table short from the start, whose
      // missing records read as blanks, which the index does not hold.
      {"cut before the first record is read", &number_index(), false, 0, kTwoPages, 282, 0},
      // Records from the eleventh on lie in the page the file now ends in.
      {"cut within the page read next", &number_index(), false, 5,
       kHeaderLength + 10 * kRecordLength, 282, 0},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.label);
    make_board();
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
  }
}

}  // namespace
}  // namespace talvorin
