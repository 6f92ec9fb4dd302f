#include "dos/failure_explanation.h"

#include <initializer_list>

#include "dos/console.h"
#include "dos/dos_name.h"
#include "dos/error_meanings.h"
#include "dos/note.h"
#include "dos/text_file.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

using Reach = HostPlace::Reach;

// What to do where a file's name leads to what is no file.
constexpr std::string_view kFolderRemedy = "name the file, not its folder";
constexpr std::string_view kSpecialRemedy = "put a regular file there, or correct the name";
constexpr std::string_view kDeviceRemedy =
    "choose another name: NUL, CON, AUX, PRN, COM1 to COM9 and LPT1 to LPT9 name DOS devices in "
    "every folder and with any extension";
// Path not found where no DRIVE line can help: before the configuration file
// that holds them has been read.
constexpr std::string_view kNoDriveLineRemedy = "create the missing folder, or correct the name";
constexpr std::string_view kHeldFolderRemedy =
    "another run holds the folder while it replaces files there: wait until that run is done and "
    "run again{wait}";
constexpr std::string_view kNoRoomRemedy =
    "shorten the path of its folder (its DRIVE line, or the name) by a few characters";

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// The name a sentence is about, and where the name came from.
struct Subject {
  std::string_view name;
  std::string_view source;

  // Before a colon: "NAME" or "NAME, SOURCE".
  std::string head() const {
    return source.empty() ? std::string(name) : joined({name, ", ", source});
  }
  // Before a verb: "NAME" or "NAME, SOURCE,".
  std::string before_verb() const { return source.empty() ? head() : head() + ","; }
};

bool same_on_host(const Subject& subject, const HostPlace& place) {
  return place.path.empty() || place.path == subject.name;
}

// "NAME is PATH on the host", or the name alone where the host path is the
// same or unknown.
std::string name_on_host(const Subject& subject, const HostPlace& place) {
  if (same_on_host(subject, place)) return subject.head();
  return joined({subject.before_verb(), " is ", place.path, " on the host"});
}

// "the folder F, which user U cannot write".
std::string refused_folder(const HostPlace& place) {
  return joined(
      {"the folder ", place.unwritable_folder, ", which user ", place.user, " cannot write"});
}

// ", in the folder F, which another run holds while it replaces files
// there".
std::string held_folder(const HostPlace& place) {
  return joined({", in the folder ", folder_itself(directory_of(place.path)),
                 ", which another run holds while it replaces files there"});
}

bool folder_refuses(const HostPlace& place, FileError error) {
  return error == kDosAccessDenied && !place.unwritable_folder.empty();
}

// What Linux's attribute letter keeps a file from.
std::string kept_file_words(char attribute) {
  return attribute == 'i' ? "an immutable file (chattr +i), which no program can change, replace "
                            "or remove"
                          : "an append-only file (chattr +a), which no program can replace or "
                            "remove";
}

// And a folder.
std::string kept_folder_words(char attribute) {
  return attribute == 'i' ? "immutable (chattr +i): no file can be made, replaced or removed in it"
                          : "append-only (chattr +a): no file in it can be replaced or removed";
}

// The attribute taken off by root, which alone may.
std::string unkeep_remedy(char attribute, const std::string& path) {
  return joined(
      {"as root, take the attribute off: chattr -", std::string(1, attribute), " ", path});
}

// Where the place's folder refuses a run (5) as no mode bit does: it keeps
// its names, or cannot be locked.
std::string folder_trouble(const HostPlace& place, FileError error) {
  if (error != kDosAccessDenied) return "";
  if (!place.kept_folder.empty()) {
    return joined({", in the folder ", place.kept_folder, ", which is ",
                   kept_folder_words(place.kept_folder_by)});
  }
  if (!place.lock_name_taken.empty()) {
    return joined(
        {", in a folder that no run can lock, for a folder stands at the name of its "
         "lock file, ",
         place.lock_name_taken});
  }
  return "";
}

// What to do about folder_trouble; empty where there is none.
std::string folder_trouble_remedy(const HostPlace& place, FileError error) {
  if (folder_trouble(place, error).empty()) return "";
  if (!place.kept_folder.empty()) return unkeep_remedy(place.kept_folder_by, place.kept_folder);
  return joined({"remove or rename the folder ", place.lock_name_taken,
                 ": a run makes a file of that name while it replaces files in its folder"});
}

// A file whose owner and mode keep this run's user out, as far as the host
// can tell.
bool file_refuses(const HostPlace& place, FileError error) {
  return error == kDosAccessDenied && place.reach == Reach::kFound && !place.is_folder &&
         !place.is_special && !place.read_only && !place.owner.empty() &&
         (!place.readable || !place.writable);
}

