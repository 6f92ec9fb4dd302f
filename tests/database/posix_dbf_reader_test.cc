// Reads a built CNAMES.DBF with an independent dBASE reader (Python's
// dbfread), as sysops' other programs would.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/settings.h"
#include "database/database_build.h"
#include "database/table_fixture.h"
#include "dos/machine.h"
#include "pcboard/pcb_options.h"
#include "support/posix_child_process.h"
#include "support/string_console.h"

namespace talvorin {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

constexpr const char* kDescription = R"(; a small board
[pcboard]
cnames = CNAMES
[conference 0]
conf_name = Main Board
pub_conf = 1
echo_mail = 1
req_sec = 10
dir_lst = C:\PCB\DIR.LST
[conference 1]
conf_name = Sysops
priv_msgs = 1
req_sec = -5
[conference 3]
conf_name = "  Fourteen chr"
pub_conf = 89
req_sec = 999
dir_path = C:\PCB\FILES\3\
)";

constexpr const char* kScript = R"(
import json, sys, dbfread
table = dbfread.DBF(sys.argv[1], encoding='cp437', char_decode_errors='strict')
print(len(table))
for f in table.fields:
    print(f.name, f.type, f.length, f.decimal_count)
for r in table:
    print(json.dumps([r['CONF_NUM'], r['CONF_NAME'], r['PUB_CONF'], r['PRIV_MSGS'],
                      r['ECHO_MAIL'], r['REQ_SEC'], r['DIR_LST'], r['DIR_PATH']]))
)";

class DbfReaderTest : public TableTest {
 protected:
  ~DbfReaderTest() override {
    settings = Settings();
    pcb_options = PcbOptions();
  }
};

TEST_F(DbfReaderTest, DbfreadReadsTheBuiltTable) {
  std::string probe = std::string(kPython) + " -c 'import dbfread' 2>/dev/null";
  if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "no dbfread for " << kPython;

  dir_.write_file("BOARD.TXT", kDescription);
  std::string make =
      std::string(TALVORIN_MAKE_BOARD) + " '" + dir_.file("BOARD.TXT") + "' '" + dir_.path() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0);
  settings.conf_dbf_dir = Text(dir_.path() + "/");
  pcb_options.highest_conf = 3;
  StringConsole console;
  Machine machine{dos_, console};
  ReplaceFolders folders(machine);
  ASSERT_TRUE(build_conference_database(machine, folders, Text(dir_.file("CNAMES.@@@"))));

  dir_.write_file("read.py", kScript);
  std::string output = output_of(std::string(kPython) + " '" + dir_.file("read.py") + "' '" +
                                 dir_.file("CNAMES.DBF") + "' 2>&1");
  std::string expected =
      "4\n"
      "CONF_NUM N 5 0\nCONF_NAME C 14 0\nPUB_CONF C 1 0\nPRIV_UPLD C 1 0\n"
      "PRIV_MSGS C 1 0\nECHO_MAIL C 1 0\nREQ_SEC N 3 0\nMSG_FILE C 32 0\n"
      "USER_MENU C 32 0\nSYSOP_MENU C 32 0\nNEWS_FILE C 32 0\nPUBUPLDSRT C 1 0\n"
      "PUBUPLDDIR C 29 0\nPUBUPLDLOC C 26 0\nPRIUPLDSRT C 1 0\nPRIUPLDDIR C 29 0\n"
      "PRIUPLDLOC C 26 0\nDIR_MENU C 29 0\nDIR_LST C 33 0\nDIR_PATH C 33 0\n"
      R"([0, "Main Board", "\u0001", "", "\u0001", 10, "C:\\PCB\\DIR.LST", ""])"
      "\n"
      R"([1, "Sysops", "", "\u0001", "", -5, "", ""])"
      "\n"
      R"([2, "", "", "", "", 0, "", ""])"
      "\n"
      R"([3, "  Fourteen chr", "Y", "", "", 999, "", "C:\\PCB\\FILES\\3\\"])"
      "\n";
  EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace talvorin
