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

// What a layout makes: the band's items, or only its height (a pass whose pages are not kept still
// runs every script and grows every stretching object, but prints and fits nothing else).
enum class BandItems { Kept, HeightOnly };

// Lays bands out one after another, reusing its working memory from band to band.
class BandLayout {
 public:
  // leftEdge: where the objects' left is measured from (the page's left margin); `fonts`: those of
  // the preparation, for measuring stretching objects.
  BandLayout(double leftEdge, FontBook& fonts) : leftEdge_(leftEdge), fonts_(fonts) {}

  // The band laid out into `laid` (its former contents dropped).
  void LayOut(const CompiledBand& band, ReportContext& context, BandItems items, LaidOutBand& laid);

 private:
  struct Growth {
    double top = 0, bottom = 0;  // the line of stretching objects
    double growth = 0;           // by how much it grows
  };
  double& GrowthOf(double top, double bottom);
  double ShiftAt(double top) const;

  double leftEdge_;
  FontBook& fonts_;
  std::vector<std::string> printed_;
  std::vector<Growth>
      growths_;  // ordered by line, as few as the band's lines of stretching objects
};

// Appends the band's items to the page, moved down by top; the band's texts are moved out.
void PlaceBand(LaidOutBand& band, double top, PreparedPage& page);

}  // namespace report
