#ifndef TALVORIN_DATABASE_OLD_DATABASE_FILE_H_
#define TALVORIN_DATABASE_OLD_DATABASE_FILE_H_

#include <string_view>

#include "dos/dos_services.h"
#include "dos/old_file.h"

namespace talvorin {

// What an old file moved aside beside the database holds, as the table's
// and the index files' own headers tell it: a table (whole where its header
// agrees with its size), an index file (whole where it is as long as its
// head says), empty, or none of them (kForeign). The looker of the stages
// that replace the database's files.
OldFile look_at_old_database_file(DosServices& dos, std::string_view name);

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_OLD_DATABASE_FILE_H_
