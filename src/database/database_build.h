#ifndef TALVORIN_DATABASE_DATABASE_BUILD_H_
#define TALVORIN_DATABASE_DATABASE_BUILD_H_

#include "database/built_records.h"
#include "dos/machine.h"
#include "dos/replace_folders.h"
#include "text/text.h"

namespace talvorin {

// Builds CNAMES.DBF and its two index files in settings.conf_dbf_dir from the
// CNAMES record file, conferences 0 through pcb_options.highest_conf, making
// them in folders that folders holds. Gives false after printing its message
// about the CNAMES file. A failure of the database's files is a RunTimeError
// (conference_table.h) instead, the old database left as it was: the DOS
// number met on making, writing or moving them into place (32 when another
// run holds their folder or a folder of the run, 5 for a folder in which no
// file can be replaced, 39 for a full disk), 297 for a security level
// outside -99 to 999, 261 or 302 when the new table cannot be opened.
// After a build, built (if given) holds its records and orders for the
// display file.
bool build_conference_database(Machine& machine, ReplaceFolders& folders, const Text& cnames_path,
                               BuiltRecords* built = nullptr);

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_DATABASE_BUILD_H_
