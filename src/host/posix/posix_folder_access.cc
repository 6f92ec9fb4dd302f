/*
 * Turns user, group and mode numbers into text and judges by permission bits who may write.
 * find_folder_access asks the kernel about a place's folder and looks up names only on a refusal
 * or for a file not there yet. user_name and in_group share account_of, whose result points into a
 * buffer that its caller holds.
 */
#include "host/posix/posix_folder_access.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace talvorin {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a" the part before the slash is empty, so the root is given by name.
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

// The host's account of uid, its texts in buffer; null where it has none.
const struct passwd* account_of(uid_t uid, struct passwd* entry, std::vector<char>* buffer) {
  // The entry's texts lie in buffer, so it must outlive them and keep its size. An account that
  // needs more than 4096 bytes counts as none.
  buffer->resize(4096);
  struct passwd* found = nullptr;
  if (getpwuid_r(uid, entry, buffer->data(), buffer->size(), &found) != 0) return nullptr;
  return found;
}

// Whether the account of uid is in group gid, as its primary group or
// another; false where the host has no account of that number.
bool in_group(uid_t uid, gid_t gid) {
  std::vector<char> buffer;
  struct passwd entry {};
  const struct passwd* found = account_of(uid, &entry, &buffer);
  if (found == nullptr) return false;
  if (found->pw_gid == gid) return true;
  std::vector<gid_t> groups(64);
  for (;;) {
    int count = static_cast<int>(groups.size());
    if (getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) >= 0) {
      groups.resize(static_cast<std::size_t>(count));
      break;
    }
    // Too small an array makes getgrouplist fail and put the number needed in count: 100 groups
    // fail with 64 places and fit on the second pass. Without a larger count another try would
    // loop forever.
    if (count <= static_cast<int>(groups.size())) return false;
    groups.resize(static_cast<std::size_t>(count));
  }
  return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

}  // namespace

std::string user_name(uid_t uid) {
  std::vector<char> buffer;
  struct passwd entry {};
  const struct passwd* found = account_of(uid, &entry, &buffer);
  return found != nullptr ? found->pw_name : std::to_string(uid);
}

std::string group_name(gid_t gid) {
  std::vector<char> buffer(4096);
  struct group entry {};
  struct group* found = nullptr;
  if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return std::to_string(gid);
  }
  return found->gr_name;
}

std::string permission_words(mode_t mode) {
  char words[8];
  std::snprintf(words, sizeof words, "%04o", static_cast<unsigned>(mode & 07777));
  return words;
}

bool user_may_write(uid_t uid, const struct stat& info) {
  if (uid == 0) return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  // The owner's bit decides alone: with mode 0466 the owner gets false, though others may write.
  if (uid == info.st_uid) return (info.st_mode & S_IWUSR) != 0;
  if ((info.st_mode & S_IWGRP) != 0 && in_group(uid, info.st_gid)) return true;
  return (info.st_mode & S_IWOTH) != 0;
}

void find_folder_access(const PosixCalls& calls, HostPlace* place) {
  const std::string folder = folder_of(place->path);
  // Who this run is, not who started it (a set-user-ID install).
  if (calls.faccessat(folder.c_str(), W_OK | X_OK) != 0 && errno == EACCES) {
    place->unwritable_folder = folder;
  } else if (place->reach != HostPlace::Reach::kNoFile) {
    return;
  }
  place->user = user_name(calls.geteuid());
  struct stat info {};
  if (calls.stat(folder.c_str(), &info) == 0) place->folder_owner = user_name(info.st_uid);
}

}  // namespace talvorin
