/*
 * Checks the text file operations for their results, their limits and their errors. TextFileTest
 * sends calls through FaultyDosServices to the host's own services on a temporary directory, so
 * what was written can be read back from disk; the tests of DOS versions use files in memory
 * instead. With CURRENT_POSITION an operation starts where the one before it left the handle, so
 * the order of calls within a test matters. The last test makes one service call fail at a time
 * and compares what each operation gives back.
 */
#include "dos/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/native_host.h"
#include "support/faulty_dos_services.h"
#include "support/memory_dos.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

// A number no host gives by itself, so a test sees it carried through.
constexpr FileError kInjected = 21;

// n characters from A to Z over and over, so a lost or shifted one shows.
std::string letters(std::size_t n) {
  std::string text;
  // The character at index 254 is U and the next is V, so a text that starts one place off is seen
  // at once.
  for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('A' + i % 26));
  return text;
}

// The file operations over the host's own services, through the fault
// wrapper; C: is a fresh directory.
class TextFileTest : public ::testing::Test {
 protected:
  TextFileTest() : host_(make_native_dos_services()), dos_(*host_) {
    // The drive is mapped through the wrapper, which hands the call on to the host's services.
    dos_.map_drive('C', dir_.path(), "");
  }
  // Runs after each test of the fixture, so a test has to close what it opens, also after a call
  // that was meant to fail.
  void TearDown() override { EXPECT_EQ(dos_.open_handles(), 0) << "a handle was left open"; }

  // C:\F holding exactly these bytes, open for reading and writing.
  TextFile open_holding(std::string_view bytes) {
    // Writes F anew, so each case starts with its own bytes at position 0. The handle of the case
    // before must be closed by then.
    dir_.write_file("F", bytes);
    TextFile file = 0;
    FileError error = 0;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(open_file(dos_, "C:\\F", kReadWrite, kDenyWrite, &file, &error)) << error;
    return file;
  }

  ScopedTempDir dir_;
  // Declared before dos_, which wraps the object this pointer owns and so must be built after it
  // and destroyed before it.
  std::unique_ptr<DosServices> host_;
  FaultyDosServices dos_;
};

