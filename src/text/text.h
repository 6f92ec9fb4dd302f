#ifndef TALVORIN_TEXT_TEXT_H_
#define TALVORIN_TEXT_TEXT_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace talvorin {

// A text of 0 to 255 bytes, none of them NUL. One byte is one code page 437
// character; nothing converts character sets. Positions count from 1. The
// bytes are held in the object itself: texts are made and dropped for every
// field and every line, and a heap allocation each would cost more than the
// work done with them.
class Text {
 public:
  static constexpr std::size_t kCapacity = 255;

  Text() = default;
  // Copies only the bytes in use.
  Text(const Text& other) : length_(other.length_) { copy_bytes(other); }
  Text& operator=(const Text& other) {
    length_ = other.length_;
    copy_bytes(other);
    return *this;
  }
  // Takes the bytes up to the first NUL, at most kCapacity of them.
  Text(const char* bytes);       // NOLINT(google-explicit-constructor)
  Text(std::string_view bytes);  // NOLINT(google-explicit-constructor)
  // The same as *this = Text(bytes), without a text in between.
  void assign(std::string_view bytes);

  std::size_t length() const { return length_; }
  bool empty() const { return length_ == 0; }
  std::string_view view() const { return std::string_view(bytes_, length_); }
  std::string str() const { return std::string(view()); }
  // The byte at 1-based position pos; the caller keeps pos within 1..length().
  unsigned char at(std::size_t pos) const { return static_cast<unsigned char>(bytes_[pos - 1]); }

  // Exact byte equality, for tests and containers; the program's own
  // comparison of texts is text_equals.
  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }

 private:
  friend struct TextBuilder;

  void copy_bytes(const Text& other) {
    if (this != &other) std::memcpy(bytes_, other.bytes_, length_);
  }

  uint8_t length_ = 0;
  char bytes_[kCapacity];
};

// a followed by b. A result of 255 or more characters is not made: run-time
// error 303.
Text concat(const Text& a, const Text& b);
inline Text operator+(const Text& a, const Text& b) {
  return concat(a, b);
}

// One piece of a joined text, a text or a literal, seen where it lies.
class TextPiece {
 public:
  TextPiece(const Text& text) : bytes_(text.view()) {}  // NOLINT(google-explicit-constructor)
  TextPiece(const char* literal) : bytes_(literal) {}   // NOLINT(google-explicit-constructor)
  std::string_view view() const { return bytes_; }

 private:
  std::string_view bytes_;
};

// The pieces one after another, as concat of each in turn gives them, made in
// one step. A result of 255 or more characters: run-time error 303.
Text join(std::initializer_list<TextPiece> pieces);

// The rules of the trims, of text_equals and of code_of on bytes where they
// lie, for a caller that reads a table's fields in place (an entry's flags)
// as the operations below read texts made of them. Inline: a display run
// looks at every listed conference's file list.

// What trim_left keeps: the bytes without their leading blanks and tabs.
inline std::string_view without_leading_blanks_and_tabs(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  return v;
}

// What trim_right keeps: the bytes without their trailing blanks; tabs
// stay. Eight at a time on a little-endian host: a file list is mostly
// blanks after its name.
inline std::string_view without_trailing_blanks(std::string_view v) {
  constexpr uint64_t kEightBlanks = 0x2020202020202020;
  while (std::endian::native == std::endian::little && v.size() >= 8) {
    uint64_t word = 0;
    std::memcpy(&word, v.data() + v.size() - 8, 8);
    // The last byte is the word's highest: the blanks at the end are its
    // high bytes that equal a blank.
    const uint64_t differs = word ^ kEightBlanks;
    if (differs != 0) return std::string_view(v.data(), v.size() - std::countl_zero(differs) / 8);
    v.remove_suffix(8);
  }
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

// text_equals of the bytes: equal up to the shorter one's end and the
// longer one's rest blank, but an empty left equals only an empty right.
inline bool equal_but_trailing_blanks(std::string_view left, std::string_view right) {
  if (left.empty()) return right.empty();
  const std::size_t common = std::min(left.size(), right.size());
  // The rest first: it is the cheaper test, and a file list that differs
  // mostly fails it at once.
  const std::string_view longer = left.size() > right.size() ? left : right;
  const std::string_view rest(longer.data() + common, longer.size() - common);
  return rest.find_first_not_of(' ') == std::string_view::npos &&
         std::memcmp(left.data(), right.data(), common) == 0;
}

// code_of of the bytes: the first one's code, 0 for none.
inline int code_of_first(std::string_view v) {
  return v.empty() ? 0 : static_cast<unsigned char>(v.front());
}

Text substring(const Text& text, int16_t start, uint16_t count);
Text left_part(const Text& text, int n);
int find_text(const Text& needle, const Text& text);
int find_last(const Text& needle, const Text& text);
Text to_upper(const Text& text);
Text trim_left(const Text& text);
Text trim_right(const Text& text);
Text all_trim(const Text& text);
int trimmed_length(const Text& text);
int text_length(const Text& text);
Text spaces(int n);
Text repeat_text(const Text& text, int n);
Text center_text(const Text& text, int width);
Text pad_to_width(const Text& text, int width, int code);
Text left_justify(const Text& text, int width);
Text right_justify(const Text& text, int width);
Text replace_part(const Text& text, int start, int count, const Text& insertion);
Text char_of(int code);
int code_of(const Text& text);
int32_t text_to_number(const Text& text);
// text_to_number of bytes read where they lie. A NUL ends the reading as
// any byte that is no blank, sign or digit does, so bytes that hold one read
// as their text, cut there, would. Inline: the walks read two or three
// number fields a record.
inline int32_t number_in(std::string_view v) {
  std::size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  bool hex = false;
  if (i < v.size() && v[i] == '0') {
    ++i;  // a leading 0 is worth 0 in either base
    hex = i < v.size() && v[i] == 'x';
    i += hex;
  }
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
  // Wraps in 32 bits, as unsigned arithmetic does. Decimal, the table's
  // form, in a loop of its own.
  uint32_t value = 0;
  if (!hex) {
    for (; i < v.size() && static_cast<unsigned char>(v[i] - '0') < 10; ++i) {
      value = value * 10 + static_cast<uint32_t>(v[i] - '0');
    }
  } else {
    for (; i < v.size(); ++i) {
      const char c = v[i];
      uint32_t digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else {
        break;
      }
      value = value * 16 + digit;
    }
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}
Text number_to_text(int32_t number);
bool text_equals(const Text& left, const Text& right);

}  // namespace talvorin

#endif  // TALVORIN_TEXT_TEXT_H_
