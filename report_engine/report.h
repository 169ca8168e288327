// A report object of the program: one template, the data link and the answers the program gives
// (fields of other tables, user functions, progress), and the prepared pages it keeps. This is the
// face of the engine that the report module uses; the units it brings together are:
//   template_model.h, template_json.h - templates as data and their JSON (.frf) form
//   variable_store.h                  - the program's report variables (GlobalVariables())
//   data_link.h                       - rows, fields and the per-row hooks
//   expression.h, memo.h              - "[...]" expressions and the texts holding them
//   display_format.h                  - number and date display formats
//   preparation.h                     - banded layout into pages
//   prepared_report.h, frp_file.h     - prepared pages and the prepared-report file (.frp)
//   painting.h, preview_window.h      - screen, printer, PDF and the preview window
#pragma once

#include <QWidget>
#include <string>
#include <utility>

#include "report_engine/prepare_setup.h"
#include "report_engine/prepared_report.h"
#include "report_engine/preview_window.h"
#include "report_engine/template_model.h"

namespace report {

class Report {
 public:
  explicit Report(Template tpl) : tpl_(std::move(tpl)) {}
  // The template from its JSON document (checked; ReportError when faulty).
  static Report FromJson(const QByteArray& json);

  const Template& GetTemplate() const { return tpl_; }

  void SetDataLink(DataLink* link) { setup_.dataLink = link; }
  void AddFieldSource(FieldSource source) { setup_.fieldSources.push_back(std::move(source)); }
  void SetUserFunction(UserFunction function) { setup_.userFunction = std::move(function); }
  void SetProgress(ProgressCallback progress) { setup_.progress = std::move(progress); }
  // The store the names are looked up in; GlobalVariables() unless set.
  void SetVariables(VariableStore& store) { setup_.variables = &store; }

  // Lays the report out (one or two passes), keeps the pages and returns them.
  const PreparedReport& Prepare();
  const PreparedReport& Prepared() const { return prepared_; }
  // Hands the kept pages over to a caller that outlives the report; none are kept afterwards.
  PreparedReport ReleasePrepared() { return std::exchange(prepared_, {}); }

  // The template file (.frf): the template's JSON document.
  void ExportTemplate(const std::string& path) const;
  // The kept pages as a prepared-report file (.frp) or a PDF.
  void SavePrepared(const std::string& path) const;
  void SavePdf(const std::string& path) const;

  // Prepares the report once more and shows it in the modal preview window.
  void ShowReport(QWidget* parent, const PreviewOptions& options = {});
  // Shows the kept pages without preparing again.
  void ShowPreparedReport(QWidget* parent, const PreviewOptions& options = {}) const;

 private:
  Template tpl_;
  PrepareSetup setup_;
  PreparedReport prepared_;
};

}  // namespace report
