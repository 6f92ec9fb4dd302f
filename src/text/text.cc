#include "text/text.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/run_time_error.h"

namespace talvorin {

namespace {

constexpr int kCapacity = static_cast<int>(Text::kCapacity);

bool is_blank(char c) {
  return c == ' ';
}
bool is_blank_or_tab(char c) {
  return c == ' ' || c == '\t';
}

// The fields of a record are 14 to 33 bytes: searched and copied a word or
// a vector at a time, they cost less than the library's search and copy.
constexpr std::size_t kPiecewiseLongest = 40;

// Eight bytes copied; gives the position of their first NUL, 8 for none. The
// lowest byte the test flags is the first NUL; bytes above it may be flagged
// falsely, bytes below it never.
struct WordPiece {
  static constexpr std::size_t kSize = 8;
  static std::size_t copy(const char* from, char* out) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHighBits = 0x8080808080808080;
    uint64_t word = 0;
    std::memcpy(&word, from, kSize);
    std::memcpy(out, &word, kSize);
    uint64_t flagged = (word - kOnes) & ~word & kHighBits;
    if (flagged == 0) return kSize;
    if constexpr (std::endian::native == std::endian::little) {
      return static_cast<std::size_t>(std::countr_zero(flagged)) / 8;
    }
    return static_cast<std::size_t>(static_cast<const char*>(std::memchr(from, '\0', kSize)) -
                                    from);
  }
};

#if defined(__SSE2__)
// Sixteen bytes copied; gives the position of their first NUL, 16 for none.
struct VectorPiece {
  static constexpr std::size_t kSize = 16;
  static std::size_t copy(const char* from, char* out) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    const int nuls = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
    return nuls == 0 ? kSize : static_cast<std::size_t>(std::countr_zero(unsigned(nuls)));
  }
};
#else
using VectorPiece = WordPiece;
#endif

// Copies the n bytes (n >= Piece::kSize) at from to out a piece at a time,
// the last piece overlapping the ones before; gives the position of the
// first NUL, n for none. Bytes after a NUL may be copied too: they lie
// beyond the length.
template <typename Piece>
std::size_t copy_up_to_nul(const char* from, std::size_t n, char* out) {
  std::size_t at = 0;
  for (; at + Piece::kSize < n; at += Piece::kSize) {
    std::size_t nul = Piece::copy(from + at, out + at);
    if (nul != Piece::kSize) return at + nul;
  }
  at = n - Piece::kSize;
  return at + Piece::copy(from + at, out + at);
}

}  // namespace

// Builds a text from pieces of other texts, which hold no NUL, so nothing is
// searched for one again. What goes beyond the capacity is cut off.
struct TextBuilder {
  Text& text;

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

void Text::assign_more(std::string_view bytes) {
  std::size_t n = std::min(bytes.size(), kCapacity);
  if (n >= VectorPiece::kSize && n <= kPiecewiseLongest) {
    length_ = static_cast<uint8_t>(copy_up_to_nul<VectorPiece>(bytes.data(), n, bytes_));
    return;
  }
  if (n >= WordPiece::kSize && n <= kPiecewiseLongest) {
    length_ = static_cast<uint8_t>(copy_up_to_nul<WordPiece>(bytes.data(), n, bytes_));
    return;
  }
  const void* nul = n == 0 ? nullptr : std::memchr(bytes.data(), '\0', n);
  if (nul != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data());
  if (n > 0) std::memcpy(bytes_, bytes.data(), n);
  length_ = static_cast<uint8_t>(n);
}

Text concat(const Text& a, const Text& b) {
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
  if (start <= 0 || static_cast<std::size_t>(start) > text.length() || count == 0) return Text();
  return make(text.view().substr(start - 1, count));
}

Text left_part(const Text& text, int n) {
  n = std::clamp(n, 0, kCapacity - 1);
  return make(text.view().substr(0, n));
}

int find_text(const Text& needle, const Text& text) {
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
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    upper.append(1, c);
  }
  return result;
}

namespace {

std::string_view without_leading(std::string_view v) {
  std::size_t first = 0;
  while (first < v.size() && is_blank_or_tab(v[first])) ++first;
  return v.substr(first);
}

std::string_view without_trailing(std::string_view v) {
  std::size_t end = v.size();
  while (end > 0 && is_blank(v[end - 1])) --end;
  return v.substr(0, end);
}

// What all_trim keeps, and the first n characters of it as left_part cuts
// them, without making the texts in between.
std::string_view trimmed_part(const Text& text, int n) {
  std::string_view kept = without_leading(without_trailing(text.view()));
  return kept.substr(0, static_cast<std::size_t>(std::clamp(n, 0, kCapacity - 1)));
}

}  // namespace

Text trim_left(const Text& text) {
  return make(without_leading(text.view()));
}

Text trim_right(const Text& text) {
  return make(without_trailing(text.view()));
}

Text all_trim(const Text& text) {
  return make(without_leading(without_trailing(text.view())));
}

int trimmed_length(const Text& text) {
  return static_cast<int>(without_trailing(text.view()).size());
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
  int before = (width - length) / 2;
  Text result;
  TextBuilder out{result};
  out.append(static_cast<std::size_t>(before), ' ');
  out.append(text.view());
  out.append(static_cast<std::size_t>(width - length - before), ' ');
  return result;
}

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
  char c = static_cast<char>(code & 0xFF);
  Text result;
  TextBuilder out{result};
  if (c != '\0') out.append(1, c);  // NUL ends a text: code 0 is the empty text
  return result;
}

int code_of(const Text& text) {
  return text.empty() ? 0 : text.at(1);
}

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
