/*
 * Checks which conferences the display lists, how many screens they need and in what order they
 * fill them. A table test opens a table in memory, has count_listed walk it to the end, turns the
 * count into a number of screens, and calls screens, which attaches the order of sort_mode, goes
 * back to the top and fills one screen after another. The open table is state outside the test
 * object, so a test that opens several closes each before the next, and TearDown closes the last.
 */
#include "display/conference_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "display/display_test_util.h"
#include "support/fresh_settings.h"

namespace talvorin {
namespace {

// Conferences 0 to count - 1, named by their numbers, each needing the
// security level that level_of gives.
std::vector<ConferenceRecord> board(int count, int16_t (*level_of)(int) = nullptr) {
  std::vector<ConferenceRecord> records;
  for (int n = 0; n < count; ++n) {
    records.push_back(make_conference(static_cast<uint16_t>(n), "Conf " + std::to_string(n), false,
                                      true, "", level_of ? level_of(n) : 10));
  }
  return records;
}

class ConferenceSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.sort_mode = "1";
    settings.max_sec = 999;
  }
  void TearDown() override { close_table_on_exit(); }

  // Opens a table of records in number order, as the display run does.
  void open(const std::vector<ConferenceRecord>& records) {
    make_table(dos_, "", records);
    open_table(dos_, "CNAMES.DBF");
    clear_indexes();
    attach_index(number_index());
  }

  // The conference numbers of fill_screen's entries, screen by screen, after
  // the order of sort_mode is attached.
  std::vector<std::vector<int>> screens(int screen_count) {
    attach_order(settings.sort_mode, table_);
    // A count made before this has left the table at its end; filling starts again from the first
    // record of the order.
    go_top();
    std::vector<std::vector<int>> result;
    const EntryFormat format{Text()};
    ScreenEntries entries;
    for (int s = 0; s < screen_count; ++s) {
      // Carries on from the record where the previous call stopped, into the same entries, so a
      // short screen after a full one must clear the slots it does not use.
      fill_screen(entries, format, table_);
      std::vector<int> numbers;
      for (int i = 0; i < entries.entry_count; ++i) {
        const std::string text(entries.slots[i].view());
        // An entry shows its number in brackets after the name, as in "Alpha (1)[---]"; stoi stops
        // at the closing bracket. A test name with an opening bracket of its own would break this.
        numbers.push_back(std::stoi(text.substr(text.find('(') + 1)));
      }
      for (int i = entries.entry_count; i < kScreenSlots; ++i) {
        EXPECT_TRUE(entries.slots[i].empty()) << i;
      }
      result.push_back(numbers);
    }
    return result;
  }

  FreshSettings fresh_settings_;
  MemoryDos dos_;
  RecordSource table_;  // the open table
};

// Read without a sign, -3 would be 65533 and lie above a limit of 20. A level equal to the limit
// is listed.
TEST_F(ConferenceSelectionTest, ListedUpToTheLimitAsSignedNumbers) {
  struct Case {
    int16_t max_sec;
    int16_t req_sec;
    bool listed;
  };
  const Case cases[] = {
      {999, 999, true}, {20, 20, true}, {20, 21, false}, {20, -3, true},
      {-5, -5, true},   {-5, 0, false}, {-5, -6, true},
  };
  for (const Case& c : cases) {
    settings.max_sec = c.max_sec;
    EXPECT_EQ(is_listed(c.req_sec), c.listed) << c.max_sec << " " << c.req_sec;
  }
}

// The expected count is listed / 36 + 1: 35 gives 1, 36 already gives 2, and 65535 gives 1820 + 1.
// When the entries fill their screens exactly, an empty screen follows.
TEST_F(ConferenceSelectionTest, ScreenCounts) {
  struct Case {
    uint32_t listed;
    uint16_t screens;
  };
  const Case cases[] = {{0, 1}, {35, 1}, {36, 2}, {37, 2}, {71, 2}, {72, 3}, {65535, 1821}};
  for (const Case& c : cases) EXPECT_EQ(screen_count_for(c.listed), c.screens) << c.listed;
}

