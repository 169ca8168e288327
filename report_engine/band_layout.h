// One band laid out: its scripts run, its texts printed through their formats, stretching objects
// grown to their texts, frames drawn as lines; positions relative to the band's top.
#pragma once

#include <vector>

#include "report_engine/compiled_template.h"
#include "report_engine/prepared_report.h"
#include "report_engine/report_context.h"
#include "report_engine/text_layout.h"

namespace report {

struct LaidOutBand {
  double height = 0;  // mm, grown when a stretching object needed more room
  std::vector<PreparedText> texts;
  std::vector<PreparedLine> lines;
};

// leftEdge: where the objects' left is measured from (the page's left margin); `fonts`: those of
// the preparation, for measuring stretching objects.
LaidOutBand LayOutBand(const CompiledBand& band, ReportContext& context, double leftEdge,
                       FontBook& fonts);

// Appends the band's items to the page, moved down by top.
void PlaceBand(const LaidOutBand& band, double top, PreparedPage& page);

}  // namespace report
