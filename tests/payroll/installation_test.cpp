// How the library finds the installation around the program: company folder, report year, year
// folder and company settings file.
#include <gtest/gtest.h>

#include <ostream>

#include "payroll/installation.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

struct InstallationCase {
  const char* myOrg;   // MYORG.INI, or nullptr for none
  const char* global;  // MORVA.INI of the program folder, or nullptr for none
  const char* firmDir;
  const char* reportYear;
  const char* yearWorkDir;
};

void PrintTo(const InstallationCase& c, std::ostream* out) {
  *out << "sDirFirm " << c.firmDir << ", year " << c.reportYear;
}

class FindInstallationTest : public ::testing::TestWithParam<InstallationCase> {};

TEST_P(FindInstallationTest, JoinsTheFoldersAsTheModuleDoes) {
  const InstallationCase& c = GetParam();
  TempDir dir;
  if (c.myOrg) WriteFile(dir.Path() / "MYORG.INI", c.myOrg);
  if (c.global) WriteFile(dir.Path() / "MORVA.INI", c.global);
  payroll::Installation where = payroll::FindInstallation(dir.Prefix());
  EXPECT_EQ(where.programDir, dir.Prefix());
  EXPECT_EQ(where.firmDir, c.firmDir);
  EXPECT_EQ(where.reportYear, c.reportYear);
  EXPECT_EQ(where.yearWorkDir, c.yearWorkDir);
  EXPECT_EQ(where.CompanyIni(), dir.Prefix() + c.firmDir + "MORVA.INI");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindInstallationTest,
    ::testing::Values(InstallationCase{"[Firma]\nsDirFirm=FIRM1\\\n", "[Main]\nOtchGod=10\n",
                                       "FIRM1\\", "2008", "FIRM1\\work\\YEAR2008\\"},
                      // Joined unchanged, as the payroll system does: no separator is added.
                      InstallationCase{"[Firma]\nsDirFirm=FIRM1\n", "[Main]\nOtchGod=11\n", "FIRM1",
                                       "2009", "FIRM1work\\YEAR2009\\"},
                      // Report year 1998: the program's own work folder, outside any company.
                      InstallationCase{"[Firma]\nsDirFirm=FIRM2\\\n", "[Main]\nOtchGod=0\n",
                                       "FIRM2\\", "1998", "work\\"},
                      InstallationCase{"[Firma]\nsDirFirm=FIRM1\\\n", "[Main]\nOtchGod=8002\n",
                                       "FIRM1\\", "1000", "FIRM1\\work\\YEAR1000\\"},
                      InstallationCase{nullptr, nullptr, "", "2008", "work\\YEAR2008\\"}));

TEST(InstallationTest, TablesAreFoundWhateverTheirLetterCase) {
  TempDir dir;
  WriteFile(dir.Path() / "MYORG.INI", "[Firma]\nsDirFirm=FIRM1\\\n");
  std::filesystem::create_directories(dir.Path() / "firm1" / "Work" / "year2008");
  WriteFile(dir.Path() / "firm1" / "Work" / "year2008" / "ny.dbf", "");
  WriteFile(dir.Path() / "firm1" / "Work" / "Spr_Yder.dbf", "");
  payroll::Installation where = payroll::FindInstallation(dir.Prefix());
  EXPECT_EQ(where.YearTable("NY.DBF"), dir.Path() / "firm1" / "Work" / "year2008" / "ny.dbf");
  EXPECT_EQ(where.CompanyTable("SPR_YDER.DBF"), dir.Path() / "firm1" / "Work" / "Spr_Yder.dbf");
}

}  // namespace