// "read", "write" or "read or write": what the user may not do to it.
std::string_view refused_use(const HostPlace& place) {
  if (place.readable) return "write";
  return place.writable ? "read" : "read or write";
}

// "a file that user U may not write, which belongs to O, mode M".
std::string refusing_file(const HostPlace& place) {
  std::string text = joined({"a file that user ", place.user, " may not ", refused_use(place),
                             ", which belongs to ", place.owner});
  return place.mode.empty() ? text : text + ", mode " + place.mode;
}

std::string found(const Subject& subject, const HostPlace& place, FileError error) {
  const std::string head = name_on_host(subject, place);
  if (std::string words = no_file_words(place); !words.empty()) return head + ": " + words;
  if (place.kept_by != 0 && !place.is_folder) return head + ": " + kept_file_words(place.kept_by);
  if (std::string trouble = folder_trouble(place, error); !trouble.empty()) return head + trouble;
  if (place.read_only) return head + ": a read-only file";
  if (error == kDosSharingViolation && place.folder_locked) return head + held_folder(place);
  if (error == kDosSharingViolation) return head + ": a file that another program holds open";
  if (folder_refuses(place, error)) return head + ", in " + refused_folder(place);
  if (file_refuses(place, error)) {
    const std::string file = refusing_file(place);
    return same_on_host(subject, place) ? subject.before_verb() + " is " + file + " on the host"
                                        : head + ": " + file;
  }
  return same_on_host(subject, place) ? subject.before_verb() + " is a file on the host" : head;
}

std::string missing_file(const Subject& subject, const HostPlace& place, FileError error) {
  const std::string head = name_on_host(subject, place);
  if (std::string trouble = folder_trouble(place, error); !trouble.empty()) {
    return head + ": no such file" + trouble;
  }
  if (folder_refuses(place, error)) return head + ", in " + refused_folder(place);
  if (error == kDosSharingViolation && place.folder_locked) {
    return head + ": no such file yet" + held_folder(place);
  }
  if (error == kDosPathNotFound && place.no_room_beside) {
    return head + ": the temporary file made beside it would have too long a name for the host";
  }
  return head + ": no such file";
}

std::string unmapped_drive(const Subject& subject, const HostPlace& place,
                           const NameOrigin& origin) {
  const std::string drive(1, place.drive);
  if (place.drive < 'A' || place.drive > 'Z') {
    return joined({subject.head(), ": ", drive, ": is no drive letter"});
  }
  std::string head = joined({subject.head(), ": drive ", drive, ": is not mapped"});
  if (origin.config_file.empty()) {
    return head +
           ", and DRIVE lines come from the configuration file, which is named in host terms";
  }
  return joined({head, ", for ", origin.config_file, " has no DRIVE", drive, "= line"});
}

// Where a name that is not found stands on a drive whose DRIVE line may
// have lost its end.
std::string cut_drive_line(const HostPlace& place, const NameOrigin& origin) {
  if (place.drive < 'A' || place.drive > 'Z') return "";
  if ((origin.full_drive_lines >> (place.drive - 'A') & 1) == 0) return "";
  return "; " + full_drive_line_words(place.drive);
}

std::string place_sentence(std::string_view name, const HostPlace& place, const NameOrigin& origin,
                           FileError error) {
  const Subject subject{name, origin.source};
  switch (place.reach) {
    case Reach::kFound:
      return found(subject, place, error);
    case Reach::kNoFile:
      return missing_file(subject, place, error) + cut_drive_line(place, origin);
    case Reach::kNoFolder:
      if (place.drive != 0 && place.folder == place.drive_folder) {
        return joined({subject.head(), ": drive ", std::string(1, place.drive), ": is mapped to ",
                       place.folder, ", which does not exist", cut_drive_line(place, origin)});
      }
      return joined({name_on_host(subject, place), ": the folder ", place.folder, " does not exist",
                     cut_drive_line(place, origin)});
    case Reach::kNotAFolder:
      return joined({name_on_host(subject, place), ": ", place.folder, " is a file, not a folder",
                     cut_drive_line(place, origin)});
    case Reach::kUnmappedDrive:
      return unmapped_drive(subject, place, origin);
    case Reach::kTooLong:
      return subject.head() + ": too long a name for the host";
    case Reach::kEmpty:
      return "the name is empty";
    case Reach::kUnknown:
      break;
  }
  return name_on_host(subject, place) + ": the host could not look further";
}

