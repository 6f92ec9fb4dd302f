/*
 * Finds the files shown instead of the CNFN file and tells which callers each is for.
 * find_display_variants searches the folder by stem, key_of splits each name into level, mode and
 * language, and callers_of puts that key into words. variant_for_caller scores the same list with
 * fit and takes the highest, while warn_of_display_variants reports each entry.
 */
#include "display/display_variants.h"

#include <algorithm>
#include <optional>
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

// What name, in capitals, adds to stem + extension (extension with its
// full stop, or empty) for its callers; none when it is no variant.
std::optional<VariantKey> key_of(std::string_view name, std::string_view stem,
                                 std::string_view extension) {
  // This test must come first: the substr after it throws when its start lies beyond the end of
  // name.
  if (name.substr(0, stem.size()) != stem) return std::nullopt;
  std::string_view rest = name.substr(stem.size());
  std::size_t digits = 0;
  while (digits < rest.size() && is_digit(rest[digits])) ++digits;
  // A longer run of digits is not cut to three: CNFN1234 is no variant at all.
  if (digits > kLongestLevel) return std::nullopt;
  VariantKey key;
  key.level = rest.substr(0, digits);
  rest.remove_prefix(digits);
  if (!rest.empty() && (rest.front() == 'G' || rest.front() == 'R')) {
    key.mode = rest.front();
    rest.remove_prefix(1);
  }
  const bool suffixed = !key.level.empty() || key.mode != 0;
  // A name with its own extension leaves no place for a language: CNFNG.TXT is a variant of
  // CNFN.TXT, which itself has neither level nor mode and so is none.
  if (!extension.empty()) return suffixed && rest == extension ? std::optional(key) : std::nullopt;
  if (rest.empty()) return suffixed ? std::optional(key) : std::nullopt;
  // rest has at least one character here, as substr(1) and front() need. A language alone is
  // enough for a key, as in CNFN.FRE.
  const std::string_view language = rest.substr(1);
  if (rest.front() != '.' || language.empty() || language.size() > kLongestExtension ||
      language.find('.') != std::string_view::npos || language == "BAK") {
    return std::nullopt;
  }
  key.language = language;
  return key;
}

std::string callers_of(const VariantKey& key) {
  std::string callers = "callers";
  if (!key.level.empty()) callers += " of security level " + key.level;
  if (key.mode != 0) callers += key.mode == 'G' ? " in graphics mode" : " with RIPscrip";
  if (!key.language.empty()) callers += " whose language has the extension ." + key.language;
  return callers;
}

// How much of the caller the key names; -1 where a part is for others.
int fit(const VariantKey& key, const VariantCaller& caller) {
  // Compared as text, so a level written 020 does not fit a caller of level 20.
  if (!key.level.empty() && key.level != std::to_string(caller.security)) return -1;
  if (!key.language.empty() && key.language != upper_cased(caller.language)) return -1;
  int mode = 0;
  if (key.mode == 'R') mode = caller.mode == 'R' ? 4 : -1;
  if (key.mode == 'G') mode = caller.mode == 'G' || caller.mode == 'R' ? 2 : -1;
  if (mode < 0) return -1;
  // Each part outweighs all the later ones together: CNFN20 scores 8, CNFNR.FRE only 4 + 1 = 5.
  return (key.level.empty() ? 0 : 8) + mode + (key.language.empty() ? 0 : 1);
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
  // With an empty stem the search would be for * alone, and each name would pass key_of's prefix
  // test. A failed search gives the same empty list as no match.
  if (stem.empty() || dos.find_files(std::string(folder) + stem + "*", &names) != kDosOk) {
    return variants;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (const std::optional<VariantKey> key = key_of(upper_cased(name), stem, extension)) {
      variants.push_back({std::string(folder) + name, callers_of(*key), *key});
    }
  }
  return variants;
}

DisplayVariant variant_for_caller(DosServices& dos, const Text& file, const VariantCaller& caller) {
  DisplayVariant chosen;
  // A key has at least one part, so a fitting variant scores 1 or more, and one refused with -1
  // cannot pass this start.
  int best = 0;
  for (DisplayVariant& variant : find_display_variants(dos, file)) {
    const int score = fit(variant.key, caller);
    if (score > best) {
      best = score;
      chosen = std::move(variant);
    }
  }
  return chosen;
}

Note display_variant_warning(DosServices& dos, const DisplayVariant& variant) {
  const std::string subject = variant.name + " (" + host_name_of(dos, variant.name) + ")";
  return warning(variant.name,
                 subject + " is what PCBoard shows " + variant.callers +
                     " in place of the new menu: remove or rename it, unless it is meant so.",
                 subject);
}

void warn_of_display_variants(Machine& machine, const Text& cnfn_file) {
  for (const DisplayVariant& variant : find_display_variants(machine.dos, cnfn_file)) {
    machine.console.note(
        account(variant.name, "shown in place of the CNFN file to " + variant.callers));
    machine.console.note(display_variant_warning(machine.dos, variant));
  }
}

}  // namespace talvorin
