/*
 * Checks that a run record survives formatting and parsing unchanged, that damaged text is
 * refused, and that a file's digest depends on its bytes and not on how the host reads them. The
 * record test fills its structures from numbered sample files; the digest test works on a file
 * held in memory.
 */
#include "driver/run_record.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/file_digest.h"
#include "dos/text_file.h"
#include "support/faulty_dos_services.h"
#include "support/memory_dos.h"

namespace talvorin {
namespace {

// Derives every field from n, so a swapped field or file shows up: n = 3 gives size 5, time -3
// and, if asked for, digest UINT64_MAX - 3.
FileRecord file(uint64_t n, bool digest) {
  FileRecord record;
  record.identity = FileIdentity{n, n + 1, 1};
  record.size = n + 2;
  record.written = -static_cast<int64_t>(n);  // times before 1970 too
  if (digest) record.digest = UINT64_MAX - n;
  return record;
}

// What is written is read back the same; anything else is no record.
TEST(RunRecordTest, ReadsBackWhatItWritesAndNothingElse) {
  RunRecord record;
  record.build = BuildRecord{file(1, true), file(2, false)};
  // The second key holds a blank, which parsing must not take for its end.
  for (const char* key : {"7:8:TALVORIN.CFG", "7:9:MY BOARD.CFG"}) {
    record.menus.push_back(MenuRecord{key, file(3, true), file(4, false), file(5, false),
                                      file(6, false), file(7, false)});
  }
  const std::string text = format_run_record(record);
  RunRecord read;
  ASSERT_TRUE(parse_run_record(text, &read)) << text;
  EXPECT_EQ(format_run_record(read), text);
  ASSERT_EQ(read.menus.size(), 2u);
  EXPECT_EQ(read.menus[1].key, "7:9:MY BOARD.CFG");
  EXPECT_EQ(read.build->pcboard_dat.digest, UINT64_MAX - 1);
  EXPECT_FALSE(read.build->cnames.digest);
  // Cut short, headed by another number, ended by a bare menu line, or given a second build part.
  for (const std::string& bad :
       {std::string(), text.substr(0, text.size() - 1), text.substr(0, text.size() / 2),
        std::string("TALVORIN run record 2\n"), text + "menu\n",
        text + "build\n" + text.substr(22)}) {
    EXPECT_FALSE(parse_run_record(bad, &read)) << bad;
  }
}

// The digest is the same whether the host maps the file or it is read,
// wherever a one-byte change falls; the handle is back at the start.
TEST(RunRecordTest, TheDigestTellsEveryByte) {
  MemoryDos memory;
  FaultyDosServices unmapped(memory);
  unmapped.fail_from(DosService::kMapView, 1, kDosGeneralFailure);
  std::string bytes(200'000, 'x');
  // Captures bytes by reference, so each call stores and digests their current state.
  auto digest_of = [&](DosServices& dos) {
    memory.put("F", bytes);
    TextFile handle = 0;
    EXPECT_EQ(dos.open("F", open_mode(kReadOnly, kDenyWrite), &handle), kDosOk);
    uint64_t digest = 0;
    EXPECT_EQ(digest_file(dos, handle, &digest), kDosOk);
    EXPECT_EQ(file_position(dos, handle), 0u);
    dos.close(handle);
    return digest;
  };
  const uint64_t whole = digest_of(memory);
  EXPECT_EQ(digest_of(unmapped), whole);
  for (std::size_t at : {std::size_t{0}, std::size_t{31}, std::size_t{65'536}, bytes.size() - 1}) {
    bytes[at] = 'y';
    EXPECT_NE(digest_of(memory), whole) << at;
    EXPECT_EQ(digest_of(unmapped), digest_of(memory)) << at;
    bytes[at] = 'x';
  }
  // The added byte equals its neighbours, so only the length differs.
  bytes.push_back('x');
  EXPECT_NE(digest_of(memory), whole);
}

}  // namespace
}  // namespace talvorin