// The words of a remedy with its "{wait}": the option, or after a wait the
// wait it was.
std::string with_wait(std::string remedy, uint32_t wait_seconds) {
  const std::size_t at = remedy.find(kWaitOption);
  if (at != std::string::npos) {
    // After a wait, the words say it was waited for, and how long.
    const std::string seconds = std::to_string(wait_seconds);
    remedy.replace(at, kWaitOption.size(),
                   wait_seconds == 0 ? ", or run with --wait=SECONDS"
                                     : "; --wait=" + seconds + " waited " + seconds +
                                           (wait_seconds == 1 ? " second" : " seconds") +
                                           " for it in vain: give it more, or end what holds it");
  }
  return remedy;
}

std::string remedy_text(const ErrorMeaning& row, std::string_view cnames_file,
                        uint32_t wait_seconds = 0) {
  std::string remedy = row.remedy;
  constexpr std::string_view kCnames = "{cnames}";
  const std::size_t at = remedy.find(kCnames);
  if (at != std::string::npos) {
    remedy.replace(
        at, kCnames.size(),
        cnames_file.empty() ? "the CNAMES file named on line 31 of PCBOARD.DAT" : cnames_file);
  }
  return with_wait(std::move(remedy), wait_seconds);
}

// What to do about what the place is, whatever DOS said of it; empty where
// the number's own remedy fits.
std::string place_remedy(const HostPlace& place, FileError error, uint32_t wait_seconds) {
  if (!no_file_words(place).empty()) {
    if (!place.device.empty()) return std::string(kDeviceRemedy);
    return std::string(place.is_folder ? kFolderRemedy : kSpecialRemedy);
  }
  if (place.kept_by != 0) return unkeep_remedy(place.kept_by, place.path);
  if (place.read_only && !place.make_writable.empty()) {
    return "make it writable, which DOS asks of a file it replaces: " + place.make_writable;
  }
  if (error == kDosSharingViolation && place.folder_locked) {
    return with_wait(std::string(kHeldFolderRemedy), wait_seconds);
  }
  if (std::string remedy = folder_trouble_remedy(place, error); !remedy.empty()) return remedy;
  if (folder_refuses(place, error)) {
    const std::string owner =
        place.folder_owner.empty() ? "" : ", which belongs to " + place.folder_owner;
    return joined({"let user ", place.user, " write in ", place.unwritable_folder, owner,
                   ", or run as a user who may"});
  }
  if (file_refuses(place, error)) {
    return joined({"let user ", place.user, " ", refused_use(place), " ", place.path,
                   " (chown or chmod it, as its owner or root), or run as a user who may"});
  }
  const bool named = place.reach == Reach::kFound || place.reach == Reach::kNoFile;
  if (error == kDosPathNotFound && named && place.no_room_beside) {
    return std::string(kNoRoomRemedy);
  }
  return "";
}

// What to do about a file looked for where place says; empty for nothing.
std::string missing_file_remedy(const HostPlace& place, const NameOrigin& origin) {
  if (std::string remedy = place_remedy(place, kDosOk, 0); !remedy.empty()) return remedy;
  // DRIVE lines cannot map the file that holds them.
  const bool drive_lines = !origin.config_file.empty();
  switch (place.reach) {
    case Reach::kNoFile:
      return remedy_text(error_meaning(kDosFileNotFound), "");
    case Reach::kUnmappedDrive:
      if (!drive_lines) return "name the configuration file in host terms";
      return remedy_text(error_meaning(kDosPathNotFound), "");
    case Reach::kNoFolder:
    case Reach::kNotAFolder:
    case Reach::kTooLong:
      if (!drive_lines) return std::string(kNoDriveLineRemedy);
      return remedy_text(error_meaning(kDosPathNotFound), "");
    case Reach::kFound:
    case Reach::kEmpty:
    case Reach::kUnknown:
      break;
  }
  return "";
}

// "access denied (DOS error 5): " and the remedy.
std::string number_words(FileError error, std::string_view remedy) {
  return joined(
      {error_meaning(error).meaning, " (DOS error ", std::to_string(error), "): ", remedy});
}

}  // namespace

std::string full_drive_line_words(char drive) {
  return joined({"the DRIVE", std::string(1, drive), "= line fills all ",
                 std::to_string(kLongestLine),
                 " characters a line holds: if it was longer, its end was cut off"});
}

std::string host_name_of(DosServices& dos, std::string_view name) {
  HostPlace place = dos.locate(name);
  if (place.reach != Reach::kFound || place.path.empty()) return std::string(name);
  return place.path;
}

std::string named_with_host_path(DosServices& dos, std::string_view name) {
  return named_with_path(name, host_name_of(dos, name));
}

std::string named_with_path(std::string_view name, std::string_view path) {
  if (path.empty() || path == name) return std::string(name);
  return joined({name, " (", path, ")"});
}

std::string describe_place(DosServices& dos, std::string_view name, const NameOrigin& origin) {
  return place_sentence(name, dos.locate(name), origin, kDosOk);
}

