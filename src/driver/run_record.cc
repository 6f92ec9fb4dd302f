/*
 * Keeps a small text record of the files that runs read and left, and tells whether a file still
 * matches its entry. Formatting and parsing mirror each other line by line, so a change to one
 * needs the same change in the other. An update creates the replacement file, reads the old
 * record, merges the new build and menu into it, then writes, closes and commits. Comparing goes
 * from identity through size and time to the digest, so that a file's bytes are read last, and
 * just where the rest agrees.
 */
#include "driver/run_record.h"

#include <charconv>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "dos/dos_name.h"
#include "dos/file_digest.h"
#include "dos/replace_folders.h"
#include "dos/replacement_file.h"
#include "dos/text_file.h"
#include "text/bytes.h"

namespace talvorin {

namespace {

// Parsing compares the whole first line with this, so a record headed otherwise is refused before
// its entries are looked at.
constexpr std::string_view kHeading = "TALVORIN run record 1";
// A record is a few hundred bytes; anything much longer is none.
constexpr uint32_t kLongestRecord = 64 * 1024;

// One line per file: role, device, file, size, time, then the digest or "-". Device 5, file 77,
// 7674 bytes, time 100 and no digest under "config" give "config 5 77 7674 100 -".
std::string file_line(std::string_view role, const FileRecord& file) {
  std::string line(role);
  for (uint64_t value : {file.identity.device, file.identity.file, file.size}) {
    line += ' ' + std::to_string(value);
  }
  line += ' ' + std::to_string(file.written);
  line += ' ' + (file.digest ? std::to_string(*file.digest) : std::string("-"));
  return line + '\n';
}

// Reads the lines of a record one at a time.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}
  bool next(std::string_view* line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find('\n');
    // A last line cut short is not handed out and stays in rest_, so done() is false and the
    // parser refuses the text.
    if (end == std::string_view::npos) return false;  // every line ends
    *line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    return true;
  }
  bool done() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Takes one space and the number right after it off the front of rest. A second space, a missing
// digit or a value too large for Number fails.
template <typename Number>
bool take_number(std::string_view* rest, Number* value) {
  if (rest->empty() || rest->front() != ' ') return false;
  rest->remove_prefix(1);
  const char* end = rest->data() + rest->size();
  const auto [stop, error] = std::from_chars(rest->data(), end, *value);
  if (error != std::errc() || stop == rest->data()) return false;
  rest->remove_prefix(static_cast<std::size_t>(stop - rest->data()));
  return true;
}

// The role is matched as a prefix; the space that take_number then demands keeps a longer word
// from passing for it.
bool take_file(Lines& lines, std::string_view role, FileRecord* file) {
  std::string_view line;
  if (!lines.next(&line) || line.substr(0, role.size()) != role) return false;
  line.remove_prefix(role.size());
  if (!take_number(&line, &file->identity.device) || !take_number(&line, &file->identity.file) ||
      !take_number(&line, &file->size) || !take_number(&line, &file->written)) {
    return false;
  }
  // A dash leaves the digest unset, which is not the same as a digest of 0. Otherwise the number
  // must end the line.
  if (line == " -") return true;
  uint64_t digest = 0;
  if (!take_number(&line, &digest) || !line.empty()) return false;
  file->digest = digest;
  return true;
}

bool take_menu(Lines& lines, std::string_view key, MenuRecord* menu) {
  menu->key = std::string(key);
  return take_file(lines, "config", &menu->config) && take_file(lines, "table", &menu->table) &&
         take_file(lines, "number-index", &menu->number_index) &&
         take_file(lines, "name-index", &menu->name_index) && take_file(lines, "cnfn", &menu->cnfn);
}

bool same_status(const FileRecord& a, const FileStatus& b) {
  return a.identity == b.identity && a.size == b.size && a.written == b.written;
}

// The digest of the file at name, where it is still the file now records;
// none when it cannot be read, or has changed meanwhile.
std::optional<uint64_t> digest_now(DosServices& dos, std::string_view name, const FileRecord& now) {
  TextFile file = 0;
  FileError error = 0;
  if (!open_long_named_file(dos, name, kReadOnly, kDenyWrite, &file, &error)) return std::nullopt;
  FileStatus status;
  uint64_t digest = 0;
  // The status comes from the open handle and is compared before the digest is taken, so bytes of
  // a file since put at that name are not credited to the one now describes.
  const bool read = dos.status(file, &status) == kDosOk && same_status(now, status) &&
                    digest_file(dos, file, &digest) == kDosOk;
  close_file(dos, file);
  if (!read) return std::nullopt;
  return digest;
}

// The folder of name as the host knows it, for the key.
std::string folder_of(std::string_view name) {
  std::string folder(directory_of(name));
  if (folder == kTrueNamePrefix || folder.empty()) return folder + ".";
  // A root keeps its separator, since without it the name would mean something else: "\" stays as
  // it is, while "\CONF\" becomes "\CONF".
  const bool root = folder.size() < 2 || ends_dos_folder(folder[folder.size() - 2]);
  if (!root && is_dos_separator(folder.back())) folder.pop_back();
  return folder;
}

}  // namespace

Text run_record_name() {
  return settings.conf_dbf_dir + "TALVORIN.RUN";
}

std::string format_run_record(const RunRecord& record) {
  std::string text = std::string(kHeading) + '\n';
  if (record.build) {
    text += "build\n";
    text += file_line("pcboard", record.build->pcboard_dat);
    text += file_line("cnames", record.build->cnames);
  }
  for (const MenuRecord& menu : record.menus) {
    text += "menu " + menu.key + '\n';
    text += file_line("config", menu.config);
    text += file_line("table", menu.table);
    text += file_line("number-index", menu.number_index);
    text += file_line("name-index", menu.name_index);
    text += file_line("cnfn", menu.cnfn);
  }
  return text;
}

// On false, record may still hold the entries read before the bad line.
bool parse_run_record(std::string_view text, RunRecord* record) {
  *record = RunRecord{};
  Lines lines(text);
  std::string_view line;
  if (!lines.next(&line) || line != kHeading) return false;
  while (lines.next(&line)) {
    // The build block may come once, and ahead of the menus, as format_run_record writes it.
    if (line == "build" && !record->build && record->menus.empty()) {
      BuildRecord build;
      if (!take_file(lines, "pcboard", &build.pcboard_dat) ||
          !take_file(lines, "cnames", &build.cnames)) {
        return false;
      }
      record->build = build;
    } else if (line.substr(0, 5) == "menu " && line.size() > 5) {
      MenuRecord menu;
      if (!take_menu(lines, line.substr(5), &menu)) return false;
      record->menus.push_back(std::move(menu));
    } else {
      return false;
    }
  }
  return lines.done();
}

bool read_run_record(DosServices& dos, RunRecord* record) {
  *record = RunRecord{};
  TextFile file = 0;
  FileError error = 0;
  if (!open_file(dos, run_record_name(), kReadOnly, kDenyWrite, &file, &error)) return false;
  std::string text(kLongestRecord, '\0');
  uint32_t done = 0;
  error = dos.read(file, text.data(), kLongestRecord, &done);
  close_file(dos, file);
  // A completely filled buffer may mean that more follows, so 65535 bytes is the longest record
  // accepted.
  if (error != kDosOk || done == kLongestRecord) return false;
  text.resize(done);
  return parse_run_record(text, record);
}

// Uses the folder's identity, not its spelling, so different paths to one folder give the same
// key. In a folder with device 5 and file 77, "menu.cfg" gives "5:77:MENU.CFG".
std::string menu_key(DosServices& dos, std::string_view name) {
  FileIdentity folder;
  if (dos.identify(folder_of(name), &folder) != kDosOk) return "";
  const std::string key = std::to_string(folder.device) + ":" + std::to_string(folder.file) + ":" +
                          upper_cased(name.substr(directory_of(name).size()));
  // The key is written on a line of its own in the record, so a line end within it would break the
  // parsing.
  return key.find('\n') == std::string::npos ? key : "";
}

bool record_of(DosServices& dos, std::string_view name, FileRecord* record) {
  *record = FileRecord{};
  FileStatus status;
  if (dos.status_of(name, &status) != kDosOk) return false;
  record->identity = status.identity;
  record->size = status.size;
  record->written = status.written;
  return true;
}

std::string how_it_differs(DosServices& dos, std::string_view name, const FileRecord& was,
                           const FileRecord& now) {
  if (!(was.identity == now.identity)) return "another file stands at its name";
  if (was.size != now.size) {
    return "another size: " + std::to_string(was.size) + " bytes then, " +
           std::to_string(now.size) + " now";
  }
  if (was.written != now.written) return "written again since";
  // With no digest recorded, agreement in identity, size and time is enough, and the file is not
  // opened.
  if (!was.digest) return "";
  const std::optional<uint64_t> digest = now.digest ? now.digest : digest_now(dos, name, now);
  if (!digest) return "its bytes cannot be read to tell";
  return *digest == *was.digest ? "" : "other bytes under the same size and time";
}

namespace {

// While it lives, what replacing shows goes unsaid.
class Unsaid {
 public:
  // Swaps in a sink that drops notes and holds the former one until the destructor puts it back,
  // so folders must outlive this object.
  explicit Unsaid(ReplaceFolders& folders)
      : folders_(folders), said_(folders.exchange_note([](const Note&) {})) {}
  ~Unsaid() { folders_.exchange_note(std::move(said_)); }
  Unsaid(const Unsaid&) = delete;
  Unsaid& operator=(const Unsaid&) = delete;

