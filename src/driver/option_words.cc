/*
 * Goes through the words after the configuration file's name and notes those that begin with a
 * dash, with a corrected command line for each. It changes no word and no setting.
 */
#include "driver/option_words.h"

#include <string_view>

namespace talvorin {

namespace {

bool is_rebuild_switch(std::string_view word) {
  return word == "-b" || word == "-B";
}

}  // namespace

void warn_of_option_words(Console& console, const std::vector<std::string>& words) {
  for (std::size_t k = 1; k < words.size(); ++k) {
    const std::string& word = words[k];
    // A lone "-" is passed over, as is "/B", which has no dash.
    if (word.size() < 2 || word.front() != '-') continue;
    if (is_rebuild_switch(word)) {
      console.note(warning(
          word, word + " is ignored: the DOS switch is /B, as in talvorin " + words[0] + " /B."));
    } else {
      // For "--check" after "A.CFG" the note suggests "talvorin --check A.CFG".
      console.note(warning(word, word +
                                     " is ignored: host options go before the configuration "
                                     "file's name, as in talvorin " +
                                     word + " " + words[0] + "."));
    }
  }
}

}  // namespace talvorin
