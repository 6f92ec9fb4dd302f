#include "dos/item_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "host/posix/posix_dos_services.h"
#include "support/faulty_dos_services.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

constexpr AccessMode kReadOnly = 0;
constexpr ShareMode kDenyWrite = 2;

enum class Kind { text, byte, word };
struct Item {
  Kind kind;
  uint16_t count;
};
// The items of a CNAMES record and a text longer than read_text takes.
const std::vector<Item> kItems = {{Kind::text, 14}, {Kind::byte, 1},   {Kind::text, 2},
                                  {Kind::byte, 1},  {Kind::word, 2},   {Kind::text, 5},
                                  {Kind::text, 32}, {Kind::text, 186}, {Kind::text, 300}};

// Bytes of every value, NULs included, so that a shifted or lost one shows.
std::string varied_bytes(std::size_t n) {
  std::string bytes;
  for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<char>((i * 7 + i / 251) % 256));
  return bytes;
}

struct Value {
  std::string text;
  uint16_t number = 0;
  FileError error = 0;
  friend bool operator==(const Value&, const Value&) = default;
};

Value read_by_calls(DosServices& dos, TextFile file, const Item& item) {
  Value v;
  if (item.kind == Kind::text) {
    v.text = read_text(dos, file, CURRENT_POSITION, item.count, nullptr, &v.error).str();
  } else if (item.kind == Kind::byte) {
    v.number = read_byte(dos, file, CURRENT_POSITION, &v.error);
  } else {
    v.number = read_word(dos, file, CURRENT_POSITION, &v.error);
  }
  return v;
}

Value read_by_reader(ItemReader& reader, const Item& item, bool into) {
  Value v;
  if (item.kind == Kind::text && into) {
    Text text = "left as it was";
    reader.read_text_into(&text, item.count, &v.error);
    v.text = text.str();
  } else if (item.kind == Kind::text) {
    v.text = reader.read_text(item.count, &v.error).str();
  } else if (item.kind == Kind::byte) {
    v.number = reader.read_byte(&v.error);
  } else {
    v.number = reader.read_word(&v.error);
  }
  return v;
}

class ItemReaderTest : public ::testing::Test {
 protected:
  ItemReaderTest() : host_(failing_reads(&fail_reads_)) { host_.map_drive('C', dir_.path()); }

  // pread fails with EIO while *fail is set.
  static PosixCalls failing_reads(const bool* fail) {
    PosixCalls calls = real_posix_calls();
    calls.pread = [fail, real = calls.pread](int fd, void* buffer, size_t count,
                                             off_t offset) -> ssize_t {
      if (*fail) {
        errno = EIO;
        return -1;
      }
      return real(fd, buffer, count, offset);
    };
    return calls;
  }

  TextFile open(DosServices& dos) {
    TextFile file = 0;
    FileError error = 0;
    EXPECT_TRUE(open_file(dos, "C:\\F", kReadOnly, kDenyWrite, &file, &error)) << error;
    return file;
  }

  ScopedTempDir dir_;
  bool fail_reads_ = false;
  PosixDosServices host_;
};

// Items taken from the host's buffer are what the read operations give, across
// buffer ends and past the end of the file, which ends inside an item.
TEST_F(ItemReaderTest, ItemsAreThoseOfTheReadOperations) {
  dir_.write_file("F", varied_bytes(3 * PosixFile::kBufferSize + 1000));
  TextFile by_calls = open(host_);
  TextFile by_items = open(host_);
  ItemReader reader(host_, by_items);
  int items = 0;
  for (uint32_t read = 0; read < 3 * PosixFile::kBufferSize + 2000; ++items) {
    const Item& item = kItems[items % kItems.size()];
    read += item.count;
    Value expected = read_by_calls(host_, by_calls, item);
    ASSERT_EQ(read_by_reader(reader, item, items % 2 == 0), expected) << "item " << items;
  }
  EXPECT_EQ(reader.sync(), kDosOk);
  EXPECT_EQ(file_position(host_, by_items), file_position(host_, by_calls));
  close_file(host_, by_calls);
  close_file(host_, by_items);
}

// Bytes taken whole are the bytes the read operations give; where the buffer
// holds fewer, nothing is taken and the items read on from there.
TEST_F(ItemReaderTest, BytesTakenWholeAreThoseOfTheReadOperations) {
  dir_.write_file("F", varied_bytes(2 * PosixFile::kBufferSize + 1000));
  TextFile by_calls = open(host_);
  TextFile by_items = open(host_);
  ItemReader reader(host_, by_items);
  const std::vector<Item> record = {{Kind::text, 200}, {Kind::text, 200}, {Kind::text, 148}};
  int whole = 0;
  int by_item = 0;
  for (uint32_t n = 0; n < 2 * PosixFile::kBufferSize / 548 + 1; ++n) {
    if (const uint8_t* bytes = reader.take_whole(548)) {
      ++whole;
      std::string expected;
      for (const Item& item : record) {
        FileError error = 0;
        uint16_t done = 0;
        std::string part(item.count, '\0');
        read_block(host_, by_calls, part.data(), item.count, &done, &error);
        expected += part;
      }
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(bytes), 548), expected) << n;
      continue;
    }
    ++by_item;
    for (const Item& item : record) {
      ASSERT_EQ(read_by_reader(reader, item, false), read_by_calls(host_, by_calls, item)) << n;
    }
  }
  EXPECT_GT(whole, 200);
  EXPECT_GE(by_item, 2);
  EXPECT_EQ(reader.sync(), kDosOk);
  EXPECT_EQ(file_position(host_, by_items), file_position(host_, by_calls));
  close_file(host_, by_calls);
  close_file(host_, by_items);
}

// A host read that fails where the buffer runs out is the failure of the
// item that needed it.
TEST_F(ItemReaderTest, AFailedRefillIsTheFailureOfItsItem) {
  dir_.write_file("F", varied_bytes(2 * PosixFile::kBufferSize));
  TextFile file = open(host_);
  ItemReader reader(host_, file);
  FileError error = 0;
  uint32_t read = 0;
  while (read + 32 <= PosixFile::kBufferSize) {
    reader.read_text(32, &error);
    read += 32;
  }
  ASSERT_EQ(error, 0);
  fail_reads_ = true;
  EXPECT_EQ(reader.read_text(32, &error).str(), "");
  EXPECT_EQ(error, kDosGeneralFailure);
  close_file(host_, file);
}

// A wrapper offers no buffered bytes: every item is one read call, as the
// build made them, and a failing call fails its item.
TEST_F(ItemReaderTest, WithoutBufferedBytesEveryItemIsOneReadCall) {
  dir_.write_file("F", varied_bytes(5000));
  FaultyDosServices faulty(host_);
  TextFile file = open(faulty);
  ItemReader reader(faulty, file);
  const int reads_before = faulty.calls(DosService::kRead);
  const int seeks_before = faulty.calls(DosService::kSeek);
  faulty.fail_once(DosService::kRead, reads_before + 5, kDosGeneralFailure);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(read_by_reader(reader, kItems[i], false).error, 0);
  FileError error = 0;
  reader.read_word(&error);
  EXPECT_EQ(error, kDosGeneralFailure);
  EXPECT_EQ(faulty.calls(DosService::kRead) - reads_before, 5);
  EXPECT_EQ(faulty.calls(DosService::kSeek), seeks_before);
  close_file(faulty, file);
}

}  // namespace
}  // namespace talvorin
