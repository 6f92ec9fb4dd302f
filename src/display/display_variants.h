#ifndef TALVORIN_DISPLAY_DISPLAY_VARIANTS_H_
#define TALVORIN_DISPLAY_DISPLAY_VARIANTS_H_

#include <string>
#include <vector>

#include "dos/machine.h"
#include "dos/note.h"
#include "text/text.h"

namespace talvorin {

// A display file beside the CNFN file that PCBoard shows some callers in its
// place: PCBoard picks by the caller, adding to the name a security level,
// then G for graphics mode or R for RIPscrip, and taking the extension of
// the caller's language (CNFN20G.FRE). So an old CNFNG keeps the new menu
// from every caller in graphics mode.
// What a variant's name adds for its callers: a security level ("20"),
// 'G' or 'R', a language's extension ("FRE"); empty or 0 where it adds none.
struct VariantKey {
  std::string level;
  char mode = 0;
  std::string language;
};

struct DisplayVariant {
  std::string name;     // a DOS name: the CNFN file's folder and the file's own name
  std::string callers;  // "callers of security level 20 in graphics mode"
  VariantKey key;
};

// A caller as PCBoard picks a display file for one: graphics mode 'G',
// RIPscrip 'R' or neither (0), and the language's extension (empty: the
// board's own).
struct VariantCaller {
  int security = 0;
  char mode = 0;
  std::string language;
};

// The variants of cnfn_file that exist, by name. Language variants are
// looked for only when the CNFN name has no extension of its own; its
// backup (.BAK) is none.
std::vector<DisplayVariant> find_display_variants(DosServices& dos, const Text& cnfn_file);

// The variant of file that PCBoard shows the caller in its place, the file
// itself (an empty name) where none is for the caller. Of the variants
// whose every part fits the caller (a RIPscrip caller takes graphics-mode
// files too), the name that says most wins: the security level first,
// then the mode (RIPscrip before graphics), then the language.
DisplayVariant variant_for_caller(DosServices& dos, const Text& file, const VariantCaller& caller);

// The warning about one variant.
Note display_variant_warning(DosServices& dos, const DisplayVariant& variant);

// Each variant, in the account of the run and in a warning.
void warn_of_display_variants(Machine& machine, const Text& cnfn_file);

}  // namespace talvorin

#endif  // TALVORIN_DISPLAY_DISPLAY_VARIANTS_H_
