#include "viewer/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace talvorin {
namespace {

// Code page 437 as a VGA screen shows it, sixteen bytes a row; 00h is a
// blank and FFh a no-break space.
constexpr const char* kGlyphRows[16] = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",       // 00h
    "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",       // 10h
    " !\"#$%&'()*+,-./",      // 20h
    "0123456789:;<=>?",       // 30h
    "@ABCDEFGHIJKLMNO",       // 40h
    "PQRSTUVWXYZ[\\]^_",      // 50h
    "`abcdefghijklmno",       // 60h
    "pqrstuvwxyz{|}~⌂",       // 70h
    "ÇüéâäàåçêëèïîìÄÅ",       // 80h
    "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",       // 90h
    "áíóúñÑªº¿⌐¬½¼¡«»",       // A0h
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",       // B0h
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",       // C0h
    "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",       // D0h
    "αßΓπΣσµτΦΘΩδ∞φε∩",       // E0h
    "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",  // F0h
};

// The one UTF-8 character at the start of text, decoded.
char32_t first_character(const std::string& text) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return lead;
  const int more = lead >= 0xE0 ? 2 : 1;
  char32_t c = lead & (more == 2 ? 0x0F : 0x1F);
  for (int i = 1; i <= more; ++i) c = c << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
  return c;
}

TEST(Cp437Test, EveryByteShowsItsGlyph) {
  for (int row = 0; row < 16; ++row) {
    std::string shown;
    for (int column = 0; column < 16; ++column) {
      shown += cp437_utf8(static_cast<uint8_t>(row * 16 + column));
    }
    EXPECT_EQ(shown, kGlyphRows[row]) << "row " << std::hex << row * 16;
  }
}

TEST(Cp437Test, CharacterAndUtf8Agree) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string utf8(cp437_utf8(static_cast<uint8_t>(byte)));
    ASSERT_FALSE(utf8.empty()) << byte;
    EXPECT_EQ(first_character(utf8), cp437_character(static_cast<uint8_t>(byte))) << byte;
  }
}

}  // namespace
}  // namespace talvorin
