/*
 * Checks the notes that tell a sysop where a DOS name leads on the host, what failed there and
 * what to do about it. No real disk is asked: a test puts a HostPlace under a name in PlacedDos,
 * calls an explain function with the Machine, and compares the notes that StringConsole kept.
 * Small builders make the places, each setting the fields that one kind of sentence depends on.
 * Where a test explains more than once, the console is cleared in between, so that each comparison
 * sees the notes of one call.
 */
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
  // The name must match a key letter for letter, case included, or the answer is that of
  // MemoryDos. The place is returned as a copy, so a test may replace the entry afterwards.
  HostPlace locate(std::string_view name) override {
    auto it = places.find(std::string(name));
    return it == places.end() ? MemoryDos::locate(name) : it->second;
  }
  // Entries stay until the test overwrites them, and several tests below build on a place set
  // earlier in the same test.
  std::map<std::string, HostPlace> places;
};

// The base of the other builders. Fields not set here keep the defaults of HostPlace; folder is
// the one that is missing or is no folder, and stays empty where the reach has no such folder to
// tell.
HostPlace place(Reach reach, std::string path, std::string folder = "") {
  HostPlace p;
  p.reach = reach;
  p.path = std::move(path);
  p.folder = std::move(folder);
  return p;
}

// Takes and returns a place by value, so that it wraps another builder. When drive_folder is also
// the missing folder, as with /bbs/d below, the sentence blames the drive's mapping instead of a
// folder on the way.
HostPlace on_drive(HostPlace p, char drive, std::string drive_folder) {
  p.drive = drive;
  p.drive_folder = std::move(drive_folder);
  return p;
}

// A path equal to the DOS name stands for a host without another name for the file: the sentence
// then says "is a file on the host" and does not repeat the name.
HostPlace found(std::string path, bool read_only, bool is_folder) {
  HostPlace p = place(Reach::kFound, std::move(path));
  p.read_only = read_only;
  p.is_folder = is_folder;
  return p;
}

// Neither read-only nor a folder, so that is_special alone can bring about the sentence on FIFOs,
// sockets and devices.
HostPlace special(std::string path) {
  HostPlace p = found(std::move(path), false, false);
  p.is_special = true;
  return p;
}

// The place counts as found, yet the sentence names the device and leaves the path out.
HostPlace device(std::string path, std::string name) {
  HostPlace p = found(std::move(path), false, false);
  p.device = std::move(name);
  return p;
}

// In a folder that this run's user may not write in.
HostPlace refused(HostPlace p) {
  // The folder is fixed whatever p's path is. Most cases use it with a file in that folder; the
  // table that could not be opened lies elsewhere, and there the folder must not be mentioned at
  // all.
  p.unwritable_folder = "/bbs/c/pcb/gen";
  p.user = "sysop";
  p.folder_owner = "root";
  return p;
}

// A file whose owner and mode keep this run's user out: may read it or not.
HostPlace owned(std::string path, bool readable) {
  HostPlace p = found(std::move(path), false, false);
  p.readable = readable;
  p.user = "sysop";
  p.owner = "root";
  // The printed mode agrees with the flag: 0644 lets other users read, 0600 does not. The flag
  // chooses between "may not write" and "may not read or write".
  p.mode = readable ? "0644" : "0600";
  return p;
}

// The name itself may still fit: what has no room is the longer name of the temporary file beside
// it, and the note has to say so instead of "no such file".
HostPlace without_room(HostPlace p) {
  p.no_room_beside = true;
  return p;
}

// config_file has a default because the sentence on an unmapped drive names the file that lacks
// the DRIVE line. source is a finished phrase that is set between commas after the name.
NameOrigin origin(std::string source, std::string config_file = "/bbs/conf.cfg") {
  NameOrigin o;
  o.source = std::move(source);
  o.config_file = std::move(config_file);
  return o;
}

// A configuration file is known, but the name has no "named by" phrase. NameOrigin() in the cases
// below has neither and stands for the time before a configuration file is read.
const NameOrigin kConfigured = origin("");

