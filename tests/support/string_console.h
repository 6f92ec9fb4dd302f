#ifndef TALVORIN_TESTS_SUPPORT_STRING_CONSOLE_H_
#define TALVORIN_TESTS_SUPPORT_STRING_CONSOLE_H_

#include <string>
#include <string_view>

#include "dos/console.h"

namespace talvorin {

// A console that keeps every byte written to it.
class StringConsole : public Console {
 public:
  explicit StringConsole(bool terminal = false) : terminal_(terminal) {}

  void write(std::string_view bytes) override { output_.append(bytes); }
  bool is_terminal() const override { return terminal_; }

  void set_terminal(bool terminal) { terminal_ = terminal; }
  const std::string& output() const { return output_; }
  void clear() { output_.clear(); }

 private:
  bool terminal_;
  std::string output_;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_SUPPORT_STRING_CONSOLE_H_
