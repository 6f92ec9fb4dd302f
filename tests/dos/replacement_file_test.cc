// The one way a file is replaced, on files in memory: where the new file is
// made, whose metadata it takes, what it notes, what a folder's first lock
// tidies, and how a set of files goes in together or not at all.
#include "dos/replacement_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/note_lines.h"
#include "dos/temporary_name.h"
#include "support/faulty_dos_services.h"
#include "support/memory_dos.h"

namespace talvorin {
namespace {

// Records what the rule asks of the host, and gives a chosen link count and
// metadata failure.
class RecordingDos : public MemoryDos {
 public:
  FileError lock_directory(std::string_view directory, TextFile* handle) override {
    locks.emplace_back(directory);
    return MemoryDos::lock_directory(directory, handle);
  }
  FileError identify(std::string_view name, FileIdentity* identity) override {
    FileError error = MemoryDos::identify(name, identity);
    if (error == kDosOk && has(name)) identity->links = links;
    return error;
  }
  FileError keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) override {
    kept.push_back(std::string(from) + " > " + std::string(to));
    FileError error = MemoryDos::keep_metadata(from, to, lost);
    if (error == kDosOk && lost_parts != 0) {
      *lost = lost_parts;
      error = kDosAccessDenied;
    }
    return error;
  }

