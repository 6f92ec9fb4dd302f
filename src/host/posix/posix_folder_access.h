#ifndef TALVORIN_HOST_POSIX_POSIX_FOLDER_ACCESS_H_
#define TALVORIN_HOST_POSIX_POSIX_FOLDER_ACCESS_H_

#include <sys/stat.h>

#include <string>

#include "dos/dos_services.h"
#include "host/posix/posix_calls.h"

namespace talvorin {

// The folder part of a host path: "." for a bare name, "/" at the root.
std::string folder_of(const std::string& path);

// For the notes: where the folder that holds place->path refuses this run's
// user new files (its permission bits, not a read-only file system), sets
// place->unwritable_folder; there and for a file not there yet
// (Reach::kNoFile), place->user and place->folder_owner. Looks only, and
// changes nothing.
void find_folder_access(const PosixCalls& calls, HostPlace* place);

// The user's login name, or the number where the host has none.
std::string user_name(uid_t uid);

// The group's name, or the number where the host has none.
std::string group_name(gid_t gid);

// Permission bits as the host writes them, four octal digits: "0644".
std::string permission_words(mode_t mode);

// Whether user uid may write a file of info's owner, group and mode by its
// permission bits: root where any write bit is set (a file with none is
// read-only to every run), another through the bits of the file's owner,
// of a group of his (none where the host has no account of that number) or
// of others.
bool user_may_write(uid_t uid, const struct stat& info);

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_FOLDER_ACCESS_H_