TEST_F(ConferenceSelectionTest, CountsInThirtyTwoBits) {
  // 65,536 listed conferences would wrap a 16-bit count to 0: one screen.
  EXPECT_EQ(screen_count_for(65536), 1821);
}

TEST_F(ConferenceSelectionTest, ScreensOfThirtySixInNumberOrder) {
  for (int count : {0, 35, 36, 37, 72}) {
    open(board(count));
    const uint32_t listed = count_listed(table_);
    EXPECT_TRUE(at_end());
    EXPECT_EQ(listed, static_cast<uint32_t>(count));
    const int screen_count = screen_count_for(listed);
    std::vector<std::vector<int>> filled = screens(screen_count);
    int next = 0;
    for (int s = 0; s < screen_count; ++s) {
      // Screens before the last are full and the last takes the remainder: 37 gives 36 and 1, 72
      // gives 36, 36 and 0.
      const int expected = s + 1 < screen_count ? kScreenSlots : count % kScreenSlots;
      ASSERT_EQ(filled[s].size(), static_cast<size_t>(expected)) << count << " screen " << s;
      for (int number : filled[s]) EXPECT_EQ(number, next++);
    }
    EXPECT_EQ(next, count);
    close_table();
  }
}

TEST_F(ConferenceSelectionTest, UnlistedConferencesTakeNoSlot) {
  // Every third conference needs more than the limit; 60 of 90 are listed.
  settings.max_sec = 20;
  open(board(90, [](int n) -> int16_t { return n % 3 == 1 ? 21 : 20; }));
  const uint32_t listed = count_listed(table_);
  EXPECT_EQ(listed, 60u);
  std::vector<std::vector<int>> filled = screens(screen_count_for(listed));
  ASSERT_EQ(filled.size(), 2u);
  EXPECT_EQ(filled[0].size(), 36u);
  EXPECT_EQ(filled[1].size(), 24u);
  std::vector<int> all = filled[0];
  all.insert(all.end(), filled[1].begin(), filled[1].end());
  std::vector<int> expected;
  for (int n = 0; n < 90; ++n) {
    if (n % 3 != 1) expected.push_back(n);
  }
  EXPECT_EQ(all, expected);
}

TEST_F(ConferenceSelectionTest, NegativeLimitListsNone) {
  settings.max_sec = -5;
  open(board(5));
  EXPECT_EQ(count_listed(table_), 0u);
  EXPECT_EQ(screens(1), (std::vector<std::vector<int>>{{}}));
}

TEST_F(ConferenceSelectionTest, NameOrderFromTheNameIndex) {
  settings.sort_mode = "";
  // Small letters sort among the capitals; equal names keep record order.
  open({
      make_conference(0, "Main Board", false, true, ""),
      make_conference(1, "zmodem", false, true, ""),
      make_conference(2, "Apple", false, true, ""),
      make_conference(3, "apple", false, true, ""),
      make_conference(4, "Beta", false, true, "", 500),
      make_conference(5, "", false, true, ""),
  });
  settings.max_sec = 100;
  const uint32_t listed = count_listed(table_);
  EXPECT_EQ(listed, 5u);
  // The empty name sorts first, and conference 4 is left out because its level, 500, exceeds the
  // limit of 100.
  EXPECT_EQ(screens(1), (std::vector<std::vector<int>>{{5, 2, 3, 0, 1}}));
}

TEST_F(ConferenceSelectionTest, OnlyOneSelectsNumberOrder) {
  // None of these is exactly "1", so the names decide: Alpha, number 1, comes before Zulu, number
  // 0.
  for (const char* mode : {"", "2", "N", "01", " 1"}) {
    settings.sort_mode = mode;
    open({make_conference(0, "Zulu", false, true, ""),
          make_conference(1, "Alpha", false, true, "")});
    EXPECT_EQ(screens(1), (std::vector<std::vector<int>>{{1, 0}})) << mode;
    close_table();
  }
  settings.sort_mode = "1";
  open({make_conference(0, "Zulu", false, true, ""), make_conference(1, "Alpha", false, true, "")});
  EXPECT_EQ(screens(1), (std::vector<std::vector<int>>{{0, 1}}));
}

}  // namespace
}  // namespace talvorin
