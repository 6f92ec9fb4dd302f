// cnfnview's whole run on a board's display files: a caller's values, the
// board's own, the files of % lines and the caller's variant, the notes,
// and every output showing the same screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/native_host.h"
#include "support/board_fixture.h"
#include "support/temp_dir.h"
#include "viewer/png_picture.h"
#include "viewer/viewer_program.h"
#include "viewer_test_util.h"

namespace talvorin {
namespace {

const DosClock kNow{2027, 1, 4, 9, 5, 0};

class ViewerBoardTest : public testing::Test {
 protected:
  void SetUp() override {
    write_board(parse_board_description("[cnames]\ngenerate = 12\n"
                                        "[text TALVORIN.CFG]\nPCBOARD=PCBOARD.DAT\nCNFN=CNFN\n"
                                        "BBSNAME=The Harbour Light\n"),
                dir_.path());
    dir_.write_file("CALLER.TXT", "USER=JANE PUBLIC\r\nSECURITY=20\r\nGRAPHICS=Y\r\n");
  }

  int run(StringTerminal& terminal, const std::vector<std::string>& arguments) {
    ScopedCurrentDirectory here(dir_.path());
    std::unique_ptr<DosServices> dos = make_native_dos_services();
    return run_viewer(arguments, *dos, terminal, false, kNow);
  }

  // The first screen through a pipe, without colours, and what was said.
  std::string shown(const std::vector<std::string>& arguments, std::string* errors = nullptr) {
    StringTerminal terminal;
    EXPECT_EQ(run(terminal, arguments), 0) << terminal.errors();
    if (errors != nullptr) *errors = terminal.errors();
    return terminal.output();
  }

