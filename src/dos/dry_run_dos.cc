/*
 * Carries out file calls as a rehearsal: the target is opened for reading only and asked
 * questions, while changes go into a table keyed by a file's true name. An entry holds a file in
 * memory, or the name of a target file moved there, or neither, which marks the name as gone; a
 * name without an entry is still the target's. A second table holds the open handles, each backed
 * by a target handle or a memory file, and the first write or time change turns the one into the
 * other. Many public calls run a private worker, then record an event with its result.
 */
#include "dos/dry_run_dos.h"

#include <algorithm>
#include <cstring>

#include "dos/dos_name.h"
#include "text/bytes.h"

namespace talvorin {

namespace {

// The device of the files the run has made in memory, which no host has.
constexpr uint64_t kMemoryDevice = ~uint64_t{0};

using Reach = HostPlace::Reach;

// The size of one read when a target file is copied into memory; a read that gives less ends the
// copy.
constexpr uint32_t kCopyBlock = 65536;

// The folder a name lies in, as a name locate takes: "." for the current one.
std::string folder_of(std::string_view name) {
  const std::string_view folder = directory_of(name);
  return folder.empty() ? std::string(".") : std::string(folder);
}

// Turns only the failures to reach a name into errors. Found and unknown places both give kDosOk,
// so a caller must still look at the rest of the place before it allows anything.
FileError reach_error(Reach reach) {
  switch (reach) {
    case Reach::kEmpty:
      return kDosFileNotFound;
    case Reach::kNoFolder:
    case Reach::kNotAFolder:
    case Reach::kUnmappedDrive:
    case Reach::kTooLong:
      return kDosPathNotFound;
    default:
      return kDosOk;
  }
}

}  // namespace

// Closes the target handles the run left open. A target of 0 marks a handle that lives in memory
// alone and has nothing to close.
DryRunDos::~DryRunDos() {
  for (auto& [handle, open] : handles_) {
    if (open.target != 0) target().close(open.target);
  }
}

// The key is the target's true name, so that different spellings of one file lead to one entry. On
// failure it is emptied, so that no half-made key is left to be looked up.
FileError DryRunDos::key_of(std::string_view name, std::string* key) {
  FileError error = target().true_name(name, key);
  if (error != kDosOk) key->clear();
  return error;
}

// Null means the run has not touched the name and the target must be asked. An entry with neither
// file nor target name is not null: it says the file is gone.
DryRunDos::Entry* DryRunDos::entry(const std::string& key) {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

bool DryRunDos::exists(const std::string& key, std::string_view name) {
  // An entry settles the matter alone. A file the run removed still stands on the target, so
  // asking there as well would bring it back.
  if (const Entry* e = entry(key)) return e->file != nullptr || !e->target_name.empty();
  return target_file(name) == kDosOk;
}

// Not find_first: the run also names files by their true names, which it
// takes for wildcards.
FileError DryRunDos::target_file(std::string_view name) {
  uint8_t attributes = 0;
  FileError error = target().get_attributes(name, &attributes);
  // A folder counts as no file here, so callers that must notice folders ask for the attributes
  // themselves.
  if (error == kDosOk && (attributes & kAttributeDirectory) != 0) error = kDosFileNotFound;
  return error;
}

// Tells whether a new file could be made at the name. A place whose reach is unknown is let
// through before its writable flag is looked at.
FileError DryRunDos::may_make(std::string_view name) {
  const HostPlace place = target().locate(name);
  if (FileError error = reach_error(place.reach)) return error;
  if (place.reach == Reach::kFound && (place.is_folder || place.is_special))
    return kDosAccessDenied;
  if (place.reach == Reach::kUnknown) return kDosOk;
  return place.writable ? kDosOk : kDosAccessDenied;
}

// For writing into a file that stands. A name that is not found passes, since this check speaks
// only about an existing file.
FileError DryRunDos::may_write(std::string_view name) {
  const HostPlace place = target().locate(name);
  if (place.reach != Reach::kFound) return kDosOk;
  if (place.is_folder || place.is_special || place.read_only || !place.writable) {
    return kDosAccessDenied;
  }
  return kDosOk;
}

// For removing or moving a file, which changes its folder's list and not its contents. So the
// folder must be writable, not the file: a file with writable false but read_only false fails
// may_write, yet passes here up to the test for other holders.
FileError DryRunDos::may_change(std::string_view name) {
  const HostPlace place = target().locate(name);
  if (place.reach == Reach::kFound &&
      (place.is_folder || place.is_special || place.read_only || place.kept_by != 0)) {
    return kDosAccessDenied;
  }
  const HostPlace folder = target().locate(folder_of(name));
  if (folder.reach == Reach::kFound && !folder.writable) return kDosAccessDenied;
  return held_by_another(name);
}

// The run changes a file only when no other program holds it.
FileError DryRunDos::held_by_another(std::string_view name) {
  TextFile probe = 0;
  // Asking to deny all others fails with a sharing violation while someone else has the file open.
  // The probe is closed at once, and any other error counts as not held, because this test answers
  // that one question only.
  FileError error = target().open(name, open_mode(kReadOnly, kDenyAll), &probe);
  if (error == kDosOk) target().close(probe);
  return error == kDosSharingViolation ? waited(name, error) : kDosOk;
}

// Records that the real run would have waited before it met this error, without waiting here. The
// error comes back unchanged, so callers can return the call directly; other errors and a wait of
// 0 seconds leave no event.
FileError DryRunDos::waited(std::string_view name, FileError error) {
  if (error == kDosSharingViolation && wait_seconds_ != 0) {
    Event event;
    event.what = Event::What::kWaited;
    event.name = name;
    event.error = error;
    event.seconds = wait_seconds_;
    add_event(std::move(event));
  }
  return error;
}

// Handle 0 is never given out, because failed calls hand back 0. Numbers still in use are passed
// over too: with the counter at 0 and handle 1 open, the new handle is 2.
TextFile DryRunDos::add(Open open) {
  while (next_handle_ == 0 || handles_.count(next_handle_) != 0) ++next_handle_;
  const TextFile handle = next_handle_++;
  handles_[handle] = std::move(open);
  return handle;
}

// Puts a new, empty file at the key in place of whatever the entry held. Handles opened earlier
// share ownership of the old memory file, so they go on reading its bytes.
FileError DryRunDos::make(const std::string& key, uint8_t attribute, TextFile* handle) {
  auto file = std::make_shared<MemoryFile>();
  file->attributes = attribute;
  entries_[key] = Entry{file, ""};
  *handle = add(Open{key, file, 0, 0, true, ""});
  return kDosOk;
}

FileError DryRunDos::open(std::string_view name, uint8_t mode, TextFile* handle) {
  const FileError error = open_file(name, mode, handle);
  // The event follows the access asked for, not the outcome: a refused open for writing is still
  // kOpened, with its error.
  add_event(access_of(mode) != kReadOnly ? Event::What::kOpened : Event::What::kRead, name, error);
  return error;
}

FileError DryRunDos::open_file(std::string_view name, uint8_t mode, TextFile* handle) {
  *handle = 0;
  std::string key;
  if (FileError error = key_of(name, &key)) return error;
  const bool writing = access_of(mode) != kReadOnly;
  // Keeps the caller's sharing mode but lowers the access to reading: read and write with deny all
  // becomes read only with deny all. Others are kept out as in a real run, while the target is
  // never opened for writing.
  const uint8_t reading = open_mode(kReadOnly, share_of(mode));
  std::string target_name(name);
  if (Entry* e = entry(key)) {
    if (e->file != nullptr) {
      if (writing && (e->file->attributes & kAttributeReadOnly) != 0) return kDosAccessDenied;
      *handle = add(Open{key, e->file, 0, 0, writing, ""});
      return kDosOk;
    }
    if (e->target_name.empty()) return kDosFileNotFound;
    // A file moved by the run still lies under its old name on the target, so it is opened there.
    target_name = e->target_name;
  }
  TextFile opened = 0;
  if (FileError error = target().open(target_name, reading, &opened)) {
    return waited(target_name, error);
  }
  // The target was opened just to read, so its success says nothing about writing, which is tested
  // apart. Coming after the open, the test leaves a missing or held file its own error; on refusal
  // the handle must be closed, as no table entry owns it yet.
  if (FileError refused = writing ? may_write(target_name) : kDosOk) {
    target().close(opened);
    return refused;
  }
  *handle = add(Open{key, nullptr, opened, 0, writing, ""});
  return kDosOk;
}

FileError DryRunDos::create(std::string_view name, uint8_t attribute, TextFile* handle) {
  const FileError error = create_file(name, attribute, handle, false);
  made(name, error);
  return error;
}

FileError DryRunDos::create_new(std::string_view name, uint8_t attribute, TextFile* handle) {
  const FileError error = create_file(name, attribute, handle, true);
  made(name, error);
  return error;
}

void DryRunDos::made(std::string_view name, FileError error) {
  add_event(Event::What::kMade, name, error);
}

FileError DryRunDos::create_file(std::string_view name, uint8_t attribute, TextFile* handle,
                                 bool only_new) {
  *handle = 0;
  std::string key;
  if (FileError error = key_of(name, &key)) return error;
  if (only_new) {
    if (exists(key, name)) return kDosFileExists;
    // Whatever stands at the name, a folder too, takes it.
    uint8_t attributes = 0;
    // Only a name without an entry is looked up on the target. One the run has removed is free
    // again, though the target still has the file.
    if (entry(key) == nullptr && target().get_attributes(name, &attributes) == kDosOk) {
      return kDosFileExists;
    }
    if (FileError error = may_make(name)) return error;
    return make(key, attribute, handle);
  }
  // Three cases: a file in memory only has to be not read-only, an untouched target file must let
  // itself be written, and anything else must be makeable at that place.
  if (Entry* e = entry(key); e != nullptr && e->file != nullptr) {
    if ((e->file->attributes & kAttributeReadOnly) != 0) return kDosAccessDenied;
  } else if (e == nullptr && target_file(name) == kDosOk) {
    // Cut to nothing in place: the file itself must let the run write it.
    if (FileError error = may_write(name)) return error;
    if (FileError error = held_by_another(name)) return error;
  } else if (FileError error = may_make(name)) {
    return error;
  }
  // The old contents are not copied, since creating over a file empties it.
  return make(key, attribute, handle);
}

FileError DryRunDos::close(TextFile handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  FileError error = it->second.target != 0 ? target().close(it->second.target) : kDosOk;
  // The handle is gone even when the target's close failed, so a second close gives
  // kDosInvalidHandle.
  handles_.erase(it);
  return error;
}

FileError DryRunDos::read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  Open& open = it->second;
  // While a handle is backed by the target, the target keeps its position; open.position counts
  // only once the file is in memory.
  if (open.file == nullptr) return target().read(open.target, buffer, count, done);
  const std::string& bytes = open.file->bytes;
  // At or past the end the read succeeds with 0 bytes. With 10 bytes, position 8 and count 5, it
  // gives 2 and leaves the position at 10.
  if (open.position < bytes.size()) {
    *done = std::min<uint32_t>(count, static_cast<uint32_t>(bytes.size() - open.position));
    std::memcpy(buffer, bytes.data() + open.position, *done);
  }
  open.position += *done;
  return kDosOk;
}

FileError DryRunDos::write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  Open& open = it->second;
  if (!open.writable) return kDosAccessDenied;
  // Must come before open.file is used: it is null until the target's contents have been copied.
  // The permission is tested first, so a refused write costs no copy.
  if (FileError error = copy_into_memory(open)) return error;
  // Counts the bytes asked to be written, not the growth of the file: writing the same 100 bytes
  // twice adds 200.
  bytes_written_ += count;
  std::string& bytes = open.file->bytes;
  // Writing past the end fills the gap with zeros: 4 bytes, position 10 and count 2 give 12 bytes,
  // of which 4 to 9 are zero.
  if (bytes.size() < open.position + count) bytes.resize(open.position + count);
  std::memcpy(bytes.data() + open.position, buffer, count);
  open.position += count;
  *done = count;
  return kDosOk;
}

