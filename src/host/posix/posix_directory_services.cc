// The services of PosixDosServices that work on names rather than handles.
#include <fcntl.h>

#include <cerrno>

#include "dos/dos_name.h"
#include "host/posix/posix_dos_services.h"
#include "host/posix/posix_dos_time.h"
#include "host/posix/posix_errors.h"
#include "host/posix/posix_folder_access.h"
#include "host/posix/posix_metadata.h"
#include "host/posix/posix_sharing.h"

namespace talvorin {

// Resolves the name, locks the file, then unlinks it. The lock comes first so that a file held
// elsewhere keeps its name, and the descriptor stays open across the unlink.
FileError PosixDosServices::remove(std::string_view name) {
  HostName host;
  FileError error = names_.resolve(name, &host);
  if (error != kDosOk) return error;
  if (!host.exists) return kDosFileNotFound;
  // The host's unlink goes by the folder's permissions, not the file's, so a refusal that rests on
  // the file itself has to come from here.
  if (refuses_change(host.info)) return kDosAccessDenied;
  int fd;
  error = lock_for_change(host.path, &fd);
  if (error == kDosOk && calls_.unlink(host.path.c_str()) != 0) {
    // errno is taken at once, before the release below can make calls that change it.
    error = dos_error_from_errno(errno);
  }
  if (error == kDosOk) made_.forget(host.path);
  release_changed(fd, error == kDosOk);
  return error;
}

// Moves a file over a name that may or may not exist yet. Both files are locked before the rename,
// which swaps the target in one step, so the target name is at no moment missing.
FileError PosixDosServices::replace(std::string_view from, std::string_view to) {
  HostName source;
  FileError error = names_.resolve(from, &source);
  if (error != kDosOk) return error;
  if (!source.exists) return kDosFileNotFound;
  if (!S_ISREG(source.info.st_mode)) return kDosAccessDenied;
  HostName target;
  error = names_.resolve(to, &target);
  if (error != kDosOk) return error;
  if (target.exists && refuses_change(target.info)) return kDosAccessDenied;
  // As with DOS file sharing, a file another handle holds open is neither
  // moved nor replaced.
  int source_fd = -1;
  // Stays -1 when there is no target or the source's lock failed.
  int fd = -1;
  error = lock_for_change(source.path, &source_fd);
  if (error == kDosOk && target.exists) error = lock_for_change(target.path, &fd);
  // The target may be a case variant of the name given: that file is the one
  // replaced, so no twin appears.
  if (error == kDosOk && calls_.rename(source.path.c_str(), target.path.c_str()) != 0) {
    error = dos_error_from_errno(errno);
  }
  if (error == kDosOk) {
    // After the rename the source name is gone and the target name stands for another file, so
    // what was recorded under either no longer holds.
    made_.forget(source.path);
    made_.forget(target.path);
  }
  release_changed(fd, error == kDosOk);
  // The source's file lives on under the new name, so its descriptor is simply released; only the
  // replaced file's goes through release_changed.
  if (source_fd >= 0) release_descriptor(source_fd);
  return error;
}

FileError PosixDosServices::true_name(std::string_view name, std::string* true_name) {
  return names_.true_name(name, true_name);
}

std::string PosixDosServices::host_file_name(std::string_view host_name) {
  return names_.host_file_name(host_name);
}

// A folder counts only when attribute includes kAttributeDirectory; a device or a pipe is not
// found whatever attribute says.
FileError PosixDosServices::find_first(std::string_view name, uint8_t attribute) {
  // No wildcards: the program only ever asks whether one file exists.
  if (has_dos_wildcard(name)) return kDosFileNotFound;
  HostName host;
  FileError error = names_.resolve(name, &host);
  if (error != kDosOk) return error;
  if (!host.exists) return kDosFileNotFound;
  if (S_ISREG(host.info.st_mode)) return kDosOk;
  if (S_ISDIR(host.info.st_mode) && (attribute & kAttributeDirectory) != 0) return kDosOk;
  return kDosFileNotFound;
}

// Gives bare names as the host spells them, in the order readdir yields them. If the listing fails
// midway, the names found so far stay in the list beside the error.
FileError PosixDosServices::find_files(std::string_view pattern, std::vector<std::string>* names) {
  names->clear();
  const std::string_view directory = directory_of(pattern);
  // Cut by length, so directory has to be the leading part of pattern. With no directory, last is
  // the whole pattern and the search stays in ".".
  const std::string_view last = pattern.substr(directory.size());
  HostName folder;
  folder.path = ".";
  if (!directory.empty()) {
    FileError error = resolve_directory(directory, &folder);
    if (error != kDosOk) return error;
  }
  DIR* listing = calls_.opendir(folder.path.c_str());
  if (listing == nullptr) return dos_error_from_errno(errno);
  FileError error = kDosOk;
  for (;;) {
    // Needed on each pass: the stat below may leave errno set, and the normal end would then look
    // like a failure. At that end errno is still 0, which the conversion has to turn into kDosOk.
    errno = 0;
    struct dirent* entry = calls_.readdir(listing);
    if (entry == nullptr) {
      error = dos_error_from_errno(errno);
      break;
    }
    const std::string_view name = entry->d_name;
    // Matched before the stat, so entries that do not fit cost no further system call.
    if (!matches_dos_pattern(name, last)) continue;
    struct stat info {};
    const std::string path = folder.path + "/" + std::string(name);
    // stat follows links, so a link to a regular file is listed under the link's name. An entry
    // that cannot be looked at, such as a dangling link, is skipped without failing the search.
    if (calls_.stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      names->emplace_back(name);
    }
  }
  calls_.closedir(listing);
  return error;
}

// On failure the identity is the default one, since status_of resets the status before it
// resolves.
FileError PosixDosServices::identify(std::string_view name, FileIdentity* identity) {
  FileStatus status;
  const FileError error = status_of(name, &status);
  *identity = status.identity;
  return error;
}

FileError PosixDosServices::status_of(std::string_view name, FileStatus* status) {
  *status = FileStatus{};
  HostName host;
  // Works as a test because kDosOk is zero: a nonzero error returns at once.
  if (FileError error = resolve_existing(name, &host)) return error;
  *status = status_from_stat(host.info);
  return kDosOk;
}

// Changes the metadata of to, which must be a regular file, after that of from, a file or a
// folder. Since lost starts as kAllMetadata, an early return reports everything as lost.
FileError PosixDosServices::keep_metadata(std::string_view from, std::string_view to,
                                          uint8_t* lost) {
  *lost = kAllMetadata;
  HostName source;
  HostName target;
  FileError error = resolve_existing(from, &source);
  if (error == kDosOk) error = resolve_existing(to, &target);
  if (error != kDosOk) return error;
  const bool from_folder = S_ISDIR(source.info.st_mode);
  if ((!S_ISREG(source.info.st_mode) && !from_folder) || !S_ISREG(target.info.st_mode)) {
    return kDosAccessDenied;
  }
  // On a descriptor of its own, so what is changed is the file looked at.
  const int fd =
      open_retrying(target.path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // O_NOFOLLOW makes the open fail if the last part of the path is a link, and O_NONBLOCK keeps it
  // from waiting on a pipe. Read access is enough, as fchown and fchmod do not need a descriptor
  // open for writing.
  if (fd < 0) return dos_error_from_errno(errno);
  struct stat info {};
  // Looked at afresh through the descriptor, because the name may stand for another file since it
  // was resolved.
  if (calls_.fstat(fd, &info) != 0) {
    error = dos_error_from_errno(errno);
  } else if (from_folder) {
    error = give_folder_metadata(calls_, source.path, source.info, fd, info, lost);
  } else {
    error = copy_metadata(calls_, source.path, source.info, fd, info, lost);
  }
  release_descriptor(fd);
  return error;
}

FileError PosixDosServices::foretell_metadata(std::string_view from, std::string_view folder,
                                              uint8_t* lost, std::string* given) {
  *lost = kAllMetadata;
  given->clear();
  HostName source;
  HostName holder;
  FileError error = resolve_existing(from, &source);
  if (error == kDosOk) error = resolve_directory(folder, &holder);
  if (error != kDosOk) return error;
  if (!S_ISREG(source.info.st_mode) && !S_ISDIR(source.info.st_mode)) return kDosAccessDenied;
  struct stat left {};
  // Only the permission bits of left choose the wording: a regular file with mode 0644 masks to
  // 0644 and is spelled out, while 0 is told as the folder's default ACL.
  error = foretold_metadata(calls_, source.path, source.info, holder.info, &left, lost);
  *given = "owner " + user_name(left.st_uid) + ", group " + group_name(left.st_gid) + ", mode " +
           ((left.st_mode & 07777) == 0 ? "from the folder's default ACL"
                                        : permission_words(left.st_mode));
  return error;
}

FileError PosixDosServices::get_attributes(std::string_view name, uint8_t* attributes) {
  *attributes = 0;
  HostName host;
  if (FileError error = resolve_existing(name, &host)) return error;
  const bool kept = kept_by(host.path) != 0;
  if (S_ISDIR(host.info.st_mode)) {
    *attributes = kAttributeDirectory | (kept ? kAttributeReadOnly : 0);
  } else {
    // A file is read-only for either reason; a folder only through kept_by, so its permissions do
    // not show in the attributes.
    const bool read_only = kept || is_dos_read_only(host.info);
    *attributes = kAttributeArchive | (read_only ? kAttributeReadOnly : 0);
  }
  return kDosOk;
}

// Gives 'i' or 'a' for a path the file system marks immutable or append-only, immutable first when
// both are set. A failed statx counts as unmarked.
char PosixDosServices::kept_by(const std::string& path) const {
  struct statx info {};
  if (calls_.statx(path.c_str(), &info) != 0) return 0;
  // The mask tells which attributes the file system reports at all; a bit outside it says nothing.
  const uint64_t set = info.stx_attributes & info.stx_attributes_mask;
  if ((set & STATX_ATTR_IMMUTABLE) != 0) return 'i';
  if ((set & STATX_ATTR_APPEND) != 0) return 'a';
  return 0;
}

// resolve reports a missing file as kDosOk with exists false, which replace needs for its target;
// callers that need the file get the error here.
FileError PosixDosServices::resolve_existing(std::string_view name, HostName* host) const {
  FileError error = names_.resolve(name, host);
  if (error == kDosOk && !host->exists) error = kDosFileNotFound;
  return error;
}

// On kDosOk, fd holds the lock or is -1 where the file could not be opened, and the caller goes
// ahead in both cases. The lock lasts only while the descriptor is open, so it must be kept until
// the change is made.
FileError PosixDosServices::lock_for_change(const std::string& path, int* fd) {
  *fd = open_retrying(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // Unlink and rename need no read access to the file, so a failed open, say on mode 0200, does
  // not stop the change; the call itself reports what really prevents it.
  if (*fd < 0) return kDosOk;
  FileError error = take_exclusive_lock(calls_, *fd, wait_seconds_);
  if (error != kDosOk) {
    // Released here and set to -1, so the caller's own release does not meet a descriptor already
    // given up.
    release_descriptor(*fd);
    *fd = -1;
  }
  return error;
}

}  // namespace talvorin
