#include "viewer/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

// A row of glyphs cut into its UTF-8 characters, each from its lead byte.
std::vector<std::string> characters_of(std::string_view row) {
  std::vector<std::string> characters;
  for (char byte : row) {
    const bool continuation = (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
    if (!continuation || characters.empty()) characters.emplace_back();
    characters.back() += byte;
  }
  return characters;
}

// Each byte alone gives its one glyph, so no byte can lend another a part.
TEST(Cp437Test, EveryByteShowsItsGlyph) {
  for (int row = 0; row < 16; ++row) {
    const std::vector<std::string> glyphs = characters_of(kGlyphRows[row]);
    ASSERT_EQ(glyphs.size(), 16u) << "row " << std::hex << row * 16;
    for (int column = 0; column < 16; ++column) {
      const int byte = row * 16 + column;
      EXPECT_EQ(cp437_utf8(static_cast<uint8_t>(byte)), glyphs[column]) << std::hex << byte;
    }
  }
}

}  // namespace
}  // namespace talvorin
