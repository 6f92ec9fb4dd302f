#include "display/entry_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "database/field_codec.h"
#include "support/fresh_settings.h"
#include "text/run_time_error.h"

namespace talvorin {
namespace {

const std::string kYes = "\x01";

// A record's fields as load_fields gives them: conf_name with its 14
// characters, dir_lst with its 33.
ConferenceRecord conference(uint16_t number, const std::string& name, bool echoed, bool public_,
                            const Text& dir_lst = Text()) {
  ConferenceRecord record;
  record.conf_num = number;
  record.conf_name = pad_to_width(Text(name), 14, ' ');
  record.echo_mail = echoed ? Text(kYes) : Text(" ");
  record.pub_conf = public_ ? Text(kYes) : Text(" ");
  record.dir_lst = pad_to_width(dir_lst, 33, ' ');
  return record;
}

class EntryFormatTest : public ::testing::Test {
 protected:
  static void colours_on() {
    settings.colors_on = true;
    settings.frame_color = "@X07";
    settings.bbs_name_color = "@X07";
    settings.name_color = "@X0B";
    settings.numb_color = "@X0E";
    settings.bracket_color = "@X09";
    settings.legend_color = "@X0C";
    settings.reset_color = "@X07";
  }

  FreshSettings fresh_settings_;
};

TEST_F(EntryFormatTest, Flags) {
  const Text main_list = "C:\\PCB\\DIR.LST";
  struct Case {
    ConferenceRecord record;
    Text main_dir_list;
    const char* flags;
  };
  const Case cases[] = {
      {conference(1, "Support", true, true), main_list, "E--"},
      {conference(2, "Sysops", false, false), main_list, "-P-"},
      {conference(3, "Both", true, false), main_list, "EP-"},
      // The main board's own list is no additional list, also with blanks before it.
      {conference(4, "Shared", false, true, main_list), main_list, "---"},
      {conference(5, "Shared", false, true, Text("  " + main_list.str())), main_list, "---"},
      {conference(6, "Own", false, true, "C:\\PCB\\GEN\\DIR6.LST"), main_list, "--*"},
      // Letter case counts in the comparison.
      {conference(7, "Lower", false, true, "c:\\pcb\\dir.lst"), main_list, "--*"},
      // The main board gets "*" whenever it has a list, and none without one.
      {conference(0, "Main Board", false, true, main_list), main_list, "--*"},
      {conference(0, "Main Board", false, true), "", "---"},
      // Without a main list every list counts.
      {conference(8, "Any", false, true, "X.LST"), "", "--*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.conf_num);
    EXPECT_EQ(entry_flags(c.record, c.main_dir_list).str(), c.flags);
  }
}

// The file list is trimmed where it lies, eight bytes at a time; its flag
// must be the one that the text operations give, for lists of every length
// and blanks or tabs in every place around and inside them.
TEST_F(EntryFormatTest, AdditionalFilesFlagAgreesWithTheTextOperations) {
  const Text main_list = "C:\\PCB\\DIR.LST";
  std::vector<std::string> lists;
  for (std::size_t length = 0; length <= 33; ++length) {
    std::string list = std::string("C:\\PCB\\DIR.LST.AND.MORE.LETTERS.XYZ").substr(0, length);
    lists.push_back(list);
    for (std::size_t at : {std::size_t{0}, length / 2, length == 0 ? 0 : length - 1}) {
      for (char c : {' ', '\t'}) {
        std::string changed = list;
        if (at < changed.size()) changed[at] = c;
        lists.push_back(changed);
      }
    }
  }
  lists.push_back("  " + main_list.str() + "  ");
  lists.push_back("\t" + main_list.str());
  for (const std::string& list : lists) {
    for (uint16_t number : {uint16_t{0}, uint16_t{9}}) {
      const ConferenceRecord record = conference(number, "X", false, true, Text(list));
      for (const Text& main : {main_list, Text(), Text(list)}) {
        const Text dir_lst = record.dir_lst;
        const bool own =
            trimmed_length(dir_lst) > 0 && (number == 0 || !text_equals(all_trim(dir_lst), main));
        EXPECT_EQ(entry_flags(record, main).str(), own ? "--*" : "---")
            << '"' << list << "\" main \"" << main.str() << '"';
      }
    }
  }
}

TEST_F(EntryFormatTest, OnlyCodeOneIsYes) {
  ConferenceRecord record = conference(1, "X", false, false);
  for (const char* value : {"Y", "1", "", "\x02"}) {
    record.echo_mail = value;
    record.pub_conf = value;
    EXPECT_EQ(entry_flags(record, "").str(), "-P-") << value;
  }
}

TEST_F(EntryFormatTest, PlainEntriesInBothOrders) {
  const Text main_list = "DIR.LST";
  const ConferenceRecord board[] = {
      conference(0, "Main Board", false, true, main_list),
      conference(1, "Support", true, true, main_list),
      conference(2, "Sysops", false, false),
  };
  settings.sort_mode = "1";
  EXPECT_EQ(format_entry(board[0], main_list).str(), "  (0) Main Board    [--*]");
  EXPECT_EQ(format_entry(board[1], main_list).str(), "  (1) Support       [E--]");
  EXPECT_EQ(format_entry(board[2], main_list).str(), "  (2) Sysops        [-P-]");
  for (const char* name_order : {"", "2", "N"}) {
    settings.sort_mode = name_order;
    EXPECT_EQ(format_entry(board[0], main_list).str(), " Main Board      (0)[--*]");
    EXPECT_EQ(format_entry(board[2], main_list).str(), " Sysops          (2)[-P-]");
  }
}

TEST_F(EntryFormatTest, ColouredEntriesInBothOrders) {
  colours_on();
  const ConferenceRecord support = conference(1, "Support", true, true);
  settings.sort_mode = "1";
  const std::string number_first =
      std::string(2, ' ') + "@X0B(@X0E1@X0B)" + " " + "Support       " + "@X09[@X0CE--@X09]";
  EXPECT_EQ(format_entry(support, "").str(), number_first);
  EXPECT_EQ(number_first.size(), 49u);
  settings.sort_mode = "";
  EXPECT_EQ(format_entry(support, "").str(),
            " @X0BSupport       " + std::string(2, ' ') + "(@X0E1@X0B)" + "@X09[@X0CE--@X09]");
}

TEST_F(EntryFormatTest, NumberWidths) {
  settings.sort_mode = "1";
  struct Case {
    uint16_t number;
    const char* entry;
  };
  // A four-digit number loses its ")"; five digits lose their last digit too.
  const Case cases[] = {
      {7, "  (7) Name          [-P-]"},     {42, " (42) Name          [-P-]"},
      {999, "(999) Name          [-P-]"},   {1000, "(1000 Name          [-P-]"},
      {65535, "(6553 Name          [-P-]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_entry(conference(c.number, "Name", false, false), "").str(), c.entry);
  }
  settings.sort_mode = "";
  EXPECT_EQ(format_entry(conference(1000, "Name", false, false), "").str(),
            " Name          (1000[-P-]");
  colours_on();
  settings.sort_mode = "1";
  EXPECT_EQ(format_entry(conference(1000, "Name", false, false), "").str(),
            "@X0B(@X0E1000@X0B Name          @X09[@X0C-P-@X09]");
}

TEST_F(EntryFormatTest, FullNameRunsIntoTheFlags) {
  settings.sort_mode = "1";
  EXPECT_EQ(format_entry(conference(3, "FourteenLetter", false, true), "").str(),
            "  (3) FourteenLetter[---]");
  // A blank name is listed with blanks.
  EXPECT_EQ(format_entry(conference(4, "", false, true), "").str(), "  (4)               [---]");
}

TEST_F(EntryFormatTest, ShortColourCodesLeaveMoreBlanks) {
  colours_on();
  settings.name_color = "@X1";
  settings.numb_color = "";
  settings.sort_mode = "1";
  EXPECT_EQ(format_entry(conference(1, "A", false, true), "").str(),
            std::string(8, ' ') + "@X1(1@X1) A             @X09[@X0C---@X09]");
}

// The entry joined, justified and cut as the text operations do it, piece by
// piece; nullopt where joining raises 303.
std::optional<std::string> joined_entry(const ConferenceRecord& record, const Text& main_list) {
  const bool by_number = number_order(settings.sort_mode);
  const bool c = settings.colors_on;
  const Text none{};
  const Text& name_colour = c ? settings.name_color : none;
  const Text& number_colour = c ? settings.numb_color : none;
  const Text& bracket = c ? settings.bracket_color : none;
  const Text& legend = c ? settings.legend_color : none;
  try {
    const Text inner = join({by_number ? name_colour : none, "(", number_colour,
                             number_to_text(record.conf_num), name_colour, ")"});
    const Text number = right_justify(inner, by_number ? (c ? 17 : 5) : (c ? 13 : 5));
    const Text flags = join({bracket, "[", legend, entry_flags(record, main_list), bracket, "]"});
    const Text entry = by_number ? join({number, " ", record.conf_name, flags})
                                 : join({" ", name_colour, record.conf_name, number, flags});
    return left_part(entry, 55).str();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 303);
    return std::nullopt;
  }
}

std::optional<std::string> formatted_entry(const ConferenceRecord& record, const Text& main_list) {
  try {
    return format_entry(record, main_list).str();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 303);
    return std::nullopt;
  }
}

// The entry is made from pieces prepared once per run; it must be the text
// that joining the pieces for each conference gives, also for colour codes
// the configuration file cannot hold: empty, blank, led by blanks or tabs,
// and long enough that some entries reach 255 characters and others not.
TEST_F(EntryFormatTest, AgreesWithTheEntryJoinedPieceByPiece) {
  const Text main_list = "C:\\PCB\\DIR.LST";
  const std::vector<ConferenceRecord> records = {
      conference(0, "Main Board", false, true, main_list),
      conference(7, "", true, false),
      conference(42, "FourteenLetter", true, true, Text("  " + main_list.str())),
      conference(999, "a", false, false, "OWN.LST"),
      conference(1000, "  Blanks first", false, true),
      conference(9999, "x", true, true, main_list),
      conference(10000, "Name", false, false),
      conference(65535, "Last", true, false, "\tOWN.LST"),
      [] {
        ConferenceRecord record = conference(12345, "", false, true);
        record.conf_name = Text(std::string(60, 'L'));  // longer than any entry
        return record;
      }(),
      // Names that a NUL in the stored field cut short, or left empty.
      [] {
        ConferenceRecord record = conference(31, "", true, true);
        record.conf_name = Text("Cut");
        return record;
      }(),
      [] {
        ConferenceRecord record = conference(100, "", false, false, "OWN.LST");
        record.conf_name = Text();
        return record;
      }(),
      [] {
        ConferenceRecord record = conference(5, "", false, true);
        record.conf_name = Text(std::string(15, 'F'));  // one more than the table stores
        return record;
      }(),
  };
  const std::string long_code(75, '#');
  struct Colours {
    const char* name;
    std::string number;
    std::string bracket;
    std::string legend;
  };
  const std::vector<std::optional<Colours>> colour_sets = {
      std::nullopt,
      Colours{"@X0B", "@X0E", "@X09", "@X0C"},
      Colours{"", "", "", ""},
      Colours{"  ", "\t", " ", "\t "},
      Colours{" \t@X1", "@X0", "@X09 ", " @X0C"},
      Colours{"@X0B", long_code, long_code, "@X0C"},
      // 303 from the number for two digits or more, in number order only.
      Colours{"@X0B", std::string(243, '#'), "", ""},
      // 303 from the long name only.
      Colours{"", "", std::string(100, '#'), ""},
      // A name colour that leaves room for only part of the name.
      Colours{"@X0B@X0B@X0B@X0B@X0B@X0B@X0B@X0B@X0B@X0B@X0B@X0B", "", "", ""},
      // 255 characters exactly in number order (303), 251 in name order.
      Colours{"", "", std::string(109, '#'), ""},
  };
  int raised = 0;
  for (const char* order : {"1", ""}) {
    for (const std::optional<Colours>& colours : colour_sets) {
      settings = Settings{};
      settings.sort_mode = order;
      if (colours) {
        settings.colors_on = true;
        settings.name_color = colours->name;
        settings.numb_color = Text(colours->number);
        settings.bracket_color = Text(colours->bracket);
        settings.legend_color = Text(colours->legend);
      }
      for (const ConferenceRecord& record : records) {
        SCOPED_TRACE(testing::Message()
                     << "order \"" << order << "\", colours " << (colours ? colours->name : "off")
                     << ", conference " << record.conf_num);
        const std::optional<std::string> expected = joined_entry(record, main_list);
        EXPECT_EQ(formatted_entry(record, main_list), expected);
        raised += !expected.has_value();
      }
    }
  }
  // The long codes make some entries too long, by their number or name.
  EXPECT_GT(raised, 0);
  EXPECT_LT(raised, 2 * 10 * 12 / 2);
}

// An entry made from the fields where the table holds them is the entry made
// from the record load_fields reads from the same bytes, and the one joined
// piece by piece: NULs in the name and the file list, flag bytes NUL or other
// than 1, numbers in forms the table does not write, at the limits.
TEST_F(EntryFormatTest, FromStoredFieldsAgreesWithTheLoadedRecord) {
  const Text main_list = "C:\\PCB\\DIR.LST";
  FieldOffsets offsets{};
  uint16_t length = 1;
  for (int k = 0; k < kFieldCount; ++k) {
    offsets[k] = length;
    length = static_cast<uint16_t>(length + kFieldDefs[k].width);
  }
  struct Stored {
    std::string conf_num, conf_name, echo_mail, pub_conf, dir_lst;
  };
  const std::string nul(1, '\0');
  const Stored cases[] = {
      {"    0", "Main Board", "\x01", "\x01", "C:\\PCB\\DIR.LST"},
      {"    1", "Conf 1", "\x01", " ", "C:\\PCB\\DIR.LST" + nul + "X"},
      {"65535", "FourteenLetter", nul, nul, "\t C:\\PCB\\DIR.LST   "},
      {"99999", "Na" + nul + "me", "\x02", "\x01", nul + "OWN.LST"},
      {"00012", nul + "Name", " ", "\xFF", "OWN.LST"},
      {"  -5 ", "x", "\x01", "\x01", "C:\\PCB\\DIR.LSTX"},
      {"     ", "", "", "", ""},
      {" 1000", "LAST          ", "\x01", "\x01", std::string(33, 'L')},
  };
  for (const char* order : {"1", ""}) {
    for (bool colours : {false, true}) {
      settings = Settings{};
      if (colours) colours_on();
      settings.sort_mode = order;
      const EntryFormat format(main_list);
      for (const Stored& c : cases) {
        SCOPED_TRACE(testing::Message() << "order \"" << order << "\", colours " << colours
                                        << ", conf_num \"" << c.conf_num << '"');
        std::string bytes(length, ' ');
        auto put = [&](Field field, const std::string& value) {
          bytes.replace(offsets[static_cast<int>(field)], value.size(), value);
        };
        put(Field::conf_num, c.conf_num);
        put(Field::conf_name, c.conf_name);
        put(Field::echo_mail, c.echo_mail);
        put(Field::pub_conf, c.pub_conf);
        put(Field::dir_lst, c.dir_lst);
        const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
        const StoredRecord stored(in, offsets);
        ConferenceRecord record;
        record.conf_num = stored.number(Field::conf_num);
        for (Field field : {Field::conf_name, Field::echo_mail, Field::pub_conf, Field::dir_lst}) {
          text_value(record, field)->assign(stored.text(field));
        }
        EntryText from_record;
        EntryText from_stored;
        format.format(record, from_record);
        format.format(StoredRecord(in, offsets), from_stored);
        EXPECT_EQ(std::string(from_stored.padded(), EntryText::kCapacity),
                  std::string(from_record.padded(), EntryText::kCapacity));
        EXPECT_EQ(std::string(from_stored.view()), joined_entry(record, main_list));
      }
    }
  }
}

TEST_F(EntryFormatTest, NumberOrderOnlyForOne) {
  EXPECT_TRUE(number_order("1"));
  EXPECT_TRUE(number_order("1 "));
  EXPECT_FALSE(number_order(""));
  EXPECT_FALSE(number_order(" "));
  EXPECT_FALSE(number_order("N"));
  EXPECT_FALSE(number_order("11"));
}

}  // namespace
}  // namespace talvorin
