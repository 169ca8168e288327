// The frames of a table's cells become few strokes that cover exactly what the sides covered.
#include "report_engine/rule_strokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "report_engine/text_layout.h"

namespace {

using report::PreparedLine;

// The four sides of a cell, as the bands lay out a framed object.
void Frame(std::vector<PreparedLine>& lines, double left, double top, double width, double height,
           double rule = 0.2) {
  const double right = left + width, bottom = top + height;
  lines.push_back({left, top, right, top, rule});
  lines.push_back({right, top, right, bottom, rule});
  lines.push_back({right, bottom, left, bottom, rule});  // drawn backwards, as some frames are
  lines.push_back({left, bottom, left, top, rule});
}

// Strokes in millimetres, rounded, in a fixed order, for comparison.
using Stroke = std::tuple<double, double, double, double>;
std::vector<Stroke> InMm(const std::vector<QLineF>& strokes) {
  auto mm = [](double units) { return std::round(units / report::kUnitsPerMm * 1000) / 1000; };
  std::vector<Stroke> out;
  for (const QLineF& s : strokes) out.emplace_back(mm(s.x1()), mm(s.y1()), mm(s.x2()), mm(s.y2()));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RuleStrokes, AGridOfCellsBecomesItsLinesAndColumns) {
  std::vector<PreparedLine> lines;
  // Two rows of three cells; the second column starts 0.1 mm after the first ends, as the
  // templates place neighbouring objects, and the second row repeats the first row's bottom.
  for (double top : {10.0, 15.0}) {
    Frame(lines, 10, top, 20, 5);
    Frame(lines, 30.1, top, 30, 5);
    Frame(lines, 60.1, top, 10, 5);
  }
  const auto strokes = report::RuleStrokes(lines);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(InMm(strokes.at(0.2)), (std::vector<Stroke>{
                                       {10, 10, 10, 20},    // the left edge, both rows
                                       {10, 10, 70.1, 10},  // the top
                                       {10, 15, 70.1, 15},  // between the rows, once
                                       {10, 20, 70.1, 20},  // the bottom
                                       {30, 10, 30, 20},    // the sides 0.1 mm apart: one rule
                                       {60.1, 10, 60.1, 20},
                                       {70.1, 10, 70.1, 20},
                                   }));
}

TEST(RuleStrokes, RulesWithinTwoTenthsOfAMillimetreAreOne) {
  const std::vector<PreparedLine> lines = {
      {0, 32.1, 100, 32.1, 0.2}, {0, 32.2, 100, 32.2, 0.2},    // a tenth apart: one rule
      {0, 41.0, 100, 41.0, 0.2}, {0, 41.25, 100, 41.25, 0.2},  // a quarter apart: two
      {31.0, 0, 31.0, 9, 0.2},   {31.1, 0, 31.1, 9, 0.2},      // the same for columns
  };
  EXPECT_EQ(InMm(report::RuleStrokes(lines).at(0.2)), (std::vector<Stroke>{
                                                          {0, 32.1, 100, 32.1},
                                                          {0, 41, 100, 41},
                                                          {0, 41.25, 100, 41.25},
                                                          {31, 0, 31, 9},
                                                      }));
}

TEST(RuleStrokes, KeepsGapsWiderThanTheRuleWidthsApartAndSlantedRules) {
  const std::vector<PreparedLine> lines = {
      {0, 0, 10, 0, 0.2},  {10.5, 0, 20, 0, 0.2},   // a visible gap: two strokes
      {0, 5, 10, 5, 0.2},  {10.15, 5, 20, 5, 0.2},  // closed by the caps: one
      {0, 9, 10, 9, 0.5},  {10, 9, 20, 9, 0.2},     // other widths are other strokes
      {0, 0, 20, 20, 0.2},                          // slanted
  };
  const auto strokes = report::RuleStrokes(lines);
  EXPECT_EQ(InMm(strokes.at(0.2)), (std::vector<Stroke>{
                                       {0, 0, 10, 0},
                                       {0, 0, 20, 20},
                                       {0, 5, 20, 5},
                                       {10, 9, 20, 9},
                                       {10.5, 0, 20, 0},
                                   }));
  EXPECT_EQ(InMm(strokes.at(0.5)), (std::vector<Stroke>{{0, 9, 10, 9}}));
}

}  // namespace
