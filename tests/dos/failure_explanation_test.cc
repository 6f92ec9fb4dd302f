#include "dos/failure_explanation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/memory_dos.h"
#include "support/string_console.h"

namespace talvorin {
namespace {

using Reach = HostPlace::Reach;

// Memory files whose names lead where a test says.
class PlacedDos : public MemoryDos {
 public:
  HostPlace locate(std::string_view name) override {
    auto it = places.find(std::string(name));
    return it == places.end() ? MemoryDos::locate(name) : it->second;
  }
  std::map<std::string, HostPlace> places;
};

HostPlace place(Reach reach, std::string path, std::string folder = "") {
  HostPlace p;
  p.reach = reach;
  p.path = std::move(path);
  p.folder = std::move(folder);
  return p;
}

HostPlace on_drive(HostPlace p, char drive, std::string drive_folder) {
  p.drive = drive;
  p.drive_folder = std::move(drive_folder);
  return p;
}

HostPlace found(std::string path, bool read_only, bool is_folder) {
  HostPlace p = place(Reach::kFound, std::move(path));
  p.read_only = read_only;
  p.is_folder = is_folder;
  return p;
}

HostPlace special(std::string path) {
  HostPlace p = found(std::move(path), false, false);
  p.is_special = true;
  return p;
}

class FailureExplanationTest : public ::testing::Test {
 protected:
  FailureExplanationTest() { dos_.places["CONF.CFG"] = found("/bbs/conf.cfg", false, false); }

  PlacedDos dos_;
  StringConsole console_;
  Host host_{dos_, console_};
};

struct PlaceCase {
  HostPlace place;
  const char* config_file;
  const char* sentence;
};

TEST_F(FailureExplanationTest, WhereANameLeads) {
  const PlaceCase cases[] = {
      {found("/bbs/c/pcb/cnfn", false, false), "CONF.CFG",
       "C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host"},
      {found("/bbs/c/pcb/cnfn", true, false), "CONF.CFG",
       "C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a read-only file"},
      {found("/bbs/c/pcb/cnfn", false, true), "CONF.CFG",
       "C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a folder, not a file"},
      {special("/bbs/c/pcb/cnfn"), "CONF.CFG",
       "C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a FIFO, socket or device, not a file"},
      {found("C:\\PCB\\CNFN", false, false), "CONF.CFG", "C:\\PCB\\CNFN is there on the host"},
      {place(Reach::kNoFile, "/bbs/c/pcb/CNFN"), "CONF.CFG",
       "C:\\PCB\\CNFN is /bbs/c/pcb/CNFN on the host: no such file"},
      {place(Reach::kNoFolder, "/bbs/c/PCB/CNFN", "/bbs/c/PCB"), "CONF.CFG",
       "C:\\PCB\\CNFN is /bbs/c/PCB/CNFN on the host: the folder /bbs/c/PCB does not exist"},
      {on_drive(place(Reach::kNoFolder, "/bbs/d/PCB/CNFN", "/bbs/d"), 'C', "/bbs/d"), "CONF.CFG",
       "C:\\PCB\\CNFN: drive C: is mapped to /bbs/d, which does not exist"},
      {place(Reach::kNotAFolder, "/bbs/c/pcb/CNFN", "/bbs/c/pcb"), "CONF.CFG",
       "C:\\PCB\\CNFN is /bbs/c/pcb/CNFN on the host: /bbs/c/pcb is a file, not a folder"},
      {on_drive(place(Reach::kUnmappedDrive, ""), 'C', ""), "CONF.CFG",
       "C:\\PCB\\CNFN: drive C: is not mapped, for /bbs/conf.cfg has no DRIVEC= line"},
      {on_drive(place(Reach::kUnmappedDrive, ""), 'C', ""), "",
       "C:\\PCB\\CNFN: drive C: is not mapped, and DRIVE lines come from the configuration file, "
       "which is named in host terms"},
      {on_drive(place(Reach::kUnmappedDrive, ""), '1', ""), "CONF.CFG",
       "C:\\PCB\\CNFN: 1: is no drive letter"},
      {place(Reach::kTooLong, ""), "CONF.CFG", "C:\\PCB\\CNFN: too long a name for the host"},
      {place(Reach::kEmpty, ""), "CONF.CFG", "the name is empty"},
      {place(Reach::kUnknown, "/bbs/c/pcb/CNFN"), "CONF.CFG",
       "C:\\PCB\\CNFN is /bbs/c/pcb/CNFN on the host: the host could not look further"},
  };
  for (const PlaceCase& c : cases) {
    dos_.places["C:\\PCB\\CNFN"] = c.place;
    EXPECT_EQ(describe_place(dos_, "C:\\PCB\\CNFN", c.config_file), c.sentence);
  }
}

TEST_F(FailureExplanationTest, FileErrorSaysWhereWhatAndWhatToDo) {
  dos_.places["C:\\PCB\\CNFN"] = found("/bbs/c/pcb/cnfn", true, false);
  explain_file_error(host_, "C:\\PCB\\CNFN", kDosFileExists, "CONF.CFG");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a read-only file.\n"
            "talvorin: file exists (DOS error 80): remove the read-only attribute of the old "
            "file, which DOS does not replace.\n");
  EXPECT_EQ(console_.output(), "") << "nothing on the DOS console";
}

TEST_F(FailureExplanationTest, FileErrorOfTwoFilesTellsBothPlaces) {
  dos_.places["C:\\PCB\\CNFN"] = found("/bbs/c/pcb/cnfn", false, false);
  dos_.places["C:\\PCB\\CNFN.BAK"] = found("/bbs/c/pcb/CNFN.BAK", true, false);
  explain_file_error(host_, "C:\\PCB\\CNFN", kDosAccessDenied, "CONF.CFG", "C:\\PCB\\CNFN.BAK");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host; C:\\PCB\\CNFN.BAK is "
            "/bbs/c/pcb/CNFN.BAK on the host: a read-only file.\n"
            "talvorin: access denied (DOS error 5): remove the read-only attribute, or give this "
            "user access to the file and its folder.\n");
}

