#include "driver/host_options.h"

#include <gtest/gtest.h>

#include <string>

#include "support/arguments.h"

namespace talvorin {
namespace {

struct OptionCase {
  const char* tail;
  const char* expected;  // the options taken, then "|" and the DOS tail left
};

std::string taken(const HostOptions& options) {
  std::string text;
  if (!options.wrong_word.empty()) return "wrong " + options.wrong_word;
  if (options.help) text += "help ";
  if (options.version) text += "version ";
  if (options.check) text += "check ";
  if (options.if_changed) text += "if-changed ";
  if (options.wait_seconds != 0) text += "wait " + std::to_string(options.wait_seconds) + " ";
  text += "|";
  for (const std::string& word : options.dos_words) text += "[" + word + "]";
  return text;
}

// Only arguments at the front that begin with "--", and "-h" and "-V" as
// the first, are the host's; the rest is the DOS command line, each
// argument whole as given.
TEST(HostOptionsTest, TakesTheFrontArguments) {
  const OptionCase cases[] = {
      {"TALVORIN.CFG /B", "|[TALVORIN.CFG][/B]"},
      {"conf.cfg --check", "|[conf.cfg][--check]"},
      {"", "|"},
      {"--check TALVORIN.CFG", "check |[TALVORIN.CFG]"},
      {"--if-changed --wait=60 /srv/bbs/T.CFG", "if-changed wait 60 |[/srv/bbs/T.CFG]"},
      {"--wait=0 T.CFG", "|[T.CFG]"},
      {"--wait=86400 T.CFG", "wait 86400 |[T.CFG]"},
      // Leading zeros count for nothing, however many.
      {"--wait=000060 T.CFG", "wait 60 |[T.CFG]"},
      {"--wait=05 T.CFG", "wait 5 |[T.CFG]"},
      {"--wait=00 T.CFG", "|[T.CFG]"},
      {"--wait=00000000000086400 T.CFG", "wait 86400 |[T.CFG]"},
      {"--help", "help |"},
      {"-h /B", "help |[/B]"},
      {"-V", "version |"},
      {"--check -h", "check |[-h]"},
      {"-- --odd.cfg", "|[--odd.cfg]"},
      {"--CHECK T.CFG", "wrong --CHECK"},
      {"--HELP", "wrong --HELP"},
      {"--check\tT.CFG", "wrong --check\tT.CFG"},
      {"--wait T.CFG", "wrong --wait"},
      {"--wait= T.CFG", "wrong --wait="},
      {"--wait=86401 T.CFG", "wrong --wait=86401"},
      {"--wait=0086401 T.CFG", "wrong --wait=0086401"},
      {"--wait=4294967356 T.CFG", "wrong --wait=4294967356"},
      {"--wait=-1 T.CFG", "wrong --wait=-1"},
      {"--wait=1x T.CFG", "wrong --wait=1x"},
  };
  for (const OptionCase& c : cases) {
    EXPECT_EQ(taken(parse_host_options(arguments_of(c.tail))), c.expected) << c.tail;
  }
}

// An argument is one word, whatever blanks it holds: "--wait=6 0" is no
// wait of 60 seconds, nor a wait of 6 and a configuration file 0; a name
// with a blank is one name.
TEST(HostOptionsTest, AnArgumentWithBlanksIsOneWord) {
  EXPECT_EQ(taken(parse_host_options({"--wait=6 0", "T.CFG"})), "wrong --wait=6 0");
  EXPECT_EQ(taken(parse_host_options({"--check", "C:\\My Board\\T.CFG", "/B"})),
            "check |[C:\\My Board\\T.CFG][/B]");
}

}  // namespace
}  // namespace talvorin
