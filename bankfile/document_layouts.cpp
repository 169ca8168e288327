/*
 * Sets out, as constexpr tables, the order of elements in the three exchange documents, which the
 * intake check walks to find the first place a document departs from it. Each ElementLayout names
 * an element and says whether it may be left out. A group also holds a span over its children's
 * table. Nested tables such as kAddress and kControlSums are reused in several places. The
 * accessors pick a table by DocumentKind. The opening and re-issue documents share the body
 * element, the root attribute list and the trailer.
 */
#include "bankfile/document_layouts.h"

#include <array>

namespace bankfile {
namespace {

using Layout = ElementLayout;
// Gives the second field of an entry a readable name; entries that are required groups pass a
// plain false before their children.
constexpr bool kOptional = true;

constexpr auto kCountry = std::to_array<Layout>({{"СтранаНазвание"}});
constexpr auto kRegion = std::to_array<Layout>({{"РегионНазвание"}, {"РегионСокращение"}});
constexpr auto kDistrict = std::to_array<Layout>({{"РайонНазвание"}, {"РайонСокращение"}});
constexpr auto kTown = std::to_array<Layout>({{"ГородНазвание"}, {"ГородСокращение"}});
constexpr auto kSettlement =
    std::to_array<Layout>({{"НаселенныйПунктНазвание"}, {"НаселенныйПунктСокращение"}});
constexpr auto kStreet = std::to_array<Layout>({{"УлицаНазвание"}, {"УлицаСокращение"}});

// Shared by the work, registration and residence addresses of the opening document. Index,
// country, region and house must be present; the parts between them may each be skipped, in this
// order only.
constexpr auto kAddress = std::to_array<Layout>({
    {"Индекс"},
    {"Страна", false, kCountry},
    {"Регион", false, kRegion},
    {"Район", kOptional, kDistrict},
    {"Город", kOptional, kTown},
    {"НаселенныйПункт", kOptional, kSettlement},
    {"Улица", kOptional, kStreet},
    {"Дом"},
    {"Корпус", kOptional},
    {"Квартира", kOptional},
});

constexpr auto kBirthRegion = std::to_array<Layout>({{"РегионНазвание"}});
constexpr auto kBirthDistrict = std::to_array<Layout>({{"РайонНазвание"}});
constexpr auto kBirthSettlement = std::to_array<Layout>({{"НаселенныйПунктНазвание"}});
// Every part of the birth place is optional, so an empty МестоРождения group still fits, and the
// group itself is optional in kOpeningEmployee.
constexpr auto kBirthPlace = std::to_array<Layout>({
    {"Страна", kOptional, kCountry},
    {"Регион", kOptional, kBirthRegion},
    {"Район", kOptional, kBirthDistrict},
    {"НаселенныйПункт", kOptional, kBirthSettlement},
});

constexpr auto kIdentityDocument = std::to_array<Layout>({
    {"ВидДокумента"},
    {"Серия"},
    {"Номер"},
    {"ДатаВыдачи"},
    {"КемВыдан"},
    {"КодПодразделения", kOptional},
    {"КодВидаДокумента"},
});
// The re-issue document only identifies the holder, so its identity group stops at the number,
// without the issue date and issuer that the opening check reads.
constexpr auto kReissueIdentityDocument = std::to_array<Layout>({
    {"ВидДокумента"},
    {"Серия"},
    {"Номер"},
});

// Follows the order in which CreditEmployee writes its lines. Only the withheld sum is optional,
// matching its being written only when above zero.
constexpr auto kCreditingEmployee = std::to_array<Layout>({
    {"Фамилия"},
    {"Имя"},
    {"Отчество"},
    {"ОтделениеБанка"},
    {"ФилиалОтделенияБанка"},
    {"ЛицевойСчет"},
    {"Сумма"},
    {"КодВалюты"},
    {"ОбщаяСуммаУдержаний", kOptional},
});

constexpr auto kOpeningEmployee = std::to_array<Layout>({
    {"Фамилия"},
    {"Имя"},
    {"Отчество"},
    {"ОтделениеБанка"},
    {"ФилиалОтделенияБанка"},
    {"ВидВклада"},
    {"УдостоверениеЛичности", false, kIdentityDocument},
    {"ДатаРождения"},
    {"Пол"},
    {"АдресМестаРаботы", false, kAddress},
    {"Должность"},
    {"МестоРождения", kOptional, kBirthPlace},
    {"АдресПрописки", false, kAddress},
    {"АдресПроживания", false, kAddress},
    {"РабочийТелефон", kOptional},
    {"ДомашнийТелефон"},
    {"ЭмбоссированныйТекст"},
    {"Резидент"},
    {"Гражданство"},
    {"КатегорияНаселения"},
});

constexpr auto kReissueEmployee = std::to_array<Layout>({
    {"Фамилия"},
    {"Имя"},
    {"Отчество"},
    {"ОтделениеБанка"},
    {"ФилиалОтделенияБанка"},
    {"УдостоверениеЛичности", false, kReissueIdentityDocument},
    {"ЛицевойСчет"},
});

constexpr auto kControlSums = std::to_array<Layout>({{"КоличествоЗаписей"}, {"СуммаИтого"}});
// CheckTrailer reads the control sums through this group, so the crediting trailer only fits when
// КонтрольныеСуммы comes last.
constexpr auto kCreditingTrailer = std::to_array<Layout>({
    {"ВидЗачисления"},
    {"КодВидаДохода"},
    {"КонтрольныеСуммы", false, kControlSums},
});
// The account documents carry no kind of crediting or income code, only the control sums.
constexpr auto kOpeningTrailer = std::to_array<Layout>({{"КонтрольныеСуммы", false, kControlSums}});

// Used for both the opening and the re-issue documents, whose roots name the company and contract
// only.
constexpr auto kContractAttributes = std::to_array<std::string_view>(
    {"ДатаФормирования", "НомерДоговора", "ДатаДоговора", "НаименованиеОрганизации", "ИНН",
     "РасчетныйСчетОрганизации", "БИК", "ИдПервичногоДокумента"});
// The contract attributes followed by the register number and date, the same order in which
// DocumentHeader appends them to the crediting root.
constexpr auto kCreditingAttributes = std::to_array<std::string_view>(
    {"ДатаФормирования", "НомерДоговора", "ДатаДоговора", "НаименованиеОрганизации", "ИНН",
     "РасчетныйСчетОрганизации", "БИК", "ИдПервичногоДокумента", "НомерРеестра", "ДатаРеестра"});

}  // namespace

std::string_view BodyElement(DocumentKind kind) {
  // Any kind other than crediting, re-issue included, has the opening body.
  return kind == DocumentKind::kCrediting ? "ЗачислениеЗарплаты" : "ОткрытиеСчетов";
}

std::span<const std::string_view> RootAttributes(DocumentKind kind) {
  if (kind == DocumentKind::kCrediting) return kCreditingAttributes;
  return kContractAttributes;
}

std::span<const ElementLayout> EmployeeLayout(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::kCrediting:
      return kCreditingEmployee;
    case DocumentKind::kOpening:
      return kOpeningEmployee;
    case DocumentKind::kReissue:
      return kReissueEmployee;
  }
  // Reached only for a value outside the enumeration; the empty span then expects no children, so
  // any child counts as extra.
  return {};
}

std::span<const ElementLayout> TrailerLayout(DocumentKind kind) {
  // Opening and re-issue share one trailer.
  if (kind == DocumentKind::kCrediting) return kCreditingTrailer;
  return kOpeningTrailer;
}

}  // namespace bankfile
