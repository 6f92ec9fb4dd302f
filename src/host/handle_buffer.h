#ifndef TALVORIN_HOST_HANDLE_BUFFER_H_
#define TALVORIN_HOST_HANDLE_BUFFER_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "dos/dos_services.h"

namespace talvorin {

// The 64 KiB buffer of one open DOS handle, the same on every host: reads,
// writes and seeks as unbuffered DOS calls would answer them, a few host
// calls per 64 KiB. Data written stays here until it is full, until a read
// or a write elsewhere in the file needs the disk, or until the host file
// calls flush; a failure then is reported by that call, and by every later
// write, since the file no longer holds what the program wrote.
//
// HostFile is the host's file; it gives the raw positional calls:
//   FileError read_at(uint64_t offset, uint8_t* buffer, uint32_t count, uint32_t* done);
//   FileError write_at(uint64_t offset, const uint8_t* buffer, uint32_t count, uint32_t* done);
//   FileError disk_size(uint64_t* size);  // the size on disk, unbuffered bytes aside
template <typename HostFile>
class HandleBuffer {
 public:
  static constexpr uint32_t kBufferSize = 64 * 1024;
  static constexpr uint64_t kLargestPosition = 0xFFFFFFFF;

  HandleBuffer(HostFile& file, AccessMode access)
      : file_(file), access_(access), buffer_(new uint8_t[kBufferSize]) {}

  bool can_read() const { return access_ != kWriteOnly; }
  bool can_write() const { return access_ != kReadOnly; }

  FileError read(void* buffer, uint32_t count, uint32_t* done) {
    *done = 0;
    if (!can_read()) return kDosAccessDenied;
    // The common case, a record or line read from a buffer that holds it.
    if (position_ >= buffer_start_ && position_ + count <= buffer_end()) {
      if (count > 0) std::memcpy(buffer, buffer_.get() + (position_ - buffer_start_), count);
      *done = count;
      position_ += count;
      return kDosOk;
    }
    return read_through(static_cast<uint8_t*>(buffer), count, done);
  }

  FileError write(const void* buffer, uint32_t count, uint32_t* done) {
    *done = 0;
    if (!can_write()) return kDosAccessDenied;
    if (write_error_ != kDosOk) return write_error_;
    if (count == 0) return kDosOk;
    if (position_ + count > kLargestPosition) return kDosDiskFull;
    const auto* data = static_cast<const uint8_t*>(buffer);
    bool fits = position_ >= buffer_start_ && position_ <= buffer_end() &&
                position_ + count <= buffer_start_ + kBufferSize;
    if (!fits || count >= kBufferSize) {
      FileError error = flush();
      if (error != kDosOk) return error;
      buffer_start_ = position_;
      buffer_length_ = 0;
    }
    if (count >= kBufferSize) {
      // Too big to buffer: straight to disk.
      FileError error = file_.write_at(position_, data, count, done);
      position_ += *done;
      return error;
    }
    buffer_write(data, count);
    *done = count;
    return kDosOk;
  }

  FileError seek(uint8_t origin, int32_t offset, uint32_t* position) {
    int64_t base;
    switch (origin) {
      case kSeekStart:
        base = 0;
        break;
      case kSeekCurrent:
        base = static_cast<int64_t>(position_);
        break;
      case kSeekEnd: {
        uint64_t end = 0;
        FileError error = file_.disk_size(&end);
        if (error != kDosOk) return error;
        base = static_cast<int64_t>(dirty() ? std::max(end, dirty_end_) : end);
        break;
      }
      default:
        return kDosInvalidFunction;
    }
    int64_t target = base + offset;
    if (target < 0 || target > static_cast<int64_t>(kLargestPosition)) return kDosNegativeSeek;
    position_ = static_cast<uint64_t>(target);
    *position = static_cast<uint32_t>(target);
    return kDosOk;
  }

  // Writes out what it holds for the close: the first failure to write
  // buffered bytes, now or before.
  FileError finish() {
    const FileError error = flush();
    return error != kDosOk ? error : write_error_;
  }

  // Writes out what the disk does not hold yet.
  FileError flush() {
    if (!dirty()) return kDosOk;
    uint32_t length = static_cast<uint32_t>(dirty_end_ - dirty_start_);
    uint32_t done = 0;
    FileError error =
        file_.write_at(dirty_start_, buffer_.get() + (dirty_start_ - buffer_start_), length, &done);
    dirty_start_ = dirty_end_ = 0;
    if (error != kDosOk) {
      // The program believes these bytes written; every later write and the
      // close say they are not.
      write_error_ = error;
      buffer_length_ = 0;
    }
    return error;
  }

 private:
  uint64_t buffer_end() const { return buffer_start_ + buffer_length_; }
  bool in_buffer(uint64_t offset) const { return offset >= buffer_start_ && offset < buffer_end(); }
  bool dirty() const { return dirty_end_ > dirty_start_; }

  FileError read_through(uint8_t* out, uint32_t count, uint32_t* done) {
    while (*done < count) {
      if (in_buffer(position_)) {
        uint32_t n =
            static_cast<uint32_t>(std::min<uint64_t>(count - *done, buffer_end() - position_));
        std::memcpy(out + *done, buffer_.get() + (position_ - buffer_start_), n);
        *done += n;
        position_ += n;
        continue;
      }
      // The disk must hold what was written before it is read again.
      FileError error = flush();
      if (error != kDosOk) return error;
      uint32_t left = count - *done;
      if (left >= kBufferSize) {
        uint32_t n = 0;
        error = file_.read_at(position_, out + *done, left, &n);
        *done += n;
        position_ += n;
        return error;
      }
      error = fill(position_);
      if (error != kDosOk) return error;
      if (!in_buffer(position_)) break;  // the end of the file
    }
    return kDosOk;
  }

  void buffer_write(const uint8_t* data, uint32_t count) {
    std::memcpy(buffer_.get() + (position_ - buffer_start_), data, count);
    uint64_t end = position_ + count;
    buffer_length_ = static_cast<uint32_t>(std::max(end, buffer_end()) - buffer_start_);
    dirty_start_ = dirty() ? std::min(dirty_start_, position_) : position_;
    dirty_end_ = std::max(dirty_end_, end);
    position_ = end;
  }

  FileError fill(uint64_t offset) {
    buffer_start_ = offset;
    buffer_length_ = 0;
    uint32_t done = 0;
    FileError error = file_.read_at(offset, buffer_.get(), kBufferSize, &done);
    if (error == kDosOk) buffer_length_ = done;
    return error;
  }

  HostFile& file_;
  AccessMode access_;
  uint64_t position_ = 0;
  // The buffer holds the file's bytes from buffer_start_ on, as read from
  // disk or written by the program; [dirty_start_, dirty_end_) is not on
  // disk yet.
  std::unique_ptr<uint8_t[]> buffer_;
  uint64_t buffer_start_ = 0;
  uint32_t buffer_length_ = 0;
  uint64_t dirty_start_ = 0;
  uint64_t dirty_end_ = 0;
  FileError write_error_ = kDosOk;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_HANDLE_BUFFER_H_
