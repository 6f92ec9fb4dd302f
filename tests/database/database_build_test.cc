#include "database/database_build.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "config/settings.h"
#include "database/built_records.h"
#include "database/conference_table.h"
#include "database/table_fixture.h"
#include "display/display_file.h"
#include "dos/machine.h"
#include "dos/text_file.h"
#include "pcboard/pcb_options.h"
#include "support/board_fixture.h"
#include "support/string_console.h"
#include "support/table_state.h"

namespace talvorin {
namespace {

// Fails the reads of the CNAMES record file from a byte position on, as a
// bad sector there would.
class FailingCnamesReads : public FaultyDosServices {
 public:
  FailingCnamesReads(DosServices& target, uint32_t from) : FaultyDosServices(target), from_(from) {}

  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override {
    FileError error = FaultyDosServices::open(name, mode, handle);
    if (error == kDosOk && name.ends_with(".@@@")) cnames_ = *handle;
    return error;
  }
  FileError read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) override {
    if (handle == cnames_ && read_ + count > from_) {
      *done = 0;
      return kDosGeneralFailure;
    }
    FileError error = FaultyDosServices::read(handle, buffer, count, done);
    if (handle == cnames_) read_ += *done;
    return error;
  }
  // A host without views, whose reads can fail.
  FileError map_view(TextFile handle, MappedView* view) override {
    if (handle == cnames_) return kDosGeneralFailure;
    return FaultyDosServices::map_view(handle, view);
  }

 private:
  uint32_t from_;
  TextFile cnames_ = 0;
  uint32_t read_ = 0;
};

// The table record that the documented conversions make of a CNAMES record,
// bytes past the file's end being 0: each item at its offset, a text up to
// its first NUL and blank after it, a flag byte of 0 a blank, the level
// right-aligned.
std::string expected_record(const std::string& cnames, uint16_t conf_num) {
  struct Item {
    std::size_t offset;
    std::size_t size;  // 1 for a flag byte
  };
  // The stored items in the table's field order, conf_num and req_sec aside.
  const Item texts[] = {{0, 14},  {14, 1},   {17, 1},   {18, 1},   {19, 1},   {27, 32},
                        {59, 32}, {91, 32},  {123, 32}, {155, 1},  {156, 29}, {185, 26},
                        {211, 1}, {212, 29}, {241, 26}, {453, 29}, {482, 33}, {515, 33}};
  auto byte_at = [&](std::size_t at) { return at < cnames.size() ? cnames[at] : '\0'; };
  auto number = [](int value, std::size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width - digits.size(), ' ') + digits;
  };
  const auto level = static_cast<int16_t>(static_cast<uint8_t>(byte_at(20)) |
                                          static_cast<uint8_t>(byte_at(21)) << 8);
  std::string record = " " + number(conf_num, 5);
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    if (i == 5) record += number(level, 3);
    std::string text;
    for (std::size_t k = 0; k < texts[i].size && byte_at(texts[i].offset + k) != '\0'; ++k) {
      text += byte_at(texts[i].offset + k);
    }
    record += text + std::string(texts[i].size - text.size(), ' ');
  }
  return record;
}

// Conference n's texts end in a NUL at a place that moves with n through
// every byte of the field (and past its end), with bytes of every value
// before it and more after it; its flags take every byte value; its security
// level runs through both limits.
FixtureConference tricky_conference(uint32_t n) {
  FixtureConference c;
  int salt = 0;
  auto text = [&](std::string& out, std::size_t size) {
    ++salt;
    out.assign(size, '\0');
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(1 + (n * 31 + i * 17) % 255);
    std::size_t nul = (n + salt * 7) % (size + 1);
    if (nul < size) out[nul] = '\0';
  };
  text(c.conf_name, 14);
  for (std::string* t : {&c.msg_file, &c.user_menu, &c.sysop_menu, &c.news_file}) text(*t, 32);
  text(c.pubuplddir, 29);
  text(c.pubupldloc, 26);
  text(c.priuplddir, 29);
  text(c.priupldloc, 26);
  text(c.dir_menu, 29);
  text(c.dir_lst, 33);
  text(c.dir_path, 33);
  uint8_t* flags[] = {&c.pub_conf,  &c.priv_upld,  &c.priv_msgs,
                      &c.echo_mail, &c.pubupldsrt, &c.priupldsrt};
  for (int f = 0; f < 6; ++f) *flags[f] = static_cast<uint8_t>(n * 37 + f * 101);
  const int16_t levels[] = {-99, 999, 0, -1, 1, 998, -98, 100};
  c.req_sec = levels[n % 8];
  return c;
}

