// Painting prepared pages on any Qt device: a widget, a printer, a PDF file.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <string>

#include "report_engine/prepared_report.h"

namespace report {

// Paints the page with its top-left corner at the painter's origin, pixelsPerMm device pixels to
// the millimetre (the caller fills the paper's background).
void PaintPage(QPainter& painter, const PreparedPage& page, double pixelsPerMm);

// Writes every page into a PDF file, each at its own paper size, whole or not at all; a file of
// another kind at the path is never replaced. The engine writes the document itself
// (pdf_document.h), or lets Qt's writer paint it when a font cannot be embedded otherwise.
// ReportError naming the path when the file cannot be written ("Unable to write to") or may not be
// replaced.
void WritePdf(const PreparedReport& report, const std::string& path);
// The document as Qt's own PDF writer paints it. ReportError when it cannot.
std::string QtPdfBytes(const PreparedReport& report);
inline constexpr const char* kPdfCreator = "bank report engine";
// The check WritePdf makes first, for a caller that wants to know before it starts; it changes
// nothing on disk. ReportError as WritePdf.
void EnsurePdfWritable(const std::string& path);

// Where a printer puts the pages: x' = offset + scale * x, in millimetres from the paper's corner.
struct PrintPlacement {
  double scale = 1;
  double offsetX = 0, offsetY = 0;
  bool operator==(const PrintPlacement&) const = default;
};

// The placement that keeps everything printed on the pages inside the printer's printable area
// (the paper less the printer's unprintable margins, in millimetres): where it lies already, the
// pages print as they are; otherwise they move in, and shrink only when they must.
PrintPlacement PlaceOnPrinter(const PreparedReport& report, const QMarginsF& unprintableMm);

// Prints every page on the printer (already set up, e.g. by the print dialog), placed by
// PlaceOnPrinter within the printer's printable area. A PDF stays full-page (WritePdf).
void PrintReport(const PreparedReport& report, QPrinter& printer);

}  // namespace report
