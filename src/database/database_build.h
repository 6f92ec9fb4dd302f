#ifndef TALVORIN_DATABASE_DATABASE_BUILD_H_
#define TALVORIN_DATABASE_DATABASE_BUILD_H_

#include "database/built_records.h"
#include "database/old_database_file.h"
#include "dos/machine.h"
#include "dos/old_file.h"
#include "text/text.h"

namespace talvorin {

// Builds CNAMES.DBF and its two index files in settings.conf_dbf_dir from the
// CNAMES record file, conferences 0 through pcb_options.highest_conf. Gives
// false after printing its message about the CNAMES file. A failure of the
// database's files is a RunTimeError (conference_table.h) instead, the old
// database left as it was: the DOS number met on making, writing or moving
// them into place (32 when another run holds their folder, 39 for a full
// disk), 297 for a security level outside -99 to 999, 261 or 302 when the
// new table cannot be opened. look tells what the old files that stopped
// runs moved aside hold, where its folders are tidied (replace_folders.h).
// After a build, built (if given) holds its records and orders for the
// display file.
bool build_conference_database(Machine& machine, const Text& cnames_path,
                               const OldFileLooker& look = look_at_old_database_file,
                               BuiltRecords* built = nullptr);

// For a run that builds nothing: tidies the folders a build makes its files
// in where no other run holds them (replace_folders.h), so what a stopped
// build left there goes, and the old files it moved aside are named, with
// what look tells of them. Failures are passed over; raises nothing.
void tidy_database_folders(Machine& machine, const OldFileLooker& look = look_at_old_database_file);

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_DATABASE_BUILD_H_
