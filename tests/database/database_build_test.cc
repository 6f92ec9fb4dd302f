#include "database/database_build.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "config/settings.h"
#include "database/conference_table.h"
#include "database/table_fixture.h"
#include "dos/host.h"
#include "dos/text_file.h"
#include "pcboard/pcb_options.h"
#include "support/board_fixture.h"
#include "support/string_console.h"

namespace talvorin {
namespace {

// Fails the reads of the CNAMES record file from a byte position on, as a
// bad sector there would.
class FailingCnamesReads : public FaultyDosServices {
 public:
  // With read_ahead, the host's buffered bytes are offered, as ReadAheadDos
  // offers them.
  FailingCnamesReads(DosServices& target, uint32_t from, bool read_ahead = false)
      : FaultyDosServices(target), target_(target), from_(from), read_ahead_(read_ahead) {}

  DosError open(std::string_view name, uint8_t mode, DosHandle* handle) override {
    DosError error = FaultyDosServices::open(name, mode, handle);
    if (error == kDosOk && name.ends_with(".@@@")) cnames_ = *handle;
    return error;
  }
  DosError read(DosHandle handle, void* buffer, uint32_t count, uint32_t* done) override {
    if (handle == cnames_ && read_ + count > from_) {
      *done = 0;
      return kDosGeneralFailure;
    }
    DosError error = FaultyDosServices::read(handle, buffer, count, done);
    if (handle == cnames_) read_ += *done;
    return error;
  }
  DosError read_ahead(DosHandle handle, MappedView* view) override {
    return read_ahead_ ? target_.read_ahead(handle, view) : DosServices::read_ahead(handle, view);
  }

 private:
  DosServices& target_;
  uint32_t from_;
  bool read_ahead_;
  DosHandle cnames_ = 0;
  uint32_t read_ = 0;
};

// Counts the calls as FaultyDosServices does, and offers the host's buffered
// bytes, which that wrapper does not: the build then takes whole records
// from them.
class ReadAheadDos : public FaultyDosServices {
 public:
  explicit ReadAheadDos(DosServices& target) : FaultyDosServices(target), target_(target) {}
  DosError read_ahead(DosHandle handle, MappedView* view) override {
    return target_.read_ahead(handle, view);
  }

 private:
  DosServices& target_;
};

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

  // Whether the host offers the bytes it buffers; a host that does not is
  // read item by item also where ReadAheadDos is in front of it.
  bool host_offers_read_ahead() {
    TextFile file = 0;
    FileError error = 0;
    EXPECT_TRUE(open_file(*native_, cnames_path(), 0, 2, &file, &error));
    read_byte(*native_, file, CURRENT_POSITION, &error);
    MappedView view;
    bool offered = native_->read_ahead(file, &view) == kDosOk;
    close_file(*native_, file);
    return offered;
  }

  bool build(DosServices& dos) {
    Host host{dos, console_};
    return build_conference_database(host, cnames_path());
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

// A build from whole records the host has buffered gives the files that item
// by item reads give: the texts, flags and levels of tricky_conference, the
// record that crosses the end of the host's 64 KiB buffer, a record cut
// short by the end of the file and the blank conferences after it.
TEST_F(DatabaseBuildTest, WholeRecordsGiveWhatItemByItemReadsGive) {
  BoardFixture board;
  for (uint32_t n = 0; n < 130; ++n) board.conferences[n] = tricky_conference(n);
  board.cnames_length = 2 + kCnamesRecordSize * 129 + 300;
  write_cnames(board, 140);
  ASSERT_TRUE(build(dos_));
  std::vector<std::string> item_by_item;
  for (const std::string& file : kDatabaseFiles) item_by_item.push_back(dir_.read_file(file));
  ReadAheadDos read_ahead(*native_);
  ASSERT_TRUE(build(read_ahead));
  for (std::size_t i = 0; i < kDatabaseFiles.size(); ++i) {
    EXPECT_EQ(dir_.read_file(kDatabaseFiles[i]), item_by_item[i]) << kDatabaseFiles[i];
  }
  // Both ways were taken: a read per item, against reads per item only for
  // the records at the buffer's end and from the end of the file on.
  EXPECT_GT(dos_.calls(DosService::kRead), 22 * 141);
  if (host_offers_read_ahead()) {
    EXPECT_LT(read_ahead.calls(DosService::kRead), 22 * 14);
  }
  EXPECT_EQ(records().size(), 141u);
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

  BoardFixture board_;
  std::vector<std::string> old_files_;
};

TEST_F(FailedBuildTest, AReadErrorAtConference5) {
  write_cnames(board_, 7);
  FailingCnamesReads failing(*native_, 2 + 548 * 5 + 20);
  EXPECT_FALSE(build(failing));
  EXPECT_EQ(console_.output(),
            building_message() + "\r\nError reading " + dir_.path() + "/CNAMES.@@@, #31.");
  expect_old_database(failing);
}

// Built from whole records, the reads come where the host's buffer runs
// out: a failure there, after the records before it were appended, is
// reported as a failure of an item by item read is.
TEST_F(FailedBuildTest, AReadErrorWhereTheBufferRunsOut) {
  add_numbered_conferences(board_, 200);
  write_cnames(board_, 199);
  for (bool whole_records : {false, true}) {
    SCOPED_TRACE(whole_records);
    // Every read of the record file after its 2-byte head fails.
    FailingCnamesReads failing(*native_, 3, whole_records);
    EXPECT_FALSE(build(failing));
    EXPECT_EQ(console_.output(),
              building_message() + "\r\nError reading " + dir_.path() + "/CNAMES.@@@, #31.");
    EXPECT_EQ(failing.calls(DosService::kWrite) > 100, whole_records && host_offers_read_ahead());
    expect_old_database(failing);
    console_.clear();
  }
}

TEST_F(FailedBuildTest, ANumberTooWideLeavesThePreviousDatabase) {
  for (int16_t level : {1000, -100}) {
    SCOPED_TRACE(level);
    board_.conferences[3].req_sec = level;
    write_cnames(board_, 7);
    for (bool whole_records : {false, true}) {
      ReadAheadDos read_ahead(*native_);
      FaultyDosServices& dos = whole_records ? read_ahead : dos_;
      EXPECT_EQ(RUN_TIME_ERROR_OF(build(dos)), 297);
      EXPECT_EQ(console_.output(), building_message());
      expect_old_database(dos);
      console_.clear();
    }
  }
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
TEST_F(DatabaseBuildTest, AFirstBuildThatCannotMoveItsTableInLeavesNoTable) {
  BoardFixture board;
  add_numbered_conferences(board, 3);
  write_cnames(board, 2);
  // Nothing to move aside: the two index files move in, then the table.
  dos_.fail_once(DosService::kReplace, dos_.calls(DosService::kReplace) + 3, kDosAccessDenied);
  EXPECT_EQ(RUN_TIME_ERROR_OF(build()), kDosAccessDenied);
  EXPECT_EQ(database_files(), (std::vector<std::string>{"CN_NAME.FDX", "CN_NUMB.FDX"}));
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
