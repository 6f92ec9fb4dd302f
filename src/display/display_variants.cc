/*
 * Finds files beside the CNFN file whose names PCBoard would prefer for some callers, and warns of
 * each. The search by stem is deliberately broad; callers_of then parses each name found and
 * either describes the callers it serves or rejects it with an empty string. Nothing is deleted or
 * renamed.
 */
#include "display/display_variants.h"

#include <algorithm>
#include <string_view>

#include "dos/console.h"
#include "dos/dos_name.h"
#include "dos/failure_explanation.h"
#include "text/bytes.h"

namespace talvorin {

namespace {

constexpr std::size_t kLongestLevel = 3;
constexpr std::size_t kLongestExtension = 3;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The callers that name, in capitals, reaches in place of stem + extension
// (extension with its full stop, or empty); empty when it is no variant.
std::string callers_of(std::string_view name, std::string_view stem, std::string_view extension) {
  if (name.substr(0, stem.size()) != stem) return "";
  std::string_view rest = name.substr(stem.size());
  std::size_t digits = 0;
  while (digits < rest.size() && is_digit(rest[digits])) ++digits;
  // All leading digits were counted, so CNFN1234 is rejected here, not read as level 123 with a
  // remainder.
  if (digits > kLongestLevel) return "";
  std::string callers = "callers";
  if (digits != 0) callers += " of security level " + std::string(rest.substr(0, digits));
  rest.remove_prefix(digits);
  if (!rest.empty() && (rest.front() == 'G' || rest.front() == 'R')) {
    callers += rest.front() == 'G' ? " in graphics mode" : " with RIPscrip";
    rest.remove_prefix(1);
  }
  // A longer text means a level or a mode letter was found; without either, the name may be the
  // CNFN file itself.
  const bool suffixed = callers.size() != std::string_view("callers").size();
  if (!extension.empty()) return suffixed && rest == extension ? callers : "";
  if (rest.empty()) return suffixed ? callers : "";
  // The empty case has returned above, so substr(1) and front() are valid. For stem CNFN,
  // CNFN20G.FRE leaves ".FRE" here and gives level 20, graphics mode and language FRE.
  const std::string_view language = rest.substr(1);
  if (rest.front() != '.' || language.empty() || language.size() > kLongestExtension ||
      language.find('.') != std::string_view::npos || language == "BAK") {
    return "";
  }
  return callers + " whose language has the extension ." + std::string(language);
}

}  // namespace

std::vector<DisplayVariant> find_display_variants(DosServices& dos, const Text& cnfn_file) {
  const std::string_view folder = directory_of(cnfn_file.view());
  const std::string own = upper_cased(cnfn_file.view().substr(folder.size()));
  const std::size_t dot = own.find('.');
  const std::string stem = own.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : own.substr(dot);
  std::vector<DisplayVariant> variants;
  std::vector<std::string> names;
  // An empty stem would search for "*", every file in the folder. A failed search gives no
  // variants, just as finding none does.
  if (stem.empty() || dos.find_files(std::string(folder) + stem + "*", &names) != kDosOk) {
    return variants;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // Capitals serve the comparison only; the variant keeps the name as found.
    std::string callers = callers_of(upper_cased(name), stem, extension);
    if (!callers.empty()) variants.push_back({std::string(folder) + name, std::move(callers)});
  }
  return variants;
}

std::string display_variant_warning(DosServices& dos, const DisplayVariant& variant) {
  return "warning: " + variant.name + " (" + host_name_of(dos, variant.name) +
         ") is what PCBoard shows " + variant.callers +
         " in place of the new menu: remove or rename it, unless it is meant so.";
}

void warn_of_display_variants(Machine& machine, const Text& cnfn_file) {
  for (const DisplayVariant& variant : find_display_variants(machine.dos, cnfn_file)) {
    print_note(machine.console, display_variant_warning(machine.dos, variant));
  }
}

}  // namespace talvorin
