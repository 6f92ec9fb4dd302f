#ifndef TALVORIN_VIEWER_VIEWER_TERMINAL_H_
#define TALVORIN_VIEWER_VIEWER_TERMINAL_H_

#include <string_view>

namespace talvorin {

// How many columns and rows a terminal shows; 0 when it does not say.
struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// cnfnview's standard output and error, and the keyboard when it runs on a
// terminal. One implementation per host, built into the program beside its
// main; tests give their own.
class ViewerTerminal {
 public:
  // What read_key gives besides a byte.
  static constexpr int kOtherKey = -2;    // a key that sends no one byte (an arrow)
  static constexpr int kNoMoreKeys = -1;  // the input has ended

  virtual ~ViewerTerminal() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void write_error(std::string_view bytes) = 0;
  // True when standard input and output are both a terminal: screens then
  // wait at their prompts for a key.
  virtual bool interactive() const = 0;
  // True when standard output is a terminal, whatever the input is.
  virtual bool output_is_terminal() const = 0;
  // The size of that terminal now.
  virtual TerminalSize size() const = 0;
  // From now on keys wait for read_key, unseen, and Ctrl-C is a key: called
  // before the first screen, so a key pressed while it is drawn is no signal.
  virtual void hold_keys() = 0;
  // Waits for the next key: its byte, kOtherKey or kNoMoreKeys.
  virtual int read_key() = 0;
  // Whether a key has come that read_key gives without a wait.
  virtual bool key_waiting() = 0;
  // Waits up to milliseconds for a key: true as soon as one has come.
  virtual bool wait_for_key(int milliseconds) = 0;
  // Gives the terminal back and ends the program as Ctrl-C ends one, so that
  // a shell or a script that runs it sees that. Returns only where the host
  // cannot end it so (a test's terminal).
  virtual void end_interrupted() = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_VIEWER_TERMINAL_H_
