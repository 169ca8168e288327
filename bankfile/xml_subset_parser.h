// The program's own parser of the XML the salary card project's exchange documents are written in:
// a windows-1251 document of elements, attributes, text, the five predefined entities and
// character references, with namespace prefixes declared as the documents declare them. It hands
// out exactly the events libxml2 would, and raises XmlTreeReader::OutsideOwnParser at anything
// else and at anything that is not well-formed, for libxml2 to read and judge.
#pragma once

#include <istream>
#include <memory>
#include <string_view>

#include "bankfile/xml_tree_reader.h"

namespace bankfile {

// `bytes`, `file` must outlive the events.
std::unique_ptr<XmlTreeReader::Events> XmlSubsetEventsOf(std::string_view bytes);
// Read `piece` bytes at a time from where the file stands.
std::unique_ptr<XmlTreeReader::Events> XmlSubsetEventsOf(std::istream& file, size_t piece);

}  // namespace bankfile
