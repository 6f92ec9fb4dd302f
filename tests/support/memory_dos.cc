/*
 * Keeps a set of DOS files wholly in memory and answers the file services from them. files_ holds
 * each file under a key made by key_of(), and a handle holds that key with its position and
 * access, so handles on one file share its bytes. Data written is seen at once, while the file's
 * time is settled when the handle closes. Folders have no record of their own: they are inferred
 * from the keys of files, and a folder lock is a handle marked as such.
 */
#include "support/memory_dos.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "dos/dos_name.h"

namespace talvorin {

namespace {

// Makes names that differ in letter case or slash direction meet in one record: c:/pcb/a.dat gives
// C:\PCB\A.DAT. Nothing is resolved, so A.DAT with and without its folder are two files.
std::string key_of(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '/') c = '\\';
  }
  return key;
}

// A folder's key, whether its name ends in a separator or not.
std::string folder_key(std::string_view directory) {
  std::string key = key_of(directory);
  if (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

}  // namespace

bool MemoryDos::has(std::string_view name) const {
  return files_.count(key_of(name)) != 0;
}

std::string MemoryDos::bytes(std::string_view name) const {
  auto it = files_.find(key_of(name));
  return it == files_.end() ? std::string() : it->second.bytes;
}

MemoryDos::File& MemoryDos::put(std::string_view name, std::string bytes, DosFileTime time) {
  File& file = files_[key_of(name)];
  file.bytes = std::move(bytes);
  file.time = time;
  // An id of 0 means none was given yet. A file put again keeps its id, its attributes and the
  // spelling of its first name; only bytes and time change.
  if (file.id == 0) file.id = next_id_++;
  if (file.name.empty()) file.name = std::string(name);
  return file;
}

FileError MemoryDos::add(Open open, TextFile* handle) {
  if (!handles_.has_room()) return kDosTooManyOpenFiles;
  *handle = handles_.add(std::make_unique<Open>(std::move(open)));
  return kDosOk;
}

FileError MemoryDos::open(std::string_view name, uint8_t mode, TextFile* handle) {
  *handle = 0;
  const AccessMode access = access_of(mode);
  // The share mode is checked for range only and not kept, so opening a file twice is not refused.
  if (access > kReadWrite || share_of(mode) > kDenyNone) return kDosInvalidAccess;
  auto it = files_.find(key_of(name));
  if (it == files_.end()) return kDosFileNotFound;
  const bool writable = access != kReadOnly;
  if (writable && (it->second.attributes & kAttributeReadOnly)) return kDosAccessDenied;
  Open open;
  open.key = it->first;
  open.readable = access != kWriteOnly;
  open.writable = writable;
  return add(std::move(open), handle);
}

FileError MemoryDos::make(std::string_view name, uint8_t attribute, TextFile* handle) {
  *handle = 0;
  if (name.empty()) return kDosFileNotFound;
  // Asked before the record is touched, so a full handle table does not cost an existing file its
  // bytes.
  if (!handles_.has_room()) return kDosTooManyOpenFiles;
  const std::string key = key_of(name);
  File& file = files_[key];
  // A file there already keeps its name, in whatever case it has it.
  file = File{std::string(), now_, attribute, next_id_++,
              file.name.empty() ? std::string(name) : file.name};
  Open open;
  open.key = key;
  open.writable = true;
  open.written = true;
  return add(std::move(open), handle);
}

FileError MemoryDos::create(std::string_view name, uint8_t attribute, TextFile* handle) {
  *handle = 0;
  auto it = files_.find(key_of(name));
  if (it != files_.end() && (it->second.attributes & kAttributeReadOnly)) return kDosAccessDenied;
  return make(name, attribute, handle);
}

FileError MemoryDos::create_new(std::string_view name, uint8_t attribute, TextFile* handle) {
  *handle = 0;
  if (has(name)) return kDosFileExists;
  return make(name, attribute, handle);
}

FileError MemoryDos::close(TextFile handle) {
  Open* open = handles_.find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  auto it = files_.find(open->key);
  // The file may have been removed while the handle was open, so it is looked up without making a
  // record. A lock's key names a folder, whose time is not kept.
  if (it != files_.end() && !open->lock) {
    // A time set by set_time() wins over the write stamp, even if more was written after it.
    if (open->time_set) {
      it->second.time = open->time;
    } else if (open->written) {
      it->second.time = now_;
    }
  }
  handles_.remove(handle);
  return kDosOk;
}

FileError MemoryDos::read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  Open* open = handles_.find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  if (!open->readable) return kDosAccessDenied;
  const std::string& bytes = files_[open->key].bytes;
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  // A position past the end, which seek() allows, reads 0 bytes with no error; testing it first
  // keeps the subtraction from wrapping. With 10 bytes, position 8 and count 5, n is 2.
  const uint32_t n = open->position >= size ? 0 : std::min(count, size - open->position);
  if (n > 0) std::memcpy(buffer, bytes.data() + open->position, n);
  open->position += n;
  *done = n;
  return kDosOk;
}

