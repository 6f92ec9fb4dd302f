/*
 * Feeds cnfnview's command-line parser tables of argument lists and compares the options it fills
 * in, field by field, or the exact words of its refusal. The first table covers the display file,
 * the options that take values and the mistakes a caller can make; the second covers the spellings
 * of the colour option, where a later word overrides an earlier one. Each row of both tables is
 * parsed into fresh options and a fresh error text, and its joined arguments go into the trace so
 * that a failure names its row.
 */
#include "viewer/viewer_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvorin {
namespace {

// A row with an error text leaves expected at its defaults, since the loop compares options only
// after a successful read.
struct OptionsCase {
  std::vector<std::string> arguments;
  std::string error;  // empty: read
  ViewerOptions expected = {};
};

// The rest keeps ViewerOptions' defaults, so a row that expects this also checks that the parser
// set nothing else.
ViewerOptions with_file(std::string file) {
  ViewerOptions options;
  options.file = std::move(file);
  return options;
}

TEST(ViewerOptionsTest, ArgumentsInAnyOrder) {
  // Expected by two rows: one gives each value as a separate word, the other joins it with = and
  // puts the file last. Both must fill in the same options.
  ViewerOptions all = with_file("CNFN");
  all.png = "out";
  all.html = "out.html";
  all.screen = 3;
  all.color = ColorWhen::kNever;
  // No file is set: --config stands in for one, while --no-color or --caller alone is refused for
  // want of a display file.
  ViewerOptions config;
  config.config = "TALVORIN.CFG";
  config.screen = 12;
  ViewerOptions on_board = with_file("NEWS");
  on_board.config = "X.CFG";
  on_board.caller = "CALLER.TXT";
  ViewerOptions help;
  help.help = true;
  ViewerOptions version;
  version.version = true;
  const OptionsCase cases[] = {
      {{"CNFN"}, "", with_file("CNFN")},
      {{"CNFN", "--png", "out", "--html", "out.html", "--screen", "3", "--no-color"}, "", all},
      {{"--no-color", "--screen=3", "--png=out", "--html=out.html", "CNFN"}, "", all},
      {{"--config", "TALVORIN.CFG", "--screen", "12"}, "", config},
      {{"--", "-CNFN"}, "", with_file("-CNFN")},
      {{"-"}, "", with_file("-")},
      {{"--help"}, "", help},
      {{"-h", "--png"}, "--png needs a value"},
      {{"-V"}, "", version},
      {{}, "no display file given"},
      {{"--no-color"}, "no display file given"},
      {{"CNFN", "OTHER"}, "one display file at a time: \"CNFN\" and \"OTHER\""},
      {{"NEWS", "--config", "X.CFG", "--caller=CALLER.TXT"}, "", on_board},
      {{"--caller", "CALLER.TXT"}, "no display file given"},
      {{"NEWS", "--caller"}, "--caller needs a value"},
      {{"CNFN", "--png"}, "--png needs a value"},
      {{"CNFN", "--html="}, "--html needs a value"},
      {{"CNFN", "--screen", "0"}, "--screen needs a screen number from 1 on, not \"0\""},
      {{"CNFN", "--screen", "2x"}, "--screen needs a screen number from 1 on, not \"2x\""},
      {{"CNFN", "--screen", "-1"}, "--screen needs a screen number from 1 on, not \"-1\""},
      {{"CNFN", "--screen", "99999999999"},
       "--screen needs a screen number from 1 on, not \"99999999999\""},
      {{"CNFN", "--colors"}, "unknown option \"--colors\""},
      {{"CNFN", "--pngs=x"}, "unknown option \"--pngs=x\""},
      {{""}, "the display file's name is empty"},
  };
  for (const OptionsCase& c : cases) {
    std::string joined;
    for (const std::string& word : c.arguments) joined += " [" + word + "]";
    SCOPED_TRACE(joined);
    ViewerOptions options;
    std::string error;
    const bool read = parse_viewer_options(c.arguments, &options, &error);
    EXPECT_EQ(read, c.error.empty());
    // Compared on both outcomes, so a successful read has to leave the error text empty.
    EXPECT_EQ(error, c.error);
    if (!read) continue;
    EXPECT_EQ(options.file, c.expected.file);
    EXPECT_EQ(options.config, c.expected.config);
    EXPECT_EQ(options.caller, c.expected.caller);
    EXPECT_EQ(options.png, c.expected.png);
    EXPECT_EQ(options.html, c.expected.html);
    EXPECT_EQ(options.screen, c.expected.screen);
    EXPECT_EQ(options.color, c.expected.color);
    EXPECT_EQ(options.help, c.expected.help);
    EXPECT_EQ(options.version, c.expected.version);
  }
}

// As ls and grep take them; the last one given holds.
TEST(ViewerOptionsTest, ColourOptions) {
  struct Case {
    std::vector<std::string> words;
    ColorWhen when;
  };
  const Case cases[] = {
      {{}, ColorWhen::kAutomatic},
      {{"--color"}, ColorWhen::kAlways},
      {{"--colour"}, ColorWhen::kAlways},
      {{"--color=always"}, ColorWhen::kAlways},
      {{"--colour=yes"}, ColorWhen::kAlways},
      {{"--color=force"}, ColorWhen::kAlways},
      {{"--color=never"}, ColorWhen::kNever},
      {{"--color=no"}, ColorWhen::kNever},
      {{"--color=none"}, ColorWhen::kNever},
      {{"--no-color"}, ColorWhen::kNever},
      {{"--no-colour"}, ColorWhen::kNever},
      {{"--color=auto"}, ColorWhen::kAutomatic},
      {{"--color=tty"}, ColorWhen::kAutomatic},
      {{"--color=if-tty"}, ColorWhen::kAutomatic},
      {{"--no-color", "--color=always"}, ColorWhen::kAlways},
      {{"--color", "--color=auto"}, ColorWhen::kAutomatic},
      {{"--color=always", "--no-color"}, ColorWhen::kNever},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.words;
    // Without a file the parser would refuse the row. Coming right after a bare --color, it also
    // shows that the option does not take the next word as its value.
    arguments.push_back("CNFN");
    std::string joined;
    for (const std::string& word : arguments) joined += " " + word;
    SCOPED_TRACE(joined);
    ViewerOptions options;
    std::string error;
    EXPECT_TRUE(parse_viewer_options(arguments, &options, &error)) << error;
    EXPECT_EQ(options.color, c.when);
    EXPECT_EQ(options.file, "CNFN");
  }
  // A value is joined on, or it is the display file.
  ViewerOptions options;
  std::string error;
  EXPECT_TRUE(parse_viewer_options({"--color", "always"}, &options, &error));
  EXPECT_EQ(options.file, "always");
  // kAlways comes from the bare --color, not from the word after it.
  EXPECT_EQ(options.color, ColorWhen::kAlways);
  for (const auto& [word, message] : {
           // The type is written out on the first pair because auto deduces the list's element
           // type from it; the bare braces of the later pairs give it nothing to deduce from.
           std::pair<std::string, std::string>{"--color=sometimes",
                                               "--color needs always, never or auto, not "
                                               "\"sometimes\""},
           {"--colour=", "--colour needs always, never or auto, not \"\""},
           {"--color=Always", "--color needs always, never or auto, not \"Always\""},
       }) {
    // The message repeats the spelling used, --color or --colour, and the value as typed. Always
    // is refused because the letters' case counts.
    EXPECT_FALSE(parse_viewer_options({"CNFN", word}, &options, &error)) << word;
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace talvorin
