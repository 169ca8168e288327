// Prepared pages as a PDF document of the engine's own making: each text as the glyphs Qt's layout
// gives it (text_layout.h), one line at a time, in its fonts embedded as subsets with the
// characters of every glyph for search and copying; the rules as strokes (rule_strokes.h). It draws
// what painting on a Qt device draws, in the same places.
#pragma once

#include <optional>
#include <string>

#include "report_engine/prepared_report.h"

namespace report {

// The document's bytes; nothing when a font of the texts cannot be embedded (it has no TrueType
// outlines), for the caller to let Qt write the document instead.
std::optional<std::string> PdfDocument(const PreparedReport& report, const std::string& creator);

}  // namespace report
