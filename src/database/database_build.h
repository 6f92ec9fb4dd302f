#ifndef TALVORIN_DATABASE_DATABASE_BUILD_H_
#define TALVORIN_DATABASE_DATABASE_BUILD_H_

#include "dos/machine.h"
#include "text/text.h"

namespace talvorin {

// Builds CNAMES.DBF and its two index files in settings.conf_dbf_dir from the
// CNAMES record file, conferences 0 through pcb_options.highest_conf. Gives
// false after printing its message.
bool build_conference_database(Machine& machine, const Text& cnames_path);

// For a run that builds nothing: tidies the folders a build makes its files
// in where no other run holds them (replace_folders.h), so what a stopped
// build left there goes, and the old files it moved aside are named.
void tidy_database_folders(Machine& machine);

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_DATABASE_BUILD_H_
