/*
 * Splits the arguments into host options and DOS words: one index moves over the options from the
 * front, and where it stops the DOS words begin. A word that is no option, or has a bad value,
 * stops it too and is kept in wrong_word.
 */
#include "driver/host_options.h"

#include <string_view>

namespace talvorin {

namespace {

constexpr std::string_view kWaitPrefix = "--wait=";

// Digits alone, leading zeros however many, up to the longest wait.
bool read_seconds(std::string_view digits, uint32_t* seconds) {
  if (digits.empty()) return false;
  const std::size_t significant = digits.find_first_not_of('0');
  // All zeros keep their last digit: "000" becomes "0", and "0060" becomes "60".
  digits.remove_prefix(significant == std::string_view::npos ? digits.size() - 1 : significant);
  // Five digits are enough for kLongestWait and keep value at 99999 or less, so the sum cannot
  // overflow.
  if (digits.size() > 5) return false;
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > kLongestWait) return false;
  *seconds = value;
  return true;
}

// Takes one option word; false for a word that is none.
bool take_option(std::string_view word, HostOptions* options) {
  if (word == "--help") {
    options->help = true;
  } else if (word == "--version") {
    options->version = true;
  } else if (word == "--check") {
    options->check = true;
  } else if (word == "--if-changed") {
    options->if_changed = true;
  } else if (word.substr(0, kWaitPrefix.size()) == kWaitPrefix) {
    return read_seconds(word.substr(kWaitPrefix.size()), &options->wait_seconds);
  } else {
    return false;
  }
  return true;
}

}  // namespace

HostOptions parse_host_options(const std::vector<std::string>& arguments) {
  HostOptions options;
  std::size_t next = 0;
  for (; next < arguments.size(); ++next) {
    const std::string& word = arguments[next];
    // Later on, "-h" lacks the "--" and so begins the DOS words.
    if (next == 0 && (word == "-h" || word == "-V")) {
      (word == "-h" ? options.help : options.version) = true;
    } else if (word.substr(0, 2) != "--") {
      break;
    } else if (word == "--") {
      // Steps over the "--", which is thus in neither part.
      ++next;
      break;
    } else if (!take_option(word, &options)) {
      options.wrong_word = word;
      break;
    }
  }
  options.dos_words.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
  return options;
}

}  // namespace talvorin
