#ifndef TALVORIN_DATABASE_STAGED_DATABASE_H_
#define TALVORIN_DATABASE_STAGED_DATABASE_H_

#include <array>
#include <memory>

#include "dos/replace_folders.h"
#include "dos/replacement_file.h"
#include "text/text.h"

namespace talvorin {

// The three files of a build under temporary names, each beside the file
// it is to replace (replacement_file.h), in folders held from the start of
// the build to the end of the run (folders), so that two rebuilds of one
// database never interleave (the second meets 32 at once, or waits). commit() moves them over
// CNAMES.DBF, CN_NUMB.FDX and CN_NAME.FDX; until then the previous database
// stays as it was, and an uncommitted stage removes its files when it ends.
class StagedDatabase {
 public:
  // Raises the DOS number when a name or a folder cannot be had.
  StagedDatabase(ReplaceFolders& folders, const Text& table, const Text& number_index,
                 const Text& name_index);
  StagedDatabase(const StagedDatabase&) = delete;
  StagedDatabase& operator=(const StagedDatabase&) = delete;

  // The names the build writes.
  const Text& table() const { return built_[kTable]; }
  const Text& number_index() const { return built_[kNumberIndex]; }
  const Text& name_index() const { return built_[kNameIndex]; }

  // Moves the old table aside first and the new one in last, so a run
  // stopped in between leaves no CNAMES.DBF, which the next run builds,
  // never an old table beside new index files (replace_together). Raises
  // the DOS number of a failure, after the previous files have been put
  // back.
  void commit();

 private:
  enum { kTable, kNumberIndex, kNameIndex };

  std::array<std::unique_ptr<ReplacementFile>, 3> files_;
  std::array<Text, 3> built_;
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_STAGED_DATABASE_H_
