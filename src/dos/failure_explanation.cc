#include "dos/failure_explanation.h"

#include <initializer_list>

#include "dos/console.h"
#include "dos/error_meanings.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

using Reach = HostPlace::Reach;

// What to do when a file's name leads to a folder.
constexpr std::string_view kFolderRemedy = "name the file, not its folder";

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// "NAME is PATH on the host", or the name alone where the host path is the
// same or unknown.
std::string name_on_host(std::string_view name, const HostPlace& place) {
  if (place.path.empty() || place.path == name) return std::string(name);
  return joined({name, " is ", place.path, " on the host"});
}

std::string unmapped_drive(DosServices& dos, std::string_view name, const HostPlace& place,
                           std::string_view config_file) {
  const std::string drive(1, place.drive);
  if (place.drive < 'A' || place.drive > 'Z') {
    return joined({name, ": ", drive, ": is no drive letter"});
  }
  std::string head = joined({name, ": drive ", drive, ": is not mapped"});
  if (config_file.empty()) {
    return head +
           ", and DRIVE lines come from the configuration file, which is named in host terms";
  }
  return joined({head, ", for ", host_name_of(dos, config_file), " has no DRIVE", drive, "= line"});
}

std::string found(std::string_view name, const HostPlace& place) {
  std::string head = name_on_host(name, place);
  if (place.is_folder) return head + ": a folder, not a file";
  if (place.is_special) return head + ": a FIFO, socket or device, not a file";
  if (place.read_only) return head + ": a read-only file";
  return head == name ? head + " is there on the host" : head;
}

std::string remedy_text(const ErrorMeaning& row, std::string_view cnames_file) {
  std::string remedy = row.remedy;
  constexpr std::string_view kCnames = "{cnames}";
  std::size_t at = remedy.find(kCnames);
  if (at != std::string::npos) {
    remedy.replace(
        at, kCnames.size(),
        cnames_file.empty() ? "the CNAMES file named on line 31 of PCBOARD.DAT" : cnames_file);
  }
  return remedy;
}

bool has_wildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

std::string place_sentence(DosServices& dos, std::string_view name, const HostPlace& place,
                           std::string_view config_file) {
  switch (place.reach) {
    case Reach::kFound:
      return found(name, place);
    case Reach::kNoFile:
      return name_on_host(name, place) + ": no such file";
    case Reach::kNoFolder:
      if (place.drive != 0 && place.folder == place.drive_folder) {
        return joined({name, ": drive ", std::string(1, place.drive), ": is mapped to ",
                       place.folder, ", which does not exist"});
      }
      return joined({name_on_host(name, place), ": the folder ", place.folder, " does not exist"});
    case Reach::kNotAFolder:
      return joined({name_on_host(name, place), ": ", place.folder, " is a file, not a folder"});
    case Reach::kUnmappedDrive:
      return unmapped_drive(dos, name, place, config_file);
    case Reach::kTooLong:
      return joined({name, ": too long a name for the host"});
    case Reach::kEmpty:
      return "the name is empty";
    case Reach::kUnknown:
      break;
  }
  return name_on_host(name, place) + ": the host could not look further";
}

// What to do about a file looked for where place says; empty for nothing.
std::string missing_file_remedy(const HostPlace& place, std::string_view config_file) {
  switch (place.reach) {
    case Reach::kNoFile:
      return remedy_text(error_meaning(kDosFileNotFound), "");
    case Reach::kUnmappedDrive:
      // DRIVE lines cannot map the file that holds them.
      if (config_file.empty()) return "name the configuration file in host terms";
      return remedy_text(error_meaning(kDosPathNotFound), "");
    case Reach::kNoFolder:
    case Reach::kNotAFolder:
    case Reach::kTooLong:
      return remedy_text(error_meaning(kDosPathNotFound), "");
    case Reach::kFound:
      return place.is_folder ? std::string(kFolderRemedy) : "";
    case Reach::kEmpty:
    case Reach::kUnknown:
      break;
  }
  return "";
}

}  // namespace

std::string host_name_of(DosServices& dos, std::string_view name) {
  HostPlace place = dos.locate(name);
  if (place.reach != Reach::kFound || place.path.empty()) return std::string(name);
  return place.path;
}

std::string describe_place(DosServices& dos, std::string_view name, std::string_view config_file) {
  return place_sentence(dos, name, dos.locate(name), config_file);
}

void explain_file_error(Host& host, std::string_view name, DosError error,
                        std::string_view config_file, std::string_view other) {
  const HostPlace place = host.dos.locate(name);
  std::string places = place_sentence(host.dos, name, place, config_file);
  if (!other.empty()) places += "; " + describe_place(host.dos, other, config_file);
  print_note(host.console, places + ".");
  // DOS refuses what is no file with 5 as it refuses a read-only one; the
  // general remedy would send the sysop after an attribute.
  const bool no_file = place.reach == Reach::kFound && (place.is_folder || place.is_special);
  if (error == kDosAccessDenied && no_file) {
    print_note(
        host.console,
        joined({error_meaning(error).meaning, " (DOS error 5): ",
                place.is_folder ? kFolderRemedy : "put a regular file there, or correct the name",
                "."}));
    return;
  }
  print_note(host.console, dos_error_words(error) + ".");
}

void explain_missing_file(Host& host, std::string_view name, std::string_view config_file) {
  if (has_wildcard(name)) {
    print_note(host.console, joined({name, ": a name holding * or ? names no one file."}));
    return;
  }
  HostPlace place = host.dos.locate(name);
  print_note(host.console, place_sentence(host.dos, name, place, config_file) + ".");
  std::string remedy = missing_file_remedy(place, config_file);
  if (!remedy.empty()) print_note(host.console, remedy + ".");
}

void explain_run_time_error(Host& host, uint16_t number, std::string_view table,
                            std::string_view cnames_file, std::string_view config_file) {
  const ErrorMeaning& row = error_meaning(number);
  if (row.about_database && !table.empty()) {
    print_note(host.console, describe_place(host.dos, table, config_file) + ".");
  }
  const std::string n = std::to_string(number);
  const std::string remedy = remedy_text(row, cnames_file);
  if (number < kFirstOwnRunTimeError) {
    print_note(host.console, joined({"run-time error ", n, " is DOS error ", n, " (", row.meaning,
                                     ") on the database's files: ", remedy, "."}));
  } else {
    print_note(host.console, joined({"run-time error ", n, ": ", row.meaning, "; ", remedy, "."}));
  }
}

}  // namespace talvorin
