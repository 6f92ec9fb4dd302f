#ifndef TALVORIN_HOST_POSIX_POSIX_FOLDER_ACCESS_H_
#define TALVORIN_HOST_POSIX_POSIX_FOLDER_ACCESS_H_

#include <string>

#include "dos/dos_services.h"

namespace talvorin {

// The folder part of a host path: "." for a bare name, "/" at the root.
std::string folder_of(const std::string& path);

// For the notes: where the folder that holds place->path refuses this run's
// user new files (its permission bits, not a read-only file system), sets
// place->unwritable_folder, place->user and place->folder_owner. Looks
// only, and changes nothing.
void find_unwritable_folder(HostPlace* place);

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_FOLDER_ACCESS_H_