FileError MemoryDos::write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  Open* open = handles_.find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  if (!open->writable) return kDosAccessDenied;
  std::string& bytes = files_[open->key].bytes;
  // A write past the end fills the gap with zero bytes. This also keeps the position within the
  // string, as replace() would throw otherwise.
  if (bytes.size() < open->position) bytes.resize(open->position);
  // Overwrites what is there and appends the rest in one step: with 10 bytes, position 8 and count
  // 5, two bytes give way to five and the size becomes 13.
  bytes.replace(open->position, std::min<std::size_t>(count, bytes.size() - open->position),
                static_cast<const char*>(buffer), count);
  open->position += count;
  open->written = true;
  *done = count;
  return kDosOk;
}

FileError MemoryDos::seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) {
  Open* open = handles_.find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  if (origin > kSeekEnd) return kDosInvalidFunction;
  int64_t base = 0;
  if (origin == kSeekCurrent) base = open->position;
  if (origin == kSeekEnd) base = static_cast<int64_t>(files_[open->key].bytes.size());
  // Worked out in 64 bits so that a negative result shows: position 5 with offset -8 gives -3, an
  // error that leaves the position as it was.
  const int64_t target = base + offset;
  if (target < 0) return kDosNegativeSeek;
  open->position = static_cast<uint32_t>(target);
  *position = open->position;
  return kDosOk;
}

FileError MemoryDos::remove(std::string_view name) {
  auto it = files_.find(key_of(name));
  if (it == files_.end()) return kDosFileNotFound;
  if (it->second.attributes & kAttributeReadOnly) return kDosAccessDenied;
  files_.erase(it);
  return kDosOk;
}

FileError MemoryDos::replace(std::string_view from, std::string_view to) {
  auto source = files_.find(key_of(from));
  if (source == files_.end()) return kDosFileNotFound;
  auto target = files_.find(key_of(to));
  // Refusals come before any change, so both files stay as they were. The read-only attribute of
  // the source is not looked at.
  if (target != files_.end() && (target->second.attributes & kAttributeReadOnly)) {
    return kDosAccessDenied;
  }
  // The whole record moves, so the target name takes on the source's id, time and attributes.
  File moved = std::move(source->second);
  // Onto a file there, in whatever case: its name stays.
  moved.name = target != files_.end() ? target->second.name : std::string(to);
  files_.erase(source);
  files_[key_of(to)] = std::move(moved);
  return kDosOk;
}

FileError MemoryDos::true_name(std::string_view name, std::string* true_name) {
  *true_name = std::string(name);
  return name.empty() ? kDosFileNotFound : kDosOk;
}

FileError MemoryDos::lock_directory(std::string_view directory, TextFile* handle) {
  *handle = 0;
  const std::string key = folder_key(directory);
  // Locks live in the handle table, so the search goes through the handle numbers, and closing the
  // handle is what unlocks. The folder need not hold any file.
  for (TextFile h = HandleTable<Open>::kFirstHandle; h < HandleTable<Open>::kHandleLimit; ++h) {
    const Open* open = handles_.find(h);
    if (open != nullptr && open->lock && open->key == key) return kDosSharingViolation;
  }
  Open lock;
  lock.key = key;
  lock.lock = true;
  return add(std::move(lock), handle);
}

FileError MemoryDos::find_first(std::string_view name, uint8_t) {
  return has(name) ? kDosOk : kDosFileNotFound;
}

