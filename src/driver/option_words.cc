/*
 * Notes on the console the dashed words that follow the first word of the DOS tail, and changes
 * nothing in the tail or the run's settings.
 */
#include "driver/option_words.h"

#include <string>
#include <string_view>
#include <vector>

namespace talvorin {

namespace {

// The words of the tail as typed; only a blank parts them, as on DOS.
std::vector<std::string_view> words_of(std::string_view tail) {
  // These views point into the caller's tail, which must outlive them.
  std::vector<std::string_view> words;
  while (!tail.empty()) {
    const std::size_t end = tail.find(' ');
    // A blank at the front gives an empty word, which is dropped, so runs of blanks count as one.
    if (end != 0) words.push_back(tail.substr(0, end));
    tail.remove_prefix(end == std::string_view::npos ? tail.size() : end + 1);
  }
  return words;
}

bool is_rebuild_switch(std::string_view word) {
  return word == "-b" || word == "-B";
}

}  // namespace

void warn_of_option_words(Console& console, const Text& tail) {
  const std::vector<std::string_view> words = words_of(tail.view());
  // Word 0 is taken as the configuration file's name, even with a dash; an empty tail never
  // reaches words[0].
  for (std::size_t k = 1; k < words.size(); ++k) {
    const std::string word(words[k]);
    if (word.size() < 2 || word.front() != '-') continue;
    if (is_rebuild_switch(word)) {
      print_note(console, "warning: " + word +
                              " is ignored: the DOS switch is /B, as in talvorin " +
                              std::string(words[0]) + " /B.");
    } else {
      // For "my.cfg --check" the advice reads "talvorin --check my.cfg".
      print_note(console, "warning: " + word +
                              " is ignored: host options go before the configuration file's "
                              "name, as in talvorin " +
                              word + " " + std::string(words[0]) + ".");
    }
  }
}

}  // namespace talvorin
