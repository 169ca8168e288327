// The module's adapter over the real Mo_dll: texts through windows-1251 and short texts, the
// library's errors raised as PayrollError, and the library's windows where none can be shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "amounts/payroll_library.h"
#include "amounts/run_settings_hold.h"
#include "payroll/testing.h"
#include "payroll_installation.h"
#include "support/money.h"

namespace {

using amounts::PayrollError;
using payrolltest::PayrollInstallation;

const common::Money kMarchBalance = testsupport::TenThousandths(274504300);  // 27450.43

// A Qt application on the offscreen platform, as widget tests run.
class OffscreenApplication {
 public:
  OffscreenApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }

 private:
  int argc_ = 1;
  char name_[16] = "payroll_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

class LinkedLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    payroll::SetProgramDirForTesting(installation_.ProgramDir());
    library_->MorvaDataModCreat();
  }
  void TearDown() override {
    library_->MorvaDataModDestroy();
    payroll::SetProgramDirForTesting("");
  }

  std::string ErrorOf(void (*call)(amounts::PayrollLibrary&)) {
    try {
      call(*library_);
    } catch (const PayrollError& error) {
      return error.what();
    }
    return "";
  }

  PayrollInstallation installation_;
  std::unique_ptr<amounts::PayrollLibrary> library_ =
      amounts::LoadPayrollLibrary(installation_.ProgramDir());
};

TEST_F(LinkedLibraryTest, GivesAnEmployeesAmountsAsTheModuleAsksForThem) {
  installation_.CompanyIni().WriteInteger("Main", "iLastMes", 3);
  library_->MorvaDataModCreat();  // the dialog's second call does no harm
  library_->SpisGoTo(1);
  EXPECT_EQ(library_->SumInHand(""), kMarchBalance);
  EXPECT_EQ(library_->SumInHand("ПРЕМ"), testsupport::TenThousandths(50005000));
  int list = library_->GetListSumNY(library_->MakeListSumNY_OnHalf(3, 3, false, 0));
  EXPECT_EQ(list, 1);
  EXPECT_EQ(library_->SumYderHalfForKod("АЛИМ    ", 6, 6, list),
            testsupport::TenThousandths(30000000));
  EXPECT_EQ(library_->SumYderHalfForKod("АЛИМ", 5, 5, list), testsupport::TenThousandths(10000000));
  EXPECT_EQ(library_->GetListSumNY(list + 1), 0);
  EXPECT_EQ(library_->SumYderHalfForKod("АЛИМ", 6, 6, 77), common::Money());
  library_->SpisGoTo(99);
  EXPECT_EQ(library_->SumInHand(""), common::Money());
}

// The run's hold reaches the library through its export: the amounts follow the settings the run
// began with, and a change made meanwhile counts once the run is over.
TEST_F(LinkedLibraryTest, TheRunsHoldKeepsTheLibrarysSettings) {
  platform::ProfileFile company = installation_.CompanyIni();
  library_->MorvaDataModCreat();
  library_->SpisGoTo(1);
  {
    const amounts::RunSettingsHold held(*library_);
    company.WriteInteger("Main", "iLastMes", 3);
    EXPECT_EQ(library_->SumInHand(""), kMarchBalance);
    company.WriteInteger("Main", "iLastMes", 4);
    EXPECT_EQ(library_->SumInHand(""), kMarchBalance);
  }
  EXPECT_EQ(library_->SumInHand(""), testsupport::TenThousandths(-12000000));
}

// The library reads SPIS.DBF on its own: when its record holds another employee than the one the
// program stands on (the table replaced between the two readings), the amount must not be given.
TEST_F(LinkedLibraryTest, ConfirmsThatItsRecordHoldsTheProgramsEmployee) {
  library_->SpisGoTo(1);
  EXPECT_NO_THROW(library_->ConfirmEmployee("1"));
  const std::string message = ErrorOf([](amounts::PayrollLibrary& l) { l.ConfirmEmployee("2"); });
  for (const std::string& named : {std::string("записи 1"), std::string("SPIS.DBF"),
                                   std::string("\"1\""), std::string("\"2\"")})
    EXPECT_NE(message.find(named), std::string::npos) << message;
}

