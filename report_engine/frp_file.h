// The prepared-report file (.frp): the prepared pages as a JSON document, written by the program
// for the viewer and read back by the viewer and the preview window's "open".
#pragma once

#include <QByteArray>
#include <string>

#include "report_engine/prepared_report.h"

namespace report {

QByteArray PreparedToJson(const PreparedReport& report);
// ReportError naming what is wrong when the document is not a complete prepared report.
PreparedReport PreparedFromJson(const QByteArray& json);

// Creates or replaces the file; ReportError "Unable to write to <path>" when it cannot.
void SavePrepared(const PreparedReport& report, const std::string& path);
// ReportError naming the file when it cannot be read or is damaged.
PreparedReport LoadPrepared(const std::string& path);

}  // namespace report
