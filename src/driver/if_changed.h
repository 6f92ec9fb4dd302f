#ifndef TALVORIN_DRIVER_IF_CHANGED_H_
#define TALVORIN_DRIVER_IF_CHANGED_H_

#include <optional>
#include <string>
#include <vector>

#include "dos/dos_services.h"
#include "text/text.h"

namespace talvorin {

// What --if-changed finds, make's rule for the menu: the CNFN file is out of
// date when it is missing or the configuration file, PCBOARD.DAT or the
// database, as its index files date its build, is newer; the database when
// one of its three files is missing or PCBOARD.DAT or the CNAMES file is
// newer than the oldest of them. Newer is strictly newer at the host's own
// precision: equal times are up to date.
struct ChangeDecision {
  bool run = true;          // something is out of date, or cannot be told
  bool rebuild = false;     // the database is out of date: the run rebuilds it, as /B does
  const char* reason = "";  // why the run goes ahead, for the check's report
};

// Reads the configuration file and PCBOARD.DAT for the names, saying
// nothing, then compares the files' times. Whatever cannot be read makes
// the run go ahead, which then reports it. The records are left as read.
ChangeDecision decide_if_changed(DosServices& dos, const std::vector<std::string>& words);

// True when a is later than b: by the host's exact times when both have
// them, else by DOS's two words.
bool is_newer(const DosFileTime& a, const DosFileTime& b);

// The time of the file name names; none when it cannot be opened.
std::optional<DosFileTime> file_time(DosServices& dos, const Text& name);

}  // namespace talvorin

#endif  // TALVORIN_DRIVER_IF_CHANGED_H_