  std::vector<std::string> locks;
  std::vector<std::string> kept;
  uint32_t links = 1;
  uint8_t lost_parts = 0;
};

class ReplacementFileTest : public testing::Test {
 protected:
  // Replaces target with bytes through the rule; false and the error.
  bool replace(const std::string& target, const std::string& bytes, FileError* error) {
    ReplacementFile file(folders_);
    if (!file.create(target, error)) return false;
    uint32_t done = 0;
    dos_.write(file.file(), bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
    return file.close(error) && file.commit(error);
  }

  std::vector<std::string> names() {
    std::vector<std::string> all;
    for (const auto& [name, file] : dos_.files()) all.push_back(name);
    return all;
  }

  // The nth move from now on fails with error.
  void fail_move(int nth, FileError error) {
    faulty_.fail_once(DosService::kReplace, faulty_.calls(DosService::kReplace) + nth, error);
  }

  RecordingDos dos_;
  FaultyDosServices faulty_{dos_};
  std::vector<std::string> notes_;
  ReplaceFolders folders_{faulty_,
                          [this](const Note& note) { notes_.push_back(note_words(note)); }};
};

TEST(TemporaryNameTest, NamesSayWhatTheyHold) {
  EXPECT_EQ(temporary_name(TemporaryKind::kBeingMade, 0), "~TV00000.NEW");
  EXPECT_EQ(temporary_name(TemporaryKind::kMovedAside, 0xABCDE), "~TVABCDE.OLD");
  const struct {
    const char* name;
    bool parsed;
    TemporaryKind kind = TemporaryKind::kBeingMade;
    uint32_t number = 0;
  } cases[] = {
      {"~TV00000.NEW", true, TemporaryKind::kBeingMade, 0},
      {"~tv0001f.new", true, TemporaryKind::kBeingMade, 31},
      {"~TVFFFFF.OLD", true, TemporaryKind::kMovedAside, 0xFFFFF},
      {"~TV0001.NEW", false},
      {"~TV000001.NEW", false},
      {"~TV0000G.NEW", false},
      {"~TV00001.BAK", false},
      {"~TX00001.NEW", false},
      {"CNFN.NEW", false},
  };
  for (const auto& c : cases) {
    TemporaryKind kind = TemporaryKind::kBeingMade;
    uint32_t number = 99;
    EXPECT_EQ(parse_temporary_name(c.name, &kind, &number), c.parsed) << c.name;
    if (!c.parsed) continue;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
}

TEST_F(ReplacementFileTest, TheNewFileIsMadeBesideItsTargetAndTakesTheOldOnesMetadata) {
  dos_.put("C:\\PCB\\GEN\\CNFN", "old");
  FileError error = 0;
  {
    ReplacementFile file(folders_);
    ASSERT_TRUE(file.create("C:\\PCB\\GEN\\CNFN", &error));
    EXPECT_EQ(file.temporary(), "C:\\PCB\\GEN\\~TV00000.NEW");
    EXPECT_EQ(dos_.bytes("C:\\PCB\\GEN\\CNFN"), "old");
    ASSERT_TRUE(file.close(&error));
    ASSERT_TRUE(file.commit(&error));
  }
  EXPECT_EQ(dos_.kept, std::vector<std::string>{"C:\\PCB\\GEN\\CNFN > C:\\PCB\\GEN\\~TV00000.NEW"});
  EXPECT_EQ(dos_.locks, std::vector<std::string>{"C:\\PCB\\GEN\\"});
  EXPECT_EQ(names(), std::vector<std::string>{"C:\\PCB\\GEN\\CNFN"});
  // Where none stood, the new file takes its folder's.
  ASSERT_TRUE(replace("C:\\PCB\\GEN\\MENU", "menu", &error));
  ASSERT_EQ(dos_.kept.size(), 2u);
  EXPECT_EQ(dos_.kept[1], "C:\\PCB\\GEN > C:\\PCB\\GEN\\~TV00001.NEW");
  EXPECT_EQ(dos_.locks.size(), 1u) << "the folder is held once";
  EXPECT_EQ(notes_, std::vector<std::string>{});
}

// A new file that the folder's owner may not write, as the host left it, is
// one note; what else the host could not give it is none.
TEST_F(ReplacementFileTest, ANewFileThatShutsTheFoldersOwnerOutIsOneNote) {
  for (uint8_t lost : {uint8_t{kMetadataOwner | kMetadataGroup}, kFolderOwnerShutOut}) {
    dos_.lost_parts = lost;
    notes_.clear();
    FileError error = 0;
    ASSERT_TRUE(replace("GEN\\MENU", "menu", &error));
    ASSERT_TRUE(dos_.remove("GEN\\MENU") == kDosOk);
    if (lost != kFolderOwnerShutOut) {
      EXPECT_EQ(notes_, std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(notes_, std::vector<std::string>{
                          "warning: the new GEN\\MENU is the runner's: the folder's owner may not "
                          "write it and so can no longer replace it; give it to the folder's owner "
                          "(chown, as root), or make new files there as the folder's owner or "
                          "root."});
  }
}

TEST_F(ReplacementFileTest, AnUnfinishedFileLeavesTheTargetAsItWas) {
  dos_.put("GEN\\CNFN", "old");
  FileError error = 0;
  {
    ReplacementFile file(folders_);
    ASSERT_TRUE(file.create("GEN\\CNFN", &error));
  }
  EXPECT_EQ(names(), std::vector<std::string>{"GEN\\CNFN"});
  fail_move(1, kDosSharingViolation);
  EXPECT_FALSE(replace("GEN\\CNFN", "new", &error));
  EXPECT_EQ(error, kDosSharingViolation);
  EXPECT_EQ(dos_.bytes("GEN\\CNFN"), "old");
  EXPECT_EQ(names(), std::vector<std::string>{"GEN\\CNFN"});
}

// What is not kept is said, never a failure: the parts of the metadata
// lost, and the other names of a file with hard links.
TEST_F(ReplacementFileTest, WhatCannotBeKeptIsNoted) {
  dos_.put("GEN\\CNFN", "old");
  dos_.links = 3;
  dos_.lost_parts = kMetadataOwner | kMetadataMode;
  FileError error = 0;
  ASSERT_TRUE(replace("GEN\\CNFN", "new", &error));
  EXPECT_EQ(dos_.bytes("GEN\\CNFN"), "new");
  EXPECT_EQ(notes_, (std::vector<std::string>{
                        "warning: GEN\\CNFN had 2 other names (hard links), which keep the "
                        "previous contents: a replaced file is a new file; make the other names "
                        "symbolic links to follow it.",
                        "warning: the new GEN\\CNFN could not keep the owner and mode of the file "
                        "it replaces (access denied, DOS error 5): it is the runner's; run as the "
                        "owner of the file it replaces, or as root, to keep it.",
                    }));
}

// The first lock of a folder removes what stopped runs were making there and
// names what they moved aside, which it never removes; new names pass over
// every number still in use.
TEST_F(ReplacementFileTest, TheFirstLockOfAFolderTidiesIt) {
  dos_.put("GEN\\~TV00000.NEW", "half a menu");
  dos_.put("GEN\\~tv00001.new", "half another");
  dos_.put("GEN\\~TV00002.OLD", "an old menu");
  dos_.put("GEN\\~TV00005.OLD", "");
  dos_.put("GEN\\~TV00003.NEW", "held").attributes = kAttributeReadOnly;
  dos_.put("GEN\\~TV12.NEW", "not one of ours");
  dos_.put("GEN\\SUB\\~TV00009.NEW", "another folder's");
  dos_.put("GEN\\CNFN", "old");
  // What a look finds, changing nothing.
  Leftovers found;
  ASSERT_EQ(find_leftovers(dos_, "GEN\\", &found), kDosOk);
  EXPECT_EQ(found.being_made, (std::vector<std::string>{"GEN\\~TV00000.NEW", "GEN\\~tv00001.new",
                                                        "GEN\\~TV00003.NEW"}));
  EXPECT_EQ(found.moved_aside,
            (std::vector<std::string>{"GEN\\~TV00002.OLD", "GEN\\~TV00005.OLD"}));
  EXPECT_EQ(names().size(), 8u);
  std::vector<std::string> made;
  for (int i = 0; i < 3; ++i) {
    FileError error = 0;
    auto file = std::make_unique<ReplacementFile>(folders_);
    ASSERT_TRUE(file->create("GEN\\CNFN", &error));
    made.push_back(file->temporary());
    file->close(&error);
  }
  EXPECT_EQ(made, (std::vector<std::string>{"GEN\\~TV00000.NEW", "GEN\\~TV00001.NEW",
                                            "GEN\\~TV00004.NEW"}));
  EXPECT_EQ(names(),
            (std::vector<std::string>{"GEN\\CNFN", "GEN\\SUB\\~TV00009.NEW", "GEN\\~TV00002.OLD",
                                      "GEN\\~TV00003.NEW", "GEN\\~TV00005.OLD", "GEN\\~TV12.NEW"}));
  // What each old file holds is said; the empty one is not to go back.
  ASSERT_EQ(notes_.size(), 2u);
  EXPECT_EQ(notes_[0].rfind("warning: GEN\\~TV00002.OLD is an old file that a stopped run moved "
                            "aside",
                            0),
            0u)
      << notes_[0];
  EXPECT_EQ(notes_[1].rfind("warning: GEN\\~TV00005.OLD is empty:", 0), 0u) << notes_[1];
}

TEST_F(ReplacementFileTest, AFolderAnotherRunHoldsIsLeftAlone) {
  dos_.put("GEN\\~TV00000.NEW", "another run's menu");
  dos_.put("GEN\\CNFN", "old");
  TextFile other_run = 0;
  ASSERT_EQ(dos_.lock_directory("GEN\\", &other_run), kDosOk);
  FileError error = 0;
  EXPECT_FALSE(replace("GEN\\CNFN", "new", &error));
  EXPECT_EQ(error, kDosSharingViolation);
  ReplaceFolders planned(dos_, [](const Note&) {});
  planned.plan({"GEN\\CNFN"});
  EXPECT_EQ(planned.hold_all(), kDosSharingViolation);
  EXPECT_EQ(names(), (std::vector<std::string>{"GEN\\CNFN", "GEN\\~TV00000.NEW"}));
  dos_.close(other_run);
  // The refusal stands until the next plan: a run waits for a lock once.
  EXPECT_EQ(planned.hold_all(), kDosSharingViolation);
  planned.plan({"GEN\\CNFN"});
  EXPECT_EQ(planned.hold_all(), kDosOk);
  EXPECT_EQ(names(), std::vector<std::string>{"GEN\\CNFN"});
}

class ReplaceTogetherTest : public ReplacementFileTest {
 protected:
  void SetUp() override {
    dos_.put("DB\\CNAMES.DBF", "old table");
    dos_.put("DB\\CN_NUMB.FDX", "old index");
    for (const char* target : kTargets) {
      files_.push_back(std::make_unique<ReplacementFile>(folders_));
      FileError error = 0;
      ASSERT_TRUE(files_.back()->create(target, &error));
      uint32_t done = 0;
      dos_.write(files_.back()->file(), "new", 3, &done);
      ASSERT_TRUE(files_.back()->close(&error));
    }
  }
  FileError replace_all() {
    std::vector<ReplacementFile*> order;
    for (auto& file : files_) order.push_back(file.get());
    ReplacementFile* failed = nullptr;
    return replace_together(order, &failed);
  }
  void drop_files() { files_.clear(); }

  static constexpr const char* kTargets[] = {"DB\\CNAMES.DBF", "DB\\CN_NUMB.FDX",
                                             "DB\\CN_NAME.FDX"};
  std::vector<std::unique_ptr<ReplacementFile>> files_;
};

TEST_F(ReplaceTogetherTest, EveryFileGoesInAndTheOldOnesGo) {
  ASSERT_EQ(replace_all(), kDosOk);
  drop_files();
  for (const char* target : kTargets) EXPECT_EQ(dos_.bytes(target), "new") << target;
  EXPECT_EQ(names(),
            (std::vector<std::string>{"DB\\CNAMES.DBF", "DB\\CN_NAME.FDX", "DB\\CN_NUMB.FDX"}));
  EXPECT_EQ(dos_.kept.size(), 3u) << "the metadata of the two old files, the folder's for the new";
}

// Whichever move fails, what moved is put back: the old files over the new
// ones, a new one where none stood removed.
TEST_F(ReplaceTogetherTest, AFailedMoveLeavesTheFilesAsTheyWere) {
  // The table aside, the number index aside and in, the name index in, the
  // table in.
  for (int failing : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(failing);
    fail_move(failing, kDosAccessDenied);
    EXPECT_EQ(replace_all(), kDosAccessDenied);
    drop_files();
    EXPECT_EQ(dos_.bytes("DB\\CNAMES.DBF"), "old table");
    EXPECT_EQ(dos_.bytes("DB\\CN_NUMB.FDX"), "old index");
    EXPECT_EQ(names(), (std::vector<std::string>{"DB\\CNAMES.DBF", "DB\\CN_NUMB.FDX"}));
    faulty_.clear_faults();
    SetUp();
  }
}

// Only what a write in place could have written over is replaced: a
// read-only old file stops the set before anything moves.
TEST_F(ReplaceTogetherTest, AnOldFileThatCannotBeWrittenOverStopsThemAll) {
  dos_.files()["DB\\CN_NUMB.FDX"].attributes = kAttributeReadOnly;
  EXPECT_EQ(replace_all(), kDosAccessDenied);
  drop_files();
  EXPECT_EQ(dos_.bytes("DB\\CNAMES.DBF"), "old table");
  EXPECT_EQ(names(), (std::vector<std::string>{"DB\\CNAMES.DBF", "DB\\CN_NUMB.FDX"}));
}

}  // namespace
}  // namespace talvorin
