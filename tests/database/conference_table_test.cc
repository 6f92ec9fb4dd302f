/*
 * Checks the conference table against its dBASE III file byte for byte, and its index files, walks
 * and run-time error numbers. The table functions take no table argument: they share one open
 * table with its current record and attached indexes, so a test opens, builds or attaches, moves,
 * loads or replaces, and then closes. Expected errors are caught as numbers by RUN_TIME_ERROR_OF,
 * and close_table_on_exit then releases what an interrupted operation left open. Files from other
 * programs are imitated by dbf_bytes, and damaged ones are made by changing single bytes of a good
 * file.
 */
#include "database/conference_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "database/table_fixture.h"
#include "dos/text_file.h"
#include "support/table_state.h"

namespace talvorin {
namespace {

struct Descriptor {
  std::string name;
  char type;
  uint8_t width;
};

// Takes the program's own field definitions in Field order, with the names in capitals as the file
// stores them. Tests that pick a descriptor by position, such as 6 for req_sec, rely on that
// order.
std::vector<Descriptor> standard_descriptors() {
  std::vector<Descriptor> descriptors;
  for (int k = 0; k < kFieldCount; ++k) {
    const FieldDef& def = field_def(static_cast<Field>(k));
    std::string upper = def.name;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    descriptors.push_back({upper, def.type, def.width});
  }
  return descriptors;
}

// A dBASE III file as another program might write it: these descriptors and
// records (field name to stored bytes, blank-filled to the width).
std::string dbf_bytes(const std::vector<Descriptor>& descriptors,
                      const std::vector<std::map<std::string, std::string>>& records) {
  // Starts at 1 for the mark byte in front of each record's fields. The standard widths add up to
  // 361, which makes a record 362 bytes.
  uint16_t record_length = 1;
  for (const Descriptor& d : descriptors) record_length += d.width;
  // A 32-byte head, 32 bytes for each field and one end byte: 20 fields give 673.
  auto header_length = static_cast<uint16_t>(32 + 32 * descriptors.size() + 1);
  std::string bytes(32, '\0');
  // Byte 0 is the file type, and the next three are a fixed date, 1999-12-31, with the year
  // counted from 1900.
  bytes[0] = 3;
  bytes[1] = 99;
  bytes[2] = 12;
  bytes[3] = 31;
  auto count = static_cast<uint32_t>(records.size());
  // Numbers in the head are stored low byte first, so three records give 03 00 00 00. The two
  // lengths below follow the same order; 362 becomes 6A 01.
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(count >> (8 * i));
  bytes[8] = static_cast<char>(header_length & 0xFF);
  bytes[9] = static_cast<char>(header_length >> 8);
  bytes[10] = static_cast<char>(record_length & 0xFF);
  bytes[11] = static_cast<char>(record_length >> 8);
  for (const Descriptor& d : descriptors) {
    std::string descriptor(32, '\0');
    // The name takes at most the first 11 bytes, and the unused ones stay NUL. A longer name would
    // be overwritten by the type at byte 11.
    descriptor.replace(0, d.name.size(), d.name);
    descriptor[11] = d.type;
    descriptor[16] = static_cast<char>(d.width);
    bytes += descriptor;
  }
  bytes += '\x0D';
  for (const auto& record : records) {
    // A blank as the mark byte means that the record is not deleted.
    bytes += ' ';
    for (const Descriptor& d : descriptors) {
      auto found = record.find(d.name);
      // A field the record does not name is stored as blanks. The resize below also cuts a value
      // that is longer than the field.
      std::string value = found == record.end() ? "" : found->second;
      value.resize(d.width, ' ');
      bytes += value;
    }
  }
  return bytes;
}

class ConferenceTableTest : public TableTest {};

TEST_F(ConferenceTableTest, NewTableHeaderByteForByte) {
  create_table(dos_, name("CNAMES.DBF"));
  std::string bytes = dir_.read_file("CNAMES.DBF");
  ASSERT_EQ(bytes.size(), 673u);
  DosDate today = dos_.today();
  EXPECT_EQ(bytes[0], 3);
  // The cast is needed where char is signed: from 2028 on the stored year is 128 or more and would
  // read as negative.
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), today.year - 1900);
  EXPECT_EQ(bytes[2], today.month);
  EXPECT_EQ(bytes[3], today.day);
  EXPECT_EQ(le32(bytes, 4), 0u);
  EXPECT_EQ(le16(bytes, 8), 673);
  EXPECT_EQ(le16(bytes, 10), 362);
  EXPECT_EQ(bytes.substr(12, 20), std::string(20, '\0'));
  std::vector<Descriptor> expected = standard_descriptors();
  for (std::size_t k = 0; k < expected.size(); ++k) {
    std::string descriptor = bytes.substr(32 + 32 * k, 32);
    std::string name_bytes = expected[k].name + std::string(11 - expected[k].name.size(), '\0');
    EXPECT_EQ(descriptor.substr(0, 11), name_bytes) << k;
    EXPECT_EQ(descriptor[11], expected[k].type) << k;
    EXPECT_EQ(descriptor.substr(12, 4), std::string(4, '\0')) << k;
    EXPECT_EQ(static_cast<uint8_t>(descriptor[16]), expected[k].width) << k;
    EXPECT_EQ(descriptor.substr(17), std::string(15, '\0')) << k;
  }
  // The loop compares against the program's own definitions. These literal checks fix the first
  // descriptor independently, so a wrong definition cannot agree with itself: byte 43 is 32 + 11,
  // the type, and byte 48 is 32 + 16, the width.
  EXPECT_EQ(bytes.substr(32, 11), std::string("CONF_NUM\0\0\0", 11));
  EXPECT_EQ(bytes[43], 'N');
  EXPECT_EQ(bytes[48], 5);
  EXPECT_EQ(bytes[672], '\x0D');
  EXPECT_NE(bytes.back(), '\x1A');  // no end-of-file byte; the size says so too
  // Creating a table does not leave it open; it has to be opened before records can be added.
  EXPECT_FALSE(table_is_open());
}

