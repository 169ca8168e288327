#include "report_engine/band_layout.h"

#include <algorithm>
#include <map>
#include <utility>

#include "report_engine/report_units.h"
#include "report_engine/text_layout.h"

namespace report {

namespace {

constexpr double kTolerance = 1e-6;  // mm

void AddFrame(const Frame& frame, const RectMm& r, std::vector<PreparedLine>& lines) {
  double right = r.left + r.width, bottom = r.top + r.height;
  if (frame.left) lines.push_back({r.left, r.top, r.left, bottom, frame.width});
  if (frame.top) lines.push_back({r.left, r.top, right, r.top, frame.width});
  if (frame.right) lines.push_back({right, r.top, right, bottom, frame.width});
  if (frame.bottom) lines.push_back({r.left, bottom, right, bottom, frame.width});
}

// The object's box on the report's unit, edges rounded where they lie, so that neighbours that
// share an edge keep sharing it.
RectMm SnappedBox(const TextObject& object, double leftEdge) {
  const double left = SnapMm(leftEdge + object.left), top = SnapMm(object.top);
  return {left, top, SnapMm(leftEdge + object.left + object.width) - left,
          SnapMm(object.top + object.height) - top};
}

}  // namespace

LaidOutBand LayOutBand(const CompiledBand& band, ReportContext& context, double leftEdge,
                       FontBook& fonts) {
  std::vector<std::string> printed;
  std::vector<RectMm> boxes;
  // The lines of stretching objects (their top and bottom) with the growth each needs.
  std::map<std::pair<double, double>, double> growths;
  for (const CompiledObject& entry : band.objects) {
    context.RunScript(entry.script);
    printed.push_back(entry.memo.Print(context, entry.object->format));
    const TextObject& object = *entry.object;
    boxes.push_back(SnappedBox(object, leftEdge));
    if (!object.stretch) continue;
    const RectMm& box = boxes.back();
    double& growth = growths[{box.top, box.top + box.height}];
    const double needed =
        TextHeightMm(printed.back(), object.font, box.width, object.wordWrap, fonts);
    growth = std::max(growth, needed - box.height);
  }
  double total = 0;
  for (auto& [line, growth] : growths) total += growth = growth > kTolerance ? SnapUpMm(growth) : 0;
  // What lies below a grown line moves down by its growth.
  const auto shiftAt = [&growths](double top) {
    double shift = 0;
    for (const auto& [line, growth] : growths)
      if (line.second <= top + kTolerance) shift += growth;
    return shift;
  };
  LaidOutBand laid;
  laid.height = SnapMm(band.band->height) + total;
  for (size_t i = 0; i < band.objects.size(); ++i) {
    const TextObject& object = *band.objects[i].object;
    RectMm rect = boxes[i];
    if (object.stretch) rect.height += growths[{rect.top, rect.top + rect.height}];
    rect.top += shiftAt(boxes[i].top);
    AddFrame(object.frame, rect, laid.lines);
    if (printed[i].empty()) continue;
    PreparedText text{rect,          std::move(printed[i]), object.font,
                      object.hAlign, object.vAlign,         object.wordWrap};
    if (!object.stretch) FitIntoBox(text, fonts);
    laid.texts.push_back(std::move(text));
  }
  return laid;
}

void PlaceBand(const LaidOutBand& band, double top, PreparedPage& page) {
  top = SnapMm(top);
  for (PreparedText text : band.texts) {
    text.rect.top += top;
    page.texts.push_back(std::move(text));
  }
  for (PreparedLine line : band.lines) {
    line.y1 += top;
    line.y2 += top;
    page.lines.push_back(line);
  }
}

}  // namespace report
