// cnfnview's whole run, in the test process, on files of a real folder.
#include "viewer/viewer_program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/native_host.h"
#include "support/board_fixture.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "viewer_test_util.h"

namespace talvorin {
namespace {

// Gives each test its own temporary folder and a way to run the viewer in it. Tests write their
// input through dir_, call run() with a StringTerminal that collects output and errors, then look
// at the terminal or at the files left in the folder.
class ViewerProgramTest : public testing::Test {
 protected:
  // Runs the viewer inside the test process and returns its exit status. The test's folder is the
  // current directory for the call, so relative names in the arguments mean files there; DOS
  // services are made anew for each call, so runs share only what is on disk.
  int run(StringTerminal& terminal, const std::vector<std::string>& arguments,
          bool no_color_set = false) {
    ScopedCurrentDirectory here(dir_.path());
    std::unique_ptr<DosServices> dos = make_native_dos_services();
    return run_viewer(arguments, *dos, terminal, no_color_set);
  }

  ScopedTempDir dir_;
};

TEST_F(ViewerProgramTest, HelpAndVersion) {
  StringTerminal help;
  EXPECT_EQ(run(help, {"--help"}), 0);
  // rfind with position 0 can match only at the start, so this asks whether the output begins with
  // the usage line, without fixing the rest of the help.
  EXPECT_EQ(help.output().rfind("usage: cnfnview FILE", 0), 0u) << help.output();
  EXPECT_EQ(help.errors(), "");
  StringTerminal version;
  EXPECT_EQ(run(version, {"--version"}), 0);
  EXPECT_EQ(version.output(), "cnfnview 1.4\n");
}

TEST_F(ViewerProgramTest, EachFailureIsOneLineOnStandardError) {
  dir_.make_dir("GEN");
  // This makes a single screen, which is why --screen 2 below is one past the end.
  dir_.write_file("GEN/CNFN", "@CLS@\r\nhello\r\n");
  dir_.write_file("NOCNFN.CFG", "BBSNAME=A Board\r\n");
  // A C: path with no DRIVEC= line to say where that drive is.
  dir_.write_file("UNMAPPED.CFG", "CNFN=C:\\GEN\\CNFN\r\n");
  // An empty message marks the row whose reason is not compared: there only the words up to the
  // reason are checked.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The last row spells the input's name in lower case: the output must be recognised as the file
  // being shown even though the letters differ in case.
  const Case cases[] = {
      {{}, "no display file given (cnfnview --help shows how to call it)"},
      {{"GEN/CNFN", "--screen", "x"},
       "--screen needs a screen number from 1 on, not \"x\" (cnfnview --help shows how to call "
       "it)"},
      {{"NOTHERE"},
       "cannot open NOTHERE: file not found (DOS error 2): correct the name, or put the file "
       "there"},
      {{"NO/CNFN"},
       "cannot open NO/CNFN: path not found (DOS error 3): create the missing folder, map the "
       "drive "
       "with a DRIVE line, or correct the name"},
      {{"GEN"}, "GEN is a folder, not a file"},
      {{"GEN/CNFN", "--screen", "2"}, "GEN/CNFN has 1 screen, no screen 2"},
      {{"--config", "NONE.CFG"},
       "cannot open NONE.CFG: file not found (DOS error 2): correct the name, or put the file "
       "there"},
      {{"--config", "GEN"}, "GEN is a folder, not a file"},
      {{"--config", "NOCNFN.CFG"}, "NOCNFN.CFG has no CNFN= line naming the display file"},
#ifndef _WIN32
      // On Windows a drive without a DRIVE line is the machine's own.
      {{"--config", "UNMAPPED.CFG"},
       "cannot open C:\\GEN\\CNFN (CNFN= in UNMAPPED.CFG): path not found (DOS error 3): create "
       "the missing folder, map the drive with a DRIVE line, or correct the name"},
#endif
      {{"GEN/CNFN", "--html", "NO/page.html"}, ""},
      {{"GEN/CNFN", "--html", "GEN"}, "GEN is a folder, not a file"},
      {{"GEN/CNFN", "--html", "gen/cnfn"},
       "gen/cnfn is the display file shown (GEN/CNFN): give the output another name"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& word : c.arguments) joined += " " + word;
    SCOPED_TRACE(joined);
    StringTerminal terminal;
    EXPECT_EQ(run(terminal, c.arguments), 1);
    // Whatever goes wrong, standard output stays empty, so that a pipe does not receive part of a
    // result.
    EXPECT_EQ(terminal.output(), "");
    if (!c.message.empty()) {
      EXPECT_EQ(terminal.errors(), "cnfnview: " + c.message + "\n");
    } else {
      EXPECT_EQ(terminal.errors().rfind("cnfnview: cannot create NO/page.html: ", 0), 0u)
          << terminal.errors();
    }
    // The first line end is also the last character, so there is exactly one line. An empty text
    // would pass here too, since npos equals size_t's 0 - 1; the comparisons above rule that out.
    EXPECT_EQ(terminal.errors().find('\n'), terminal.errors().size() - 1);
  }
}

// An output in a folder that another run holds, writing its own files
// there, is refused in the words for the input's same state.
TEST_F(ViewerProgramTest, AFolderAnotherRunHoldsIsASharingViolation) {
  dir_.make_dir("GEN");
  dir_.write_file("GEN/CNFN", "@CLS@\r\nhello\r\n");
  // lock_directory below is given a relative name outside run(), so the test itself has to be in
  // the folder as well.
  ScopedCurrentDirectory here(dir_.path());
  // A second set of DOS services in this process plays the other run.
  std::unique_ptr<DosServices> other_run = make_native_dos_services();
  TextFile lock = 0;
  // ASSERT, because without the lock the run below would have nothing to be refused for.
  ASSERT_EQ(other_run->lock_directory("GEN", &lock), kDosOk);
  StringTerminal terminal;
  EXPECT_EQ(run(terminal, {"GEN/CNFN", "--html", "GEN/page.html"}), 1);
  EXPECT_EQ(terminal.errors(),
            "cnfnview: cannot create GEN/page.html: sharing violation (DOS error 32): another "
            "program holds the file (another run, PCBoard): wait until it is done and run "
            "again\n");
  other_run->close(lock);
  // Nothing of the refused page, nor of the lock, stays behind beside the input.
  EXPECT_EQ(dir_.list("GEN"), std::vector<std::string>{"CNFN"});
}

// Golden and example files are read from the source tree, not from the test's temporary folder.
std::string source_file(const std::string& name) {
  return read_whole_file(std::string(TALVORIN_SOURCE_DIR) + "/" + name);
}

// Matches may overlap, as the search goes on one character after each match: "aa" is counted twice
// in "aaa".
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Where two outputs part, for a failure that does not print megabytes.
std::string difference(const std::string& got, const std::string& expected) {
  // Equal texts give an empty string, so callers compare the result with "" and a failure prints
  // only the short description.
  if (got == expected) return "";
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  // For "abcd" against "abXd" the loop stops at 2 and this reports byte 2 of 4 and 4, "cd" where
  // "Xd" was expected. If one text is the start of the other, at is the shorter one's length and
  // its excerpt is empty, which substr allows.
  return "they differ from byte " + std::to_string(at) + " of " + std::to_string(got.size()) +
         " and " + std::to_string(expected.size()) + ": \"" + got.substr(at, 40) + "\" where \"" +
         expected.substr(at, 40) + "\" was expected";
}

// The text without its ANSI colour sequences.
std::string without_colors(const std::string& text) {
  std::string plain;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\x1b') {
      // Moves to the m that ends the sequence, and the loop's ++at steps past it: in
      // "\x1b[0;37;40mab" at goes from 0 to 9, and copying resumes at the a. The text may hold no
      // escapes but colour sequences, as the next m is taken for the end.
      at = text.find('m', at);
      continue;
    }
    plain += text[at];
  }
  return plain;
}

