#ifndef TALVORIN_DISPLAY_FILE_STEM_H_
#define TALVORIN_DISPLAY_FILE_STEM_H_

#include "text/text.h"

namespace talvorin {

// The name without the extension of its last component, at most 64
// characters: 'C:\PCB\CNFN.TXT' gives 'C:\PCB\CNFN'; a full stop in a directory
// ('C:\PCB.145\CNFN', '..\GEN\CNFN') is kept. A name without an extension
// is trimmed.
Text file_stem(const Text& name);

// The name of the copy that keeps the previous CNFN file: its stem and ".BAK".
inline Text backup_name(const Text& cnfn_file) {
  return file_stem(cnfn_file) + ".BAK";
}

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_FILE_STEM_H_