// googletest makes a new fixture for each test, so places, a wait that was set and notes do not
// pass from one test to the next.
class FailureExplanationTest : public ::testing::Test {
 protected:
  // The notes that explain prints where name leads to where; nothing goes to
  // the DOS console.
  template <typename Explain>
  std::string notes_for(const char* name, const HostPlace& where, Explain explain) {
    // Drops the notes of the case before; without it the second case of a loop would be compared
    // with two sets of notes.
    console_.clear();
    dos_.places[name] = where;
    explain();
    // An EXPECT, since an ASSERT returns without a value and does not compile in a function that
    // returns a string.
    EXPECT_EQ(console_.output(), "") << "nothing on the DOS console";
    return console_.notes();
  }

  PlacedDos dos_;
  StringConsole console_;
  // Declared after dos_ and console_, because members are initialized in the order of their
  // declaration and this one is built from both.
  Machine host_{dos_, console_};
};

// The sentence is bare: the "talvorin: " before it and the full stop after it appear only once it
// is printed as a note.
struct PlaceCase {
  HostPlace place;
  NameOrigin origin;
  const char* sentence;
};

TEST_F(FailureExplanationTest, WhereANameLeads) {
  NameOrigin cut_drive = kConfigured;
  // One bit for each drive letter from A: 'C' - 'A' is 2, so the bit is 4. The case with drive D
  // uses the same origin, and as bit 3 is clear its sentence says nothing of a line cut off.
  cut_drive.full_drive_lines = 1u << ('C' - 'A');
  // The unmapped drive comes in three forms: a known configuration file is said to lack the
  // DRIVEC= line, without one the sentence tells where DRIVE lines come from, and '1' is no drive
  // letter, so no line could map it.
  const PlaceCase cases[] = {
      {found("/bbs/c/pcb/cnfn", false, false), kConfigured,
       "C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host"},
      {found("/bbs/c/pcb/cnfn", true, false), kConfigured,
       "C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a read-only file"},
      {found("/bbs/c/pcb/cnfn", false, true), kConfigured,
       "C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a folder, not a file"},
      {special("/bbs/c/pcb/cnfn"), kConfigured,
       "C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a FIFO, socket or device, not a file"},
      {device("C:\\PCB\\CNFN", "NUL"), kConfigured,
       "C:\\PCB\\CNFN: the DOS device NUL, not a file"},
      {found("C:\\PCB\\CNFN", false, false), kConfigured, "C:\\PCB\\CNFN is a file on the host"},
      {place(Reach::kNoFile, "/bbs/c/pcb/CNFN"), kConfigured,
       "C:\\PCB\\CNFN is /bbs/c/pcb/CNFN on the host: no such file"},
      {place(Reach::kNoFolder, "/bbs/c/PCB/CNFN", "/bbs/c/PCB"), kConfigured,
       "C:\\PCB\\CNFN is /bbs/c/PCB/CNFN on the host: the folder /bbs/c/PCB does not exist"},
      {on_drive(place(Reach::kNoFolder, "/bbs/d/PCB/CNFN", "/bbs/d"), 'C', "/bbs/d"), kConfigured,
       "C:\\PCB\\CNFN: drive C: is mapped to /bbs/d, which does not exist"},
      {on_drive(place(Reach::kNoFolder, "/bbs/d/PCB/CNFN", "/bbs/d"), 'C', "/bbs/d"), cut_drive,
       "C:\\PCB\\CNFN: drive C: is mapped to /bbs/d, which does not exist; the DRIVEC= line fills "
       "all 254 characters a line holds: if it was longer, its end was cut off"},
      {on_drive(place(Reach::kNoFolder, "/bbs/d/PCB/CNFN", "/bbs/d"), 'D', "/bbs/d"), cut_drive,
       "C:\\PCB\\CNFN: drive D: is mapped to /bbs/d, which does not exist"},
      {place(Reach::kNotAFolder, "/bbs/c/pcb/CNFN", "/bbs/c/pcb"), kConfigured,
       "C:\\PCB\\CNFN is /bbs/c/pcb/CNFN on the host: /bbs/c/pcb is a file, not a folder"},
      {on_drive(place(Reach::kUnmappedDrive, ""), 'C', ""), kConfigured,
       "C:\\PCB\\CNFN: drive C: is not mapped, for /bbs/conf.cfg has no DRIVEC= line"},
      {on_drive(place(Reach::kUnmappedDrive, ""), 'C', ""), NameOrigin(),
       "C:\\PCB\\CNFN: drive C: is not mapped, and DRIVE lines come from the configuration file, "
       "which is named in host terms"},
      {on_drive(place(Reach::kUnmappedDrive, ""), '1', ""), kConfigured,
       "C:\\PCB\\CNFN: 1: is no drive letter"},
      {place(Reach::kTooLong, ""), kConfigured, "C:\\PCB\\CNFN: too long a name for the host"},
      {place(Reach::kEmpty, ""), kConfigured, "the name is empty"},
      {place(Reach::kUnknown, "/bbs/c/pcb/CNFN"), kConfigured,
       "C:\\PCB\\CNFN is /bbs/c/pcb/CNFN on the host: the host could not look further"},
      // Where the name came from stands after it, whatever follows.
      {place(Reach::kNoFile, "/bbs/c/pcb/CNFN"), origin("named by CNFN= in /bbs/conf.cfg"),
       "C:\\PCB\\CNFN, named by CNFN= in /bbs/conf.cfg, is /bbs/c/pcb/CNFN on the host: no such "
       "file"},
      {found("C:\\PCB\\CNFN", false, false), origin("named by CNFN= in /bbs/conf.cfg"),
       "C:\\PCB\\CNFN, named by CNFN= in /bbs/conf.cfg, is a file on the host"},
      {on_drive(place(Reach::kUnmappedDrive, ""), 'C', ""),
       origin("named by CNFN= in /bbs/conf.cfg"),
       "C:\\PCB\\CNFN, named by CNFN= in /bbs/conf.cfg: drive C: is not mapped, for /bbs/conf.cfg "
       "has no DRIVEC= line"},
  };
  for (const PlaceCase& c : cases) {
    // All cases share one name, so each assignment replaces the place before it. describe_place
    // returns its sentence and needs no console, which is why notes_for is not used.
    dos_.places["C:\\PCB\\CNFN"] = c.place;
    EXPECT_EQ(describe_place(dos_, "C:\\PCB\\CNFN", c.origin), c.sentence);
  }
}

