#ifndef TALVORIN_DOS_DRY_RUN_DOS_H_
#define TALVORIN_DOS_DRY_RUN_DOS_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/dos_services_wrapper.h"

namespace talvorin {

// The DOS services of a run that must change nothing: every file is read
// from the target as the run would read it, and everything the run writes,
// creates, moves or removes is kept in memory, so that later calls of the
// run see its own changes while the target sees only reads. Where the run
// would change the target, the target's answer is foretold from what it
// says without trying: a DOS read-only file, no regular file or a folder
// this user may not change refuses a change by name with 5 (writing in
// place also a file this user may not write), a missing folder with 3, a
// name already taken (a folder too) a creation of a new file with 80, a
// file that another program holds in a sharing mode that refuses the
// change with 32 (asked by an open for reading in that mode, closed again
// at once); a directory lock meets 32 where another run holds the folder
// now (locate), 5 where a folder stands at the name of its lock file, and
// otherwise keeps nothing out and leaves nothing behind. Where the run
// waits (set_wait), a refusal that waiting meets is waited for in vain: it
// is given at once, and kept among the events. What a new file's metadata
// would be is the target's foretelling (foretell_metadata). What cannot be
// foretold (a full disk, a move another program refuses at its moment) is
// not. A handle the run holds keeps the target's open until the run closes
// it, so that a view of the file stays valid and its sharing mode keeps
// others out as the run's would.
class DryRunDos : public DosServicesWrapper {
 public:
  // What the run asked of the disk, in its order, for --check's account.
  struct Event {
    enum class What : uint8_t {
      kRead,     // opened for reading
      kOpened,   // opened for writing
      kMissing,  // looked for (find_first), not found
      kMade,     // created (to, for a file made by a name of its own)
      kMoved,    // moved from name over to (replaced: a file stood there)
      kRemoved,
      kHeld,    // a folder's lock
      kWaited,  // a wait the run would make, up to seconds, in vain
      kGiven,   // the metadata a new file would get (given), from to
    };
    What what = What::kRead;
    std::string name;  // as the run named it
    FileError error = kDosOk;
    std::string to;         // kMoved: where to; kGiven: where from
    bool replaced = false;  // kMoved: a file stood at to
    std::string given;      // kGiven: the host's words, with lost
    uint8_t lost = 0;
    uint32_t seconds = 0;  // kWaited
  };

  explicit DryRunDos(DosServices& target) : DosServicesWrapper(target) {}
  ~DryRunDos() override;
  DryRunDos(const DryRunDos&) = delete;
  DryRunDos& operator=(const DryRunDos&) = delete;

  FileError open(std::string_view name, uint8_t mode, TextFile* handle) override;
  FileError create(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError create_new(std::string_view name, uint8_t attribute, TextFile* handle) override;
  FileError close(TextFile handle) override;
  FileError read(TextFile handle, void* buffer, uint32_t count, uint32_t* done) override;
  FileError write(TextFile handle, const void* buffer, uint32_t count, uint32_t* done) override;
  FileError seek(TextFile handle, uint8_t origin, int32_t offset, uint32_t* position) override;
  FileError remove(std::string_view name) override;
  FileError replace(std::string_view from, std::string_view to) override;
  FileError lock_directory(std::string_view directory, TextFile* handle) override;
  FileError find_first(std::string_view name, uint8_t attribute) override;
  FileError find_files(std::string_view pattern, std::vector<std::string>* names) override;
  FileError get_attributes(std::string_view name, uint8_t* attributes) override;
  FileError get_time(TextFile handle, DosFileTime* time) override;
  FileError set_time(TextFile handle, DosFileTime time) override;
  FileError map_view(TextFile handle, MappedView* view) override;
  FileError identify(std::string_view name, FileIdentity* identity) override;
  FileError status(TextFile handle, FileStatus* status) override;
  FileError status_of(std::string_view name, FileStatus* status) override;
  FileError keep_metadata(std::string_view from, std::string_view to, uint8_t* lost) override;
  // Nothing is waited for: a wait is an event, and kept for the words of
  // the refusal after it.
  void set_wait(uint32_t seconds) override { wait_seconds_ = seconds; }
  uint32_t wait_seconds() const override { return wait_seconds_; }
  // True names, the version, the date, drives and locate are the target's.

  const std::vector<Event>& events() const { return events_; }
  // The bytes the run wrote, which the disk must hold.
  uint64_t bytes_written() const { return bytes_written_; }

 private:
  struct MemoryFile {
    std::string bytes;
    DosFileTime time;
    uint8_t attributes = 0;
  };
  // A name whose file the run has changed: the file it holds now (in
  // memory, or a target file moved there), or none (removed, moved away).
  struct Entry {
    std::shared_ptr<MemoryFile> file;
    std::string target_name;  // a target file moved to this name
  };
  struct Open {
    std::string key;
    std::shared_ptr<MemoryFile> file;  // null while the target's handle serves
    TextFile target = 0;
    uint32_t position = 0;
    bool writable = false;
    std::string view;  // what map_view showed last
  };

  // The name's key: its true name on the target, else the name as given.
  FileError key_of(std::string_view name, std::string* key);
  // The entry of key; null when the run has not changed that name.
  Entry* entry(const std::string& key);
  bool exists(const std::string& key, std::string_view name);
  // 0 when the target holds a file at name, else why not.
  FileError target_file(std::string_view name);
  // 0 when the target would let this user make a file at name.
  FileError may_make(std::string_view name);
  // 0 when the target would let the run write its file at name; 5 for a
  // read-only file, no regular file, or one this user may not write.
  FileError may_write(std::string_view name);
  // 0 when the target would let the run remove its file at name or move
  // another over it: no DOS read-only file nor anything but a file, a
  // folder that lets this user change its names, and no other program
  // holding the file.
  FileError may_change(std::string_view name);
  // 32 where another program holds the file in a mode that refuses a change.
  FileError held_by_another(std::string_view name);
  // A refusal of another program, 32, after the wait the run would make.
  FileError waited(std::string_view name, FileError error);
  void add_event(Event event) { events_.push_back(std::move(event)); }
  void add_event(Event::What what, std::string_view name, FileError error) {
    Event event;
    event.what = what;
    event.name = name;
    event.error = error;
    add_event(std::move(event));
  }
  FileError make(const std::string& key, uint8_t attribute, TextFile* handle);
  // The services themselves, which the public ones keep events of.
  FileError open_file(std::string_view name, uint8_t mode, TextFile* handle);
  FileError create_file(std::string_view name, uint8_t attribute, TextFile* handle, bool only_new);
  void made(std::string_view name, FileError error);
  FileError remove_file(std::string_view name);
  FileError move_file(std::string_view from, std::string_view to);
  FileError lock_folder(std::string_view directory, TextFile* handle);
  FileError find_file(std::string_view name, uint8_t attribute);
  TextFile add(Open open);
  static FileStatus memory_status(const MemoryFile& file);
  // Turns a handle on a target file into one on its copy in memory.
  FileError copy_into_memory(Open& open);

  std::map<std::string, Entry> entries_;
  std::map<TextFile, Open> handles_;
  TextFile next_handle_ = 5;
  uint32_t wait_seconds_ = 0;
  std::vector<Event> events_;
  uint64_t bytes_written_ = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_DOS_DRY_RUN_DOS_H_
