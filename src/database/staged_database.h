#ifndef TALVORIN_DATABASE_STAGED_DATABASE_H_
#define TALVORIN_DATABASE_STAGED_DATABASE_H_

#include <utility>
#include <vector>

#include "dos/dos_services.h"
#include "text/text.h"

namespace talvorin {

// The three files of a build under new, unique names in the database
// directory. commit() moves them over CNAMES.DBF, CN_NUMB.FDX and
// CN_NAME.FDX; until then the previous database stays as it was, and an
// uncommitted stage removes its files when it ends.
class StagedDatabase {
 public:
  // Raises the DOS number when a name cannot be had.
  StagedDatabase(DosServices& dos, const Text& directory);
  ~StagedDatabase();
  StagedDatabase(const StagedDatabase&) = delete;
  StagedDatabase& operator=(const StagedDatabase&) = delete;

  const Text& table() const { return table_; }
  const Text& number_index() const { return number_index_; }
  const Text& name_index() const { return name_index_; }

  // Moves the old table aside first and the new one in last: a run stopped
  // in between leaves no CNAMES.DBF, which the next run builds, never an old
  // table beside new index files. A move that fails raises its DOS number
  // after the previous files have been put back as they were; an index file
  // moved in where none stood stays.
  void commit(const Text& table, const Text& number_index, const Text& name_index);

 private:
  Text reserve(const Text& directory);
  void put_back(const std::vector<std::pair<const Text*, Text>>& kept);

  DosServices& dos_;
  Text directory_;
  std::vector<Text> created_;  // every name made here, removed unless moved
  Text table_;
  Text number_index_;
  Text name_index_;
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_STAGED_DATABASE_H_
