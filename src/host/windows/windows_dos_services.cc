#include "host/windows/windows_dos_services.h"

#include <windows.h>

#include <cstdio>

#include "dos/dos_name.h"
#include "host/windows/windows_errors.h"
#include "text/bytes.h"

namespace talvorin {

namespace {

constexpr uint8_t kCreatableAttributes =
    kAttributeReadOnly | kAttributeHidden | kAttributeSystem | kAttributeArchive;
constexpr uint8_t kDosAttributes = kCreatableAttributes | kAttributeDirectory;
// The file whose sharing mode holds a directory lock; deleted when its
// handle closes, and so when the process ends.
constexpr std::string_view kLockFileName = "~DIRLOCK.$$$";
// The longest final path Windows gives.
constexpr DWORD kLongestPath = 32768;
constexpr DWORD kRetryMilliseconds = 100;
// A move refused though nothing seems to hold either file is tried so often,
// this long apart, before it counts as refused.
constexpr int kMoveTries = 5;
constexpr DWORD kMoveRetryMilliseconds = 20;

// Where the drive a name begins with is kept in drives_; -1 for none.
int drive_index(std::string_view name) {
  const char letter = drive_letter_of(name);
  return letter == 0 ? -1 : letter - 'A';
}

// A name in Windows' own form: "/" turned into "\".
void use_backslashes(std::string& name) {
  for (char& character : name) {
    if (is_dos_separator(character)) character = '\\';
  }
}

// DOS's sharing modes as Windows' FILE_SHARE_ bits: what others may do.
DWORD share_flags(ShareMode share) {
  switch (share) {
    case kDenyAll:
      return 0;
    case kDenyWrite:
      return FILE_SHARE_READ;
    case kDenyRead:
      return FILE_SHARE_WRITE;
    default:  // compatibility, deny none
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

DWORD access_flags(AccessMode access) {
  if (access == kReadOnly) return GENERIC_READ;
  if (access == kWriteOnly) return GENERIC_WRITE;
  return GENERIC_READ | GENERIC_WRITE;
}

DWORD create_flags(uint8_t attribute) {
  DWORD flags = attribute & kCreatableAttributes;
  return flags == 0 ? FILE_ATTRIBUTE_NORMAL : flags;
}

// DOS refuses to write or delete a read-only file whoever asks; Windows run
// with privileges, or wine run by root, would let it through.
bool is_read_only_file(const std::string& host) {
  DWORD attributes = GetFileAttributesA(host.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// True when another handle has the file open: it cannot be opened alone.
bool is_held_open(const std::string& host) {
  HANDLE probe = CreateFileA(host.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// DOS's rule for find-first: hidden and system files and directories are
// found only when the search attribute names them.
bool attributes_match(DWORD found, uint8_t wanted) {
  uint8_t special =
      static_cast<uint8_t>(found & (kAttributeHidden | kAttributeSystem | kAttributeDirectory));
  return (special & ~wanted) == 0;
}

// A device or a pipe opened under a file's name is no file: closed again,
// and the open refused as DOS refuses it.
FileError refuse_if_not_disk_file(HANDLE opened) {
  if (GetFileType(opened) == FILE_TYPE_DISK) return kDosOk;
  CloseHandle(opened);
  return kDosAccessDenied;
}

// True when a name of 8.3 characters in the folder of path, such as the
// temporary file made beside it, would pass MAX_PATH.
bool no_room_beside(const std::string& path) {
  constexpr std::size_t kLongestDosName = 12;
  return directory_of(path).size() + kLongestDosName >= MAX_PATH;
}

// path from its drive's root, as GetFullPathName makes it; as it is where
// it cannot.
std::string full_path(const std::string& path) {
  if (path.empty()) return path;
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return path;
  return std::string(full, length);
}

// The lock file of the folder at path.
std::string lock_file_of(const std::string& path) {
  std::string lock = path;
  if (!lock.empty() && !is_dos_separator(lock.back())) lock += '\\';
  return lock + std::string(kLockFileName);
}

// Whether another run holds the lock file of the folder at path: an open of
// the file that is there, which makes none, meets its sharing mode.
bool lock_file_held(const std::string& path) {
  return is_held_open(lock_file_of(path));
}

// What stands at the name of the lock file of the folder that holds path,
// where no lock file can be made: a folder.
std::string lock_name_taken(const std::string& path) {
  const std::string lock = lock_file_of(std::string(directory_of(path)));
  const DWORD attributes = GetFileAttributesA(lock.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return "";
  }
  return lock;
}

// Where the folders of a missing host path stop: the first one, from the
// root down, that is missing or is a file.
void find_missing_folder(const std::string& path, HostPlace* place) {
  using Reach = HostPlace::Reach;
  // A drive's root ("C:\") is a folder of its own; a UNC root is not looked at.
  std::size_t from = has_drive(path) ? 2 : 0;
  if (path.rfind("\\\\", 0) == 0) from = path.find('\\', path.find('\\', 2) + 1);
  for (std::size_t end = path.find('\\', from); end != std::string::npos;
       end = path.find('\\', end + 1)) {
    std::string folder = path.substr(0, end == 2 ? 3 : end);
    if (folder.empty()) continue;
    DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      place->reach = Reach::kNoFolder;
      place->folder = folder;
      return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      place->reach = Reach::kNotAFolder;
      place->folder = folder;
      return;
    }
  }
  place->reach = Reach::kNoFile;
}

}  // namespace

WindowsDosServices::~WindowsDosServices() = default;

std::string WindowsDosServices::host_name(std::string_view dos_name) const {
  std::string host;
  int drive = drive_index(dos_name);
  if (drive >= 0 && !drives_[drive].empty()) {
    host = drives_[drive];
    dos_name.remove_prefix(2);
    bool rooted = !dos_name.empty() && is_dos_separator(dos_name.front());
    if (is_dos_separator(host.back())) {
      if (rooted) dos_name.remove_prefix(1);
    } else if (!dos_name.empty() && !rooted) {
      host += '\\';
    }
  }
  host += dos_name;
  use_backslashes(host);
  return host;
}

FileError WindowsDosServices::open(std::string_view name, uint8_t mode, TextFile* handle) {
  *handle = 0;
  const AccessMode access = access_of(mode);
  const ShareMode share = share_of(mode);
  if (access > kReadWrite || share > kDenyNone) return kDosInvalidAccess;
  if (name.empty()) return kDosFileNotFound;
  if (!has_room()) return kDosTooManyOpenFiles;
  std::string host = host_name(name);
  if (access != kReadOnly && is_read_only_file(host)) return kDosAccessDenied;
  HANDLE opened = INVALID_HANDLE_VALUE;
  FileError error = retried([&] {
    opened = CreateFileA(host.c_str(), access_flags(access), share_flags(share), nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return opened == INVALID_HANDLE_VALUE ? last_dos_error() : kDosOk;
  });
  if (error != kDosOk) return error;
  if (FileError refused = refuse_if_not_disk_file(opened)) return refused;
  bool others_may_write = (share_flags(share) & FILE_SHARE_WRITE) != 0;
  return install(opened, access, others_may_write, handle);
}

FileError WindowsDosServices::create(std::string_view name, uint8_t attribute, TextFile* handle) {
  return create_with(name, attribute, CREATE_ALWAYS, handle);
}

FileError WindowsDosServices::create_new(std::string_view name, uint8_t attribute,
                                         TextFile* handle) {
  return create_with(name, attribute, CREATE_NEW, handle);
}

FileError WindowsDosServices::create_with(std::string_view name, uint8_t attribute,
                                          unsigned long disposition, TextFile* handle) {
  *handle = 0;
  if (name.empty()) return kDosFileNotFound;
  if (!has_room()) return kDosTooManyOpenFiles;
  std::string host = host_name(name);
  if (disposition == CREATE_ALWAYS && is_read_only_file(host)) return kDosAccessDenied;
  // A created file is open in compatibility mode, as after DOS 3Ch and 5Bh.
  HANDLE created = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_SUCCESS;
  retried([&] {
    created = CreateFileA(host.c_str(), GENERIC_READ | GENERIC_WRITE, share_flags(kCompatibility),
                          nullptr, disposition, create_flags(attribute), nullptr);
    if (created != INVALID_HANDLE_VALUE) return kDosOk;
    error = GetLastError();
    return dos_error_from_windows(error);
  });
  if (created == INVALID_HANDLE_VALUE) {
    // CREATE_NEW over a directory: the name is taken all the same.
    if (disposition == CREATE_NEW && error == ERROR_ACCESS_DENIED &&
        GetFileAttributesA(host.c_str()) != INVALID_FILE_ATTRIBUTES) {
      return kDosFileExists;
    }
    return dos_error_from_windows(error);
  }
  if (FileError refused = refuse_if_not_disk_file(created)) return refused;
  return install(created, kReadWrite, true, handle);
}

FileError WindowsDosServices::directory_prefix(std::string_view directory,
                                               std::string* prefix) const {
  *prefix = std::string(directory);
  if (prefix->empty()) return kDosOk;
  DWORD found = GetFileAttributesA(host_name(*prefix).c_str());
  if (found == INVALID_FILE_ATTRIBUTES || (found & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return kDosPathNotFound;
  }
  if (!ends_dos_folder(prefix->back())) *prefix += '\\';
  return kDosOk;
}

FileError WindowsDosServices::lock_directory(std::string_view directory, TextFile* handle) {
  *handle = 0;
  std::string prefix;
  if (FileError error = directory_prefix(directory, &prefix)) return error;
  if (!has_room()) return kDosTooManyOpenFiles;
  // Share mode 0: a second lock's open is a sharing violation (32).
  std::string lock = host_name(prefix + std::string(kLockFileName));
  HANDLE opened = INVALID_HANDLE_VALUE;
  FileError error = retried([&] {
    opened = CreateFileA(lock.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    return opened == INVALID_HANDLE_VALUE ? last_dos_error() : kDosOk;
  });
  if (error != kDosOk) return error;
  error = install(opened, kReadOnly, false, handle);
  if (error == kDosOk) own_locks_[*handle] = upper_cased(full_path(lock));
  return error;
}

FileError WindowsDosServices::close(TextFile handle) {
  own_locks_.erase(handle);
  return HandleServices::close(handle);
}

bool WindowsDosServices::held_by_another(const std::string& path) const {
  const std::string lock = upper_cased(full_path(lock_file_of(path)));
  for (const auto& [handle, own] : own_locks_) {
    if (own == lock) return false;
  }
  return lock_file_held(path);
}

FileError WindowsDosServices::true_name(std::string_view name, std::string* true_name) {
  true_name->clear();
  if (name.empty()) return kDosFileNotFound;
  *true_name = std::string(name);
  const std::string host = host_name(name);
  DWORD attributes = GetFileAttributesA(host.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return kDosOk;
  }
  // A link: opened, it is the file it points to, whose path is the name.
  // A dangling one cannot be opened and is its own name.
  HANDLE target =
      CreateFileA(host.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (target == INVALID_HANDLE_VALUE) return kDosOk;
  std::string path(kLongestPath, '\0');
  DWORD length = GetFinalPathNameByHandleA(target, path.data(), kLongestPath,
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(target);
  if (length == 0 || length >= kLongestPath) return kDosOk;
  path.resize(length);
  *true_name = path;
  return kDosOk;
}

std::string WindowsDosServices::host_file_name(std::string_view host_name) {
  std::string name(host_name);
  // Only a drive letter is mapped: other names stay as given.
  if (!has_drive(name) || !dos_device_of(name).empty()) return name;
  use_backslashes(name);
  std::string path(kLongestPath, '\0');
  const DWORD length = GetFullPathNameA(name.c_str(), kLongestPath, path.data(), nullptr);
  if (length == 0 || length >= kLongestPath || !has_drive(path)) return std::string(host_name);
  path.resize(length);
  return std::string(kTrueNamePrefix) + path;
}

FileError WindowsDosServices::install(void* host_handle, AccessMode access, bool others_may_write,
                                      TextFile* handle) {
  return add_file(std::make_unique<WindowsFile>(host_handle, access, others_may_write, map_files_),
                  handle);
}

FileError WindowsDosServices::remove(std::string_view name) {
  if (name.empty()) return kDosFileNotFound;
  std::string host = host_name(name);
  if (is_read_only_file(host)) return kDosAccessDenied;
  return retried([&] { return DeleteFileA(host.c_str()) ? kDosOk : last_dos_error(); });
}

FileError WindowsDosServices::replace(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return kDosFileNotFound;
  std::string source = host_name(from);
  std::string target = host_name(to);
  if (is_read_only_file(target)) return kDosAccessDenied;
  return retried([&] {
    FileError error = kDosOk;
    for (int tries = 1;; ++tries) {
      if (MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return kDosOk;
      error = last_dos_error();
      // Windows refuses to move a file that another handle holds as "access
      // denied"; to a DOS program that is a sharing conflict.
      if (error != kDosAccessDenied) return error;
      if (is_held_open(source) || is_held_open(target)) return kDosSharingViolation;
      // Under wine the move is refused so for a moment while another program
      // only looks at a file (cnfnview reading the menu and checking its
      // names), which the look above does not see: a few more tries let it
      // pass.
      if (tries == kMoveTries) return error;
      Sleep(kMoveRetryMilliseconds);
    }
  });
}

FileError WindowsDosServices::retried(const std::function<FileError()>& attempt) const {
  const ULONGLONG deadline = GetTickCount64() + 1000ull * wait_seconds_;
  for (;;) {
    FileError error = attempt();
    if (error != kDosSharingViolation || GetTickCount64() >= deadline) return error;
    Sleep(kRetryMilliseconds);
  }
}

void WindowsDosServices::set_wait(uint32_t seconds) {
  wait_seconds_ = seconds;
}

FileError WindowsDosServices::find_first(std::string_view name, uint8_t attribute) {
  if (name.empty()) return kDosFileNotFound;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(host_name(name).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const FileError error = last_dos_error();
    return error == kDosNoMoreFiles ? kDosFileNotFound : error;
  }
  bool match = false;
  do {
    match = attributes_match(found.dwFileAttributes, attribute);
  } while (!match && FindNextFileA(search, &found));
  FindClose(search);
  return match ? kDosOk : kDosFileNotFound;
}

FileError WindowsDosServices::find_files(std::string_view pattern,
                                         std::vector<std::string>* names) {
  names->clear();
  if (pattern.empty()) return kDosFileNotFound;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(host_name(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const FileError error = last_dos_error();
    return error == kDosFileNotFound || error == kDosNoMoreFiles ? kDosOk : error;
  }
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0) {
      names->emplace_back(found.cFileName);
    }
  } while (FindNextFileA(search, &found));
  const FileError error = last_dos_error();
  FindClose(search);
  return error == kDosNoMoreFiles ? kDosOk : error;
}

FileError WindowsDosServices::get_attributes(std::string_view name, uint8_t* attributes) {
  *attributes = 0;
  if (name.empty()) return kDosFileNotFound;
  DWORD found = GetFileAttributesA(host_name(name).c_str());
  if (found == INVALID_FILE_ATTRIBUTES) return last_dos_error();
  *attributes = static_cast<uint8_t>(found & kDosAttributes);
  // On a folder the bit keeps nothing from being replaced in it: Windows
  // marks folders with a view of their own so.
  if ((found & FILE_ATTRIBUTE_DIRECTORY) != 0) *attributes &= ~kAttributeReadOnly;
  return kDosOk;
}

DosDate WindowsDosServices::today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return DosDate{now.wYear, static_cast<uint8_t>(now.wMonth), static_cast<uint8_t>(now.wDay)};
}

HostPlace WindowsDosServices::locate(std::string_view name) {
  using Reach = HostPlace::Reach;
  HostPlace place;
  if (name.empty()) {
    place.reach = Reach::kEmpty;
    return place;
  }
  int drive = drive_index(name);
  if (drive >= 0) {
    place.drive = static_cast<char>('A' + drive);
    // In the form of the paths below, to be compared with them.
    place.drive_folder = drives_[drive];
    use_backslashes(place.drive_folder);
  }
  place.path = host_name(name);
  // A true name's path is the one the sysop knows, without its mark.
  if (place.path.substr(0, kTrueNamePrefix.size()) == kTrueNamePrefix) {
    place.path.erase(0, kTrueNamePrefix.size());
  }
  // From the root, so that a note in a log of two boards says which.
  place.path = full_path(place.path);
  place.drive_folder = full_path(place.drive_folder);
  if (place.path.size() >= MAX_PATH) {
    place.reach = Reach::kTooLong;
    return place;
  }
  // Windows keeps DOS's device names: there is a device, whatever the folder.
  place.device = dos_device_of(name);
  if (!place.device.empty()) {
    place.reach = Reach::kFound;
    return place;
  }
  place.no_room_beside = no_room_beside(place.path);
  DWORD attributes = GetFileAttributesA(place.path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    place.reach = Reach::kFound;
    place.is_folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    place.read_only = !place.is_folder && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Access lists are not read: what is not read-only counts as writable.
    place.writable = !place.read_only;
    if (place.is_folder) place.locked = held_by_another(place.path);
    if (!place.is_folder) {
      place.lock_name_taken = lock_name_taken(place.path);
      place.folder_locked = held_by_another(std::string(directory_of(place.path)));
    }
    if (place.read_only) place.make_writable = "attrib -r " + place.path;
    return place;
  }
  DWORD error = GetLastError();
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return place;
  find_missing_folder(place.path, &place);
  place.writable = place.reach == Reach::kNoFile;
  if (place.reach == Reach::kNoFile) {
    place.lock_name_taken = lock_name_taken(place.path);
    place.folder_locked = held_by_another(std::string(directory_of(place.path)));
  }
  return place;
}

void WindowsDosServices::map_drive(char letter, std::string_view host_directory,
                                   std::string_view relative_to) {
  const char upper = drive_letter(letter);
  if (upper == 0) return;
  std::string folder(host_directory);
  const bool relative =
      !folder.empty() && !is_dos_separator(folder.front()) && drive_letter_of(folder) == 0;
  if (relative && !relative_to.empty()) {
    std::string file = host_name(relative_to);
    // Without a true name's mark, for Windows to take "." and ".." in it.
    if (file.substr(0, kTrueNamePrefix.size()) == kTrueNamePrefix) {
      file.erase(0, kTrueNamePrefix.size());
    }
    folder = std::string(directory_of(file)) + folder;
  }
  while (folder.size() > 1 && is_dos_separator(folder.back())) folder.pop_back();
  // "D:\" keeps its root: "D:" alone would be D's current folder.
  if (folder.size() == 2 && has_drive(folder)) folder += '\\';
  drives_[upper - 'A'] = folder;
}

}  // namespace talvorin
