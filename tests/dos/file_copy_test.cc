/*
 * Runs copy_file against an in-memory DOS and checks both the calls it makes and the files it
 * leaves. The copy reads the source in blocks of 8192 bytes, writes them to a temporary file in
 * the destination's directory, and moves that file over the destination. A failure on the way must
 * therefore leave the older destination whole and no temporary behind. RecordingDos logs call
 * arguments before or after handing them to MemoryDos, while the failure test puts
 * FaultyDosServices in front of a plain MemoryDos.
 */
#include "dos/file_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos_name.h"
#include "dos/replace_folders.h"
#include "support/faulty_dos_services.h"
#include "support/memory_dos.h"

namespace talvorin {
namespace {

// Records what the copy asks of the services.
class RecordingDos : public MemoryDos {
 public:
  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override {
    open_modes.push_back(mode);
    return MemoryDos::open(name, mode, handle);
  }
  FileError read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) override {
    FileError e = MemoryDos::read(handle, buffer, count, done);
    // Logs the count asked for, not *done, so a short last block still shows as a full request.
    read_counts.push_back(count);
    return e;
  }
  FileError write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) override {
    write_counts.push_back(count);
    return MemoryDos::write(handle, buffer, count, done);
  }
  FileError create_new(std::string_view name, uint8_t attribute, TextFile* handle) override {
    temporary_directories.emplace_back(directory_of(name));
    return MemoryDos::create_new(name, attribute, handle);
  }
  FileError keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) override {
    metadata_sources.emplace_back(from);
    return MemoryDos::keep_metadata(from, to, lost);
  }

  // Holds modes passed to open alone. The temporary file comes from create_new, which is why tests
  // can expect exactly one entry, the source's.
  std::vector<uint8_t> open_modes;
  std::vector<uint32_t> read_counts;
  std::vector<uint32_t> write_counts;
  std::vector<std::string> temporary_directories;
  std::vector<std::string> metadata_sources;
};

const DosFileTime kSourceTime{0x5A21, 0x1C4F};

// The copy of the display run: its folders held for this copy alone, its
// notes dropped.
bool copy(DosServices& dos, const Text& source, const Text& destination, ShareMode share,
          FileError* error) {
  ReplaceFolders folders(dos, [](const Note&) {});
  return copy_file(folders, source, destination, share, error);
}

