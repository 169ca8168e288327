// The rules of a prepared page as few strokes: the frames of neighbouring cells share their sides
// and continue each other's, and a register of thousands of rows would otherwise paint every side
// of every cell on its own.
#pragma once

#include <QLineF>
#include <map>
#include <vector>

#include "report_engine/prepared_report.h"

namespace report {

// The page's rules in layout units (see text_layout.h), by their widths in millimetres. Parallel
// rules within 0.2 mm of each other lie on one line (the first of them); a segment drawn twice is
// drawn once; horizontal segments on one line, and vertical ones on one column, are
// joined where they touch, overlap or leave a gap that the square caps of the pen close anyway
// (no wider than the rule). Slanted rules stay as they are.
std::map<double, std::vector<QLineF>> RuleStrokes(const std::vector<PreparedLine>& lines);
std::map<double, std::vector<QLineF>> RuleStrokes(const PreparedLines& lines);

}  // namespace report