std::string no_file_words(const HostPlace& place) {
  if (place.reach != Reach::kFound) return "";
  if (!place.device.empty()) return "the DOS device " + place.device + ", not a file";
  if (place.is_folder) return "a folder, not a file";
  if (place.is_special) return "a FIFO, socket or device, not a file";
  return "";
}

void explain_file_error(Machine& machine, std::string_view name, FileError error,
                        const NameOrigin& origin, std::string_view other) {
  HostPlace place = machine.dos.locate(name);
  // DOS refuses what is no file, or a folder it may not write in, with the
  // numbers it gives a read-only file; the general remedy would send the
  // sysop after an attribute.
  const uint32_t wait_seconds = machine.dos.wait_seconds();
  std::string remedy = place_remedy(place, error, wait_seconds);
  std::string places;
  if (other.empty()) {
    places = place_sentence(name, place, origin, error);
  } else {
    const HostPlace other_place = machine.dos.locate(other);
    // The folder is said once, with the file that was to be made in it.
    if (place.unwritable_folder == other_place.unwritable_folder) place.unwritable_folder.clear();
    if (place.kept_folder == other_place.kept_folder) place.kept_folder.clear();
    if (place.lock_name_taken == other_place.lock_name_taken) place.lock_name_taken.clear();
    NameOrigin other_origin = origin;
    other_origin.source.clear();
    // Where the other's folder is what another run holds, this one is not.
    const bool other_held = error == kDosSharingViolation && other_place.folder_locked;
    places = place_sentence(name, place, origin, other_held ? kDosOk : error) + "; " +
             place_sentence(other, other_place, other_origin, error);
    if (remedy.empty()) remedy = place_remedy(other_place, error, wait_seconds);
  }
  const std::string about(name);
  machine.console.note(reason(about, places + "."));
  machine.console.note(talvorin::remedy(
      about,
      number_words(error,
                   remedy.empty() ? remedy_text(error_meaning(error), "", wait_seconds) : remedy) +
          "."));
}

void explain_missing_file(Machine& machine, std::string_view name, const NameOrigin& origin) {
  if (has_dos_wildcard(name)) {
    machine.console.note(reason(std::string(name), Subject{name, origin.source}.head() +
                                                       ": a name holding * or ? names no one "
                                                       "file."));
    return;
  }
  const HostPlace place = machine.dos.locate(name);
  machine.console.note(
      reason(std::string(name), place_sentence(name, place, origin, kDosOk) + "."));
  const std::string what_to_do = missing_file_remedy(place, origin);
  if (!what_to_do.empty()) machine.console.note(remedy(std::string(name), what_to_do + "."));
}

void explain_run_time_error(Machine& machine, uint16_t number, std::string_view met_on,
                            std::string_view table, const NameOrigin& origin,
                            std::string_view cnames_file) {
  const ErrorMeaning& row = error_meaning(number);
  const bool dos_number = number < kFirstOwnRunTimeError;
  const std::string_view file = met_on.empty() ? table : met_on;
  std::string remedy;
  if (row.about_database && !file.empty()) {
    const HostPlace place = machine.dos.locate(file);
    FileError error = dos_number ? number : kDosOk;
    // Only the file the error was met on is known to be held; the table
    // stands for the database, which a rebuild holds by its folder's lock.
    if (met_on.empty() && error == kDosSharingViolation) error = kDosOk;
    // No open table: the open was refused, and where the file's owner and
    // mode refuse this user, that is why; its folder is not asked.
    HostPlace as_opened = place;
    if (number == kErrorTableNotOpen && file_refuses(place, kDosAccessDenied)) {
      error = kDosAccessDenied;
      as_opened.unwritable_folder.clear();
    }
    machine.console.note(
        reason(std::string(file), place_sentence(file, as_opened, origin, error) + "."));
    if (dos_number || error != kDosOk) {
      remedy = place_remedy(as_opened, error, machine.dos.wait_seconds());
    }
  }
  if (remedy.empty()) {
    remedy = row.database_remedy != nullptr
                 ? with_wait(row.database_remedy, machine.dos.wait_seconds())
                 : remedy_text(row, cnames_file, machine.dos.wait_seconds());
  }
  const std::string n = std::to_string(number);
  const std::string about(file);
  if (dos_number) {
    machine.console.note(
        talvorin::remedy(about, joined({"run-time error ", n, " is DOS error ", n, " (",
                                        row.meaning, ") on the database's files: ", remedy, "."})));
  } else {
    machine.console.note(talvorin::remedy(
        about, joined({"run-time error ", n, ": ", row.meaning, "; ", remedy, "."})));
  }
}

}  // namespace talvorin
