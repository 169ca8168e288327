/*
 * Builds the payroll tables' addresses for the bank. AddressPlaces reads the place fields of the
 * current record and drops repeated places. AddressPlaceBlock turns those places into XML groups,
 * and AddressElement wraps the groups with the index, country, house, building and flat.
 * WorkAddress reads FIRMA.DBF through OpenForCall, which puts the table's open state back
 * afterwards. PassportAddressLine applies its own repeat rules and joins the parts into one
 * comma-separated line. Every function reads the record the table currently stands on.
 */
#include "bankfile/address.h"

#include <array>
#include <string>

#include "bankfile/document_lines.h"
#include "bankfile/document_text.h"
#include "common/xml_lines.h"
#include "xbase/field_value.h"

namespace bankfile {

namespace {

// The two federal cities: their region code and the name under which the payroll system also
// keeps them as a district or a town, which repeats the region and so is left out.
struct FederalCity {
  std::string_view regionCode;
  std::string_view cityName;
};

// Only region codes 77 and 78 get the federal-city treatment.
constexpr std::array<FederalCity, 2> kFederalCities{{
    {"77", "Москва г"},
    {"78", "Санкт-Петербург г"},
}};

// One place group of the place block: its element and the elements of its two parts.
struct PlaceElements {
  std::string_view element;
  std::string_view nameElement;
  std::string_view abbrElement;
};

constexpr PlaceElements kRegionElements{"Регион", "РегионНазвание", "РегионСокращение"};
// The order must match localTexts in AddressPlaceBlock, because entry i there is paired with entry
// i here.
constexpr std::array<PlaceElements, 4> kLocalElements{{
    {"Район", "РайонНазвание", "РайонСокращение"},
    {"Город", "ГородНазвание", "ГородСокращение"},
    {"НаселенныйПункт", "НаселенныйПунктНазвание", "НаселенныйПунктСокращение"},
    {"Улица", "УлицаНазвание", "УлицаСокращение"},
}};

bool IsBlank(std::string_view text) {
  return xbase::Trim(text).empty();
}

void ClearIfEqual(std::string& text, std::string_view other) {
  if (text == other) text.clear();
}

// For example, with code 77 a district or town reading "Москва г" is cleared. Other codes leave
// the places untouched.
void DropFederalCity(PlaceTexts& places, std::string_view regionCode) {
  for (const FederalCity& city : kFederalCities) {
    if (regionCode != city.regionCode) continue;
    ClearIfEqual(places.district, city.cityName);
    ClearIfEqual(places.town, city.cityName);
  }
}

// The group is written even when the text is empty. "Ленина ул" gives the name "Ленина" and the
// abbreviation "ул".
void PlaceGroup(std::string& lines, const PlaceElements& elements, std::string_view text) {
  NameAbbr parts = SplitNameAbbr(text);
  common::XmlMarkupLine(lines, elements.element);
  ValueLine(lines, elements.nameElement, parts.name);
  ValueLine(lines, elements.abbrElement, parts.abbr);
  common::XmlMarkupLine(lines, "/" + std::string(elements.element));
}

// Adds a part of the one-line address: after a comma and a blank when the line has begun, with
// the part's label; alone otherwise.
void AppendPart(std::string& line, std::string_view part, std::string_view label = {}) {
  if (part.empty()) return;
  if (line.empty()) {
    line = part;
    return;
  }
  // The label is used only after the first part. For example, "Москва г" followed by house "5"
  // gives "Москва г, д. 5".
  line.append(", ").append(label).append(part);
}

bool IsFederalCityCode(std::string_view regionCode) {
  for (const FederalCity& city : kFederalCities)
    if (regionCode == city.regionCode) return true;
  return false;
}

// FIRMA.DBF stays as the run left it: a table opened here is closed again.
class OpenForCall {
 public:
  // opened_ records whether the table was closed before this call, so that only a table opened
  // here is closed again.
  explicit OpenForCall(data::CatalogTable& table) : table_(table), opened_(!table.IsOpen()) {
    table_.Open();
  }
  ~OpenForCall() {
    if (opened_) table_.Close();
  }
  OpenForCall(const OpenForCall&) = delete;
  OpenForCall& operator=(const OpenForCall&) = delete;