// The added extension is in small letters, which matters on a host whose file names are case
// sensitive.
TEST_F(ConferenceTableTest, CreateAddsDbfToANameWithoutDot) {
  create_table(dos_, name("CONFS"));
  EXPECT_TRUE(dir_.exists("CONFS.dbf"));
  EXPECT_FALSE(dir_.exists("CONFS"));
}

TEST_F(ConferenceTableTest, CreateInAMissingDirectoryRaisesTheDosNumber) {
  EXPECT_EQ(RUN_TIME_ERROR_OF(create_table(dos_, name("NONE/CNAMES.DBF"))), 3);
}

// Numbers are right-aligned in their columns and text is left-aligned and filled with blanks.
// Offsets in a record count the mark byte: conf_num is at 1, conf_name at 6, pub_conf at 20,
// echo_mail at 23, req_sec at 24 and dir_path at 329.
TEST_F(ConferenceTableTest, RecordEncoding) {
  ConferenceRecord main = conference(7, "Main", -5);
  main.pub_conf = char_of(1);
  main.echo_mail = Text();
  main.dir_path = "C:\\PCB\\FILES\\";
  // These values just fill their fields: 65535 takes five columns, 999 and -99 take three, and the
  // last name has exactly 14 characters. The empty name shows the other end.
  make_table({main, conference(65535, "", 999), conference(0, "Fourteen chars", -99)});
  std::string bytes = dir_.read_file("CNAMES.DBF");
  ASSERT_EQ(bytes.size(), 673u + 3 * 362);
  EXPECT_EQ(le32(bytes, 4), 3u);
  EXPECT_NE(bytes.back(), '\x1A');  // no end-of-file byte; the size says so too
  std::string first = bytes.substr(673, 362);
  EXPECT_EQ(first[0], ' ');
  EXPECT_EQ(first.substr(1, 5), "    7");
  EXPECT_EQ(first.substr(6, 14), "Main          ");
  EXPECT_EQ(first[20], '\x01');
  EXPECT_EQ(first[23], ' ');  // echo_mail empty
  EXPECT_EQ(first.substr(24, 3), " -5");
  EXPECT_EQ(first.substr(329, 33), "C:\\PCB\\FILES\\" + std::string(20, ' '));
  std::string second = bytes.substr(673 + 362, 362);
  EXPECT_EQ(second.substr(1, 5), "65535");
  EXPECT_EQ(second.substr(6, 14), std::string(14, ' '));
  EXPECT_EQ(second.substr(24, 3), "999");
  std::string third = bytes.substr(673 + 2 * 362, 362);
  EXPECT_EQ(third.substr(1, 5), "    0");
  EXPECT_EQ(third.substr(6, 14), "Fourteen chars");
  EXPECT_EQ(third.substr(24, 3), "-99");
}

TEST_F(ConferenceTableTest, LoadFieldsReadsBackWhatWasStored) {
  ConferenceRecord stored = conference(42, "Main", -5);
  stored.echo_mail = char_of(1);
  stored.dir_lst = "C:\\PCB\\DIR.LST";
  make_table({stored});
  open_table(dos_, name("CNAMES.DBF"));
  ConferenceRecord loaded;
  load_fields(loaded, {Field::conf_num, Field::conf_name, Field::echo_mail, Field::req_sec,
                       Field::dir_lst, Field::pub_conf});
  EXPECT_EQ(loaded.conf_num, 42);
  // Text comes back at its full stored width, not trimmed, so code that compares a loaded name has
  // to allow for the blanks.
  EXPECT_EQ(loaded.conf_name.str(), "Main          ");
  EXPECT_EQ(loaded.echo_mail.str(), "\x01");
  EXPECT_EQ(loaded.req_sec, -5);
  EXPECT_EQ(loaded.dir_lst.str(), "C:\\PCB\\DIR.LST" + std::string(19, ' '));
  EXPECT_EQ(loaded.pub_conf.str(), " ");
  close_table();
}

// A req_sec of 1000 needs four columns and the field has three. Fields are replaced in Field
// order, so those before req_sec are already in the record when the error is raised and those
// after it are never reached.
TEST_F(ConferenceTableTest, NumberTooWideRaises297AndKeepsTheRecordSoFar) {
  create_table(dos_, name("CNAMES.DBF"));
  open_table(dos_, name("CNAMES.DBF"));
  ConferenceRecord first = conference(0, "Main", 10);
  append_blank();
  for (int k = 0; k < kFieldCount; ++k) replace_field(first, static_cast<Field>(k));
  ConferenceRecord failing = conference(1, "Sysops", 1000);
  // One value on each side of req_sec: echo_mail comes before it and must be in the file, msg_file
  // comes after it and must not.
  failing.echo_mail = char_of(1);
  failing.msg_file = "MSGS";
  append_blank();
  int error = RUN_TIME_ERROR_OF({
    for (int k = 0; k < kFieldCount; ++k) replace_field(failing, static_cast<Field>(k));
  });
  EXPECT_EQ(error, 297);
  close_table_on_exit();  // as the program's exit path does
  std::string bytes = dir_.read_file("CNAMES.DBF");
  ASSERT_EQ(bytes.size(), 673u + 2 * 362);
  // The half-filled record counts as a record, because it was appended before its fields were
  // replaced.
  EXPECT_EQ(le32(bytes, 4), 2u);
  EXPECT_EQ(bytes.substr(673 + 24, 3), " 10");
  std::string record = bytes.substr(673 + 362, 362);
  // The mark byte, the number in five columns, the name in fourteen, three blank one-byte columns
  // and echo_mail make up the 24 bytes before req_sec.
  EXPECT_EQ(record.substr(0, 24), "     1Sysops          " + std::string(" \x01"));
  EXPECT_EQ(record.substr(24), std::string(362 - 24, ' '));
}

