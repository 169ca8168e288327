// Writing the engine's JSON files (templates, prepared reports) whole or not at all, and never over
// a file of another kind.
#pragma once

#include <QByteArray>
#include <string>

namespace report {

// ReportError naming the path when the file cannot be written ("Unable to write to") or another
// kind of file stands there.
void WriteJsonFile(const std::string& path, const QByteArray& bytes);

}  // namespace report
