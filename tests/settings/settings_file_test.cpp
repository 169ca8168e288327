// Reading and writing through the catalogue: the entry's section and key as they stand in the file,
// its reader's default when absent, the written forms.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/codepage.h"
#include "platform/io_error.h"
#include "support/temp_dir.h"

namespace {

// Tests of SettingsFile reading and writing through catalogue entries for a company in FIRM1 with
// report year 2019. Store and Stored convert between UTF-8 and windows-1251, so expected file
// texts are written as UTF-8. The tests cover the per-reader default of an absent key, the bank
// section and year-suffixed month, the exact text that writes produce, std::logic_error for an
// entry of another file or one without a reader, and the IoError message of a refused write.
class SettingsFileTest : public ::testing::Test {
 protected:
  void Store(const std::string& utf8Text) {
    testsupport::WriteFile(dir_.Path() / "FIRM1" / "MORVA.INI", platform::Utf8ToCp1251(utf8Text));
  }
  std::string Stored() const {
    return platform::Cp1251ToUtf8(testsupport::ReadFile(dir_.Path() / "FIRM1" / "MORVA.INI"));
  }
  // Creates the company folder so that Store and the writes find it.
  void SetUp() override { std::filesystem::create_directories(dir_.Path() / "FIRM1"); }

  testsupport::TempDir dir_;
  // The year 2019 becomes the suffix of the calculation month key, so it reads and writes
  // iRaschMes2019.
  settings::SettingsFile company_ = settings::CompanySettings(dir_.Prefix(), "FIRM1\\", "2019");
};

TEST_F(SettingsFileTest, AnAbsentKeyGivesEachReaderItsOwnDefault) {
  // The file exists but holds none of the keys read, so each read falls back to its own entry's
  // default; kRunMonth and kRunMonthOfWrits share iLastMes and still give 12 and 1.
  Store("[Main]\r\nsOther=1\r\n");
  EXPECT_EQ(company_.Read(settings::kRunMonth), 12);
  EXPECT_EQ(company_.Read(settings::kRunMonthOfWrits), 1);
  EXPECT_EQ(company_.Read(settings::kContractCode), "1234");
  EXPECT_EQ(company_.Read(settings::kContractCodeOfDocuments), "NNNN");
  EXPECT_EQ(company_.Read(settings::kBankFolder), dir_.Prefix());
  EXPECT_TRUE(company_.Read(settings::kViewerChosen));
  EXPECT_EQ(company_.Read(settings::kCalculationMonth), 1);
}

TEST_F(SettingsFileTest, ReadsTheBankSectionOfTheBankKeyAndTheMonthOfTheReportYear) {
  Store(
      "[Main]\r\niRaschMes2018=4\r\niRaschMes2019=7\r\niLastMes=0\r\n"
      "[Bank]\r\nsKodFirm=wrong\r\n[BankSber]\r\nsKodFirm=38140\r\n");
  // iRaschMes2018=4 belongs to another year and is ignored.
  EXPECT_EQ(company_.Read(settings::kCalculationMonth), 7);
  // sKodFirm in [Bank] is ignored; both readers take the [BankSber] value, though their defaults
  // differ.
  EXPECT_EQ(company_.Read(settings::kContractCode), "38140");
  EXPECT_EQ(company_.Read(settings::kContractCodeOfDocuments), "38140");
  // A month written as 0 is what every reader takes, not its default.
  EXPECT_EQ(company_.Read(settings::kRunMonth), 0);
  EXPECT_EQ(company_.Read(settings::kRunMonthOfWrits), 0);
}

TEST_F(SettingsFileTest, WritesEachFormWhereItsReadersLook) {
  company_.Write(settings::kContractCode, "777");
  company_.Write(settings::kCalculationMonth, 3);
  company_.Write(settings::kFirstHalfOnly, true);
  company_.Write(settings::kOneShopChosen, false);
  // Sections come out in the order they were first written, lines end in CR LF, and flags are
  // written as 1 and 0.
  EXPECT_EQ(Stored(),
            "[BankSber]\r\nsKodFirm=777\r\n[Main]\r\niRaschMes2019=3\r\nbShop=0\r\n"
            "[Vedom]\r\nb1Half=1\r\n");
  EXPECT_EQ(company_.Read(settings::kContractCode), "777");
  EXPECT_TRUE(company_.Read(settings::kFirstHalfOnly));
}

TEST_F(SettingsFileTest, AKeyOfAnotherFileOrOneThatNothingReadsIsAFaultOfTheProgram) {
  // kSkinNumber belongs to the global file, kCompanyFolder to MYORG.INI, and kOneShopChosen can be
  // written (above) but has no reader, so reading it throws.
  EXPECT_THROW(company_.Read(settings::kSkinNumber), std::logic_error);
  EXPECT_THROW(company_.Write(settings::kCompanyFolder, "FIRM2\\"), std::logic_error);
  EXPECT_THROW(company_.Read(settings::kOneShopChosen), std::logic_error);
  settings::SettingsFile global = settings::GlobalSettings(dir_.Prefix());
  // Through the global file, the same entry reads its default of 2.
  EXPECT_EQ(global.Read(settings::kSkinNumber), 2);
  EXPECT_EQ(global.FileName(), dir_.Prefix() + "MORVA.INI");
  EXPECT_EQ(settings::MyOrgSettings(dir_.Prefix()).FileName(), dir_.Prefix() + "MYORG.INI");
}

TEST_F(SettingsFileTest, ARefusedWriteNamesTheFile) {
  // A folder under the file's name makes the write fail.
  std::filesystem::create_directories(dir_.Path() / "FIRM1" / "MORVA.INI" / "held");
  try {
    company_.Write(settings::kRunMonth, 5);
    FAIL() << "the write went through";
  } catch (const platform::IoError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + company_.FileName());
  }
}

}  // namespace