// The place decides the first note, place and error together the second. The title tells the cases
// apart in a failure, as the DOS name is the same in each.
struct FileErrorCase {
  const char* title;
  HostPlace place;
  FileError error;
  const char* notes;
};

// The number's words, unless what the place is says more: what is no file,
// a folder this user may not write in, a name that leaves no room beside it.
TEST_F(FailureExplanationTest, FileErrorSaysWhereWhatAndWhatToDo) {
  // Error 80 shows how the remedy is chosen: a read-only file gets the number's own words, a
  // folder gets "name the file, not its folder". A place that refuses the user matters for access
  // denied alone: with a read fault or a full disk, the same places are told without user, owner
  // or mode, and the number's own remedy follows.
  const FileErrorCase cases[] = {
      {"read-only old file", found("/bbs/c/pcb/cnfn", true, false), kDosFileExists,
       "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a read-only file.\n"
       "talvorin: file exists (DOS error 80): remove the read-only attribute of the old file, "
       "which DOS does not replace.\n"},
      {"a folder at the name", found("/bbs/c/pcb/cnfn", false, true), kDosFileExists,
       "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a folder, not a file.\n"
       "talvorin: file exists (DOS error 80): name the file, not its folder.\n"},
      {"a FIFO at the name", special("/bbs/c/pcb/cnfn"), kDosAccessDenied,
       "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a FIFO, socket or device, not a "
       "file.\n"
       "talvorin: access denied (DOS error 5): put a regular file there, or correct the name.\n"},
      {"a DOS device", device("C:\\PCB\\CNFN", "CON"), kDosInvalidHandle,
       "talvorin: C:\\PCB\\CNFN: the DOS device CON, not a file.\n"
       "talvorin: invalid handle (DOS error 6): choose another name: NUL, CON, AUX, PRN, COM1 to "
       "COM9 and LPT1 to LPT9 name DOS devices in every folder and with any extension.\n"},
      {"held by another program", found("/bbs/c/pcb/cnfn", false, false), kDosSharingViolation,
       "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a file that another program holds "
       "open.\n"
       "talvorin: sharing violation (DOS error 32): another program holds the file (another run, "
       "PCBoard): wait until it is done and run again, or run with --wait=SECONDS.\n"},
      {"a folder this user may not write in", refused(place(Reach::kNoFile, "/bbs/c/pcb/gen/CNFN")),
       kDosAccessDenied,
       "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/gen/CNFN on the host, in the folder "
       "/bbs/c/pcb/gen, which user sysop cannot write.\n"
       "talvorin: access denied (DOS error 5): let user sysop write in /bbs/c/pcb/gen, which "
       "belongs to root, or run as a user who may.\n"},
      {"a file this user may not write", owned("/bbs/c/pcb/cnfn", true), kDosAccessDenied,
       "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a file that user sysop may not "
       "write, which belongs to root, mode 0644.\n"
       "talvorin: access denied (DOS error 5): let user sysop write /bbs/c/pcb/cnfn (chown or "
       "chmod it, as its owner or root), or run as a user who may.\n"},
      {"a file this user may not open", owned("/bbs/c/pcb/cnfn", false), kDosAccessDenied,
       "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host: a file that user sysop may not "
       "read or write, which belongs to root, mode 0600.\n"
       "talvorin: access denied (DOS error 5): let user sysop read or write /bbs/c/pcb/cnfn (chown "
       "or chmod it, as its owner or root), or run as a user who may.\n"},
      {"the same file, another error", owned("/bbs/c/pcb/cnfn", true), kDosReadFault,
       "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host.\n"
       "talvorin: read fault (DOS error 30): another program changed the file during the run (a "
       "dBASE pack, a restore or truncate, which ignore this program's locks), or the disk could "
       "not be read; run again once that program is done.\n"},
      {"the same folder, another error", refused(place(Reach::kNoFile, "/bbs/c/pcb/gen/CNFN")),
       kDosDiskFull,
       "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/gen/CNFN on the host: no such file.\n"
       "talvorin: disk full (DOS error 39): free space on the disk, or raise the file-size "
       "limit.\n"},
      {"no room for the temporary name",
       without_room(place(Reach::kNoFile, "D:\\A-LONG-PATH\\CNFN")), kDosPathNotFound,
       "talvorin: C:\\PCB\\CNFN is D:\\A-LONG-PATH\\CNFN on the host: the temporary file made "
       "beside it would have too long a name for the host.\n"
       "talvorin: path not found (DOS error 3): shorten the path of its folder (its DRIVE line, "
       "or the name) by a few characters.\n"},
  };
  for (const FileErrorCase& c : cases) {
    // The lambda runs inside notes_for, after the place has been set, and reads c by reference
    // while the loop still holds it.
    EXPECT_EQ(notes_for("C:\\PCB\\CNFN", c.place,
                        [&] { explain_file_error(host_, "C:\\PCB\\CNFN", c.error, kConfigured); }),
              c.notes)
        << c.title;
  }
}

