/*
 * Draws prepared pages, measured in millimetres, on any QPainter device by way of that device's
 * pixels per millimetre, and builds the PDF and printer output on this. WritePdf checks the target
 * first. It prefers the engine's own PDF writer and falls back to QPdfWriter only when that writer
 * returns nothing. Printing sets each paper's layout and moves or shrinks the pages by
 * PlaceOnPrinter's placement.
 */
#include "report_engine/painting.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>

#include "platform/files.h"
#include "platform/io_error.h"

#include "report_engine/pdf_document.h"
#include "report_engine/report_error.h"
#include "report_engine/rule_strokes.h"
#include "report_engine/text_layout.h"

namespace report {

namespace {

QPageLayout LayoutOf(const PreparedPage& page) {
  // Qt takes the paper's size upright, with the orientation given apart: a 297 × 210 mm page
  // becomes a 210 × 297 size in landscape. A square page counts as portrait.
  bool landscape = page.width > page.height;
  QSizeF portrait = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
  return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PaintPages(const PreparedReport& report, QPagedPaintDevice& device, QPainter& painter,
                double pixelsPerMm, const PrintPlacement& placement = {}) {
  for (size_t i = 0; i < report.pages.size(); ++i) {
    // The caller sets the first page's layout before the painter begins. Each later page sets its
    // own before newPage, so mixed paper sizes each print at their own size.
    if (i > 0) {
      device.setPageLayout(LayoutOf(report.pages[i]));
      device.newPage();
    }
    painter.save();
    // The offset is converted at the unscaled pixelsPerMm, while the page is drawn at pixelsPerMm
    // × scale, which gives x' = offset + scale × x.
    painter.translate(placement.offsetX * pixelsPerMm, placement.offsetY * pixelsPerMm);
    PaintPage(painter, report.pages[i], pixelsPerMm * placement.scale);
    painter.restore();
  }
}

// Everything printed on the pages, in millimetres from the paper's corner; empty for blank pages.
QRectF PrintedBox(const PreparedReport& report) {
  QRectF box;
  for (const PreparedPage& page : report.pages) {
    for (const PreparedText& text : page.texts)
      box |= QRectF(text.rect.left, text.rect.top, text.rect.width, text.rect.height);
    for (const PreparedLine& line : page.lines) {
      // A line reaches half its width past its ends and its axis: a 0.5 mm line from (10, 20) to
      // (100, 20) adds 9.75–100.25 by 19.75–20.25.
      const double half = line.width / 2;
      box |= QRectF(QPointF(std::min(line.x1, line.x2) - half, std::min(line.y1, line.y2) - half),
                    QPointF(std::max(line.x1, line.x2) + half, std::max(line.y1, line.y2) + half));
    }
  }
  return box;
}

// The start of a span of `length` scaled from `from`, moved the least to lie within [low, high].
double PlacedStart(double from, double length, double low, double high) {
  // A span longer than the range starts at low.
  return std::max(low, std::min(from, high - length));
}

}  // namespace

void PaintPage(QPainter& painter, const PreparedPage& page, double pixelsPerMm) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // From here on the painter works in layout units, kUnitsPerMm to the millimetre; the rule widths
  // below are converted to these units.
  painter.scale(pixelsPerMm / kUnitsPerMm, pixelsPerMm / kUnitsPerMm);
  for (const auto& [width, segments] : RuleStrokes(page.lines)) {
    painter.setPen(QPen(Qt::black, width * kUnitsPerMm, Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(segments.data(), static_cast<int>(segments.size()));
  }
  FontBook fonts;
  for (const PreparedText& text : page.texts) DrawText(painter, text, fonts);
  painter.restore();
}

namespace {

const platform::FileKind kPdfDocument{
    "PDF-документ", [](std::string_view head) { return head.starts_with("%PDF-"); }};

}  // namespace

void EnsurePdfWritable(const std::string& path) {
  try {
    platform::CheckReplaceable(path, kPdfDocument);
  } catch (const platform::IoError& error) {
    throw ReportError(error.what());
  }
}

std::string QtPdfBytes(const PreparedReport& report) {
  QBuffer file;
  file.open(QIODevice::WriteOnly);
  bool painted = false;
  {
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setCreator(QString::fromStdString(kPdfCreator));
    if (!report.pages.empty()) writer.setPageLayout(LayoutOf(report.pages.front()));
    QPainter painter;
    if (painter.begin(&writer)) {
      // At 1200 dots per inch this is 1200 / 25.4 ≈ 47.24 pixels per millimetre.
      PaintPages(report, writer, painter, writer.resolution() / 25.4);
      painted = painter.end();
    }
  }
  // The writer, which paints into the buffer, is destroyed before the buffer is closed and read.
  // painted is true only when the painter both began and ended.
  file.close();
  if (!painted) throw ReportError("The PDF could not be painted");
  return std::string(file.data().constData(), static_cast<size_t>(file.data().size()));
}

void WritePdf(const PreparedReport& report, const std::string& path) {
  // Made in memory and written whole under a temporary name: a PDF cut short by a full disk or
  // a killed run never passes for a printed form, and a file of another kind (a table named by a
  // slip) is never replaced.
  EnsurePdfWritable(path);
  // PdfDocument returns nothing when a font face has no TrueType outlines to subset; only then is
  // Qt's writer used.
  std::optional<std::string> bytes = PdfDocument(report, kPdfCreator);
  try {
    if (!bytes) bytes = QtPdfBytes(report);  // a font the engine cannot embed itself
  } catch (const ReportError&) {
    throw ReportError("Unable to write to " + path);
  }
  try {
    platform::WriteFileOfKind(path, *bytes, kPdfDocument);
  } catch (const platform::IoError& error) {
    throw ReportError(error.what());
  }
}

PrintPlacement PlaceOnPrinter(const PreparedReport& report, const QMarginsF& unprintableMm) {
  const QRectF printed = PrintedBox(report);
  if (report.pages.empty() || printed.isEmpty()) return {};
  // The first page's paper stands for every page, while the printed box covers all pages.
  const PreparedPage& paper = report.pages.front();
  const QRectF printable = QRectF(0, 0, paper.width, paper.height) - unprintableMm;
  if (printable.contains(printed)) return {};
  PrintPlacement placement;
  placement.scale =
      std::min({1.0, printable.width() / printed.width(), printable.height() / printed.height()});
  const double s = placement.scale;
  placement.offsetX =
      PlacedStart(s * printed.left(), s * printed.width(), printable.left(), printable.right()) -
      s * printed.left();
  placement.offsetY =
      PlacedStart(s * printed.top(), s * printed.height(), printable.top(), printable.bottom()) -
      s * printed.top();
  return placement;
}

void PrintReport(const PreparedReport& report, QPrinter& printer) {
  // Full-page mode puts the painter's origin at the paper's corner, as the page coordinates
  // assume. The unprintable margins are then left to the placement, read in millimetres from the
  // layout.
  printer.setFullPage(true);
  if (!report.pages.empty()) printer.setPageLayout(LayoutOf(report.pages.front()));
  QPageLayout inMm = printer.pageLayout();
  inMm.setUnits(QPageLayout::Millimeter);
  QPainter painter;
  if (!painter.begin(&printer)) throw ReportError("The printer cannot be opened");
  PaintPages(report, printer, painter, printer.resolution() / 25.4,
             PlaceOnPrinter(report, inMm.minimumMargins()));
  painter.end();
}

}  // namespace report
