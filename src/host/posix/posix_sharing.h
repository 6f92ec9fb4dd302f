#ifndef TALVORIN_HOST_POSIX_POSIX_SHARING_H_
#define TALVORIN_HOST_POSIX_POSIX_SHARING_H_

#include <cstdint>

#include "dos/dos_services.h"
#include "host/posix/posix_calls.h"

namespace talvorin {

// DOS sharing modes as advisory whole-file locks on the open file
// description, which every run of the program honours: deny-write is a
// shared lock, deny-all and deny-read an exclusive one, compatibility and
// deny-none none. A lock held elsewhere is a sharing violation (32): at once
// when wait_seconds is 0, else once it has been waited for that long,
// blocked in the lock call, not polling. A handle that takes no lock leaves no trace: a later
// deny-write open does not learn that it writes. Programs that do not take these locks (a DOS
// program in an emulator) are not kept out.

// Refuses the access that another handle's lock denies (write access: any
// lock; reading: an exclusive lock), then keeps the lock of the sharing mode.
FileError take_share_lock(const PosixCalls& calls, int fd, bool write_access, ShareMode share_mode,
                          uint32_t wait_seconds);

// 32 while another handle holds any lock on the file open as fd; else takes
// an exclusive lock, held until fd is closed. For changes made by name
// (remove, replace onto).
FileError take_exclusive_lock(const PosixCalls& calls, int fd, uint32_t wait_seconds);

// As take_exclusive_lock, but keeps no lock (create over an existing file).
FileError check_unlocked(const PosixCalls& calls, int fd, uint32_t wait_seconds);

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_SHARING_H_
