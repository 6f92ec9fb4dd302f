#ifndef TALVORIN_DATABASE_DATABASE_FILE_H_
#define TALVORIN_DATABASE_DATABASE_FILE_H_

#include <cstdint>

#include "dos/dos_services.h"

namespace talvorin {

// An open table or index file. Reads and writes go through the DOS services
// at byte positions; a DOS failure raises its number as the run-time error.
// The file's position is remembered, so that reading or writing on where the
// last call ended costs no seek.
class DatabaseFile {
 public:
  DatabaseFile(DosServices& dos, DosHandle handle) : dos_(&dos), handle_(handle) {}

  DosServices& dos() const { return *dos_; }

  // Reads up to count bytes at position; gives how many the file held.
  uint32_t read_at(uint64_t position, void* buffer, uint32_t count);
  void write_at(uint64_t position, const void* data, uint32_t count);
  // The file's size in bytes.
  uint32_t size();

  // The length bytes at position, blanks for whatever lies beyond the end of
  // the file. Points into a mapped view of the file when the host offers one,
  // else into scratch, which holds at least length bytes.
  const uint8_t* record_at(uint64_t position, uint16_t length, uint8_t* scratch) {
    // Inline for the walks and index checks, which ask for every record.
    if (view_state_ == ViewState::mapped && position + length <= view_.size) {
      return view_.data + position;
    }
    return record_outside_view(position, length, scratch);
  }

  // Whether the host found the view cut: another program shortened the file
  // while it was mapped, and bytes of the view read as zeros since. Stays
  // true once seen, through later views and the close.
  bool view_cut();

  // A hint that the bytes at position will be read soon; nothing without a
  // mapped view.
  void prefetch(uint64_t position) const {
    if (view_state_ == ViewState::mapped && position < view_.size) {
      __builtin_prefetch(view_.data + position);
    }
  }

  // Releases the handle; gives the DOS number of a failure, 0 else.
  DosError close();

 private:
  enum class ViewState : uint8_t { unmapped, mapped, unavailable };

  void seek_to(uint64_t position);
  bool view_holds(uint64_t position, uint16_t length);
  const uint8_t* record_outside_view(uint64_t position, uint16_t length, uint8_t* scratch);

  DosServices* dos_;
  DosHandle handle_;
  bool position_known_ = false;
  uint64_t position_ = 0;
  ViewState view_state_ = ViewState::unmapped;
  MappedView view_;
  bool cut_ = false;
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_DATABASE_FILE_H_
