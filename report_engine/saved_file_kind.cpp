/*
 * Decides which path and kind of file a save writes: a .pdf or .frp ending wins over the dialog's
 * choice, and the dialog's two filter texts map back to a kind by exact comparison.
 */
#include "report_engine/saved_file_kind.h"

namespace report {
namespace {

const QString kPreparedFilter = QStringLiteral("Подготовленный отчет (*.frp)");
const QString kPdfFilter = QStringLiteral("Документ PDF (*.pdf)");

}  // namespace

SaveTarget ChooseSaveTarget(const QString& path, SavedFileKind chosen) {
  if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return {path, SavedFileKind::Pdf};
  if (path.endsWith(QStringLiteral(".frp"), Qt::CaseInsensitive))
    return {path, SavedFileKind::Prepared};
  return {path + (chosen == SavedFileKind::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".frp")),
          chosen};
}

QString SaveFilters() {
  return kPreparedFilter + QStringLiteral(";;") + kPdfFilter;
}

SavedFileKind KindOfFilter(const QString& filter) {
  // Any text but the PDF filter, an empty one included, gives Prepared.
  return filter == kPdfFilter ? SavedFileKind::Pdf : SavedFileKind::Prepared;
}

}  // namespace report