class DatabaseBuildTest : public TableTest {
 protected:
  DatabaseBuildTest() {
    settings = Settings();
    pcb_options = PcbOptions();
    settings.conf_dbf_dir = Text(dir_.path() + "/");
  }
  ~DatabaseBuildTest() override {
    settings = Settings();
    pcb_options = PcbOptions();
  }

  // Writes the board's CNAMES record file and sets highest_conf.
  void write_cnames(const BoardFixture& board, uint16_t highest_conf) {
    write_board(board, dir_.path());
    pcb_options.highest_conf = highest_conf;
  }

  Text cnames_path() const { return Text(dir_.file("CNAMES.@@@")); }

  bool build(DosServices& dos) {
    Machine machine{dos, console_};
    ReplaceFolders folders(machine);
    return build_conference_database(machine, folders, cnames_path());
  }
  bool build() { return build(dos_); }

  std::string building_message() const {
    return "\r\nBuilding (" + dir_.path() + "/CNAMES.DBF) datafile...";
  }

  // The records of CNAMES.DBF, 362 bytes each.
  std::vector<std::string> records() const {
    std::string bytes = dir_.read_file("CNAMES.DBF");
    std::vector<std::string> out;
    for (std::size_t at = 673; at + 362 <= bytes.size(); at += 362) {
      out.push_back(bytes.substr(at, 362));
    }
    EXPECT_EQ((bytes.size() - 673) % 362, 0u);
    EXPECT_EQ(le32(bytes, 4), out.size());
    return out;
  }

  // The files of the database directory other than the board's own.
  std::vector<std::string> database_files() const {
    std::vector<std::string> names;
    for (const std::string& file : dir_.list()) {
      if (file != "CNAMES.@@@" && file != "PCBOARD.DAT") names.push_back(file);
    }
    return names;
  }

  StringConsole console_;
};

const std::vector<std::string> kDatabaseFiles = {"CNAMES.DBF", "CN_NAME.FDX", "CN_NUMB.FDX"};

TEST_F(DatabaseBuildTest, OneConference) {
  BoardFixture board;
  board.conferences[0].conf_name = "Main Board";
  board.conferences[0].req_sec = 10;
  board.records = 2;  // a longer file: the rest is not read
  write_cnames(board, 0);
  ASSERT_TRUE(build());
  EXPECT_EQ(console_.output(), building_message());
  std::vector<std::string> stored = records();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].substr(0, 27), "     0Main Board" + std::string(9, ' ') + "10");
  EXPECT_EQ(database_files(), kDatabaseFiles);
  EXPECT_FALSE(table_is_open());
  EXPECT_EQ(dos_.open_handles(), 0);
  EXPECT_EQ(number_index().file_name.str(), dir_.path() + "/CN_NUMB.FDX");
  EXPECT_EQ(name_index().file_name.str(), dir_.path() + "/CN_NAME.FDX");
}