// The i * 7 term repeats every 256 bytes, so by itself it would make all blocks alike. Adding i /
// 251 tells them apart: byte 0 is 0, but byte 8192 is 32, so a repeated or swapped block changes
// the comparison.
std::string bytes_of(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

TEST(FileCopyTest, BlocksOfEightKilobytes) {
  struct Case {
    std::size_t size;
    std::vector<uint32_t> writes;
  };
  // Sizes sit on both sides of a block boundary: 8192 must not cause an extra empty write, 8193
  // leaves a block of one byte, and 20480 is two full blocks plus 4096.
  const Case cases[] = {
      {0, {}}, {1, {1}}, {8192, {8192}}, {8193, {8192, 1}}, {20480, {8192, 8192, 4096}},
  };
  for (const Case& c : cases) {
    RecordingDos dos;
    dos.put("OLD.TXT", bytes_of(c.size), kSourceTime);
    // Starts nonzero so that the check for 0 proves success stores a result.
    FileError error = 99;
    EXPECT_TRUE(copy(dos, "OLD.TXT", "OLD.BAK", kDenyWrite, &error)) << c.size;
    EXPECT_EQ(error, 0);
    EXPECT_EQ(dos.bytes("OLD.BAK"), bytes_of(c.size)) << c.size;
    EXPECT_EQ(dos.files()["OLD.BAK"].time, kSourceTime) << c.size;
    EXPECT_EQ(dos.files()["OLD.BAK"].attributes, 0) << c.size;
    EXPECT_EQ(dos.write_counts, c.writes) << c.size;
    // One read a block, one more that delivers nothing.
    EXPECT_EQ(dos.read_counts, std::vector<uint32_t>(c.writes.size() + 1, 8192)) << c.size;
    EXPECT_EQ(dos.open_handles(), 0);
    EXPECT_EQ(dos.open_modes, std::vector<uint8_t>{0x20});  // read only, deny write
    EXPECT_EQ(dos.bytes("OLD.TXT"), bytes_of(c.size));
  }
}

TEST(FileCopyTest, ReplacesAnExistingDestination) {
  MemoryDos dos;
  dos.put("OLD.TXT", "new", kSourceTime);
  // Longer than the new content, so overwriting in place without truncating would leave a visible
  // tail.
  dos.put("OLD.BAK", "a much longer older backup");
  FileError error = 0;
  EXPECT_TRUE(copy(dos, "OLD.TXT", "OLD.BAK", kDenyWrite, &error));
  EXPECT_EQ(dos.bytes("OLD.BAK"), "new");
}

TEST(FileCopyTest, SharingModeAboveFourIsCompatibility) {
  for (ShareMode share : {ShareMode{5}, ShareMode{7}, ShareMode{255}}) {
    RecordingDos dos;
    dos.put("OLD.TXT", "x");
    FileError error = 0;
    EXPECT_TRUE(copy(dos, "OLD.TXT", "OLD.BAK", share, &error));
    // Sharing sits in the high half of the mode byte, so 5 shifted in unchecked would give 0x50.
    // The expected 0 is compatibility sharing with read access.
    EXPECT_EQ(dos.open_modes, std::vector<uint8_t>{0}) << int{share};
  }
}

TEST(FileCopyTest, MissingSourceCreatesNothing) {
  MemoryDos dos;
  FileError error = 0;
  EXPECT_FALSE(copy(dos, "OLD.TXT", "OLD.BAK", kDenyWrite, &error));
  EXPECT_EQ(error, kDosFileNotFound);
  EXPECT_FALSE(dos.has("OLD.BAK"));
}

TEST(FileCopyTest, DestinationThatCannotBeCreated) {
  MemoryDos dos;
  dos.put("OLD.TXT", "x");
  // put returns a reference to the stored file, so this marks the very file the copy has to
  // replace.
  dos.put("OLD.BAK", "kept").attributes = kAttributeReadOnly;
  FileError error = 0;
  EXPECT_FALSE(copy(dos, "OLD.TXT", "OLD.BAK", kDenyWrite, &error));
  EXPECT_EQ(error, kDosAccessDenied);
  EXPECT_EQ(dos.bytes("OLD.BAK"), "kept");
  EXPECT_EQ(dos.open_handles(), 0) << "the source is closed";
}

TEST(FileCopyTest, FailureLeavesTheOlderDestinationAndNoHalfCopy) {
  // The second block's read, the second block's write, the close that writes
  // out what the host buffers (the copy is made under a temporary name), the
  // move over the destination.
  struct Case {
    DosService service;
    int nth;
    // Narrows which calls nth counts. For the close, .NEW picks out the temporary copy, so that
    // closing the source cannot use up the fault.
    const char* name_part;
    FileError error;
  };
  const Case cases[] = {
      {DosService::kRead, 2, "", kDosGeneralFailure},
      {DosService::kWrite, 2, "", kDosDiskFull},
      {DosService::kClose, 1, ".NEW", kDosDiskFull},
      {DosService::kReplace, 1, "", kDosSharingViolation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(dos_service_name(c.service));
    MemoryDos dos;
    FaultyDosServices faulty(dos);
    faulty.fail_once_on(c.name_part, c.service, c.nth, c.error);
    // 20000 bytes make blocks of 8192, 8192 and 3616, so a second read and write do occur, with
    // one block already stored when they fail. Files are put straight into dos, outside the
    // wrapper's counting.
    dos.put("OLD.TXT", bytes_of(20000), kSourceTime);
    dos.put("OLD.BAK", "an older backup");
    FileError error = 0;
    EXPECT_FALSE(copy(faulty, "OLD.TXT", "OLD.BAK", kDenyWrite, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(dos.bytes("OLD.BAK"), "an older backup");
    EXPECT_EQ(dos.files().size(), 2u) << "the temporary copy is removed";
    EXPECT_EQ(dos.open_handles(), 0);
  }
}

TEST(FileCopyTest, CopyIsMadeInTheDestinationsDirectory) {
  // The directory is the destination up to and including its last backslash, slash or drive colon:
  // A:CNFN.BAK gives A:, and a bare name gives an empty string. Staying there keeps the final move
  // within one directory.
  const struct {
    const char* source;
    const char* destination;
    const char* directory;
  } cases[] = {
      {"C:\\PCB\\GEN\\CNFN", "C:\\PCB\\GEN\\CNFN.BAK", "C:\\PCB\\GEN\\"},
      {"GEN/CNFN", "GEN/CNFN.BAK", "GEN/"},
      {"A:CNFN", "A:CNFN.BAK", "A:"},
      {"CNFN", "CNFN.BAK", ""},
  };
  for (const auto& c : cases) {
    RecordingDos dos;
    dos.put(c.source, "menu", kSourceTime);
    FileError error = 0;
    EXPECT_TRUE(copy(dos, c.source, c.destination, kDenyWrite, &error)) << c.destination;
    EXPECT_EQ(dos.bytes(c.destination), "menu");
    // Comparing the whole list also shows that only one temporary creation was attempted.
    EXPECT_EQ(dos.temporary_directories, std::vector<std::string>{c.directory});
    // Its metadata is the source's, as cp -p makes it.
    EXPECT_EQ(dos.metadata_sources, std::vector<std::string>{c.source});
    EXPECT_EQ(dos.files().size(), 2u) << c.destination;
  }
}

}  // namespace
}  // namespace talvorin
