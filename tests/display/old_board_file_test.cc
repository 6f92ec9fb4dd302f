// What the old files that stopped runs moved aside hold, told from the
// files' own headers: a whole table, index file or CNFN file may go back
// over the file it was, an empty or partial one may not.
#include "display/old_board_file.h"

#include <gtest/gtest.h>

#include <string>

#include "database/old_database_file.h"
#include "display/display_test_util.h"
#include "support/memory_dos.h"

namespace talvorin {
namespace {

using Kind = OldFile::Kind;

class OldBoardFileTest : public testing::Test {
 protected:
  void SetUp() override {
    make_table(dos_, "DB\\",
               {make_conference(0, "Main Board", false, true, ""),
                make_conference(1, "Chat", true, true, "")});
  }
  // The bytes of the database's file name, cut to length (npos: whole) and
  // with more after them.
  std::string of(const char* name, std::size_t length = std::string::npos,
                 const std::string& more = "") {
    return dos_.bytes(std::string("DB\\") + name).substr(0, length) + more;
  }

  MemoryDos dos_;
};

TEST_F(OldBoardFileTest, EachKindWholeOrNot) {
  const std::string menu = crlf_lines({"@POFF@", "@CLS@", "  1 Chat", "@POFF@"});
  const struct {
    const char* what;
    std::string bytes;
    Kind kind;
    bool whole;
    const char* was;
  } cases[] = {
      {"nothing", "", Kind::kEmpty, true, ""},
      {"a table", of("CNAMES.DBF"), Kind::kTable, true, "CNAMES.DBF"},
      {"a table with dBASE's end-of-file byte", of("CNAMES.DBF", std::string::npos, "\x1A"),
       Kind::kTable, true, "CNAMES.DBF"},
      {"a table a record short", of("CNAMES.DBF", 673 + 362), Kind::kTable, false, "CNAMES.DBF"},
      {"a table with more after it", of("CNAMES.DBF", std::string::npos, "\x1A\x1A"), Kind::kTable,
       false, "CNAMES.DBF"},
      {"a table's first bytes", of("CNAMES.DBF", 20), Kind::kTable, false, "CNAMES.DBF"},
      {"the number index", of("CN_NUMB.FDX"), Kind::kIndex, true, "CN_NUMB.FDX"},
      {"the name index", of("CN_NAME.FDX"), Kind::kIndex, true, "CN_NAME.FDX"},
      {"an index cut short", of("CN_NAME.FDX", 30), Kind::kIndex, false, "CN_NAME.FDX"},
      {"a menu", menu, Kind::kDisplayFile, true, ""},
      {"a menu cut short", menu.substr(0, menu.size() - 3), Kind::kDisplayFile, false, ""},
      {"a menu's first line alone", "@POFF@\r\n", Kind::kDisplayFile, false, ""},
      {"PCBOARD.DAT", "*** PCBoard Version 14.5 & 15.0 data file ***\r\n", Kind::kForeign, true,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dos_.put("DB\\~TV00001.OLD", c.bytes);
    const OldFile old = look_at_old_board_file(dos_, "DB\\~TV00001.OLD");
    EXPECT_EQ(old.kind, c.kind);
    if (c.kind != Kind::kForeign && c.kind != Kind::kEmpty) {
      EXPECT_EQ(old.whole, c.whole);
    }
    EXPECT_EQ(old.was, c.was);
    // The database's own look knows no menu.
    if (c.kind != Kind::kDisplayFile) {
      EXPECT_EQ(look_at_old_database_file(dos_, "DB\\~TV00001.OLD").kind, c.kind);
    }
  }
}

// The look that knows no kind takes a file moved aside for whole, as a
// move aside moves it, but an empty one for empty.
TEST_F(OldBoardFileTest, TheLookThatKnowsNoKind) {
  dos_.put("OUT\\~TV00001.OLD", "");
  dos_.put("OUT\\~TV00002.OLD", "a page");
  EXPECT_EQ(look_at_old_file(dos_, "OUT\\~TV00001.OLD").kind, Kind::kEmpty);
  EXPECT_EQ(look_at_old_file(dos_, "OUT\\~TV00002.OLD").kind, Kind::kOld);
  EXPECT_EQ(look_at_old_file(dos_, "OUT\\~TV00003.OLD").kind, Kind::kUnread);
  EXPECT_EQ(look_at_old_board_file(dos_, "OUT\\~TV00003.OLD").kind, Kind::kUnread);
}

}  // namespace
}  // namespace talvorin
