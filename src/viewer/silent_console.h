#ifndef TALVORIN_VIEWER_SILENT_CONSOLE_H_
#define TALVORIN_VIEWER_SILENT_CONSOLE_H_

#include <string>
#include <string_view>

#include "dos/console.h"

namespace talvorin {

// The main program's readers report their progress on the DOS console,
// which is not the viewer's, and explain their failures in notes, which the
// viewer's own line says in its words: a console that keeps what is written
// and shows nothing.
class SilentConsole : public Console {
 public:
  void write(std::string_view bytes) override { written_.append(bytes); }
  bool is_terminal() const override { return false; }
  bool can_clear_screen() const override { return false; }
  void write_note(std::string_view) override {}
  bool notes_join_output() const override { return false; }

  // The reader's last message, which says what failed.
  std::string last_message() const {
    std::string_view written = written_;
    while (written.ends_with("\r\n")) written.remove_suffix(2);
    const std::size_t last = written.rfind("\r\n");
    return std::string(last == std::string_view::npos ? written : written.substr(last + 2));
  }

 private:
  std::string written_;
};

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_SILENT_CONSOLE_H_