// Both places share the first note, joined by a semicolon. The origin belongs to the first name
// alone, so the second stands without a "named by" phrase.
TEST_F(FailureExplanationTest, FileErrorOfTwoFilesTellsBothPlaces) {
  dos_.places["C:\\PCB\\CNFN"] = found("/bbs/c/pcb/cnfn", false, false);
  dos_.places["C:\\PCB\\CNFN.BAK"] = found("/bbs/c/pcb/CNFN.BAK", true, false);
  explain_file_error(host_, "C:\\PCB\\CNFN", kDosAccessDenied,
                     origin("named by CNFN= in /bbs/conf.cfg"), "C:\\PCB\\CNFN.BAK");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\PCB\\CNFN, named by CNFN= in /bbs/conf.cfg, is /bbs/c/pcb/cnfn on the "
            "host; C:\\PCB\\CNFN.BAK is /bbs/c/pcb/CNFN.BAK on the host: a read-only file.\n"
            "talvorin: access denied (DOS error 5): remove the read-only attribute, or give this "
            "user access to the file and its folder.\n");

  // The second file's place gives the remedy when the first's does not.
  console_.clear();
  // Only the backup's place changes; the first file keeps the one from above. As that is an
  // ordinary file, it offers no remedy of its own, and the second file's folder decides.
  dos_.places["C:\\PCB\\CNFN.BAK"] = found("/bbs/c/pcb/CNFN.BAK", false, true);
  explain_file_error(host_, "C:\\PCB\\CNFN", kDosAccessDenied, kConfigured, "C:\\PCB\\CNFN.BAK");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\PCB\\CNFN is /bbs/c/pcb/cnfn on the host; C:\\PCB\\CNFN.BAK is "
            "/bbs/c/pcb/CNFN.BAK on the host: a folder, not a file.\n"
            "talvorin: access denied (DOS error 5): name the file, not its folder.\n");
}

