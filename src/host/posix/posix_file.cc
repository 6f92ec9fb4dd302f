#include "host/posix/posix_file.h"

#include <sys/mman.h>

#include <cerrno>
#include <csignal>

#include "host/host_file_size.h"
#include "host/posix/posix_dos_time.h"
#include "host/posix/posix_errors.h"
#include "host/posix/posix_view_guard.h"

namespace talvorin {

PosixFile::PosixFile(const PosixCalls& calls, int fd, AccessMode access, const struct stat& info)
    : HostFile(*this, access),
      calls_(calls),
      fd_(fd),
      disk_size_(static_cast<uint64_t>(info.st_size)) {}

PosixFile::~PosixFile() {
  if (fd_ >= 0) close();
}

FileError PosixFile::file_time(DosFileTime* time) {
  struct stat info {};
  if (calls_.fstat(fd_, &info) != 0) return dos_error_from_errno(errno);
  *time = dos_time_from_host(info.st_mtime);
  time->host_exact = exact_time_of(info.st_mtim);
  return kDosOk;
}

FileError PosixFile::host_status(FileStatus* status) {
  struct stat info {};
  if (calls_.fstat(fd_, &info) != 0) return dos_error_from_errno(errno);
  *status = status_from_stat(info);
  return kDosOk;
}

// The host's own time, when it is the one the words were made from.
bool PosixFile::host_time_of(DosFileTime time, struct timespec* host_time) {
  const struct timespec exact = host_time_of_exact(time.host_exact);
  if (time.host_exact != 0 && dos_time_from_host(exact.tv_sec) == time) {
    *host_time = exact;
    return true;
  }
  time_t seconds;
  if (!host_time_from_dos(time, &seconds)) return false;
  *host_time = {seconds, 0};
  return true;
}

FileError PosixFile::apply_time(const struct timespec& time) {
  struct timespec times[2] = {{0, UTIME_OMIT}, time};
  if (calls_.futimens(fd_, times) != 0) return dos_error_from_errno(errno);
  return kDosOk;
}

FileError PosixFile::host_size(uint64_t* size) {
  struct stat info {};
  if (calls_.fstat(fd_, &info) != 0) return dos_error_from_errno(errno);
  *size = static_cast<uint64_t>(info.st_size);
  return kDosOk;
}

// Some file systems (FUSE, network mounts) cannot map, and an unguarded
// view would end the process if the file were cut: either is a failure,
// and the view a copy.
FileError PosixFile::map(uint64_t size, MappedView* view) {
  const auto length = static_cast<size_t>(size);
  void* address = calls_.mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, 0);
  if (address == MAP_FAILED) return dos_error_from_errno(errno);
  const volatile std::sig_atomic_t* cut = guard_view(address, length);
  if (cut == nullptr) {
    calls_.munmap(address, length);
    return kDosGeneralFailure;
  }
  view_ = address;
  view_size_ = length;
  *view = {static_cast<const uint8_t*>(address), length, cut};
  return kDosOk;
}

void PosixFile::unmap() {
  if (view_ != nullptr) {
    end_guard(view_);
    calls_.munmap(view_, view_size_);
  }
  view_ = nullptr;
  view_size_ = 0;
}

FileError PosixFile::release() {
  // The descriptor is gone even when close fails (Linux), so no retry.
  const FileError error =
      calls_.close(fd_) != 0 && errno != EINTR ? dos_error_from_errno(errno) : kDosOk;
  fd_ = -1;
  return error;
}

FileError PosixFile::read_at(uint64_t offset, uint8_t* buffer, uint32_t count, uint32_t* done) {
  *done = 0;
  if (count == 0) return kDosOk;
  while (*done < count) {
    ssize_t n =
        calls_.pread(fd_, buffer + *done, count - *done, static_cast<off_t>(offset + *done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      valid_size_ = false;
      return dos_error_from_errno(errno);
    }
    if (n == 0) break;
    *done += static_cast<uint32_t>(n);
    // A short read that reaches the known size is the end of the file; no
    // further call is needed to hear it again.
    if (*done < count && valid_size_ && offset + *done >= disk_size_) break;
  }
  note_read(offset, count, *done, disk_size_, valid_size_);
  return kDosOk;
}

FileError PosixFile::write_at(uint64_t offset, const uint8_t* buffer, uint32_t count,
                              uint32_t* done) {
  *done = 0;
  FileError error = kDosOk;
  while (*done < count) {
    ssize_t n =
        calls_.pwrite(fd_, buffer + *done, count - *done, static_cast<off_t>(offset + *done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = dos_error_from_errno(errno);
      break;
    }
    // Nothing stored is the disk filling up; a short count is retried, and
    // the retry gives the reason.
    if (n == 0) {
      error = kDosDiskFull;
      break;
    }
    *done += static_cast<uint32_t>(n);
  }
  note_written(*done);
  note_write(offset, *done, error, disk_size_, valid_size_);
  return error;
}

FileError PosixFile::disk_size(uint64_t* size) {
  if (!valid_size_) {
    const FileError error = host_size(&disk_size_);
    if (error != kDosOk) return error;
    valid_size_ = true;
  }
  *size = disk_size_;
  return kDosOk;
}

}  // namespace talvorin
