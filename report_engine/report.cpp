/*
 * Forwards a report object's calls to the units that do the work: the JSON reader for the
 * template, preparation with the kept setup, and the file, PDF and preview functions for the pages
 * kept from the last Prepare.
 */
#include "report_engine/report.h"

#include "report_engine/frp_file.h"
#include "report_engine/painting.h"
#include "report_engine/preparation.h"
#include "report_engine/template_json.h"

namespace report {

Report Report::FromJson(const QByteArray& json) {
  return Report(TemplateFromJson(json));
}

const PreparedReport& Report::Prepare() {
  prepared_ = PrepareReport(tpl_, setup_);
  return prepared_;
}

void Report::ExportTemplate(const std::string& path) const {
  report::ExportTemplate(tpl_, path);
}

void Report::SavePrepared(const std::string& path) const {
  report::SavePrepared(prepared_, path);
}

void Report::SavePdf(const std::string& path) const {
  WritePdf(prepared_, path);
}

void Report::ShowReport(QWidget* parent, const PreviewOptions& options) {
  Prepare();
  ShowPreparedReport(parent, options);
}

void Report::ShowPreparedReport(QWidget* parent, const PreviewOptions& options) const {
  // The window receives a copy of the kept pages, so opening a file in it leaves prepared_
  // unchanged; exec blocks until the window closes.
  PreviewWindow window(prepared_, options, parent);
  window.exec();
}

}  // namespace report
