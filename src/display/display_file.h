#ifndef TALVORIN_DISPLAY_DISPLAY_FILE_H_
#define TALVORIN_DISPLAY_DISPLAY_FILE_H_

#include <string_view>

#include "database/built_records.h"
#include "dos/machine.h"
#include "dos/replace_folders.h"
#include "text/text.h"

namespace talvorin {

// The line a CNFN file begins and ends with, around its screens.
inline constexpr std::string_view kFrameLine = "@POFF@";

// Writes the CNFN display file from the conference database, keeping the old
// one as the .BAK file: from the records a build of this run just made when
// built is given (the table is then not read), else from the table. Gives
// true after "Done!", false after its message
// about the CNFN or the .BAK file. A failure of the database is a
// RunTimeError (conference_table.h), the old CNFN file and its backup left
// as they were: 261, 302, 256, 257, 290 or 291 for a table that cannot be
// opened or read as one, 281 or 282 for an index file, 30 when another
// program changes the table during the run, and the DOS number of a read
// or write of the database's files; 303 for an entry or a line of 255
// characters or more, which no configuration file's values can make.
// Holds the run's folders (folders.hold_all) before it opens the table;
// another run holding one of them is met as the backup copy or the new file
// would meet it (32).
bool write_display_file(Machine& machine, ReplaceFolders& folders, const Text& cnfn_file,
                        const BuiltRecords* built = nullptr);

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_DISPLAY_FILE_H_
