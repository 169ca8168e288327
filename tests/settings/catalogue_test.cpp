// The catalogue against the tables of the settings store: every file, section and key the system
// reads or writes, its form, and the defaults its readers apply.
#include "settings/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace {

using settings::File;
using settings::Form;

// Checks the settings catalogue against kTable, a hand-written list of every file, section and key
// with its form and the set of defaults its readers apply. CatalogueByPlace folds
// settings::Entries() into one record per place (file, section as written in the file, key), so
// several entries for one key merge: their forms must agree and their defaults are unioned. The
// first test matches the table against that map in both directions, erasing each row it finds and
// failing on whatever is left. The second test checks the bank section naming, that only the
// calculation month carries the year suffix, and the file names of the three settings files.
struct KeyCase {
  File file;
  const char* section;  // as it stands in the file, the bank's own section with the key "Sber"
  const char* name;
  Form form;
  std::set<std::string> defaults;  // of every reader; none for a key nothing reads
};

// The catalogue's default for sPathBank must be exactly this text; the settings file test shows
// that reading it yields the program folder prefix.
const char* const kProgramDir = "<ProgramDir>";

// The tables of the settings store. The calculation month's key is named without the report year
// that follows it in the file.
const KeyCase kTable[] = {
    // IniFirm, Main.
    {File::kCompany, "Main", "iFilSpis", Form::kInteger, {"3"}},
    {File::kCompany, "Main", "sShop", Form::kText, {""}},
    {File::kCompany, "Main", "sFilSpis", Form::kText, {""}},
    {File::kCompany, "Main", "bShop", Form::kFlag, {}},
    {File::kCompany, "Main", "iDateSost", Form::kDate, {"0", "1"}},
    {File::kCompany, "Main", "iLastMes", Form::kInteger, {"12", "1"}},
    {File::kCompany, "Main", "iStartMes", Form::kInteger, {"1"}},
    {File::kCompany, "Main", "iRaschMes", Form::kInteger, {"1"}},
    {File::kCompany, "Main", "bFRView", Form::kFlag, {"1"}},
    // IniFirm, Bank.
    {File::kCompany, "Bank", "sNomReestr", Form::kText, {"1"}},
    {File::kCompany, "Bank", "sNomPP", Form::kText, {"1"}},
    {File::kCompany, "Bank", "iDatePP", Form::kDate, {"0"}},
    {File::kCompany, "Bank", "sFileNameBank", Form::kText, {"CardBank.txt"}},
    {File::kCompany, "Bank", "sPathBank", Form::kText, {kProgramDir}},
    {File::kCompany, "Bank", "iIspList", Form::kInteger, {"1"}},
    {File::kCompany, "Bank", "sVidIspList", Form::kKindCode, {"АЛИМ"}},
    {File::kCompany, "Bank", "sVidVkl", Form::kText, {""}},
    {File::kCompany, "Bank", "iFilBik", Form::kInteger, {"0"}},
    {File::kCompany, "Bank", "sBikMan", Form::kText, {"000000000", ""}},
    // IniFirm, the bank's own section.
    {File::kCompany, "BankSber", "sKodFirm", Form::kText, {"1234", "NNNN"}},
    {File::kCompany, "BankSber", "sOtdBank", Form::kText, {"0000"}},
    {File::kCompany, "BankSber", "sFilBank", Form::kText, {"0000"}},
    {File::kCompany, "BankSber", "sBIK", Form::kText, {"000000000"}},
    {File::kCompany,
     "BankSber",
     "sNameFil",
     Form::kText,
     {"Наименование филиала Сбербанка", "Наименование"}},
    {File::kCompany, "BankSber", "iDateDog", Form::kDate, {"0"}},
    {File::kCompany, "BankSber", "sNomShet", Form::kText, {"00000000000000000000"}},
    // IniFirm, Vedom.
    {File::kCompany, "Vedom", "iFilVidNY", Form::kInteger, {"0"}},
    {File::kCompany, "Vedom", "sVidNY", Form::kKindCode, {""}},
    {File::kCompany, "Vedom", "sNameNY", Form::kText, {}},
    {File::kCompany, "Vedom", "b1Half", Form::kFlag, {"0"}},
    {File::kCompany, "Vedom", "bPlatOrd", Form::kFlag, {}},
    // IniFirm, Firma.
    {File::kCompany, "Firma", "sSurnameRuk", Form::kText, {""}},
    {File::kCompany, "Firma", "sNameRuk", Form::kText, {""}},
    {File::kCompany, "Firma", "sPatronRuk", Form::kText, {""}},
    {File::kCompany, "Firma", "sTelBuh", Form::kText, {"", "0000000000"}},
    {File::kCompany, "Firma", "sKodOGRN", Form::kText, {"00"}},
    // IniGlobal and IniMyOrg.
    {File::kGlobal, "Main", "OtchGod", Form::kInteger, {"10"}},
    {File::kGlobal, "Main", "FontName", Form::kText, {"MS Sans Serif"}},
    {File::kGlobal, "Kadr", "iScaleFactor", Form::kInteger, {}},
    {File::kGlobal, "Skin", "bFirstGamma", Form::kFlag, {"1"}},
    {File::kGlobal, "Skin", "iGamma", Form::kInteger, {"2"}},
    {File::kMyOrg, "Firma", "sDirFirm", Form::kText, {""}},
    // The payroll library's own key beside them: its group of kinds.
    {File::kCompany, "Vedom", "sGroupNY", Form::kText, {""}},
};

