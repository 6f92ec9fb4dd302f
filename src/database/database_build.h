#ifndef TALVORIN_DATABASE_DATABASE_BUILD_H_
#define TALVORIN_DATABASE_DATABASE_BUILD_H_

#include "dos/host.h"
#include "text/text.h"

namespace talvorin {

// Builds CNAMES.DBF and its two index files in settings.conf_dbf_dir from the
// CNAMES record file, conferences 0 through pcb_options.highest_conf. Gives
// false after printing its message.
bool build_conference_database(Host& host, const Text& cnames_path);

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_DATABASE_BUILD_H_
