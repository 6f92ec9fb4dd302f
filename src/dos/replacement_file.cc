/*
 * Puts a new file in the place of an old one by way of a temporary in the same folder, for one
 * file or for several that must change together. One file goes through create, close and commit.
 * Several, once created and closed, go to replace_together, which prepares each, moves old files
 * aside and new ones in, and then finishes or puts all back. A filled temporary_ means a new file
 * not yet in place, spare_ is the name for the old one, and moved_aside_ and moved_in_ tell
 * put_back what to undo.
 */
#include "dos/replacement_file.h"

#include "dos/dos_name.h"
#include "dos/replace_notes.h"

namespace talvorin {

bool ReplacementFile::create(std::string_view target, FileError* error) {
  // An earlier file that was never committed goes first, or its temporary would stay behind once
  // its name is overwritten.
  discard();
  target_ = target;
  *error = find_replaced_file(folders_.dos(), target, &replaced_);
  if (*error == kDosOk) {
    *error =
        folders_.create(replaced_.directory.view(), TemporaryKind::kBeingMade, &file_, &temporary_);
  }
  if (*error != kDosOk) {
    file_ = 0;
    temporary_.clear();
    return false;
  }
  return true;
}

bool ReplacementFile::close(FileError* error) {
  if (file_ == 0) return true;
  FileError closed = folders_.dos().close(file_);
  // The handle is given up even when closing fails, so it is not closed twice; temporary_ stays,
  // and discard can still remove the file.
  file_ = 0;
  if (closed == kDosOk) return true;
  *error = closed;
  return false;
}

// Must run before the move, while the old file still stands at its name to be read. Whatever fails
// here becomes a note and does not stop the replacing.
void ReplacementFile::take_over() {
  DosServices& dos = folders_.dos();
  const std::string_view old_file = replaced_.true_name.view();
  FileIdentity identity;
  const bool exists = dos.identify(old_file, &identity) == kDosOk;
  if (exists && identity.links > 1) {
    folders_.note(other_names_note(dos, target_, identity.links - 1));
  }
  uint8_t lost = 0;
  if (!exists && metadata_source_.empty()) {
    // Made where none stood: the folder says whose it is.
    dos.keep_metadata(folder_itself(replaced_.directory.view()), temporary_, &lost);
    if ((lost & kFolderOwnerShutOut) != 0) folders_.note(shut_out_note(dos, target_));
    return;
  }
  const std::string_view source = metadata_source_.empty() ? old_file : metadata_source_;
  FileError error = dos.keep_metadata(source, temporary_, &lost);
  if (error != kDosOk || lost != 0) {
    folders_.note(metadata_note(dos, target_, metadata_source_, lost, error));
  }
}

bool ReplacementFile::commit(FileError* error) {
  // The new file must exist and be closed. After a failed move temporary_ is kept, so discard can
  // remove it.
  if (temporary_.empty() || file_ != 0) {
    *error = kDosInvalidHandle;
    return false;
  }
  take_over();
  FileError moved = folders_.dos().replace(temporary_, replaced_.true_name.view());
  if (moved != kDosOk) {
    *error = moved;
    return false;
  }
  temporary_.clear();
  return true;
}

void ReplacementFile::discard() {
  DosServices& dos = folders_.dos();
  if (file_ != 0) dos.close(file_);
  file_ = 0;
  if (!temporary_.empty()) dos.remove(temporary_);
  temporary_.clear();
}

FileError ReplacementFile::prepare_aside() {
  if (temporary_.empty() || file_ != 0) return kDosInvalidHandle;
  DosServices& dos = folders_.dos();
  TextFile handle = 0;
  // This open is a test: a file that cannot be opened for writing by this run alone is refused
  // before anything has been moved.
  FileError error = dos.open(replaced_.true_name.view(), kReadWriteDenyAll, &handle);
  if (error == kDosFileNotFound) {
    // With no old file spare_ stays empty, and move_aside then has nothing to do.
    take_over();
    return kDosOk;
  }
  if (error != kDosOk) return error;
  dos.close(handle);
  take_over();
  error = folders_.create(replaced_.directory.view(), TemporaryKind::kMovedAside, &handle, &spare_);
  if (error != kDosOk) return error;
  dos.close(handle);
  // The old file goes to the name while it is free: a host that moves a
  // file over another first writes it out (ext4 does), and waiting for that
  // made moving the old table the slowest step of a rebuild. Should the
  // removal fail, the move goes over the empty file instead.
  spare_made_ = dos.remove(spare_) != kDosOk;
  return kDosOk;
}

FileError ReplacementFile::move_aside() {
  if (spare_.empty()) return kDosOk;
  FileError error = folders_.dos().replace(replaced_.true_name.view(), spare_);
  if (error == kDosOk) moved_aside_ = true;
  return error;
}

FileError ReplacementFile::move_in() {
  FileError error = folders_.dos().replace(temporary_, replaced_.true_name.view());
  if (error != kDosOk) return error;
  moved_in_ = true;
  // The name no longer belongs to a temporary, so a later discard must not try to remove it.
  temporary_.clear();
  return kDosOk;
}

// Moves between true names, which need no descriptor, so running out of
// them does not stop it.
void ReplacementFile::put_back() {
  DosServices& dos = folders_.dos();
  if (moved_aside_) {
    // Moving the old file back also overwrites a new one already moved in, so one move undoes both
    // steps. If it fails, spare_ and moved_aside_ are kept, and the old file is not removed.
    if (dos.replace(spare_, replaced_.true_name.view()) == kDosOk) {
      moved_aside_ = false;
      moved_in_ = false;
    }
  } else if (moved_in_ && dos.remove(replaced_.true_name.view()) == kDosOk) {
    moved_in_ = false;
  }
  // A reserved name that was never used holds nothing.
  if (!moved_aside_ && spare_made_) dos.remove(spare_);
  if (!moved_aside_) {
    spare_.clear();
    spare_made_ = false;
  }
}

void ReplacementFile::finish() {
  if (moved_aside_) folders_.dos().remove(spare_);
  moved_aside_ = false;
  moved_in_ = false;
  spare_made_ = false;
  spare_.clear();
}

FileError replace_together(std::span<ReplacementFile* const> files, ReplacementFile** failed) {
  *failed = nullptr;
  if (files.empty()) return kDosOk;
  for (ReplacementFile* file : files) {
    if (FileError error = file->prepare_aside()) {
      // Files not yet prepared have nothing to undo, so all can be passed through.
      for (ReplacementFile* prepared : files) prepared->put_back();
      *failed = file;
      return error;
    }
  }
  // The first file leaves first and comes back last. For A, B and C the order is A out, B out, B
  // in, C out, C in, A in, so while old and new are mixed no file stands at A's name.
  ReplacementFile& first = *files.front();
  FileError error = first.move_aside();
  *failed = &first;
  for (std::size_t i = 1; i < files.size() && error == kDosOk; ++i) {
    *failed = files[i];
    error = files[i]->move_aside();
    if (error == kDosOk) error = files[i]->move_in();
  }
  if (error == kDosOk) {
    *failed = &first;
    error = first.move_in();
  }
  if (error != kDosOk) {
    for (ReplacementFile* file : files) file->put_back();
    return error;
  }
  *failed = nullptr;
  // Old files are removed only once every new one is in place, since until then put_back needs
  // them.
  for (ReplacementFile* file : files) file->finish();
  return kDosOk;
}

}  // namespace talvorin
