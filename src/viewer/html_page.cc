#include "viewer/html_page.h"

#include "viewer/box_title.h"
#include "viewer/cp437.h"
#include "viewer/vga_palette.h"

namespace talvorin {

namespace {

// The grid is 16 pixels a row, as the VGA font is, and a row is cut at its
// edges: a font's full block is taller than that and would colour the rows
// beside it. The page is dark so that a screen's black stands out, and a
// blink is about twice a second.
constexpr std::string_view kStyle =
    "body{margin:16px;background:#1c2430}"
    "pre{width:80ch;height:400px;overflow:hidden;margin:0 0 16px;padding:0;"
    "background:#000;color:#aaa;white-space:pre;"
    "font:16px/16px \"DejaVu Sans Mono\",\"Liberation Mono\",Consolas,monospace}"
    "i{display:block;height:16px;overflow:hidden;font-style:normal}"
    "b{font-weight:normal}"
    "@keyframes k{50%{color:transparent}}"
    "@media print{body{background:none}"
    "pre{break-inside:avoid;print-color-adjust:exact;-webkit-print-color-adjust:exact}}"
    "@media (prefers-reduced-motion:reduce){b{animation:none!important}}";

constexpr char kHexDigits[] = "0123456789ABCDEF";

void append_hex_byte(std::string& out, uint8_t value) {
  out += kHexDigits[value >> 4];
  out += kHexDigits[value & 0x0F];
}

// The VGA levels are 00, 55, AA and FF: three digits say them.
void append_color(std::string& out, int color) {
  const Rgb& rgb = kVgaPalette[color];
  out += '#';
  for (uint8_t level : {rgb.red, rgb.green, rgb.blue})
    out += static_cast<char>(kHexDigits[level & 0x0F] | 0x20);
}

// The colours of an attribute as a screen reads them, one style each: the
// top bit a blink (class x), or with iCE colours a bright background (y).
struct Style {
  Attribute attribute;
  bool ice_colors;
};

int style_number(Style style) {
  return style.attribute | (style.ice_colors && style.attribute >= 0x80 ? 0x100 : 0);
}

void append_class(std::string& out, Style style) {
  out += style_number(style) > 0xFF ? 'y' : 'x';
  append_hex_byte(out, style.attribute);
}

void append_attribute_style(std::string& out, Style style) {
  const Attribute attribute = style.attribute;
  out += '.';
  append_class(out, style);
  out += "{color:";
  append_color(out, foreground_of(attribute));
  if (background_of(attribute, style.ice_colors) != 0) {
    out += ";background:";
    append_color(out, background_of(attribute, style.ice_colors));
  }
  if (blinks(attribute, style.ice_colors)) out += ";animation:k 1.07s step-end infinite";
  out += '}';
}

void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

// The colours a run starting at column takes: a run of blanks takes those
// of the text that follows it on the same background, so both are one run.
Attribute run_attribute(const Screen& screen, int row, int column, int columns) {
  const Attribute first = screen.at(row, column).attribute;
  const bool ice = screen.ice_colors;
  for (int i = column; i < columns; ++i) {
    const Cell& cell = screen.at(row, i);
    if (!shows_blank(cell)) {
      return background_of(cell.attribute, ice) == background_of(first, ice) ? cell.attribute
                                                                             : first;
    }
  }
  return first;
}

}  // namespace

HtmlPage::HtmlPage(std::string_view file_name) : file_name_(file_name) {}

void HtmlPage::find_title(const Screen& screen) {
  if (!box_title_) box_title_ = box_title(screen);
}

void HtmlPage::add_screen(const Screen& screen) {
  ++screens_;
  body_ += "<pre id=s";
  body_ += std::to_string(screens_);
  body_ += '>';
  const int rows = used_rows(screen);
  for (int row = 0; row < rows; ++row) {
    body_ += "<i>";
    add_row(screen, row);
    body_ += "</i>";
  }
  body_ += "</pre>\n";
}

void HtmlPage::add_row(const Screen& screen, int row) {
  const int columns = used_columns(screen, row);
  Attribute current = kLightGreyOnBlack;
  for (int column = 0; column < columns; ++column) {
    const Cell& cell = screen.at(row, column);
    if (!looks_alike(current, cell, screen.ice_colors)) {
      if (current != kLightGreyOnBlack) body_ += "</b>";
      current = run_attribute(screen, row, column, columns);
      if (current != kLightGreyOnBlack) {
        const Style style{current, screen.ice_colors};
        used_.set(style_number(style));
        body_ += "<b class=";
        append_class(body_, style);
        body_ += '>';
      }
    }
    switch (cell.character) {
      case '<':
      case '>':
      case '&':
        append_escaped(body_, std::string_view(reinterpret_cast<const char*>(&cell.character), 1));
        break;
      default:
        body_ += cp437_utf8(cell.character);
    }
  }
  if (current != kLightGreyOnBlack) body_ += "</b>";
}

std::string HtmlPage::finish() const {
  std::string page = "<!DOCTYPE html>\n<html lang=en>\n<head>\n<meta charset=utf-8>\n<title>";
  append_escaped(page, box_title_ && !box_title_->empty() ? *box_title_ : file_name_);
  page += "</title>\n<style>";
  page += kStyle;
  for (int number = 0; number < static_cast<int>(used_.size()); ++number) {
    if (used_.test(number)) {
      append_attribute_style(page, Style{static_cast<Attribute>(number & 0xFF), number > 0xFF});
    }
  }
  page += "</style>\n</head>\n<body>\n";
  page += body_;
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace talvorin
