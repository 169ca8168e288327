#include "report_engine/band_layout.h"

#include <algorithm>
#include <map>
#include <utility>

#include "report_engine/text_layout.h"

namespace report {

namespace {

constexpr double kTolerance = 1e-6;  // mm
// The templates' places are rounded to 0.1 mm from the report's own unit (about 0.28 mm): an object
// meant to stand right below another may start up to 0.2 mm above the other's end.
constexpr double kRoundingMm = 0.2;

void AddFrame(const Frame& frame, const RectMm& r, std::vector<PreparedLine>& lines) {
  double right = r.left + r.width, bottom = r.top + r.height;
  if (frame.left) lines.push_back({r.left, r.top, r.left, bottom, frame.width});
  if (frame.top) lines.push_back({r.left, r.top, right, r.top, frame.width});
  if (frame.right) lines.push_back({right, r.top, right, bottom, frame.width});
  if (frame.bottom) lines.push_back({r.left, bottom, right, bottom, frame.width});
}

RectMm BoxOf(const TextObject& object, double leftEdge) {
  return {leftEdge + object.left, object.top, object.width, object.height};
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
    boxes.push_back(BoxOf(object, leftEdge));
    if (!object.stretch) continue;
    const RectMm& box = boxes.back();
    double& growth = growths[{box.top, box.top + box.height}];
    const double needed =
        TextHeightMm(printed.back(), object.font, box.width, object.wordWrap, fonts);
    growth = std::max(growth, needed - box.height);
  }
  double total = 0;
  for (const auto& [line, growth] : growths) total += growth;
  // What lies below a grown line moves down by its growth.
  const auto shiftAt = [&growths](double top) {
    double shift = 0;
    for (const auto& [line, growth] : growths)
      if (line.second <= top + kRoundingMm + kTolerance) shift += growth;
    return shift;
  };
  LaidOutBand laid;
  laid.height = band.band->height + total;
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
