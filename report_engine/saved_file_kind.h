// Which kind of file the preview's Save writes: the kind the name's extension says, or the kind the
// person chose in the file dialog, whose extension is then added to the name.
#pragma once

#include <QString>

namespace report {

enum class SavedFileKind { Prepared, Pdf };  // .frp, .pdf

struct SaveTarget {
  QString path;
  SavedFileKind kind = SavedFileKind::Prepared;
  bool operator==(const SaveTarget&) const = default;
};

// A name ending in ".pdf" or ".frp" (any letter case) keeps its kind; any other name is written as
// the chosen kind, with that kind's extension added.
SaveTarget ChooseSaveTarget(const QString& path, SavedFileKind chosen);

// The file dialog's filters, and the kind of a chosen filter.
QString SaveFilters();
SavedFileKind KindOfFilter(const QString& filter);

}  // namespace report
