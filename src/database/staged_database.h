#ifndef TALVORIN_DATABASE_STAGED_DATABASE_H_
#define TALVORIN_DATABASE_STAGED_DATABASE_H_

#include <array>
#include <vector>

#include "dos/dos_services.h"
#include "dos/replaced_file.h"
#include "text/text.h"

namespace talvorin {

// The three files of a build under new, unique names, each beside the file
// it is to replace (replaced_file.h). commit() moves them over CNAMES.DBF,
// CN_NUMB.FDX and CN_NAME.FDX; until then the previous database stays as it
// was, and an uncommitted stage removes its files when it ends.
class StagedDatabase {
 public:
  // Raises the DOS number when a name cannot be had.
  StagedDatabase(DosServices& dos, const Text& table, const Text& number_index,
                 const Text& name_index);
  ~StagedDatabase();
  StagedDatabase(const StagedDatabase&) = delete;
  StagedDatabase& operator=(const StagedDatabase&) = delete;

  // The names the build writes.
  const Text& table() const { return files_[kTable].built; }
  const Text& number_index() const { return files_[kNumberIndex].built; }
  const Text& name_index() const { return files_[kNameIndex].built; }

  // Under the lock of the table's directory, so that two rebuilds of one
  // database never interleave their moves (the second meets 32): moves the
  // old table aside first and the new one in last, so a run stopped in
  // between leaves no CNAMES.DBF, which the next run builds, never an old
  // table beside new index files. Only a file the build could have written
  // over in place is moved aside; any other ends the commit with the number
  // that writing over it meets (5 for a directory or a read-only file) before
  // anything moves. A move that fails raises its DOS number after the
  // previous files have been put back; an index file moved in where none
  // stood stays.
  void commit();

 private:
  enum { kTable, kNumberIndex, kNameIndex };
  struct StagedFile {
    Text name;  // as the build names it
    ReplacedFile replaced;
    Text built;
    Text spare;  // where the previous file goes; empty when there is none
    bool moved_aside = false;
  };

  Text reserve(const Text& directory);
  void prepare(StagedFile& file);
  void move(const Text& from, const Text& to);
  void put_back();
  void forget(const Text& name);

  DosServices& dos_;
  std::array<StagedFile, 3> files_;
  std::vector<Text> created_;  // names made here that hold nothing to keep
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_STAGED_DATABASE_H_
