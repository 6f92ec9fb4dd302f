// Notes as values, and the one place that makes lines of standard error of
// them.
#include "dos/note_lines.h"

#include <gtest/gtest.h>

#include "support/string_console.h"

namespace talvorin {
namespace {

TEST(NoteLinesTest, EachKindIsOneLineOfTheProgramsVoice) {
  EXPECT_EQ(note_line("talvorin", warning("CNFN=", "CNFN= is empty.")),
            "talvorin: warning: CNFN= is empty.");
  EXPECT_EQ(note_line("cnfnview", reason("X", "X is a folder, not a file.")),
            "cnfnview: X is a folder, not a file.");
  EXPECT_EQ(note_line("talvorin", remedy("", "\x1b[2Jcorrect the name.")),
            "talvorin: \\e[2Jcorrect the name.");
  EXPECT_TRUE(said_on_standard_error(reason("", "")));
  EXPECT_FALSE(said_on_standard_error(account("CNFN", "read")));
}

// What a stage said of a file, as the run says it of that file and others.
Note shut_out(const std::string& name) {
  const std::string subject = name + " (/bbs/" + name + ")";
  return warning(name, "the new " + subject + " is sysop's: bbs may not write it.", subject);
}

TEST(NoteLinesTest, TheSameWarningAboutFilesInARowIsOneLine) {
  StringConsole target;
  {
    NoteJoiner console(target);
    console.note(shut_out("CNAMES.DBF"));
    console.note(account("CN_NUMB.FDX", "written"));
    console.note(shut_out("CN_NUMB.FDX"));
    console.note(shut_out("CN_NAME.FDX"));
    print_message(console, "Creating (CNFN) CNFN file...");
    console.note(shut_out("CNFN"));
    console.note(warning("CNFN", "CNFN is dated later than the clock.", "CNFN"));
    console.note(reason("CNFN.BAK", "CNFN.BAK is a folder."));
  }
  EXPECT_EQ(target.notes(),
            "talvorin: warning: the new CNAMES.DBF (/bbs/CNAMES.DBF) is sysop's: bbs may not "
            "write it; the same of CN_NUMB.FDX (/bbs/CN_NUMB.FDX) and CN_NAME.FDX "
            "(/bbs/CN_NAME.FDX).\n"
            "talvorin: warning: the new CNFN (/bbs/CNFN) is sysop's: bbs may not write it.\n"
            "talvorin: warning: CNFN is dated later than the clock.\n"
            "talvorin: CNFN.BAK is a folder.\n");
  // The values pass on, the joined one about all its files, the account's
  // first, as it did not wait for the warnings.
  ASSERT_EQ(target.given().size(), 5u);
  EXPECT_EQ(target.given()[0], account("CN_NUMB.FDX", "written"));
  EXPECT_EQ(target.given()[1].about, "CNAMES.DBF, CN_NUMB.FDX and CN_NAME.FDX");
  EXPECT_EQ(target.given()[4], reason("CNFN.BAK", "CNFN.BAK is a folder."));
  EXPECT_EQ(target.output(), "\r\nCreating (CNFN) CNFN file...");
}

}  // namespace
}  // namespace talvorin
