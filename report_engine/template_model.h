// A report template as data: the page, the bands in their kinds, the text objects with place, size
// (millimetres), frame, font, alignment, wrap and stretching, and the template's own variables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report_engine/display_format.h"

namespace report {

enum class Orientation { Portrait, Landscape };

struct Margins {
  double left = 0, top = 0, right = 0, bottom = 0;  // mm
  bool operator==(const Margins&) const = default;
};

struct Page {
  double paperWidth = 210, paperHeight = 297;  // mm, as the paper stands in portrait
  Orientation orientation = Orientation::Portrait;
  Margins margins;

  double Width() const { return orientation == Orientation::Portrait ? paperWidth : paperHeight; }
  double Height() const { return orientation == Orientation::Portrait ? paperHeight : paperWidth; }
  bool operator==(const Page&) const = default;
};

struct Frame {
  bool left = false, top = false, right = false, bottom = false;
  double width = 0.2;  // mm, a thin line
  bool Any() const { return left || top || right || bottom; }
  bool operator==(const Frame&) const = default;
};

struct TextFont {
  std::string family = "Arial";
  double size = 10;  // points
  bool bold = false, italic = false, underline = false;
  bool operator==(const TextFont&) const = default;
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextObject {
  double left = 0, top = 0, width = 0, height = 0;  // mm; left from the page, top from the band
  // Literal text with "[...]" expressions; "\n" breaks a line.
  std::string text;
  Frame frame;
  TextFont font;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wordWrap = true;
  // Grows downwards when its text needs more lines; the stretching objects of its line (same top
  // and height) grow by the same amount, whatever lies below the line moves down, and the band
  // grows with it. A text that does not stretch keeps its box and is fitted into it (FitIntoBox).
  bool stretch = false;
  DisplayFormat format;
  // "Name := expression" lines run when the object is laid out, before its text; the names are
  // variables of this preparation (kept from the first pass into the second).
  std::vector<std::string> script;
  bool operator==(const TextObject&) const = default;
};

enum class BandKind { Title, PageHeader, ListHeader, DataRow, ListFooter, Summary };

struct Band {
  BandKind kind = BandKind::DataRow;
  double height = 0;  // mm
  // Expression; the band is laid out only when it is true (empty: always). A hidden data row
  // takes no space, no row number and no part in the totals.
  std::string visibleIf;
  // Expression evaluated before the band is laid out; true starts a new page first.
  std::string newPageIf;
  // Data row only: the last shown row is kept on one page with the list footer and the summary.
  bool keepWithFooter = false;
  std::vector<TextObject> objects;
  bool operator==(const Band&) const = default;
};

struct VariableDecl {
  std::string name;
  std::string defaultExpression;  // empty: the empty text
  bool operator==(const VariableDecl&) const = default;
};

struct VariableCategory {
  std::string name;
  std::vector<VariableDecl> variables;
  bool operator==(const VariableCategory&) const = default;
};

struct Template {
  std::string name;
  Page page;
  // Two passes: the first lays out everything without keeping pages, so that what its scripts
  // store (totals, counts) is known to the title of the second.
  bool twoPass = false;
  std::vector<Band> bands;  // at most one band of each kind
  std::vector<VariableCategory> categories;

  const Band* FindBand(BandKind kind) const {
    for (const Band& band : bands) {
      if (band.kind == kind) return &band;
    }
    return nullptr;
  }
  // The template's declaration of a variable, by name in any letter case.
  const VariableDecl* FindVariable(const std::string& name) const;
  bool operator==(const Template&) const = default;
};

}  // namespace report