 private:
  data::CatalogTable& table_;
  bool opened_;
};

}  // namespace

NameAbbr SplitNameAbbr(std::string_view text) {
  // Trimming first keeps a trailing blank from producing an empty abbreviation.
  text = xbase::Trim(text);
  size_t lastBlank = text.rfind(' ');
  // With no blank in the text, the whole text becomes the abbreviation and the name is empty.
  if (lastBlank == std::string_view::npos) return {"", std::string(text)};
  return {std::string(text.substr(0, lastBlank)), std::string(text.substr(lastBlank + 1))};
}

PlaceTexts AddressPlaces(const xbase::Table& record, amounts::PayrollLibrary& library) {
  std::string regionCode = DocumentText(record, "KOD_REGION");
  PlaceTexts places{library.zRegionName(regionCode), DocumentText(record, "DISTRICT"),
                    DocumentText(record, "TOWN"), DocumentText(record, "PUNKT"),
                    DocumentText(record, "STREET")};
  // The settlement is compared before the district and town are cleared. So a settlement equal to
  // a federal city's name also goes. A district equal to the town is then dropped, and the town is
  // kept.
  if (places.settlement == places.district || places.settlement == places.town)
    places.settlement.clear();
  DropFederalCity(places, regionCode);
  ClearIfEqual(places.district, places.town);
  return places;
}

std::string AddressPlaceBlock(const PlaceTexts& places) {
  std::string lines;
  // The region group is written even when the region text is empty.
  PlaceGroup(lines, kRegionElements, places.region);
  const std::array<const std::string*, 4> localTexts{&places.district, &places.town,
                                                     &places.settlement, &places.street};
  for (size_t i = 0; i < localTexts.size(); ++i)
    if (!localTexts[i]->empty()) PlaceGroup(lines, kLocalElements[i], *localTexts[i]);
  return lines;
}

std::string AddressElement(std::string_view elementName, const xbase::Table& record,
                           std::string_view placeBlock) {
  std::string lines;
  common::XmlMarkupLine(lines, elementName);
  // An index of zero or below writes an empty Индекс.
  int64_t index = record.Integer("FACE_PI");
  ValueLine(lines, "Индекс", index > 0 ? std::to_string(index) : std::string());
  common::XmlMarkupLine(lines, "Страна");
  ValueLine(lines, "СтранаНазвание", "Российская Федерация");
  common::XmlMarkupLine(lines, "/Страна");
  lines.append(placeBlock);
  // Дом is always written, but Корпус and Квартира only when they are not blank.
  ValueLine(lines, "Дом", DocumentText(record, "HOUSE"));
  std::string building = DocumentText(record, "KOR");
  if (!IsBlank(building)) ValueLine(lines, "Корпус", building);
  std::string flat = DocumentText(record, "FLAT");
  if (!IsBlank(flat)) ValueLine(lines, "Квартира", flat);
  common::XmlMarkupLine(lines, "/" + std::string(elementName));
  return lines;
}

std::string WorkAddress(amounts::RunContext& context) {
  data::CatalogTable& firma = context.tables.ApTFirma();
  OpenForCall open(firma);
  const xbase::Table& record = firma.Table();
  // The element is built while open keeps the table open. The table is closed only when open is
  // destroyed on return.
  return AddressElement("АдресМестаРаботы", record,
                        AddressPlaceBlock(AddressPlaces(record, context.library)));
}

std::string EmployeeAddresses(amounts::RunContext& context) {
  const xbase::Table& spis = context.tables.ApTSpis().Table();
  std::string placeBlock = AddressPlaceBlock(AddressPlaces(spis, context.library));
  // Both elements come from the same record and place block, so they differ only in the element
  // name.
  return AddressElement("АдресПрописки", spis, placeBlock) +
         AddressElement("АдресПроживания", spis, placeBlock);
}

std::string PassportAddressLine(amounts::RunContext& context) {
  return PassportAddressLine(context.tables.ApTSpis().Table(), context.library);
}

std::string PassportAddressLine(const xbase::Table& spis, amounts::PayrollLibrary& library) {
  std::string regionCode = spis.Text("KOD_REGION");
  // A resident with no region code still gets a line; only a non-resident without a code gets an
  // empty one.
  if (!spis.Logical("REZIDENT") && regionCode.empty()) return {};
  std::string line = library.zRegionName(regionCode);
  std::string district = spis.Text("DISTRICT");
  std::string town = spis.Text("TOWN");
  std::string settlement = spis.Text("PUNKT");
  // When the library's region text equals the district in a federal city, the district and town
  // are dropped. The settlement is dropped too when it repeats the district. Otherwise the
  // district or settlement is dropped when it repeats the town.
  if (line == district && IsFederalCityCode(regionCode)) {
    town.clear();
    ClearIfEqual(settlement, district);
    district.clear();
  } else {
    ClearIfEqual(district, town);
    ClearIfEqual(settlement, town);
  }
  // Parts are appended in this order, and AppendPart skips any that are empty.
  for (const std::string& part : {district, town, settlement, spis.Text("STREET")})
    AppendPart(line, part);
  AppendPart(line, spis.Text("HOUSE"), "д. ");
  AppendPart(line, spis.Text("KOR"), "корп. ");
  AppendPart(line, spis.Text("FLAT"), "кв. ");
  return line;
}

}  // namespace bankfile
