#ifndef TALVORIN_TESTS_SUPPORT_FAILURE_MODEL_H_
#define TALVORIN_TESTS_SUPPORT_FAILURE_MODEL_H_

#include <cstddef>
#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "support/call_trace.h"

namespace talvorin {

// What a file is to the sweep board's run.
enum class FileRole {
  kNone,           // calls without a file (version, today, map_drive)
  kConfig,         // BOARD.CFG
  kPcboardDat,     // PCB\PCBOARD.DAT
  kCnames,         // PCB\CNAMES.@@@
  kTable,          // DB\CNAMES.DBF, or a file that becomes it
  kIndex,          // DB\CN_NUMB.FDX, DB\CN_NAME.FDX, or a file that becomes one
  kCnfn,           // GEN\CNFN.TXT
  kBackup,         // GEN\CNFN.BAK
  kCnfnTemporary,  // any other file in GEN: the new display file before it is in place
  kFolder,         // DB or GEN itself, or a pattern of the files in it
  kRecord,         // DB\TALVORIN.RUN, or a file that becomes it
  kUnknown,
};

const char* file_role_name(FileRole role);

// The DOS error numbers one sweep gives failing calls: a number that fits
// each service, the opens' being the one that varies.
struct FaultNumbers {
  FileError open = kDosFileNotFound;  // open, create, create_new
  FileError every = 0;                // when set, the number of every service
  FileError for_service(DosService service) const;
};

// What the program is to do, by its documented behaviour, when one call
// fails.
struct Reaction {
  enum Kind {
    kIgnored,             // the run goes on the same way, to the same end
    kIgnoredDataDiffers,  // goes on the same way; the data read differ
    kBuildsInstead,       // the database is built as if /B had been given
    kEnds,                // one of messages is printed and the run ends
    kEndsOrIgnored,       // either
  };
  Kind kind = kIgnored;
  // Alternatives, each the whole console text that the failure adds.
  std::vector<std::string> messages;
  // A temporary file that could not be removed stays behind.
  bool leaves_temporary = false;
  // The old table is moved aside before the new files are moved in: when
  // every call fails it cannot be put back, no CNAMES.DBF is left, and the
  // next run builds one.
  bool table_may_be_gone = false;
};

// The reactions to failures, read off the good run's trace of calls.
class FailureModel {
 public:
  explicit FailureModel(const CallTrace& good);

  FileRole role(std::size_t k) const { return roles_[k]; }
  // Call k belongs to the commit of a rebuild: from the first look at an
  // old database file to the removal of the old files it moved aside.
  bool in_commit(std::size_t k) const { return k >= commit_start_ && k <= commit_end_; }
  // False for the calls that cannot fail (today, map_drive).
  bool injectable(std::size_t k) const;
  // Call k of the good run fails with error, once (later calls work) or
  // persistently (every later call fails with the number for its service).
  Reaction react(std::size_t k, FileError error, bool persistent,
                 const FaultNumbers& numbers) const;
  // From call k on every call fails: the call whose failure decides the end,
  // and its reaction; the trace's size when none does.
  std::size_t deciding_call(std::size_t k, const FaultNumbers& numbers, Reaction* reaction) const;

 private:
  Reaction react_to_file(std::size_t k, FileError error, bool persistent,
                         const FaultNumbers& numbers) const;
  Reaction react_to_text_input(std::size_t k, FileError error, const char* name,
                               const std::string& missing) const;
  Reaction react_to_cnames(std::size_t k, FileError error) const;
  Reaction react_to_database(std::size_t k, FileError error, bool persistent,
                             const FaultNumbers& numbers) const;
  Reaction react_in_commit(std::size_t k, FileError error, bool persistent,
                           const FaultNumbers& numbers) const;
  Reaction react_to_cnfn(std::size_t k, FileError error, bool persistent,
                         const FaultNumbers& numbers) const;
  Reaction react_to_backup(std::size_t k, FileError error) const;
  Reaction react_to_new_cnfn(std::size_t k, FileError error) const;
  Reaction react_to_folder(std::size_t k, FileError error, bool persistent) const;
  Reaction unexpected(std::size_t k) const;
  // Call k comes after the good run's "Done!", as it keeps its record.
  bool after_done(std::size_t k) const;
  bool first_read_of_handle(std::size_t k) const;
  // A name reserved (a spare for an old file) and closed at once, never used.
  bool reservation_close(std::size_t k) const;

  const CallTrace& good_;
  std::vector<FileRole> roles_;
  // The first look at an old database file and the release of the
  // database directory around the moves that put a new database in place.
  std::size_t commit_start_;
  std::size_t commit_end_;
  // The run's plan of the folders it writes in (true names and folders
  // looked up) ends at the look for the table.
  std::size_t plan_end_;
};

// An open refused with access denied or a sharing violation.
bool refused_open(DosService service, FileError error);

// Console texts as the program prints them: CR LF before each message.
std::string message_text(const std::string& message);
std::string run_time_error_report(unsigned number);
std::string file_message(const char* operation, const char* name, FileError error);
std::string usage_text();

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_FAILURE_MODEL_H_
