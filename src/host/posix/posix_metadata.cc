#include "host/posix/posix_metadata.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <string_view>
#include <vector>

#include "host/posix/posix_errors.h"
#include "host/posix/posix_folder_access.h"

namespace talvorin {
namespace {

constexpr mode_t kModeBits = 07777;
constexpr mode_t kIdBits = S_ISUID | S_ISGID | S_ISVTX;

using Attributes = std::map<std::string, std::string>;

// A file system without extended attributes has none to keep.
bool none_there(int error) {
  return error == ENOTSUP || error == ENODATA;
}

// What a new file may have got from its folder that the old one lacks: a
// user attribute or an ACL. Other namespaces (security labels) are the
// system's own.
bool removable(const std::string& name) {
  return name.rfind("user.", 0) == 0 || name == "system.posix_acl_access";
}

// Keeps the DOS number of the first failure.
void note_failure(FileError* first, int error) {
  if (*first == kDosOk) *first = dos_error_from_errno(error);
}

// Reads into bytes what read(buffer, size) gives, asking for the size first;
// a value that grows meanwhile is asked for again. -1 and errno on failure.
template <typename Read>
ssize_t read_sized(std::string* bytes, Read read) {
  for (int tries = 0; tries < 4; ++tries) {
    ssize_t size = read(nullptr, 0);
    if (size <= 0) return size;
    bytes->resize(static_cast<std::size_t>(size));
    size = read(bytes->data(), bytes->size());
    if (size >= 0) {
      bytes->resize(static_cast<std::size_t>(size));
      return size;
    }
    if (errno != ERANGE) return -1;
  }
  errno = ERANGE;
  return -1;
}

// The names and values of a file's extended attributes; false and errno.
template <typename List, typename Get>
bool read_attributes(Attributes* attributes, List list, Get get) {
  std::string names;
  if (read_sized(&names, list) < 0) return none_there(errno);
  for (std::size_t at = 0; at < names.size();) {
    const std::string name(names.c_str() + at);
    at += name.size() + 1;
    if (name.empty()) continue;
    std::string value;
    if (read_sized(&value, [&](void* buffer, size_t size) {
          return get(name.c_str(), buffer, size);
        }) < 0) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return false;
    }
    (*attributes)[name] = value;
  }
  return true;
}

// Makes fd's extended attributes those of the old file. Gives whether any
// changed (an ACL changes the mode bits too); *kept false after a failure.
bool copy_attributes(const PosixCalls& calls, const std::string& from_path, int fd, bool* kept,
                     FileError* first) {
  Attributes wanted;
  Attributes had;
  const bool read_old = read_attributes(
      &wanted,
      [&](void* list, size_t size) {
        return calls.listxattr(from_path.c_str(), static_cast<char*>(list), size);
      },
      [&](const char* name, void* value, size_t size) {
        return calls.getxattr(from_path.c_str(), name, value, size);
      });
  if (!read_old) {
    *kept = false;
    note_failure(first, errno);
    return false;
  }
  const bool read_new = read_attributes(
      &had,
      [&](void* list, size_t size) { return calls.flistxattr(fd, static_cast<char*>(list), size); },
      [&](const char* name, void* value, size_t size) {
        return calls.fgetxattr(fd, name, value, size);
      });
  if (!read_new) {
    *kept = false;
    note_failure(first, errno);
    return false;
  }
  bool changed = false;
  for (const auto& [name, value] : wanted) {
    auto found = had.find(name);
    if (found != had.end() && found->second == value) continue;
    changed = true;
    if (calls.fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) {
      *kept = false;
      note_failure(first, errno);
    }
  }
  for (const auto& [name, value] : had) {
    if (wanted.count(name) != 0 || !removable(name)) continue;
    changed = true;
    if (calls.fremovexattr(fd, name.c_str()) != 0 && !none_there(errno)) {
      *kept = false;
      note_failure(first, errno);
    }
  }
  return changed;
}

}  // namespace

FileError copy_metadata(const PosixCalls& calls, const std::string& from_path,
                        const struct stat& from, int fd, const struct stat& info, uint8_t* lost) {
  *lost = 0;
  FileError first = kDosOk;
  bool owner_kept = from.st_uid == info.st_uid;
  bool group_kept = from.st_gid == info.st_gid;
  bool changed = false;
  // Owner first: a change of owner drops the set-ID bits and some extended
  // attributes (file capabilities), which are given after it.
  if (!owner_kept) {
    if (calls.fchown(fd, from.st_uid, from.st_gid) == 0) {
      owner_kept = group_kept = changed = true;
    } else {
      note_failure(&first, errno);
    }
  }
  if (!group_kept) {
    if (calls.fchown(fd, static_cast<uid_t>(-1), from.st_gid) == 0) {
      group_kept = changed = true;
    } else {
      note_failure(&first, errno);
    }
  }
  bool extended_kept = true;
  changed |= copy_attributes(calls, from_path, fd, &extended_kept, &first);
  mode_t mode = from.st_mode & kModeBits;
  if (!owner_kept || !group_kept) mode &= ~kIdBits;
  bool mode_kept = true;
  // A new owner or ACL may have changed the mode bits since info.
  if (changed || (info.st_mode & kModeBits) != mode) {
    if (calls.fchmod(fd, mode) != 0) {
      mode_kept = false;
      note_failure(&first, errno);
    }
  }
  *lost = static_cast<uint8_t>((owner_kept ? 0 : kMetadataOwner) |
                               (group_kept ? 0 : kMetadataGroup) | (mode_kept ? 0 : kMetadataMode) |
                               (extended_kept ? 0 : kMetadataExtended));
  return first;
}