FileError MemoryDos::find_files(std::string_view pattern, std::vector<std::string>* names) {
  names->clear();
  const std::string key = key_of(pattern);
  const std::string directory(directory_of(key));
  const std::string_view last = std::string_view(key).substr(directory.size());
  for (const auto& [name, file] : files_) {
    if (name.compare(0, directory.size(), directory) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(directory.size());
    // What remains must be a bare name: a separator means a subfolder, and a colon means a name
    // with a drive when the pattern has none.
    if (rest.find_first_of("\\:") != std::string_view::npos) continue;
    if (!matches_dos_pattern(rest, last)) continue;
    // The name as the file was made, its last part.
    const std::string& made = file.name.empty() ? name : file.name;
    names->push_back(made.substr(directory_of(made).size()));
  }
  return kDosOk;
}

FileError MemoryDos::identify(std::string_view name, FileIdentity* identity) {
  *identity = FileIdentity{};
  const std::string key = key_of(name);
  auto it = files_.find(key);
  if (it != files_.end()) {
    *identity = FileIdentity{1, it->second.id, 1};
    return kDosOk;
  }
  // A directory: one that holds a file, or the current one.
  bool holds = key == "." || (key.size() >= 2 && key.compare(key.size() - 2, 2, ":.") == 0);
  // rfind() at 0 tests for a prefix. The added separator keeps C:\PC from being taken for a folder
  // when only C:\PCB\A.DAT is there.
  for (const auto& entry : files_) holds |= entry.first.rfind(key + "\\", 0) == 0;
  if (!holds) return kDosFileNotFound;
  *identity = FileIdentity{2, std::hash<std::string>{}(key), 1};
  return kDosOk;
}

FileStatus MemoryDos::status_of_file(const File& file, const DosFileTime& time) const {
  FileStatus status;
  status.identity = FileIdentity{1, file.id, 1};
  status.size = file.bytes.size();
  // host_exact is used where it is set. Otherwise the date goes above the 16 bits of the time, so
  // later stamps compare greater: date 0x5A21 and time 0x6000 give 0x5A216000.
  status.written = time.host_exact != 0 ? time.host_exact : int64_t{time.date} << 16 | time.time;
  status.looked = looked_;
  return status;
}

FileError MemoryDos::status(TextFile handle, FileStatus* status) {
  *status = FileStatus{};
  Open* open = handles_.find(handle);
  if (open == nullptr || open->lock) return kDosInvalidHandle;
  const File& file = files_[open->key];
  *status = status_of_file(file, open->time_set ? open->time : file.time);
  return kDosOk;
}

FileError MemoryDos::status_of(std::string_view name, FileStatus* status) {
  *status = FileStatus{};
  auto it = files_.find(key_of(name));
  if (it != files_.end()) {
    *status = status_of_file(it->second, it->second.time);
    return kDosOk;
  }
  // A directory: what identify gives it.
  status->looked = looked_;
  return identify(name, &status->identity);
}

FileError MemoryDos::keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) {
  *lost = 0;
  FileIdentity folder;
  // Nothing is copied: the call only checks that both ends exist. from may also be a folder, asked
  // of identify() only if no file has the name; to must be a file.
  const bool from_folder = !has(from) && identify(from, &folder) == kDosOk;
  if ((!has(from) && !from_folder) || !has(to)) {
    *lost = kAllMetadata;
    return kDosFileNotFound;
  }
  return kDosOk;
}

FileError MemoryDos::get_attributes(std::string_view name, uint8_t* attributes) {
  auto it = files_.find(key_of(name));
  if (it == files_.end()) return kDosFileNotFound;
  *attributes = it->second.attributes;
  return kDosOk;
}

FileError MemoryDos::get_time(TextFile handle, DosFileTime* time) {
  Open* open = handles_.find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  *time = open->time_set ? open->time : files_[open->key].time;
  return kDosOk;
}

FileError MemoryDos::set_time(TextFile handle, DosFileTime time) {
  Open* open = handles_.find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  // Held on the handle, where get_time() and status() already see it; the file's own record, which
  // status_of() reads, changes only in close().
  open->time = time;
  open->time_set = true;
  return kDosOk;
}

HostPlace MemoryDos::locate(std::string_view name) {
  HostPlace place;
  place.path = std::string(name);
  if (name.size() >= 2 && name[1] == ':') place.drive = upper_case(name[0]);
  auto it = files_.find(key_of(name));
  if (name.empty()) {
    place.reach = HostPlace::Reach::kEmpty;
  } else if (it == files_.end()) {
    place.reach = HostPlace::Reach::kNoFile;
  } else {
    place.reach = HostPlace::Reach::kFound;
    place.read_only = (it->second.attributes & kAttributeReadOnly) != 0;
  }
  place.writable = !place.read_only;
  return place;
}

FileError MemoryDos::map_view(TextFile handle, MappedView* view) {
  *view = MappedView{};
  Open* open = handles_.find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  if (!open->readable) return kDosAccessDenied;
  // The view points into this copy, held by the handle: later writes do not show in it, and
  // mapping the same handle again replaces the bytes an earlier view points to.
  open->view = files_[open->key].bytes;  // the file as it is now
  *view = {reinterpret_cast<const uint8_t*>(open->view.data()), open->view.size()};
  return kDosOk;
}

}  // namespace talvorin
