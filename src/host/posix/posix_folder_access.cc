#include "host/posix/posix_folder_access.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace talvorin {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

// The user's login name, or the number where the host has none.
std::string user_name(uid_t uid) {
  std::vector<char> buffer(4096);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    return found->pw_name;
  }
  return std::to_string(uid);
}

}  // namespace

void find_unwritable_folder(HostPlace* place) {
  const std::string folder = folder_of(place->path);
  // Who this run is, not who started it (a set-user-ID install).
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 || errno != EACCES) {
    return;
  }
  place->unwritable_folder = folder;
  place->user = user_name(geteuid());
  struct stat info {};
  if (stat(folder.c_str(), &info) == 0) place->folder_owner = user_name(info.st_uid);
}

}  // namespace talvorin