 private:
  ReplaceFolders& folders_;
  ReplaceFolders::NoteSink said_;
};

}  // namespace

FileError update_run_record(Machine& machine, ReplaceFolders& folders, bool built,
                            const std::optional<BuildRecord>& build, const std::string& key,
                            const std::optional<MenuRecord>& menu) {
  // Declared ahead of the replacement file and so destroyed after it: notes stay dropped through
  // that file's destructor too.
  const Unsaid unsaid(folders);
  ReplacementFile file(folders);
  FileError error = 0;
  if (!file.create(run_record_name().view(), &error)) return error;
  // Read under the folder's lock, so that two runs of two configuration
  // files keep each other's menu.
  RunRecord record;
  // The result is not needed: where no record exists yet, record is left empty and this run starts
  // one.
  read_run_record(machine.dos, &record);
  // A build that ran without known reads clears the recorded one, so no later run compares against
  // outdated entries.
  if (built) record.build = build;
  // Removing the key's old menu first keeps keys unique. With 8 menus kept, a new key makes 9 and
  // the last is dropped; a key already among them makes 7, then 8, and none is lost.
  std::erase_if(record.menus, [&](const MenuRecord& kept) { return kept.key == key; });
  if (menu) record.menus.insert(record.menus.begin(), *menu);
  if (record.menus.size() > kRecordedMenus) record.menus.resize(kRecordedMenus);
  const std::string text = format_run_record(record);
  uint32_t done = 0;
  error = machine.dos.write(file.file(), text.data(), static_cast<uint32_t>(text.size()), &done);
  // Each step runs only if the one before succeeded, so commit is not reached after a failed write
  // or close.
  if (error == kDosOk && !file.close(&error)) return error;
  if (error == kDosOk && !file.commit(&error)) return error;
  return error;
}

}  // namespace talvorin
