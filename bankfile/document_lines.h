// The pieces shared by the bank's exchange documents: escaped value lines and attributes, the
// documents' date form and the header with its two variants.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "amounts/run_context.h"
#include "bankfile/document_words.h"
#include "settings/settings_file.h"
#include "xbase/date.h"

namespace bankfile {

// A value of an element or attribute that no XML 1.0 document can carry, met where the value was
// not taken through the checks of document_text.h (a card account, a region's name); the employee
// pass names the employee.
class ControlCharacterError : public std::runtime_error {
 public:
  explicit ControlCharacterError(std::string_view element);
  const std::string& Element() const { return element_; }

 private:
  std::string element_;
};
void RequireXmlCharacters(std::string_view element, std::string_view value);

// ` name="value"` inside a start tag, the value escaped for an attribute; ControlCharacterError
// for a value with a control character.
std::string Attribute(std::string_view name, std::string_view value);
// "<name>value</name>" and CR LF, the value escaped; ControlCharacterError as Attribute.
void ValueLine(std::string& lines, std::string_view name, std::string_view value);

// Year-month-day with hyphens ("2020-01-01"); the empty date is day 0, 1899-12-30.
std::string DocumentDate(xbase::Date date);
// The date of a day number kept in the settings (days from 30 December 1899).
std::string SettingsDate(const settings::SettingsFile& ini, const settings::Integer& date);

// The crediting document identifies its namespaces, kind and register in the root tag; the
// account opening and card re-issue documents name the company and contract only.
enum class HeaderVariant { kCrediting, kOpening };

// The XML declaration, the root start tag "СчетаПК" with a new document identifier, and the start
// tag of the body ("ЗачислениеЗарплаты" or "ОткрытиеСчетов").
std::string DocumentHeader(amounts::RunContext& context, HeaderVariant variant);

}  // namespace bankfile
