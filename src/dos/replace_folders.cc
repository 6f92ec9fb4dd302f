/*
 * Locks the folders where temporary files are made, clears up what stopped runs left in them, and
 * hands out free temporary names. plan turns file names into a sorted list of distinct folders
 * without locking any. The first prepare or create then goes through prepared and hold to
 * hold_all, which locks that list in order and tidies each folder it gained. A folder's record
 * keeps its lock, its used numbers and its fitness for replacing, so later calls need not find
 * them again. plan belongs before the first hold, since a folder locked outside it falls outside
 * the common order.
 */
#include "dos/replace_folders.h"

#include <algorithm>
#include <tuple>

#include "dos/console.h"
#include "dos/dos_name.h"
#include "dos/replace_notes.h"
#include "dos/replaced_file.h"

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
          machine.dos, [&console = machine.console](const Note& said) { console.note(said); },
          std::move(look)) {}

ReplaceFolders::~ReplaceFolders() {
  for (const Folder& folder : folders_) dos_.close(folder.lock);
}

FileIdentity ReplaceFolders::identity_of(std::string_view directory) {
  FileIdentity identity;
  if (dos_.identify(folder_itself(directory), &identity) != kDosOk) identity = FileIdentity{};
  return identity;
}

ReplaceFolders::Folder* ReplaceFolders::held(std::string_view directory,
                                             const FileIdentity& identity) {
  // Device 0 and file 0 mean the host gave no identity. Two such folders would compare equal, so
  // they are matched by name alone.
  const bool known = identity.device != 0 || identity.file != 0;
  for (Folder& folder : folders_) {
    if (folder.directory == directory || (known && folder.identity == identity)) return &folder;
  }
  return nullptr;
}

void ReplaceFolders::plan(const std::vector<std::string>& files) {
  planned_.clear();
  planned_held_ = false;
  // Forgetting the earlier refusal lets the next hold_all try the locks again; folders already
  // held stay in folders_.
  refused_ = kDosOk;
  refused_file_.clear();
  for (const std::string& file : files) {
    ReplacedFile replaced;
    if (find_replaced_file(dos_, file, &replaced) != kDosOk) continue;
    const std::string_view directory = replaced.directory.view();
    const auto named = [&](const Planned& other) { return other.directory == directory; };
    if (std::find_if(planned_.begin(), planned_.end(), named) != planned_.end()) continue;
    const FileIdentity identity = identity_of(directory);
    const bool known = identity.device != 0 || identity.file != 0;
    const auto same = [&](const Planned& other) { return known && other.identity == identity; };
    // This catches one folder reached by two names, as through a symbolic link, which the
    // comparison of names above lets pass.
    if (std::find_if(planned_.begin(), planned_.end(), same) != planned_.end()) continue;
    planned_.push_back({replaced.directory.str(), identity, file});
  }
  // Known folders by device and number, the rest by name after them.
  std::sort(planned_.begin(), planned_.end(), [](const Planned& a, const Planned& b) {
    // !known is false for an identified folder and so sorts first: device 1 file 9 comes before
    // device 2 file 3, and both before a folder of 0 and 0, where the name decides.
    const auto key = [](const Planned& folder) {
      const bool known = folder.identity.device != 0 || folder.identity.file != 0;
      return std::make_tuple(!known, folder.identity.device, folder.identity.file,
                             std::string_view(folder.directory));
    };
    return key(a) < key(b);
  });
}

FileError ReplaceFolders::hold_all() {
  if (planned_held_) return kDosOk;
  if (refused_ != kDosOk) return refused_;
  // Records from had on are the ones this call locked. With two folders held before, a refusal
  // closes those from index 2 on and leaves the first two locked.
  const std::size_t had = folders_.size();
  for (const Planned& folder : planned_) {
    if (held(folder.directory, folder.identity) != nullptr) continue;
    TextFile lock = 0;
    FileError error = dos_.lock_directory(folder.directory, &lock);
    // A missing folder holds nothing to keep apart: what is to be made there
    // meets it.
    if (error == kDosPathNotFound) continue;
    if (error != kDosOk) {
      for (std::size_t k = had; k < folders_.size(); ++k) dos_.close(folders_[k].lock);
      folders_.resize(had);
      refused_ = error;
      refused_file_ = folder.file;
      return error;
    }
    folders_.push_back(Folder{folder.directory, folder.identity, lock, {}, 0, false});
  }
  planned_held_ = true;
  // Tidying waits until every lock is had, so a refused call has removed no file and said no note.
  for (std::size_t k = had; k < folders_.size(); ++k) tidy(folders_[k]);
  return kDosOk;
}

