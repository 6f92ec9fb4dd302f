#include "dos/replace_folders.h"

#include "dos/console.h"
#include "dos/dos_name.h"
#include "dos/replace_notes.h"

namespace talvorin {

namespace {

// Names tried before a folder counts as full: more than a stopped run
// leaves, fewer than make a wait.
constexpr int kNameTries = 64;

}  // namespace

ReplaceFolders::ReplaceFolders(DosServices& dos, NoteSink note, OldFileLooker look)
    : dos_(dos), note_(std::move(note)), look_(std::move(look)) {}

ReplaceFolders::ReplaceFolders(Machine& machine, OldFileLooker look)
    : ReplaceFolders(
          machine.dos,
          [&console = machine.console](std::string_view line) { print_note(console, line); },
          std::move(look)) {}

ReplaceFolders::~ReplaceFolders() {
  for (const Folder& folder : folders_) dos_.close(folder.lock);
}

FileIdentity ReplaceFolders::identity_of(std::string_view directory) {
  FileIdentity identity;
  if (dos_.identify(folder_itself(directory), &identity) != kDosOk) identity = FileIdentity{};
  return identity;
}

ReplaceFolders::Folder* ReplaceFolders::hold(std::string_view directory, FileError* error) {
  for (Folder& folder : folders_) {
    if (folder.directory == directory) return &folder;
  }
  const FileIdentity identity = identity_of(directory);
  const bool known = identity.device != 0 || identity.file != 0;
  for (Folder& folder : folders_) {
    if (known && folder.identity == identity) return &folder;
  }
  TextFile lock = 0;
  *error = dos_.lock_directory(directory, &lock);
  if (*error != kDosOk) return nullptr;
  folders_.push_back(Folder{std::string(directory), identity, lock, {}, 0});
  Folder& folder = folders_.back();
  tidy(folder.directory, &folder.taken);
  return &folder;
}

void ReplaceFolders::tidy(std::string_view directory, std::set<uint32_t>* taken) {
  Leftovers found;
  if (find_leftovers(dos_, directory, &found) != kDosOk) return;
  const auto take = [&](const std::string& name) {
    TemporaryKind kind;
    uint32_t number = 0;
    if (parse_temporary_name(name.substr(directory.size()), &kind, &number)) taken->insert(number);
  };
  for (const std::string& name : found.being_made) {
    if (dos_.remove(name) != kDosOk) take(name);
  }
  for (const std::string& name : found.moved_aside) {
    take(name);
    note(moved_aside_note(dos_, name, look_(dos_, name)));
  }
}

void ReplaceFolders::tidy_if_free(std::string_view directory) {
  TextFile lock = 0;
  if (dos_.lock_directory(directory, &lock) != kDosOk) return;
  std::set<uint32_t> taken;
  tidy(directory, &taken);
  dos_.close(lock);
}

FileError ReplaceFolders::create(std::string_view directory, TemporaryKind kind, TextFile* handle,
                                 std::string* name) {
  *handle = 0;
  FileError error = kDosOk;
  Folder* folder = hold(directory, &error);
  if (folder == nullptr) return error;
  for (int tries = 0; tries < kNameTries; ++tries) {
    for (uint32_t skipped = 0;
         skipped < kTemporaryNumbers && folder->taken.count(folder->next % kTemporaryNumbers) != 0;
         ++skipped) {
      ++folder->next;
    }
    const uint32_t number = folder->next++ % kTemporaryNumbers;
    folder->taken.insert(number);
    const std::string candidate = std::string(directory) + temporary_name(kind, number);
    error = dos_.create_new(candidate, kAttributeNormal, handle);
    if (error == kDosFileExists) continue;
    if (error == kDosOk) *name = candidate;
    return error;
  }
  return kDosFileExists;
}

FileError find_leftovers(DosServices& dos, std::string_view directory, Leftovers* found) {
  *found = Leftovers{};
  std::vector<std::string> names;
  const std::string folder(directory);
  FileError error = dos.find_files(folder + std::string(kTemporaryPattern), &names);
  if (error != kDosOk) return error;
  for (const std::string& name : names) {
    TemporaryKind kind;
    uint32_t number = 0;
    if (!parse_temporary_name(name, &kind, &number)) continue;
    (kind == TemporaryKind::kBeingMade ? found->being_made : found->moved_aside)
        .push_back(folder + name);
  }
  return kDosOk;
}

}  // namespace talvorin