TEST_F(DatabaseBuildTest, ConversionsOfThreeConferences) {
  BoardFixture board;
  FixtureConference& first = board.conferences[0];
  first.conf_name = "Fourteen bytes";  // no NUL
  first.pub_conf = 1;
  first.echo_mail = 89;
  first.req_sec = -1;
  first.pubuplddir = "C:\\UP\\";
  first.dir_path = std::string(33, 'P');
  FixtureConference& second = board.conferences[1];
  second.conf_name = std::string("Ten letter\0xyz", 14);
  second.priv_msgs = 1;
  second.req_sec = 999;
  second.dir_lst = std::string("\xC9\xCD\x01 box", 7);
  FixtureConference& third = board.conferences[2];
  third.conf_name = "  lower case";
  third.priupldsrt = 'N';
  write_cnames(board, 2);
  ASSERT_TRUE(build());
  std::vector<std::string> stored = records();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(dir_.read_file("CNAMES.DBF").size(), 1759u);
  EXPECT_EQ(stored[0].substr(1, 26), "    0Fourteen bytes\x01  Y -1");
  EXPECT_EQ(stored[0].substr(156, 29), "C:\\UP\\" + std::string(23, ' '));
  EXPECT_EQ(stored[0].substr(329, 33), std::string(33, 'P'));
  EXPECT_EQ(stored[1].substr(1, 26), "    1Ten letter      \x01 999");
  EXPECT_EQ(stored[1].substr(296, 33), std::string("\xC9\xCD\x01 box", 7) + std::string(26, ' '));
  EXPECT_EQ(stored[2].substr(1, 26), "    2  lower case        0");
  EXPECT_EQ(stored[2][211], 'N');

  open_table(dos_, name("CNAMES.DBF"));
  attach_index(name_index());
  EXPECT_EQ(walk_numbers(), (std::vector<int>{2, 0, 1}));
  clear_indexes();
  attach_index(number_index());
  EXPECT_EQ(walk_numbers(), (std::vector<int>{0, 1, 2}));
  close_table();
}

TEST_F(DatabaseBuildTest, AShortFileGivesBlankConferencesWithoutAMessage) {
  BoardFixture board;
  add_numbered_conferences(board, 2);
  write_cnames(board, 3);
  ASSERT_TRUE(build());
  EXPECT_EQ(console_.output(), building_message());
  std::vector<std::string> stored = records();
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[1].substr(6, 14), "Conf 1        ");
  for (int n : {2, 3}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(stored[n].substr(1, 5), "    " + std::to_string(n));
    // Missing bytes read as 0: blank flags and texts, req_sec 0.
    EXPECT_EQ(stored[n].substr(6, 18), std::string(18, ' '));
    EXPECT_EQ(stored[n].substr(24, 3), "  0");
    EXPECT_EQ(stored[n].substr(27), std::string(362 - 27, ' '));
  }
}

TEST_F(DatabaseBuildTest, ARecordCutShortKeepsWhatWasRead) {
  BoardFixture board;
  board.conferences[0].conf_name = "Main";
  board.conferences[0].msg_file = "C:\\PCB\\MAIN.MSG";
  board.cnames_length = 2 + 40;  // the name and the first bytes of msg_file
  write_cnames(board, 0);
  ASSERT_TRUE(build());
  std::vector<std::string> stored = records();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].substr(6, 4), "Main");
  EXPECT_EQ(stored[0].substr(27, 32), "C:\\PCB\\MAIN.M" + std::string(19, ' '));
}