FileError DryRunDos::seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  Open& open = it->second;
  if (open.file == nullptr) return target().seek(open.target, origin, offset, position);
  int64_t base = 0;
  if (origin == kSeekCurrent) base = open.position;
  if (origin == kSeekEnd) base = static_cast<int64_t>(open.file->bytes.size());
  if (origin > kSeekEnd) return kDosInvalidFunction;
  // The sum is made in 64 bits so that a negative result shows: from the end of 100 bytes, offset
  // -120 gives -20, and the position stays as it was. A place past the end is allowed.
  if (base + offset < 0) return kDosNegativeSeek;
  open.position = static_cast<uint32_t>(base + offset);
  *position = open.position;
  return kDosOk;
}

FileError DryRunDos::remove(std::string_view name) {
  const FileError error = remove_file(name);
  add_event(Event::What::kRemoved, name, error);
  return error;
}

FileError DryRunDos::remove_file(std::string_view name) {
  std::string key;
  if (FileError error = key_of(name, &key)) return error;
  // A file the run made or moved is dropped from the table without asking the target, whose own
  // file is not touched.
  if (Entry* e = entry(key)) {
    if (e->file == nullptr && e->target_name.empty()) return kDosFileNotFound;
    if (e->file != nullptr && (e->file->attributes & kAttributeReadOnly) != 0) {
      return kDosAccessDenied;
    }
    *e = Entry{};
    return kDosOk;
  }
  if (FileError error = target_file(name)) return error;
  if (FileError error = may_change(name)) return error;
  // The empty entry is what hides the target's file from now on; without it later calls would find
  // the file again.
  entries_[key] = Entry{};
  return kDosOk;
}