TEST_F(TextFileTest, ReadLineCutsTheFileIntoLines) {
  struct Piece {
    std::string text;
    bool end_of_file;
  };
  struct Case {
    const char* what;
    std::string bytes;
    // What successive calls of read_line give, each starting where the last one stopped.
    std::vector<Piece> pieces;
  };
  const std::string long_line = letters(300);
  // A line gives at most 254 characters, and the character after them is consumed. In the 300
  // letters that one is lost and the next piece has the 45 from index 255 on. After exactly 254
  // letters it is the CR, which ends the line as usual, so nothing is lost.
  const std::string full_line = letters(254);
  // A CR ends the line, and the character after it is dropped only if it is an LF. In CR CR LF the
  // first CR ends "a"; the second is no LF, so it stays and ends an empty line together with the
  // LF. The end-of-file flag is set when a line runs into the end of the file, not when its line
  // end is the last thing there, so "abc" CR LF gives one more, empty piece.
  const Case cases[] = {
      {"last line without line end", "abc\r\ndef", {{"abc", false}, {"def", true}}},
      {"last line with CR LF", "abc\r\n", {{"abc", false}, {"", true}}},
      {"empty file", "", {{"", true}}},
      {"LF line ends", "abc\ndef\n", {{"abc", false}, {"def", false}, {"", true}}},
      {"lone CR keeps the next character", "abc\rdef", {{"abc", false}, {"def", true}}},
      {"CR CR LF", "a\r\r\nb", {{"a", false}, {"", false}, {"b", true}}},
      {"NUL ends a line", std::string("ab\0cd", 5), {{"ab", false}, {"cd", true}}},
      {"empty lines", "\r\n\n\r\nx", {{"", false}, {"", false}, {"", false}, {"x", true}}},
      {"300 characters: the 255th is lost",
       long_line,
       {{long_line.substr(0, 254), false}, {long_line.substr(255), true}}},
      {"254 characters and CR LF", full_line + "\r\nx", {{full_line, false}, {"x", true}}},
      {"Ctrl-Z is a character", "a\032b\r\n\032", {{"a\032b", false}, {"\032", true}}},
      {"code page 437 bytes", "\xC9\xCD\xBB\r\n", {{"\xC9\xCD\xBB", false}, {"", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextFile file = open_holding(c.bytes);
    for (const Piece& piece : c.pieces) {
      // Starts as the opposite of what is expected, so a call that leaves the flag alone fails the
      // test.
      bool end_of_file = !piece.end_of_file;
      FileError error = 99;
      EXPECT_EQ(read_line(dos_, file, CURRENT_POSITION, &end_of_file, &error).str(), piece.text);
      EXPECT_EQ(end_of_file, piece.end_of_file) << piece.text;
      EXPECT_EQ(error, 0);
    }
    // Reading on past the end is no error.
    bool end_of_file = false;
    FileError error = 99;
    EXPECT_EQ(read_line(dos_, file, CURRENT_POSITION, &end_of_file, &error).str(), "");
    EXPECT_TRUE(end_of_file);
    EXPECT_EQ(error, 0);
    // Closed here because the next case writes the same file again.
    close_file(dos_, file);
  }
}

TEST_F(TextFileTest, GivenPositionIsWhereReadingStarts) {
  TextFile file = open_holding("abc\r\ndef");
  struct Case {
    int32_t position;
    const char* line;
    bool end_of_file;
  };
  // The bytes are abc at 0 to 2, CR at 3, LF at 4 and def at 5 to 7. Position 4 therefore gives an
  // empty line ended by the LF, 8 is the end itself and 100 lies beyond it; neither of those is an
  // error.
  const Case cases[] = {
      {0, "abc", false}, {1, "bc", false}, {4, "", false},
      {5, "def", true},  {8, "", true},    {100, "", true},
  };
  // One handle serves all the cases, since a given position does not depend on where the last read
  // stopped.
  for (const Case& c : cases) {
    bool end_of_file = !c.end_of_file;
    FileError error = 99;
    EXPECT_EQ(read_line(dos_, file, c.position, &end_of_file, &error).str(), c.line) << c.position;
    EXPECT_EQ(end_of_file, c.end_of_file) << c.position;
    EXPECT_EQ(error, 0) << c.position;
  }
  bool end_of_file = false;
  FileError error = 99;
  EXPECT_EQ(read_text(dos_, file, 5, 10, &end_of_file, &error).str(), "def");
  EXPECT_TRUE(end_of_file);
  EXPECT_EQ(read_text(dos_, file, 100, 3, &end_of_file, &error).str(), "");
  EXPECT_TRUE(end_of_file);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(read_byte(dos_, file, 1, &error), 'b');
  // The byte at the lower position is the low one: e is 0x65 and f is 0x66, which makes 0x6665.
  EXPECT_EQ(read_word(dos_, file, 6, &error), 'e' | 'f' << 8);
  // Past the end the value is 0 and so is the error, so a caller cannot tell this from a zero byte
  // in the file.
  EXPECT_EQ(read_byte(dos_, file, 100, &error), 0);
  EXPECT_EQ(error, 0);
  close_file(dos_, file);
}

TEST_F(TextFileTest, WriteLineCutsTrimsAndEndsWithCrLf) {
  struct Case {
    const char* what;
    std::string text;
    std::string written;
  };
  const std::string longest = letters(255);
  // At most 253 characters are kept, which with CR LF makes 255 bytes. The cut comes before the
  // trimming: 252 letters, two blanks and b are cut to 252 letters and one blank, and that blank
  // is then dropped. Trimming first would leave it, as the b stands behind it.
  const Case cases[] = {
      {"plain", "abc", "abc\r\n"},
      {"trailing blanks dropped, leading kept", "  abc   ", "  abc\r\n"},
      {"blanks only", "   ", "\r\n"},
      {"empty", "", "\r\n"},
      {"253 characters whole", letters(253), letters(253) + "\r\n"},
      {"longest text cut to 253", longest, longest.substr(0, 253) + "\r\n"},
      {"blank at the cut dropped", std::string(252, 'a') + "  b", std::string(252, 'a') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextFile file = 0;
    FileError error = 0;
    ASSERT_TRUE(create_file(dos_, "C:\\OUT", 0, &file, &error));
    EXPECT_TRUE(write_line(dos_, file, Text(c.text), CURRENT_POSITION, &error));
    EXPECT_EQ(error, 0);
    // Closed before the file is read back, so that nothing written is still waiting in a buffer.
    close_file(dos_, file);
    EXPECT_EQ(dir_.read_file("OUT"), c.written);
  }
}

TEST_F(TextFileTest, WriteLineAtAPositionOverwritesThere) {
  TextFile file = open_holding("xxxxxxxxxx");
  FileError error = 0;
  // Puts a, b, CR and LF at 2 to 5, which leaves the position at 6. The four bytes replace what
  // stood there; the rest of the file is neither moved nor cut.
  EXPECT_TRUE(write_line(dos_, file, "ab", 2, &error));
  EXPECT_EQ(file_position(dos_, file), 6u);
  close_file(dos_, file);
  EXPECT_EQ(dir_.read_file("F"), "xxab\r\nxxxx");
}

TEST_F(TextFileTest, ReadTextTakesAtMost254BytesAndEndsAtNul) {
  struct Case {
    const char* what;
    std::string bytes;
    uint16_t count;
    std::string text;
    bool end_of_file;
    uint32_t position_after;
  };
  // The position moves by the bytes read, not by the length of the text. With a NUL as the 5th of
  // 6 bytes the text is "abcd" but the position is 6, so the f after the NUL is passed over. The
  // flag is set as soon as nothing is left, even when the count was met exactly, as with 8 of 8
  // bytes; read_line would still say false after a final CR LF.
  const Case cases[] = {
      {"part of the file", "abcdefgh", 3, "abc", false, 3},
      {"up to the end", "abcdefgh", 8, "abcdefgh", true, 8},
      {"NUL as the 5th byte", std::string("abcd\0fgh", 8), 6, "abcd", false, 6},
      {"count 255", letters(300), 255, letters(254), false, 254},
      {"count 300", letters(300), 300, letters(254), false, 254},
      {"largest count", letters(300), 65535, letters(254), false, 254},
      {"fewer bytes left", "abc", 5, "abc", true, 3},
      {"empty file", "", 4, "", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextFile file = open_holding(c.bytes);
    bool end_of_file = !c.end_of_file;
    FileError error = 99;
    EXPECT_EQ(read_text(dos_, file, CURRENT_POSITION, c.count, &end_of_file, &error).str(), c.text);
    EXPECT_EQ(end_of_file, c.end_of_file);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(file_position(dos_, file), c.position_after);
    close_file(dos_, file);
  }
}

TEST_F(TextFileTest, ReadByteAndWordLowByteFirstAndZeroPastTheEnd) {
  TextFile file = open_holding("\x34\x12\xFF\xFE\x80");
  struct Step {
    bool word;
    uint16_t value;
  };
  // The five bytes make two whole words, and the third word finds only 0x80, which becomes its low
  // byte with a high byte of 0. Later reads give 0 without an error.
  const Step steps[] = {{true, 0x1234}, {true, 0xFEFF}, {true, 0x0080}, {false, 0}, {true, 0}};
  for (const Step& step : steps) {
    FileError error = 0;
    uint16_t value = step.word ? read_word(dos_, file, CURRENT_POSITION, &error)
                               : read_byte(dos_, file, CURRENT_POSITION, &error);
    EXPECT_EQ(value, step.value);
    EXPECT_EQ(error, 0);
  }
  close_file(dos_, file);
}

TEST_F(TextFileTest, BlocksSeekPositionAndSize) {
  TextFile file = open_holding("abcdefghij");
  char buffer[16] = {};
  uint16_t done = 99;
  FileError error = 99;
  EXPECT_TRUE(read_block(dos_, file, buffer, 4, &done, &error));
  EXPECT_EQ(std::string(buffer, done), "abcd");
  EXPECT_EQ(error, 0);
  uint32_t position = 0;
  EXPECT_TRUE(seek_file(dos_, file, kSeekCurrent, 3, &position, &error));
  EXPECT_EQ(position, 7u);
  // The size is found by seeking to the end and back, so the position has to be restored.
  EXPECT_EQ(file_size(dos_, file), 10u);
  EXPECT_EQ(file_position(dos_, file), 7u) << "file_size leaves the position";
  // Two before the end of 10 is 8. The three bytes written there replace i and j and add one more,
  // which makes the size 11.
  EXPECT_TRUE(seek_file(dos_, file, kSeekEnd, -2, &position, &error));
  EXPECT_EQ(position, 8u);
  EXPECT_TRUE(write_block(dos_, file, "XYZ", 3, &done, &error));
  EXPECT_EQ(done, 3);
  EXPECT_EQ(file_size(dos_, file), 11u);
  // A read at the end succeeds with a count of 0; the count, not the return value, tells that the
  // file is finished.
  EXPECT_TRUE(read_block(dos_, file, buffer, 16, &done, &error));
  EXPECT_EQ(done, 0) << "at the end";
  EXPECT_TRUE(seek_file(dos_, file, kSeekStart, 0, &position, &error));
  EXPECT_EQ(position, 0u);
  close_file(dos_, file);
  EXPECT_EQ(dir_.read_file("F"), "abcdefghXYZ");
  EXPECT_GE(dos_version(dos_), 300);
}

TEST_F(TextFileTest, NamesThatFailGiveTheirDosNumbers) {
  dir_.write_file("EXISTS", "old");
  dir_.make_dir("DIR");
  enum Operation { kOpenFile, kCreateNewFile, kCreateFile, kDeleteFile };
  struct Case {
    Operation operation;
    const char* name;
    FileError error;
  };
  // 2 means that the file itself is missing, 3 that a folder on the way is missing or is a plain
  // file, 5 that the name is a directory, and 80 that a file to be newly created is already there.
  const Case cases[] = {
      {kOpenFile, "C:\\MISSING", 2},      {kOpenFile, "C:\\NODIR\\F", 3},
      {kOpenFile, "C:\\EXISTS\\F", 3},    {kOpenFile, "C:\\DIR", 5},
      {kCreateNewFile, "C:\\EXISTS", 80}, {kCreateNewFile, "C:\\NODIR\\F", 3},
      {kCreateFile, "C:\\NODIR\\F", 3},   {kDeleteFile, "C:\\MISSING", 2},
      {kDeleteFile, "C:\\NODIR\\F", 3},   {kDeleteFile, "C:\\DIR", 5},
  };
  for (const Case& c : cases) {
    // Not 0 at the start, so the check below shows that a failed open or create stores 0.
    TextFile file = 99;
    FileError error = 0;
    switch (c.operation) {
      case kOpenFile:
        EXPECT_FALSE(open_file(dos_, c.name, kReadOnly, kDenyWrite, &file, &error)) << c.name;
        break;
      case kCreateNewFile:
        EXPECT_FALSE(create_new_file(dos_, c.name, 0, &file, &error)) << c.name;
        break;
      case kCreateFile:
        EXPECT_FALSE(create_file(dos_, c.name, 0, &file, &error)) << c.name;
        break;
      case kDeleteFile:
        // delete_file has no handle to store, so 0 is set here for the check that the operations
        // share.
        file = 0;
        error = delete_file(dos_, c.name);
        break;
    }
    EXPECT_EQ(error, c.error) << c.name << " operation " << c.operation;
    EXPECT_EQ(file, 0) << c.name << " operation " << c.operation;
  }
  EXPECT_EQ(dir_.read_file("EXISTS"), "old") << "create_new_file never overwrites";
  EXPECT_EQ(delete_file(dos_, "C:\\EXISTS"), 0);
  EXPECT_FALSE(dir_.exists("EXISTS"));
}

TEST_F(TextFileTest, FileExistsFindsFilesOnlyAndNoWildcards) {
  namespace fs = std::filesystem;
  dir_.write_file("FILE", "x");
  dir_.write_file("RO", "x");
  dir_.make_dir("DIR");
  const fs::perms write_bits =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Takes away all three write bits: a read-only file must still be found.
  fs::permissions(dir_.file("RO"), write_bits, fs::perm_options::remove);
  struct Case {
    const char* name;
    bool exists;
  };
  const Case cases[] = {
      {"C:\\FILE", true}, {"C:\\file", true},     {"C:\\RO", true},           {"C:\\DIR", false},
      {"", false},        {"C:\\MISSING", false}, {"C:\\NODIR\\FILE", false},
  };
  for (const Case& c : cases) EXPECT_EQ(file_exists(dos_, c.name), c.exists) << c.name;
  // DOS would match these to FILE; they are not even searched for.
  int searches = dos_.calls(DosService::kFindFirst);
  // Wildcards at the start, in the middle and at the end of the name, each of which would fit
  // FILE.
  for (const char* name : {"C:\\*", "C:\\*ILE", "C:\\F?LE", "C:\\FIL?", "C:\\FILE*"}) {
    EXPECT_FALSE(file_exists(dos_, name)) << name;
  }
  EXPECT_EQ(dos_.calls(DosService::kFindFirst), searches);
  // The temporary directory can go only when nothing in it is read-only.
  fs::permissions(dir_.file("RO"), fs::perms::owner_write, fs::perm_options::add);
}

// DOS before 3.0 has no sharing modes and no create-new.
class VersionedDos : public MemoryDos {
 public:
  // F is there from the start, so an open that fails is refused by open_file and not for want of a
  // file.
  explicit VersionedDos(uint16_t version) : version_(version) { put("F", ""); }
  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override {
    // Noted before the call goes on, so an empty list means that open was not reached.
    modes.push_back(mode);
    return MemoryDos::open(name, mode, handle);
  }
  // A hundred times the DOS version, so 300 is DOS 3.0 and 299 is still below it.
  uint16_t version() override { return version_; }

  std::vector<uint8_t> modes;

 private:
  uint16_t version_;
};

TEST(TextFileModesTest, OpenModeAddsSharingFromDosThreeOn) {
  struct Case {
    uint16_t version;
    uint8_t access;  // a DOS number, valid or not
    uint8_t share;
    bool opens;
    uint8_t mode;
  };
  // From 300 on the mode is the access plus the sharing times 16: access 2 with sharing 4 gives
  // 0x42. Below 300 the sharing is left out, so access 2 with sharing 3 gives 0x02. An access
  // above 2 or a sharing above 4 is refused, and the bad access is refused at version 0 too.
  const Case cases[] = {
      {500, 0, 2, true, 0x20}, {300, 2, 4, true, 0x42},   {300, 1, 1, true, 0x11},
      {299, 0, 2, true, 0x00}, {0, 2, 3, true, 0x02},     {500, 3, 0, false, 0},
      {500, 0, 5, false, 0},   {500, 255, 255, false, 0}, {0, 3, 0, false, 0},
  };
  for (const Case& c : cases) {
    VersionedDos dos(c.version);
    TextFile file = 99;
    FileError error = 99;
    EXPECT_EQ(open_file(dos, "F", static_cast<AccessMode>(c.access),
                        static_cast<ShareMode>(c.share), &file, &error),
              c.opens)
        << c.version << " " << int{c.access} << " " << int{c.share};
    // A refused number gives error 0 as well, so a caller has to go by the return value.
    EXPECT_EQ(error, 0);
    if (c.opens) {
      EXPECT_EQ(dos.modes, std::vector<uint8_t>{c.mode});
      EXPECT_NE(file, 0);
      close_file(dos, file);
    } else {
      EXPECT_TRUE(dos.modes.empty()) << "nothing asked of DOS";
      // Unlike an open that DOS itself refuses, which stores 0.
      EXPECT_EQ(file, 99) << "the handle is left as it was";
    }
  }
}

TEST(TextFileModesTest, CreateNewFileNeedsDosThree) {
  // The two versions around the limit, one unknown and one well above it.
  for (uint16_t version : {uint16_t{0}, uint16_t{299}, uint16_t{300}, uint16_t{622}}) {
    VersionedDos dos(version);
    TextFile file = 99;
    FileError error = 99;
    bool created = create_new_file(dos, "NEW", 0, &file, &error);
    EXPECT_EQ(created, version >= 300) << version;
    EXPECT_EQ(dos.has("NEW"), created) << version;
    EXPECT_EQ(error, 0) << version;
    // Below 3.0 the handle becomes 0, although the error stays 0 and open_file leaves its handle
    // alone when it refuses a mode.
    EXPECT_EQ(file != 0, created) << version;
    if (created) close_file(dos, file);
  }
}

// What an operation gave: its value (a text, a number, true or false), its
// FileError and, for read_line and read_text, the end-of-file flag.
struct Outcome {
  std::string value;
  FileError error = 0;
  bool end_of_file = false;
  // Compares all three members, so a wrong end-of-file flag fails a case even when value and error
  // are right.
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Found by the test library when a comparison fails, so the message shows the three members in
// readable form.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  return out << "\"" << outcome.value << "\" error " << outcome.error << " end of file "
             << outcome.end_of_file;
}

TEST_F(TextFileTest, EachFailingServiceGivesFalseOrNothingAndItsNumber) {
  using Call = std::function<Outcome(DosServices & dos, TextFile file)>;
  const Call line = [](DosServices& dos, TextFile file) {
    Outcome o;
    o.value = read_line(dos, file, CURRENT_POSITION, &o.end_of_file, &o.error).str();
    return o;
  };
  const Call line_at_5 = [](DosServices& dos, TextFile file) {
    Outcome o;
    o.value = read_line(dos, file, 5, &o.end_of_file, &o.error).str();
    return o;
  };
  const Call text = [](DosServices& dos, TextFile file) {
    Outcome o;
    o.value = read_text(dos, file, CURRENT_POSITION, 8, &o.end_of_file, &o.error).str();
    return o;
  };
  const Call text_at_5 = [](DosServices& dos, TextFile file) {
    Outcome o;
    o.value = read_text(dos, file, 5, 3, &o.end_of_file, &o.error).str();
    return o;
  };
  const Call byte = [](DosServices& dos, TextFile file) {
    Outcome o;
    o.value = std::to_string(read_byte(dos, file, CURRENT_POSITION, &o.error));
    return o;
  };
  const Call byte_at_1 = [](DosServices& dos, TextFile file) {
    Outcome o;
    o.value = std::to_string(read_byte(dos, file, 1, &o.error));
    return o;
  };
  const Call word = [](DosServices& dos, TextFile file) {
    Outcome o;
    o.value = std::to_string(read_word(dos, file, CURRENT_POSITION, &o.error));
    return o;
  };
  const Call word_at_1 = [](DosServices& dos, TextFile file) {
    Outcome o;
    o.value = std::to_string(read_word(dos, file, 1, &o.error));
    return o;
  };
  const Call put_line = [](DosServices& dos, TextFile file) {
    Outcome o;
    o.value = write_line(dos, file, "x", CURRENT_POSITION, &o.error) ? "true" : "false";
    return o;
  };
  const Call put_line_at_0 = [](DosServices& dos, TextFile file) {
    Outcome o;
    o.value = write_line(dos, file, "x", 0, &o.error) ? "true" : "false";
    return o;
  };
  const Call get_block = [](DosServices& dos, TextFile file) {
    Outcome o;
    char buffer[8];
    // Not 0 at the start, so "false 0" shows that a failed read stores a count of 0.
    uint16_t done = 99;
    bool ok = read_block(dos, file, buffer, 8, &done, &o.error);
    o.value = (ok ? "true " : "false ") + std::to_string(done);
    return o;
  };
  const Call put_block = [](DosServices& dos, TextFile file) {
    Outcome o;
    uint16_t done = 99;
    bool ok = write_block(dos, file, "xyz", 3, &done, &o.error);
    o.value = (ok ? "true " : "false ") + std::to_string(done);
    return o;
  };
  const Call seek = [](DosServices& dos, TextFile file) {
    Outcome o;
    uint32_t position = 0;
    o.value = seek_file(dos, file, kSeekStart, 3, &position, &o.error) ? "true" : "false";
    return o;
  };
  const Call position = [](DosServices& dos, TextFile file) {
    // file_position and file_size have no error to fill in, so a failure shows only as the value
    // 0, the same as for a file at its start or an empty one.
    return Outcome{std::to_string(file_position(dos, file))};
  };
  const Call size = [](DosServices& dos, TextFile file) {
    return Outcome{std::to_string(file_size(dos, file))};
  };
  const Call close = [](DosServices& dos, TextFile file) {
    return Outcome{close_file(dos, file) ? "true" : "false"};
  };
  const Call remove = [](DosServices& dos, TextFile) {
    return Outcome{"", delete_file(dos, "C:\\F")};
  };
  const Call exists = [](DosServices& dos, TextFile) {
    return Outcome{file_exists(dos, "C:\\F") ? "true" : "false"};
  };
  // The handle a failed open or create stores is 0.
  using Opener = bool (*)(DosServices&, TextFile*, FileError*);
  // Turns a function that opens or creates into a Call. Success closes the handle at once, since
  // the cases could not reach it later; failure gives the stored handle as the value.
  const auto opening = [](Opener opener) {
    return [opener](DosServices& dos, TextFile) {
      Outcome o;
      TextFile file = 99;
      if (opener(dos, &file, &o.error)) {
        close_file(dos, file);
        o.value = "opened";
      } else {
        o.value = "handle " + std::to_string(file);
      }
      return o;
    };
  };
  const Call open = opening([](DosServices& dos, TextFile* file, FileError* error) {
    return open_file(dos, "C:\\F", kReadOnly, kDenyWrite, file, error);
  });
  const Call create_new = opening([](DosServices& dos, TextFile* file, FileError* error) {
    return create_new_file(dos, "C:\\NEW", 0, file, error);
  });
  const Call create = opening([](DosServices& dos, TextFile* file, FileError* error) {
    return create_file(dos, "C:\\NEW", 0, file, error);
  });
  const Call version = [](DosServices& dos, TextFile) {
    return Outcome{std::to_string(dos_version(dos))};
  };

  struct Case {
    const char* what;
    DosService service;
    // Cases count from the operation's own first call, not from the start of the test.
    int nth;  // among the calls of that service the operation makes
    Call call;
    Outcome outcome;
    bool short_write = false;  // stores the first byte of the write only
  };
  // The end-of-file flag stays false: a read that failed has not reached the end.
  const Outcome no_text{"", kInjected};
  // The seek numbers follow from how the operations work. read_line and read_text first ask where
  // the file stands, seek to the end and seek back, so the seek to a given position is their
  // fourth; read_byte and read_word have no such start, and theirs is the first. read_line reads
  // byte by byte: a, b and c are reads 1 to 3, the CR is the 4th and the LF the 5th. A failed
  // version call counts as version 0: open_file goes on without sharing, while create_new_file
  // refuses with error 0.
  const Case cases[] = {
      {"read_line: where the file stands", DosService::kSeek, 1, line, no_text},
      {"read_line: seek to the end", DosService::kSeek, 2, line, no_text},
      {"read_line: seek back", DosService::kSeek, 3, line, no_text},
      {"read_line: seek to the given position", DosService::kSeek, 4, line_at_5, no_text},
      {"read_line: first byte", DosService::kRead, 1, line, no_text},
      {"read_line: the CR", DosService::kRead, 4, line, no_text},
      {"read_line: the LF after the CR", DosService::kRead, 5, line, no_text},
      {"read_text: seek to the end", DosService::kSeek, 2, text, no_text},
      {"read_text: seek to the given position", DosService::kSeek, 4, text_at_5, no_text},
      {"read_text: the read", DosService::kRead, 1, text, no_text},
      {"read_byte: the read", DosService::kRead, 1, byte, {"0", kInjected}},
      {"read_byte: the seek", DosService::kSeek, 1, byte_at_1, {"0", kInjected}},
      {"read_word: the read", DosService::kRead, 1, word, {"0", kInjected}},
      {"read_word: the seek", DosService::kSeek, 1, word_at_1, {"0", kInjected}},
      {"write_line: the write", DosService::kWrite, 1, put_line, {"false", kInjected}},
      {"write_line: the seek, nothing written",
       DosService::kSeek,
       1,
       put_line_at_0,
       {"false", kInjected}},
      {"write_line: a short write", DosService::kWrite, 1, put_line, {"false", kDosDiskFull}, true},
      {"read_block", DosService::kRead, 1, get_block, {"false 0", kInjected}},
      {"write_block", DosService::kWrite, 1, put_block, {"false 0", kInjected}},
      {"write_block: a short write",
       DosService::kWrite,
       1,
       put_block,
       {"false 0", kDosDiskFull},
       true},
      {"seek_file", DosService::kSeek, 1, seek, {"false", kInjected}},
      {"file_position", DosService::kSeek, 1, position, {"0"}},
      {"file_size: where the file stands", DosService::kSeek, 1, size, {"0"}},
      {"file_size: the end", DosService::kSeek, 2, size, {"0"}},
      {"file_size: back", DosService::kSeek, 3, size, {"0"}},
      {"close_file", DosService::kClose, 1, close, {"false"}},
      {"delete_file", DosService::kRemove, 1, remove, {"", kInjected}},
      {"file_exists", DosService::kFindFirst, 1, exists, {"false"}},
      {"open_file", DosService::kOpen, 1, open, {"handle 0", kInjected}},
      {"open_file: no version, no sharing", DosService::kVersion, 1, open, {"opened"}},
      {"create_new_file", DosService::kCreateNew, 1, create_new, {"handle 0", kInjected}},
      {"create_new_file: no version", DosService::kVersion, 1, create_new, {"handle 0"}},
      {"create_file", DosService::kCreate, 1, create, {"handle 0", kInjected}},
      {"dos_version", DosService::kVersion, 1, version, {"0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextFile file = open_holding("abc\r\ndef");
    // The wrapper's counts run on through all the cases and include the calls of open_holding, so
    // the nth call is counted from here.
    int nth = dos_.calls(c.service) + c.nth;
    if (c.short_write) {
      dos_.short_write(nth, 1);
    } else {
      dos_.fail_once(c.service, nth, kInjected);
    }
    int fired = dos_.faults_fired();
    EXPECT_EQ(c.call(dos_, file), c.outcome);
    // Guards against a case that passes without its fault, for instance when an operation makes
    // fewer calls than the case assumes.
    EXPECT_EQ(dos_.faults_fired(), fired + 1) << "the call the case is about was made";
    // Removed before tidying up, so that no fault left waiting can strike the close below.
    dos_.clear_faults();
    // The case of close_file has already tried to close this handle, so it is closed here only if
    // it is still open.
    if (dos_.is_open(file)) close_file(dos_, file);
    // Both short writes start at 0 and store one byte, so x replaces the a and the rest stays.
    // After the other cases the file is unchanged, also when its removal failed.
    EXPECT_EQ(dir_.read_file("F"), c.short_write ? "xbc\r\ndef" : "abc\r\ndef");
    EXPECT_FALSE(dir_.exists("NEW"));
  }
}

}  // namespace
}  // namespace talvorin
