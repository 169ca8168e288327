/*
 * Appends lines with CR LF to the caller's text; ("Sum", "5") adds "<Sum>5</Sum>".
 */
#include "common/xml_lines.h"

namespace common {

void XmlValueLine(std::string& text, std::string_view name, std::string_view value) {
  text.append("<").append(name).append(">").append(value);
  text.append("</").append(name).append(">\r\n");
}

void XmlMarkupLine(std::string& text, std::string_view content) {
  text.append("<").append(content).append(">\r\n");
}

}  // namespace common
