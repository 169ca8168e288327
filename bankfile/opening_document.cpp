#include "bankfile/opening_document.h"

#include <array>
#include <string_view>

#include "bankfile/address.h"
#include "bankfile/document_lines.h"
#include "bankfile/document_text.h"
#include "common/text.h"
#include "common/translit.h"
#include "common/xml_lines.h"
#include "data/card_accounts.h"
#include "data/lookups.h"
#include "platform/utf8.h"
#include "xbase/field_value.h"

namespace bankfile {
namespace {

// The passport text holds the series (five characters, "12 34"), one separator and the number.
constexpr size_t kSeriesLength = 5;
constexpr size_t kNumberStart = 6;
// The bank knows its branches by four characters.
constexpr size_t kBranchLength = 4;

bool IsBlank(std::string_view text) {
  return xbase::Trim(text).empty();
}

// The text from character `start` (counted from 0) to the end.
std::string_view CharactersFrom(std::string_view text, size_t start) {
  return text.substr(platform::Utf8Prefix(text, start).size());
}

// The name as it is embossed on the card: Latin capitals.
std::string EmbossingForm(std::string_view name) {
  return platform::Utf8Upper(common::Translit(name));
}

// "Сотрудник" with its running number, the name and the bank office: the head of every block.
void EmployeeHead(std::string& lines, amounts::RunContext& context, int written) {
  const xbase::Table& spis = context.tables.ApTSpis().Table();
  common::XmlMarkupLine(lines, "Сотрудник" + Attribute("Нпп", std::to_string(written + 1)));
  ValueLine(lines, "Фамилия", DocumentText(spis, "SURNAME"));
  ValueLine(lines, "Имя", DocumentText(spis, "NAME"));
  ValueLine(lines, "Отчество", DocumentText(spis, "PATRON"));
  ValueLine(lines, "ОтделениеБанка", DocumentSetting(context.iniFirm, settings::kBankOffice));
  const std::string branch = DocumentSetting(context.iniFirm, settings::kBranchCode);
  ValueLine(lines, "ФилиалОтделенияБанка", platform::Utf8Prefix(branch, kBranchLength));
}

// The document kind, series and number, from the passport text of the employee.
void PassportLines(std::string& lines, const xbase::Table& spis) {
  const std::string passport = DocumentText(spis, "PASP");
  ValueLine(lines, "ВидДокумента", "Паспорт РФ");
  ValueLine(lines, "Серия", platform::Utf8Prefix(passport, kSeriesLength));
  ValueLine(lines, "Номер", CharactersFrom(passport, kNumberStart));
}

// A field of the employee's personal file, checked for the document on the record it came from.
std::string AnkDocumentText(amounts::RunContext& context, std::string_view field) {
  data::CatalogTable& ank = context.tables.ApTAnk();
  std::string text = data::AnkFieldText(ank, context.tables.ApTSpis().Table(), field);
  if (ank.IsOpen()) RequireDocumentText(ank.Table(), field, text);
  return text;
}

void IdentityDocument(std::string& lines, amounts::RunContext& context) {
  const xbase::Table& spis = context.tables.ApTSpis().Table();
  data::CatalogTable& ank = context.tables.ApTAnk();
  common::XmlMarkupLine(lines, "УдостоверениеЛичности");
  PassportLines(lines, spis);
  ValueLine(lines, "ДатаВыдачи", DocumentDate(data::AnkFieldDate(ank, spis, "PSP_DATE")));
  ValueLine(lines, "КемВыдан", common::ReplaceChar(AnkDocumentText(context, "MBD"), U',', U' '));
  const std::string office = AnkDocumentText(context, "PSP_KPDR");
  if (!IsBlank(office)) ValueLine(lines, "КодПодразделения", office);
  ValueLine(lines, "КодВидаДокумента", DocumentText(spis, "KOD_DOC"));
  common::XmlMarkupLine(lines, "/УдостоверениеЛичности");
}

// One part of the place of birth, in the order the bank lists them. The bank receives MR_DISTR as
// the region and MR_REGION as the district.
struct BirthPlacePart {
  std::string_view field;
  std::string_view element;
  std::string_view nameElement;
};

constexpr std::array<BirthPlacePart, 4> kBirthPlaceParts{{
    {"MR_STATE", "Страна", "СтранаНазвание"},
    {"MR_DISTR", "Регион", "РегионНазвание"},
    {"MR_REGION", "Район", "РайонНазвание"},
    {"MR_PUNKT", "НаселенныйПункт", "НаселенныйПунктНазвание"},
}};

// "МестоРождения" with the parts that are not blank, written as read; nothing when only the
// country (or nothing) is known, since a country alone does not say where someone was born.
void BirthPlace(std::string& lines, amounts::RunContext& context) {
  std::array<std::string, kBirthPlaceParts.size()> texts;
  bool placeGiven = false;
  for (size_t i = 0; i < texts.size(); ++i) {
    texts[i] = AnkDocumentText(context, kBirthPlaceParts[i].field);
    if (i > 0 && !IsBlank(texts[i])) placeGiven = true;
  }
  if (!placeGiven) return;
  common::XmlMarkupLine(lines, "МестоРождения");
  for (size_t i = 0; i < texts.size(); ++i) {
    if (IsBlank(texts[i])) continue;
    const BirthPlacePart& part = kBirthPlaceParts[i];
    common::XmlMarkupLine(lines, part.element);
    ValueLine(lines, part.nameElement, texts[i]);
    common::XmlMarkupLine(lines, "/" + std::string(part.element));
  }
  common::XmlMarkupLine(lines, "/МестоРождения");
}

}  // namespace

std::string OpeningHeader(amounts::RunContext& context) {
  return DocumentHeader(context, HeaderVariant::kOpening);
}

std::string OpeningEmployee(amounts::RunContext& context, int written) {
  const xbase::Table& spis = context.tables.ApTSpis().Table();
  std::string lines;
  EmployeeHead(lines, context, written);
  common::XmlMarkupLine(lines, "ВидВклада" + Attribute("КодВидаВклада", "50") +
                                   Attribute("КодПодвидаВклада", "2") +
                                   Attribute("КодВалюты", "810") + " /");
  IdentityDocument(lines, context);
  ValueLine(lines, "ДатаРождения", DocumentDate(spis.DateOf("DAT_BORN")));
  ValueLine(lines, "Пол", spis.Logical("MAN") ? "М" : "Ж");
  lines.append(WorkAddress(context));
  ValueLine(lines, "Должность", "сотрудник");
  BirthPlace(lines, context);
  lines.append(EmployeeAddresses(context));
  // The accountant's phone; a key present but empty means the company gives none.
  const std::string phone = DocumentSetting(context.iniFirm, settings::kAccountantPhoneOfDocuments);
  if (!phone.empty()) ValueLine(lines, "РабочийТелефон", phone);
  ValueLine(lines, "ДомашнийТелефон", "0000000000");
  common::XmlMarkupLine(lines,
                        "ЭмбоссированныйТекст" +
                            Attribute("Поле1", EmbossingForm(DocumentText(spis, "NAME"))) +
                            Attribute("Поле2", EmbossingForm(DocumentText(spis, "SURNAME"))) + "/");
  ValueLine(lines, "Резидент", "true");
  ValueLine(lines, "Гражданство", "РОССИЯ");
  ValueLine(lines, "КатегорияНаселения", "207");
  common::XmlMarkupLine(lines, "/Сотрудник");
  return lines;
}

std::string RemakeEmployee(amounts::RunContext& context, int written) {
  const xbase::Table& spis = context.tables.ApTSpis().Table();
  std::string lines;
  EmployeeHead(lines, context, written);
  common::XmlMarkupLine(lines, "УдостоверениеЛичности");
  PassportLines(lines, spis);
  common::XmlMarkupLine(lines, "/УдостоверениеЛичности");
  const std::string account =
      data::SelectCardAccount(context.tables.ApTExtSpis(), spis, context.iniFirm);
  ValueLine(lines, "ЛицевойСчет", account.empty() ? kNoAccount : std::string_view(account));
  common::XmlMarkupLine(lines, "/Сотрудник");
  return lines;
}

std::string OpeningTrailer(int count) {
  std::string lines;
  common::XmlMarkupLine(lines, "/ОткрытиеСчетов");
  common::XmlMarkupLine(lines, "КонтрольныеСуммы");
  ValueLine(lines, "КоличествоЗаписей", std::to_string(count));
  ValueLine(lines, "СуммаИтого", "0");
  common::XmlMarkupLine(lines, "/КонтрольныеСуммы");
  common::XmlMarkupLine(lines, "/СчетаПК");
  return lines;
}

}  // namespace bankfile
