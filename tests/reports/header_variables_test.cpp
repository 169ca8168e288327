// The header variables of the printed forms from the company settings and the accountant's record.
#include "reports/header_variables.h"

#include <gtest/gtest.h>

#include "support/installation.h"
#include "support/temp_dir.h"

namespace {

// Each SetFrom call rewrites MORVA.INI in the same temporary folder and sets the variables again
// into the same store_, so a test may call it several times and read only the latest values. The
// accountant is the source of FioBux.
class HeaderVariablesTest : public ::testing::Test {
 protected:
  // Sets the variables from the given settings file contents and returns the store.
  report::VariableStore& SetFrom(const std::string& settings, const std::string& year = "2008") {
    // The file is written before the settings object is made over it, so the variables are set
    // from exactly these contents.
    testsupport::WriteIni(dir_ / "MORVA.INI", settings);
    // The bank key "1": the bank's own section is "Bank1".
    const settings::SettingsFile ini(settings::File::kCompany, dir_.Prefix() + "MORVA.INI",
                                     {dir_.Prefix(), year, "1"});
    // The third field, 7, is the record count: the missing-bank test reads it back as RecCount
    // "7".
    reports::SetHeaderVariables(store_, {ini, year, 7, accountant_});
    return store_;
  }
  // value() on a variable the store lacks throws std::bad_optional_access, which fails the test
  // rather than comparing with an empty text.
  std::string Text(const char* name) const { return store_.Find(name).value().AsText(); }

  testsupport::TempDir dir_;
  report::VariableStore store_;
  reports::Accountant accountant_{"Сидорова", "Анна", "Борисовна"};
};

// Start comes from iStartMes and end from iLastMes, each on its own: 3 and 2 in 2008 give
// 01.03.2008 to 29.02.2008. February ends on the 28th in 1900 and on the 29th in 2000. Empty
// settings give the whole year. Out-of-range months (123, 13) give December, and 0 gives a year
// ending 31.12.
TEST_F(HeaderVariablesTest, PeriodDatesFollowTheCalendar) {
  const struct {
    const char* settings;
    const char* year;
    const char* start;
    const char* end;
  } cases[] = {
      {"[Main]\r\niStartMes=3\r\niLastMes=2\r\n", "2008", "01.03.2008", "29.02.2008"},
      {"[Main]\r\niLastMes=2\r\n", "1900", "01.01.1900", "28.02.1900"},
      {"[Main]\r\niLastMes=2\r\n", "2000", "01.01.2000", "29.02.2000"},
      {"[Main]\r\niLastMes=4\r\n", "2009", "01.01.2009", "30.04.2009"},
      {"", "2008", "01.01.2008", "31.12.2008"},
      {"[Main]\r\niStartMes=123\r\niLastMes=13\r\n", "2008", "01.12.2008", "31.12.2008"},
      {"[Main]\r\niLastMes=0\r\n", "2010", "01.01.2010", "31.12.2010"},
  };
  for (const auto& c : cases) {
    SetFrom(c.settings, c.year);
    EXPECT_EQ(Text("DateStart"), c.start) << c.settings << c.year;
    EXPECT_EQ(Text("datefin"), c.end) << c.settings << c.year;
  }
}

// Each initial is followed by a point, so an empty name or patronymic leaves a bare point: "Петров
// . ." and, with nothing at all, " . .".
TEST_F(HeaderVariablesTest, SignatoriesAreSurnameAndInitials) {
  SetFrom("[Firma]\r\nsSurnameRuk=Петров\r\nsNameRuk=Пётр\r\nsPatronRuk=Ильич\r\n");
  EXPECT_EQ(Text("FioDir"), "Петров П. И.");
  EXPECT_EQ(Text("FioBux"), "Сидорова А. Б.");
  SetFrom("[Firma]\r\nsSurnameRuk=Петров\r\n");
  EXPECT_EQ(Text("FioDir"), "Петров . .");
  EXPECT_EQ(reports::SurnameAndInitials("", "", ""), " . .");
}

// Only a plain [Bank] section exists and not Bank1. Every bank value falls back to its default,
// while N_REESTR comes from sNomReestr in [Bank].
TEST_F(HeaderVariablesTest, MissingBankSectionGivesTheDefaults) {
  SetFrom("[Bank]\r\nsNomReestr=5\r\n");
  const struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"KODORG", "1234"},
      {"FILBANK", "0000"},
      {"NOMSHET", "00000000000000000000"},
      {"R_SHET_SBER", "00000000000000000000"},
      {"NAMEFIL", "Наименование филиала Сбербанка"},
      {"NAME_FIL_SBER", "Наименование"},
      {"N_REESTR", "5"},
      {"N_PPOR", "1"},
      {"OGRN", "00"},
      {"TELBUH", ""},
      {"DATEDOG", "0"},
      {"D_PPOR", "0"},
      {"DateSost", "1"},
      {"RecCount", "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.name), c.value) << c.name;
  // Text reads DateSost as "1", but the stored value is an integer, not a text.
  EXPECT_EQ(store_.Find("DateSost")->Kind(), report::ValueKind::Integer);
}

// Bank key "1" selects [Bank1], so [Bank2]'s sKodFirm=88 is ignored. sFilBank=123456 is expected
// as FILBANK "1234". Both account variables take sNomShet, and both branch-name variables take
// sNameFil.
TEST_F(HeaderVariablesTest, BankSectionOfTheChosenBankIsRead) {
  SetFrom(
      "[Bank1]\r\nsKodFirm=77\r\nsFilBank=123456\r\nsNomShet=40702\r\nsNameFil=Филиал 9\r\n"
      "iDateDog=39000\r\n[Bank2]\r\nsKodFirm=88\r\n");
  EXPECT_EQ(Text("KODORG"), "77");
  EXPECT_EQ(Text("FILBANK"), "1234");
  EXPECT_EQ(Text("NOMSHET"), "40702");
  EXPECT_EQ(Text("R_SHET_SBER"), "40702");
  EXPECT_EQ(Text("NAMEFIL"), "Филиал 9");
  EXPECT_EQ(Text("NAME_FIL_SBER"), "Филиал 9");
  EXPECT_EQ(Text("DATEDOG"), "39000");
}

// One digit gains a leading zero, three digits keep their first two (123 → "12"), and -1 stays
// "-1".
TEST(TwoDigits, FillsOrCuts) {
  EXPECT_EQ(reports::TwoDigits(3), "03");
  EXPECT_EQ(reports::TwoDigits(12), "12");
  EXPECT_EQ(reports::TwoDigits(123), "12");
  EXPECT_EQ(reports::TwoDigits(-1), "-1");
}

}  // namespace
