#ifndef TALVORIN_HOST_HANDLE_TABLE_H_
#define TALVORIN_HOST_HANDLE_TABLE_H_

#include <cstddef>
#include <memory>
#include <vector>

#include "dos/dos_services.h"

namespace talvorin {

// The open files of a host's DOS services by handle, the same on every host:
// handles are small numbers from 5 up (0 to 4 are DOS's standard handles),
// the lowest free one first; once every handle below kHandleLimit is taken,
// the next open gives 4.
template <typename File>
class HandleTable {
 public:
  static constexpr TextFile kFirstHandle = 5;
  static constexpr TextFile kHandleLimit = 255;

  bool has_room() const { return open_count() < kHandleLimit - kFirstHandle; }

  // Takes the file; its handle. The caller has asked has_room first.
  TextFile add(std::unique_ptr<File> file) {
    std::size_t slot = 0;
    while (slot < files_.size() && files_[slot] != nullptr) ++slot;
    if (slot == files_.size()) files_.emplace_back();
    files_[slot] = std::move(file);
    return static_cast<TextFile>(kFirstHandle + slot);
  }

  // The file of an open handle; null for any other number.
  File* find(TextFile handle) const {
    if (handle < kFirstHandle || static_cast<std::size_t>(handle - kFirstHandle) >= files_.size()) {
      return nullptr;
    }
    return files_[handle - kFirstHandle].get();
  }

  // Frees the handle of an open file, dropping the file.
  void remove(TextFile handle) { files_[handle - kFirstHandle].reset(); }
  // Drops every open file.
  void clear() { files_.clear(); }

  int open_count() const {
    int count = 0;
    for (const auto& file : files_) count += file != nullptr;
    return count;
  }

 private:
  // Index: handle - kFirstHandle; null for a free handle.
  std::vector<std::unique_ptr<File>> files_;
};

}  // namespace talvorin

#endif  // TALVORIN_HOST_HANDLE_TABLE_H_
