#include "report_engine/band_layout.h"

#include <algorithm>

#include "report_engine/text_layout.h"

namespace report {

namespace {

void AddFrame(const Frame& frame, const RectMm& r, std::vector<PreparedLine>& lines) {
  double right = r.left + r.width, bottom = r.top + r.height;
  if (frame.left) lines.push_back({r.left, r.top, r.left, bottom, frame.width});
  if (frame.top) lines.push_back({r.left, r.top, right, r.top, frame.width});
  if (frame.right) lines.push_back({right, r.top, right, bottom, frame.width});
  if (frame.bottom) lines.push_back({r.left, bottom, right, bottom, frame.width});
}

}  // namespace

LaidOutBand LayOutBand(const CompiledBand& band, ReportContext& context, double leftEdge,
                       FontBook& fonts) {
  std::vector<std::string> printed;
  double growth = 0;
  for (const CompiledObject& entry : band.objects) {
    context.RunScript(entry.script);
    printed.push_back(entry.memo.Print(context, entry.object->format));
    const TextObject& object = *entry.object;
    if (!object.stretch) continue;
    double needed = TextHeightMm(printed.back(), object.font, object.width, object.wordWrap, fonts);
    growth = std::max(growth, needed - object.height);
  }
  LaidOutBand laid;
  laid.height = band.band->height + growth;
  for (size_t i = 0; i < band.objects.size(); ++i) {
    const TextObject& object = *band.objects[i].object;
    RectMm rect{leftEdge + object.left, object.top, object.width,
                object.height + (object.stretch ? growth : 0)};
    AddFrame(object.frame, rect, laid.lines);
    if (printed[i].empty()) continue;
    laid.texts.push_back(
        {rect, std::move(printed[i]), object.font, object.hAlign, object.vAlign, object.wordWrap});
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
