#ifndef TALVORIN_DISPLAY_DISPLAY_VARIANTS_H_
#define TALVORIN_DISPLAY_DISPLAY_VARIANTS_H_

#include <string>
#include <vector>

#include "dos/machine.h"
#include "text/text.h"

namespace talvorin {

// A display file beside the CNFN file that PCBoard shows some callers in its
// place: PCBoard picks by the caller, adding to the name a security level,
// then G for graphics mode or R for RIPscrip, and taking the extension of
// the caller's language (CNFN20G.FRE). So an old CNFNG keeps the new menu
// from every caller in graphics mode.
struct DisplayVariant {
  std::string name;     // a DOS name: the CNFN file's folder and the file's own name
  std::string callers;  // "callers of security level 20 in graphics mode"
};

// The variants of cnfn_file that exist, by name. Language variants are
// looked for only when the CNFN name has no extension of its own; its
// backup (.BAK) is none.
std::vector<DisplayVariant> find_display_variants(DosServices& dos, const Text& cnfn_file);

// The warning about one variant, without the note's prefix.
std::string display_variant_warning(DosServices& dos, const DisplayVariant& variant);

// One warning a variant, on standard error.
void warn_of_display_variants(Machine& machine, const Text& cnfn_file);

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_DISPLAY_VARIANTS_H_
