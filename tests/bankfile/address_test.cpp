// Address composition: the split of a place text, the rules that drop repeated places (the federal
// cities included), the address elements line by line and the one-line registration address.
#include "bankfile/address.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <optional>

#include "support/fake_payroll_library.h"
#include "support/installation.h"

namespace {

using testsupport::Row;

// The address fields as the employee and company tables hold them.
const std::vector<xbase::FieldDescriptor> kAddressFields{
    {"UNIC", 'C', 8},  {"SURNAME", 'C', 25}, {"KOD_REGION", 'C', 2}, {"DISTRICT", 'C', 40},
    {"TOWN", 'C', 40}, {"PUNKT", 'C', 40},   {"STREET", 'C', 40},    {"HOUSE", 'C', 8},
    {"KOR", 'C', 10},  {"FLAT", 'C', 8},     {"FACE_PI", 'N', 6},    {"REZIDENT", 'L'},
    {"DATA_IN", 'D'},  {"NAME", 'C', 40},    {"INN", 'C', 12}};

// The field order matters because cases build it positionally: {"76", "", "Ростов г"} means region
// 76, no district, town "Ростов г". resident defaults to true, so only the non-resident cases name
// it.
struct Address {
  std::string region{};  // KOD_REGION
  std::string district{};
  std::string town{};
  std::string punkt{};
  std::string street{};
  std::string house{};
  std::string kor{};
  std::string flat{};
  // Kept as a number because FACE_PI is a numeric field. A zero index is written as an empty
  // "Индекс".
  double index = 0;
  bool resident = true;
};

// UNIC is always "1" and always the first pair. RunAddressTest relies on that when it replaces
// element 0 to make a second employee. SURNAME, DATA_IN, NAME and INN are not given here.
Row AddressRow(const Address& a) {
  return {{"UNIC", std::string("1")}, {"KOD_REGION", a.region}, {"DISTRICT", a.district},
          {"TOWN", a.town},           {"PUNKT", a.punkt},       {"STREET", a.street},
          {"HOUSE", a.house},         {"KOR", a.kor},           {"FLAT", a.flat},
          {"FACE_PI", a.index},       {"REZIDENT", a.resident}};
}

// One address record in a table of its own, and a payroll library that knows a few regions.
class AddressTest : public ::testing::Test {
 protected:
  // Only these four codes are known to the fake library. Any other code, such as 99, has no region
  // name.
  AddressTest() {
    library_.regionNames = {{"76", "Ярославская обл"},
                            {"77", "Москва г"},
                            {"78", "Санкт-Петербург г"},
                            {"16", "Татарстан Респ"}};
  }

  // The table file is rewritten on every call. table_ is closed and reopened so that it reads the
  // new file. The returned reference stays valid, but it shows the next record once Record is
  // called again.
  const xbase::Table& Record(const Address& address) {
    testsupport::WriteTable(dir_ / "ADDR.DBF", kAddressFields, {AddressRow(address)});
    table_.Close();
    table_.Open(dir_ / "ADDR.DBF");
    return table_;
  }

  bankfile::PlaceTexts Places(const Address& address) {
    return bankfile::AddressPlaces(Record(address), library_);
  }