// DOS refuses a folder or a FIFO with 5, as it refuses a read-only file;
// the remedy is then the place's own, not the attribute's.
TEST_F(FailureExplanationTest, AccessDeniedToWhatIsNoFileSaysWhatToPutThere) {
  const std::pair<HostPlace, const char*> cases[] = {
      {special("/bbs/c/pcb/cnames.@@@"), "put a regular file there, or correct the name"},
      {found("/bbs/c/pcb/cnames.@@@", false, true), "name the file, not its folder"},
  };
  for (const auto& [where, remedy] : cases) {
    console_.clear();
    dos_.places["C:\\PCB\\CNAMES.@@@"] = where;
    explain_file_error(host_, "C:\\PCB\\CNAMES.@@@", kDosAccessDenied, "CONF.CFG");
    EXPECT_NE(console_.notes().find(std::string("talvorin: access denied (DOS error 5): ") +
                                    remedy + ".\n"),
              std::string::npos)
        << console_.notes();
  }
}

struct MissingCase {
  HostPlace place;
  const char* config_file;
  const char* notes;
};

TEST_F(FailureExplanationTest, MissingFileSaysWhereItWasLookedFor) {
  const MissingCase cases[] = {
      {place(Reach::kNoFile, "/bbs/c/pcb/PCBOARD.DAT"), "CONF.CFG",
       "talvorin: C:\\PCB\\PCBOARD.DAT is /bbs/c/pcb/PCBOARD.DAT on the host: no such file.\n"
       "talvorin: correct the name, or put the file there.\n"},
      {place(Reach::kNoFolder, "/bbs/c/PCB/PCBOARD.DAT", "/bbs/c/PCB"), "CONF.CFG",
       "talvorin: C:\\PCB\\PCBOARD.DAT is /bbs/c/PCB/PCBOARD.DAT on the host: the folder "
       "/bbs/c/PCB does not exist.\n"
       "talvorin: create the missing folder, map the drive with a DRIVE line, or correct the "
       "name.\n"},
      {on_drive(place(Reach::kUnmappedDrive, ""), 'C', ""), "",
       "talvorin: C:\\PCB\\PCBOARD.DAT: drive C: is not mapped, and DRIVE lines come from the "
       "configuration file, which is named in host terms.\n"
       "talvorin: name the configuration file in host terms.\n"},
      {found("/bbs/c/pcb/PCBOARD.DAT", false, true), "CONF.CFG",
       "talvorin: C:\\PCB\\PCBOARD.DAT is /bbs/c/pcb/PCBOARD.DAT on the host: a folder, not a "
       "file.\n"
       "talvorin: name the file, not its folder.\n"},
  };
  for (const MissingCase& c : cases) {
    console_.clear();
    dos_.places["C:\\PCB\\PCBOARD.DAT"] = c.place;
    explain_missing_file(host_, "C:\\PCB\\PCBOARD.DAT", c.config_file);
    EXPECT_EQ(console_.notes(), c.notes);
  }
  console_.clear();
  explain_missing_file(host_, "C:\\PCB\\*.DAT", "CONF.CFG");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\PCB\\*.DAT: a name holding * or ? names no one file.\n");
}