TEST_F(DatabaseBuildTest, AllConferenceNumbers) {
  BoardFixture board;
  add_numbered_conferences(board, 65536);
  write_cnames(board, 65535);
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(build());
  auto built = std::chrono::steady_clock::now();
  std::vector<std::string> stored = records();
  ASSERT_EQ(stored.size(), 65536u);
  EXPECT_EQ(stored[65535].substr(1, 19), "65535Conf 65535    ");

  open_table(dos_, name("CNAMES.DBF"));
  attach_index(name_index());
  int calls_before = dos_.calls();
  std::vector<int> numbers = walk_numbers();
  int walk_calls = dos_.calls() - calls_before;
  close_table();
  auto walked = std::chrono::steady_clock::now();
  ASSERT_EQ(numbers.size(), 65536u);
  // "CONF 1", "CONF 10", "CONF 100", ... and "MAIN BOARD" last.
  EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 5),
            (std::vector<int>{1, 10, 100, 1000, 10000}));
  EXPECT_EQ(numbers.back(), 0);
  EXPECT_LT(walk_calls, 16) << "the name-order walk reads records through the seam one by one";
  RecordProperty("build_ms",
                 static_cast<int>(
                     std::chrono::duration_cast<std::chrono::milliseconds>(built - start).count()));
  RecordProperty(
      "walk_ms",
      static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(walked - built).count()));
}

// Each record is made as the documented conversions make it: the texts,
// flags and levels of tricky_conference, the record that crosses the end of
// the host's 64 KiB buffer, a record cut short by the end of the file and
// the blank conferences after it.
TEST_F(DatabaseBuildTest, EveryRecordIsConvertedAsDocumented) {
  BoardFixture board;
  for (uint32_t n = 0; n < 130; ++n) board.conferences[n] = tricky_conference(n);
  board.cnames_length = 2 + kCnamesRecordSize * 129 + 300;
  write_cnames(board, 140);
  ASSERT_TRUE(build());
  const std::string cnames = dir_.read_file("CNAMES.@@@");
  std::vector<std::string> stored = records();
  ASSERT_EQ(stored.size(), 141u);
  for (uint16_t n = 0; n <= 140; ++n) {
    const std::size_t at = std::min(cnames.size(), 2 + kCnamesRecordSize * n);
    EXPECT_EQ(stored[n], expected_record(cnames.substr(at, kCnamesRecordSize), n)) << n;
  }
}

// A /B run makes its menu from the records it kept and the orders it wrote,
// not from the table: every configuration that changes what an entry reads
// gives the menu the table gives, byte for byte.
TEST_F(DatabaseBuildTest, TheMenuFromTheBuiltRecordsIsTheMenuFromTheTable) {
  BoardFixture board;
  for (uint32_t n = 0; n < 130; ++n) board.conferences[n] = tricky_conference(n);
  board.conferences[3].conf_name = "main board";
  board.conferences[4].conf_name = "MAIN BOARD";
  board.conferences[5].dir_lst = board.conferences[0].dir_lst;
  board.cnames_length = 2 + kCnamesRecordSize * 129 + 300;
  write_cnames(board, 140);
  struct Case {
    const char* sort_mode;
    const char* list_mode;
    bool colours;
    int16_t max_sec;
  };
  for (const Case& c : {Case{"", "", true, 999}, Case{"1", "V", false, 999},
                        Case{"1", "", true, 50}, Case{"0", "V", false, -1}}) {
    SCOPED_TRACE(std::string("sort ") + c.sort_mode + ", max " + std::to_string(c.max_sec));
    settings.sort_mode = c.sort_mode;
    settings.list_mode = c.list_mode;
    settings.colors_on = c.colours;
    settings.name_color = c.colours ? "@X0E" : "";
    settings.numb_color = c.colours ? "@X0B" : "";
    settings.max_sec = c.max_sec;
    Machine machine{dos_, console_};
    const Text cnfn(dir_.file("CNFN"));
    ReplaceFolders folders(machine);
    BuiltRecords built;
    ASSERT_TRUE(build_conference_database(machine, folders, cnames_path(), &built));
    ASSERT_TRUE(write_display_file(machine, folders, cnfn, &built));
    const std::string from_built = dir_.read_file("CNFN");
    ASSERT_TRUE(write_display_file(machine, folders, cnfn));
    EXPECT_EQ(dir_.read_file("CNFN"), from_built);
    EXPECT_EQ(built.records.size(), 141u);
  }
}

