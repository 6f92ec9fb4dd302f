/*
 * Implements the functions on Text, a string that ends at the first NUL byte and holds at most
 * kCapacity bytes. Results built by make pass through the constructor, which cuts silently at
 * either limit; concat raises a run-time error for a joined length that is too great. Positions
 * count from 1, and the searches give 0 for "not found".
 */
#include "fileio/text.h"

#include <algorithm>
#include <cstring>

#include "fileio/run_time_error.h"

namespace talvorin {

namespace {

constexpr int kCapacity = static_cast<int>(Text::kCapacity);
constexpr uint16_t kTextTooLong = 303;

bool is_blank(char c) {
  return c == ' ';
}
bool is_blank_or_tab(char c) {
  return c == ' ' || c == '\t';
}

Text make(std::string_view bytes) {
  return Text(bytes);
}

}  // namespace

Text::Text(const char* bytes) : Text(std::string_view(bytes, bytes ? std::strlen(bytes) : 0)) {}

Text::Text(std::string_view bytes) {
  bytes = bytes.substr(0, std::min(bytes.find('\0'), Text::kCapacity));
  bytes_.assign(bytes);
}

Text concat(const Text& a, const Text& b) {
  // The limit is one byte tighter than what Text holds: a sum of exactly kCapacity already raises.
  if (a.length() + b.length() >= Text::kCapacity) raise_run_time_error(kTextTooLong);
  std::string joined;
  joined.reserve(a.length() + b.length());
  joined.append(a.view()).append(b.view());
  return make(joined);
}

Text substring(const Text& text, int16_t start, uint16_t count) {
  // These tests also keep start - 1 within the text, as substr throws beyond its end. From
  // "ABCDE", start 2 and count 3 give "BCD"; a larger count stops at the end.
  if (start <= 0 || static_cast<std::size_t>(start) > text.length() || count == 0) return Text();
  return make(text.view().substr(start - 1, count));
}

Text left_part(const Text& text, int n) {
  n = std::clamp(n, 0, kCapacity - 1);
  return make(text.view().substr(0, n));
}

int find_text(const Text& needle, const Text& text) {
  // The search itself would find an empty needle at the first position.
  if (needle.empty()) return 0;
  std::size_t at = text.view().find(needle.view());
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int find_last(const Text& needle, const Text& text) {
  if (needle.empty() || text.empty()) return 0;
  std::size_t at = text.view().rfind(needle.view());
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

Text to_upper(const Text& text) {
  std::string upper(text.view());
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return make(upper);
}

Text trim_left(const Text& text) {
  std::string_view v = text.view();
  std::size_t first = 0;
  while (first < v.size() && is_blank_or_tab(v[first])) ++first;
  return make(v.substr(first));
}

Text trim_right(const Text& text) {
  std::string_view v = text.view();
  std::size_t end = v.size();
  while (end > 0 && is_blank(v[end - 1])) --end;
  return make(v.substr(0, end));
}

Text all_trim(const Text& text) {
  // Only trim_left takes tabs, so a tab at the end stays: "\tA\t " becomes "A\t".
  return trim_left(trim_right(text));
}

int trimmed_length(const Text& text) {
  return static_cast<int>(trim_right(text).length());
}

int text_length(const Text& text) {
  return static_cast<int>(text.length());
}

Text spaces(int n) {
  return make(std::string(std::clamp(n, 0, kCapacity), ' '));
}

Text repeat_text(const Text& text, int n) {
  if (text.empty() || n <= 0) return Text();
  // Only whole copies are made, so the result is never cut in the middle of one.
  int fit = std::min(n, kCapacity / static_cast<int>(text.length()));
  std::string out;
  out.reserve(fit * text.length());
  for (int i = 0; i < fit; ++i) out.append(text.view());
  return make(out);
}

Text center_text(const Text& text, int width) {
  width = std::clamp(width, 0, kCapacity);
  int length = static_cast<int>(text.length());
  if (length >= width) return make(text.view().substr(0, width));
  // An odd blank goes to the right: "ABC" in width 8 gets 2 before and 3 after.
  int before = (width - length) / 2;
  std::string out(before, ' ');
  out.append(text.view());
  out.append(width - length - before, ' ');
  return make(out);
}

Text pad_to_width(const Text& text, int width, int code) {
  width = std::clamp(width, 0, kCapacity);
  int length = static_cast<int>(text.length());
  if (length > width) return make(text.view().substr(0, width));
  std::string out(text.view());
  Text fill = char_of(code);
  // A code with a low byte of 0 makes an empty fill, since Text ends at NUL, and the text comes
  // back unpadded.
  if (!fill.empty()) out.append(width - length, fill.view()[0]);
  return make(out);
}

Text left_justify(const Text& text, int width) {
  Text s = left_part(all_trim(text), width);
  return pad_to_width(s, width, ' ');
}

Text right_justify(const Text& text, int width) {
  width = std::min(width, kCapacity);  // a wider result would lose the end of s
  Text s = left_part(all_trim(text), width);
  int length = static_cast<int>(s.length());
  // Also catches a width of 0 or less, so the count of blanks below stays positive.
  if (length >= width) return s;
  return make(std::string(width - length, ' ') + s.str());
}

Text replace_part(const Text& text, int start, int count, const Text& insertion) {
  std::string_view v = text.view();
  // With "ABCDEF", start 2, count 3 and "xy", keep is 1 and resume is 4, giving "AxyEF". A start
  // past the end appends, and a count of 0 or less only inserts.
  std::size_t keep = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
  if (v.size() <= keep) return make(std::string(v) + insertion.str());
  std::size_t resume = keep + static_cast<std::size_t>(std::max(count, 0));
  std::string out(v.substr(0, keep));
  out.append(insertion.view());
  if (resume < v.size()) out.append(v.substr(resume));
  return make(out);
}

Text char_of(int code) {
  char c = static_cast<char>(code & 0xFF);
  return make(std::string_view(&c, 1));
}

int code_of(const Text& text) {
  return text.empty() ? 0 : text.at(1);
}

// Reads blanks, an optional 0 or 0x, a sign, then digits up to the first other character. The sign
// comes after the prefix: "0x-1f" is -31, while "-0x1f" stops at the x and is 0. Only lower-case
// hex digits count, so "0x1F" is 1.
int32_t text_to_number(const Text& text) {
  std::string_view v = text.view();
  std::size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  uint32_t base = 10;
  if (i < v.size() && v[i] == '0') {
    ++i;  // a leading 0 is worth 0 in either base
    if (i < v.size() && v[i] == 'x') {
      base = 16;
      ++i;
    }
  }
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
  uint32_t value = 0;
  for (; i < v.size(); ++i) {
    char c = v[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      break;
    }
    value = value * base + digit;  // wraps in 32 bits, as unsigned arithmetic does
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

Text number_to_text(int32_t number) {
  // Negated as unsigned, so that -2147483648 has a magnitude too; its 11 characters fit in digits.
  uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : number;
  char digits[12];
  int at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) digits[--at] = '-';
  return make(std::string_view(digits + at, sizeof digits - at));
}

// Blanks at the end do not count: "AB" equals "AB  ". The order of the arguments matters for empty
// texts: a blank left equals an empty right, but an empty left equals only an empty right.
bool text_equals(const Text& left, const Text& right) {
  std::string_view l = left.view();
  std::string_view r = right.view();
  std::size_t i = 0;
  while (i < l.size() && i < r.size()) {
    if (l[i] != r[i]) return false;
    ++i;
  }
  auto all_blank = [](std::string_view rest) {
    return std::all_of(rest.begin(), rest.end(), is_blank);
  };
  if (i == r.size()) return all_blank(l.substr(i));
  if (l.empty()) return false;
  return all_blank(r.substr(i));
}

}  // namespace talvorin