// An empty table has no current record. The replace is dropped without an error, and the file
// keeps its bare 673-byte header.
TEST_F(ConferenceTableTest, ReplaceWithoutCurrentRecordDoesNothing) {
  make_table({});
  open_table(dos_, name("CNAMES.DBF"));
  replace_field(conference(3, "X"), Field::conf_num);
  close_table();
  EXPECT_EQ(dir_.read_file("CNAMES.DBF").size(), 673u);
}

// Files other programs may have written: the fields are found by name.
struct BindCase {
  const char* label;
  std::vector<Descriptor> descriptors;
  int error;  // 0: opens
};

// Each case alters one thing in a copy of the standard descriptors. Error 290 stands for a field
// found with the wrong size, 291 for a field not found at all.
std::vector<BindCase> bind_cases() {
  std::vector<Descriptor> standard = standard_descriptors();
  std::vector<BindCase> cases;
  std::vector<Descriptor> lower = standard;
  for (Descriptor& d : lower)
    std::transform(d.name.begin(), d.name.end(), d.name.begin(), ::tolower);
  cases.push_back({"lower-case names", lower, 0});
  std::vector<Descriptor> reversed(standard.rbegin(), standard.rend());
  cases.push_back({"another order", reversed, 0});
  std::vector<Descriptor> further = standard;
  further.push_back({"COMMENT", 'C', 40});
  cases.push_back({"a further field at the end", further, 0});
  std::vector<Descriptor> before = standard;
  // Moves the fields from the fourth on by seven bytes, so offsets taken from the program's own
  // layout would read the wrong columns.
  before.insert(before.begin() + 3, {"EXTRA", 'C', 7});
  cases.push_back({"a further field between", before, 0});
  std::vector<Descriptor> blank_after = standard;
  blank_after[1].name = "CONF_NAME ";
  cases.push_back({"a blank after the name", blank_after, 0});
  std::vector<Descriptor> wide = standard;
  wide[6].width = 4;
  cases.push_back({"req_sec 4 wide", wide, 290});
  std::vector<Descriptor> missing = standard;
  missing.pop_back();
  cases.push_back({"no dir_path", missing, 291});
  std::vector<Descriptor> longer_name = standard;
  // DIR_PATH is only the beginning of this name; a comparison that stops at the shorter length
  // would wrongly accept it.
  longer_name[19].name = "DIR_PATHS";
  cases.push_back({"only a longer name", longer_name, 291});
  return cases;
}

TEST_F(ConferenceTableTest, BindsFieldsByName) {
  // dbf_bytes looks values up by the exact descriptor name, so each spelling used by the cases
  // needs its own entry. Entries without a matching descriptor are not written.
  std::map<std::string, std::string> values = {
      {"CONF_NUM", "   12"},  {"conf_num", "   12"},   {"CONF_NAME", "Bound"},
      {"conf_name", "Bound"}, {"CONF_NAME ", "Bound"}, {"REQ_SEC", " 20"},
      {"req_sec", " 20"},     {"DIR_LST", "D.LST"},    {"dir_lst", "D.LST"},
      {"EXTRA", "xxxxxxx"},   {"COMMENT", "comment"}};
  for (const BindCase& c : bind_cases()) {
    SCOPED_TRACE(c.label);
    dir_.write_file("OTHER.DBF", dbf_bytes(c.descriptors, {values}));
    int error = RUN_TIME_ERROR_OF(open_table(dos_, name("OTHER.DBF")));
    EXPECT_EQ(error, c.error);
    // A failed open leaves no table open, which is why the error cases can go on to the next file
    // without closing.
    EXPECT_EQ(table_is_open(), c.error == 0);
    if (error != 0) continue;
    ConferenceRecord record;
    load_fields(record, {Field::conf_num, Field::conf_name, Field::req_sec, Field::dir_lst});
    EXPECT_EQ(record.conf_num, 12);
    EXPECT_EQ(record.conf_name.str(), "Bound         ");
    EXPECT_EQ(record.req_sec, 20);
    EXPECT_EQ(record.dir_lst.str(), "D.LST" + std::string(28, ' '));
    close_table();
  }
  EXPECT_EQ(dos_.open_handles(), 0);
}

// A record written into a table with a further field lands at the stored
// places, and the further field keeps its bytes.
TEST_F(ConferenceTableTest, WritesAtThePlacesTheFileGives) {
  std::vector<Descriptor> descriptors = standard_descriptors();
  // Three bytes in front move each standard field by 3 and make the record 365 bytes long.
  descriptors.insert(descriptors.begin(), {"FIRST", 'C', 3});
  dir_.write_file("OTHER.DBF", dbf_bytes(descriptors, {{{"FIRST", "abc"}}}));
  open_table(dos_, name("OTHER.DBF"));
  // Right after opening, the first record is current, so this replaces the name in the record that
  // holds "abc".
  replace_field(conference(9, "Moved"), Field::conf_name);
  append_blank();
  replace_field(conference(9, "Second"), Field::conf_num);
  close_table();
  std::string bytes = dir_.read_file("OTHER.DBF");
  std::size_t header = 32 + 21 * 32 + 1;
  ASSERT_EQ(bytes.size(), header + 2 * 365);
  EXPECT_EQ(bytes.substr(header, 23), " abc     Moved         ");
  // The mark byte, three blanks for FIRST and the number in five columns: an appended record
  // starts out blank in the further field too.
  EXPECT_EQ(bytes.substr(header + 365, 9), "        9");
}

