#ifndef TALVORIN_DOS_REPLACE_FOLDERS_H_
#define TALVORIN_DOS_REPLACE_FOLDERS_H_

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/machine.h"
#include "dos/old_file.h"
#include "dos/temporary_name.h"

namespace talvorin {

// The folders where one stage makes the temporary files of the files it
// replaces (replacement_file.h), and the stage's voice for what replacing
// shows. A folder is held from the first temporary made in it until this
// goes: locked (lock_directory), so that no other run, of either program,
// makes or removes temporaries there meanwhile; a second run meets 32. At
// its first lock a folder is tidied: the new files that stopped runs were
// making there (~TVnnnnn.NEW) are removed, and each old file they had moved
// aside (~TVnnnnn.OLD) is named in a note, never removed, with what the
// stage's looker tells of it (old_file.h): whether it may go back.
class ReplaceFolders {
 public:
  // Takes one line of the host's voice, without its line end.
  using NoteSink = std::function<void(std::string_view line)>;

  ReplaceFolders(DosServices& dos, NoteSink note, OldFileLooker look = look_at_old_file);
  // Notes go to the machine's console (print_note).
  explicit ReplaceFolders(Machine& machine, OldFileLooker look = look_at_old_file);
  // Lets every folder go.
  ~ReplaceFolders();
  ReplaceFolders(const ReplaceFolders&) = delete;
  ReplaceFolders& operator=(const ReplaceFolders&) = delete;

  DosServices& dos() { return dos_; }

  // Makes a new file of a free name of kind in directory (a DOS directory
  // name as directory_of gives it), holding the folder from now on, and
  // gives its handle and full name. The same folder under another name is
  // held once. Gives the DOS number: 32 when another run holds the folder.
  FileError create(std::string_view directory, TemporaryKind kind, TextFile* handle,
                   std::string* name);
  // Tidies directory when no other run holds it, and lets it go at once: for
  // a folder the stage only reads from. Failures are passed over.
  void tidy_if_free(std::string_view directory);
  // One line for the sysop, through the sink.
  void note(std::string_view line) { note_(line); }

 private:
  struct Folder {
    std::string directory;  // as first given
    FileIdentity identity;  // device 0 and file 0 where the host gave none
    TextFile lock = 0;
    std::set<uint32_t> taken;  // numbers in use there
    uint32_t next = 0;
  };

  // The folder held for directory, locked and tidied on the first call;
  // null and the DOS number when it cannot be had.
  Folder* hold(std::string_view directory, FileError* error);
  FileIdentity identity_of(std::string_view directory);
  void tidy(std::string_view directory, std::set<uint32_t>* taken);

  DosServices& dos_;
  NoteSink note_;
  OldFileLooker look_;
  std::vector<Folder> folders_;
};

// What stopped runs left in a folder: the full DOS names of the files they
// were making and of the old files they had moved aside.
struct Leftovers {
  std::vector<std::string> being_made;
  std::vector<std::string> moved_aside;
};

// Finds what stopped runs left in directory (a DOS directory name as
// directory_of gives it), changing nothing and taking no lock: while
// another run holds the folder, its own temporaries are among them. Gives
// the DOS number of find_files.
FileError find_leftovers(DosServices& dos, std::string_view directory, Leftovers* found);

}  // namespace talvorin

#endif  // TALVORIN_DOS_REPLACE_FOLDERS_H_
