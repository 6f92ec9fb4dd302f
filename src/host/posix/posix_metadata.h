#ifndef TALVORIN_HOST_POSIX_POSIX_METADATA_H_
#define TALVORIN_HOST_POSIX_POSIX_METADATA_H_

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "dos/dos_services.h"
#include "host/posix/posix_calls.h"

namespace talvorin {

// Gives the file open as fd (info its fstat) the owner, group, extended
// attributes and mode bits of the file at from_path (from its stat), each
// only where they differ, so a file that has them already sees no call.
// Owner and group as cp -p keeps them: both, else the group alone; where
// either stays the runner's, the set-user-ID, set-group-ID and sticky bits
// are left out of the mode. Extended attributes are made the same (ACLs
// are the system.posix_acl_access one): the old file's set on fd, others
// that fd has removed. Gives 0, or the DOS number of the first failure with
// *lost the parts that were not given; every part is tried.
FileError copy_metadata(const PosixCalls& calls, const std::string& from_path,
                        const struct stat& from, int fd, const struct stat& info, uint8_t* lost);

// The mode of a file made where none stood, in a folder of folder_mode: read
// for each class the folder lets in (read or search), write for owner and
// group where the folder lets them write, so that a board's folders (02770)
// give its files their mode (0660) whatever the runner's umask. Execute,
// set-ID and sticky bits are no file's, and no folder, not even one all may
// write in (/tmp), makes a file all may write.
mode_t new_file_mode(mode_t folder_mode);

// Gives the file open as fd (info its fstat), made in the folder at
// folder_path (folder its stat) where no file stood, the folder's owner and
// group where the runner may set them (else the group alone), and
// new_file_mode, unless a default ACL of the folder gave the file its
// access. Gives 0, and in *lost kFolderOwnerShutOut where the folder's
// owner may not write the file as it is left (else 0), or the DOS number of
// a failure to look at the file with *lost kAllMetadata.
FileError give_folder_metadata(const PosixCalls& calls, const std::string& folder_path,
                               const struct stat& folder, int fd, const struct stat& info,
                               uint8_t* lost);

// What keep_metadata from the file or folder at from_path (from its stat)
// would leave a file this runner made now in a folder of folder's stat, for
// a run that makes nothing: *left its owner, group and mode, *lost and the
// number as copy_metadata or give_folder_metadata would give them, as far
// as the kernel's rules tell without trying (root may give a file to
// anyone, its owner a group of his own). Extended attributes count as kept.
FileError foretold_metadata(const PosixCalls& calls, const std::string& from_path,
                            const struct stat& from, const struct stat& folder, struct stat* left,
                            uint8_t* lost);

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_METADATA_H_
