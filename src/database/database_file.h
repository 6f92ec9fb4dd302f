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
  DatabaseFile(DosServices& dos, TextFile handle) : dos_(&dos), handle_(handle) {}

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
    if (view_state_ == ViewState::kMapped && position + length <= view_.size) {
      return view_.data + position;
    }
    return record_outside_view(position, length, scratch);
  }

  // From now on, watches for changes that another program makes to the file
  // (where the host's locks cannot keep other programs out): a view the host
  // found cut short, whose bytes past the cut read as zeros, or a time of
  // the file other than the one it has now (the rest of the page a cut falls
  // in reads as zeros with no mark; a pack or a restore changes bytes). The
  // program's own writes change the time too: it is taken again when the
  // file is next mapped.
  void watch_for_changes();
  // Whether another program changed the file while watched. Stays true once
  // seen; from then on write_at raises kDosReadFault instead of writing over
  // the other program's change.
  bool changed_elsewhere() {
    // Inline for write_at: a build writes every record before any view shows
    // whether another program can change the file.
    if (changed_ || !watched_ || !may_change_) return changed_;
    return look_for_changes();
  }

  // A hint that the bytes at position will be read soon; nothing without a
  // mapped view.
  void prefetch(uint64_t position) const {
    if (view_state_ == ViewState::kMapped && position < view_.size) {
      __builtin_prefetch(view_.data + position);
    }
  }

  // Releases the handle; gives the DOS number of a failure, 0 else.
  FileError close();

 private:
  enum class ViewState : uint8_t { kUnmapped, kMapped, kUnavailable };

  void seek_to(uint64_t position);
  bool look_for_changes();
  bool view_holds(uint64_t position, uint16_t length);
  const uint8_t* record_outside_view(uint64_t position, uint16_t length, uint8_t* scratch);

  DosServices* dos_;
  TextFile handle_;
  bool position_known_ = false;
  uint64_t position_ = 0;
  ViewState view_state_ = ViewState::kUnmapped;
  MappedView view_;
  bool watched_ = false;
  bool may_change_ = false;  // a view has shown that other programs can change the file
  bool time_known_ = false;
  DosFileTime time_;  // the file's time when watched, or last mapped after a write
  bool changed_ = false;
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_DATABASE_FILE_H_