FileError DryRunDos::replace(std::string_view from, std::string_view to) {
  std::string to_key;
  Event event;
  event.what = Event::What::kMoved;
  event.name = from;
  event.to = to;
  // Must be found out before the move, after which the destination exists whenever the move
  // succeeded.
  event.replaced = key_of(to, &to_key) == kDosOk && exists(to_key, to);
  event.error = move_file(from, to);
  add_event(std::move(event));
  return event.error;
}

FileError DryRunDos::move_file(std::string_view from, std::string_view to) {
  std::string from_key;
  std::string to_key;
  if (FileError error = key_of(from, &from_key)) return error;
  if (FileError error = key_of(to, &to_key)) return error;
  Entry moved;
  if (const Entry* e = entry(from_key)) {
    if (e->file == nullptr && e->target_name.empty()) return kDosFileNotFound;
    // Copies the whole entry, so a target file moved twice keeps its first name: A to B to C
    // leaves C pointing at A, where the bytes still are.
    moved = *e;
  } else {
    if (FileError error = target_file(from)) return error;
    if (FileError error = may_change(from)) return error;
    // The true name is kept rather than the name given, so that it leads to the same file as the
    // key does.
    moved.target_name = from_key;
  }
  if (const Entry* e = entry(to_key)) {
    if (e->file != nullptr && (e->file->attributes & kAttributeReadOnly) != 0) {
      return kDosAccessDenied;
    }
  } else if (target_file(to) == kDosOk) {
    if (FileError error = may_change(to)) return error;
  } else if (FileError error = may_make(to)) {
    return error;
  }
  // Source first, destination second: when both names have one key, the second line puts back what
  // the first emptied, and the file survives a move onto itself.
  entries_[from_key] = Entry{};
  entries_[to_key] = moved;
  return kDosOk;
}

