#ifndef TALVORIN_DRIVER_RUN_RECORD_H_
#define TALVORIN_DRIVER_RUN_RECORD_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"
#include "dos/machine.h"
#include "dos/replace_folders.h"
#include "text/text.h"

namespace talvorin {

// A file as a run read it or left it: what the host knows it by, its size,
// its time as the host keeps it (FileStatus::written), and a digest of its
// bytes where its time could not tell a later change (file_digest.h).
struct FileRecord {
  FileIdentity identity;
  uint64_t size = 0;
  int64_t written = 0;
  std::optional<uint64_t> digest;
};

// What the last build of the database read.
struct BuildRecord {
  FileRecord pcboard_dat;
  FileRecord cnames;
};

// What the last run of one configuration file read and left: the key names
// the file (its folder as the host knows it, and its name), so that runs
// from any folder, and a file saved anew under the same name, find it.
struct MenuRecord {
  std::string key;
  FileRecord config;
  FileRecord table;  // identity and size: every run writes its header again
  FileRecord number_index;
  FileRecord name_index;
  FileRecord cnfn;
};

// The record of a database folder: the build's, and a menu's for each
// configuration file that uses the database, the latest first.
struct RunRecord {
  std::optional<BuildRecord> build;
  std::vector<MenuRecord> menus;
};

// The most menus a record keeps; the oldest goes first.
inline constexpr std::size_t kRecordedMenus = 8;

// The record's DOS name: TALVORIN.RUN in the database folder, named as the
// database's files are.
Text run_record_name();

// The record's text, and back; false for a text that is no record.
std::string format_run_record(const RunRecord& record);
bool parse_run_record(std::string_view text, RunRecord* record);

// Reads the record; false when there is none, or it cannot be read.
bool read_run_record(DosServices& dos, RunRecord* record);

// The key of the configuration file that name opens; empty when the host
// cannot tell its folder.
std::string menu_key(DosServices& dos, std::string_view name);

// What the host keeps of the file name stands for now; false when it has
// no such file.
bool record_of(DosServices& dos, std::string_view name, FileRecord* record);

// A file as it stands, told from a record of it: empty when it is the same
// file, else how it differs ("another size: 7674 bytes then, 7126 now"). The
// digest is taken only where record has one and the rest agrees.
std::string how_it_differs(DosServices& dos, std::string_view name, const FileRecord& was,
                           const FileRecord& now);

// Keeps what a run read and left, through the one replace rule: where it
// built, the build (none where its reads are not known), else the recorded
// build stays; and in place of the menu of key, its menu put first (none
// where what it left is not known), the other menus staying. Gives the DOS
// number of a failure. The record is made in the folders of the run
// (folders), which hold its folder already, and nothing of its replacing is
// said: it is the program's own file.
FileError update_run_record(Machine& machine, ReplaceFolders& folders, bool built,
                            const std::optional<BuildRecord>& build, const std::string& key,
                            const std::optional<MenuRecord>& menu);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_RUN_RECORD_H_