// No error number here, so the second note is the remedy alone, without the words "(DOS error
// ...)".
struct MissingCase {
  HostPlace place;
  NameOrigin origin;
  const char* notes;
};

TEST_F(FailureExplanationTest, MissingFileSaysWhereItWasLookedFor) {
  // The same missing folder comes twice, with and without a configuration file, because the remedy
  // depends on the origin as well as on the place: the advice on a DRIVE line is given only in the
  // first.
  const MissingCase cases[] = {
      {place(Reach::kNoFile, "/bbs/c/pcb/PCBOARD.DAT"), kConfigured,
       "talvorin: C:\\PCB\\PCBOARD.DAT is /bbs/c/pcb/PCBOARD.DAT on the host: no such file.\n"
       "talvorin: correct the name, or put the file there.\n"},
      {place(Reach::kNoFolder, "/bbs/c/PCB/PCBOARD.DAT", "/bbs/c/PCB"), kConfigured,
       "talvorin: C:\\PCB\\PCBOARD.DAT is /bbs/c/PCB/PCBOARD.DAT on the host: the folder "
       "/bbs/c/PCB does not exist.\n"
       "talvorin: create the missing folder, map the drive with a DRIVE line, or correct the "
       "name.\n"},
      // Before a configuration file is read, no DRIVE line can help.
      {place(Reach::kNoFolder, "/bbs/c/PCB/PCBOARD.DAT", "/bbs/c/PCB"), NameOrigin(),
       "talvorin: C:\\PCB\\PCBOARD.DAT is /bbs/c/PCB/PCBOARD.DAT on the host: the folder "
       "/bbs/c/PCB does not exist.\n"
       "talvorin: create the missing folder, or correct the name.\n"},
      {on_drive(place(Reach::kUnmappedDrive, ""), 'C', ""), NameOrigin(),
       "talvorin: C:\\PCB\\PCBOARD.DAT: drive C: is not mapped, and DRIVE lines come from the "
       "configuration file, which is named in host terms.\n"
       "talvorin: name the configuration file in host terms.\n"},
      {found("/bbs/c/pcb/PCBOARD.DAT", false, true), kConfigured,
       "talvorin: C:\\PCB\\PCBOARD.DAT is /bbs/c/pcb/PCBOARD.DAT on the host: a folder, not a "
       "file.\n"
       "talvorin: name the file, not its folder.\n"},
      {device("C:\\PCB\\PCBOARD.DAT", "PRN"), origin("named by PCBOARD= in /bbs/conf.cfg"),
       "talvorin: C:\\PCB\\PCBOARD.DAT, named by PCBOARD= in /bbs/conf.cfg: the DOS device PRN, "
       "not a file.\n"
       "talvorin: choose another name: NUL, CON, AUX, PRN, COM1 to COM9 and LPT1 to LPT9 name DOS "
       "devices in every folder and with any extension.\n"},
  };
  for (const MissingCase& c : cases) {
    EXPECT_EQ(notes_for("C:\\PCB\\PCBOARD.DAT", c.place,
                        [&] { explain_missing_file(host_, "C:\\PCB\\PCBOARD.DAT", c.origin); }),
              c.notes);
  }
  // notes_for is passed over here since the name gets no place, so the last case's notes must be
  // cleared by hand. A name with * or ? ends in a single note, with neither a host path nor a
  // remedy.
  console_.clear();
  explain_missing_file(host_, "C:\\PCB\\*.DAT", kConfigured);
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\PCB\\*.DAT: a name holding * or ? names no one file.\n");
}

