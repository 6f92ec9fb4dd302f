/*
 * Builds a caller from a table of samples and the clock, changes single values by key, and works
 * out those that follow from others. The order is sample_caller first, then any settings, then
 * derive_caller_values once more, since a setting does not update what depends on it. The keys in
 * the values map after sample_caller are also the list of names that set_caller_value accepts.
 * Graphics and language live outside the map, while SECURITY is kept twice: as text to show and as
 * a number to pick files by.
 */
#include "viewer/caller_values.h"

#include "text/bytes.h"
#include "viewer/calendar.h"
#include "viewer/decimal_number.h"

namespace talvorin {

namespace {

constexpr int kHighestSecurity = 255;
constexpr std::size_t kLongestLanguage = 3;
constexpr int kSampleExpiryDays = 30;

struct SampleValue {
  const char* name;
  const char* value;
};

// The sample caller and board; the dates and the values that follow from
// others are added from the clock.
constexpr SampleValue kSampleValues[] = {
    {"USER", "SAMPLE CALLER"},
    {"CITY", "ANYTOWN, USA"},
    {"SECURITY", "10"},
    {"TIMELEFT", "60"},
    {"TIMELIMIT", "60"},
    {"TIMEUSED", "0"},
    {"NUMTIMESON", "25"},
    {"LASTTIMEON", "18:30"},
    {"HOMEPHONE", "555-555-0100"},
    {"DATAPHONE", "555-555-0199"},
    {"BPS", "14400"},
    {"NODE", "1"},
    {"CONFNUM", "0"},
    {"CONFNAME", "Main Board"},
    {"DLBYTES", "0"},
    {"DLFILES", "0"},
    {"UPBYTES", "0"},
    {"UPFILES", "0"},
    {"MSGLEFT", "0"},
    {"MSGREAD", "0"},
    {"BOARDNAME", "Sample Board"},
    {"NUMCALLS", "12345"},
    {"NUMCONF", "9"},
};

// The first name with a capital first letter, as PCBoard greets a caller.
std::string first_name(std::string_view user) {
  // Without a blank, find gives npos and the whole name is taken. "SAMPLE CALLER" becomes "SAMPLE"
  // here and "Sample" below.
  std::string first(user.substr(0, user.find(' ')));
  for (std::size_t i = 0; i < first.size(); ++i) {
    const char c = first[i];
    // Small letters lie 32 above the capitals in ASCII; other bytes stay as they are.
    first[i] = i == 0 ? upper_case(c) : (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
  }
  return first;
}

bool is_language_extension(std::string_view value) {
  if (value.empty() || value.size() > kLongestLanguage) return false;
  for (char c : value) {
    const char upper = upper_case(c);
    if (!((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9') || c == '_')) {
      return false;
    }
  }
  return true;
}

bool set_graphics(CallerValues& caller, std::string_view value) {
  const std::string word = upper_cased(value);
  if (word == "Y" || word == "YES") {
    caller.graphics = 'G';
  } else if (word == "R" || word == "RIP") {
    caller.graphics = 'R';
  } else if (word == "N" || word == "NO") {
    caller.graphics = 0;
  } else {
    return false;
  }
  return true;
}

}  // namespace

CallerValues sample_caller(const DosClock& now) {
  CallerValues caller;
  for (const SampleValue& sample : kSampleValues) caller.values[sample.name] = sample.value;
  const int today = day_number(now);
  caller.values["SYSDATE"] = board_date(now);
  caller.values["SYSTIME"] = board_time(now);
  // day_number and date_of_day carry the sum over the ends of months and years.
  caller.values["EXPDATE"] = board_date(date_of_day(today + kSampleExpiryDays));
  caller.values["LASTDATEON"] = board_date(date_of_day(today - 1));
  // No key counts as set yet, so each derived value is filled in, which also makes its name known
  // to set_caller_value.
  derive_caller_values(caller, now, {});
  return caller;
}

bool set_caller_value(CallerValues& caller, std::string_view key, std::string_view value,
                      std::string* error) {
  const std::string name = upper_cased(key);
  if (name == "GRAPHICS") {
    if (set_graphics(caller, value)) return true;
    *error = "GRAPHICS= takes Y, N or R (RIPscrip), not \"" + std::string(value) + "\"";
    return false;
  }
  if (name == "LANGUAGE") {
    // Empty is taken here, though is_language_extension refuses it: it stands for the board's own
    // language.
    if (value.empty() || is_language_extension(value)) {
      caller.language = upper_cased(value);
      return true;
    }
    *error =
        "LANGUAGE= takes the extension of the language's files, one to three letters or "
        "digits, not \"" +
        std::string(value) + "\"";
    return false;
  }
  // Only names already in the map can be set; a mistyped key is an error and adds nothing.
  const auto known = caller.values.find(name);
  if (known == caller.values.end()) {
    *error = "no macro or caller value is called " + name;
    return false;
  }
  int number = 0;
  if (name == "SECURITY" &&
      (!read_decimal(value, &number) || number < 0 || number > kHighestSecurity)) {
    *error = "SECURITY= takes a security level from 0 to 255, not \"" + std::string(value) + "\"";
    return false;
  }
  // 00-00-00 needs its own test, as read_board_date refuses month 0.
  if (name == "EXPDATE" && value != "00-00-00" && !read_board_date(value)) {
    *error = "EXPDATE= takes a date as MM-DD-YY or MM-DD-YYYY (00-00-00: none), not \"" +
             std::string(value) + "\"";
    return false;
  }
  known->second = value;
  // The value is no longer the sample standing in for the board's, so the reason kept for that
  // must go, or the display reader would still note it.
  caller.not_from_board.erase(name);
  return true;
}

void derive_caller_values(CallerValues& caller, const DosClock& now,
                          const std::set<std::string, std::less<>>& set_keys) {
  auto& values = caller.values;
  const auto derive = [&](const char* name, const std::string& value) {
    // A value set by hand stays; the others are overwritten, so a new USER replaces the sample's
    // FIRST.
    if (!set_keys.contains(name)) values[name] = value;
  };
  derive("FIRST", first_name(values["USER"]));
  derive("FIRSTU", upper_cased(first_name(values["USER"])));
  derive("MINUTESLEFT", values["TIMELEFT"]);
  int days = 0;
  // 00-00-00 reads as no date, which leaves days at 0.
  if (const std::optional<DosClock> expiry = read_board_date(values["EXPDATE"])) {
    // A date gone by counts as 0 days, not as a negative number. The sample's date, 30 days ahead,
    // gives 30.
    days = std::max(day_number(*expiry) - day_number(now), 0);
  }
  derive("EXPDAYS", std::to_string(days));
  // Works on text that set_caller_value has checked for 0 to 255. Text that is no number would
  // leave the old level in place.
  read_decimal(values["SECURITY"], &caller.security);
}

}  // namespace talvorin
