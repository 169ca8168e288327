// Prepared pages: what a report looks like once laid out, as a device-independent list of texts and
// lines per page (millimetres from the paper's top-left corner), ready to paint, save or search.
#pragma once

#include <string>
#include <vector>

#include "report_engine/prepared_lines.h"
#include "report_engine/template_model.h"

namespace report {

struct RectMm {
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const RectMm&) const = default;
};

struct PreparedText {
  RectMm rect;       // the object's box; the text sits inside its inner margin
  std::string text;  // "\n" breaks a line
  TextFont font;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wordWrap = true;
  bool operator==(const PreparedText&) const = default;
};

struct PreparedPage {
  double width = 210, height = 297;  // mm, as the page is read (landscape: wider than high)
  std::vector<PreparedText> texts;
  PreparedLines lines;
  bool operator==(const PreparedPage&) const = default;
};

struct PreparedReport {
  std::vector<PreparedPage> pages;
  bool operator==(const PreparedReport&) const = default;
};

}  // namespace report