  ScopedTempDir dir_;
};

TEST_F(ViewerBoardTest, TheSampleTheBoardAndTheCaller) {
  dir_.write_file("NEWS", "@USER@ (@SECURITY@) on @BOARDNAME@, @NUMCONF@: @CONFNAME@ @SYSDATE@");
  EXPECT_EQ(shown({"NEWS"}), "SAMPLE CALLER (10) on Sample Board, 9: Main Board 01-04-27\n");
  EXPECT_EQ(shown({"NEWS", "--config", "TALVORIN.CFG"}),
            "SAMPLE CALLER (10) on The Harbour Light, 11: Main Board 01-04-27\n");
  EXPECT_EQ(shown({"NEWS", "--caller", "CALLER.TXT"}),
            "JANE PUBLIC (20) on Sample Board, 9: Main Board 01-04-27\n");
}

// A board value the board does not give shows the sample's, and a note
// says so where the file shows it.
TEST_F(ViewerBoardTest, WhatTheBoardDoesNotGive) {
  dir_.write_file("NEWS", "@BOARDNAME@ @NUMCONF@");
  dir_.write_file("BARE.CFG", "CNFN=CNFN\r\n");
  std::string errors;
  EXPECT_EQ(shown({"NEWS", "--config", "BARE.CFG"}, &errors), "Sample Board 9\n");
  EXPECT_EQ(errors,
            "cnfnview: @BOARDNAME@ shows the sample board's \"Sample Board\": BARE.CFG has no "
            "BBSNAME= line\n"
            "cnfnview: @NUMCONF@ shows the sample board's \"9\": BARE.CFG has no PCBOARD= line\n");
  // Nothing is said where the file shows none of them.
  dir_.write_file("CNFN", "menu");
  EXPECT_EQ(shown({"--config", "BARE.CFG"}, &errors), "menu\n");
  EXPECT_EQ(errors, "");
}

TEST_F(ViewerBoardTest, ACallerFileItCannotTake) {
  dir_.write_file("NEWS", "news");
  dir_.write_file("BAD.TXT", "USER=A\r\nSECURITY=high\r\n");
  for (const char* caller : {"BAD.TXT", "NONE.TXT"}) {
    StringTerminal terminal;
    EXPECT_EQ(run(terminal, {"NEWS", "--caller", caller}), 1);
    EXPECT_EQ(terminal.output(), "");
    EXPECT_EQ(terminal.errors(),
              std::string(caller) == "BAD.TXT"
                  ? "cnfnview: BAD.TXT line 2: SECURITY= takes a security level from 0 to 255, "
                    "not \"high\"\n"
                  : "cnfnview: cannot open NONE.TXT: file not found (DOS error 2): correct the "
                    "name, or put the file there\n");
  }
}

// With the board and a caller, the file PCBoard gives that caller, for the
// file named and for the files of its % lines, found through the DRIVE
// lines.
TEST_F(ViewerBoardTest, TheCallersVariant) {
  dir_.make_dir("drive/gen");
  dir_.write_file("drive/gen/BULL", "for all\r\n%D:\\GEN\\PART\r\n");
  dir_.write_file("drive/gen/BULL20G", "for 20 in colour\r\n%D:\\GEN\\PART\r\n");
  dir_.write_file("drive/gen/PART", "part for all");
  dir_.write_file("drive/gen/PARTG", "part in colour");
  dir_.write_file("BOARD.CFG", "DRIVED=" + dir_.file("drive") + "\r\nBBSNAME=B\r\n");
  EXPECT_EQ(shown({"D:\\GEN\\BULL", "--config", "BOARD.CFG"}), "for all\npart for all\n");
  std::string errors;
  EXPECT_EQ(shown({"D:\\GEN\\BULL", "--config", "BOARD.CFG", "--caller", "CALLER.TXT"}, &errors),
            "for 20 in colour\npart in colour\n");
  EXPECT_EQ(errors,
            "cnfnview: shows D:\\GEN\\BULL20G in place of D:\\GEN\\BULL: PCBoard shows it callers "
            "of security level 20 in graphics mode, as the caller is\n"
            "cnfnview: shows D:\\GEN\\PARTG in place of D:\\GEN\\PART: PCBoard shows it callers "
            "in graphics mode, as the caller is\n");
  // A caller alone, without the board, is no caller of its files.
  EXPECT_EQ(shown({"drive/gen/BULL", "--caller", "CALLER.TXT"}, &errors).substr(0, 8), "for all\n");
}

// A file of every kind of code: on the terminal, through a pipe, in the
// page and in the pictures the same screens.
TEST_F(ViewerBoardTest, EveryOutputShowsTheSameScreens) {
  dir_.write_file("INC", "\x1b[1;33mfrom INC\x1b[0m\r\n");
  dir_.write_file("MIXED",
                  "@X1FHello @USER:14C@!\x1b[0m\r\n"
                  "!RUN.PPE\r\n"
                  "%INC\r\n"
                  "\x1b[5;40H\x1b[32mat 40@WAIT@\x1b[2J@X0Eafter@BEEP@ @ODD@" +
                      std::string("\0", 1) + "\x1a" + sauce_record(80, false));
  std::string errors;
  const std::string lines = shown({"MIXED"}, &errors);
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "─";
  EXPECT_EQ(lines,
            "Hello SAMPLE CALLER !\nfrom INC\n\n\n                                       "
            "at 40" +
                std::string(kMorePrompt) + "\n" + rule + "\nafter @ODD@\n");
  EXPECT_EQ(errors,
            "cnfnview: MIXED line 2 runs RUN.PPE for a caller; cnfnview runs no program\n"
            "cnfnview: MIXED holds macros that cnfnview does not know, shown as they stand: "
            "@ODD@\n");

  StringTerminal page;
  EXPECT_EQ(run(page, {"MIXED", "--html", "mixed.html"}), 0);
  const std::string html = dir_.read_file("mixed.html");
  EXPECT_NE(html.find("<pre id=s2>"), std::string::npos);
  EXPECT_EQ(html.find("<pre id=s3>"), std::string::npos);
  for (const char* text : {"<b class=x1F>Hello SAMPLE CALLER !</b>", "<b class=x0E>from INC</b>",
                           "<b class=x02>at 40</b>", "<b class=x0E>after @ODD@</b>"}) {
    EXPECT_NE(html.find(text), std::string::npos) << text;
  }

  StringTerminal terminal(true, "\r");
  EXPECT_EQ(run(terminal, {"MIXED"}), 0);
  EXPECT_EQ(terminal.keys_read(), 1);
  EXPECT_NE(terminal.output().find("\a"), std::string::npos);
  EXPECT_NE(terminal.output().find("SAMPLE CALLER"), std::string::npos);
  EXPECT_EQ(terminal.output().find("RUN.PPE"), std::string::npos);

  if (!png_pictures_available()) return;
  StringTerminal pictures;
  EXPECT_EQ(run(pictures, {"MIXED", "--png", "mixed"}), 0);
  EXPECT_TRUE(dir_.exists("mixed-2.png"));
  EXPECT_FALSE(dir_.exists("mixed-3.png"));
}

// On a terminal a delay waits, a bell rings; a key cuts the wait short and
// answers no prompt. Pictures and pages neither wait nor ring.
TEST_F(ViewerBoardTest, DelaysAndBellsOnATerminalOnly) {
  dir_.write_file("SLOW", "one@DELAY:15@two@BEEP@@DELAY:3@three");
  StringTerminal terminal(true);
  EXPECT_EQ(run(terminal, {"SLOW"}), 0);
  EXPECT_EQ(terminal.waits(), (std::vector<int>{1500, 300}));
  EXPECT_EQ(std::count(terminal.output().begin(), terminal.output().end(), '\a'), 1);
  StringTerminal pipe;
  EXPECT_EQ(run(pipe, {"SLOW"}), 0);
  EXPECT_TRUE(pipe.waits().empty());
  EXPECT_EQ(pipe.output(), "onetwothree\n");
  StringTerminal one(true);
  EXPECT_EQ(run(one, {"SLOW", "--screen", "1"}), 0);
  EXPECT_TRUE(one.waits().empty());
  // The key that cuts the wait is taken: the prompt after it waits for one.
  dir_.write_file("KEYED", "one@DELAY:15@two@MORE@three");
  StringTerminal keyed(true, "x\r");
  EXPECT_EQ(run(keyed, {"KEYED"}), 0);
  EXPECT_EQ(keyed.keys_read(), 2);
  EXPECT_NE(keyed.output().find("three"), std::string::npos);
}

}  // namespace
}  // namespace talvorin