// The example board, its menu written by the main program.
class ExampleBoardTest : public ViewerProgramTest {
 protected:
  // Copies the example's configuration and data files under the same relative paths, then has the
  // main program write the menu the tests read. A fatal failure here keeps the test's body from
  // running on a missing menu.
  void SetUp() override {
    dir_.make_dir("PCB/GEN");
    dir_.make_dir("PCB/TALVORIN");
    for (const char* name : {"TALVORIN.CFG", "PCB/PCBOARD.DAT", "PCB/CNAMES.@@@"}) {
      dir_.write_file(name, source_file(std::string("examples/board/") + name));
    }
    ASSERT_EQ(run_talvorin(dir_.path(), {"TALVORIN.CFG", "/B"}).status, 0);
  }
};

// To remake the golden files after a change meant to show: run cnfnview on
// the example board's menu (scripts/run-example.sh writes it), e.g.
//   build/debug/cnfnview --config TALVORIN.CFG --color=always > tests/viewer/data/example_board.txt
// in run/example/, and look at what changed before committing it.
TEST_F(ExampleBoardTest, ThroughAPipe) {
  const std::string golden = source_file("tests/viewer/data/example_board.txt");
  // Three ways to the same screen: through the configuration's CNFN= line, by the file's name, and
  // by asking for screen 1 of a menu that has only one.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--config", "TALVORIN.CFG"},
        {"PCB/GEN/CNFN"},
        {"PCB/GEN/CNFN", "--screen", "1"}}) {
    StringTerminal terminal;
    std::vector<std::string> colored = arguments;
    colored.push_back("--color=always");
    EXPECT_EQ(run(terminal, colored), 0);
    EXPECT_EQ(difference(terminal.output(), golden), "");
    EXPECT_EQ(terminal.errors(), "");
  }
  // A pipe gets colours only when they are asked for, NO_COLOR or not.
  struct Case {
    std::vector<std::string> arguments;
    bool no_color_set;
    bool colors;
  };
  const Case cases[] = {
      {{"PCB/GEN/CNFN"}, false, false},
      {{"PCB/GEN/CNFN", "--color=auto"}, false, false},
      {{"PCB/GEN/CNFN", "--no-color"}, false, false},
      {{"PCB/GEN/CNFN"}, true, false},
      {{"PCB/GEN/CNFN", "--color"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back() + (c.no_color_set ? " NO_COLOR" : ""));
    StringTerminal terminal;
    EXPECT_EQ(run(terminal, c.arguments, c.no_color_set), 0);
    // One golden file serves both cases, its colours stripped for plain output. That works as long
    // as no line of the menu ends in blanks on a coloured background, which only the coloured
    // output keeps.
    EXPECT_EQ(difference(terminal.output(), c.colors ? golden : without_colors(golden)), "");
  }
}