ReplaceFolders::Folder* ReplaceFolders::hold(std::string_view directory, FileError* error) {
  *error = hold_all();
  if (*error != kDosOk) return nullptr;
  for (Folder& folder : folders_) {
    if (folder.directory == directory) return &folder;
  }
  const FileIdentity identity = identity_of(directory);
  if (Folder* folder = held(directory, identity)) return folder;
  // A folder no plan named: held from now on, after the others.
  TextFile lock = 0;
  *error = dos_.lock_directory(directory, &lock);
  if (*error != kDosOk) return nullptr;
  folders_.push_back(Folder{std::string(directory), identity, lock, {}, 0, false});
  // The pointer given back is good only until folders_ grows again, so callers use it at once and
  // do not keep it.
  Folder& folder = folders_.back();
  tidy(folder);
  return &folder;
}

// Must run under the folder's lock, or it would remove a new file that another run is still
// making. If the search fails, taken stays empty and create finds used names by trying them.
void ReplaceFolders::tidy(Folder& folder) {
  Leftovers found;
  if (find_leftovers(dos_, folder.directory, &found) != kDosOk) return;
  const auto take = [&](const std::string& name) {
    TemporaryKind kind;
    uint32_t number = 0;
    if (parse_temporary_name(name.substr(folder.directory.size()), &kind, &number)) {
      folder.taken.insert(number);
    }
  };
  for (const std::string& name : found.being_made) {
    // A file that cannot be removed keeps its number taken. Numbers are not kept apart by kind, so
    // one left on an old file is passed over for new files too.
    if (dos_.remove(name) != kDosOk) take(name);
  }
  for (const std::string& name : found.moved_aside) {
    take(name);
    note(moved_aside_note(dos_, name, look_(dos_, name)));
  }
}

ReplaceFolders::Folder* ReplaceFolders::prepared(std::string_view directory, FileError* error) {
  Folder* folder = hold(directory, error);
  // Only a passed check is remembered: a folder refused as read-only stays locked and is asked
  // about again next time. If its attributes cannot be read, it counts as fit.
  if (folder == nullptr || folder->replaceable) return folder;
  // Made there, a file could neither take another's place nor go again.
  uint8_t attributes = 0;
  if (dos_.get_attributes(folder_itself(directory), &attributes) == kDosOk &&
      (attributes & kAttributeDirectory) != 0 && (attributes & kAttributeReadOnly) != 0) {
    *error = kDosAccessDenied;
    return nullptr;
  }
  folder->replaceable = true;
  return folder;
}

FileError ReplaceFolders::prepare(std::string_view directory) {
  FileError error = kDosOk;
  prepared(directory, &error);
  return error;
}

FileError ReplaceFolders::create(std::string_view directory, TemporaryKind kind, TextFile* handle,
                                 std::string* name) {
  *handle = 0;
  FileError error = kDosOk;
  Folder* folder = prepared(directory, &error);
  if (folder == nullptr) return error;
  for (int tries = 0; tries < kNameTries; ++tries) {
    // With next at 0 and taken holding 0 and 1, this skips to 2, which is used, and next becomes
    // 3. The bound on skipped ends the search when every number is taken.
    for (uint32_t skipped = 0;
         skipped < kTemporaryNumbers && folder->taken.count(folder->next % kTemporaryNumbers) != 0;
         ++skipped) {
      ++folder->next;
    }
    const uint32_t number = folder->next++ % kTemporaryNumbers;
    folder->taken.insert(number);
    const std::string candidate = std::string(directory) + temporary_name(kind, number);
    error = dos_.create_new(candidate, kAttributeNormal, handle);
    // Only a name that already exists leads to another try, with its number now in taken; any
    // other error would meet the next name as well.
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
    // The pattern may match names that are not temporaries. They must be dropped here, because
    // tidy removes what is listed as being made.
    if (!parse_temporary_name(name, &kind, &number)) continue;
    (kind == TemporaryKind::kBeingMade ? found->being_made : found->moved_aside)
        .push_back(folder + name);
  }
  return kDosOk;
}

}  // namespace talvorin
