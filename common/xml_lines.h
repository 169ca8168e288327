// The two line forms of the exchange documents, which are written as text, one element or tag a
// line with CR LF. Nothing is escaped here: the document builders decide what a value may contain.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Appends "<name>value</name>" and CR LF.
void XmlValueLine(std::string& text, std::string_view name, std::string_view value);
// Appends "<content>" and CR LF (an opening or closing tag, or the declaration's "?xml ...?").
void XmlMarkupLine(std::string& text, std::string_view content);

}  // namespace common