// The errors fall into groups: 302 for a missing file, 256 for one too short for the 32-byte head,
// 257 for a head or descriptor area that does not hold together, and 290 for fields that do not
// fit the record length. The type byte with memo is accepted.
TEST_F(ConferenceTableTest, OpenFailures) {
  struct OpenCase {
    const char* label;
    std::string bytes;  // empty: no file
    int error;
  };
  std::string good = dbf_bytes(standard_descriptors(), {{{"CONF_NUM", "    1"}}});
  std::string memo = good;
  memo[0] = '\x83';
  std::string foxpro = good;
  foxpro[0] = '\x30';
  std::string short_header = good;
  short_header[8] = 40;  // 40 bytes: not even one descriptor whole
  // The high byte has to be cleared as well. The good length 673 is A1 02, so changing the low
  // byte alone would give 552.
  short_header[9] = 0;
  std::string no_end = good;
  no_end[672] = 'X';
  std::string tiny_header = good;
  tiny_header[8] = 10;
  tiny_header[9] = 0;
  std::string short_record = good;
  short_record[10] = 100;  // the fields after the first 99 bytes do not fit
  // With the old high byte 1 left in place the length would be 356 instead of 100.
  short_record[11] = 0;
  std::string zero_record = good;
  zero_record[10] = 0;
  zero_record[11] = 0;
  const OpenCase cases[] = {
      {"dBASE III with memo", memo, 0},
      {"no such file", "", 302},
      {"fewer than 32 bytes", good.substr(0, 31), 256},
      {"not dBASE III", foxpro, 257},
      {"descriptors cut short", good.substr(0, 300), 257},
      {"header length shorter than its descriptors", short_header, 257},
      {"header length below 32", tiny_header, 257},
      {"no 0Dh after the descriptors", no_end, 257},
      {"record length shorter than the fields", short_record, 290},
      {"record length 0", zero_record, 290},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.label);
    dir_.write_file("CNAMES.DBF", c.bytes);
    // An empty string stands for no file. The write above has just created an empty one in place
    // of the previous case's file, so it is deleted again.
    if (c.bytes.empty()) {
      EXPECT_EQ(delete_file(dos_, name("CNAMES.DBF")), 0);
    }
    EXPECT_EQ(RUN_TIME_ERROR_OF(open_table(dos_, name("CNAMES.DBF"))), c.error);
    // Called after successes and failures alike; it must cope with a table that never opened.
    close_table_on_exit();
    EXPECT_EQ(dos_.open_handles(), 0);
  }
}

TEST_F(ConferenceTableTest, RecordsBeyondTheEndOfTheFileReadAsBlanks) {
  std::string bytes =
      dbf_bytes(standard_descriptors(), {{{"CONF_NUM", "    4"}, {"CONF_NAME", "Real"}}});
  bytes[4] = 3;  // three records claimed, one held, the last cut short too
  // Leaves 262 of the record's 362 bytes. The name at offset 6 survives, while dir_path at 329
  // lies beyond the end and has to read as blanks.
  bytes.resize(bytes.size() - 100);
  dir_.write_file("CNAMES.DBF", bytes);
  open_table(dos_, name("CNAMES.DBF"));
  std::vector<std::string> names;
  ConferenceRecord record;
  // The walk follows the record count in the head, not the file size, so it visits three records
  // although less than one is stored.
  for (go_top(); !at_end(); skip_record(1)) {
    load_fields(record, {Field::conf_name, Field::dir_path});
    names.push_back(record.conf_name.str());
    EXPECT_EQ(record.dir_path.str(), std::string(33, ' '));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Real          ", std::string(14, ' '),
                                             std::string(14, ' ')}));
  close_table();
}

TEST_F(ConferenceTableTest, NumberAndNameOrder) {
  make_table({conference(5, "beta"), conference(1, "Alpha"), conference(3, "ALPHA"),
              conference(2, "zulu"), conference(4, "alpha"), conference(0, "Beta")});
  open_table(dos_, name("CNAMES.DBF"));
  // Building writes the index files but does not change the order of the walk; that takes an
  // attach.
  build_both_indexes();
  EXPECT_EQ(walk_numbers(), (std::vector<int>{5, 1, 3, 2, 4, 0}));  // record order
  attach_index(number_index());
  EXPECT_EQ(walk_numbers(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // The number index is detached first so that the name index, attached next, decides the order.
  clear_indexes();
  attach_index(name_index());
  // ALPHA twins by record number, then BETA twins, then ZULU.
  EXPECT_EQ(walk_numbers(), (std::vector<int>{1, 3, 4, 5, 0, 2}));
  clear_indexes();
  EXPECT_EQ(walk_numbers(), (std::vector<int>{5, 1, 3, 2, 4, 0}));
  close_table();
}

// A blank sorts before the letters, so " Lead" comes first and "MAIN" comes before "MAIN 2". "["
// lies after the capitals but before the small letters, so its place shows that keys are raised to
// capitals. Bytes from 80h up come last, which a signed comparison would put first.
TEST_F(ConferenceTableTest, NameKeyOrdersBytesUnsignedAfterUpperCasingAToZOnly) {
  make_table({conference(0, "\x82t\xE9"), conference(1, "Main"), conference(2, "MAIN 2"),
              conference(3, "main"), conference(4, " Lead"), conference(5, "[x]")});
  open_table(dos_, name("CNAMES.DBF"));
  build_both_indexes();
  attach_index(name_index());
  EXPECT_EQ(walk_numbers(), (std::vector<int>{4, 1, 3, 2, 5, 0}));
  close_table();
}

// Names of bytes around the case boundaries and with the high bit, many
// alike in their first bytes so that every byte of the key decides some
// order: the index built over them walks in the order of their upper-cased
// bytes, equal keys by record, and each entry's key is the one a walk checks
// against its record.
TEST_F(ConferenceTableTest, BuiltNameIndexOrdersEveryByteOfTheKey) {
  // The neighbours of both letter ranges are here: ` and { around a to z, @ and [ around A to Z.
  // E1h and FAh are a and z with the high bit set and must not be changed.
  const std::string edges = std::string("aAzZ`{@[ 0~\x7F\x01\x80\xE1\xFA\xFF", 17);
  uint32_t seed = 12345;
  // A small generator with a fixed seed, so each run checks the same names. It returns 0 to below
  // - 1, and below must not be 0.
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) % below;
  };
  std::vector<std::string> names;
  std::vector<ConferenceRecord> records;
  for (uint16_t n = 0; n < 300; ++n) {
    std::string given(next(15), ' ');
    // About three bytes in four are the record's common one, a, A or z by n % 3, and the rest come
    // from the whole set. Since a and A give the same key byte, many keys agree for a long
    // stretch.
    for (char& c : given) c = edges[next(4) == 0 ? next(edges.size()) : n % 3];
    records.push_back(conference(n, given.c_str()));
    // Works out the expected key apart from the program: filled to 14 bytes with blanks, and a to
    // z lowered by 32.
    given.resize(14, ' ');
    for (char& c : given) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    names.push_back(given);
  }
  std::vector<int> expected(records.size());
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
  // A stable sort keeps equal keys in record order. Each conf_num equals its position in the
  // table, so the sorted positions are also the numbers the walk should give.
  std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
    return std::lexicographical_compare(
        names[a].begin(), names[a].end(), names[b].begin(), names[b].end(),
        [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
  });
  make_table(records);
  open_table(dos_, name("CNAMES.DBF"));
  build_both_indexes();
  // Closing and opening again makes the attach read the index file instead of taking over entries
  // kept from the build.
  close_table();
  open_table(dos_, name("CNAMES.DBF"));
  attach_index(name_index());
  EXPECT_EQ(walk_numbers(), expected);
  clear_indexes();
  attach_index(number_index());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(walk_numbers(), expected);
  close_table();
}

