// The terminal of a POSIX host: the keys are read raw, without echo, and the
// terminal is given back as it was on every ending.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "host/posix/posix_output.h"
#include "text/bytes.h"
#include "viewer/native_terminal.h"

namespace talvorin {

namespace {

// The bytes of one key (an arrow's ESC [ A) come within this time.
constexpr int kKeySequenceMilliseconds = 30;

// For the signal handler, which can reach nothing else.
struct termios saved_mode;
volatile std::sig_atomic_t raw_mode_on = 0;

void restore_mode() {
  if (raw_mode_on) tcsetattr(STDIN_FILENO, TCSANOW, &saved_mode);
  raw_mode_on = 0;
}

void restore_and_end(int signal_number) {
  restore_mode();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

bool byte_within(int milliseconds) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, milliseconds) > 0;
}

class PosixTerminal : public ViewerTerminal {
 public:
  PosixTerminal()
      : output_is_terminal_(isatty(STDOUT_FILENO) == 1),
        interactive_(output_is_terminal_ && isatty(STDIN_FILENO) == 1) {}
  ~PosixTerminal() override { restore_mode(); }

  void write(std::string_view bytes) override { write_all(STDOUT_FILENO, bytes); }
  void write_error(std::string_view bytes) override { write_all(STDERR_FILENO, bytes); }
  bool interactive() const override { return interactive_; }
  bool output_is_terminal() const override { return output_is_terminal_; }
  TerminalSize size() const override {
    struct winsize size {};
    if (!output_is_terminal_ || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row};
  }

  void hold_keys() override {
    if (interactive_ && !raw_mode_on) enter_raw_mode();
  }

  int read_key() override {
    hold_keys();
    const int byte = read_byte();
    if (byte != kEscape || !byte_within(kKeySequenceMilliseconds)) return byte;
    // The rest of a key's sequence; Esc alone stands by itself.
    while (byte_within(kKeySequenceMilliseconds) && read_byte() != kNoMoreKeys) {
    }
    return kOtherKey;
  }

  bool key_waiting() override { return byte_within(0); }
  bool wait_for_key(int milliseconds) override { return byte_within(milliseconds); }

  // As the terminal's own Ctrl-C would have ended it, had the keys not been
  // held: killed by SIGINT, which a shell shows as 130 and which stops a
  // script that runs it.
  void end_interrupted() override {
    restore_mode();
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
  }

 private:
  static int read_byte() {
    unsigned char byte = 0;
    for (;;) {
      ssize_t n = ::read(STDIN_FILENO, &byte, 1);
      if (n == 1) return byte;
      if (n < 0 && errno == EINTR) continue;
      return kNoMoreKeys;
    }
  }

  // One key at a time, unseen; Ctrl-C arrives as a key.
  static void enter_raw_mode() {
    if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return;
    struct termios raw = saved_mode;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      std::signal(signal_number, restore_and_end);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) raw_mode_on = 1;
  }

  bool output_is_terminal_;
  bool interactive_;
};

}  // namespace

std::unique_ptr<ViewerTerminal> make_native_terminal() {
  return std::make_unique<PosixTerminal>();
}

}  // namespace talvorin