TEST_F(FailureExplanationTest, RunTimeErrorOfTheDatabaseTellsWhereTheFileIs) {
  // The phrase need not begin with "named by": the table's name is not in the configuration file
  // itself, only its folder is.
  const NameOrigin in_folder = origin("in the folder that CONFDBF= in /bbs/conf.cfg names");
  dos_.places["C:\\DB\\CNAMES.DBF"] = place(Reach::kNoFolder, "/bbs/c/DB/CNAMES.DBF", "/bbs/c/DB");
  // The empty text is the file the error was about; without one, the notes tell the table named
  // after it. Run-time error 3 is a DOS error as well, so the note gives both numbers, while 282
  // below has no DOS error to name.
  explain_run_time_error(host_, kDosPathNotFound, "", "C:\\DB\\CNAMES.DBF", in_folder,
                         "C:\\PCB\\CNAMES.@@@");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\DB\\CNAMES.DBF, in the folder that CONFDBF= in /bbs/conf.cfg names, is "
            "/bbs/c/DB/CNAMES.DBF on the host: the folder /bbs/c/DB does not exist.\n"
            "talvorin: run-time error 3 is DOS error 3 (path not found) on the database's files: "
            "create the missing folder, map the drive with a DRIVE line, or correct the name.\n");

  console_.clear();
  dos_.places["C:\\DB\\CNAMES.DBF"] = found("/bbs/c/db/cnames.dbf", false, false);
  // The last argument is the CNAMES file, which the remedy names as the source of the rebuild. In
  // the call before, it was passed too but not told, as the remedy for a missing folder has no use
  // for it.
  explain_run_time_error(host_, 282, "", "C:\\DB\\CNAMES.DBF", kConfigured, "C:\\PCB\\CNAMES.@@@");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\DB\\CNAMES.DBF is /bbs/c/db/cnames.dbf on the host.\n"
            "talvorin: run-time error 282: an index file (CN_NUMB.FDX or CN_NAME.FDX) does not "
            "match CNAMES.DBF; run with /B to rebuild the database from C:\\PCB\\CNAMES.@@@.\n");

  // Another run holds the database: said so, and what to do.
  console_.clear();
  dos_.places["C:\\DB\\CN_NAME.FDX"] = found("/bbs/c/db/cn_name.fdx", false, false);
  // A file named in the error takes the place of the table in the first note, and it is the one
  // said to be held open.
  explain_run_time_error(host_, kDosSharingViolation, "C:\\DB\\CN_NAME.FDX", "C:\\DB\\CNAMES.DBF",
                         kConfigured, "");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\DB\\CN_NAME.FDX is /bbs/c/db/cn_name.fdx on the host: a file that "
            "another program holds open.\n"
            "talvorin: run-time error 32 is DOS error 32 (sharing violation) on the database's "
            "files: another run holds the database (a rebuild, or a run that reads it): wait until "
            "it is done and run again, or run with --wait=SECONDS.\n");
  // A rebuild's lock on the folder: the table is told, not said to be held.
  console_.clear();
  // Both places set above are still there, but with no file named the index is left out. The
  // table's sentence ends at "on the host", since nothing shows that the table itself is held.
  explain_run_time_error(host_, kDosSharingViolation, "", "C:\\DB\\CNAMES.DBF", kConfigured, "");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\DB\\CNAMES.DBF is /bbs/c/db/cnames.dbf on the host.\n"
            "talvorin: run-time error 32 is DOS error 32 (sharing violation) on the database's "
            "files: another run holds the database (a rebuild, or a run that reads it): wait until "
            "it is done and run again, or run with --wait=SECONDS.\n");

  // A database folder this user may not write in.
  console_.clear();
  // Leads to the same sentence and remedy as the refused folder in explain_file_error; only the
  // opening of the second note differs, which gives the run-time error first.
  dos_.places["C:\\DB\\CNAMES.DBF"] = refused(place(Reach::kNoFile, "/bbs/c/pcb/gen/CNAMES.DBF"));
  explain_run_time_error(host_, kDosAccessDenied, "", "C:\\DB\\CNAMES.DBF", kConfigured, "");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\DB\\CNAMES.DBF is /bbs/c/pcb/gen/CNAMES.DBF on the host, in the folder "
            "/bbs/c/pcb/gen, which user sysop cannot write.\n"
            "talvorin: run-time error 5 is DOS error 5 (access denied) on the database's files: "
            "let user sysop write in /bbs/c/pcb/gen, which belongs to root, or run as a user who "
            "may.\n");
}

