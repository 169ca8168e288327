// The exchange file procedure: whole documents byte for byte, the file's name, old and working
// files, a missing bank folder, and the employee pass of each run mode.
#include "bankfile/bank_file.h"

#include <gtest/gtest.h>

#include "exchange_fixture.h"
#include "platform/io_error.h"

namespace {

using namespace bankfiletest;

class BankFileTest : public ExchangeFixture {
 protected:
  BankFileTest() : ExchangeFixture(library_) {
    // Department "1": Иванов is credited with a writ deduction, Петрова has nothing, Кузнецов is
    // in debt, О'Нил has an amount with a fraction of a kopeck and no bank details.
    library_.amountOf = {{1, 15000000}, {2, 0}, {3, 99990000}, {4, -1000000}, {5, 12345678}};
    library_.withheldOf = {{1, 2505000}, {5, -300}};
  }

  // The name joins office "1234", register 7 padded to "007", and "z" for the register run.
  fs::path CreditFile() const { return BankFolder() / "1234007z.XML"; }
  // The program joins the folder and the name with a backslash on every platform, so the expected
  // name is built the same way.
  std::string CreditFileName() const { return BankFolder().string() + "\\1234007z.XML"; }

  ScriptedPayroll library_;
};

// This is both what lies between the header and the trailer of the credit document and the whole
// of man.txt. The trailer holds 2 blocks and 1500.00 + 1234.57 = 2734.57.
const std::vector<std::string> kCreditBlocks{
    "<Сотрудник Нпп=\"1\">",
    "<Фамилия>Иванов</Фамилия>",
    "<Имя>Пётр</Имя>",
    "<Отчество>Ильич</Отчество>",
    "<ОтделениеБанка>1234</ОтделениеБанка>",
    "<ФилиалОтделенияБанка>123456</ФилиалОтделенияБанка>",
    "<ЛицевойСчет>40817810000000000001</ЛицевойСчет>",
    "<Сумма>1500.00</Сумма>",
    "<КодВалюты>643</КодВалюты>",
    "<ОбщаяСуммаУдержаний>250.50</ОбщаяСуммаУдержаний>",
    "</Сотрудник>",
    "<Сотрудник Нпп=\"2\">",
    "<Фамилия>О'Нил</Фамилия>",
    "<Имя>Ян \"Ко\" &amp; &lt;Ко&gt;</Имя>",
    "<Отчество></Отчество>",
    "<ОтделениеБанка>1234</ОтделениеБанка>",
    "<ФилиалОтделенияБанка>123456</ФилиалОтделенияБанка>",
    "<ЛицевойСчет>Не указан № для БИК</ЛицевойСчет>",
    "<Сумма>1234.57</Сумма>",
    "<КодВалюты>643</КодВалюты>",
    "</Сотрудник>",
};

TEST_F(BankFileTest, CreditingDocumentByteForByte) {
  WriteCompany("ООО \"Рога & Копыта\"");
  OpenTables();
  MakeBankFile(common::RunMode::kReestrBank);

  const std::string bytes = testsupport::ReadFile(CreditFile());
  // The document identifier differs from run to run, so it is read back from the file and fed into
  // the expected header.
  const std::string id = DocumentId(platform::Cp1251ToUtf8(bytes));
  ASSERT_FALSE(id.empty());
  const std::string expected =
      Crlf(Join(Join(CreditHeaderLines("ООО  Рога &amp; Копыта ", id), kCreditBlocks),
                CreditTrailerLines("2", "2734.57"))) +
      "\r\n";
  EXPECT_EQ(bytes, platform::Utf8ToCp1251(expected));
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(library_.calls.back(), "CallAskFile(" + CreditFileName() + ")");
}

TEST_F(BankFileTest, TheControlSumAddsUpTheAmountsAsWritten) {
  // Each 1.005 is written as 1.01. The control sum adds the written values to 2.02, where rounding
  // the exact total 2.010 would give 2.01.
  library_.amountOf = {{1, 10050}, {5, 10050}};  // 1.005 each: written as 1.01 twice
  OpenTables();
  MakeBankFile(common::RunMode::kReestrBank);
  const std::string text = platform::Cp1251ToUtf8(testsupport::ReadFile(CreditFile()));
  EXPECT_NE(text.find("<Сумма>1.01</Сумма>"), std::string::npos);
  EXPECT_NE(text.find("<СуммаИтого>2.02</СуммаИтого>"), std::string::npos);
}

TEST_F(BankFileTest, TheEmployeePassVisitsTheChosenEmployeesAndDropsTheFilter) {
  OpenTables();
  MakeBankFile(common::RunMode::kReestrBank);

  std::vector<std::string> positioned;
  // Only the positioning calls are kept, which gives the records in the order the pass visits
  // them.
  for (const std::string& call : library_.calls)
    if (call.starts_with("SpisGoTo")) positioned.push_back(call);
  // Record 3 is not visited, so its amount never reaches the file.
  EXPECT_EQ(positioned,
            (std::vector<std::string>{"SpisGoTo(1)", "SpisGoTo(2)", "SpisGoTo(4)", "SpisGoTo(5)"}));
  // The deduction of an employee is asked right after his list was built and his amount asked.
  EXPECT_EQ(
      std::vector<std::string>(library_.calls.begin(), library_.calls.begin() + 5),
      (std::vector<std::string>{"SpisGoTo(1)", "MakeListSumNY_OnHalf(3,3,0,0)", "GetListSumNY(1)",
                                "SumInHand()", "SumYderHalfForKod(АЛИМ,6,6,100)"}));
  // The filter set for the pass is gone once the file is made.
  EXPECT_EQ(tables_.ApTSpis()->Filter(), "");
}

TEST_F(BankFileTest, WorkingFilesStayBesideTheProgramInWindows1251) {
  OpenTables();
  MakeBankFile(common::RunMode::kReestrBank);

  // tmp.txt is the whole document, man.txt holds the employee blocks and pdv.txt holds the
  // trailer.
  const std::string document = ProgramFile("tmp.txt");
  EXPECT_EQ(document, testsupport::ReadFile(CreditFile()));
  EXPECT_EQ(ProgramFile("man.txt"), platform::Utf8ToCp1251(Crlf(kCreditBlocks)));
  EXPECT_EQ(ProgramFile("pdv.txt"),
            platform::Utf8ToCp1251(Crlf(CreditTrailerLines("2", "2734.57")) + "\r\n"));
  EXPECT_TRUE(document.starts_with(
      platform::Utf8ToCp1251(Crlf({"<?xml version=\"1.0\" encoding=\"windows-1251\" ?>"}))));
}

TEST_F(BankFileTest, ANewRunReplacesOldFilesEvenReadOnlyOnes) {
  // Each old file is made read-only. The old exchange file starts with "<?xml", so it counts as an
  // earlier exchange file that may be replaced.
  for (const fs::path& old : {CreditFile(), inst_.Root() / "man.txt", inst_.Root() / "tmp.txt",
                              inst_.Root() / "pdv.txt"}) {
    testsupport::WriteFile(old, old == CreditFile() ? "<?xml старый файл" : "старый файл");
    fs::permissions(old, fs::perms::owner_read | fs::perms::group_read);
  }
  OpenTables();
  MakeBankFile(common::RunMode::kReestrBank);

  EXPECT_EQ(ProgramFile("man.txt"), platform::Utf8ToCp1251(Crlf(kCreditBlocks)));
  EXPECT_EQ(testsupport::ReadFile(CreditFile()), ProgramFile("tmp.txt"));
  EXPECT_TRUE(ProgramFile("tmp.txt").starts_with("<?xml"));
  // The new exchange file is writable again after the read-only one it replaced.
  EXPECT_NE(fs::status(CreditFile()).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_TRUE(notices_.empty());
}

// A slip in the bank folder's setting must not cost a file of another kind that happens to bear
// the exchange file's name: nothing is done, and the message names it.
TEST_F(BankFileTest, AFileOfAnotherKindUnderTheExchangeNameIsRefusedUntouched) {
  // This content does not start with "<?xml", unlike the replaceable old file of the test above.
  testsupport::WriteFile(CreditFile(), "\x03 a table, say");
  OpenTables();
  try {
    MakeBankFile(common::RunMode::kReestrBank);
    ADD_FAILURE() << "no error";
  } catch (const platform::IoError& error) {
    EXPECT_NE(std::string(error.what()).find("1234007z.XML"), std::string::npos) << error.what();
  }
  EXPECT_EQ(testsupport::ReadFile(CreditFile()), "\x03 a table, say");
  EXPECT_FALSE(fs::exists(inst_.Root() / "man.txt"));
  // The refusal comes before the employee pass, since the library is never called.
  EXPECT_TRUE(library_.calls.empty());
}

TEST_F(BankFileTest, AWorkingFileThatCannotBeDeletedEndsTheProcedure) {
  // Appending to what the last run left would corrupt the document.
  fs::create_directories(inst_.Root() / "man.txt" / "inside");
  OpenTables();
  try {
    MakeBankFile(common::RunMode::kReestrBank);
    ADD_FAILURE() << "no error";
  } catch (const platform::IoError& error) {
    // The message joins the program folder string and the file name directly.
    EXPECT_EQ(std::string(error.what()), "Unable to delete " + inst_.ProgramDir() + "man.txt");
  }
  // Nothing reaches the bank folder when the working files cannot be cleared.
  EXPECT_FALSE(fs::exists(CreditFile()));
  EXPECT_TRUE(notices_.empty());
}

TEST_F(BankFileTest, TwoRunsWriteDifferentDocumentIdentifiers) {
  OpenTables();
  MakeBankFile(common::RunMode::kReestrBank);
  const std::string first = DocumentId(platform::Cp1251ToUtf8(ProgramFile("tmp.txt")));
  OpenTables();
  MakeBankFile(common::RunMode::kReestrBank);
  const std::string second = DocumentId(platform::Cp1251ToUtf8(ProgramFile("tmp.txt")));
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(ProgramFile("man.txt"), platform::Utf8ToCp1251(Crlf(kCreditBlocks)));
}

TEST_F(BankFileTest, AMissingBankFolderLeavesNoFileAndTellsTheUser) {
  // The bank folder is set to one that does not exist, and the run must not create it.
  platform::ProfileFile(iniFirm_.FileName())
      .WriteString("Bank", "sPathBank", (inst_.Root() / "nowhere").string());
  OpenTables();
  MakeBankFile(common::RunMode::kReestrBank);

  const std::string name = (inst_.Root() / "nowhere").string() + "\\1234007z.XML";
  EXPECT_EQ(notices_, std::vector<std::string>{"НЕ создан файл " + name});
  EXPECT_FALSE(fs::exists(inst_.Root() / "nowhere"));
  for (const std::string& call : library_.calls) EXPECT_FALSE(call.starts_with("CallAskFile"));
  // The working files hold the whole document all the same.
  EXPECT_TRUE(ProgramFile("tmp.txt").ends_with(
      platform::Utf8ToCp1251(Crlf(CreditTrailerLines("2", "2734.57")) + "\r\n")));
  EXPECT_EQ(ProgramFile("man.txt"), platform::Utf8ToCp1251(Crlf(kCreditBlocks)));
}

TEST_F(BankFileTest, AFileThatCannotTakeItsPlaceIsNotHandedOn) {
  // Something that is not a file holds the name, so the document cannot take it.
  fs::create_directories(CreditFile() / "inside");
  OpenTables();
  MakeBankFile(common::RunMode::kReestrBank);

  EXPECT_EQ(notices_, std::vector<std::string>{"НЕ создан файл " + CreditFileName()});
  EXPECT_TRUE(fs::is_directory(CreditFile()));
  for (const std::string& call : library_.calls) EXPECT_FALSE(call.starts_with("CallAskFile"));
  // No half-made file is left behind under another name either.
  std::vector<fs::path> left;
  // Only the blocking directory is left in the bank folder.
  for (const auto& entry : fs::directory_iterator(BankFolder())) left.push_back(entry.path());
  EXPECT_EQ(left, std::vector<fs::path>{CreditFile()});
}

// The first filter visits employee 2, whose amount is zero. The second filter visits nobody.
// Either way the count is 0 and the sum is 0.00.
TEST_F(BankFileTest, ARunThatCreditsNobodyWritesHeaderAndTrailerOnly) {
  const struct {
    const char* filter;
    bool listFile;
  } cases[] = {
      {"SHOP = \"1\" .AND. UNIC = \"2\"", true},  // visited, nothing to credit
      {"SHOP = \"9\"", false},                    // nobody visited: no list file at all
  };
  for (const auto& c : cases) {
    OpenTables(c.filter);
    MakeBankFile(common::RunMode::kReestrBank);
    const std::string text = platform::Cp1251ToUtf8(testsupport::ReadFile(CreditFile()));
    EXPECT_EQ(text, Crlf(Join(CreditHeaderLines("ООО Ромашка", DocumentId(text)),
                              CreditTrailerLines("0", "0.00"))) +
                        "\r\n")
        << c.filter;
    // man.txt exists only when at least one employee was visited.
    EXPECT_EQ(fs::exists(inst_.Root() / "man.txt"), c.listFile) << c.filter;
  }
}

// Traced from the cases: the office is cut to its first four characters, so "123456" becomes
// "1234" and "Сбер99" becomes "Сбер". The register is padded with zeros on the left to three
// characters and cut to three, so "Ж" becomes "00Ж" and "1234" becomes "123". Without settings the
// name starts "0000001". The mode adds z, o or r.
TEST_F(BankFileTest, FileNameFromOfficeRegisterFolderAndMode) {
  const std::string root = inst_.Root().string();
  const struct {
    const char* bankSettings;
    common::RunMode mode;
    std::string name;
  } cases[] = {
      {"sOtdBank=1234\r\n[Bank]\r\nsNomReestr=7\r\n", common::RunMode::kReestrBank,
       "\\1234007z.XML"},
      {"sOtdBank=12\r\n[Bank]\r\nsNomReestr=12\r\n", common::RunMode::kReestrBank, "\\12012z.XML"},
      {"sOtdBank=123456\r\n[Bank]\r\nsNomReestr=1234\r\n", common::RunMode::kOpenBank,
       "\\1234123o.XML"},
      {"\r\n[Bank]\r\n", common::RunMode::kRemakeBank, "\\0000001r.XML"},
      {"sOtdBank=Сбер99\r\n[Bank]\r\nsNomReestr=Ж\r\n", common::RunMode::kReestrBank,
       "\\Сбер00Жz.XML"},
  };
  for (const auto& c : cases) {
    WriteSettings("[BankSber]\r\n" + std::string(c.bankSettings));
    EXPECT_EQ(bankfile::ExchangeFileName(context_, c.mode), root + c.name) << c.bankSettings;
  }
  const struct {
    std::string folder;
    std::string name;
  } folders[] = {
      {root + "/bank", root + "/bank\\0000001z.XML"},
      {root + "/bank/", root + "/bank\\0000001z.XML"},
      {"C:\\Bank\\", "C:\\Bank\\0000001z.XML"},
      {"C:\\", "C:\\0000001z.XML"},
  };
  for (const auto& f : folders) {
    WriteSettings("[Bank]\r\nsPathBank=" + f.folder + "\r\n");
    EXPECT_EQ(bankfile::ExchangeFileName(context_, common::RunMode::kReestrBank), f.name)
        << f.folder;
  }
}

TEST_F(BankFileTest, WithoutBankSettingsTheFileLandsInTheProgramFolder) {
  // Empty settings make the program folder the bank folder, with the default name.
  WriteSettings("");
  OpenTables();
  MakeBankFile(common::RunMode::kReestrBank);
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(fs::is_regular_file(inst_.Root() / "0000001z.XML"));
  EXPECT_EQ(library_.calls.back(), "CallAskFile(" + inst_.Root().string() + "\\0000001z.XML)");
}

// In these modes every visited employee gets a block whatever the amount, and the control sum is
// written as a bare "0".
TEST_F(BankFileTest, OpeningAndReissueGiveEveryVisitedEmployeeABlock) {
  const struct {
    common::RunMode mode;
    const char* file;
  } cases[] = {{common::RunMode::kOpenBank, "1234007o.XML"},
               {common::RunMode::kRemakeBank, "1234007r.XML"}};
  for (const auto& c : cases) {
    OpenTables();
    MakeBankFile(c.mode);
    const fs::path file = BankFolder() / c.file;
    const std::string text = platform::Cp1251ToUtf8(testsupport::ReadFile(file));
    // Zero and negative amounts do not matter here: four employees, numbered in the pass's order.
    EXPECT_EQ(ValuesOf(text, "Фамилия"),
              (std::vector<std::string>{"Иванов", "Петрова", "Кузнецов", "О'Нил"}))
        << c.file;
    for (const char* number : {"1", "2", "3", "4"})
      EXPECT_NE(text.find("<Сотрудник Нпп=\"" + std::string(number) + "\">\r\n<Фамилия>"),
                std::string::npos)
          << c.file << " " << number;
    EXPECT_TRUE(text.starts_with(
        "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n<СчетаПК ДатаФормирования="))
        << c.file;
    EXPECT_TRUE(text.ends_with(
        Crlf({"<КоличествоЗаписей>4</КоличествоЗаписей>", "<СуммаИтого>0</СуммаИтого>",
              "</КонтрольныеСуммы>", "</СчетаПК>", ""})))
        << c.file;
    EXPECT_EQ(library_.calls.back(), "CallAskFile(" + BankFolder().string() + "\\" + c.file + ")");
  }
}

TEST_F(BankFileTest, ThePassFollowsTheTablesCurrentOrder) {
  // An index on SURNAME makes the pass visit the employees alphabetically instead of in record
  // order.
  testsupport::WriteIndex(inst_.Year() / "SPIS.DBF", inst_.Year() / "spis_fio.ntx", "SURNAME");
  OpenTables();
  MakeBankFile(common::RunMode::kRemakeBank);
  const std::string text =
      platform::Cp1251ToUtf8(testsupport::ReadFile(BankFolder() / "1234007r.XML"));
  const std::vector<std::string> surnames = ValuesOf(text, "Фамилия");
  EXPECT_EQ(surnames, (std::vector<std::string>{"Иванов", "Кузнецов", "О'Нил", "Петрова"}));
}

}  // namespace