FileError DryRunDos::lock_directory(std::string_view directory, TextFile* handle) {
  *handle = 0;
  const FileError error = lock_folder(directory, handle);
  add_event(Event::What::kHeld, directory.empty() ? "." : directory, error);
  return error;
}

// Takes no real lock: it asks the target what would stop one. The handle gets an empty key and a
// memory file of its own that no name leads to, so it can be closed like others but not written.
FileError DryRunDos::lock_folder(std::string_view directory, TextFile* handle) {
  const HostPlace folder = target().locate(directory.empty() ? "." : directory);
  if (folder.reach != Reach::kFound || !folder.is_folder) return kDosPathNotFound;
  if (folder.locked) return waited(directory.empty() ? "." : directory, kDosSharingViolation);
  // What stands at the name of the folder's lock file, as for any file in it.
  if (!target().locate(std::string(directory) + "A").lock_name_taken.empty()) {
    return kDosAccessDenied;
  }
  *handle = add(Open{"", std::make_shared<MemoryFile>(), 0, 0, false, ""});
  return kDosOk;
}

FileError DryRunDos::find_first(std::string_view name, uint8_t attribute) {
  const FileError error = find_file(name, attribute);
  // A pattern that matches nothing is an ordinary end of a search; only a plain name not found is
  // worth an event.
  if (error == kDosFileNotFound && !has_dos_wildcard(name)) {
    add_event(Event::What::kMissing, name, error);
  }
  return error;
}

