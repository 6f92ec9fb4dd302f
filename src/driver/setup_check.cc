#include "driver/setup_check.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "dos/dry_run_dos.h"
#include "dos/escaped_controls.h"
#include "dos/machine.h"
#include "dos/note_lines.h"
#include "driver/check_files.h"
#include "driver/exit_status.h"
#include "driver/program.h"

namespace talvorin {

namespace {

// The dry run's console: its DOS messages, and its notes as values.
class CheckConsole : public Console {
 public:
  void write(std::string_view bytes) override { output_.append(bytes); }
  bool is_terminal() const override { return false; }
  bool can_clear_screen() const override { return false; }
  bool notes_join_output() const override { return false; }
  void note(const Note& note) override { notes_.push_back(note); }
  // The run writes no line of its own beside its notes.
  void write_note(std::string_view) override {}

  // The last message that is not empty.
  std::string last_message() const {
    std::string_view rest = output_;
    while (!rest.empty()) {
      const std::size_t start = rest.rfind("\r\n");
      std::string_view message = start == std::string_view::npos ? rest : rest.substr(start + 2);
      if (!message.empty()) return std::string(message);
      rest = rest.substr(0, start == std::string_view::npos ? 0 : start);
    }
    return "";
  }
  bool usage() const { return output_.find("\r\nusage: ") != std::string::npos; }
  // Nothing on either output: what the stages met is not said.
  bool silent() const {
    return output_.empty() && std::none_of(notes_.begin(), notes_.end(), said_on_standard_error);
  }
  const std::vector<Note>& notes() const { return notes_; }

 private:
  std::string output_;
  std::vector<Note> notes_;
};

class Report {
 public:
  explicit Report(Console& console) : console_(console) {}
  void line(const std::string& text) { console_.write(escaped_controls(text) + "\n"); }
  // A heading and its lines, or "none" after it.
  void section(const std::string& heading, const std::vector<std::string>& lines) {
    line(heading + (lines.empty() ? " none" : ""));
    for (const std::string& text : lines) line("  " + text);
  }

 private:
  Console& console_;
};

std::vector<std::string> file_lines(DryRunDos& dry, const std::string& config_word) {
  std::vector<std::string> lines;
  for (const CheckedFile& file : checked_files(dry, config_word)) {
    std::string line = file.name;
    if (!file.role.empty()) line += " (" + file.role + ")";
    if (!file.path.empty() && file.path != file.name) line += ", " + file.path;
    std::string done;
    for (const std::string& step : file.done) done += (done.empty() ? "" : "; ") + step;
    lines.push_back(line + ": " + done);
  }
  return lines;
}

// The notes of kind, as standard error says them, without the program's
// name; what the stages met, with the file or key they are about.
std::vector<std::string> notes_of(const CheckConsole& run, NoteKind kind) {
  std::vector<std::string> lines;
  for (const Note& note : run.notes()) {
    if (note.kind != kind) continue;
    const bool about = kind == NoteKind::kAccount && !note.about.empty();
    lines.push_back(about ? note.about + ": " + note.text : note.text);
  }
  return lines;
}

// What the check cannot know, where the run would meet it.
std::vector<std::string> unknowable(const DryRunDos& dry) {
  std::vector<std::string> lines;
  if (dry.bytes_written() != 0) {
    lines.push_back("whether the disk holds the " + std::to_string(dry.bytes_written()) +
                    " bytes the run writes (a disk that fills ends it with DOS error 39)");
  }
  for (const DryRunDos::Event& event : dry.events()) {
    if (event.what != DryRunDos::Event::What::kMoved || !event.replaced) continue;
    lines.push_back(
        "whether another program (PCBoard showing the menu, a backup) holds a file at the moment "
        "the run moves a new one over it");
    break;
  }
  return lines;
}

// The run's end: its last message, exit status and explanation.
void report_result(Report& report, const CheckConsole& run, int status) {
  const std::string ending = " (exit status " + std::to_string(status) + ")";
  if (run.silent()) {
    report.line("result: a run now writes nothing and says nothing" + ending);
    return;
  }
  std::vector<std::string> explanation;
  for (const Note& note : run.notes()) {
    if (note.kind == NoteKind::kReason || note.kind == NoteKind::kRemedy) {
      explanation.push_back(note.text);
    }
  }
  const std::string end = run.usage() ? "with the usage text" : "\"" + run.last_message() + "\"";
  report.line("result: a run now ends " + end + ending + (explanation.empty() ? "" : ":"));
  for (const std::string& line : explanation) report.line("  " + line);
}

}  // namespace

int run_setup_check(DosServices& dos, Console& console, const HostOptions& options) {
  DryRunDos dry(dos);
  dry.set_wait(options.wait_seconds);
  CheckConsole run;
  Machine machine{dry, run};
  const int status = run_dos_program(machine, options.dos_words, options.if_changed);
  const std::string config_word = options.dos_words.empty() ? "" : options.dos_words.front();

  Report report(console);
  report.line("check of " + config_word + ": nothing is written");
  report.section("files the run opens, makes and replaces:", file_lines(dry, config_word));
  report.section("what the run read and decided:", notes_of(run, NoteKind::kAccount));
  report.section("waits:", checked_waits(dry, config_word));
  report.section("warnings:", notes_of(run, NoteKind::kWarning));
  // Where the run would fail, it fails before what cannot be known counts.
  const std::vector<std::string> cannot = unknowable(dry);
  if (status == kSuccessStatus && !cannot.empty()) {
    report.section("cannot be known beforehand:", cannot);
  }
  report_result(report, run, status);
  return status == kSuccessStatus ? kSuccessStatus : kFailureStatus;
}

}  // namespace talvorin
