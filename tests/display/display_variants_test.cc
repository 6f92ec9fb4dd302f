/*
 * Checks which files beside a display file PCBoard would show some callers in its place, and which
 * one a given caller gets. Each test fills an in-memory DOS with small files, since the names
 * alone decide the outcome, and then asks for the variants of one base path. The last test sends
 * the same search through a Machine and reads the warning back from its console.
 */
#include "display/display_variants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_dos.h"
#include "support/string_console.h"

namespace talvorin {
namespace {

// One line per variant in the order found, so a comparison with it checks the order as well as the
// names and callers.
std::string listed(const std::vector<DisplayVariant>& variants) {
  std::string text;
  for (const DisplayVariant& variant : variants)
    text += variant.name + ": " + variant.callers + "\n";
  return text;
}

// The names PCBoard picks by the caller, and nothing else of the folder.
TEST(DisplayVariantsTest, FindsTheFilesThatReachSomeCallers) {
  MemoryDos dos;
  for (const char* name :
       {"CNFN", "CNFNG", "cnfnr", "CNFN20", "CNFN110G.FRE", "CNFN.SPA", "CNFN.BAK", "CNFNX",
        "CNFN1234", "CNFNGR", "CNFN.LONG", "BRDM", "SUB\\CNFNG"}) {
    dos.put(std::string("C:\\PCB\\GEN\\") + name, "x");
  }
  // CNFN1234, CNFNGR and CNFN.LONG begin like variants but are left out, as is CNFN.BAK, though
  // .SPA counts as a language.
  EXPECT_EQ(listed(find_display_variants(dos, "C:\\PCB\\GEN\\CNFN")),
            "C:\\PCB\\GEN\\CNFN.SPA: callers whose language has the extension .SPA\n"
            "C:\\PCB\\GEN\\CNFN110G.FRE: callers of security level 110 in graphics mode whose "
            "language has the extension .FRE\n"
            "C:\\PCB\\GEN\\CNFN20: callers of security level 20\n"
            "C:\\PCB\\GEN\\CNFNG: callers in graphics mode\n"
            "C:\\PCB\\GEN\\cnfnr: callers with RIPscrip\n");
  // A name with an extension keeps it; a language has none of its own then.
  dos.put("C:\\PCB\\GEN\\MENU.TXT", "x");
  dos.put("C:\\PCB\\GEN\\MENUG.TXT", "x");
  dos.put("C:\\PCB\\GEN\\MENU.FRE", "x");
  // The folder comes back as the argument spells it, the file name as it is stored.
  EXPECT_EQ(listed(find_display_variants(dos, "c:\\pcb\\gen\\menu.txt")),
            "c:\\pcb\\gen\\MENUG.TXT: callers in graphics mode\n");
}

// The one PCBoard gives a caller: every part of its name fits the caller,
// and it names the most of them.
TEST(DisplayVariantsTest, TheCallersVariant) {
  MemoryDos dos;
  for (const char* name :
       {"NEWS", "NEWSG", "NEWSR", "NEWS20", "NEWS20G", "NEWS.FRE", "NEWSG.FRE", "NEWS30.SPA"}) {
    dos.put(std::string("GEN\\") + name, "x");
  }
  struct Case {
    VariantCaller caller;
    const char* shown;  // empty: NEWS itself
  };
  // On a tie the security level outweighs the language: level 20, G and FRE fits both NEWS20G and
  // NEWSG.FRE by two parts, and gets NEWS20G. An R caller falls back to a G file where no R file
  // fits as well.
  const Case cases[] = {
      {{10, 0, ""}, ""},
      {{10, 'G', ""}, "GEN\\NEWSG"},
      {{10, 'R', ""}, "GEN\\NEWSR"},
      {{20, 0, ""}, "GEN\\NEWS20"},
      {{20, 'G', ""}, "GEN\\NEWS20G"},
      {{20, 'R', ""}, "GEN\\NEWS20G"},
      {{10, 'G', "FRE"}, "GEN\\NEWSG.FRE"},
      {{10, 0, "fre"}, "GEN\\NEWS.FRE"},
      {{20, 'G', "FRE"}, "GEN\\NEWS20G"},
      {{30, 'G', "SPA"}, "GEN\\NEWS30.SPA"},
      {{30, 'G', "GER"}, "GEN\\NEWSG"},
  };
  for (const Case& c : cases) {
    // A mode of 0 gives a count of 0, so no NUL byte enters the trace.
    SCOPED_TRACE(std::to_string(c.caller.security) + " " +
                 std::string(c.caller.mode != 0, c.caller.mode) + " " + c.caller.language);
    EXPECT_EQ(variant_for_caller(dos, "GEN\\NEWS", c.caller).name, c.shown);
  }
  EXPECT_EQ(variant_for_caller(dos, "GEN\\NEWS", {20, 'G', ""}).callers,
            "callers of security level 20 in graphics mode");
}

TEST(DisplayVariantsTest, EachVariantWarnsInEveryRun) {
  MemoryDos dos;
  dos.put("GEN\\CNFN", "x");
  StringConsole console;
  Machine machine{dos, console};
  warn_of_display_variants(machine, "GEN\\CNFN");
  // The display file alone is no variant of itself.
  EXPECT_EQ(console.notes(), "");
  dos.put("GEN\\CNFNG", "x");
  warn_of_display_variants(machine, "GEN\\CNFN");
  EXPECT_EQ(console.notes(),
            "talvorin: warning: GEN\\CNFNG (GEN\\CNFNG) is what PCBoard shows callers in "
            "graphics mode in place of the new menu: remove or rename it, unless it is meant "
            "so.\n");
  // The warning goes to the notes, and the regular output stays empty.
  EXPECT_EQ(console.output(), "");
}

}  // namespace
}  // namespace talvorin
