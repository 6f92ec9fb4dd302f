#include "host/posix/posix_dos_services.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "host/posix/posix_dos_time.h"
#include "host/posix/posix_errors.h"
#include "host/posix/posix_folder_access.h"
#include "host/posix/posix_sharing.h"

namespace talvorin {
namespace {

constexpr int kAccessFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
// A folder opened only to hold or test its lock.
constexpr int kFolderOpen = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

// Opens of a name that other programs keep moving files over, before the
// open gives up as if the file were held.
constexpr int kOpenTries = 8;

mode_t creation_mode(uint8_t attribute) {
  return (attribute & kAttributeReadOnly) != 0 ? 0444 : 0666;
}

}  // namespace

PosixDosServices::PosixDosServices(PosixCalls calls) : calls_(std::move(calls)), names_(calls_) {}

PosixDosServices::PosixDosServices(PosixCalls calls, bool close_freed_later)
    : PosixDosServices(std::move(calls)) {
  if (close_freed_later) freed_.emplace(calls_.close);
}

PosixDosServices::~PosixDosServices() {
  // The open files close through calls_.
  close_all();
}

// A rebuild moves its new files over the old ones by name. A reader whose
// open came just before such a move and its lock just after would hold the
// old file, now under its moved-aside name, and keep the rebuild from
// removing it; so the name is opened again, a few times at the most.
FileError PosixDosServices::open(std::string_view name, uint8_t mode, TextFile* handle) {
  for (int tries = 1;; ++tries) {
    bool moved = false;
    const FileError error = open_once(name, mode, handle, &moved);
    if (!moved) return error;
    if (tries == kOpenTries) return kDosSharingViolation;
  }
}

FileError PosixDosServices::open_once(std::string_view name, uint8_t mode, TextFile* handle,
                                      bool* moved) {
  *handle = 0;
  const AccessMode access = access_of(mode);
  const ShareMode share = share_of(mode);
  if (access > kReadWrite || share > kDenyNone) return kDosInvalidAccess;
  HostName host;
  FileError error = names_.resolve(name, &host);
  if (error != kDosOk) return error;
  if (!host.exists) return kDosFileNotFound;
  if (!S_ISREG(host.info.st_mode)) return kDosAccessDenied;
  if (access != kReadOnly && is_dos_read_only(host.info)) return kDosAccessDenied;
  if (!has_room()) return kDosTooManyOpenFiles;
  int fd;
  struct stat info {};
  error = open_descriptor(host.path, kAccessFlags[access], 0, &fd, &info);
  if (error != kDosOk) return error;
  if (access != kReadOnly && is_dos_read_only(info)) error = kDosAccessDenied;
  if (error == kDosOk)
    error = take_share_lock(calls_, fd, access != kReadOnly, share, wait_seconds_);
  // Locked, the file cannot be moved by a run: what the name holds now stays.
  if (error == kDosOk) error = still_named(host.path, info, moved);
  if (error != kDosOk || *moved) {
    release_descriptor(fd);
    return error;
  }
  return install(fd, access, info, handle);
}

FileError PosixDosServices::still_named(const std::string& path, const struct stat& info,
                                        bool* moved) {
  struct stat now {};
  if (calls_.stat(path.c_str(), &now) != 0) {
    if (errno != ENOENT) return dos_error_from_errno(errno);
    *moved = true;
  } else {
    *moved = now.st_dev != info.st_dev || now.st_ino != info.st_ino;
  }
  return kDosOk;
}

FileError PosixDosServices::create(std::string_view name, uint8_t attribute, TextFile* handle) {
  *handle = 0;
  HostName host;
  FileError error = names_.resolve(name, &host);
  if (error != kDosOk) return error;
  if (host.exists && refuses_change(host.info)) return kDosAccessDenied;
  if (!has_room()) return kDosTooManyOpenFiles;
  // Not O_TRUNC: the file is cut only once no other handle's lock forbids it.
  int fd;
  struct stat info {};
  error = open_descriptor(host.path, O_RDWR | O_CREAT, creation_mode(attribute), &fd, &info,
                          !host.exists);
  if (error != kDosOk) return error;
  if (host.exists && is_dos_read_only(info)) error = kDosAccessDenied;
  if (error == kDosOk) error = check_unlocked(calls_, fd, wait_seconds_);
  if (error == kDosOk && info.st_size != 0) {
    if (calls_.ftruncate(fd, 0) != 0) error = dos_error_from_errno(errno);
    info.st_size = 0;
  }
  if (error != kDosOk) {
    release_descriptor(fd);
    if (!host.exists) calls_.unlink(host.path.c_str());
    return error;
  }
  return install(fd, kReadWrite, info, handle);
}

FileError PosixDosServices::create_new(std::string_view name, uint8_t attribute, TextFile* handle) {
  *handle = 0;
  HostName host;
  FileError error = names_.resolve(name, &host);
  if (error != kDosOk) return error;
  // A file of the name in another case counts: it would be found by it.
  if (host.exists) return kDosFileExists;
  if (!has_room()) return kDosTooManyOpenFiles;
  int fd;
  struct stat info {};
  error = open_descriptor(host.path, O_RDWR | O_CREAT | O_EXCL, creation_mode(attribute), &fd,
                          &info, true);
  if (error != kDosOk) return error;
  error = install(fd, kReadWrite, info, handle);
  if (error == kDosOk) made_.add(host.path);
  return error;
}

FileError PosixDosServices::lock_directory(std::string_view directory, TextFile* handle) {
  *handle = 0;
  HostName host;
  host.path = ".";
  if (!directory.empty()) {
    FileError error = resolve_directory(directory, &host);
    if (error != kDosOk) return error;
  }
  if (!has_room()) return kDosTooManyOpenFiles;
  const int fd = open_retrying(host.path, kFolderOpen);
  if (fd < 0) return dos_error_from_errno(errno);
  struct stat info {};
  FileError error = calls_.fstat(fd, &info) == 0 ? kDosOk : dos_error_from_errno(errno);
  // The lock is the descriptor's, so the kernel drops it with the process.
  if (error == kDosOk) error = take_exclusive_lock(calls_, fd, wait_seconds_);
  if (error != kDosOk) {
    release_descriptor(fd);
    return error;
  }
  error = install(fd, kReadOnly, info, handle);
  if (error == kDosOk) own_locks_[*handle] = {info.st_dev, info.st_ino};
  return error;
}

FileError PosixDosServices::close(TextFile handle) {
  own_locks_.erase(handle);
  return HandleServices::close(handle);
}

FileError PosixDosServices::resolve_directory(std::string_view directory, HostName* host) const {
  FileError error = names_.resolve(directory, host);
  if (error != kDosOk) return error == kDosFileNotFound ? kDosPathNotFound : error;
  if (!host->exists || !S_ISDIR(host->info.st_mode)) return kDosPathNotFound;
  return kDosOk;
}

DosDate PosixDosServices::today() {
  return dos_date_today();
}

void PosixDosServices::map_drive(char letter, std::string_view host_directory,
                                 std::string_view relative_to) {
  names_.map_drive(letter, host_directory, relative_to);
}

void PosixDosServices::set_wait(uint32_t seconds) {
  wait_seconds_ = seconds;
}

// A host path from the root, so that a note in a log of two boards says
// which; "." parts left out. As it is where the current folder is unknown.
std::string PosixDosServices::absolute(const std::string& path) const {
  if (path.empty() || path.front() == '/') return path;
  std::string folder(4096, '\0');
  if (calls_.getcwd(folder.data(), folder.size()) == nullptr) return path;
  folder.resize(folder.find('\0'));
  std::string rest = path;
  while (rest.rfind("./", 0) == 0) rest.erase(0, 2);
  for (std::size_t at; (at = rest.find("/./")) != std::string::npos;) rest.erase(at, 2);
  if (rest == ".") rest.clear();
  if (!rest.empty() && rest.back() == '/' && rest.size() > 1 && rest[rest.size() - 2] == '.') {
    rest.resize(rest.size() - 2);
  }
  return folder == "/" ? "/" + rest : rest.empty() ? folder : folder + "/" + rest;
}

HostPlace PosixDosServices::locate(std::string_view name) {
  using Reach = HostPlace::Reach;
  HostPlace place = names_.locate(name);
  place.path = absolute(place.path);
  place.folder = absolute(place.folder);
  place.drive_folder = absolute(place.drive_folder);
  struct stat info {};
  if (place.reach == Reach::kFound && calls_.stat(place.path.c_str(), &info) == 0) {
    place.read_only = is_dos_read_only(info);
    place.is_special = !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
    // A folder is changed by making and removing names in it.
    const int needed = S_ISDIR(info.st_mode) ? W_OK | X_OK : W_OK;
    place.kept_by = kept_by(place.path);
    if (place.kept_by != 0 && S_ISREG(info.st_mode)) place.read_only = true;
    place.writable =
        !place.read_only && place.kept_by == 0 && calls_.faccessat(place.path.c_str(), needed) == 0;
    place.readable = S_ISREG(info.st_mode) && calls_.faccessat(place.path.c_str(), R_OK) == 0;
    // Names cost a look in the host's accounts: only for a file that keeps
    // this user out, which a note will be about.
    if (S_ISREG(info.st_mode) && (!place.readable || !place.writable)) {
      place.user = user_name(calls_.geteuid());
      place.owner = user_name(info.st_uid);
      place.mode = permission_words(info.st_mode);
    }
    if (S_ISDIR(info.st_mode)) place.locked = is_locked(place.path);
    if (S_ISREG(info.st_mode) && is_dos_read_only(info) && place.kept_by == 0) {
      // Who may give the file its write bit back.
      place.make_writable =
          "chmod u+w " + place.path + ", as " +
          (info.st_uid == 0 ? "root" : "its owner " + user_name(info.st_uid) + " or as root");
    }
  } else if (place.reach == Reach::kNoFile) {
    const std::size_t slash = place.path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : place.path.substr(0, slash + 1);
    place.writable = calls_.faccessat(folder.c_str(), W_OK | X_OK) == 0;
  }
  const bool file_place =
      (place.reach == HostPlace::Reach::kFound && !place.is_folder && !place.is_special) ||
      place.reach == HostPlace::Reach::kNoFile;
  if (file_place) {
    find_folder_access(calls_, &place);
    const std::string folder = folder_of(place.path);
    place.kept_folder_by = kept_by(folder);
    if (place.kept_folder_by != 0) place.kept_folder = folder;
    place.folder_locked = is_locked(folder);
  }
  return place;
}

// A shared lock taken and let go at once meets another run's directory lock,
// and writes nothing.
bool PosixDosServices::is_locked(const std::string& path) {
  const int fd = open_retrying(path, kFolderOpen);
  if (fd < 0) return false;
  struct stat info {};
  if (calls_.fstat(fd, &info) == 0) {
    for (const auto& [handle, folder] : own_locks_) {
      if (folder == std::make_pair(info.st_dev, info.st_ino)) {
        release_descriptor(fd);
        return false;
      }
    }
  }
  int result;
  do {
    result = calls_.flock(fd, LOCK_SH | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  const bool locked = result != 0 && errno == EWOULDBLOCK;
  release_descriptor(fd);
  return locked;
}

FileError PosixDosServices::open_descriptor(const std::string& path, int flags, mode_t mode,
                                            int* fd, struct stat* info, bool made) {
  // O_NONBLOCK: should a FIFO or device have taken the name since it was
  // looked at, the open still does not wait for it; on a regular file the
  // flag changes nothing.
  *fd = open_retrying(path, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
  if (*fd < 0) return errno == EEXIST ? kDosFileExists : dos_error_from_errno(errno);
  FileError error = kDosOk;
  if (calls_.fstat(*fd, info) != 0) {
    error = dos_error_from_errno(errno);
  } else if (!S_ISREG(info->st_mode)) {
    error = kDosAccessDenied;
  }
  if (error != kDosOk) {
    release_descriptor(*fd);
    // A file this call made goes again: a failed create leaves nothing.
    if (made) calls_.unlink(path.c_str());
  }
  return error;
}

int PosixDosServices::open_retrying(const std::string& path, int flags, mode_t mode) const {
  int fd;
  do {
    fd = calls_.open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void PosixDosServices::release_descriptor(int fd) {
  calls_.close(fd);
}

void PosixDosServices::release_changed(int fd, bool freed) {
  if (fd < 0) return;
  if (freed && freed_) {
    freed_->close(fd);
  } else {
    release_descriptor(fd);
  }
}

FileError PosixDosServices::install(int fd, AccessMode access, const struct stat& info,
                                    TextFile* handle) {
  return add_file(std::make_unique<PosixFile>(calls_, fd, access, info), handle);
}

}  // namespace talvorin