  testsupport::TempDir dir_;
  testsupport::FakePayrollLibrary library_;
  xbase::Table table_;
};

// Each text is trimmed, then cut at its last blank. A single word becomes the abbreviation and
// leaves the name empty. For example, "  Карла Маркса ул  " gives the name "Карла Маркса" and the
// abbreviation "ул".
TEST(SplitNameAbbrTest, CutsAtTheLastBlankOfTheTrimmedText) {
  struct Case {
    std::string text, name, abbr;
  };
  for (const Case& c : std::vector<Case>{{"Ленина ул", "Ленина", "ул"},
                                         {"Ленина", "", "Ленина"},
                                         {"", "", ""},
                                         {"   ", "", ""},
                                         {"  Карла Маркса ул  ", "Карла Маркса", "ул"},
                                         {"Москва г", "Москва", "г"}}) {
    bankfile::NameAbbr parts = bankfile::SplitNameAbbr(c.text);
    EXPECT_EQ(parts.name, c.name) << c.text;
    EXPECT_EQ(parts.abbr, c.abbr) << c.text;
  }
}

// First case traced: district, town and settlement are all "Ростов г". The settlement goes because
// it equals the town, and the district goes because it equals the town. The street is kept
// although it is the same text.
TEST_F(AddressTest, DuplicateRulesDropRepeatedPlacesButNeverStreetOrRegion) {
  struct Case {
    Address in;
    std::string district, town, settlement, street;
  };
  const std::vector<Case> cases{
      // settlement equal to the town, then district equal to the town
      {{"76", "Ростов г", "Ростов г", "Ростов г", "Ростов г"}, "", "Ростов г", "", "Ростов г"},
      // settlement equal to the district
      {{"76", "Ростовский р-н", "Ростов г", "Ростовский р-н", "Ленина ул"},
       "Ростовский р-н",
       "Ростов г",
       "",
       "Ленина ул"},
      // nothing repeats
      {{"76", "Ростовский р-н", "", "Угодичи с", "Ленина ул"},
       "Ростовский р-н",
       "",
       "Угодичи с",
       "Ленина ул"},
      // a federal city kept also as town or district says nothing the region does not
      {{"77", "", "Москва г", "", "Тверская ул"}, "", "", "", "Тверская ул"},
      {{"77", "Москва г", "Зеленоград г", "", "Тверская ул"},
       "",
       "Зеленоград г",
       "",
       "Тверская ул"},
      {{"78", "Санкт-Петербург г", "Санкт-Петербург г", "", "Невский пр-кт"},
       "",
       "",
       "",
       "Невский пр-кт"},
      // the city's name counts only under its own region code
      {{"78", "", "Москва г", "", ""}, "", "Москва г", "", ""},
      {{"76", "", "Москва г", "", ""}, "", "Москва г", "", ""},
      // the settlement rule comes first: a settlement equal to the federal town is dropped too
      {{"77", "", "Москва г", "Москва г", ""}, "", "", "", ""},
  };
  // Places rewrites the one-record table for every case, so the cases do not see each other's
  // data.
  for (const Case& c : cases) {
    bankfile::PlaceTexts places = Places(c.in);
    SCOPED_TRACE(c.in.region + "|" + c.in.district + "|" + c.in.town + "|" + c.in.punkt);
    // The region is never dropped. It is always the library's name for the code, and that name is
    // empty for an unknown code.
    EXPECT_EQ(places.region, library_.regionNames[c.in.region]);
    EXPECT_EQ(places.district, c.district);
    EXPECT_EQ(places.town, c.town);
    EXPECT_EQ(places.settlement, c.settlement);
    EXPECT_EQ(places.street, c.street);
  }
}

TEST_F(AddressTest, RegionComesFromThePayrollLibraryByCode) {
  Places({"16", "", "Казань г"});
  // The fake library logs each call, so this shows the region is asked once, by code, for one
  // address.
  EXPECT_EQ(library_.calls, (std::vector<std::string>{"zRegionName(16)"}));
  EXPECT_EQ(Places({"16"}).region, "Татарстан Респ");
  EXPECT_EQ(Places({"99"}).region, "");
}

// The PlaceTexts are region, district, town, settlement and street, in that order. The region
// block is written even when the region is empty, as the second call shows. The other places
// appear only when they are non-empty. The one-word "Угодичи" splits into an empty name and an
// abbreviation.
TEST_F(AddressTest, PlaceBlockWritesTheRegionAlwaysAndOtherPlacesWhenGiven) {
  EXPECT_EQ(bankfile::AddressPlaceBlock({"Ярославская обл", "", "Ростов г", "", "Ленина ул"}),
            "<Регион>\r\n"
            "<РегионНазвание>Ярославская</РегионНазвание>\r\n"
            "<РегионСокращение>обл</РегионСокращение>\r\n"
            "</Регион>\r\n"
            "<Город>\r\n"
            "<ГородНазвание>Ростов</ГородНазвание>\r\n"
            "<ГородСокращение>г</ГородСокращение>\r\n"
            "</Город>\r\n"
            "<Улица>\r\n"
            "<УлицаНазвание>Ленина</УлицаНазвание>\r\n"
            "<УлицаСокращение>ул</УлицаСокращение>\r\n"
            "</Улица>\r\n");
  EXPECT_EQ(bankfile::AddressPlaceBlock({"", "Ростовский р-н", "", "Угодичи", ""}),
            "<Регион>\r\n"
            "<РегионНазвание></РегионНазвание>\r\n"
            "<РегионСокращение></РегионСокращение>\r\n"
            "</Регион>\r\n"
            "<Район>\r\n"
            "<РайонНазвание>Ростовский</РайонНазвание>\r\n"
            "<РайонСокращение>р-н</РайонСокращение>\r\n"
            "</Район>\r\n"
            "<НаселенныйПункт>\r\n"
            "<НаселенныйПунктНазвание></НаселенныйПунктНазвание>\r\n"
            "<НаселенныйПунктСокращение>Угодичи</НаселенныйПунктСокращение>\r\n"
            "</НаселенныйПункт>\r\n");
}

// &, < and > are escaped while the double quote is kept. The split at the last blank puts "\"ул\""
// into the abbreviation.
TEST_F(AddressTest, PlaceBlockEscapesWhatXmlCannotHoldInAValue) {
  EXPECT_EQ(bankfile::AddressPlaceBlock({"", "", "", "", "Рога & <Копыта> \"ул\""}),
            "<Регион>\r\n"
            "<РегионНазвание></РегионНазвание>\r\n"
            "<РегионСокращение></РегионСокращение>\r\n"
            "</Регион>\r\n"
            "<Улица>\r\n"
            "<УлицаНазвание>Рога &amp; &lt;Копыта&gt;</УлицаНазвание>\r\n"
            "<УлицаСокращение>\"ул\"</УлицаСокращение>\r\n"
            "</Улица>\r\n");
}

// The index is 152150, house "5", building "2а" and flat "12". The third argument is copied
// verbatim between the country and the house, so "<places/>" shows where the place block goes.
TEST_F(AddressTest, ElementHoldsIndexCountryPlacesHouseBuildingAndFlat) {
  const xbase::Table& record = Record({"76", "", "Ростов г", "", "", "5", "2а", "12", 152150});
  EXPECT_EQ(bankfile::AddressElement("АдресПрописки", record, "<places/>\r\n"),
            "<АдресПрописки>\r\n"
            "<Индекс>152150</Индекс>\r\n"
            "<Страна>\r\n"
            "<СтранаНазвание>Российская Федерация</СтранаНазвание>\r\n"
            "</Страна>\r\n"
            "<places/>\r\n"
            "<Дом>5</Дом>\r\n"
            "<Корпус>2а</Корпус>\r\n"
            "<Квартира>12</Квартира>\r\n"
            "</АдресПрописки>\r\n");
}

TEST_F(AddressTest, ElementWithoutIndexHouseBuildingOrFlat) {
  // No index gives an empty "Индекс", no house an empty "Дом"; blanks are no building or flat.
  const xbase::Table& record = Record({"76", "", "", "", "", "", "   ", " ", 0});
  // Whitespace-only building and flat produce no element, while a missing house still produces an
  // empty "Дом".
  EXPECT_EQ(bankfile::AddressElement("АдресМестаРаботы", record, ""),
            "<АдресМестаРаботы>\r\n"
            "<Индекс></Индекс>\r\n"
            "<Страна>\r\n"
            "<СтранаНазвание>Российская Федерация</СтранаНазвание>\r\n"
            "</Страна>\r\n"
            "<Дом></Дом>\r\n"
            "</АдресМестаРаботы>\r\n");
}

TEST_F(AddressTest, ElementEscapesHouseBuildingAndFlat) {
  // This record has no region code and no places, so only the house, building and flat carry text.
  const xbase::Table& record = Record({"", "", "", "", "", "1&2", "<3>", "4&5"});
  std::string lines = bankfile::AddressElement("АдресПрописки", record, "");
  EXPECT_NE(lines.find("<Дом>1&amp;2</Дом>\r\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("<Корпус>&lt;3&gt;</Корпус>\r\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("<Квартира>4&amp;5</Квартира>\r\n"), std::string::npos) << lines;
}

// The line joins the region name and the non-empty places with ", ". The house gets "д.", the
// building "корп." and the flat "кв.". Cases are positional Address values with the expected line.
TEST_F(AddressTest, PassportAddressLine) {
  struct Case {
    Address in;
    std::string line;
  };
  const std::vector<Case> cases{
      {{"76", "", "Ростов г", "", "Ленина ул", "5", "", "12"},
       "Ярославская обл, Ростов г, Ленина ул, д. 5, кв. 12"},
      {{"76", "Ростовский р-н", "Угодичи с", "Угодичи с", "Ленина ул", "5", "2", "12"},
       "Ярославская обл, Ростовский р-н, Угодичи с, Ленина ул, д. 5, корп. 2, кв. 12"},
      // a district equal to the town is left out
      {{"76", "Ростов г", "Ростов г", "", "", "5"}, "Ярославская обл, Ростов г, д. 5"},
      // a resident without region code starts with the first part given
      {{"", "", "Ростов г", "", "Ленина ул", "5"}, "Ростов г, Ленина ул, д. 5"},
      // without any place the house stands alone, without its label
      {{"", "", "", "", "", "7", "", "3"}, "7, кв. 3"},
      {{"", "", "", "", "", "", "1", ""}, "1"},
      // a non-resident with a region code still has an address
      {{"76", "", "Ростов г", "", "", "", "", "", 0, false}, "Ярославская обл, Ростов г"},
      // a non-resident without a region code has none
      {{"", "", "Ростов г", "", "Ленина ул", "5", "", "", 0, false}, ""},
      // in a federal city kept also as district, the town and a settlement repeating it go
      {{"77", "Москва г", "Москва г", "Москва г", "Тверская ул", "1"},
       "Москва г, Тверская ул, д. 1"},
      {{"78", "Санкт-Петербург г", "Колпино г", "Тярлево п", "Ленина ул", "1"},
       "Санкт-Петербург г, Тярлево п, Ленина ул, д. 1"},
      // elsewhere only exact repeats go
      {{"76", "Ярославская обл", "Ростов г", "", "", ""},
       "Ярославская обл, Ярославская обл, Ростов г"},
  };
  // A failure message shows the region, district, town and settlement of the failing case.
  for (const Case& c : cases) {
    EXPECT_EQ(bankfile::PassportAddressLine(Record(c.in), library_), c.line)
        << c.in.region << "|" << c.in.district << "|" << c.in.town << "|" << c.in.punkt;
  }
}

TEST_F(AddressTest, PassportAddressLineIsPlainText) {
  // Unlike the XML elements, the line keeps &, < and > as they are.
  EXPECT_EQ(
      bankfile::PassportAddressLine(Record({"", "", "", "", "Рога & <Копыта> ул", "1"}), library_),
      "Рога & <Копыта> ул, д. 1");
}

// The addresses of the opening document from the run's tables: the company's as the work address,
// the employee's for both registration and residence.
class RunAddressTest : public ::testing::Test {
 protected:
  // The company sits in the work folder's FIRMA.DBF, and two employees sit in the year folder's
  // SPIS.DBF. The context is built after these files are written. The employee table is opened
  // here, so the first employee is current when a test starts.
  RunAddressTest() {
    library_.regionNames = {{"76", "Ярославская обл"}, {"77", "Москва г"}};
    Address company{"77", "", "Москва г", "", "Тверская ул", "7", "", "", 125009};
    Row firma = AddressRow(company);
    firma.push_back({"NAME", std::string("ООО Ромашка")});
    testsupport::WriteTable(inst_.Work() / "FIRMA.DBF", kAddressFields, {firma});
    Address first{"76", "", "Ростов г", "", "Ленина ул", "5", "", "12", 152150};
    Address second{"76", "Ростовский р-н", "", "Угодичи с", "", "3"};
    Row secondRow = AddressRow(second);
    // Element 0 is UNIC, which becomes "2" so the two employee records differ in it.
    secondRow[0].second = std::string("2");
    testsupport::WriteTable(inst_.Year() / "SPIS.DBF", kAddressFields,
                            {AddressRow(first), secondRow});
    // RunContext holds the fixture's tables, library and settings. The optional lets it be built
    // in the body, after the files it reads exist.
    context_.emplace(amounts::RunContext{tables_, library_, iniFirm_, inst_.ProgramDir(), "2008"});
    tables_.ApTSpis().Open();
  }
  // The run makes the program folder current; the next suite must not start in a removed folder.
  void TearDown() override { std::filesystem::current_path(startFolder_); }

  // Declared first, so it is read before any other member or the run can change the current
  // folder.
  std::filesystem::path startFolder_ = std::filesystem::current_path();
  testsupport::Installation inst_;
  testsupport::FakePayrollLibrary library_;
  data::TDModSpis tables_{inst_.ProgramDir(), settings::MyOrgSettings(inst_.ProgramDir()), "2008"};
  settings::SettingsFile iniFirm_ =
      settings::CompanySettings(inst_.ProgramDir(), "FIRM1\\", "2008");
  std::optional<amounts::RunContext> context_;
};

TEST_F(RunAddressTest, WorkAddressComesFromTheCompanyAndLeavesFirmaAsItWas) {
  const std::string expected =
      "<АдресМестаРаботы>\r\n"
      "<Индекс>125009</Индекс>\r\n"
      "<Страна>\r\n"
      "<СтранаНазвание>Российская Федерация</СтранаНазвание>\r\n"
      "</Страна>\r\n"
      "<Регион>\r\n"
      "<РегионНазвание>Москва</РегионНазвание>\r\n"
      "<РегионСокращение>г</РегионСокращение>\r\n"
      "</Регион>\r\n"
      "<Улица>\r\n"
      "<УлицаНазвание>Тверская</УлицаНазвание>\r\n"
      "<УлицаСокращение>ул</УлицаСокращение>\r\n"
      "</Улица>\r\n"
      "<Дом>7</Дом>\r\n"
      "</АдресМестаРаботы>\r\n";
  // With FIRMA closed, WorkAddress opens it and closes it again. With FIRMA already open, it
  // leaves it open. The text is the same both ways.
  EXPECT_EQ(bankfile::WorkAddress(*context_), expected);
  EXPECT_FALSE(tables_.ApTFirma().IsOpen());
  tables_.ApTFirma().Open();
  EXPECT_EQ(bankfile::WorkAddress(*context_), expected);
  EXPECT_TRUE(tables_.ApTFirma().IsOpen());
}

TEST_F(RunAddressTest, EmployeeAddressesFollowTheEmployeeTable) {
  const std::string element =
      "<Индекс>152150</Индекс>\r\n"
      "<Страна>\r\n"
      "<СтранаНазвание>Российская Федерация</СтранаНазвание>\r\n"
      "</Страна>\r\n"
      "<Регион>\r\n"
      "<РегионНазвание>Ярославская</РегионНазвание>\r\n"
      "<РегионСокращение>обл</РегионСокращение>\r\n"
      "</Регион>\r\n"
      "<Город>\r\n"
      "<ГородНазвание>Ростов</ГородНазвание>\r\n"
      "<ГородСокращение>г</ГородСокращение>\r\n"
      "</Город>\r\n"
      "<Улица>\r\n"
      "<УлицаНазвание>Ленина</УлицаНазвание>\r\n"
      "<УлицаСокращение>ул</УлицаСокращение>\r\n"
      "</Улица>\r\n"
      "<Дом>5</Дом>\r\n"
      "<Квартира>12</Квартира>\r\n";
  EXPECT_EQ(bankfile::EmployeeAddresses(*context_),
            "<АдресПрописки>\r\n" + element + "</АдресПрописки>\r\n<АдресПроживания>\r\n" +
                element + "</АдресПроживания>\r\n");
  // Registration and residence share one element text, and the region is asked for only once.
  EXPECT_EQ(library_.calls, (std::vector<std::string>{"zRegionName(76)"}));  // one place block
  EXPECT_EQ(bankfile::PassportAddressLine(*context_),
            "Ярославская обл, Ростов г, Ленина ул, д. 5, кв. 12");

  // Moving to the second employee must change both the line and the elements, so each is taken
  // from the current record.
  tables_.ApTSpis()->Next();
  EXPECT_EQ(bankfile::PassportAddressLine(*context_),
            "Ярославская обл, Ростовский р-н, Угодичи с, д. 3");
  std::string second = bankfile::EmployeeAddresses(*context_);
  EXPECT_NE(second.find("<РайонНазвание>Ростовский</РайонНазвание>"), std::string::npos);
  // The second employee has no flat, so no "Квартира" element appears.
  EXPECT_EQ(second.find("<Квартира>"), std::string::npos);
}

}  // namespace
