/*
 * LayOut makes two passes over the band's objects. The first runs each script, prints the text and
 * records, for each distinct top-and-bottom line of stretching objects, the largest growth its
 * texts need. The second runs only when items are kept: it builds rectangles, stretches them,
 * shifts everything below a grown line down by its growth, and emits frames and texts. PlaceBand
 * then moves the result onto a page.
 */
#include "report_engine/band_layout.h"

#include <algorithm>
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

}  // namespace

// Keeps growths_ sorted by (top, bottom), inserting a zero entry for a new line; the returned
// reference holds only until the next insertion.
double& BandLayout::GrowthOf(double top, double bottom) {
  const auto before = [](const Growth& g, std::pair<double, double> line) {
    return std::pair(g.top, g.bottom) < line;
  };
  auto at = std::lower_bound(growths_.begin(), growths_.end(), std::pair(top, bottom), before);
  if (at == growths_.end() || at->top != top || at->bottom != bottom)
    at = growths_.insert(at, Growth{top, bottom, 0});
  return at->growth;
}

// What lies below a grown line moves down by its growth.
double BandLayout::ShiftAt(double top) const {
  double shift = 0;
  for (const Growth& g : growths_)
    if (g.bottom <= top + kRoundingMm + kTolerance) shift += g.growth;
  return shift;
}

void BandLayout::LayOut(const CompiledBand& band, ReportContext& context, BandItems items,
                        LaidOutBand& laid) {
  const bool keep = items == BandItems::Kept;
  printed_.resize(band.objects.size());
  growths_.clear();
  for (size_t i = 0; i < band.objects.size(); ++i) {
    const CompiledObject& entry = band.objects[i];
    // Scripts run in object order even when only the height is wanted, so later objects see the
    // variables earlier ones set.
    context.RunScript(entry.script);
    const TextObject& object = *entry.object;
    printed_[i].clear();
    if (!keep && !object.stretch) continue;
    entry.memo.PrintInto(printed_[i], context, object.format);
    if (!object.stretch) continue;
    double& growth = GrowthOf(object.top, object.top + object.height);
    const double needed =
        TextHeightMm(printed_[i], object.font, object.width, object.wordWrap, fonts_);
    growth = std::max(growth, needed - object.height);
  }
  double total = 0;
  // Every line's growth is added, whether or not the lines stand beside each other.
  for (const Growth& g : growths_) total += g.growth;
  laid.height = band.band->height + total;
  laid.texts.clear();
  laid.lines.clear();
  if (!keep) return;
  for (size_t i = 0; i < band.objects.size(); ++i) {
    const TextObject& object = *band.objects[i].object;
    RectMm rect{leftEdge_ + object.left, object.top, object.width, object.height};
    if (object.stretch) rect.height += GrowthOf(rect.top, rect.top + rect.height);
    rect.top += ShiftAt(object.top);
    AddFrame(object.frame, rect, laid.lines);
    // Frames are drawn even for an empty text.
    if (printed_[i].empty()) continue;
    PreparedText& text = laid.texts.emplace_back(PreparedText{
        rect, std::move(printed_[i]), object.font, object.hAlign, object.vAlign, object.wordWrap});
    // Stretching texts already have room; fixed ones are fitted into their box.
    if (!object.stretch) FitIntoBox(text, fonts_);
  }
}

void PlaceBand(LaidOutBand& band, double top, PreparedPage& page) {
  for (PreparedText& text : band.texts) {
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
