#ifndef TALVORIN_TESTS_VIEWER_VIEWER_TEST_UTIL_H_
#define TALVORIN_TESTS_VIEWER_VIEWER_TEST_UTIL_H_

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/display_screens.h"
#include "viewer/screen.h"
#include "viewer/viewer_terminal.h"

namespace talvorin {

// Every screen of a display text.
inline std::vector<Screen> screens_of(std::string_view text) {
  std::vector<Screen> screens;
  read_screens(text, [&screens](const Screen& screen) {
    screens.push_back(screen);
    return true;
  });
  return screens;
}

// The characters of a row, as the file's bytes, without the blanks at its end.
inline std::string row_text(const Screen& screen, int row) {
  std::string text;
  for (int column = 0; column < kScreenColumns; ++column) {
    text += static_cast<char>(screen.at(row, column).character);
  }
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A terminal that keeps what is written to it and hands out keys given in
// advance; with none left, the input has ended. Its output is a terminal
// when it is interactive.
class StringTerminal : public ViewerTerminal {
 public:
  explicit StringTerminal(bool interactive = false, std::string keys = "")
      : interactive_(interactive), keys_(keys.begin(), keys.end()) {}

  void write(std::string_view bytes) override { output_.append(bytes); }
  void write_error(std::string_view bytes) override { errors_.append(bytes); }
  bool interactive() const override { return interactive_; }
  bool output_is_terminal() const override { return interactive_; }
  void hold_keys() override {
    if (held_after_ < 0) held_after_ = static_cast<int>(output_.size());
  }
  int read_key() override {
    ++keys_read_;
    if (keys_.empty()) return kNoMoreKeys;
    const int key = static_cast<unsigned char>(keys_.front());
    keys_.pop_front();
    return key;
  }

  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }
  int keys_read() const { return keys_read_; }
  // How many bytes were written when keys were first held; -1: never.
  int held_after() const { return held_after_; }

 private:
  bool interactive_;
  std::deque<char> keys_;
  std::string output_;
  std::string errors_;
  int held_after_ = -1;
  int keys_read_ = 0;
};

}  // namespace talvorin

#endif  // TALVORIN_TESTS_VIEWER_VIEWER_TEST_UTIL_H_
