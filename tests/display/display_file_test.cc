/*
 * Runs write_display_file against files held in memory and checks the bytes written, the console
 * messages and which files are left. Tables and old files are put straight into the memory DOS,
 * while the run reaches it through a wrapper that can make one chosen service call fail. The
 * failure tests share one path: make the board, put an old file, arm the fault, run, then check
 * that the old file still has its bytes and no temporary file remains. A failed run can leave the
 * table open, which TearDown or the test itself then closes.
 */
#include "display/display_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/settings.h"
#include "display/display_test_util.h"
#include "support/fresh_settings.h"
#include "support/table_state.h"
#include "text/run_time_error.h"

namespace talvorin {
namespace {

// Keeps output and notes in separate strings, so that a test can compare the whole output exactly
// even when the run also writes notes.
struct CapturedConsole : Console {
  void write(std::string_view bytes) override { out += bytes; }
  bool is_terminal() const override { return false; }
  bool can_clear_screen() const override { return false; }
  void write_note(std::string_view line) override {
    notes += line;
    notes += '\n';
  }
  bool notes_join_output() const override { return false; }
  std::string out;
  std::string notes;
};

// Opened in binary so that CR LF pairs arrive unchanged on Windows too. A file that cannot be
// opened gives an empty string, which shows up as a failed comparison.
std::string read_source_file(const std::string& relative) {
  std::ifstream in(std::string(TALVORIN_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The console lines of a run, each message as CR LF and its text.
std::string messages(const std::vector<std::string>& texts) {
  // The line break comes before the text, so an empty text adds a bare CR LF: "Done!" followed by
  // "" ends the output with a line break.
  std::string out;
  for (const std::string& text : texts) out += "\r\n" + text;
  return out;
}

const std::string kMainList = "C:\\PCB\\DIR.LST";
const std::string kPath = "C:\\PCB\\CNFN";
const DosFileTime kOldTime{0x5A21, 0x1C4F};

std::vector<std::string> completed(const std::string& path) {
  return {"Backing up (" + path + ") CNFN file...",
          "Creating (" + path + ") CNFN file...",
          "CNFN file (" + path + ") has been created...",
          "",
          "Done!",
          ""};
}

// Conferences 0 to count - 1, each needing security level 10.
std::vector<ConferenceRecord> numbered_board(int count) {
  std::vector<ConferenceRecord> records;
  for (int n = 0; n < count; ++n) {
    records.push_back(
        make_conference(static_cast<uint16_t>(n), "Conf " + std::to_string(n), false, true, ""));
  }
  return records;
}

// The names of the files there are besides the database, upper-cased.
std::vector<std::string> file_names(MemoryDos& dos) {
  std::vector<std::string> result;
  for (const auto& [name, file] : dos.files()) {
    // Takes the last four characters, which needs names of at least that length: a shorter one
    // would wrap the subtraction and make substr throw. A path without an extension, such as
    // C:\PCB\CNFN, gives "CNFN" and is kept.
    const std::string extension = name.substr(name.size() - 4);
    if (extension != ".DBF" && extension != ".FDX") result.push_back(name);
  }
  return result;
}

using Names = std::vector<std::string>;

class DisplayFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.conf_dbf_dir = "C:\\PCB\\";
    settings.cnfn_file = Text(kPath);
    settings.bbs_name = "Harbour Light BBS";
    settings.sort_mode = "1";
    settings.max_sec = 999;
  }
  void TearDown() override { close_table_on_exit(); }

  void harbour_light() {
    make_table(dos_, "C:\\PCB\\",
               {make_conference(0, "Main Board", false, true, kMainList),
                make_conference(1, "Support", true, true, kMainList),
                make_conference(2, "Sysops", false, false, "")});
  }

  bool run() {
    // Lives only for this run, so it is already destroyed when a test looks at the files left
    // behind.
    ReplaceFolders folders(host_);
    return write_display_file(host_, folders, settings.cnfn_file);
  }

  std::vector<std::string> names() { return file_names(dos_); }

  FreshSettings fresh_settings_;
  MemoryDos dos_;
  // Holds on to dos_, as host_ does to faulty_ and console_, so these members must stay declared
  // in this order.
  FaultyDosServices faulty_{dos_};
  CapturedConsole console_;
  Machine host_{faulty_, console_};
};

TEST_F(DisplayFileTest, WorkedExampleByteForByte) {
  harbour_light();
  EXPECT_TRUE(run());
  EXPECT_EQ(dos_.bytes(kPath), read_source_file("tests/display/data/harbour_light.cnfn"));
  EXPECT_EQ(console_.out, messages(completed(kPath)));
  // No old file, so no backup.
  EXPECT_EQ(names(), (Names{"C:\\PCB\\CNFN"}));
  // A run that succeeds closes the table itself; after a failed write it stays open.
  EXPECT_FALSE(table_is_open());
  EXPECT_EQ(dos_.open_handles(), 0);
}

TEST_F(DisplayFileTest, ScreensAndTheLinesBetweenThem) {
  struct Case {
    int conferences;
    int screens;
  };
  for (const Case c : {Case{0, 1}, Case{35, 1}, Case{36, 2}, Case{37, 2}, Case{72, 3}}) {
    // A new set of files for each case, so that no display file from the case before is found and
    // backed up.
    MemoryDos dos;
    CapturedConsole console;
    Machine machine{dos, console};
    make_table(dos, "C:\\PCB\\", numbered_board(c.conferences));
    ReplaceFolders folders(machine);
    ASSERT_TRUE(write_display_file(machine, folders, settings.cnfn_file)) << c.conferences;
    std::vector<std::string> lines = split_crlf(dos.bytes(kPath));
    EXPECT_EQ(lines.front(), "@POFF@");
    EXPECT_EQ(lines.back(), "@POFF@");
    std::vector<std::string> expected_screens;
    std::vector<std::string> found_screens;
    int mores = 0;
    int entry_lines = 0;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
      if (lines[i] == "@MORE@") {
        ++mores;
        EXPECT_EQ(lines[i - 1].substr(0, 1), "\xD4") << "after a footer";
        EXPECT_EQ(lines[i + 1], "@CLS@");
      }
      // The label starts at the third column, and 13 characters are exactly "Screen 1 of 1"; a
      // count of ten or more screens would need a longer cut.
      if (lines[i].find("Screen ") == 2) found_screens.push_back(lines[i].substr(2, 13));
      if (lines[i].find("Conf ") != std::string::npos) ++entry_lines;
    }
    for (int s = 1; s <= c.screens; ++s) {
      expected_screens.push_back(
          ("Screen " + std::to_string(s) + " of " + std::to_string(c.screens)).substr(0, 13));
    }
    EXPECT_EQ(found_screens, expected_screens) << c.conferences;
    EXPECT_EQ(mores, c.screens - 1) << c.conferences;
    // Full screens of 12 lines, then the rest: 36 give 12 and none.
    const int rest = c.conferences % 36;
    // Three entries share a line, and the remainder is rounded up: 35 gives (35 + 2) / 3 = 12
    // lines, 37 gives 12 + 1, and 72 gives 24 with none on its last screen.
    EXPECT_EQ(entry_lines, (c.conferences / 36) * 12 + (rest + 2) / 3) << c.conferences;
  }
}

TEST_F(DisplayFileTest, NoConferenceListed) {
  settings.max_sec = -5;
  harbour_light();
  EXPECT_TRUE(run());
  std::vector<std::string> lines = split_crlf(dos_.bytes(kPath));
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "");
  EXPECT_NE(lines[10].find("Screen 1 of 1 "), std::string::npos);
}

TEST_F(DisplayFileTest, EmptyTable) {
  make_table(dos_, "C:\\PCB\\", {});
  EXPECT_TRUE(run());
  EXPECT_EQ(split_crlf(dos_.bytes(kPath)).size(), 13u);
}

TEST_F(DisplayFileTest, MainListComesFromTheFirstConferenceByNumber) {
  // Name order, but the main board's list is conference 0's.
  settings.sort_mode = "";
  make_table(dos_, "C:\\PCB\\",
             {make_conference(0, "Zulu Main", false, true, kMainList),
              make_conference(1, "Alpha", false, true, kMainList),
              make_conference(2, "Beta", false, true, "C:\\PCB\\BETA.LST")});
  EXPECT_TRUE(run());
  std::vector<std::string> lines = split_crlf(dos_.bytes(kPath));
  // Alpha shares the main board's list and shows a dash in the last place. Beta has a list of its
  // own and shows a star, and so does conference 0 itself, although it comes last in name order.
  EXPECT_EQ(lines[8],
            " Alpha           (1)[---]  Beta            (2)[--*]  Zulu Main       (0)[--*]");
}

TEST_F(DisplayFileTest, OldFileKeptAsBackupWithItsTime) {
  harbour_light();
  dos_.put(kPath, "old menu\r\n", kOldTime);
  dos_.put("C:\\PCB\\CNFN.BAK", "older menu\r\n");
  EXPECT_TRUE(run());
  EXPECT_EQ(dos_.bytes("C:\\PCB\\CNFN.BAK"), "old menu\r\n");
  EXPECT_EQ(dos_.files()["C:\\PCB\\CNFN.BAK"].time, kOldTime);
  EXPECT_EQ(dos_.bytes(kPath), read_source_file("tests/display/data/harbour_light.cnfn"));
  EXPECT_EQ(console_.out, messages(completed(kPath)));
  EXPECT_EQ(names(), (Names{"C:\\PCB\\CNFN", "C:\\PCB\\CNFN.BAK"}));
}

TEST_F(DisplayFileTest, BackupNameInADirectoryWithAFullStop) {
  // The only full stop is in the directory name: cutting the path there to add the extension would
  // give C:\PCB.BAK, outside the directory.
  settings.cnfn_file = "C:\\PCB.145\\CNFN";
  harbour_light();
  dos_.put(settings.cnfn_file.view(), "old menu\r\n", kOldTime);
  EXPECT_TRUE(run());
  EXPECT_EQ(dos_.bytes("C:\\PCB.145\\CNFN.BAK"), "old menu\r\n");
  EXPECT_FALSE(dos_.has("C:\\PCB.BAK"));
}

// Replacing the old file after a failed copy would leave no copy of it.
TEST_F(DisplayFileTest, FailedBackupIsReportedAndTheOldFileStays) {
  harbour_light();
  dos_.put(kPath, "old menu\r\n", kOldTime);
  // The backup is copied into the first temporary file.
  faulty_.fail_once_on("~TV", DosService::kCreateNew, 1, kDosAccessDenied);
  EXPECT_FALSE(run());
  // The run stops at the failed backup, so no "Creating" message follows; #5 is the DOS error for
  // access denied.
  EXPECT_EQ(console_.out, messages({"Backing up (" + kPath + ") CNFN file...",
                                    "Error backing up " + kPath + ", #5."}));
  EXPECT_EQ(dos_.bytes(kPath), "old menu\r\n");
  EXPECT_FALSE(dos_.has("C:\\PCB\\CNFN.BAK"));
}

// A file that cannot be replaced is not copied either: the older backup
// stays, and so does the file.
TEST_F(DisplayFileTest, ReadOnlyOldFileIsNeitherCopiedNorReplaced) {
  harbour_light();
  dos_.put(kPath, "old menu\r\n", kOldTime).attributes = kAttributeReadOnly;
  dos_.put("C:\\PCB\\CNFN.BAK", "older menu\r\n");
  EXPECT_FALSE(run());
  // The first message is already out when the read-only attribute ends the run. The error names
  // the creation, not the backup, since nothing was copied.
  EXPECT_EQ(console_.out, messages({"Backing up (" + kPath + ") CNFN file...",
                                    "Error creating " + kPath + ", #80."}));
  EXPECT_EQ(console_.notes,
            "talvorin: C:\\PCB\\CNFN, named by CNFN=: a read-only file.\n"
            "talvorin: file exists (DOS error 80): remove the read-only attribute of the old file, "
            "which DOS does not replace.\n");
  EXPECT_EQ(dos_.bytes(kPath), "old menu\r\n");
  EXPECT_EQ(dos_.bytes("C:\\PCB\\CNFN.BAK"), "older menu\r\n");
  EXPECT_EQ(names(), (Names{"C:\\PCB\\CNFN", "C:\\PCB\\CNFN.BAK"}));
}

TEST_F(DisplayFileTest, CreationFailureWithoutAnOldFile) {
  harbour_light();
  // With no old file there is nothing to back up, so the first file the run creates is the new
  // one. The table's own files do not count, since harbour_light makes them in dos_ without
  // passing through the wrapper.
  faulty_.fail_once(DosService::kCreateNew, 1, kDosAccessDenied);
  EXPECT_FALSE(run());
  EXPECT_EQ(console_.out, messages({"Backing up (" + kPath + ") CNFN file...",
                                    "Error creating " + kPath + ", #5."}));
  EXPECT_EQ(names(), (Names{}));
}

TEST_F(DisplayFileTest, EmptyFileName) {
  settings.cnfn_file = "";
  harbour_light();
  EXPECT_FALSE(run());
  EXPECT_EQ(console_.out, messages({"Backing up () CNFN file...", "Error creating , #2."}));
}

// The backup is copied into the first temporary file, the new file written
// into the second.
const std::string kNewFileTemporary = "~TV00001.NEW";

TEST_F(DisplayFileTest, WriteFailureLeavesThePreviousFile) {
  // The first line, one in the header, the entries, the footer, the last.
  for (int failing_write : {1, 2, 8, 13, 14}) {
    MemoryDos dos;
    FaultyDosServices faulty(dos);
    CapturedConsole console;
    Machine machine{faulty, console};
    make_table(dos, "C:\\PCB\\",
               {make_conference(0, "Main Board", false, true, kMainList),
                make_conference(1, "Support", true, true, kMainList)});
    dos.put(kPath, "old menu\r\n", kOldTime);
    // Only writes to the new file's temporary are counted, so those of the backup do not shift the
    // numbers. Two conferences fit on one line of entries, which makes 14 writes, and 14 fails the
    // very last.
    faulty.fail_once_on(kNewFileTemporary, DosService::kWrite, failing_write, kDosDiskFull);
    {
      ReplaceFolders folders(machine);
      EXPECT_FALSE(write_display_file(machine, folders, settings.cnfn_file)) << failing_write;
    }
    EXPECT_EQ(console.out, messages({"Backing up (" + kPath + ") CNFN file...",
                                     "Creating (" + kPath + ") CNFN file...",
                                     "Error writing to " + kPath + ", #39."}))
        << failing_write;
    EXPECT_EQ(dos.bytes(kPath), "old menu\r\n");
    EXPECT_EQ(dos.files()[kPath].time, kOldTime);
    // The backup is complete before the new file is begun, so a failed write does not undo it.
    EXPECT_EQ(dos.bytes("C:\\PCB\\CNFN.BAK"), "old menu\r\n");
    EXPECT_EQ(file_names(dos), (Names{"C:\\PCB\\CNFN", "C:\\PCB\\CNFN.BAK"}))
        << "no temporary file left";
    // The table is left to the program's exit path.
    EXPECT_TRUE(table_is_open());
    // The open table still uses this pass's dos, which goes out of scope at the end of the loop
    // body; TearDown would close it too late.
    close_table_on_exit();
    EXPECT_EQ(dos.open_handles(), 0);
  }
}

TEST_F(DisplayFileTest, FailedCloseIsAWriteFailure) {
  // Closing writes out what the host still buffers: a full disk can show
  // only there.
  harbour_light();
  dos_.put(kPath, "old menu\r\n", kOldTime);
  faulty_.fail_once_on(kNewFileTemporary, DosService::kClose, 1, kDosDiskFull);
  EXPECT_FALSE(run());
  EXPECT_NE(console_.out.find("\r\nError writing to " + kPath + ", #39."), std::string::npos);
  EXPECT_EQ(dos_.bytes(kPath), "old menu\r\n");
  EXPECT_EQ(names(), (Names{"C:\\PCB\\CNFN", "C:\\PCB\\CNFN.BAK"}));
}

TEST_F(DisplayFileTest, FailedReplacementKeepsTheOldFile) {
  harbour_light();
  dos_.put(kPath, "old menu\r\n", kOldTime);
  // By now the new file is fully written and the backup in place; only putting the temporary over
  // the old file fails. That is reported as an error in creating, not in writing, and "Done!" must
  // not appear.
  faulty_.fail_once_on(kNewFileTemporary, DosService::kReplace, 1, kDosAccessDenied);
  EXPECT_FALSE(run());
  EXPECT_NE(console_.out.find("\r\nError creating " + kPath + ", #5."), std::string::npos);
  EXPECT_EQ(console_.out.find("Done!"), std::string::npos);
  EXPECT_EQ(dos_.bytes(kPath), "old menu\r\n");
  EXPECT_EQ(names(), (Names{"C:\\PCB\\CNFN", "C:\\PCB\\CNFN.BAK"}));
}

// A name index whose keys are in order but not the records' keys is found by
// the walk in name order, while the screens are written: the run ends with
// 282 and the new file is dropped.
TEST_F(DisplayFileTest, AKeyTheRecordLacksKeepsTheOldFile) {
  harbour_light();
  settings.sort_mode = "2";
  std::string names_index = dos_.bytes("C:\\PCB\\CN_NAME.FDX");
  ASSERT_EQ(names_index.substr(16, 4), "MAIN");
  // Offset 16 is the start of the first key, after the head of the index. "AAIN" still sorts
  // before Support and Sysops, so the order of the keys gives nothing away and only comparing the
  // key with its record does.
  names_index[16] = 'A';
  dos_.put("C:\\PCB\\CN_NAME.FDX", names_index, kOldTime);
  dos_.put(kPath, "old menu\r\n", kOldTime);
  // Stays 0 if the run raises nothing, which fails the check for 282 below.
  int error = 0;
  try {
    run();
  } catch (const RunTimeError& raised) {
    error = raised.number();
  }
  EXPECT_EQ(error, 282);
  EXPECT_EQ(dos_.bytes(kPath), "old menu\r\n");
  EXPECT_EQ(names(), (Names{"C:\\PCB\\CNFN", "C:\\PCB\\CNFN.BAK"})) << "no temporary left";
  // The error left run before the table was closed, so its handles must be given back before they
  // are counted.
  close_table_on_exit();
  EXPECT_EQ(dos_.open_handles(), 0);
}

}  // namespace
}  // namespace talvorin
