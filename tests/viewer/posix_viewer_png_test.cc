// The PNG pictures, read back with libpng: the example board's against the
// committed picture, and the colours of every attribute.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/native_host.h"
#include "support/posix_png_image.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "viewer/png_picture.h"
#include "viewer/vga_palette.h"
#include "viewer/viewer_program.h"
#include "viewer_test_util.h"

namespace talvorin {
namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

class PngPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!png_pictures_available()) GTEST_SKIP() << "built without libansilove";
  }
};

std::string source_path(const std::string& name) {
  return std::string(TALVORIN_SOURCE_DIR) + "/" + name;
}

// The example board's menu, as scripts/make-example-pictures.sh pictures it
// for the README: the picture must be what cnfnview makes of it.
TEST_F(PngPictureTest, ExampleBoardAsCommitted) {
  ScopedTempDir dir;
  dir.make_dir("PCB/GEN");
  dir.make_dir("PCB/TALVORIN");
  for (const char* name : {"TALVORIN.CFG", "PCB/PCBOARD.DAT", "PCB/CNAMES.@@@"}) {
    dir.write_file(name, read_whole_file(source_path(std::string("examples/board/") + name)));
  }
  ASSERT_EQ(run_talvorin(dir.path(), {"TALVORIN.CFG", "/B"}).status, 0);
  StringTerminal terminal;
  {
    ScopedCurrentDirectory here(dir.path());
    std::unique_ptr<DosServices> dos = make_native_dos_services();
    ASSERT_EQ(
        run_viewer({"--config", "TALVORIN.CFG", "--png", "example-board"}, *dos, terminal, false),
        0)
        << terminal.errors();
  }
  EXPECT_FALSE(dir.exists("example-board-2.png"));
  PngImage made;
  PngImage committed;
  ASSERT_TRUE(read_png_file(dir.file("example-board-1.png"), &made));
  ASSERT_TRUE(read_png_file(source_path("docs/example-board-1.png"), &committed));
  ASSERT_EQ(made.width, kScreenColumns * kGlyphWidth);
  ASSERT_EQ(made.height, kScreenRows * kGlyphHeight);
  ASSERT_EQ(made.width, committed.width);
  ASSERT_EQ(made.height, committed.height);
  int differing = 0;
  for (std::size_t i = 0; i < made.pixels.size(); ++i)
    differing += made.pixels[i] != committed.pixels[i];
  EXPECT_EQ(differing, 0) << "pixels differ from docs/example-board-1.png";
}

// Every colour pair in its cells: a blank shows only the background, a full
// block only the foreground; blinking text in its visible phase, on the
// background less the blink bit, or with iCE colours on a bright one.
void expect_every_attribute(bool ice_colors) {
  Screen screen;
  screen.ice_colors = ice_colors;
  for (int attribute = 0; attribute < 256; ++attribute) {
    const int row = attribute / 16;
    const int column = attribute % 16 * 2;
    screen.at(row, column) = Cell{' ', static_cast<Attribute>(attribute)};
    screen.at(row, column + 1) = Cell{0xDB, static_cast<Attribute>(attribute)};
  }
  std::string png;
  std::string error;
  ASSERT_TRUE(render_png(screen, &png, &error)) << error;
  PngImage image;
  ASSERT_TRUE(read_png_bytes(png, &image));
  for (int attribute = 0; attribute < 256; ++attribute) {
    const int top = attribute / 16 * kGlyphHeight;
    const int left = attribute % 16 * 2 * kGlyphWidth;
    const Rgb background =
        kVgaPalette[background_of(static_cast<Attribute>(attribute), ice_colors)];
    const Rgb foreground = kVgaPalette[foreground_of(static_cast<Attribute>(attribute))];
    int wrong = 0;
    for (int y = top; y < top + kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        wrong += image.at(left + x, y) != background;
        wrong += image.at(left + kGlyphWidth + x, y) != foreground;
      }
    }
    EXPECT_EQ(wrong, 0) << "attribute " << std::hex << attribute;
  }
}

TEST_F(PngPictureTest, EveryAttributeInItsVgaColours) {
  for (bool ice_colors : {false, true}) {
    SCOPED_TRACE(ice_colors ? "iCE colours" : "blink");
    expect_every_attribute(ice_colors);
  }
}

}  // namespace
}  // namespace talvorin
