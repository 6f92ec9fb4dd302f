#include "viewer/display_source.h"

#include "config/settings.h"
#include "config/settings_reader.h"
#include "dos/console.h"
#include "dos/error_meanings.h"
#include "dos/failure_explanation.h"
#include "dos/machine.h"
#include "text/text.h"
#include "viewer/display_bytes.h"

namespace talvorin {

namespace {

constexpr uint8_t kReadDenyWrite = open_mode(kReadOnly, kDenyWrite);
constexpr uint32_t kReadSize = 1 << 16;

// The configuration reader reports its progress on the DOS console, which
// is not the viewer's, and explains its failures in notes, which the
// viewer's own line says in its words.
class SilentConsole : public Console {
 public:
  void write(std::string_view bytes) override { written_.append(bytes); }
  bool is_terminal() const override { return false; }
  bool can_clear_screen() const override { return false; }
  void write_note(std::string_view) override {}
  bool notes_join_output() const override { return false; }
  const std::string& written() const { return written_; }

 private:
  std::string written_;
};

FileError read_whole(DosServices& dos, TextFile handle, std::string* bytes) {
  for (;;) {
    const std::size_t had = bytes->size();
    bytes->resize(had + kReadSize);
    uint32_t done = 0;
    const FileError error = dos.read(handle, bytes->data() + had, kReadSize, &done);
    bytes->resize(had + (error == kDosOk ? done : 0));
    if (error != kDosOk || done < kReadSize) return error;
  }
}

// All bytes of a file, or why not: what stands at the name where that is no
// file (in the main program's words), else what the DOS number says.
bool read_file(DosServices& dos, const std::string& name, const std::string& called,
               std::string* bytes, std::string* error) {
  TextFile handle = 0;
  FileError failure = dos.open(name, kReadDenyWrite, &handle);
  if (failure != kDosOk) {
    const std::string no_file = no_file_words(dos.locate(name));
    *error = no_file.empty() ? "cannot open " + called + ": " + dos_error_words(failure)
                             : called + " is " + no_file;
    return false;
  }
  failure = read_whole(dos, handle, bytes);
  dos.close(handle);
  if (failure != kDosOk) {
    *error = "cannot read " + called + ": " + dos_error_words(failure);
    return false;
  }
  return true;
}

// The CNFN= value of the configuration file, read by the main program's own
// reader, which also maps the drives of its DRIVE lines.
bool read_cnfn_name(DosServices& dos, const std::string& config, std::string* name,
                    std::string* error) {
  if (config.size() > Text::kCapacity) {
    *error = "the configuration file's name is longer than 255 characters";
    return false;
  }
  // Read first for an error of its own; the reader then opens it again.
  std::string bytes;
  if (!read_file(dos, config, config, &bytes, error)) return false;
  SilentConsole console;
  Machine machine{dos, console};
  settings = Settings();
  // Found before its DRIVE lines apply, as the main program finds it.
  settings.config_path = dos.host_file_name(config);
  if (!read_settings(machine, Text(config))) {
    // The reader's last message says what failed.
    const std::size_t last = console.written().rfind("\r\n");
    *error = "cannot read " + config + ": " +
             console.written().substr(last == std::string::npos ? 0 : last + 2);
    return false;
  }
  if (settings.cnfn_file.empty()) {
    *error = config + " has no CNFN= line naming the display file";
    return false;
  }
  *name = settings.cnfn_file.str();
  return true;
}

}  // namespace

bool load_display_source(DosServices& dos, const ViewerOptions& options, DisplaySource* source,
                         std::string* error) {
  source->file = options.file;
  source->name = options.file;
  if (!options.config.empty()) {
    if (!read_cnfn_name(dos, options.config, &source->file, error)) return false;
    source->name = source->file + " (CNFN= in " + options.config + ")";
  }
  if (!read_file(dos, source->file, source->name, &source->bytes, error)) return false;
  if (!is_display_file(source->bytes)) {
    *error = source->name + " is no display file: it holds NUL bytes, which text never does";
    return false;
  }
  return true;
}

}  // namespace talvorin