TEST_F(ExampleBoardTest, AsHtml) {
  StringTerminal terminal;
  EXPECT_EQ(run(terminal, {"--config", "TALVORIN.CFG", "--html", "menu.html"}), 0);
  // With --html the page goes to the file alone; nothing is shown as well.
  EXPECT_EQ(terminal.output(), "");
  EXPECT_EQ(terminal.errors(), "");
  EXPECT_EQ(
      difference(dir_.read_file("menu.html"), source_file("tests/viewer/data/example_board.html")),
      "");
}

// The menu of a board laid out like a DOSBox drive, in lower case, found
// through the configuration file's DRIVE line.
TEST_F(ExampleBoardTest, ConfigurationWithADriveLine) {
  dir_.make_dir("dosbox/c/pcb/gen");
  // The same menu under another path, so the golden file still applies.
  dir_.write_file("dosbox/c/pcb/gen/cnfn", dir_.read_file("PCB/GEN/CNFN"));
  dir_.make_dir("elsewhere");
  // DRIVEC= puts C: at dosbox/c, so C:\PCB\GEN\CNFN has to be found as dosbox/c/pcb/gen/cnfn, with
  // no regard to the letters' case.
  dir_.write_file("elsewhere/talvorin.cfg",
                  "DRIVEC=" + dir_.file("dosbox/c") + "\r\nCNFN=C:\\PCB\\GEN\\CNFN\r\n");
  StringTerminal terminal;
  EXPECT_EQ(run(terminal, {"--config", "elsewhere/talvorin.cfg", "--color=always"}), 0);
  EXPECT_EQ(terminal.errors(), "");
  EXPECT_EQ(difference(terminal.output(), source_file("tests/viewer/data/example_board.txt")), "");
}

// A board of 100 conferences: a menu of three screens.
class ThreeScreensTest : public ViewerProgramTest {
 protected:
  void SetUp() override {
    // FRAMECOLOR=@X1F gives the menu a colour that the page test below looks for as the class x1F.
    write_board(parse_board_description("[cnames]\ngenerate = 100\n"
                                        "[text TALVORIN.CFG]\nPCBOARD=PCBOARD.DAT\nCNFN=CNFN\n"
                                        "SORT=1\nFRAMECOLOR=@X1F\n"),
                dir_.path());
    ASSERT_EQ(run_talvorin(dir_.path(), {"TALVORIN.CFG", "/B"}).status, 0);
  }
};

TEST_F(ThreeScreensTest, EveryScreenInTurnThroughAPipe) {
  StringTerminal terminal;
  EXPECT_EQ(run(terminal, {"CNFN", "--no-color"}), 0);
  const std::string& out = terminal.output();
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "─";
  // Three screens have two rules between them. The line ends on both sides make sure that each
  // rule is a line of its own.
  EXPECT_EQ(count_of(out, "\n" + rule + "\n"), 2u);
  const std::size_t first = out.find("Screen 1 of 3");
  const std::size_t second = out.find("Screen 2 of 3");
  const std::size_t third = out.find("Screen 3 of 3");
  // Only the third needs its own check. npos is the largest size_t, so a missing first or second
  // fails a comparison below, but with the third missing, second < third would still hold.
  ASSERT_NE(third, std::string::npos) << out;
  EXPECT_LT(first, out.find(rule));
  EXPECT_LT(out.find(rule), second);
  EXPECT_LT(second, third);
  // The first two stop at their prompt, which is shown.
  EXPECT_EQ(count_of(out, std::string(kMorePrompt)), 2u);
  EXPECT_NE(out.find("(99) Conf 99"), std::string::npos);
}

