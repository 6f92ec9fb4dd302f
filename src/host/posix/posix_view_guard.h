#ifndef TALVORIN_HOST_POSIX_POSIX_VIEW_GUARD_H_
#define TALVORIN_HOST_POSIX_POSIX_VIEW_GUARD_H_

#include <csignal>
#include <cstddef>

namespace talvorin {

// A mapped view of a file that another program shortens ends the process
// with SIGBUS at the first read past the new end: the kernel takes the pages
// away, private copies included. DOS's sharing modes kept other programs
// out; this host's locks are advisory, and a dBASE pack, a restore or
// truncate ignore them. On a guarded view the SIGBUS handler instead puts
// pages of zeros over the view, from the page that faulted to its end, sets
// the view's mark and lets the read go on; the reader, seeing the mark,
// ends the run with an error. A SIGBUS anywhere else takes the action it had
// before. (The rest of the page the file then ends in reads as zeros
// without any SIGBUS, as the kernel gives them: no mark tells of those.)

// Guards the view of length bytes that mmap gave at data, and gives its
// mark: 0 until the view is cut. nullptr when no more views can be guarded,
// or the handler cannot be installed: such a view is not to be read.
const volatile std::sig_atomic_t* guard_view(const void* data, std::size_t length);

// Ends the guard of the view at data; before it is unmapped. Its mark is
// not to be read any more.
void end_guard(const void* data);

}  // namespace talvorin

#endif  // TALVORIN_HOST_POSIX_POSIX_VIEW_GUARD_H_