TEST_F(ConferenceTableTest, WalkPastTheEnd) {
  make_table({conference(1, "One"), conference(2, "Two")});
  open_table(dos_, name("CNAMES.DBF"));
  build_both_indexes();
  attach_index(number_index());
  go_top();
  skip_record(1);
  EXPECT_FALSE(at_end());
  skip_record(1);
  EXPECT_TRUE(at_end());
  // A skip at the end stays there; it neither raises an error nor wraps round.
  skip_record(1);
  EXPECT_TRUE(at_end());
  // Filled with other values beforehand, so the zeros and the empty name must come from the load
  // at the end of the table and not from a record left untouched.
  ConferenceRecord record = conference(9, "Stale", 9);
  load_fields(record, {Field::conf_num, Field::conf_name, Field::req_sec});
  EXPECT_EQ(record.conf_num, 0);
  EXPECT_EQ(record.conf_name.str(), "");
  EXPECT_EQ(record.req_sec, 0);
  go_top();
  EXPECT_FALSE(at_end());
  close_table();
}

// An index without entries can be built and attached, and going to the top leaves the table at its
// end.
TEST_F(ConferenceTableTest, EmptyTable) {
  make_table({});
  open_table(dos_, name("CNAMES.DBF"));
  EXPECT_TRUE(at_end());
  build_both_indexes();
  attach_index(name_index());
  go_top();
  EXPECT_TRUE(at_end());
  EXPECT_TRUE(walk_numbers().empty());
  close_table();
}

TEST_F(ConferenceTableTest, AppendWithAnIndexAttachedKeepsItsOrder) {
  make_table({conference(5, "Echo"), conference(1, "Alpha")});
  open_table(dos_, name("CNAMES.DBF"));
  build_both_indexes();
  attach_index(number_index());
  // The new record enters the index with a blank number, and the replace that follows has to move
  // it to its proper place. The numbers 3 and 0 land in the middle and at the front.
  append_blank();
  replace_field(conference(3, "Charlie"), Field::conf_num);
  append_blank();
  replace_field(conference(0, "Zero"), Field::conf_num);
  EXPECT_EQ(walk_numbers(), (std::vector<int>{0, 1, 3, 5}));
  close_table();
  // The index file was brought up to date: it matches the table again.
  open_table(dos_, name("CNAMES.DBF"));
  attach_index(number_index());
  EXPECT_EQ(walk_numbers(), (std::vector<int>{0, 1, 3, 5}));
  close_table();
}

TEST_F(ConferenceTableTest, CloseRewritesTheHeadDateOnlyAfterAReplace) {
  make_table({conference(1, "One")});
  std::string bytes = dir_.read_file("CNAMES.DBF");
  bytes[1] = 99;  // 1999-12-31
  bytes[2] = 12;
  bytes[3] = 31;
  dir_.write_file("CNAMES.DBF", bytes);
  open_table(dos_, name("CNAMES.DBF"));
  walk_numbers();
  close_table();
  // A walk alone must leave the file unchanged byte for byte, including the old date.
  EXPECT_EQ(dir_.read_file("CNAMES.DBF"), bytes);

  open_table(dos_, name("CNAMES.DBF"));
  // One replaced field is enough to mark the table as changed; the close then writes today's date
  // with the record.
  replace_field(conference(2, "Two"), Field::conf_num);
  close_table();
  std::string after = dir_.read_file("CNAMES.DBF");
  DosDate today = dos_.today();
  EXPECT_EQ(static_cast<uint8_t>(after[1]), today.year - 1900);
  EXPECT_EQ(after[2], today.month);
  EXPECT_EQ(after[3], today.day);
  EXPECT_EQ(after.substr(673 + 1, 5), "    2");
}