TEST_F(DatabaseBuildTest, AMissingCnamesFileLeavesTheDatabaseAlone) {
  dir_.write_file("CNAMES.DBF", "old table");
  EXPECT_FALSE(build());
  EXPECT_EQ(console_.output(), "\r\nError opening " + dir_.path() + "/CNAMES.@@@, #2.");
  EXPECT_EQ(dir_.read_file("CNAMES.DBF"), "old table");
  EXPECT_EQ(dir_.list(), std::vector<std::string>{"CNAMES.DBF"});
}

class FailedBuildTest : public DatabaseBuildTest {
 protected:
  // A complete database of two conferences, and a board of eight whose
  // record file is there for the next build.
  void SetUp() override {
    BoardFixture old_board;
    add_numbered_conferences(old_board, 2);
    write_cnames(old_board, 1);
    ASSERT_TRUE(build());
    for (const std::string& file : kDatabaseFiles) old_files_.push_back(dir_.read_file(file));
    console_.clear();
    add_numbered_conferences(board_, 8);
  }

  void expect_old_database(const FaultyDosServices& dos) {
    EXPECT_EQ(database_files(), kDatabaseFiles);
    for (std::size_t i = 0; i < kDatabaseFiles.size(); ++i) {
      EXPECT_EQ(dir_.read_file(kDatabaseFiles[i]), old_files_[i]) << kDatabaseFiles[i];
    }
    EXPECT_FALSE(table_is_open());
    EXPECT_EQ(dos.open_handles(), 0);
  }
  void expect_old_database() { expect_old_database(dos_); }

  // A build whose reads of the CNAMES record file fail from byte from on
  // says so and leaves the previous database.
  void expect_read_error_from(uint32_t from) {
    FailingCnamesReads failing(*native_, from);
    EXPECT_FALSE(build(failing));
    EXPECT_EQ(console_.output(),
              building_message() + "\r\nError reading " + dir_.path() + "/CNAMES.@@@, #31.");
    expect_old_database(failing);
  }

  BoardFixture board_;
  std::vector<std::string> old_files_;
};

TEST_F(FailedBuildTest, AReadErrorAtConference5) {
  write_cnames(board_, 7);
  expect_read_error_from(2 + 548 * 5 + 20);
}

// A failure where the host's buffer runs out, after the records before it
// were appended, is reported as any other read failure.
TEST_F(FailedBuildTest, AReadErrorWhereTheBufferRunsOut) {
  add_numbered_conferences(board_, 200);
  write_cnames(board_, 199);
  expect_read_error_from(65536);
}

// Another program cut the CNAMES record file under the view, or its pages
// could not be read: what the view showed there were zeros, not the file.
TEST_F(FailedBuildTest, ACnamesViewMarkedCutIsAReadFault) {
  struct CutView : FaultyDosServices {
    using FaultyDosServices::FaultyDosServices;
    FileError map_view(TextFile handle, MappedView* view) override {
      FileError error = FaultyDosServices::map_view(handle, view);
      if (error == kDosOk) view->cut = &mark;
      return error;
    }
    volatile std::sig_atomic_t mark = 1;
  };
  write_cnames(board_, 7);
  CutView cut(*native_);
  EXPECT_FALSE(build(cut));
  EXPECT_EQ(console_.output(),
            building_message() + "\r\nError reading " + dir_.path() + "/CNAMES.@@@, #30.");
  expect_old_database(cut);
}

TEST_F(FailedBuildTest, ANumberTooWideLeavesThePreviousDatabase) {
  for (int16_t level : {1000, -100}) {
    SCOPED_TRACE(level);
    board_.conferences[3].req_sec = level;
    write_cnames(board_, 7);
    EXPECT_EQ(RUN_TIME_ERROR_OF(build()), 297);
    EXPECT_EQ(console_.output(), building_message());
    expect_old_database();
    console_.clear();
  }
}

