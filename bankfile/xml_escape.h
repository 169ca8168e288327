// Escaping of the values and attribute values written into the bank's exchange documents, so that a
// name with "&", "<" or a quote still gives a document every XML parser reads.
#pragma once

#include <string>
#include <string_view>

namespace bankfile {

// An element value: "&", "<" and ">" become entity references; nothing else changes.
std::string XmlEscape(std::string_view text);
// An attribute value written between double quotes: as XmlEscape, and also '"' as "&quot;".
std::string XmlEscapeAttribute(std::string_view text);

}  // namespace bankfile
