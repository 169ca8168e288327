// Templates as JSON documents: the form in which templates are written into the program and in
// which "export" writes them as the template file (.frf).
//
// {"format": "bank-report-template", "version": 1, "name": "...", "twoPass": false,
//  "page": {"paperWidth": 210, "paperHeight": 297, "orientation": "portrait" | "landscape",
//           "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
//  "categories": [{"name": "Man", "variables": [{"name": "N_Kard", "default": "0"}]}],
//  "bands": [{"kind": "title" | "pageHeader" | "listHeader" | "dataRow" | "listFooter" | "summary",
//             "height": 6.7, "visibleIf": "bViewMan", "newPageIf": "...", "keepWithFooter": false,
//             "objects": [{"left": 20, "top": 0, "width": 11.1, "height": 6.7, "text": "[LINE#]",
//                          "frame": "box" | {"sides": ["left", "top", "right", "bottom"],
//                                             "width": 0.2},
//                          "font": {"family": "Arial", "size": 8, "bold": false,
//                                   "italic": false, "underline": false},
//                          "align": {"horizontal": "left" | "centre" | "right",
//                                    "vertical": "top" | "middle" | "bottom"},
//                          "wordWrap": true, "stretch": false,
//                          "format": {"kind": "number" | "date", "pattern": "#,##0.00"},
//                          "script": ["SumInHand := SUM(InHand)"]}]}]}
//
// Keys other than place, size, kind and height may be left out and take the defaults of
// template_model.h; an unknown key or a value of the wrong type is an error naming its place.
#pragma once

#include <QByteArray>
#include <string>

#include "report_engine/template_model.h"

namespace report {

// Reads and checks a template (its expressions too); ReportError names the template and the place.
Template TemplateFromJson(const QByteArray& json);
// The full document, every key written, indented.
QByteArray TemplateToJson(const Template& tpl);
// Writes the template document to the file (the template file, .frf), creating or replacing it.
void ExportTemplate(const Template& tpl, const std::string& path);

}  // namespace report
