// The start-up values of the process from the installation's settings files.
#include "app/start_up.h"

#include <gtest/gtest.h>

#include "platform/io_error.h"
#include "support/installation.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteIni;

// A fixed moment, so StartDateTime can be compared exactly.
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1'600'000'000));

class StartUpTest : public ::testing::Test {
 protected:
  // Writes MYORG.INI and the global MORVA.INI in the program folder.
  void Settings(const std::string& myOrg, const std::string& global) {
    WriteIni(dir_.Path() / "MYORG.INI", myOrg);
    WriteIni(dir_.Path() / "MORVA.INI", global);
  }
  app::Globals Start() { return app::StartUp(dir_.Prefix(), kNow); }

  TempDir dir_;
};

TEST_F(StartUpTest, CompanyFolderAndReportYearFromTheSettings) {
  // sDirFirm comes from MYORG.INI and OtchGod from the global MORVA.INI; OtchGod 10 gives 1998 +
  // 10 = 2008.
  Settings("[Firma]\r\nsDirFirm=FIRM1\\\r\n", "[Main]\r\nOtchGod=10\r\n");
  WriteIni(dir_.Path() / "FIRM1" / "MORVA.INI", "[Bank]\r\nsNomReestr=77\r\n");
  app::Globals g = Start();
  EXPECT_EQ(g.ProgramDir, dir_.Prefix());
  EXPECT_EQ(g.FirmDir, "FIRM1\\");
  EXPECT_EQ(g.ReportYear, "2008");
  // Settings that are not given keep their defaults: no year work folder, scale factor 100 and no
  // list filter.
  EXPECT_EQ(g.YearWorkDir, "");
  EXPECT_EQ(g.BankKey, "Sber");
  EXPECT_EQ(g.ScaleFactor, 100);
  EXPECT_EQ(g.ListFilter, "");
  EXPECT_EQ(g.StartDateTime, kNow);
  EXPECT_EQ(g.IniMyOrg.FileName(), dir_.Prefix() + "MYORG.INI");
  EXPECT_EQ(g.IniGlobal.FileName(), dir_.Prefix() + "MORVA.INI");
  EXPECT_EQ(g.IniFirm.FileName(), dir_.Prefix() + "FIRM1\\MORVA.INI");
  // The company's own MORVA.INI is reached through the company folder joined to the program
  // folder.
  EXPECT_EQ(platform::ProfileFile(g.IniFirm.FileName()).ReadString("Bank", "sNomReestr", "1"),
            "77");
}

TEST_F(StartUpTest, CompanyFolderWithoutBackslashIsJoinedUnchanged) {
  Settings("[Firma]\r\nsDirFirm=FIRM1\r\n", "");
  app::Globals g = Start();
  EXPECT_EQ(g.FirmDir, "FIRM1");
  // The company folder is joined to the file name as it is, without adding a separator.
  EXPECT_EQ(g.IniFirm.FileName(), dir_.Prefix() + "FIRM1MORVA.INI");
}

TEST_F(StartUpTest, WithoutSettingsTheCompanyLivesInTheProgramFolderIn2008) {
  app::Globals g = Start();
  EXPECT_EQ(g.FirmDir, "");
  EXPECT_EQ(g.ReportYear, "2008");
  // With no company folder, the company settings file is the global one.
  EXPECT_EQ(g.IniFirm.FileName(), g.IniGlobal.FileName());
}

TEST_F(StartUpTest, TwoCompaniesShareTheReportYear) {
  // OtchGod 21 in the global file gives 2019 for whichever company MYORG.INI names.
  Settings("[Firma]\r\nsDirFirm=FIRM1\\\r\n", "[Main]\r\nOtchGod=21\r\n");
  WriteIni(dir_.Path() / "FIRM2" / "MORVA.INI", "[Main]\r\nOtchGod=5\r\n");
  EXPECT_EQ(Start().IniFirm.FileName(), dir_.Prefix() + "FIRM1\\MORVA.INI");
  WriteIni(dir_.Path() / "MYORG.INI", "[Firma]\r\nsDirFirm=FIRM2\\\r\n");
  app::Globals second = Start();
  EXPECT_EQ(second.IniFirm.FileName(), dir_.Prefix() + "FIRM2\\MORVA.INI");
  EXPECT_EQ(second.ReportYear, "2019");  // the company's own OtchGod is not looked at
}

TEST(ReportYearOf, KeepsTheFirstFourCharactersOfTheSum) {
  struct Case {
    int otchGod;
    const char* year;
  };
  // The year is 1998 plus OtchGod, kept to its first four characters: 8002 gives 10000 and so
  // "1000", -2000 gives "-2", and the largest int gives "2147" from 2147485645, so the sum must
  // not wrap.
  for (Case c : {Case{10, "2008"}, Case{0, "1998"}, Case{8002, "1000"}, Case{-1998, "0"},
                 Case{-2000, "-2"}, Case{2147483647, "2147"}})
    EXPECT_EQ(app::ReportYearOf(c.otchGod), c.year) << c.otchGod;
}

// The same edge values, this time read through the settings files.
TEST_F(StartUpTest, ReportYearFromOtchGodZeroAnd8002) {
  Settings("", "[Main]\r\nOtchGod=0\r\n");
  EXPECT_EQ(Start().ReportYear, "1998");
  Settings("", "[Main]\r\nOtchGod=8002\r\n");
  EXPECT_EQ(Start().ReportYear, "1000");
}

TEST_F(StartUpTest, CompanyFolderIsCutTo255Characters) {
  std::string longName;
  for (int i = 0; i < 300; ++i) longName += "Ж";
  Settings("[Firma]\r\nsDirFirm=" + longName + "\r\n", "");
  // The cut counts characters, not bytes: the expected text is 255 copies of a multi-byte letter.
  EXPECT_EQ(Start().FirmDir, longName.substr(0, 255 * std::string("Ж").size()));
}

TEST(StartUp, AProgramFolderLongerThan255CharactersIsRefused) {
  // A program folder longer than 255 characters is refused with an IoError rather than cut.
  EXPECT_THROW(app::StartUp("/" + std::string(300, 'a') + "/", kNow), platform::IoError);
}

}  // namespace
