#include "support/memory_dos.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace talvorin {

namespace {

std::string key_of(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '/') c = '\\';
  }
  return key;
}

// "*" any run, "?" any one character.
bool glob_matches(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (glob_matches(name.substr(skip), pattern.substr(1))) return true;
    }
    return false;
  }
  if (name.empty() || (pattern.front() != '?' && pattern.front() != name.front())) return false;
  return glob_matches(name.substr(1), pattern.substr(1));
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
  if (file.id == 0) file.id = next_id_++;
  return file;
}

MemoryDos::Open* MemoryDos::find(TextFile handle) {
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : &it->second;
}

FileError MemoryDos::open(std::string_view name, uint8_t mode, TextFile* handle) {
  auto it = files_.find(key_of(name));
  if (it == files_.end()) return name.empty() ? kDosPathNotFound : kDosFileNotFound;
  const bool writable = (mode & 3) != 0;
  if (writable && (it->second.attributes & kAttributeReadOnly)) return kDosAccessDenied;
  *handle = next_handle_++;
  Open open;
  open.key = it->first;
  open.writable = writable;
  handles_[*handle] = open;
  return kDosOk;
}

FileError MemoryDos::make(std::string_view name, uint8_t attribute, TextFile* handle) {
  if (name.empty()) return kDosPathNotFound;
  const std::string key = key_of(name);
  File& file = files_[key];
  file = File{std::string(), now_, attribute, next_id_++};
  *handle = next_handle_++;
  Open open;
  open.key = key;
  open.writable = true;
  open.written = true;
  handles_[*handle] = open;
  return kDosOk;
}

FileError MemoryDos::create(std::string_view name, uint8_t attribute, TextFile* handle) {
  auto it = files_.find(key_of(name));
  if (it != files_.end() && (it->second.attributes & kAttributeReadOnly)) return kDosAccessDenied;
  return make(name, attribute, handle);
}

FileError MemoryDos::create_new(std::string_view name, uint8_t attribute, TextFile* handle) {
  if (has(name)) return kDosFileExists;
  return make(name, attribute, handle);
}

FileError MemoryDos::close(TextFile handle) {
  Open* open = find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  auto it = files_.find(open->key);
  if (it != files_.end()) {
    if (open->time_set) {
      it->second.time = open->time;
    } else if (open->written) {
      it->second.time = now_;
    }
  }
  handles_.erase(handle);
  return kDosOk;
}

FileError MemoryDos::read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) {
  Open* open = find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  const std::string& bytes = files_[open->key].bytes;
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  const uint32_t n = open->position >= size ? 0 : std::min(count, size - open->position);
  if (n > 0) std::memcpy(buffer, bytes.data() + open->position, n);
  open->position += n;
  *done = n;
  return kDosOk;
}

FileError MemoryDos::write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) {
  Open* open = find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  if (!open->writable) return kDosAccessDenied;
  *done = 0;
  std::string& bytes = files_[open->key].bytes;
  if (bytes.size() < open->position) bytes.resize(open->position);
  bytes.replace(open->position, std::min<std::size_t>(count, bytes.size() - open->position),
                static_cast<const char*>(buffer), count);
  open->position += count;
  open->written = true;
  *done = count;
  return kDosOk;
}

FileError MemoryDos::seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) {
  Open* open = find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  int64_t base = 0;
  if (origin == kSeekCurrent) base = open->position;
  if (origin == kSeekEnd) base = static_cast<int64_t>(files_[open->key].bytes.size());
  const int64_t target = base + offset;
  if (target < 0) return 131;  // DOS: seek before the start
  open->position = static_cast<uint32_t>(target);
  *position = open->position;
  return kDosOk;
}

FileError MemoryDos::remove(std::string_view name) {
  auto it = files_.find(key_of(name));
  if (it == files_.end()) return name.empty() ? kDosPathNotFound : kDosFileNotFound;
  if (it->second.attributes & kAttributeReadOnly) return kDosAccessDenied;
  files_.erase(it);
  return kDosOk;
}

FileError MemoryDos::replace(std::string_view from, std::string_view to) {
  auto source = files_.find(key_of(from));
  if (source == files_.end()) return kDosFileNotFound;
  auto target = files_.find(key_of(to));
  if (target != files_.end() && (target->second.attributes & kAttributeReadOnly)) {
    return kDosAccessDenied;
  }
  File moved = std::move(source->second);
  files_.erase(source);
  files_[key_of(to)] = std::move(moved);
  return kDosOk;
}

FileError MemoryDos::true_name(std::string_view name, std::string* true_name) {
  *true_name = std::string(name);
  return name.empty() ? kDosPathNotFound : kDosOk;
}

FileError MemoryDos::lock_directory(std::string_view directory, TextFile* handle) {
  *handle = 0;
  const std::string key = key_of(directory) + "<lock>";
  for (const auto& [number, open] : handles_) {
    if (open.key == key) return kDosSharingViolation;
  }
  *handle = next_handle_++;
  Open lock;
  lock.key = key;
  handles_[*handle] = lock;
  return kDosOk;
}

FileError MemoryDos::find_first(std::string_view name, uint8_t) {
  return has(name) ? kDosOk : kDosFileNotFound;
}

FileError MemoryDos::find_files(std::string_view pattern, std::vector<std::string>* names) {
  names->clear();
  const std::string key = key_of(pattern);
  const std::size_t end = key.find_last_of("\\:");
  const std::string directory = end == std::string::npos ? "" : key.substr(0, end + 1);
  const std::string last = key.substr(directory.size());
  for (const auto& [name, file] : files_) {
    if (name.compare(0, directory.size(), directory) != 0) continue;
    const std::string rest = name.substr(directory.size());
    if (rest.find_first_of("\\:") == std::string::npos && glob_matches(rest, last)) {
      names->push_back(rest);
    }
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
  for (const auto& entry : files_) holds |= entry.first.rfind(key + "\\", 0) == 0;
  if (!holds) return kDosFileNotFound;
  *identity = FileIdentity{2, std::hash<std::string>{}(key), 1};
  return kDosOk;
}

FileError MemoryDos::keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) {
  *lost = 0;
  if (!has(from) || !has(to)) {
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
  Open* open = find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  *time = open->time_set ? open->time : files_[open->key].time;
  return kDosOk;
}

FileError MemoryDos::set_time(TextFile handle, DosFileTime time) {
  Open* open = find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  open->time = time;
  open->time_set = true;
  return kDosOk;
}

HostPlace MemoryDos::locate(std::string_view name) {
  HostPlace place;
  place.path = std::string(name);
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
  Open* open = find(handle);
  if (open == nullptr) return kDosInvalidHandle;
  open->view = files_[open->key].bytes;  // the file as it is now
  *view = {reinterpret_cast<const uint8_t*>(open->view.data()), open->view.size()};
  return kDosOk;
}

}  // namespace talvorin