TEST_F(FailureExplanationTest, RunTimeErrorOfTheDatabaseTellsWhereTheTableIs) {
  dos_.places["C:\\DB\\CNAMES.DBF"] = place(Reach::kNoFolder, "/bbs/c/DB/CNAMES.DBF", "/bbs/c/DB");
  explain_run_time_error(host_, kDosPathNotFound, "C:\\DB\\CNAMES.DBF", "C:\\PCB\\CNAMES.@@@",
                         "CONF.CFG");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\DB\\CNAMES.DBF is /bbs/c/DB/CNAMES.DBF on the host: the folder "
            "/bbs/c/DB does not exist.\n"
            "talvorin: run-time error 3 is DOS error 3 (path not found) on the database's files: "
            "create the missing folder, map the drive with a DRIVE line, or correct the name.\n");

  console_.clear();
  dos_.places["C:\\DB\\CNAMES.DBF"] = found("/bbs/c/db/cnames.dbf", false, false);
  explain_run_time_error(host_, 282, "C:\\DB\\CNAMES.DBF", "C:\\PCB\\CNAMES.@@@", "CONF.CFG");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\DB\\CNAMES.DBF is /bbs/c/db/cnames.dbf on the host.\n"
            "talvorin: run-time error 282: an index file (CN_NUMB.FDX or CN_NAME.FDX) does not "
            "match CNAMES.DBF; run with /B to rebuild the database from C:\\PCB\\CNAMES.@@@.\n");
}

TEST_F(FailureExplanationTest, RunTimeErrorOutsideTheDatabaseIsTheMeaningAlone) {
  explain_run_time_error(host_, 303, "C:\\DB\\CNAMES.DBF", "", "CONF.CFG");
  EXPECT_EQ(console_.notes(),
            "talvorin: run-time error 303: a text of 255 characters or more was to be made; "
            "shorten the longest names in the configuration file and in PCBOARD.DAT.\n");
  console_.clear();
  // Before PCBOARD.DAT gave the CNAMES file, the rebuild names it by its line.
  dos_.places["CNAMES.DBF"] = found("CNAMES.DBF", false, false);
  explain_run_time_error(host_, 257, "CNAMES.DBF", "", "CONF.CFG");
  EXPECT_EQ(console_.notes(),
            "talvorin: CNAMES.DBF is there on the host.\n"
            "talvorin: run-time error 257: CNAMES.DBF is not a dBASE III table, or its header is "
            "damaged; run with /B to rebuild the database from the CNAMES file named on line 31 "
            "of PCBOARD.DAT.\n");
}

}  // namespace
}  // namespace talvorin
