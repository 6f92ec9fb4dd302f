// ANSI art in cnfnview's picture against libansilove's drawing of the file
// itself, cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if TALVORIN_PNG
#include <ansilove.h>
#endif

#include "support/posix_png_image.h"
#include "support/temp_dir.h"
#include "viewer/display_screens.h"
#include "viewer/png_picture.h"
#include "viewer_test_util.h"

namespace talvorin {
namespace {

#if TALVORIN_PNG

// Size of a character cell in pixels, by which both pictures are divided. It has to agree with the
// font and bits asked of libansilove below.
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// libansilove's picture of an ANSI file, drawn by its own ANSI loader.
bool ansilove_picture(const std::string& file, bool ice_colors, PngImage* image) {
  // A copy that can be written to, as the context takes a pointer to bytes that are not const. It
  // has to live until the drawing is done.
  std::vector<uint8_t> bytes(file.begin(), file.end());
  ansilove_ctx context{};
  ansilove_options options{};
  if (ansilove_init(&context, &options) != 0) return false;
  // Set to what the viewer draws: the same columns, the code page 437 font and glyphs 8 pixels
  // wide. Another value would make every cell differ.
  options.columns = kScreenColumns;
  options.font = ANSILOVE_FONT_CP437;
  options.bits = 8;
  options.icecolors = ice_colors;
  context.buffer = bytes.data();
  context.length = bytes.size();
  const bool drawn = ansilove_ansi(&context, &options) == 0;
  std::string png;
  // The PNG belongs to the context, so it is copied out before ansilove_clean releases it.
  if (drawn) png.assign(reinterpret_cast<const char*>(context.png.buffer), context.png.length);
  // The input belongs to the vector, so it is taken out of the context before the cleanup.
  context.buffer = nullptr;
  context.length = 0;
  ansilove_clean(&context);
  return drawn && read_png_bytes(png, image);
}

// cnfnview's picture of the file's one screen.
bool viewer_picture(const std::string& file, PngImage* image) {
  std::vector<Screen> screens;
  read_display("art", file, DisplayContext{}, [&screens](const Screen& screen) {
    screens.push_back(screen);
    return true;
  });
  if (screens.size() != 1) return false;
  std::string png;
  std::string error;
  return render_png(screens[0], &png, &error) && read_png_bytes(png, image);
}

// The cells whose pixels differ, "row,column" from 1, the first few; the
// viewer's rows below libansilove's picture are to be black.
std::string differing_cells(const PngImage& viewer, const PngImage& ansilove) {
  // An empty result means that the pictures agree. The list stops at 12 cells, so that a wrong
  // colour or font does not fill the log with all of them.
  std::string cells;
  int count = 0;
  for (int row = 0; row < kScreenRows && count < 12; ++row) {
    for (int column = 0; column < kScreenColumns && count < 12; ++column) {
      bool differs = false;
      // The pixels of one cell: row 4, column 9 covers y 64 to 79 and x 72 to 79, and is listed as
      // "5,10". The first pixel that differs ends both loops.
      for (int y = row * kGlyphHeight; y < (row + 1) * kGlyphHeight && !differs; ++y) {
        for (int x = column * kGlyphWidth; x < (column + 1) * kGlyphWidth && !differs; ++x) {
          const Rgb theirs = y < ansilove.height && x < ansilove.width ? ansilove.at(x, y) : Rgb{};
          differs = viewer.at(x, y) != theirs;
        }
      }
      if (differs) {
        cells += " " + std::to_string(row + 1) + "," + std::to_string(column + 1);
        ++count;
      }
    }
  }
  return cells;
}

struct ArtCase {
  const char* what;
  std::string file;
  // Handed to libansilove only. The viewer gets no such flag and has to find it in the SAUCE
  // record of the file, so a case that sets it needs a record that says the same.
  bool ice_colors = false;
};

void PrintTo(const ArtCase& c, std::ostream* out) {
  *out << c.what;
}

class AnsiloveMatchTest : public testing::TestWithParam<ArtCase> {};

TEST_P(AnsiloveMatchTest, PictureAsLibansiloveDrawsIt) {
  const ArtCase& c = GetParam();
  PngImage viewer;
  PngImage ansilove;
  ASSERT_TRUE(viewer_picture(c.file, &viewer));
  ASSERT_TRUE(ansilove_picture(c.file, c.ice_colors, &ansilove));
  // Only the widths must agree. libansilove's picture may end below the last row drawn, while the
  // viewer's has all rows of the screen, so the height is just printed, in rows, when cells
  // differ.
  ASSERT_EQ(ansilove.width, viewer.width);
  EXPECT_EQ(differing_cells(viewer, ansilove), "") << "ansilove " << ansilove.height / 16;
}

// Uses the fixture of the parameterised tests without a parameter, so GetParam must not be called
// here.
TEST_F(AnsiloveMatchTest, AnsiArtAsLibansiloveDrawsIt) {
  const std::string art =
      read_whole_file(std::string(TALVORIN_SOURCE_DIR) + "/tests/viewer/data/ansi_art.ans");
  ASSERT_FALSE(art.empty());
  PngImage viewer;
  PngImage ansilove;
  ASSERT_TRUE(viewer_picture(art, &viewer));
  ASSERT_TRUE(ansilove_picture(art, false, &ansilove));
  ASSERT_EQ(ansilove.width, viewer.width);
  // 22 rows of 16 pixels are 352. The viewer's rows below that are compared with black.
  EXPECT_EQ(ansilove.height, 22 * kGlyphHeight);
  EXPECT_EQ(differing_cells(viewer, ansilove), "");
}

// Escape and bracket, which begin each sequence: E + "5;10Hhere" writes "here" from row 5, column
// 10. A std::string, so that + joins it with the literals.
const std::string E = "\x1b[";

// What libansilove's loader draws as a caller's terminal does. Where it does
// not (docs/decisions.md), the screen tests show the terminal's way.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AnsiloveMatchTest,
    testing::Values(ArtCase{"colours",
                            E + "31mred " + E + "1;32mgreen " + E + "0;44mblue" + E + "0m"},
                    ArtCase{"bright before and after the colour",
                            E + "1m" + E + "34ma " + E + "0;34m" + E + "1mb"},
                    ArtCase{"reverse", E + "1;33;44mab" + E + "7mcd" + E + "27mef" + E + "0m"},
                    ArtCase{"blink: drawn in its visible phase", E + "5;31;42mab" + E + "0m"},
                    ArtCase{"iCE colours: the blink a bright background",
                            E + "5;44mab" + E + "0m\x1a" + sauce_record(80, true), true},
                    ArtCase{"position", E + "5;10Hhere" + E + "2;3fthere" + E + "Hx"},
                    ArtCase{"moves", "a" + E + "3Cb" + E + "2Bc" + E + "Ad" + E + "2De"},
                    ArtCase{"save and restore", "ab" + E + "s" + E + "5;5Hx" + E + "uc"},
                    ArtCase{"clear at the start", E + "2Jabc"},
                    ArtCase{"a long line wraps at 80", std::string(85, 'x')},
                    ArtCase{"line feed", "abc\ndef"},
                    ArtCase{"private modes show nothing", E + "?7habc" + E + "?25l"},
                    ArtCase{"blocks and shades", "\xb0\xb1\xb2\xdb\xdc\xdf"}),
    [](const testing::TestParamInfo<ArtCase>& info) {
      return "Case" + std::to_string(info.index);
    });

#endif

}  // namespace
}  // namespace talvorin
