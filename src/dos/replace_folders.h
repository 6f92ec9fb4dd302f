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
#include "dos/note.h"
#include "dos/old_file.h"
#include "dos/temporary_name.h"

namespace talvorin {

// The folders where a run makes the temporary files of the files it
// replaces (replacement_file.h), and its voice for what replacing shows. A
// folder is held from the first temporary made in it (or from hold_all)
// until this goes: locked (lock_directory), so that no other run, of either
// program, makes or removes temporaries there meanwhile; a second run meets
// 32. At its first lock a folder is tidied: the new files that stopped runs
// were making there (~TVnnnnn.NEW) are removed, and each old file they had
// moved aside (~TVnnnnn.OLD) is named in a note, never removed, with what
// the looker tells of it (old_file.h): whether it may go back.
//
// A run that waits for locks (set_wait) must never hold one that the run it
// waits for waits for. So the folders of every file a run may replace are
// planned, and the first folder it holds holds all of them, in one order
// that every run takes; a stage that opens the table holds them before.
class ReplaceFolders {
 public:
  // Takes each note of what replacing shows.
  using NoteSink = std::function<void(const Note& note)>;

  ReplaceFolders(DosServices& dos, NoteSink note, OldFileLooker look = look_at_old_file);
  // Notes go to the machine's console.
  explicit ReplaceFolders(Machine& machine, OldFileLooker look = look_at_old_file);
  // Lets every folder go.
  ~ReplaceFolders();
  ReplaceFolders(const ReplaceFolders&) = delete;
  ReplaceFolders& operator=(const ReplaceFolders&) = delete;

  DosServices& dos() { return dos_; }

  // The files the run may replace, by their DOS names: the first folder
  // held holds the folders of all of them (hold_all). Their folders are
  // found now, a folder under two names once; one whose name cannot be
  // followed is passed over.
  void plan(const std::vector<std::string>& files);
  // Holds the planned folders now, in the order of what the host knows each
  // by (by name where it gives nothing); a folder that is not there (3) is
  // passed over. Held folders stay held. Gives the DOS number of a lock that
  // cannot be had (32: another run holds it), and then holds none of those
  // it took; that refusal stands until the next plan, so that a run waits
  // for another run's lock once.
  FileError hold_all();
  // A planned file in the folder whose lock hold_all could not have (its
  // DOS name as plan was given it), for the explanation of the refusal;
  // empty where none was refused.
  const std::string& refused_file() const { return refused_file_; }
  // Holds directory as the folder of a file about to be made there: 5 where
  // no file in it can replace another or be removed (a read-only folder:
  // append-only or immutable on Linux), before anything is made in it.
  FileError prepare(std::string_view directory);

  // Makes a new file of a free name of kind in directory (a DOS directory
  // name as directory_of gives it), holding the folder from now on, and
  // gives its handle and full name. The same folder under another name is
  // held once. Gives the DOS number: 32 when another run holds the folder.
  FileError create(std::string_view directory, TemporaryKind kind, TextFile* handle,
                   std::string* name);
  // One note for the sysop, through the sink.
  void note(const Note& said) { note_(said); }
  // Puts note in the sink's place and gives the sink it replaces: for a
  // file of the program's own, whose replacing the sysop need not hear of.
  NoteSink exchange_note(NoteSink note) {
    std::swap(note, note_);
    return note;
  }

 private:
  struct Folder {
    std::string directory;  // as first given
    FileIdentity identity;  // device 0 and file 0 where the host gave none
    TextFile lock = 0;
    std::set<uint32_t> taken;  // numbers in use there
    uint32_t next = 0;
    bool replaceable = false;  // found fit for replacing files in
  };

  // The folder held for directory, locked and tidied on the first call
  // (after the planned ones); null and the DOS number when it cannot be had.
  Folder* hold(std::string_view directory, FileError* error);
  // hold, and then the check of prepare.
  Folder* prepared(std::string_view directory, FileError* error);
  Folder* held(std::string_view directory, const FileIdentity& identity);
  FileIdentity identity_of(std::string_view directory);
  void tidy(Folder& folder);

  DosServices& dos_;
  NoteSink note_;
  OldFileLooker look_;
  std::vector<Folder> folders_;
  struct Planned {
    std::string directory;
    FileIdentity identity;
    std::string file;  // the first planned file there
  };
  std::vector<Planned> planned_;
  bool planned_held_ = false;
  FileError refused_ = kDosOk;  // the planned folders' lock, refused
  std::string refused_file_;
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