TEST_F(ConferenceTableTest, AttachFailures) {
  make_table({conference(1, "One"), conference(2, "Two"), conference(3, "Three")});
  open_table(dos_, name("CNAMES.DBF"));
  build_both_indexes();
  close_table();
  std::string good = dir_.read_file("CN_NUMB.FDX");
  // A 16-byte head followed by six bytes for each entry: the key in two bytes, high byte first,
  // then the record number in four, low byte first.
  ASSERT_EQ(good.size(), 16u + 3 * 6);
  struct AttachCase {
    const char* label;
    std::string bytes;  // empty: no file
    int error;
  };
  std::string foreign = good;
  foreign[0] = 'X';
  std::string outside = good;
  outside[16 + 2] = 9;  // the first entry names record 9
  std::string twice = good;
  // Entry two starts at 22 and its record number at 24; it is overwritten with that of entry one,
  // so record 2 is missing while the count stays right.
  twice.replace(16 + 6 + 2, 4, good.substr(16 + 2, 4));  // record 1 twice
  std::string wrong_key = good;
  wrong_key[16 + 1] = 7;  // out of order as well; the walk finds keys in order
  std::string counted = good;
  // Byte 12 begins the entry count. The entries themselves are untouched, so the count alone
  // disagrees with the table.
  counted[12] = 2;
  std::string swapped = good;
  // Exchanges the first two entries whole, so each key still belongs to its record and just the
  // order is wrong.
  swapped.replace(16, 6, good.substr(22, 6));
  swapped.replace(22, 6, good.substr(16, 6));
  // A missing file gives 281; any file that is there but does not fit gives 282. Both are raised
  // by the attach itself, before a walk starts.
  const AttachCase cases[] = {
      {"missing", "", 281},
      {"head cut short", good.substr(0, 10), 282},
      {"no signature", foreign, 282},
      {"entries cut short", good.substr(0, good.size() - 1), 282},
      {"an entry outside the table", outside, 282},
      {"a record twice", twice, 282},
      {"a key the record does not have", wrong_key, 282},
      {"another entry count", counted, 282},
      {"entries out of order", swapped, 282},
      {"the name index file for the number index", dir_.read_file("CN_NAME.FDX"), 282},
  };
  for (const AttachCase& c : cases) {
    SCOPED_TRACE(c.label);
    dir_.write_file("CN_NUMB.FDX", c.bytes);
    if (c.bytes.empty()) {
      EXPECT_EQ(delete_file(dos_, name("CN_NUMB.FDX")), 0);
    }
    open_table(dos_, name("CNAMES.DBF"));
    EXPECT_EQ(RUN_TIME_ERROR_OF(attach_index(number_index())), c.error);
    close_table_on_exit();
    EXPECT_EQ(dos_.open_handles(), 0);
  }
}

TEST_F(ConferenceTableTest, IndexOfAnotherTableSizeRaises282) {
  make_table({conference(1, "One"), conference(2, "Two")});
  open_table(dos_, name("CNAMES.DBF"));
  build_both_indexes();
  // No index is attached at this point, so the append reaches the table and leaves both index
  // files at two entries.
  append_blank();  // the table now has a record the index files lack
  close_table();
  open_table(dos_, name("CNAMES.DBF"));
  EXPECT_EQ(RUN_TIME_ERROR_OF(attach_index(name_index())), 282);
}

// build_index hands its entries to the attach that follows; once a record
// changes they no longer describe the table, and the file is read and checked.
TEST_F(ConferenceTableTest, AnIndexBuiltBeforeARecordChangedIsCheckedWhenAttached) {
  make_table({conference(1, "One"), conference(2, "Two")});
  open_table(dos_, name("CNAMES.DBF"));
  build_both_indexes();
  go_top();
  ConferenceRecord renamed = conference(1, "Zero");
  replace_field(renamed, Field::conf_name);
  skip_record(1);  // writes the record back
  // The attach itself succeeds, because the entries are still in order and name existing records.
  attach_index(name_index());
  go_top();
  ConferenceRecord record;
  // "ONE" is still the first key, but record 1 now holds "Zero". The mismatch is raised although
  // req_sec, the field asked for, is not part of the key.
  EXPECT_EQ(RUN_TIME_ERROR_OF(load_fields(record, {Field::req_sec})), 282);
  close_table();
}

