// What goes into a document for the bank from the payroll system's tables and settings. XML 1.0
// has no room for control characters (a byte 0x1F left by an old DOS editor in a surname), and a
// document with one is a file no parser at the bank reads; such a value stops the run before the
// file is made, with a message that says where to mend it.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings_file.h"
#include "xbase/table.h"

namespace bankfile {

// Where in `text` the first character lies that an XML 1.0 document cannot carry; npos for none.
size_t FirstControlCharacter(std::string_view text);

// The field of the table's current record as text, or an error naming the table, the record and
// the field when it holds such a character.
std::string DocumentText(const xbase::Table& table, std::string_view field);
// The same check on a field's text already read from the table's current record.
void RequireDocumentText(const xbase::Table& table, std::string_view field, std::string_view text);
// A text of the company settings as its reader gets it, or an error naming the file, the section
// and the key.
std::string DocumentSetting(const settings::SettingsFile& ini, const settings::Text& setting);

}  // namespace bankfile
