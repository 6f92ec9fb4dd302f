#ifndef TALVORIN_DOS_REPLACEMENT_FILE_H_
#define TALVORIN_DOS_REPLACEMENT_FILE_H_

#include <span>
#include <string>
#include <string_view>

#include "dos/dos_services.h"
#include "dos/replace_folders.h"
#include "dos/replaced_file.h"
#include "dos/text_file.h"

namespace talvorin {

// The one way a file is replaced. The new file is written under a
// temporary name (~TVnnnnn.NEW) beside the file its target stands for, in
// a folder that folders holds (replace_folders.h), and moved over that file
// only when whole, so a reader of the target sees the old file or the whole
// new one. A symbolic link at the target stays one: the file it points to
// is replaced. Before the move the new file is given the old one's metadata
// (keep_metadata: owner, group, mode, extended attributes); a part it
// cannot be given is a note, never a failure. A file made where none stood
// takes the folder's (keep_metadata from the folder: on POSIX its owner,
// group and the mode of its files), and a note names the folder's owner
// where he can no longer replace it. An old file with other names (hard
// links) is replaced all the same, and a note says how many names keep its
// old contents. Unless moved in, the temporary is closed and removed when
// this goes, also when a run-time error unwinds the run.
class ReplacementFile {
 public:
  explicit ReplacementFile(ReplaceFolders& folders) : folders_(folders) {}
  ~ReplacementFile() { discard(); }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the temporary, a normal file, open for reading and writing.
  // Gives false and the DOS number (32 when another run holds the folder).
  bool create(std::string_view target, FileError* error);
  // The open temporary; 0 before create and after close.
  TextFile file() const { return file_; }
  // The target as given to create.
  const std::string& target() const { return target_; }
  // Its full DOS name, for writing it by name once closed.
  const std::string& temporary() const { return temporary_; }
  // Closes the temporary. A failing close can mean that buffered bytes were
  // lost: false and its DOS number.
  bool close(FileError* error);
  // The new file takes the metadata of source instead of the old file's,
  // also where no old file stands (a copy keeps its source's, as cp -p).
  void keep_metadata_of(std::string_view source) { metadata_source_ = source; }
  // Moves the closed temporary over the target, replacing it. Gives false
  // and the DOS number; the target then stays as it was.
  bool commit(FileError* error);
  // Closes and removes the temporary; the target stays as it was.
  void discard();

 private:
  friend FileError replace_together(std::span<ReplacementFile* const> files,
                                    ReplacementFile** failed);

  // Gives the temporary the metadata it is to keep, and notes what it could
  // not keep and the old file's other names.
  void take_over();
  // For replace_together: what writing over the old file in place meets (2:
  // there is none), then its metadata taken over and a name reserved for it.
  FileError prepare_aside();
  FileError move_aside();
  FileError move_in();
  void put_back();
  void finish();

  ReplaceFolders& folders_;
  std::string target_;  // as given, for the notes
  ReplacedFile replaced_;
  std::string temporary_;
  TextFile file_ = 0;
  std::string metadata_source_;
  std::string spare_;        // where the old file goes; empty when it stays
  bool spare_made_ = false;  // an empty file holds that name
  bool moved_aside_ = false;
  bool moved_in_ = false;
};

// Moves the closed temporaries of files over their targets as one. Only an
// old file that writing in place could have written over is replaced: any
// other ends this with the number that meets (5 for a folder or a read-only
// file) before anything moves. Each old file is moved aside (~TVnnnnn.OLD),
// the first file's first, its new file moved in last, and the others each
// aside and in between; then the old files are removed. A run stopped
// between leaves no file at the first target (the database's table, which
// the next run builds) beside new ones. A move that fails puts back what
// moved, by moves that need no descriptor: the old files over the new ones,
// a new one where none stood removed; an old file that cannot be put back
// stays under its moved-aside name, never removed. Gives the DOS number,
// and in *failed the file it was met on.
FileError replace_together(std::span<ReplacementFile* const> files, ReplacementFile** failed);

}  // namespace talvorin

#endif  // TALVORIN_DOS_REPLACEMENT_FILE_H_