FileError DryRunDos::find_file(std::string_view name, uint8_t attribute) {
  std::string key;
  if (has_dos_wildcard(name) || key_of(name, &key) != kDosOk) {
    return target().find_first(name, attribute);
  }
  if (const Entry* e = entry(key)) {
    return e->file != nullptr || !e->target_name.empty() ? kDosOk : kDosFileNotFound;
  }
  return target().find_first(name, attribute);
}

FileError DryRunDos::get_attributes(std::string_view name, uint8_t* attributes) {
  *attributes = 0;
  std::string key;
  // A name with no true name is left to the target, which then gives its own error.
  if (key_of(name, &key) != kDosOk) return target().get_attributes(name, attributes);
  if (const Entry* e = entry(key)) {
    // Memory files report the archive bit on top of the attributes they were made with: made with
    // 0, the file shows the archive bit alone.
    if (e->file != nullptr) {
      *attributes = e->file->attributes | kAttributeArchive;
      return kDosOk;
    }
    if (e->target_name.empty()) return kDosFileNotFound;
    return target().get_attributes(e->target_name, attributes);
  }
  return target().get_attributes(name, attributes);
}

FileError DryRunDos::get_time(TextFile handle, DosFileTime* time) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  if (it->second.file == nullptr) return target().get_time(it->second.target, time);
  *time = it->second.file->time;
  return kDosOk;
}

FileError DryRunDos::set_time(TextFile handle, DosFileTime time) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  // The new time needs a memory file to live in, so a handle still on the target has its contents
  // copied first, even if no byte is ever written.
  if (FileError error = copy_into_memory(it->second)) return error;
  it->second.file->time = time;
  return kDosOk;
}

FileError DryRunDos::map_view(TextFile handle, MappedView* view) {
  *view = MappedView{};
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  Open& open = it->second;
  if (open.file == nullptr) return target().map_view(open.target, view);
  // The handle holds a copy of its own, because a later write may resize the file's bytes and move
  // them. The view lasts until the handle is closed or mapped again.
  open.view = open.file->bytes;  // the file as it is now
  *view = {reinterpret_cast<const uint8_t*>(open.view.data()), open.view.size()};
  return kDosOk;
}

FileError DryRunDos::copy_into_memory(Open& open) {
  if (open.file != nullptr) return kDosOk;
  auto file = std::make_shared<MemoryFile>();
  uint32_t position = 0;
  uint32_t start = 0;
  // The position is noted before going back to the start, so that the handle can go on in memory
  // where it stood on the target.
  FileError error = target().seek(open.target, kSeekCurrent, 0, &position);
  if (error == kDosOk) error = target().seek(open.target, kSeekStart, 0, &start);
  std::string block(kCopyBlock, '\0');
  // Starts with done at a full block to enter the loop, and ends at the first short read: 70000
  // bytes take reads of 65536 and 4464, and exactly 65536 take a second read of 0.
  for (uint32_t done = kCopyBlock; error == kDosOk && done == kCopyBlock;) {
    error = target().read(open.target, block.data(), kCopyBlock, &done);
    file->bytes.append(block.data(), done);
  }
  if (error == kDosOk) error = target().get_time(open.target, &file->time);
  // Up to here neither the handle nor the table has changed, so a failed copy leaves the handle
  // backed by the target.
  if (error != kDosOk) return error;
  // The target's handle stays open with the run's: a view of it stays
  // valid, and its sharing mode keeps others out, until the run closes it.
  open.file = file;
  open.position = position;
  // Later opens by name now find the changed copy instead of the target's file.
  entries_[open.key] = Entry{file, ""};
  return kDosOk;
}

