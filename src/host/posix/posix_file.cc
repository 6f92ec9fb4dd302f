#include "host/posix/posix_file.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "host/host_file_size.h"
#include "host/posix/posix_dos_time.h"
#include "host/posix/posix_errors.h"
#include "host/posix/posix_view_guard.h"

namespace talvorin {
namespace {

constexpr uint64_t kLargestPosition = HandleBuffer<PosixFile>::kLargestPosition;

}  // namespace

PosixFile::PosixFile(const PosixCalls& calls, int fd, AccessMode access, const struct stat& info)
    : calls_(calls),
      fd_(fd),
      disk_size_(static_cast<uint64_t>(info.st_size)),
      buffer_(*this, access) {}

PosixFile::~PosixFile() {
  if (fd_ >= 0) close();
}

FileError PosixFile::get_time(DosFileTime* time) {
  FileError error = buffer_.flush();
  if (error != kDosOk) return error;
  struct stat info {};
  if (calls_.fstat(fd_, &info) != 0) return dos_error_from_errno(errno);
  *time = dos_time_from_host(info.st_mtime);
  time->host_exact = exact_time_of(info.st_mtim);
  return kDosOk;
}

FileError PosixFile::set_time(DosFileTime time) {
  FileError error = buffer_.flush();
  if (error != kDosOk) return error;
  // The host's own time, when it is the one the words were made from.
  struct timespec exact = host_time_of_exact(time.host_exact);
  if (time.host_exact != 0 && dos_time_from_host(exact.tv_sec) == time) {
    time_ = exact;
  } else {
    time_t seconds;
    if (!host_time_from_dos(time, &seconds)) return kDosGeneralFailure;
    time_ = {seconds, 0};
  }
  time_set_ = true;
  written_since_time_set_ = false;
  return apply_time();
}

FileError PosixFile::apply_time() {
  struct timespec times[2] = {{0, UTIME_OMIT}, time_};
  if (calls_.futimens(fd_, times) != 0) return dos_error_from_errno(errno);
  return kDosOk;
}

FileError PosixFile::map_view(MappedView* view) {
  *view = MappedView{};
  if (!buffer_.can_read()) return kDosAccessDenied;
  FileError error = buffer_.flush();
  if (error != kDosOk) return error;
  release_view();
  struct stat info {};
  if (calls_.fstat(fd_, &info) != 0) return dos_error_from_errno(errno);
  if (info.st_size == 0) return kDosOk;
  if (static_cast<uint64_t>(info.st_size) > kLargestPosition) return kDosNotEnoughMemory;
  size_t length = static_cast<size_t>(info.st_size);
  void* address = calls_.mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, 0);
  if (address != MAP_FAILED) {
    if (const volatile std::sig_atomic_t* cut = guard_view(address, length)) {
      view_ = address;
      view_size_ = length;
      *view = {static_cast<const uint8_t*>(address), length, cut};
      return kDosOk;
    }
    calls_.munmap(address, length);
  }
  // Some file systems (FUSE, network mounts) cannot map, and an unguarded
  // view would end the process if the file were cut: read a copy.
  error = read_copy(length);
  if (error != kDosOk) return error;
  view->data = copy_.data();
  view->size = copy_.size();
  return kDosOk;
}

FileError PosixFile::read_copy(size_t length) {
  try {
    copy_.resize(length);
  } catch (const std::bad_alloc&) {
    return kDosNotEnoughMemory;
  }
  uint32_t done = 0;
  FileError error = read_at(0, copy_.data(), static_cast<uint32_t>(length), &done);
  copy_.resize(error == kDosOk ? done : 0);
  copy_.shrink_to_fit();
  return error;
}

void PosixFile::release_view() {
  if (view_ != nullptr) {
    end_guard(view_);
    calls_.munmap(view_, view_size_);
  }
  view_ = nullptr;
  view_size_ = 0;
  copy_.clear();
  copy_.shrink_to_fit();
}

FileError PosixFile::close() {
  FileError error = buffer_.flush();
  if (error == kDosOk) error = buffer_.write_error();
  // Writing sets the time of last write; the time the program set wins.
  if (time_set_ && written_since_time_set_) {
    FileError time_error = apply_time();
    if (error == kDosOk) error = time_error;
  }
  release_view();
  // The descriptor is gone even when close fails (Linux), so no retry.
  if (calls_.close(fd_) != 0 && errno != EINTR && error == kDosOk) {
    error = dos_error_from_errno(errno);
  }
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
  if (*done > 0) written_since_time_set_ = true;
  note_write(offset, *done, error, disk_size_, valid_size_);
  return error;
}

FileError PosixFile::disk_size(uint64_t* size) {
  if (!valid_size_) {
    struct stat info {};
    if (calls_.fstat(fd_, &info) != 0) return dos_error_from_errno(errno);
    disk_size_ = static_cast<uint64_t>(info.st_size);
    valid_size_ = true;
  }
  *size = disk_size_;
  return kDosOk;
}

}  // namespace talvorin