// Conferences go into the table in blocks of several hundred: a failure in
// a later block, while the one before it is being written, ends the build
// as one in the first.
TEST_F(FailedBuildTest, FailuresPastTheFirstBlockOfConferences) {
  add_numbered_conferences(board_, 2000);
  board_.conferences[1500].req_sec = 1000;
  write_cnames(board_, 1999);
  EXPECT_EQ(RUN_TIME_ERROR_OF(build()), 297);
  EXPECT_EQ(console_.output(), building_message());
  expect_old_database();
  console_.clear();

  board_.conferences[1500].req_sec = 10;
  write_cnames(board_, 1999);
  expect_read_error_from(2 + 548 * 900 + 20);
}

TEST_F(FailedBuildTest, AFailingDatabaseWriteLeavesThePreviousDatabase) {
  write_cnames(board_, 7);
  dos_.fail_from(DosService::kWrite, dos_.calls(DosService::kWrite) + 3, kDosDiskFull);
  EXPECT_EQ(RUN_TIME_ERROR_OF(build()), kDosDiskFull);
  expect_old_database();
}

// The three old files are moved aside, then the three new ones in: a failure
// of any of these moves puts the previous database back.
TEST_F(FailedBuildTest, AFailedFinalMovePutsThePreviousDatabaseBack) {
  write_cnames(board_, 7);
  for (int move = 1; move <= 6; ++move) {
    SCOPED_TRACE(move);
    dos_.fail_once(DosService::kReplace, dos_.calls(DosService::kReplace) + move, kDosAccessDenied);
    EXPECT_EQ(RUN_TIME_ERROR_OF(build()), kDosAccessDenied);
    expect_old_database();
    dos_.clear_faults();
  }
  ASSERT_TRUE(build());
  EXPECT_EQ(records().size(), 8u);
}

TEST_F(FailedBuildTest, ARebuildReplacesALargerDatabase) {
  BoardFixture smaller;
  smaller.conferences[0].conf_name = "Only";
  write_cnames(smaller, 0);
  ASSERT_TRUE(build());
  EXPECT_EQ(records().size(), 1u);
  EXPECT_EQ(database_files(), kDatabaseFiles);
  open_table(dos_, name("CNAMES.DBF"));
  attach_index(number_index());
  attach_index(name_index());
  EXPECT_EQ(walk_numbers(), std::vector<int>{0});
  close_table();
}

// A first build whose table cannot be moved in leaves the index files it
// moved in before: with no table they do no harm, as the next run builds all
// three.
// The index files moved in where none stood go again: the folder is as the
// failed build found it.
TEST_F(DatabaseBuildTest, AFirstBuildThatCannotMoveItsTableInLeavesNothing) {
  BoardFixture board;
  add_numbered_conferences(board, 3);
  write_cnames(board, 2);
  // Nothing to move aside: the two index files move in, then the table.
  dos_.fail_once(DosService::kReplace, dos_.calls(DosService::kReplace) + 3, kDosAccessDenied);
  EXPECT_EQ(RUN_TIME_ERROR_OF(build()), kDosAccessDenied);
  EXPECT_EQ(database_files(), std::vector<std::string>{});
  EXPECT_EQ(dos_.open_handles(), 0);
  dos_.clear_faults();
  ASSERT_TRUE(build());
  EXPECT_EQ(database_files(), kDatabaseFiles);
  EXPECT_EQ(records().size(), 3u);
}

TEST_F(DatabaseBuildTest, AnEmptyDirectoryMeansTheCurrentOne) {
  BoardFixture board;
  add_numbered_conferences(board, 1);
  write_cnames(board, 0);
  settings.conf_dbf_dir = Text();
  ScopedCurrentDirectory here(dir_.path());
  ASSERT_TRUE(build());
  EXPECT_EQ(console_.output(), "\r\nBuilding (CNAMES.DBF) datafile...");
  EXPECT_EQ(database_files(), kDatabaseFiles);
}

}  // namespace
}  // namespace talvorin