using Place = std::tuple<File, std::string, std::string>;  // file, section, key

// A place's single form and the union of the defaults of all entries that read it.
struct Described {
  Form form;
  std::set<std::string> defaults;
};

// Example: iLastMes is read by kRunMonth with default 12 and by kRunMonthOfWrits with default 1,
// which gives one place with defaults {"12", "1"}, as the table expects.
std::map<Place, Described> CatalogueByPlace() {
  std::map<Place, Described> byPlace;
  for (const settings::Entry& entry : settings::Entries()) {
    // SectionName with kBankKey turns the bank's own section into BankSber, so places compare with
    // the table's sections as written in the file.
    const Place place{entry.key.file, settings::SectionName(entry.key.section, settings::kBankKey),
                      std::string(entry.key.name)};
    // try_emplace keeps the first entry's record; later entries at the same place only check the
    // form and add defaults.
    auto [it, added] = byPlace.try_emplace(place, Described{entry.key.form, {}});
    EXPECT_EQ(it->second.form, entry.key.form) << entry.key.name << ": one key, two forms";
    // An entry without a default adds nothing, so a key no entry supplies a default for ends with
    // an empty set, like bShop.
    if (entry.whenAbsent) it->second.defaults.insert(*entry.whenAbsent);
  }
  return byPlace;
}

TEST(Catalogue, HoldsEveryKeyOfTheTablesWithItsFormAndTheDefaultsOfItsReaders) {
  std::map<Place, Described> catalogue = CatalogueByPlace();
  for (const KeyCase& c : kTable) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.name);
    // The calculation month is looked up as iRaschMes, the name without the year that follows it
    // in the file.
    const auto found = catalogue.find({c.file, c.section, c.name});
    ASSERT_NE(found, catalogue.end()) << "missing from the catalogue";
    EXPECT_EQ(found->second.form, c.form);
    EXPECT_EQ(found->second.defaults, c.defaults);
    // Erasing each match leaves only catalogue keys that no table row named.
    catalogue.erase(found);
  }
  // Each leftover is reported separately, naming its section and key.
  for (const auto& [place, described] : catalogue)
    ADD_FAILURE() << "the catalogue holds a key of no table: " << std::get<1>(place) << "/"
                  << std::get<2>(place);
}

TEST(Catalogue, NamesTheBankSectionFromTheBankKeyAndTheCalculationMonthByTheYear) {
  EXPECT_EQ(settings::kBankKey, "Sber");
  EXPECT_EQ(settings::SectionName(settings::Section::kBankOwn, "Sber"), "BankSber");
  EXPECT_EQ(settings::SectionName(settings::Section::kBankOwn, "Vtb"), "BankVtb");
  // followedByYear may be set only on the calculation month; the loop skips it by name and rejects
  // it on every other entry.
  EXPECT_TRUE(settings::kCalculationMonth.key.followedByYear);
  for (const settings::Entry& entry : settings::Entries()) {
    if (entry.key.name == settings::kCalculationMonth.key.name) continue;
    EXPECT_FALSE(entry.key.followedByYear) << entry.key.name;
  }
  EXPECT_EQ(settings::FileNameOf(File::kMyOrg), "MYORG.INI");
  // The global and company files share a name and differ only by folder: the program folder versus
  // the company folder.
  EXPECT_EQ(settings::FileNameOf(File::kGlobal), "MORVA.INI");
  EXPECT_EQ(settings::FileNameOf(File::kCompany), "MORVA.INI");
}

}  // namespace
