#include "report_engine/rule_strokes.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "report_engine/text_layout.h"

namespace report {
namespace {

// A horizontal or vertical segment as its line's position and the span along it.
struct Run {
  double across = 0;
  double from = 0, to = 0;
  auto operator<=>(const Run&) const = default;
};

// Joins the runs of one direction whose spans meet within `gap`.
std::vector<Run> Joined(std::vector<Run> runs, double gap) {
  std::sort(runs.begin(), runs.end());
  std::vector<Run> joined;
  for (const Run& run : runs) {
    if (!joined.empty() && joined.back().across == run.across &&
        run.from <= joined.back().to + gap) {
      joined.back().to = std::max(joined.back().to, run.to);
      continue;
    }
    joined.push_back(run);
  }
  return joined;
}

// Rules within this distance of each other are one rule: the templates' places are rounded to
// 0.1 mm from the report's own unit, so the sides that neighbouring frames share may come out a
// tenth apart, and would print as one thick double line.
constexpr double kOneRuleMm = 0.2;

// Moves each run onto the first of the lines within kOneRuleMm before it.
void MergeNearLines(std::vector<Run>& runs) {
  std::vector<double> places;
  places.reserve(runs.size());
  for (const Run& run : runs) places.push_back(run.across);
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  std::vector<double> onto(places.size());
  double first = 0;
  for (size_t i = 0; i < places.size(); ++i) {
    if (i == 0 || places[i] - first > kOneRuleMm * kUnitsPerMm + 1e-6) first = places[i];
    onto[i] = first;
  }
  for (Run& run : runs) {
    const auto at = std::lower_bound(places.begin(), places.end(), run.across);
    run.across = onto[static_cast<size_t>(at - places.begin())];
  }
}

std::vector<QLineF> StrokesOfWidth(const std::vector<QLineF>& segments, double widthUnits) {
  std::vector<Run> horizontal, vertical;
  std::vector<QLineF> strokes;
  for (const QLineF& s : segments) {
    if (s.y1() == s.y2())
      horizontal.push_back({s.y1(), std::min(s.x1(), s.x2()), std::max(s.x1(), s.x2())});
    else if (s.x1() == s.x2())
      vertical.push_back({s.x1(), std::min(s.y1(), s.y2()), std::max(s.y1(), s.y2())});
    else
      strokes.push_back(s);
  }
  MergeNearLines(horizontal);
  MergeNearLines(vertical);
  for (const Run& r : Joined(std::move(horizontal), widthUnits))
    strokes.emplace_back(r.from, r.across, r.to, r.across);
  for (const Run& r : Joined(std::move(vertical), widthUnits))
    strokes.emplace_back(r.across, r.from, r.across, r.to);
  return strokes;
}

template <typename Lines>
std::map<double, std::vector<QLineF>> StrokesOf(const Lines& lines) {
  std::map<double, std::vector<QLineF>> byWidth;
  for (const PreparedLine& line : lines)
    byWidth[line.width].emplace_back(line.x1 * kUnitsPerMm, line.y1 * kUnitsPerMm,
                                     line.x2 * kUnitsPerMm, line.y2 * kUnitsPerMm);
  for (auto& [width, segments] : byWidth) segments = StrokesOfWidth(segments, width * kUnitsPerMm);
  return byWidth;
}

}  // namespace

std::map<double, std::vector<QLineF>> RuleStrokes(const std::vector<PreparedLine>& lines) {
  return StrokesOf(lines);
}

std::map<double, std::vector<QLineF>> RuleStrokes(const PreparedLines& lines) {
  return StrokesOf(lines);
}

}  // namespace report
