/*
 * Builds HTML pages from screens and looks for exact pieces of markup in them. Most tests go
 * through page_of, which runs text through the same reading as the screen tests; the iCE colour
 * test sets cells by hand, to put a blinking screen beside one that does not blink. Checked are
 * the grid of each screen, the style rules, the title and that the page loads nothing from
 * elsewhere.
 */
#include "viewer/html_page.h"

#include <gtest/gtest.h>

#include <string>

#include "viewer_test_util.h"

namespace talvorin {
namespace {

// Each screen is offered for the title before it is added, and finish comes last, as it returns
// the whole page.
std::string page_of(std::string_view text, std::string_view file_name = "CNFN") {
  HtmlPage page(file_name);
  for (const Screen& screen : screens_of(text)) {
    page.find_title(screen);
    page.add_screen(screen);
  }
  return page.finish();
}

// Returns the text between the first from and the next to. Without from it is empty; without to it
// runs to the end of the page.
std::string between(const std::string& page, const std::string& from, const std::string& to) {
  const std::size_t start = page.find(from);
  if (start == std::string::npos) return "";
  const std::size_t end = page.find(to, start + from.size());
  return page.substr(start + from.size(), end - start - from.size());
}

// An empty row still has its <i></i>, which keeps the rows below in place, while the empty rows
// after the last text are left out. Grey text, as the " c", needs no <b> around it.
TEST(HtmlPageTest, OneGridAScreenWithItsRows) {
  const std::string page = page_of("\r\n@X1Fab@X07 c\r\n@MORE@\r\n@CLS@x<&>y");
  EXPECT_EQ(between(page, "<pre id=s1>", "</pre>"),
            "<i></i><i><b class=x1F>ab</b> c</i><i><b class=x0E>" + std::string(kMorePrompt) +
                "</b></i>");
  EXPECT_EQ(between(page, "<pre id=s2>", "</pre>"), "<i>x&lt;&amp;&gt;y</i>");
  EXPECT_EQ(page.find("<pre id=s3>"), std::string::npos);
}

// In 8E the upper digit is the blink bit alone, which leaves background 0, so its rule names no
// background. Grey 07 gets no rule of its own.
TEST(HtmlPageTest, StylesOnlyTheColoursUsed) {
  const std::string style = between(page_of("@X1Fa@X8Eb@X70c@X0E @X07"), "<style>", "</style>");
  EXPECT_NE(style.find(".x1F{color:#fff;background:#00a}"), std::string::npos) << style;
  EXPECT_NE(style.find(".x70{color:#000;background:#aaa}"), std::string::npos) << style;
  // Blinking text blinks on the background less its blink bit.
  EXPECT_NE(style.find(".x8E{color:#ff5;animation:k 1.07s step-end infinite}"), std::string::npos)
      << style;
  EXPECT_EQ(style.find(".x07"), std::string::npos);
  EXPECT_EQ(style.find(".x0E"), std::string::npos) << "a blank needs no foreground";
}

// A file drawn for iCE colours: the top bit a bright background, which
// does not blink; a style of its own beside the blinking one.
TEST(HtmlPageTest, IceColoursAreBrightBackgrounds) {
  // The same attribute 9E is drawn in two ways. With iCE colours its upper digit 9 is bright blue,
  // class y9E; without them it is blue 1 and blinking, class x9E. One shared class would give both
  // screens the same look.
  HtmlPage page("ART");
  Screen screen;
  screen.ice_colors = true;
  screen.at(0, 0) = Cell{'a', 0x9E};
  screen.at(0, 1) = Cell{'b', 0x1E};
  page.add_screen(screen);
  Screen blinking;
  blinking.at(0, 0) = Cell{'c', 0x9E};
  page.add_screen(blinking);
  const std::string html = page.finish();
  EXPECT_EQ(between(html, "<pre id=s1>", "</pre>"), "<i><b class=y9E>a</b><b class=x1E>b</b></i>");
  EXPECT_NE(html.find(".y9E{color:#ff5;background:#55f}"), std::string::npos) << html;
  EXPECT_NE(html.find(".x9E{color:#ff5;background:#00a;animation:"), std::string::npos) << html;
}

// A blank shows only its background, which is 1 in both 1E and 1F, so the two blanks can go into
// the element of the text behind them.
TEST(HtmlPageTest, BlanksJoinTheTextAfterThem) {
  const std::string page = page_of("@X1E  @X1Fab");
  EXPECT_EQ(between(page, "<pre id=s1>", "</pre>"), "<i><b class=x1F>  ab</b></i>");
}

TEST(HtmlPageTest, NeedsNothingFromOutside) {
  const std::string page = page_of("@X0Ftext", "C:\\PCB\\GEN\\<CNFN>");
  // rfind from position 0 can match only at the very start, so this checks how the page begins.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=en>\n<head>\n<meta charset=utf-8>\n", 0), 0u);
  EXPECT_NE(page.find("<title>C:\\PCB\\GEN\\&lt;CNFN&gt;</title>"), std::string::npos);
  for (const char* outside : {"<script", "<link", "<img", "src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  EXPECT_NE(page.find("@media print"), std::string::npos);
}

// The board's name, as the menu's first box shows it; else the file's name.
TEST(HtmlPageTest, TitledByTheFirstBox) {
  const std::string top = "\xd5\xcd\xcd\xcd\xb8\r\n";
  struct Case {
    std::string text;
    const char* title;
  };
  // The first box on any screen decides: "Second" wins over "Third" although the first screen has
  // no box. An empty first box ends the search too, so "Later" is not used and the title falls
  // back to CNFN, the default name in page_of.
  const Case cases[] = {
      {"\r\n" + top + "\xb3  @X0FHarbour Light BBS  @X09\xb3\r\n\xd4\xcd\xbe", "Harbour Light BBS"},
      {"  \xc9\xcd\xbb\r\n  \xba Caf\x82 & <Bar> \xba", "Café &amp; &lt;Bar&gt;"},
      {"\xda\xc4\xbf\r\n\xb3 no right side", "no right side"},
      {"no box\r\n@MORE@\r\n@CLS@" + top + "\xb3 Second \xb3\r\n@MORE@\r\n@CLS@" + top +
           "\xb3 Third \xb3",
       "Second"},
      {top + "\xb3" + std::string(20, ' ') + "\xb3\r\n" + top + "\xb3 Later \xb3", "CNFN"},
      {"no box at all", "CNFN"},
      {"\xd5\xcd\xb8\r\n x", "CNFN"},
      {top, "CNFN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(between(page_of(c.text), "<title>", "</title>"), c.title);
  }
}

}  // namespace
}  // namespace talvorin