TEST_F(ThreeScreensTest, OneScreenAsked) {
  StringTerminal terminal;
  EXPECT_EQ(run(terminal, {"CNFN", "--screen", "2", "--no-color"}), 0);
  EXPECT_EQ(count_of(terminal.output(), "Screen "), 1u);
  EXPECT_NE(terminal.output().find("Screen 2 of 3"), std::string::npos);
  // Conferences 35 and 36 fall on different screens, so the pair shows where the chosen screen
  // begins or ends as well as its title.
  EXPECT_NE(terminal.output().find("(36) Conf 36"), std::string::npos);
  EXPECT_EQ(terminal.output().find("(35) Conf 35"), std::string::npos);
}

TEST_F(ThreeScreensTest, HtmlPageHoldsEveryScreen) {
  StringTerminal terminal;
  EXPECT_EQ(run(terminal, {"CNFN", "--html", "menu.html"}), 0);
  const std::string page = dir_.read_file("menu.html");
  EXPECT_EQ(count_of(page, "<pre id=s"), 3u);
  // Together with the next line this places the title of screen 2 inside the second pre element,
  // before the third starts.
  EXPECT_LT(page.find("<pre id=s2>"), page.find("Screen 2 of 3"));
  EXPECT_LT(page.find("Screen 2 of 3"), page.find("<pre id=s3>"));
  EXPECT_NE(page.find(".x1F{color:#fff;background:#00a}"), std::string::npos);
}

TEST_F(ThreeScreensTest, PicturesOneAScreen) {
  StringTerminal terminal;
  // The run is the same in both builds; only what it must give depends on TALVORIN_PNG.
  const int status = run(terminal, {"CNFN", "--png", "menu.png"});
#ifdef TALVORIN_PNG
  EXPECT_EQ(status, 0);
  EXPECT_EQ(terminal.errors(), "");
  std::vector<std::string> pictures;
  for (const std::string& name : dir_.list()) {
    // The folder also holds the board's own files, so only names beginning with menu are kept. A
    // plain menu.png would be caught here too.
    if (name.rfind("menu", 0) == 0) pictures.push_back(name);
  }
  EXPECT_EQ(pictures, (std::vector<std::string>{"menu-1.png", "menu-2.png", "menu-3.png"}));
  // A PNG file starts with the byte 0x89, followed by these three letters.
  EXPECT_EQ(dir_.read_file("menu-1.png").substr(1, 3), "PNG");
#else
  EXPECT_EQ(status, 1);
  EXPECT_EQ(terminal.errors(),
            "cnfnview: no --png: this cnfnview was built without libansilove, which makes the "
            "pictures\n");
#endif
}

TEST_F(ThreeScreensTest, OnATerminalScreenByScreen) {
  // Two Enters are enough for three screens, since the last one has no prompt.
  StringTerminal terminal(true, "\r\r");
  EXPECT_EQ(run(terminal, {"CNFN"}), 0);
  EXPECT_EQ(terminal.keys_read(), 2);
  // Each screen clears the terminal once before it is drawn.
  EXPECT_EQ(count_of(terminal.output(), "\x1b[2J"), 3u);
  EXPECT_EQ(terminal.errors(), "");
}

// Ctrl-C ends the program as Ctrl-C does, once the terminal is left as Q
// leaves it.
TEST_F(ThreeScreensTest, CtrlCEndsTheProgram) {
  // The run ended with Q is the reference: it stops at the same first prompt, so its output is
  // what Ctrl-C must leave, byte for byte.
  StringTerminal quit(true, "q");
  EXPECT_EQ(run(quit, {"CNFN"}), 0);
  StringTerminal interrupted(true, "\x03");
  EXPECT_EQ(run(interrupted, {"CNFN"}), kInterruptedStatus);
  EXPECT_TRUE(interrupted.ended_interrupted());
  EXPECT_FALSE(quit.ended_interrupted());
  EXPECT_EQ(interrupted.output(), quit.output());
  EXPECT_EQ(interrupted.errors(), "");
}

// A full screen of the menu leaves its first row empty and its lines are 78
// wide: a terminal of 24 rows or 78 columns shows all of it.
TEST_F(ThreeScreensTest, OnTerminalsSmallerThanTheCallers) {
  for (TerminalSize size : {TerminalSize{80, 24}, TerminalSize{78, 25}, TerminalSize{77, 25}}) {
    StringTerminal terminal(true, "\r\r");
    terminal.set_size(size);
    EXPECT_EQ(run(terminal, {"CNFN"}), 0);
    // The first two sizes must give no message. At 77 columns the 78 wide lines lose one, and the
    // viewer has to say so.
    EXPECT_EQ(terminal.errors().empty(), size.columns >= 78) << terminal.errors();
  }
}

}  // namespace
}  // namespace talvorin