// A folder that another run holds while it replaces files there is said to
// be what was held, and a wait that ran out is said as the wait it was.
TEST_F(FailureExplanationTest, AFolderAnotherRunHoldsAndTheWaitForIt) {
  HostPlace menu = found("/bbs/c/pcb/gen/CNFN", false, false);
  // The flag is all that sets this place apart from an ordinary file. With the same error and
  // without the flag, the note would say that another program holds the file open.
  menu.folder_locked = true;
  dos_.places["C:\\PCB\\GEN\\CNFN"] = menu;
  explain_file_error(host_, "C:\\PCB\\GEN\\CNFN", kDosSharingViolation, kConfigured);
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\PCB\\GEN\\CNFN is /bbs/c/pcb/gen/CNFN on the host, in the folder "
            "/bbs/c/pcb/gen, which another run holds while it replaces files there.\n"
            "talvorin: sharing violation (DOS error 32): another run holds the folder while it "
            "replaces files there: wait until that run is done and run again, or run with "
            "--wait=SECONDS.\n");
  // The notes are values: the reason and the remedy, about the file.
  ASSERT_EQ(console_.given().size(), 2u);
  // The size was asserted, so both indexes are in range. The remedy is about the DOS name that was
  // passed in, not the host path that the reason tells.
  EXPECT_EQ(console_.given()[0].kind, NoteKind::kReason);
  EXPECT_EQ(console_.given()[1].kind, NoteKind::kRemedy);
  EXPECT_EQ(console_.given()[1].about, "C:\\PCB\\GEN\\CNFN");
  console_.clear();
  // Stays in force to the end of the test. Before it the remedy offers --wait=SECONDS; from here
  // on that advice would be of no use, so the notes say that the 60 seconds were not enough.
  dos_.set_wait(60);
  // The menu is the file of the error here, so its locked folder is told and the table, which has
  // no place yet in this test, goes unmentioned.
  explain_run_time_error(host_, kDosSharingViolation, "C:\\PCB\\GEN\\CNFN", "C:\\DB\\CNAMES.DBF",
                         kConfigured, "");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\PCB\\GEN\\CNFN is /bbs/c/pcb/gen/CNFN on the host, in the folder "
            "/bbs/c/pcb/gen, which another run holds while it replaces files there.\n"
            "talvorin: run-time error 32 is DOS error 32 (sharing violation) on the database's "
            "files: another run holds the folder while it replaces files there: wait until that "
            "run is done and run again; --wait=60 waited 60 seconds for it in vain: give it more, "
            "or end what holds it.\n");
  // A held table after a wait: the wait, not the option.
  console_.clear();
  dos_.places["C:\\DB\\CNAMES.DBF"] = found("/bbs/c/db/cnames.dbf", false, false);
  explain_run_time_error(host_, kDosSharingViolation, "", "C:\\DB\\CNAMES.DBF", kConfigured, "");
  // Only the words on the wait matter here, so a part is searched for, and the whole notes are
  // printed if it is missing.
  EXPECT_NE(console_.notes().find("wait until it is done and run again; --wait=60 waited 60 "
                                  "seconds for it in vain"),
            std::string::npos)
      << console_.notes();
}