// Keys in order but not their records' keys are found by the walk, at the
// record that has another key, before its fields are given; an index that
// no walk reaches entry by entry is checked whole.
TEST_F(ConferenceTableTest, AKeyTheRecordLacksRaises282WhereItIsUsed) {
  make_table({conference(1, "One"), conference(2, "Two"), conference(3, "Three")});
  open_table(dos_, name("CNAMES.DBF"));
  build_both_indexes();
  close_table();
  std::string numbers = dir_.read_file("CN_NUMB.FDX");
  // The low byte of the third entry's key. The keys now run 1, 2, 4, so a check of their order
  // alone finds nothing wrong.
  numbers[16 + 6 * 2 + 1] = 4;  // record 3 under 4: still in order
  std::string names = dir_.read_file("CN_NAME.FDX");
  names[16] = 'A';  // "ONE" (record 1, first) under "ANE"
  struct KeyCase {
    const char* label;
    IndexDef& index;
    const char* file;
    std::string bytes;
    int records_before;  // read before the damaged one
  };
  const KeyCase cases[] = {
      {"number index", number_index(), "CN_NUMB.FDX", numbers, 2},
      {"name index", name_index(), "CN_NAME.FDX", names, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::string good = dir_.read_file(c.file);
    dir_.write_file(c.file, c.bytes);
    ConferenceRecord record;
    open_table(dos_, name("CNAMES.DBF"));
    attach_index(c.index);
    go_top();
    // The sound entries in front of the damaged one must load normally: two in the number index,
    // none in the name index, where the first entry is the damaged one.
    for (int i = 0; i < c.records_before; ++i) {
      load_fields(record, {Field::conf_num});
      skip_record(1);
    }
    EXPECT_EQ(RUN_TIME_ERROR_OF(load_fields(record, {Field::conf_num})), 282);
    close_table_on_exit();
    // Losing control to a second index: checked whole then.
    open_table(dos_, name("CNAMES.DBF"));
    attach_index(c.index);
    // Picks whichever index the case does not damage, so the 282 comes from the one attached
    // first.
    IndexDef& other = &c.index == &number_index() ? name_index() : number_index();
    EXPECT_EQ(RUN_TIME_ERROR_OF(attach_index(other)), 282);
    close_table_on_exit();
    // A change to write back: the entries are checked whole before the file is.
    open_table(dos_, name("CNAMES.DBF"));
    attach_index(c.index);
    go_top();
    // req_sec belongs to neither key, yet writing the record back still leads to the full check.
    EXPECT_EQ(RUN_TIME_ERROR_OF({
                replace_field(conference(9, "Nine"), Field::req_sec);
                close_table();
              }),
              282);
    close_table_on_exit();
    EXPECT_EQ(dos_.open_handles(), 0);
    // The error must come before anything is written to the index file, so the damaged bytes are
    // still as they were.
    EXPECT_EQ(dir_.read_file(c.file), c.bytes);
    dir_.write_file(c.file, good);
  }
}

// What a walk saw: each record's fields, how it ended (the run-time error
// number, 0 for none), and where it left the table (its record's conf_num,
// -1 at the end).
struct WalkSeen {
  std::vector<std::string> records;
  int error = 0;
  int left_at = -1;
  // Lets one comparison cover the records seen, the error and the final position.
  friend bool operator==(const WalkSeen&, const WalkSeen&) = default;
};

// Puts the four compared fields into one string, in the same form as the version for stored
// records, so that both kinds of walk can be compared as text.
std::string fields_of(const ConferenceRecord& r) {
  return std::to_string(r.conf_num) + "|" + r.conf_name.str() + "|" + std::to_string(r.req_sec) +
         "|" + r.dir_lst.str();
}

// These must cover what fields_of prints; a field missing here would not be loaded and would
// differ from the stored version.
constexpr std::initializer_list<Field> kWalkFields = {Field::req_sec, Field::conf_num,
                                                      Field::conf_name, Field::dir_lst};

// A walk that stops after stop_after records and raises 303 at the record
// raise_at (both counted from 0; -1 for never).
struct WalkPlan {
  int stop_after = -1;
  int raise_at = -1;
};

// The same fields read where the table holds them.
std::string fields_of(const StoredRecord& r) {
  // The cast gives req_sec its sign back, so a stored -3 prints as "-3", as it does from a loaded
  // record.
  return std::to_string(r.number(Field::conf_num)) + "|" + std::string(r.text(Field::conf_name)) +
         "|" + std::to_string(static_cast<int16_t>(r.number(Field::req_sec))) + "|" +
         std::string(r.text(Field::dir_lst));
}

// The visit shared by both walks. It raises before noting the record, so raise_at 1 leaves one
// record in the list.
template <typename Record>
bool look(WalkSeen& seen, const Record& record, const WalkPlan& plan) {
  if (static_cast<int>(seen.records.size()) == plan.raise_at) raise_run_time_error(303);
  seen.records.push_back(fields_of(record));
  // False ends the walk. With stop_after 1 that happens at the second record; with -1 the
  // comparison is against 0, which cannot match once a record has been added.
  return static_cast<int>(seen.records.size()) != plan.stop_after + 1;
}

void note_where_left(WalkSeen& seen) {
  ConferenceRecord record;
  // The comma loads the number first and then yields it. Loading is skipped at the end, where
  // there is no record to name.
  seen.left_at = at_end() ? -1 : (load_fields(record, {Field::conf_num}), record.conf_num);
}

// The reference walk. It moves on even when the visit asks to stop, so the table is left at the
// record after the last one seen; when the visit raises, the skip is not reached and the table
// stays where it was.
WalkSeen step_by_step(const WalkPlan& plan) {
  WalkSeen seen;
  seen.error = RUN_TIME_ERROR_OF({
    ConferenceRecord record;
    while (!at_end()) {
      load_fields(record, kWalkFields);
      const bool more = look(seen, record, plan);
      skip_record(1);
      if (!more) break;
    }
  });
  // After 282 the current entry is the damaged one. Loading its number would raise again, this
  // time outside the macro.
  if (seen.error != 282) note_where_left(seen);
  return seen;
}

WalkSeen stored_in_one_call(const WalkPlan& plan) {
  WalkSeen seen;
  seen.error = RUN_TIME_ERROR_OF(
      { walk_stored_records([&](const StoredRecord& r) { return look(seen, r, plan); }); });
  if (seen.error != 282) note_where_left(seen);
  return seen;
}

// walk_stored_records takes shortcuts while the buffer holds no change; in every state of the table
// they must see and leave what the walk of single steps does: record order and both indexes,
// indexes built here or read and checked entry by entry, a damaged key, records the file no longer
// holds, no mapped view, a changed record in the buffer, a start in the middle, a visit that stops
// early or raises.
TEST_F(ConferenceTableTest, WalkRecordsSeesAndLeavesWhatSingleStepsDo) {
  std::vector<ConferenceRecord> board = {conference(5, "beta", 10), conference(1, "Alpha", -3),
                                         conference(3, "ALPHA", 99), conference(2, "zulu", 0),
                                         conference(4, "al\x01ha", 7)};
  board[2].dir_lst = "C:\\DIR.LST";
  make_table(board);
  // Writes both index files once and keeps their bytes, so the cases can start from a finished
  // index or a damaged copy without building it again.
  open_table(dos_, name("CNAMES.DBF"));
  build_both_indexes();
  close_table();
  const std::string good_names = dir_.read_file("CN_NAME.FDX");
  std::string damaged_names = good_names;
  // The changed key still sorts between ALPHA and ZULU, so the attach accepts it and the walk has
  // to find it.
  damaged_names[16 + 19 * 3] = 'Q';  // the fourth entry's key (BETA)
  const std::string table = dir_.read_file("CNAMES.DBF");

  struct Case {
    const char* label;
    IndexDef* order;  // nullptr: record order
    bool built_here = false;
    bool damaged = false;
    bool cut_short = false;
    bool no_view = false;
    bool changed = false;
    int skip_first = 0;
    WalkPlan plan{};
  };
  // Two cases differ just in the skip: "a changed record" starts the walk with the change still in
  // the buffer, "a change written back" moves on first and so stores it. Cases without a plan run
  // to the end or to the damaged entry.
  const Case cases[] = {
      {.label = "record order", .order = nullptr},
      {.label = "number index read", .order = &number_index()},
      {.label = "name index read", .order = &name_index()},
      {.label = "name index built here", .order = &name_index(), .built_here = true},
      {.label = "damaged name key", .order = &name_index(), .damaged = true},
      {.label = "records beyond the file", .order = &number_index(), .cut_short = true},
      {.label = "no mapped view", .order = &name_index(), .no_view = true},
      {.label = "a changed record", .order = &number_index(), .changed = true},
      {.label = "a change written back",
       .order = &number_index(),
       .changed = true,
       .skip_first = 1},
      {.label = "from the third record", .order = &name_index(), .skip_first = 2},
      {.label = "stops after two", .order = &name_index(), .plan = {.stop_after = 1}},
      {.label = "raises at the second", .order = &name_index(), .plan = {.raise_at = 1}},
      {.label = "changed, raises",
       .order = &number_index(),
       .changed = true,
       .plan = {.raise_at = 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Runs before each of the two walks and writes the files anew, because a changed record may
    // reach the disk during the first one and the second must start from the same state.
    auto set_up = [&] {
      dir_.write_file("CN_NAME.FDX", c.damaged ? damaged_names : good_names);
      // 400 bytes are the whole fifth record of 362 and the last 38 bytes of the fourth, while the
      // head still claims five.
      dir_.write_file("CNAMES.DBF", c.cut_short ? table.substr(0, table.size() - 400) : table);
      if (c.no_view) dos_.fail_from(DosService::kMapView, 1, kDosGeneralFailure);
      open_table(dos_, name("CNAMES.DBF"));
      if (c.built_here) build_both_indexes();
      if (c.order != nullptr) attach_index(*c.order);
      go_top();
      // Just the name is replaced, and the cases that do so use the number index, so the changed
      // record still has the key its entry gives.
      if (c.changed) replace_field(conference(7, "Seven", 1), Field::conf_name);
      if (c.skip_first > 0) skip_record(c.skip_first);  // 0 would write the change back
    };
    set_up();
    const WalkSeen expected = step_by_step(c.plan);
    close_table_on_exit();
    dos_.clear_faults();
    set_up();
    EXPECT_EQ(stored_in_one_call(c.plan), expected);
    close_table_on_exit();
    dos_.clear_faults();
    // Guards against a case in which both walks agree because they saw nothing. An empty list is
    // accepted when an error explains it, as with raise_at 0.
    EXPECT_FALSE(expected.records.empty() && expected.error == 0);
  }
}

TEST_F(ConferenceTableTest, AnEighthIndexRaises280) {
  make_table({conference(1, "One")});
  open_table(dos_, name("CNAMES.DBF"));
  // The indexes share the same key, so it is the number of attached ones, seven at most, that
  // brings the error.
  std::vector<IndexDef> indexes(8, IndexDef{IndexKey::kConfNum, Text()});
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    set_index_file(indexes[i], name("N" + std::to_string(i) + ".FDX"));
    build_index(indexes[i]);
  }
  for (std::size_t i = 0; i < 7; ++i) attach_index(indexes[i]);
  EXPECT_EQ(RUN_TIME_ERROR_OF(attach_index(indexes[7])), 280);
  close_table();
  EXPECT_EQ(dos_.open_handles(), 0);
}

// Asking for the end and closing count as operations too: both raise 261 instead of answering or
// doing nothing.
TEST_F(ConferenceTableTest, OperationsWithoutAnOpenTableRaise261) {
  EXPECT_EQ(RUN_TIME_ERROR_OF(append_blank()), 261);
  EXPECT_EQ(RUN_TIME_ERROR_OF(go_top()), 261);
  EXPECT_EQ(RUN_TIME_ERROR_OF(at_end()), 261);
  EXPECT_EQ(RUN_TIME_ERROR_OF(close_table()), 261);
}

// A failed mapping is not reported as an error; the table opens, indexes and walks as usual.
TEST_F(ConferenceTableTest, WalksWithoutAMappedView) {
  make_table({conference(2, "Two"), conference(1, "One"), conference(3, "Three")});
  dos_.fail_from(DosService::kMapView, 1, kDosGeneralFailure);
  open_table(dos_, name("CNAMES.DBF"));
  build_both_indexes();
  attach_index(name_index());
  EXPECT_EQ(walk_numbers(), (std::vector<int>{1, 3, 2}));
  close_table();
}

// Without a view every record is read through the services, and a read that
// fails there ends the walk with its DOS number; nothing stays open.
TEST_F(ConferenceTableTest, AFailedReadWithoutAMappedViewRaisesItsDosNumber) {
  make_table({conference(2, "Two"), conference(1, "One"), conference(3, "Three")});
  dos_.fail_from(DosService::kMapView, 1, kDosGeneralFailure);
  open_table(dos_, name("CNAMES.DBF"));
  build_both_indexes();
  attach_index(name_index());
  // Armed after the attach and counted from there: the next read succeeds and the one after it
  // fails, so the error comes during the walk.
  dos_.fail_from(DosService::kRead, dos_.calls(DosService::kRead) + 2, kDosGeneralFailure);
  EXPECT_EQ(RUN_TIME_ERROR_OF(walk_numbers()), kDosGeneralFailure);
  close_table_on_exit();
  EXPECT_FALSE(table_is_open());
  EXPECT_EQ(dos_.open_handles(), 0);
}

TEST_F(ConferenceTableTest, AFailedWriteRaisesItsDosNumberAndTheTableStillCloses) {
  make_table({conference(1, "One")});
  open_table(dos_, name("CNAMES.DBF"));
  replace_field(conference(2, "Two"), Field::conf_num);
  // The replaced field waits in the buffer until the close, so the next write is the one the close
  // makes.
  dos_.fail_from(DosService::kWrite, dos_.calls(DosService::kWrite) + 1, kDosDiskFull);
  EXPECT_EQ(RUN_TIME_ERROR_OF(close_table()), kDosDiskFull);
  // The close raises the disk's error but has still released the table and its handles, with no
  // call to close_table_on_exit.
  EXPECT_FALSE(table_is_open());
  EXPECT_EQ(dos_.open_handles(), 0);
}

}  // namespace
}  // namespace talvorin