mode_t new_file_mode(mode_t folder_mode) {
  mode_t mode = folder_mode & (S_IWUSR | S_IWGRP);
  // Who may reach a name in the folder may read the file (a 0711 folder of
  // web pages serves them).
  if ((folder_mode & (S_IRUSR | S_IXUSR)) != 0) mode |= S_IRUSR;
  if ((folder_mode & (S_IRGRP | S_IXGRP)) != 0) mode |= S_IRGRP;
  if ((folder_mode & (S_IROTH | S_IXOTH)) != 0) mode |= S_IROTH;
  return mode;
}

namespace {

bool has_default_acl(const PosixCalls& calls, const std::string& folder_path) {
  return calls.getxattr(folder_path.c_str(), "system.posix_acl_default", nullptr, 0) > 0;
}

// Whether the kernel lets this runner give a file it owns the group: root
// may give any, another a group of his own.
bool may_give_group(const PosixCalls& calls, gid_t group) {
  if (calls.geteuid() == 0 || calls.getegid() == group) return true;
  const int count = calls.getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = calls.getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.end();
}

}  // namespace

FileError foretold_metadata(const PosixCalls& calls, const std::string& from_path,
                            const struct stat& from, const struct stat& folder, struct stat* left,
                            uint8_t* lost) {
  *lost = 0;
  const uid_t runner = calls.geteuid();
  const bool root = runner == 0;
  // As the kernel makes it: the runner's, in the folder's group where the
  // folder is set-group-ID.
  struct stat made {};
  made.st_mode = S_IFREG;
  made.st_uid = runner;
  made.st_gid = (folder.st_mode & S_ISGID) != 0 ? folder.st_gid : calls.getegid();
  const bool from_folder = S_ISDIR(from.st_mode);
  const uid_t owner = from.st_uid;
  const gid_t group = from.st_gid;
  const bool owner_kept = made.st_uid == owner || root;
  const bool group_kept = made.st_gid == group || root || may_give_group(calls, group);
  if (owner_kept) made.st_uid = owner;
  if (group_kept) made.st_gid = group;
  if (from_folder) {
    // The default ACL gives the file its access; its mode then is the ACL's.
    const bool default_acl = has_default_acl(calls, from_path);
    made.st_mode |= default_acl ? 0 : new_file_mode(from.st_mode);
    if (!default_acl && !user_may_write(owner, made)) *lost = kFolderOwnerShutOut;
    *left = made;
    return kDosOk;
  }
  mode_t mode = from.st_mode & kModeBits;
  if (!owner_kept || !group_kept) mode &= ~kIdBits;
  made.st_mode |= mode;
  *lost =
      static_cast<uint8_t>((owner_kept ? 0 : kMetadataOwner) | (group_kept ? 0 : kMetadataGroup));
  *left = made;
  return *lost == 0 ? kDosOk : dos_error_from_errno(EPERM);
}

FileError give_folder_metadata(const PosixCalls& calls, const std::string& folder_path,
                               const struct stat& folder, int fd, const struct stat& info,
                               uint8_t* lost) {
  *lost = 0;
  // Only root may give a file away; another runner keeps it and, where he
  // is in the folder's group, gives it that group.
  if (info.st_uid != folder.st_uid || info.st_gid != folder.st_gid) {
    if (calls.fchown(fd, folder.st_uid, folder.st_gid) != 0 && info.st_gid != folder.st_gid) {
      calls.fchown(fd, static_cast<uid_t>(-1), folder.st_gid);
    }
  }
  // A default ACL is the sysop's own rule for the folder's files, and the
  // kernel has applied it: the mode bits now carry its mask.
  const bool default_acl = has_default_acl(calls, folder_path);
  const mode_t mode = new_file_mode(folder.st_mode);
  if (!default_acl && (info.st_mode & kModeBits) != mode) calls.fchmod(fd, mode);
  struct stat left {};
  if (calls.fstat(fd, &left) != 0) {
    *lost = kAllMetadata;
    return dos_error_from_errno(errno);
  }
  if (!default_acl && !user_may_write(folder.st_uid, left)) *lost = kFolderOwnerShutOut;
  return kDosOk;
}

}  // namespace talvorin
