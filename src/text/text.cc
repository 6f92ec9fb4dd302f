/*
 * Builds, cuts, searches, pads and converts texts held in fixed buffers. Bytes from outside come
 * in through the constructors and assign, which stop at the first NUL. The functions that give a
 * Text write it through TextBuilder, straight into the new text's buffer, and it cuts silently at
 * 255 bytes. Only concat and join measure first and raise an error instead. Searches give
 * positions from 1, with 0 for not found.
 */
#include "text/text.h"

#include <algorithm>
#include <cstring>

#include "text/bytes.h"
#include "text/run_time_error.h"

namespace talvorin {

namespace {

// An int, so that the free functions can clamp signed widths with it; inside Text's own members
// the name means the class's size_t constant.
constexpr int kCapacity = static_cast<int>(Text::kCapacity);

}  // namespace

// Builds a text from pieces of other texts, which hold no NUL, so nothing is
// searched for one again. What goes beyond the capacity is cut off.
struct TextBuilder {
  Text& text;

  // Copies only what still fits: at length 250, ten more bytes add five. The length thus stays
  // within 255, the most its uint8_t can hold.
  void append(std::string_view bytes) {
    std::size_t n = std::min(bytes.size(), Text::kCapacity - text.length_);
    if (n > 0) std::memcpy(text.bytes_ + text.length_, bytes.data(), n);
    text.length_ = static_cast<uint8_t>(text.length_ + n);
  }
  void append(std::size_t count, char c) {
    std::size_t n = std::min(count, Text::kCapacity - text.length_);
    if (n > 0) std::memset(text.bytes_ + text.length_, c, n);
    text.length_ = static_cast<uint8_t>(text.length_ + n);
  }
};

namespace {

// For bytes already known to hold no NUL; a view from elsewhere must go through Text's
// constructor, which looks for one.
Text make(std::string_view bytes) {
  Text made;
  TextBuilder{made}.append(bytes);
  return made;
}

}  // namespace

Text::Text(const char* bytes) {
  if (bytes == nullptr) return;
  std::size_t n = strnlen(bytes, kCapacity);
  std::memcpy(bytes_, bytes, n);
  length_ = static_cast<uint8_t>(n);
}

Text::Text(std::string_view bytes) {
  assign(bytes);
}

void Text::assign(std::string_view bytes) {
  const std::size_t n = nul_at(bytes.data(), std::min(bytes.size(), kCapacity));
  if (n > 0) std::memcpy(bytes_, bytes.data(), n);
  length_ = static_cast<uint8_t>(n);
}

Text concat(const Text& a, const Text& b) {
  // Raised before anything is built, so the builder never cuts here: 254 bytes is the longest
  // joined text, one below the capacity.
  if (a.length() + b.length() >= Text::kCapacity) raise_run_time_error(kErrorTextTooLong);
  Text result;
  TextBuilder joined{result};
  joined.append(a.view());
  joined.append(b.view());
  return result;
}

Text join(std::initializer_list<TextPiece> pieces) {
  std::size_t length = 0;
  for (const TextPiece& piece : pieces) length += piece.view().size();
  if (length >= Text::kCapacity) raise_run_time_error(kErrorTextTooLong);
  Text result;
  TextBuilder joined{result};
  for (const TextPiece& piece : pieces) joined.append(piece.view());
  return result;
}

Text substring(const Text& text, int16_t start, uint16_t count) {
  // Positions past the end give an empty text, where substr would throw on an offset beyond the
  // length. From "ABCDEF", start 3 and count 2 give "CD"; a count past the end stops at it.
  if (start <= 0 || static_cast<std::size_t>(start) > text.length() || count == 0) return Text();
  return make(text.view().substr(start - 1, count));
}

Text left_part(const Text& text, int n) {
  // The limit is 254, so a full text of 255 bytes loses its last one even when n is larger. A
  // negative n gives an empty text.
  n = std::clamp(n, 0, kCapacity - 1);
  return make(text.view().substr(0, n));
}

int find_text(const Text& needle, const Text& text) {
  // The library finds an empty needle at offset 0, which would come out as position 1.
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
  Text result;
  TextBuilder upper{result};
  for (char c : text.view()) {
    upper.append(1, upper_case(c));
  }
  return result;
}

namespace {

// What all_trim keeps, and the first n characters of it as left_part cuts
// them, without making the texts in between.
std::string_view trimmed_part(const Text& text, int n) {
  // The view points into text, which must outlive it. Trailing blanks go first, but a trailing tab
  // stops that trim and stays, unless nothing but blanks and tabs precedes it.
  std::string_view kept = without_leading_blanks_and_tabs(without_trailing_blanks(text.view()));
  return kept.substr(0, static_cast<std::size_t>(std::clamp(n, 0, kCapacity - 1)));
}

}  // namespace

Text trim_left(const Text& text) {
  return make(without_leading_blanks_and_tabs(text.view()));
}

Text trim_right(const Text& text) {
  return make(without_trailing_blanks(text.view()));
}

Text all_trim(const Text& text) {
  return make(without_leading_blanks_and_tabs(without_trailing_blanks(text.view())));
}

int trimmed_length(const Text& text) {
  return static_cast<int>(without_trailing_blanks(text.view()).size());
}

int text_length(const Text& text) {
  return static_cast<int>(text.length());
}

Text spaces(int n) {
  Text result;
  TextBuilder out{result};
  out.append(static_cast<std::size_t>(std::clamp(n, 0, kCapacity)), ' ');
  return result;
}

Text repeat_text(const Text& text, int n) {
  if (text.empty() || n <= 0) return Text();
  // Whole copies only: a text of 3 bytes is repeated at most 85 times, one of 2 at most 127,
  // leaving a byte unused.
  int fit = std::min(n, kCapacity / static_cast<int>(text.length()));
  Text result;
  TextBuilder out{result};
  if (text.length() == 1) {
    out.append(static_cast<std::size_t>(fit), text.view()[0]);  // a rule of frame characters
  } else {
    for (int i = 0; i < fit; ++i) out.append(text.view());
  }
  return result;
}

Text center_text(const Text& text, int width) {
  width = std::clamp(width, 0, kCapacity);
  int length = static_cast<int>(text.length());
  if (length >= width) return make(text.view().substr(0, width));
  // An odd blank goes to the right: 3 characters in width 8 get 2 before and 3 after.
  int before = (width - length) / 2;
  Text result;
  TextBuilder out{result};
  out.append(static_cast<std::size_t>(before), ' ');
  out.append(text.view());
  out.append(static_cast<std::size_t>(width - length - before), ' ');
  return result;
}

// Cuts a longer text to width, and fills a shorter one with the character of code. When the low
// byte of code is 0 there is no fill character, and the text stays short.
Text pad_to_width(const Text& text, int width, int code) {
  width = std::clamp(width, 0, kCapacity);
  int length = static_cast<int>(text.length());
  if (length > width) return make(text.view().substr(0, width));
  Text result;
  TextBuilder out{result};
  out.append(text.view());
  Text fill = char_of(code);
  if (!fill.empty()) out.append(static_cast<std::size_t>(width - length), fill.view()[0]);
  return result;
}

Text left_justify(const Text& text, int width) {
  return pad_to_width(make(trimmed_part(text, width)), width, ' ');
}

Text right_justify(const Text& text, int width) {
  width = std::min(width, kCapacity);  // a wider result would lose the end of s
  std::string_view s = trimmed_part(text, width);
  int length = static_cast<int>(s.size());
  Text result;
  TextBuilder out{result};
  if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
  out.append(s);
  return result;
}

// Puts insertion in place of count characters from start: "ABCDEF" with start 3, count 2 and "xy"
// keeps 2, resumes at offset 4 and gives "ABxyEF". A start below 1 counts as 1, a negative count
// removes nothing, and a start past the end appends without a gap. An overlong result loses its
// end.
Text replace_part(const Text& text, int start, int count, const Text& insertion) {
  std::string_view v = text.view();
  std::size_t keep = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
  Text result;
  TextBuilder out{result};
  if (v.size() <= keep) {
    out.append(v);
    out.append(insertion.view());
    return result;
  }
  std::size_t resume = keep + static_cast<std::size_t>(std::max(count, 0));
  out.append(v.substr(0, keep));
  out.append(insertion.view());
  if (resume < v.size()) out.append(v.substr(resume));
  return result;
}

Text char_of(int code) {
  // Codes wrap at 256: 321 gives the character of 65.
  char c = static_cast<char>(code & 0xFF);
  Text result;
  TextBuilder out{result};
  if (c != '\0') out.append(1, c);  // NUL ends a text: code 0 is the empty text
  return result;
}

int code_of(const Text& text) {
  return code_of_first(text.view());
}

int32_t text_to_number(const Text& text) {
  return number_in(text.view());
}

Text number_to_text(int32_t number) {
  // No room for a NUL: put_decimal writes none, and -2147483648 fills all eleven bytes.
  char digits[kMostDecimalChars];
  return make(std::string_view(digits, put_decimal(digits, number) - digits));
}

// The order of the arguments matters: an empty left does not equal a right of blanks, but a left
// of blanks equals an empty right.
bool text_equals(const Text& left, const Text& right) {
  return equal_but_trailing_blanks(left.view(), right.view());
}

}  // namespace talvorin
