/*
 * Turns DOS names into host paths, one component at a time, from a drive's folder, the host root
 * or the current directory. An exact name wins over one that differs only in case. resolve and
 * locate share the walk in follow: resolve boils its end down to a DOS error, locate keeps the
 * place and the reason. A name that starts with kTrueNamePrefix skips the walk, as the rest of it
 * is a host path already; true_name and host_file_name make such names. A drive has to be mapped
 * before names on it resolve.
 */
#include "host/posix/posix_names.h"

#include <cerrno>
#include <climits>

#include "dos/dos_name.h"
#include "host/posix/posix_errors.h"
#include "text/bytes.h"

namespace talvorin {
namespace {

// As many as the kernel follows in one path (Linux' MAXSYMLINKS).
constexpr int kMaxLinks = 40;

// An empty directory adds no slash, so the path stays relative to the current directory: "" and
// "a" give "a", where "/a" would be at the root.
std::string join(const std::string& directory, std::string_view component) {
  std::string path = directory;
  if (!path.empty() && path.back() != '/') path += '/';
  path += component;
  return path;
}

std::string_view skip_separators(std::string_view text) {
  while (!text.empty() && is_dos_separator(text.front())) text.remove_prefix(1);
  return text;
}

// Drops the whole run of separators after the component, so a doubled one makes no empty
// component. *rest must not start with a separator itself; find_base and with_rest see to that.
std::string_view next_component(std::string_view* rest) {
  std::size_t end = 0;
  while (end < rest->size() && !is_dos_separator((*rest)[end])) ++end;
  std::string_view component = rest->substr(0, end);
  *rest = skip_separators(rest->substr(end));
  return component;
}

// path with the components of a DOS name's rest added, as given.
std::string with_rest(std::string path, std::string_view rest) {
  rest = skip_separators(rest);
  while (!rest.empty()) path = join(path, next_component(&rest));
  return path;
}

}  // namespace

void PosixNames::map_drive(char letter, std::string_view host_directory,
                           std::string_view relative_to) {
  const char upper = drive_letter(letter);
  if (upper == 0) return;
  std::string directory(host_directory);
  if (!directory.empty() && directory.front() != '/' && !relative_to.empty()) {
    // The file's folder as the program finds the file, whatever the case
    // its name was typed in.
    HostName file;
    resolve(relative_to, &file);
    // The result of resolve is not looked at, as only the path counts: a file that is missing
    // still gives its folder. Without a slash in the path the directory stays as given.
    const std::size_t slash = file.path.rfind('/');
    if (slash != std::string::npos) {
      std::string_view rest = directory;
      while (rest.substr(0, 2) == "./") rest.remove_prefix(2);
      // With the file at "/bbs/main.cfg", "./data" gives "/bbs/" and "data", so "/bbs/data"; "."
      // drops the slash too and gives "/bbs".
      directory =
          file.path.substr(0, slash + (rest == "." ? 0 : 1)) + std::string(rest == "." ? "" : rest);
      // "." beside a file in the root comes out empty, which find_base would take for an unmapped
      // drive.
      if (directory.empty()) directory = "/";
    }
  }
  drives_[upper - 'A'] = std::move(directory);
}

// Splits a name into the host folder it starts from and the components below it, left in *rest
// without leading separators. With C mapped to "/bbs", "C:X" and "C:\X" both give "/bbs" and "X".
// An empty *base stands for the current directory, but an empty entry in drives_ for a drive that
// is not mapped.
FileError PosixNames::find_base(std::string_view* rest, std::string* base) const {
  std::string_view name = *rest;
  if (has_drive(name)) {
    const char upper = drive_letter_of(name);
    if (upper == 0) return kDosPathNotFound;
    const std::string& directory = drives_[upper - 'A'];
    if (directory.empty()) return kDosPathNotFound;
    // The current directory of a mapped drive is its root.
    *base = directory;
    *rest = skip_separators(name.substr(2));
  } else if (!name.empty() && is_dos_separator(name.front())) {
    base->assign(1, '/');  // GCC 12 at -O2 misreads = "/" (-Wrestrict)
    *rest = skip_separators(name);
  } else {
    base->clear();  // the current directory
  }
  return kDosOk;
}

// A last component that is missing is no error: the result is kDosOk with exists false and the
// path where the file would be made, so a caller must look at exists. A folder missing on the way
// gives kDosPathNotFound.
FileError PosixNames::resolve(std::string_view dos_name, HostName* name) const {
  // DOS names end at a NUL.
  dos_name = dos_name.substr(0, dos_name.find('\0'));
  *name = HostName{};
  if (dos_name.empty()) return kDosFileNotFound;
  if (dos_name.substr(0, kTrueNamePrefix.size()) == kTrueNamePrefix) {
    return resolve_true_name(dos_name.substr(kTrueNamePrefix.size()), name);
  }
  std::string_view rest = dos_name;
  FileError error = find_base(&rest, &name->path);
  if (error != kDosOk) return error;
  // Read off the whole name, because next_component drops a trailing separator and follow could
  // not tell that a folder was asked for.
  bool wants_directory = !rest.empty() && is_dos_separator(dos_name.back());
  if (rest.empty()) {
    // The drive or the root itself.
    if (name->path.empty()) name->path.assign(1, '.');
    if (calls_.stat(name->path.c_str(), &name->info) != 0) return kDosPathNotFound;
    name->exists = true;
    return kDosOk;
  }
  const Stop stop = follow(rest, wants_directory, name);
  // Only kUnknown carries an error of its own, from find_component.
  if (stop.reach == HostPlace::Reach::kUnknown) return stop.error;
  return stop.reach == HostPlace::Reach::kFound ? kDosOk : kDosPathNotFound;
}

// The same lookup as resolve, but the reason for a stop is kept in reach and the components beyond
// it are added to the path as typed.
HostPlace PosixNames::locate(std::string_view dos_name) const {
  using Reach = HostPlace::Reach;
  dos_name = dos_name.substr(0, dos_name.find('\0'));
  HostPlace place;
  if (dos_name.empty()) {
    place.reach = Reach::kEmpty;
    return place;
  }
  if (dos_name.substr(0, kTrueNamePrefix.size()) == kTrueNamePrefix) {
    // A true name is its host path already.
    HostName found;
    const FileError error = resolve_true_name(dos_name.substr(kTrueNamePrefix.size()), &found);
    place.path = found.path;
    place.reach = error != kDosOk ? Reach::kNoFolder
                  : found.exists  ? Reach::kFound
                                  : Reach::kNoFile;
    // Keeps the trailing slash. Where there is no slash, npos + 1 wraps to 0 and the folder is
    // empty.
    if (error != kDosOk) place.folder = found.path.substr(0, found.path.rfind('/') + 1);
    place.is_folder = found.exists && S_ISDIR(found.info.st_mode);
    return place;
  }
  if (has_drive(dos_name)) {
    place.drive = upper_case(dos_name[0]);
    if (const char letter = drive_letter_of(dos_name)) place.drive_folder = drives_[letter - 'A'];
  }
  std::string_view rest = dos_name;
  if (find_base(&rest, &place.path) != kDosOk) {
    place.reach = Reach::kUnmappedDrive;
    return place;
  }
  struct stat info {};
  // The base is looked at before the walk, since follow checks only the components below it: a
  // base that is missing or no folder would make find_component fail and end as kUnknown.
  const std::string base = place.path.empty() ? std::string(".") : place.path;
  if (calls_.stat(base.c_str(), &info) != 0) {
    place.reach = errno == ENOENT ? Reach::kNoFolder : Reach::kUnknown;
    place.folder = base;
    place.path = with_rest(place.path, rest);
    return place;
  }
  if (!S_ISDIR(info.st_mode)) {
    place.reach = Reach::kNotAFolder;
    place.folder = base;
    place.path = with_rest(place.path, rest);
    return place;
  }
  if (rest.empty()) {
    place.path = base;
    place.reach = Reach::kFound;
    place.is_folder = true;
    return place;
  }
  HostName found;
  found.path = place.path;
  const Stop stop = follow(rest, is_dos_separator(dos_name.back()), &found);
  place.path = found.path;
  place.folder = stop.folder;
  place.reach = stop.reach;
  if (stop.reach == Reach::kFound) {
    // follow ends with kFound at a missing last component too, as a file may be made there; here
    // the two cases are told apart.
    if (!found.exists) {
      place.reach = Reach::kNoFile;
    } else {
      place.is_folder = S_ISDIR(found.info.st_mode);
    }
  }
  return place;
}

// Starts from the base in name->path, which may be empty, and makes each component found the
// directory of the next. stop.reach leaves kFound only where the walk must end early.
PosixNames::Stop PosixNames::follow(std::string_view rest, bool wants_directory,
                                    HostName* name) const {
  using Reach = HostPlace::Reach;
  Stop stop;
  while (!rest.empty()) {
    const std::string directory = name->path;
    const std::string_view component = next_component(&rest);
    const bool needs_directory = !rest.empty() || wants_directory;
    bool looked_up = false;
    if (component.size() > NAME_MAX) {
      stop.reach = Reach::kTooLong;
    } else if ((stop.error = find_component(directory, component, name)) != kDosOk) {
      stop.reach = Reach::kUnknown;
    } else if (name->path.size() >= PATH_MAX) {
      // PATH_MAX counts the closing NUL, so a path of just that length is already too long for the
      // kernel.
      stop.reach = Reach::kTooLong;
    } else {
      looked_up = true;
      if (!name->exists && needs_directory) {
        stop.reach = Reach::kNoFolder;
      } else if (name->exists && needs_directory && !S_ISDIR(name->info.st_mode)) {
        stop.reach = Reach::kNotAFolder;
      }
      if (stop.reach != Reach::kFound) stop.folder = name->path;
    }
    if (stop.reach != Reach::kFound) {
      // After a lookup name->path holds the component as the disk spells it; otherwise it is added
      // as typed. The components after it are added unchecked.
      name->path = with_rest(looked_up ? name->path : join(directory, component), rest);
      return stop;
    }
    if (!name->exists) return stop;  // a missing file, where one is made
  }
  return stop;
}

// Only a stat, which needs no descriptor: a put-back after a failed move
// must work when every descriptor is in use.
FileError PosixNames::resolve_true_name(std::string_view path, HostName* name) const {
  name->path = path.empty() ? std::string(".") : std::string(path);
  if (calls_.stat(name->path.c_str(), &name->info) == 0) {
    name->exists = true;
    return kDosOk;
  }
  if (errno == ENOTDIR || errno == ENAMETOOLONG || errno == ELOOP) return kDosPathNotFound;
  if (errno != ENOENT) return dos_error_from_errno(errno);
  // Missing: where it would be made, when its directory is there.
  const std::size_t slash = name->path.rfind('/');
  // The slash is kept so that "/a" gives "/" and not an empty name.
  const std::string directory = slash == std::string::npos ? "." : name->path.substr(0, slash + 1);
  struct stat info {};
  if (calls_.stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return kDosPathNotFound;
  }
  return kDosOk;
}

FileError PosixNames::true_name(std::string_view dos_name, std::string* name) const {
  name->clear();
  HostName host;
  FileError error = resolve(dos_name, &host);
  if (error != kDosOk) return error;
  std::string path = host.path;
  // The file a link points to is the one to replace, so the link stays.
  for (int links = 0;; ++links) {
    struct stat info {};
    // A failed lstat ends the loop as well, so a link to a missing file gives the name of that
    // missing target.
    if (calls_.lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    if (links == kMaxLinks) return kDosPathNotFound;
    std::string target(PATH_MAX, '\0');
    ssize_t length = calls_.readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return dos_error_from_errno(errno);
    // readlink cuts a long target without an error, so a full buffer may hold only part of it and
    // is refused.
    if (static_cast<std::size_t>(length) >= target.size()) return kDosPathNotFound;
    target.resize(static_cast<std::size_t>(length));
    if (target.empty()) return kDosFileNotFound;
    // A relative target counts from the link's own folder: "/a/link" to "../b" gives "/a/../b".
    if (target.front() != '/') target = path.substr(0, path.rfind('/') + 1) + target;
    path = std::move(target);
  }
  *name = std::string(kTrueNamePrefix) + path;
  return kDosOk;
}

// A name found gets the prefix, so that resolving it later needs no second search by case. One
// that fails or is not there yet comes back as given.
std::string PosixNames::host_file_name(std::string_view host_name) const {
  HostName host;
  if (resolve(host_name, &host) != kDosOk || !host.exists) return std::string(host_name);
  return std::string(kTrueNamePrefix) + host.path;
}

FileError PosixNames::find_component(const std::string& directory, std::string_view component,
                                     HostName* found) const {
  std::string exact = join(directory, component);
  // found still holds the state of the component before, so exists must be cleared first.
  found->exists = false;
  if (calls_.stat(exact.c_str(), &found->info) == 0) {
    found->path = exact;
    found->exists = true;
    return kDosOk;
  }
  if (errno == ENOTDIR || errno == ENAMETOOLONG || errno == ELOOP) return kDosPathNotFound;
  if (errno != ENOENT) return dos_error_from_errno(errno);
  std::string match;
  FileError error = find_case_variant(directory, component, &match);
  if (error != kDosOk) return error;
  if (match.empty()) {
    // Nothing matches in any case: the path keeps the typed spelling, under which a file would be
    // made.
    found->path = exact;
    return kDosOk;
  }
  found->path = join(directory, match);
  // The stat can fail though the name was listed, as for a link whose target is missing; the path
  // then names the entry with exists false.
  found->exists = calls_.stat(found->path.c_str(), &found->info) == 0;
  return kDosOk;
}

FileError PosixNames::find_case_variant(const std::string& directory, std::string_view component,
                                        std::string* match) const {
  DIR* listing = calls_.opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) {
    // The directory itself is missing (a drive mapped to nowhere).
    return errno == ENOENT || errno == ENOTDIR ? kDosPathNotFound : dos_error_from_errno(errno);
  }
  match->clear();
  bool found = false;
  while (struct dirent* entry = calls_.readdir(listing)) {
    std::string_view entry_name = entry->d_name;
    if (!equal_ignoring_case(entry_name, component)) continue;
    // readdir gives entries in no fixed order, so the smallest in byte order is taken: for "data",
    // "DATA" wins over "Data" on each run.
    if (!found || entry_name < *match) *match = std::string(entry_name);
    found = true;
  }
  calls_.closedir(listing);
  return kDosOk;
}

}  // namespace talvorin