// A read-only file is made writable in the host's own words.
TEST_F(FailureExplanationTest, AReadOnlyFileInTheHostsWords) {
  HostPlace menu = found("/bbs/c/pcb/gen/CNFN", true, false);
  // The place brings the command as finished text, which the remedy repeats unchanged. The
  // read-only places of the other tests leave this field alone and get the number's general words
  // on the read-only attribute.
  menu.make_writable = "chmod u+w /bbs/c/pcb/gen/CNFN, as its owner sysop or as root";
  dos_.places["C:\\PCB\\GEN\\CNFN"] = menu;
  explain_file_error(host_, "C:\\PCB\\GEN\\CNFN", kDosFileExists, kConfigured);
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\PCB\\GEN\\CNFN is /bbs/c/pcb/gen/CNFN on the host: a read-only file.\n"
            "talvorin: file exists (DOS error 80): make it writable, which DOS asks of a file it "
            "replaces: chmod u+w /bbs/c/pcb/gen/CNFN, as its owner sysop or as root.\n");
}

// No open table: a table whose owner and mode keep this user out is why,
// whatever its folder; any other is the number's own remedy.
TEST_F(FailureExplanationTest, ATableThatCouldNotBeOpenedSaysWhoseItIs) {
  // Both reasons at once, the file's owner and mode and a folder that refuses the user. The file's
  // must win: opening a table that is already there depends on its own mode, and advice on the
  // folder would not help.
  HostPlace table = refused(owned("/bbs/c/db/CNAMES.DBF", true));
  dos_.places["C:\\DB\\CNAMES.DBF"] = table;
  // 261 is no DOS error, so its meaning follows the number directly and the remedy comes after a
  // semicolon. The remedy is the one that explain_file_error gives for a file this user may not
  // write.
  explain_run_time_error(host_, 261, "", "C:\\DB\\CNAMES.DBF", kConfigured, "");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\DB\\CNAMES.DBF is /bbs/c/db/CNAMES.DBF on the host: a file that user "
            "sysop may not write, which belongs to root, mode 0644.\n"
            "talvorin: run-time error 261: CNAMES.DBF could not be opened: another program holds "
            "it, it is read-only, or this user may not write it; let user sysop write "
            "/bbs/c/db/CNAMES.DBF (chown or chmod it, as its owner or root), or run as a user who "
            "may.\n");
  console_.clear();
  // With nothing in the place to explain the failure, the same number falls back on its own
  // remedy, which lists each possible cause.
  dos_.places["C:\\DB\\CNAMES.DBF"] = found("/bbs/c/db/CNAMES.DBF", false, false);
  explain_run_time_error(host_, 261, "", "C:\\DB\\CNAMES.DBF", kConfigured, "");
  EXPECT_EQ(console_.notes(),
            "talvorin: C:\\DB\\CNAMES.DBF is /bbs/c/db/CNAMES.DBF on the host.\n"
            "talvorin: run-time error 261: CNAMES.DBF could not be opened: another program holds "
            "it, it is read-only, or this user may not write it; run again once the other program "
            "has closed it, remove the read-only attribute, or give this user access to it.\n");
}

TEST_F(FailureExplanationTest, RunTimeErrorOutsideTheDatabaseIsTheMeaningAlone) {
  // The row of 303 is not about the database, so the table's name is passed but neither looked up
  // in the notes nor told: one note holds meaning and remedy.
  explain_run_time_error(host_, 303, "", "C:\\DB\\CNAMES.DBF", kConfigured, "");
  EXPECT_EQ(console_.notes(),
            "talvorin: run-time error 303: a text of 255 characters or more was to be made; "
            "shorten the longest names in the configuration file and in PCBOARD.DAT.\n");
  console_.clear();
  // Before PCBOARD.DAT gave the CNAMES file, the rebuild names it by its line.
  dos_.places["CNAMES.DBF"] = found("CNAMES.DBF", false, false);
  // The CNAMES file is empty here, so the remedy describes it by its line in PCBOARD.DAT instead
  // of leaving a gap. The table's path equals its name, which gives the short sentence "is a file
  // on the host".
  explain_run_time_error(host_, 257, "", "CNAMES.DBF", kConfigured, "");
  EXPECT_EQ(console_.notes(),
            "talvorin: CNAMES.DBF is a file on the host.\n"
            "talvorin: run-time error 257: CNAMES.DBF is not a dBASE III table, or its header is "
            "damaged; run with /B to rebuild the database from the CNAMES file named on line 31 "
            "of PCBOARD.DAT.\n");
}

}  // namespace
}  // namespace talvorin
