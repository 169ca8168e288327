// The report's own unit of places and sizes, 1/91.6256 inch (about 0.277 mm). The templates give
// their places rounded to 0.1 mm; laid out on this unit again, frames that meant to share an edge
// share it exactly instead of printing as two rules a tenth of a millimetre apart.
#pragma once

#include <cmath>

namespace report {

inline constexpr double kReportUnitMm = 25.4 / 91.6256;

// The nearest place on the report's unit.
inline double SnapMm(double mm) {
  return std::round(mm / kReportUnitMm) * kReportUnitMm;
}

// The smallest whole number of units that holds the length (a growth must not fall short).
inline double SnapUpMm(double mm) {
  return std::ceil(mm / kReportUnitMm - 1e-6) * kReportUnitMm;
}

}  // namespace report
