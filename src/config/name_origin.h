#ifndef TALVORIN_CONFIG_NAME_ORIGIN_H_
#define TALVORIN_CONFIG_NAME_ORIGIN_H_

#include <string>
#include <string_view>

#include "dos/dos_services.h"
#include "dos/failure_explanation.h"

namespace talvorin {

// Where the names the configuration file gives come from, for the notes
// about them; the configuration file as the host finds it, and its DRIVE
// lines.

// A name said to be source ("named on line 31 of ...").
NameOrigin configured_origin(DosServices& dos, std::string source);

// A name that key ("CNFN=") gives: "named by CNFN= in /srv/bbs/TALVORIN.CFG".
NameOrigin key_origin(DosServices& dos, std::string_view key);

// A file of the database, in the folder that CONFDBF= names, or in the
// current one without it.
NameOrigin database_origin(DosServices& dos);

}  // namespace talvorin

#endif  // TALVORIN_CONFIG_NAME_ORIGIN_H_