TEST_F(LinkedLibraryTest, TheChosenGroupIsReadFromTheCompanySettings) {
  platform::ProfileFile company = installation_.CompanyIni();
  company.WriteInteger("Main", "iLastMes", 3);
  company.WriteInteger("Vedom", "iFilVidNY", 2);
  company.WriteString("Vedom", "sGroupNY", "ПРЕМ");
  library_->SpisGoTo(1);
  EXPECT_EQ(library_->SumInHand(""), testsupport::TenThousandths(50005000));
}

TEST_F(LinkedLibraryTest, AMissingEntryTableReachesTheModuleAsAnErrorNamingIt) {
  std::filesystem::remove(installation_.YearDir() / "NY.DBF");
  library_->SpisGoTo(1);
  std::string message = ErrorOf([](amounts::PayrollLibrary& l) { l.SumInHand(""); });
  EXPECT_NE(message.find((installation_.YearDir() / "NY.DBF").string()), std::string::npos)
      << message;
  message = ErrorOf([](amounts::PayrollLibrary& l) { l.MakeListSumNY_OnHalf(3, 3, false, 0); });
  EXPECT_NE(message.find("NY.DBF"), std::string::npos) << message;
  // The error belongs to the failed call only.
  EXPECT_EQ(library_->GetListSumNY(1), 0);
}

TEST_F(LinkedLibraryTest, QuestionsBeforeCreationOrAfterDestructionAreErrors) {
  library_->MorvaDataModDestroy();
  EXPECT_THROW(library_->SpisGoTo(1), PayrollError);
  EXPECT_THROW(library_->SumInHand(""), PayrollError);
  EXPECT_EQ(library_->zRegionName("77"), "Москва г");  // needs no data
  library_->MorvaDataModCreat();
  EXPECT_NO_THROW(library_->SpisGoTo(1));
}

TEST_F(LinkedLibraryTest, RegionNamesComeBackAsProgramText) {
  EXPECT_EQ(library_->zRegionName("16"), "Татарстан Респ");
  EXPECT_EQ(library_->zRegionName("92"), "Севастополь г");
  EXPECT_EQ(library_->zRegionName("00"), "");
  EXPECT_EQ(library_->zRegionName(""), "");
}

TEST_F(LinkedLibraryTest, KindsCannotBeChosenWithoutAWindow) {
  EXPECT_EQ(ErrorOf([](amounts::PayrollLibrary& l) { l.SelectKodYder(); }),
            "нет окна для выбора видов");
  OffscreenApplication app;
  EXPECT_EQ(ErrorOf([](amounts::PayrollLibrary& l) { l.SelectKodYder(); }),
            "нет окна для выбора видов");
  EXPECT_EQ(installation_.CompanyIni().ReadString("Vedom", "sGroupNY", "-"), "-");
}

TEST_F(LinkedLibraryTest, TheFileNoticeGoesToStandardOutputWithoutADisplayWithItsNativeName) {
  const std::string path = installation_.ProgramDir() + "bank\\0000_1z.XML";
  const std::string native = installation_.ProgramDir() + "bank/0000_1z.XML";
  testing::internal::CaptureStdout();
  library_->CallAskFile(path);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Файл для банка: " + native + "\n");

  OffscreenApplication app;
  testing::internal::CaptureStdout();
  library_->CallAskFile(path);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Файл для банка: " + native + "\n");
}

// Where no window can be answered, whoever runs the program prints the findings himself.
TEST_F(LinkedLibraryTest, TheFileWithItsFindingsIsAnnouncedByItsPathWithoutADisplay) {
  const std::string path = installation_.ProgramDir() + "bank\\0000_1z.XML";
  testing::internal::CaptureStdout();
  library_->CallAskFileFindings(path, {"строка 5, Нпп 1 Ёлкин, Сумма: сумма 0.00 не больше нуля"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Файл для банка: " + installation_.ProgramDir() + "bank/0000_1z.XML\n");
}

TEST_F(LinkedLibraryTest, ALongPathIsCutToAShortText) {
  const std::string path = "/" + std::string(300, 'x') + "Ж.XML";
  testing::internal::CaptureStdout();
  library_->CallAskFile(path);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Файл для банка: " + path.substr(0, 255) + "\n");
}

}  // namespace
