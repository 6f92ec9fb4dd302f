#ifndef TALVORIN_TEXT_WORD_LIST_H_
#define TALVORIN_TEXT_WORD_LIST_H_

#include <string>
#include <vector>

namespace talvorin {

// Items as a sentence lists them for the sysop: "a", "a and b", "a, b and c".
inline std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace talvorin

#endif  // TALVORIN_TEXT_WORD_LIST_H_