// The target's names with the run's own changes in that folder: a name it
// removed or moved away is gone, one it made or moved there is found.
FileError DryRunDos::find_files(std::string_view pattern, std::vector<std::string>* names) {
  if (FileError error = target().find_files(pattern, names)) return error;
  const std::string directory(directory_of(pattern));
  const std::string_view last = pattern.substr(directory.size());
  std::string folder_key;
  // Any file name would do: a true name is asked for so that cutting off its last part leaves the
  // folder as the keys spell it. With no entries the target's list stands as it is.
  if (entries_.empty() || key_of(directory + "A", &folder_key) != kDosOk) return kDosOk;
  folder_key.resize(directory_of(folder_key).size());
  std::vector<std::string> found;
  for (const std::string& name : *names) {
    std::string key;
    const Entry* e = key_of(directory + name, &key) == kDosOk ? entry(key) : nullptr;
    // Drops only names marked as gone; a name without an entry, or with a file made or moved
    // there, stays.
    if (e == nullptr || e->file != nullptr || !e->target_name.empty()) found.push_back(name);
  }
  for (const auto& [key, e] : entries_) {
    if (e.file == nullptr && e.target_name.empty()) continue;
    if (directory_of(key) != folder_key) continue;
    const std::string_view name = std::string_view(key).substr(folder_key.size());
    if (!matches_dos_pattern(name, last)) continue;
    // A target file the run wrote over is already in the list under its name, so it must not be
    // added twice.
    if (std::none_of(found.begin(), found.end(),
                     [&](const std::string& seen) { return equal_ignoring_case(seen, name); })) {
      found.emplace_back(name);
    }
  }
  *names = std::move(found);
  return kDosOk;
}

// A file made in memory is known by its place there; one moved by the run
// by the target file it is.
FileError DryRunDos::identify(std::string_view name, FileIdentity* identity) {
  FileStatus status;
  // On failure the status may still be the cleared one, so the identity handed back is then the
  // default.
  const FileError error = status_of(name, &status);
  *identity = status.identity;
  return error;
}

FileError DryRunDos::status(TextFile handle, FileStatus* status) {
  *status = FileStatus{};
  auto it = handles_.find(handle);
  if (it == handles_.end()) return kDosInvalidHandle;
  if (it->second.file == nullptr) return target().status(it->second.target, status);
  *status = memory_status(*it->second.file);
  return kDosOk;
}

FileError DryRunDos::status_of(std::string_view name, FileStatus* status) {
  *status = FileStatus{};
  std::string key;
  // A name without a key is treated like an untouched one and goes to the target.
  const Entry* e = key_of(name, &key) == kDosOk ? entry(key) : nullptr;
  if (e == nullptr) return target().status_of(name, status);
  if (e->file != nullptr) {
    *status = memory_status(*e->file);
    return kDosOk;
  }
  if (e->target_name.empty()) return kDosFileNotFound;
  return target().status_of(e->target_name, status);
}

FileStatus DryRunDos::memory_status(const MemoryFile& file) {
  FileStatus status;
  // The address tells memory files apart. A move copies the shared pointer and not the file, so
  // the identity stays the same under the new name.
  status.identity = FileIdentity{kMemoryDevice, reinterpret_cast<uintptr_t>(&file), 1};
  status.size = file.bytes.size();
  status.written = file.time.host_exact;
  return status;
}

// Nothing of the target changes: what would be lost is the target's
// foretelling, from the file or folder the run names; a file the run made
// itself loses nothing.
FileError DryRunDos::keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) {
  *lost = 0;
  std::string from_key;
  std::string to_key;
  if (key_of(from, &from_key) != kDosOk || key_of(to, &to_key) != kDosOk) return kDosOk;
  // An entry at the source means the run has made, moved or removed it, and neither a loss nor an
  // event is reported.
  if (entry(from_key) != nullptr) return kDosOk;
  Event event;
  event.what = Event::What::kGiven;
  event.name = to;
  event.to = from;
  // Only the folder of the destination is passed on, since the file there may exist in memory
  // alone.
  const std::string folder(directory_of(to_key));
  event.error = target().foretell_metadata(from, folder, &event.lost, &event.given);
  *lost = event.lost;
  // Taken out before the event is moved into the record.
  const FileError error = event.error;
  add_event(std::move(event));
  return error;
}

}  // namespace talvorin
