#include "driver/run_console.h"

#include <gtest/gtest.h>

#include "support/string_console.h"

namespace talvorin {
namespace {

struct LineEndCase {
  const char* title;
  bool terminal;
  const char* expected;  // the DOS console's bytes
};

// A message, a note, a message left open, the end of the run.
TEST(RunConsoleTest, OpenLineEndedOnATerminalOnly) {
  const LineEndCase cases[] = {
      {"pipe", false, "\r\nfirst\r\nsecond"},
      {"terminal", true, "\r\nfirst\r\n\r\nsecond\r\n"},
  };
  for (const LineEndCase& c : cases) {
    StringConsole target(c.terminal);
    RunConsole console(target);
    print_message(console, "first");
    console.note(reason("", "a note"));
    print_message(console, "second");
    console.finish();
    console.finish();
    EXPECT_EQ(target.output(), c.expected) << c.title;
    EXPECT_EQ(target.notes(), "talvorin: a note\n") << c.title;
    EXPECT_EQ(console.is_terminal(), c.terminal);
  }
}

// Where the notes share the output's pipe or file, a note after an open
// line starts on a line of its own, on the notes' side only; one after the
// other's line end, or after another note, does not.
TEST(RunConsoleTest, NoteSharingTheOutputStartsWithALineEndOfItsOwn) {
  StringConsole target(false);
  target.set_notes_join_output(true);
  RunConsole console(target);
  print_message(console, "Error opening X, #2.");
  console.note(reason("", "first"));
  console.note(reason("", "second"));
  print_message(console, "");
  console.note(reason("", "third"));
  print_message(console, "Done!");
  console.finish();
  EXPECT_EQ(target.output(), "\r\nError opening X, #2.\r\n\r\nDone!");
  EXPECT_EQ(target.notes(), "\ntalvorin: first\ntalvorin: second\ntalvorin: third\n");
}

// Output that ends at the start of a line gets nothing more, and neither
// does a note there.
TEST(RunConsoleTest, NothingAddedAtTheStartOfALine) {
  StringConsole target(true);
  RunConsole console(target);
  console.finish();
  print_message(console, "Done!");
  print_message(console, "");
  console.note(reason("", "a note"));
  console.finish();
  EXPECT_EQ(target.output(), "\r\nDone!\r\n");
}

}  // namespace
}  // namespace talvorin
