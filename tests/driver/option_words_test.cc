#include "driver/option_words.h"

#include <gtest/gtest.h>

#include "support/arguments.h"
#include "support/string_console.h"

namespace talvorin {
namespace {

TEST(OptionWordsTest, EachWordAfterTheNameThatLooksLikeAnOptionIsWarnedOf) {
  const std::pair<const char*, const char*> cases[] = {
      {"cfg -b",
       "talvorin: warning: -b is ignored: the DOS switch is /B, as in talvorin cfg /B.\n"},
      {"  cfg  -B  --wait=5",
       "talvorin: warning: -B is ignored: the DOS switch is /B, as in talvorin cfg /B.\n"
       "talvorin: warning: --wait=5 is ignored: host options go before the configuration file's "
       "name, as in talvorin --wait=5 cfg.\n"},
      // The name itself, a lone "-", /B and a tab inside a word are no such words.
      {"-b /B - cfg\t-b", ""},
      {"", ""},
  };
  for (const auto& [tail, notes] : cases) {
    StringConsole console;
    warn_of_option_words(console, arguments_of(tail));
    EXPECT_EQ(console.notes(), notes) << tail;
    EXPECT_EQ(console.output(), "");
  }
}

}  // namespace
}  // namespace talvorin
