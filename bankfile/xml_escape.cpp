/*
 * Escapes text byte by byte for the bank's XML documents: one shared loop turns "&", "<" and ">"
 * into entities, and turns a double quote into "&quot;" only in attribute values.
 */
#include "bankfile/xml_escape.h"

namespace bankfile {

namespace {

std::string Escape(std::string_view text, bool inAttribute) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '"':
        // An element value keeps its double quote as written. Apostrophes pass unchanged in both
        // cases.
        result += inAttribute ? "&quot;" : "\"";
        break;
      default:
        result += c;
    }
  }
  return result;
}

}  // namespace

std::string XmlEscape(std::string_view text) {
  return Escape(text, false);
}

std::string XmlEscapeAttribute(std::string_view text) {
  return Escape(text, true);
}

}  // namespace bankfile
