// The built cnfnview on terminals of several kinds and sizes, and through a
// pipe: when it colours, what a terminal shows of its screens, and how it
// leaves the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "posix_terminal_run.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "support/terminal_emulator.h"
#include "viewer/display_screens.h"
#include "viewer_test_util.h"

namespace talvorin {
namespace {

// An ANSI sequence that sets a colour; a reset alone sets none.
constexpr std::string_view kColorSequence = "\x1b[0;";

// run_binary with NO_COLOR set to no_color (nullptr: not set) for the run.
ProgramRun run_in_pipe(const std::string& directory, const std::vector<std::string>& arguments,
                       const char* no_color) {
  const char* had = std::getenv("NO_COLOR");
  const std::optional<std::string> saved =
      had != nullptr ? std::optional<std::string>(had) : std::nullopt;
  if (no_color != nullptr) {
    setenv("NO_COLOR", no_color, 1);
  } else {
    unsetenv("NO_COLOR");
  }
  ProgramRun run = run_binary(CNFNVIEW_BINARY, directory, arguments);
  if (saved) {
    setenv("NO_COLOR", saved->c_str(), 1);
  } else {
    unsetenv("NO_COLOR");
  }
  return run;
}

TEST(ViewerTerminalTest, ColoursOnlyWhereAskedFor) {
  ScopedTempDir dir;
  dir.write_file("COLOURS", "@X1Fblue@X07 grey\r\n");
  enum Output { pipe, terminal, terminal_without_input };
  struct Case {
    Output output;
    std::vector<std::string> options;
    const char* no_color;
    bool colors;
  };
  const Case cases[] = {
      {pipe, {}, nullptr, false},
      {pipe, {"--color=auto"}, nullptr, false},
      {pipe, {"--color"}, nullptr, true},
      {pipe, {"--color=always"}, "1", true},
      {terminal, {}, nullptr, true},
      {terminal, {}, "1", false},
      {terminal, {}, "", true},
      {terminal, {"--color=auto"}, "1", false},
      {terminal, {"--color=never"}, nullptr, false},
      {terminal, {"--no-color"}, nullptr, false},
      {terminal, {"--color=always"}, "1", true},
      // Lines, not screens, but on a terminal.
      {terminal_without_input, {}, nullptr, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.options;
    arguments.push_back("COLOURS");
    std::string trace = c.output == pipe ? "pipe" : "terminal";
    if (c.output == terminal_without_input) trace += " without input";
    for (const std::string& word : c.options) trace += " " + word;
    if (c.no_color != nullptr) trace += " NO_COLOR=\"" + std::string(c.no_color) + "\"";
    SCOPED_TRACE(trace);
    std::string output;
    if (c.output == pipe) {
      const ProgramRun run = run_in_pipe(dir.path(), arguments, c.no_color);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.errors, "");
      output = run.output;
    } else {
      TerminalRun run(dir.path(), {.arguments = arguments,
                                   .no_color = c.no_color,
                                   .input_from_terminal = c.output == terminal});
      EXPECT_EQ(run.exit_status(), 0);
      output = run.output();
    }
    EXPECT_NE(output.find("grey"), std::string::npos) << output;
    EXPECT_EQ(output.find(kColorSequence) != std::string::npos, c.colors) << output;
  }
}

// A terminal smaller than the caller's screen shows the rows up to the
// prompt and the first columns, never a picture wrapped or scrolled, and the
// viewer says so once it is done; every row that shows anything stays when
// it ends.
TEST(ViewerTerminalTest, TerminalsOfEverySize) {
  ScopedTempDir dir;
  dir.write_file("FULL", full_screen_text() + "\r\n@CLS@two\r\n");
  const Screen screen = screens_of(full_screen_text())[0];
  Screen answered = screen;
  answer_prompt(answered);
  struct Case {
    unsigned short columns;
    unsigned short rows;
    int first_row;
    bool said;
  };
  const Case cases[] = {{60, 20, 5, true}, {80, 24, 1, true}, {80, 25, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    const TerminalWindow window{c.first_row, c.rows, std::min<int>(c.columns, kScreenColumns)};
    TerminalRun run(dir.path(), {.arguments = {"FULL"},
                                 .columns = c.columns,
                                 .rows = c.rows,
                                 .errors_file = dir.file("errors")});
    // The cursor after the prompt, the last of the drawing.
    const std::string cursor = "\x1b[" + std::to_string(c.rows) + ";33H";
    ASSERT_TRUE(run.wait_for(cursor)) << run.output();
    TerminalEmulator shown(c.columns, c.rows);
    shown.feed(run.output());
    EXPECT_EQ(wrong_cells(shown, screen, true, window), "");
    EXPECT_EQ(shown.scrolled(), 0);
    EXPECT_TRUE(shown.unknown().empty());
    run.press("q");
    EXPECT_EQ(run.exit_status(), 0);
    TerminalEmulator left(c.columns, c.rows);
    left.feed(run.output());
    EXPECT_EQ(left.scrolled(), 0);
    EXPECT_EQ(wrong_cells(left, answered, true, {c.first_row, c.rows - 1, window.columns}), "");
    EXPECT_EQ(left.cursor_row(), c.rows - 1);
    EXPECT_EQ(left.row_text(c.rows - 1), "");
    EXPECT_TRUE(run.echoes_whole_lines());
    const std::string note = "cnfnview: the terminal is " + std::to_string(c.columns) + " x " +
                             std::to_string(c.rows) + ", smaller than the caller's 80 x 25";
    EXPECT_EQ(dir.read_file("errors").rfind(note, 0) == 0, c.said) << dir.read_file("errors");
  }
}

// The last screen leaves the cursor on the last row, below its text: the
// shell's prompt goes there, and the top row stays.
TEST(ViewerTerminalTest, TheLastScreenStaysInSight) {
  ScopedTempDir dir;
  std::string text = "@POFF@";
  for (int row = 1; row <= 24; ++row) text += "row " + std::to_string(row) + "\r\n";
  dir.write_file("LAST", text);
  TerminalRun run(dir.path(), {.arguments = {"LAST"}});
  EXPECT_EQ(run.exit_status(), 0);
  TerminalEmulator left(kScreenColumns, kScreenRows);
  left.feed(run.output());
  EXPECT_EQ(left.scrolled(), 0);
  EXPECT_EQ(wrong_cells(left, screens_of(text)[0], true, {0, 24, kScreenColumns}), "");
  EXPECT_EQ(left.cursor_row(), 24);
  EXPECT_EQ(left.cursor_column(), 0);
}

}  // namespace
}  // namespace talvorin
