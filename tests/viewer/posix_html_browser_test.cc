// The HTML page in a real browser: headless Chromium takes a screenshot, and
// every cell of the first screen must show the colours the file gives it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/native_host.h"
#include "support/posix_child_process.h"
#include "support/posix_png_image.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "viewer/vga_palette.h"
#include "viewer/viewer_program.h"
#include "viewer_test_util.h"

namespace talvorin {
namespace {

// The page's own layout: a 16-pixel margin on a page of this colour, rows
// of 16 pixels.
constexpr int kMargin = 16;
constexpr int kRowHeight = 16;
constexpr Rgb kPageColor{0x1c, 0x24, 0x30};
// Anti-aliased glyph edges mix the two colours of their cell; a little more
// is the browser's rounding.
constexpr int kTolerance = 8;

std::string find_chromium() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::string program = folder + "/" + name;
      if (access(program.c_str(), X_OK) == 0) return program;
    }
  }
  return "";
}

bool near(const Rgb& a, const Rgb& b) {
  return std::abs(a.red - b.red) <= kTolerance && std::abs(a.green - b.green) <= kTolerance &&
         std::abs(a.blue - b.blue) <= kTolerance;
}

bool between(uint8_t value, uint8_t a, uint8_t b) {
  return value + kTolerance >= std::min(a, b) && value <= std::max(a, b) + kTolerance;
}

// A pixel that mixes the cell's two colours and nothing else.
bool mixes(const Rgb& pixel, const Rgb& background, const Rgb& foreground) {
  return between(pixel.red, background.red, foreground.red) &&
         between(pixel.green, background.green, foreground.green) &&
         between(pixel.blue, background.blue, foreground.blue);
}

int distance(const Rgb& a, const Rgb& b) {
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

// What is wrong with each cell of the screenshot's first screen, one line a
// cell; empty when every cell shows its colours.
std::string wrong_cells(const PngImage& shot, const Screen& screen) {
  int right = kMargin;
  while (right < shot.width && shot.at(right, kMargin + 1) != kPageColor) ++right;
  const double cell_width = (right - kMargin) / static_cast<double>(kScreenColumns);
  if (cell_width < 4) return "no screen at the top left of the page";
  std::string wrong;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      const Rgb background = kVgaPalette[background_of(cell.attribute)];
      const Rgb foreground = kVgaPalette[foreground_of(cell.attribute)];
      // The cell's inside: its edges take some of the neighbours' glyphs.
      const int left = static_cast<int>(kMargin + column * cell_width) + 2;
      const int end = static_cast<int>(kMargin + (column + 1) * cell_width) - 1;
      const int top = kMargin + row * kRowHeight + 1;
      int strange = 0;
      bool inked = false;
      for (int y = top; y < top + kRowHeight - 2; ++y) {
        for (int x = left; x < end; ++x) {
          const Rgb& pixel = shot.at(x, y);
          if (shows_blank(cell) ? !near(pixel, background)
                                : !mixes(pixel, background, foreground)) {
            ++strange;
          }
          inked = inked || distance(pixel, foreground) < distance(pixel, background);
        }
      }
      // A blinking glyph may be in its hidden phase.
      const bool ink_expected =
          !shows_blank(cell) && !blinks(cell.attribute) && background != foreground;
      if (strange > 0 || (ink_expected && !inked)) {
        std::ostringstream line;
        line << "row " << row + 1 << " column " << column + 1 << " ('" << cell.character << "' in "
             << std::hex << int{cell.attribute} << std::dec << "): " << strange
             << " pixels of other colours" << (ink_expected && !inked ? ", no glyph" : "") << "\n";
        wrong += line.str();
      }
    }
  }
  return wrong;
}

class HtmlBrowserTest : public testing::Test {
 protected:
  void SetUp() override {
    chromium_ = find_chromium();
    ASSERT_NE(chromium_, "") << "no chromium on PATH; scripts/install-deps.sh installs it";
  }

  // The page cnfnview makes of the display file, and the screenshot of it.
  PngImage screenshot_of(const std::string& file) {
    StringTerminal terminal;
    {
      ScopedCurrentDirectory here(dir_.path());
      std::unique_ptr<DosServices> dos = make_native_dos_services();
      EXPECT_EQ(run_viewer({file, "--html", "page.html"}, *dos, terminal, false), 0)
          << terminal.errors();
    }
    ChildOptions browser;
    browser.program = chromium_;
    browser.arguments = {"--headless",
                         "--disable-gpu",
                         "--disable-quic",
                         "--no-first-run",
                         "--disable-background-networking",
                         "--disable-component-update",
                         "--disable-sync",
                         "--user-data-dir=" + dir_.file("profile"),
                         "--hide-scrollbars",
                         "--force-device-scale-factor=1",
                         "--window-size=1000,480",
                         "--screenshot=" + dir_.file("shot.png"),
                         "file://" + dir_.file("page.html")};
    // Chromium's sandbox will not start as root.
    if (geteuid() == 0) browser.arguments.insert(browser.arguments.begin(), "--no-sandbox");
    browser.directory = dir_.path();
    browser.output_file = dir_.file("chromium.log");
    const ChildResult result = run_child(browser, std::chrono::seconds(60));
    PngImage shot;
    EXPECT_TRUE(result.exited && result.status == 0) << describe(result) << "\n" << result.output;
    EXPECT_TRUE(read_png_file(dir_.file("shot.png"), &shot)) << result.output;
    return shot;
  }

  Screen first_screen(const std::string& file) { return screens_of(dir_.read_file(file))[0]; }

  ScopedTempDir dir_;
  std::string chromium_;
};

TEST_F(HtmlBrowserTest, ExampleBoardInItsColours) {
  dir_.make_dir("PCB/GEN");
  dir_.make_dir("PCB/TALVORIN");
  for (const char* name : {"TALVORIN.CFG", "PCB/PCBOARD.DAT", "PCB/CNAMES.@@@"}) {
    dir_.write_file(name,
                    read_whole_file(std::string(TALVORIN_SOURCE_DIR) + "/examples/board/" + name));
  }
  ASSERT_EQ(run_talvorin(dir_.path(), {"TALVORIN.CFG", "/B"}).status, 0);
  const PngImage shot = screenshot_of("PCB/GEN/CNFN");
  ASSERT_GT(shot.width, 0);
  Screen screen = first_screen("PCB/GEN/CNFN");
  EXPECT_EQ(wrong_cells(shot, screen), "");

  // The check sees a wrong colour: the yellow number of conference 0 taken
  // for cyan.
  ASSERT_EQ(screen.at(7, 3).character, '0');
  screen.at(7, 3).attribute = 0x0B;
  EXPECT_NE(wrong_cells(shot, screen).find("row 8 column 4 ('0' in b)"), std::string::npos);
}

// Every attribute: each background with each foreground, as a blank, a
// letter and a full block.
TEST_F(HtmlBrowserTest, EveryAttributeInItsColours) {
  std::string file;
  const char* const digits = "0123456789ABCDEF";
  for (int background = 0; background < 16; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      file += std::string("@X") + digits[background] + digits[foreground] + " A\xdb";
    }
    file += "\r\n";
  }
  dir_.write_file("COLOURS", file);
  const PngImage shot = screenshot_of("COLOURS");
  ASSERT_GT(shot.width, 0);
  EXPECT_EQ(wrong_cells(shot, first_screen("COLOURS")), "");
}

}  // namespace
}  // namespace talvorin
