/*
 * Builds the escaped attribute and value pieces that every exchange document is made of, and the
 * header the documents share. Attribute and ValueLine first refuse any value holding a control
 * character XML 1.0 cannot carry, then escape it. DocumentHeader writes the declaration, then the
 * root tag from the contract attributes, with the namespaces and register added for crediting,
 * then the body start tag. ContractAttributes opens the company table and reads its current
 * record. Each header call makes a new document identifier.
 */
#include "bankfile/document_lines.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "bankfile/document_text.h"
#include "bankfile/xml_escape.h"
#include "common/text.h"
#include "common/xml_lines.h"

namespace bankfile {
namespace {

constexpr std::string_view kXmlSchema = "http://www.w3.org/2001/XMLSchema";
constexpr std::string_view kXmlSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
constexpr std::string_view kExchangeStandard = "http://v8.1c.ru/edi/edi_stnd/109";

// The namespaces and the document kind, which only the crediting document declares.
std::string CreditingNamespaces() {
  // Declared only in the crediting root; the opening and re-issue roots carry no namespaces.
  return Attribute("xmlns:xs", kXmlSchema) + Attribute("xmlns:xsi", kXmlSchemaInstance) +
         Attribute("xmlns", kExchangeStandard) + Attribute("xsi:type", "СчетПК");
}

// The company, its contract with the bank and the identifier of this document.
std::string ContractAttributes(amounts::RunContext& context) {
  const settings::SettingsFile& ini = context.iniFirm;
  data::CatalogTable& firma = context.tables.ApTFirma();
  // The company's name and INN are read from the record the table stands on once opened.
  firma.Open();
  // The bank's format has no room for quotes in the company name; blanks keep its length.
  const std::string companyName =
      common::ReplaceChar(DocumentText(firma.Table(), "NAME"), U'"', U' ');
  return Attribute("ДатаФормирования", SettingsDate(ini, settings::kRegisterDate)) +
         Attribute("НомерДоговора", DocumentSetting(ini, settings::kContractCodeOfDocuments)) +
         Attribute("ДатаДоговора", SettingsDate(ini, settings::kContractDate)) +
         Attribute("НаименованиеОрганизации", companyName) +
         Attribute("ИНН", DocumentText(firma.Table(), "INN")) +
         Attribute("РасчетныйСчетОрганизации", DocumentSetting(ini, settings::kCompanyAccount)) +
         Attribute("БИК", DocumentSetting(ini, settings::kBankBik)) +
         Attribute("ИдПервичногоДокумента", common::NewGuidText());
}

std::string RegisterAttributes(const settings::SettingsFile& ini) {
  return Attribute("НомерРеестра", DocumentSetting(ini, settings::kRegisterNumber)) +
         Attribute("ДатаРеестра", SettingsDate(ini, settings::kRegisterDate));
}

}  // namespace

ControlCharacterError::ControlCharacterError(std::string_view element)
    : std::runtime_error("В значении " + std::string(element) +
                         " стоит управляющий символ, которого не может быть в файле для банка"),
      element_(element) {}

void RequireXmlCharacters(std::string_view element, std::string_view value) {
  // Only whether such a character exists matters here; its position feeds the detailed messages of
  // document_text.cpp.
  if (FirstControlCharacter(value) != std::string_view::npos) throw ControlCharacterError(element);
}

std::string Attribute(std::string_view name, std::string_view value) {
  RequireXmlCharacters(name, value);
  // Only the value is checked and escaped; the name is written as given, with a leading blank to
  // separate it inside the start tag.
  return std::string(" ").append(name).append("=\"").append(XmlEscapeAttribute(value)).append("\"");
}

void ValueLine(std::string& lines, std::string_view name, std::string_view value) {
  RequireXmlCharacters(name, value);
  common::XmlValueLine(lines, name, XmlEscape(value));
}

std::string DocumentDate(xbase::Date date) {
  // An empty date becomes day 0, the same text as kNoDate, which the intake check treats as
  // missing for the contract, issue and birth dates.
  if (date.IsEmpty()) date = xbase::DateOfDayNumber(0);
  const xbase::YearMonthDay ymd = date.Ymd();
  std::array<char, 32> text{};
  // Zero padding gives the fixed ten characters the intake check expects: year 2020, month 1, day
  // 5 gives "2020-01-05".
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", ymd.year, ymd.month, ymd.day);
  return text.data();
}

std::string SettingsDate(const settings::SettingsFile& ini, const settings::Integer& date) {
  // A day number outside the calendar of four-digit years is not a date; it counts as absent.
  return DocumentDate(xbase::DateOfDayNumber(ini.Read(date)));
}

std::string DocumentHeader(amounts::RunContext& context, HeaderVariant variant) {
  const bool crediting = variant == HeaderVariant::kCrediting;
  std::string lines;
  common::XmlMarkupLine(
      lines, "?xml" + Attribute("version", "1.0") + Attribute("encoding", "windows-1251") + " ?");
  std::string root = "СчетаПК";
  // The order is namespaces, contract attributes, then register attributes, matching the order of
  // kCreditingAttributes.
  if (crediting) root += CreditingNamespaces();
  root += ContractAttributes(context);
  if (crediting) root += RegisterAttributes(context.iniFirm);
  common::XmlMarkupLine(lines, root);
  // The body is left open here; for crediting, CreditTrailer closes it and the root.
  common::XmlMarkupLine(lines, crediting ? "ЗачислениеЗарплаты" : "ОткрытиеСчетов");
  return lines;
}

}  // namespace bankfile
