// The real program with a pseudo-terminal as its standard output: the
// screen is cleared first (where TERM names a terminal that knows how), and
// the output ends with a line end, so that the shell's prompt starts a line
// of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/mapped_board.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace talvorin {
namespace {

const std::string kClear = "\x1b[2J\x1b[H";
const char* const kConfig = "elsewhere/talvorin.cfg";

// In the child: a session of its own with the terminal's slave as standard
// output, raw, so that the bytes arrive as written; standard error apart.
[[noreturn]] void exec_on_terminal(const char* slave_name, const std::string& directory,
                                   std::vector<char*>& argv, std::vector<char*>& environment) {
  if (setsid() < 0) _exit(126);
  int slave = open(slave_name, O_RDWR);
  if (slave < 0) _exit(126);
  struct termios mode {};
  if (tcgetattr(slave, &mode) != 0) _exit(126);
  cfmakeraw(&mode);
  if (tcsetattr(slave, TCSANOW, &mode) != 0) _exit(126);
  int null_device = open("/dev/null", O_RDWR);
  if (null_device < 0 || dup2(null_device, STDIN_FILENO) < 0 ||
      dup2(null_device, STDERR_FILENO) < 0 || dup2(slave, STDOUT_FILENO) < 0) {
    _exit(126);
  }
  if (chdir(directory.c_str()) != 0) _exit(126);
  execve(argv[0], argv.data(), environment.data());
  _exit(127);
}

// The test's environment with TERM set to term, or without TERM.
std::vector<std::string> environment_with(const std::optional<std::string>& term) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::strncmp(*variable, "TERM=", 5) != 0) variables.emplace_back(*variable);
  }
  if (term) variables.push_back("TERM=" + *term);
  return variables;
}

std::vector<char*> pointers_to(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// What the program shows on a terminal of the kind TERM names (none: TERM
// unset), and its exit status.
ProgramRun run_on_terminal(const std::string& directory, const std::vector<std::string>& arguments,
                           const std::optional<std::string>& term = "xterm") {
  ProgramRun run;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return run;
  std::string slave_name = ptsname(master);
  std::vector<std::string> words = {TALVORIN_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = pointers_to(words);
  std::vector<std::string> variables = environment_with(term);
  std::vector<char*> environment = pointers_to(variables);
  pid_t child = fork();
  if (child == 0) exec_on_terminal(slave_name.c_str(), directory, argv, environment);
  // The master reads until the slave's last holder has gone (EIO).
  char buffer[4096];
  for (;;) {
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      run.output.append(buffer, static_cast<std::size_t>(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(master);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

struct TerminalCase {
  const char* title;
  std::vector<std::string> arguments;
  bool read_only_menu;       // the old menu made read-only after a first run
  std::string pipe_end;      // how the output ends through a pipe
  std::string terminal_end;  // and on a terminal
};

TEST(TerminalTest, OutputEndsWithALineEndOnATerminalOnly) {
  const TerminalCase cases[] = {
      // The last message leaves its line open.
      {"failure message",
       {kConfig},
       true,
       "Error creating C:\\PCB\\GEN\\CNFN, #80.",
       "Error creating C:\\PCB\\GEN\\CNFN, #80.\r\n"},
      // These end at the start of a line already.
      {"success", {kConfig}, false, "\r\nDone!\r\n", "\r\nDone!\r\n"},
      {"usage",
       {},
       false,
       "switch to build CNAMES datafile\r\n",
       "switch to build CNAMES datafile\r\n"},
      {"version", {"--version"}, false, "TALVORIN 1.4\r\n", "TALVORIN 1.4\r\n"},
  };
  for (const TerminalCase& c : cases) {
    SCOPED_TRACE(c.title);
    ScopedTempDir dir;
    write_mapped_board(dir);
    ASSERT_EQ(run_talvorin(dir.path(), {kConfig}).status, 0);
    if (c.read_only_menu) {
      ASSERT_EQ(chmod(dir.file("c/pcb/gen/CNFN").c_str(), 0444), 0);
    }

    ProgramRun piped = run_talvorin(dir.path(), c.arguments);
    EXPECT_TRUE(piped.output.ends_with(c.pipe_end)) << piped.output;

    ProgramRun shown = run_on_terminal(dir.path(), c.arguments);
    EXPECT_EQ(shown.status, piped.status);
    EXPECT_TRUE(shown.output.ends_with(c.terminal_end)) << shown.output;
    // The clear comes before the banner, not before the answer to an option.
    EXPECT_EQ(shown.output.rfind(kClear, 0) == 0, c.arguments.empty() || c.arguments[0] == kConfig)
        << shown.output;
  }
}

// A note on a terminal starts a line of its own: the message line it follows
// is ended first. Through a pipe the bytes stay as they are.
TEST(TerminalTest, MessageLineIsEndedBeforeANote) {
  ScopedTempDir dir;
  write_mapped_board(dir);
  dir.write_file("c/pcb/pcboard.dat", "PCBoard 15.0\r\n");
  const std::string end = "\r\nError, incorrect PCBoard(tm) version.";
  ProgramRun piped = run_talvorin(dir.path(), {kConfig});
  EXPECT_TRUE(piped.output.ends_with(end)) << piped.output;
  EXPECT_NE(piped.errors, "");
  ProgramRun shown = run_on_terminal(dir.path(), {kConfig});
  EXPECT_TRUE(shown.output.ends_with(end + "\r\n")) << shown.output;
}

// A terminal without the clear (TERM=dumb, or no TERM at all) gets the bytes
// of a pipe; the line end at the end of the run stays, as on every terminal.
TEST(TerminalTest, DumbTerminalIsNotCleared) {
  ScopedTempDir dir;
  write_mapped_board(dir);
  ASSERT_EQ(run_talvorin(dir.path(), {kConfig}).status, 0);  // builds the database
  const std::string piped = run_talvorin(dir.path(), {kConfig}).output;
  const std::pair<std::optional<std::string>, bool> kinds[] = {
      {"xterm", true}, {"linux", true}, {"dumb", false}, {"", false}, {std::nullopt, false}};
  for (const auto& [term, cleared] : kinds) {
    SCOPED_TRACE(term ? "TERM=" + *term : "no TERM");
    ProgramRun shown = run_on_terminal(dir.path(), {kConfig}, term);
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.output, (cleared ? kClear : "") + piped) << shown.output;
  }
}

}  // namespace
}  // namespace talvorin
