// The bank's intake check: the check digits on the published examples, then one document per kind
// of finding (made by the module on a company where it can make one, by hand where it cannot),
// each giving exactly its finding, and correct documents giving none.
#include "bankfile/intake_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bankfile/check_digits.h"
#include "exchange_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace bankfiletest;
using bankfile::CheckExchangeDocument;
using bankfile::CheckResult;
using bankfile::Finding;

// The examples of the Bank of Russia's procedure for the control key (an account of a credit
// institution's client and a correspondent account at a cash settlement centre) and one more
// published account.
TEST(AccountControlKeyTest, FitsThePublishedExamplesAndNoOtherKey) {
  struct Case {
    std::string account, bik;
  };
  // The control key is the account's ninth character. Of the ten digits tried in that place, only
  // the published one must pass.
  for (const Case& c :
       {Case{"40602810700000000025", "049805746"}, Case{"30101810800000000746", "049805000"},
        Case{"40702810900000002851", "044030827"}}) {
    SCOPED_TRACE(c.account);
    EXPECT_EQ(bankfile::AccountControlKey(c.account, c.bik), c.account[8]);
    for (char key = '0'; key <= '9'; ++key) {
      std::string account = c.account;
      account[8] = key;
      EXPECT_EQ(bankfile::HasAccountControlKey(account, c.bik), key == c.account[8]) << account;
    }
  }
  // The same account at another bank.
  EXPECT_FALSE(bankfile::HasAccountControlKey("40702810900000002851", "044525225"));
  // Malformed inputs yield no key and never pass: a 19-digit account, a non-digit character, an
  // 8-digit BIK and a BIK of nine zeros.
  for (const Case& c :
       {Case{"4060281070000000002", "049805746"}, Case{"4060281070000000002X", "049805746"},
        Case{"40602810700000000025", "04980574"}, Case{"40602810700000000025", "000000000"}}) {
    EXPECT_EQ(bankfile::AccountControlKey(c.account, c.bik), std::nullopt) << c.account << c.bik;
    EXPECT_FALSE(bankfile::HasAccountControlKey(c.account, c.bik));
  }
}

TEST(InnCheckDigitsTest, FitsThePublishedExamples) {
  // Ten-digit and twelve-digit INNs are both accepted.
  for (const char* valid :
       {"7707083893", "7830002293", "1234567894", "500100732259", "123456789047"})
    EXPECT_TRUE(bankfile::HasInnCheckDigits(valid)) << valid;
  // Rejected inputs include a wrong last digit, lengths of 9 and 11, a letter and the empty
  // string.
  for (const char* invalid : {"7707083894", "1234567895", "123456789037", "500100732258",
                              "123456789", "12345678901", "77070838A3", ""})
    EXPECT_FALSE(bankfile::HasInnCheckDigits(invalid)) << invalid;
  // The two check digits are computed from the first ten digits. Put in place, they give
  // "500100732259", one of the valid examples above.
  EXPECT_EQ(bankfile::InnCheckDigits("500100732200"), "59");
}

TEST(FindingsCountTest, AgreesWithTheCount) {
  // The noun agrees with the count by Russian rules: 1 and 21 take "замечание", 3 takes
  // "замечания", and 0 and 11 take "замечаний".
  EXPECT_EQ(bankfile::FindingsCountLine(0), "Проверка файла: 0 замечаний");
  EXPECT_EQ(bankfile::FindingsCountLine(1), "Проверка файла: 1 замечание");
  EXPECT_EQ(bankfile::FindingsCountLine(3), "Проверка файла: 3 замечания");
  EXPECT_EQ(bankfile::FindingsCountLine(11), "Проверка файла: 11 замечаний");
  EXPECT_EQ(bankfile::FindingsCountLine(21), "Проверка файла: 21 замечание");
  EXPECT_EQ(bankfile::FindingLine({57, "Нпп 3 Козлова Анна", "ЛицевойСчет", "текст"}),
            "строка 57, Нпп 3 Козлова Анна, ЛицевойСчет: текст");
  EXPECT_EQ(bankfile::FindingLine({0, "", "", "текст"}), "текст");
}

// Accounts whose control key fits the bank of the run (044525225), and one of another bank.
constexpr const char* kAccount1 = "40817810700000000001";
constexpr const char* kAccount2 = "40817810000000000002";
constexpr const char* kAccount3 = "40817810300000000003";
constexpr const char* kCompanyAccount = "40702810200000000001";
// This INN is one of the valid published examples above.
constexpr const char* kCompanyInn = "7707083893";

// Sets a field of a table row that a fixture is about to write.
void SetField(Row& row, const std::string& name, xbase::Cell value) {
  // Only an existing field is changed; a name absent from the row adds nothing.
  for (auto& [field, cell] : row)
    if (field == name) cell = std::move(value);
}

// What a finding must say: whose it is, where, and words of its text.
struct Expected {
  std::string employee;
  std::string element;
  std::string text;
};

// Exactly one finding is required, and the assertion stops before `front()` when there is not.
// Employee and element must match exactly, the text only as a substring, and the line must be
// positive.
void ExpectExactly(const CheckResult& result, const Expected& expected) {
  ASSERT_EQ(result.findings.size(), 1u)
      << testing::PrintToString(bankfile::FindingLines(result.findings));
  const Finding& finding = result.findings.front();
  EXPECT_EQ(finding.employee, expected.employee);
  EXPECT_EQ(finding.element, expected.element);
  EXPECT_NE(finding.text.find(expected.text), std::string::npos) << finding.text;
  EXPECT_GT(finding.line, 0);
}

// A company whose documents the bank takes as they are: three employees of department "1" with
// their accounts at the bank of the run, passports, personal files and amounts.
class IntakeCheckTest : public ExchangeFixture {
 public:
  // What the cases change.
  using ExchangeFixture::WriteCompany;
  using ExchangeFixture::WriteStaff;

 protected:
  IntakeCheckTest() : ExchangeFixture(library_) {
    // The amounts are keyed by record number. Records 1 to 3 are the three employees written next.
    library_.amountOf = {{1, 15000000}, {2, 20000000}, {3, 30000000}};
    // This replaces the fixture's five employees with three, all in department "1", so every block
    // falls under OpenTables' default filter.
    WriteStaff(kStaff);
    WriteCompany("ООО Ромашка", kCompanyInn);
    WriteAccounts({{"1", kAccount1}, {"2", kAccount2}, {"3", kAccount3}});
    WritePersonalFiles([](const std::string&, Row&) {});
    // These are the BankSber lines that a case may change through Settle. MakeAndCheck writes them
    // into the settings file.
    settings_ = {{"sKodFirm=12345", "iDateDog=43800", std::string("sNomShet=") + kCompanyAccount,
                  "sBIK=044525225"}};
  }

 public:
  // Every row gets the same BIK_1, so a single call moves all the accounts to one bank.
  void WriteAccounts(const std::vector<std::pair<std::string, std::string>>& accounts,
                     const std::string& bik = "044525225") const {
    std::vector<Row> rows;
    for (const auto& [unic, account] : accounts)
      rows.push_back({{"UNIC", unic}, {"BNK_SCHET", account}, {"BIK_1", bik}});
    inst_.WriteExtSpis(rows);
  }

  // Every employee's personal file, as `adjust` leaves it.
  void WritePersonalFiles(const std::function<void(const std::string& unic, Row&)>& adjust) const {
    std::vector<Row> rows;
    for (const Person& p : kStaff) {
      rows.push_back({{"UNIC", p.unic},
                      {"MBD", std::string("ОВД района Хамовники г. Москвы")},
                      {"PSP_DATE", xbase::Date::FromYmd(2005, 3, 1)}});
      // `adjust` runs after the defaults are set, so a case can blank the issuer or the issue date
      // of one employee.
      adjust(p.unic, rows.back());
    }
    WriteAnk(rows);
  }

  // The company's bank settings with the changes a case makes: "key=value" replaces or adds the
  // key, "key=" followed by nothing else leaves it out.
  void Settle(const std::vector<std::string>& changes) {
    for (const std::string& change : changes) {
      // The key is the text up to and including '='. For "sNomShet=" it is the whole change: the
      // old line is erased and nothing is added, because the change is no longer than the key and
      // ends in '='.
      const std::string key = change.substr(0, change.find('=') + 1);
      std::erase_if(settings_, [&](const std::string& s) { return s.starts_with(key); });
      if (change.size() > key.size() || change.back() != '=') settings_.push_back(change);
    }
  }

 protected:
  // Makes the run mode's document on the company and checks it.
  // `employeeBik`: the bank the employees' accounts are meant for, when not the document's.
  CheckResult MakeAndCheck(common::RunMode mode, const std::string& bankLines = "",
                           const std::string& employeeBik = "") {
    // No iIspList is written, so the trailer's income kind is its default. `bankLines` carries the
    // lines a case moves into section Bank.
    std::string text = "[Main]\r\niDateSost=43831\r\niLastMes=3\r\n[Bank]\r\nsNomReestr=7\r\n" +
                       bankLines + "sPathBank=" + BankFolder().string() + "\r\n[BankSber]\r\n";
    for (const std::string& line : settings_) text += line + "\r\n";
    text += "sOtdBank=1234\r\nsFilBank=123456\r\n";
    WriteSettings(text);
    OpenTables();
    // MakeBankFile also expects the placed file to pass xmllint when the run gives no notices.
    MakeBankFile(mode);
    const fs::path file = platform::ToNativePath(bankfile::ExchangeFileName(context_, mode));
    // An empty `employeeBik` checks the employees' accounts against the BIK written in the
    // document.
    return bankfile::CheckExchangeFile(file, {employeeBik});
  }

  inline static const std::vector<Person> kStaff{{"1", "Иванов", "Пётр", "Ильич", "1"},
                                                 {"2", "Петрова", "Анна", "Сергеевна", "1"},
                                                 {"3", "Кузнецов", "Иван", "Петрович", "1"}};
  ScriptedPayroll library_;
  std::vector<std::string> settings_;
};

TEST_F(IntakeCheckTest, TheModulesDocumentsOfAUsualCompanyGiveNone) {
  for (common::RunMode mode :
       {common::RunMode::kReestrBank, common::RunMode::kOpenBank, common::RunMode::kRemakeBank}) {
    SCOPED_TRACE(std::string(common::RunModeKeyword(mode)));
    // Each mode runs on the same unchanged company, so each must come out clean.
    const CheckResult result = MakeAndCheck(mode);
    EXPECT_TRUE(result.readable);
    EXPECT_EQ(bankfile::FindingLines(result.findings), std::vector<std::string>{});
    // The library was handed the file with the findings, none here.
    EXPECT_EQ(library_.calls.back().rfind("CallAskFile(", 0), 0u);
    EXPECT_TRUE(library_.handedFindings.empty());
  }
}

// Labels are "Нпп", the running number, then surname, name and patronymic.
const std::string kPetrova = "Нпп 2 Петрова Анна Сергеевна";

struct ModuleCase {
  const char* what;
  common::RunMode mode;
  std::function<void(IntakeCheckTest&)> change;
  Expected expected;
};

// Each case starts from the clean company and makes one change, so the one expected finding can
// only come from that change.
TEST_F(IntakeCheckTest, EachFaultOfTheCompanysDataGivesExactlyItsFinding) {
  using T = IntakeCheckTest;
  const std::vector<ModuleCase> cases = {
      {"no account",
       common::RunMode::kReestrBank,
       [](T& t) {
         // Without a row for UNIC 2, Петрова's block gets the placeholder text, which the check
         // reports in place of an account.
         t.WriteAccounts({{"1", kAccount1}, {"3", kAccount3}});
       },
       {kPetrova, "ЛицевойСчет", "«Не указан № для БИК» вместо номера счёта"}},
      {"an account of 19 digits",
       common::RunMode::kReestrBank,
       [](T& t) {
         // One digit short of twenty.
         t.WriteAccounts({{"1", kAccount1}, {"2", "4081781000000000002"}, {"3", kAccount3}});
       },
       {kPetrova, "ЛицевойСчет", "счёт «4081781000000000002» не из 20 цифр"}},
      {"an account of another bank",
       common::RunMode::kReestrBank,
       [](T& t) {
         // Only the ninth digit, the control key, differs from kAccount2, so the account no longer
         // fits 044525225.
         t.WriteAccounts({{"1", kAccount1}, {"2", "40817810300000000002"}, {"3", kAccount3}});
       },
       {kPetrova, "ЛицевойСчет",
        "счёт 40817810300000000002 не сходится по контрольному ключу с БИК 044525225"}},
      {"accounts chosen by another BIK, one of them of the run's bank",
       common::RunMode::kReestrBank,
       [](T& t) {
         // The accounts are now chosen by 044525974. Only Петрова's account, still keyed for the
         // run's bank, must fail against it, since the case expects exactly one finding.
         t.WriteAccounts({{"1", "40817810000000000001"},
                          {"2", kAccount2},  // keyed for 044525225
                          {"3", "40817810600000000003"}},
                         "044525974");
         // Settle puts these two lines in settings_; the case loop moves them into section Bank.
         t.Settle({"iFilBik=1", "sBikMan=044525974"});
       },
       {kPetrova, "ЛицевойСчет", "не сходится по контрольному ключу с БИК 044525974"}},
      {"the same account twice",
       common::RunMode::kReestrBank,
       [](T& t) {
         // The finding goes to the second holder and names the first.
         t.WriteAccounts({{"1", kAccount1}, {"2", kAccount1}, {"3", kAccount3}});
       },
       {kPetrova, "ЛицевойСчет",
        std::string("тот же счёт ") + kAccount1 + ", что у Нпп 1 Иванов Пётр Ильич"}},
      {"the company's account keyed for another bank",
       common::RunMode::kReestrBank,
       [](T& t) { t.Settle({"sNomShet=40702810000000000001"}); },
       {"", "РасчетныйСчетОрганизации", "не сходится по контрольному ключу с БИК 044525225"}},
      {"no company account",
       common::RunMode::kReestrBank,
       [](T& t) { t.Settle({"sNomShet="}); },
       {"", "РасчетныйСчетОрганизации", "счёт организации не указан (двадцать нулей)"}},
      {"a BIK of eight digits",
       common::RunMode::kReestrBank,
       [](T& t) { t.Settle({"sBIK=04452522"}); },
       {"", "БИК", "БИК «04452522» не из 9 цифр"}},
      {"no BIK",
       common::RunMode::kReestrBank,
       [](T& t) { t.Settle({"sBIK="}); },
       {"", "БИК", "БИК из одних нулей"}},
      {"a wrong INN",
       common::RunMode::kReestrBank,
       [](T& t) { t.WriteCompany("ООО Ромашка", "7707083894"); },
       {"", "ИНН", "ИНН 7707083894: неверные контрольные цифры"}},
      {"an INN of nine digits",
       common::RunMode::kOpenBank,
       [](T& t) { t.WriteCompany("ООО Ромашка", "770708389"); },
       {"", "ИНН", "ИНН «770708389» не из 10 или 12 цифр"}},
      {"no contract number",
       common::RunMode::kReestrBank,
       [](T& t) { t.Settle({"sKodFirm="}); },
       {"", "НомерДоговора", "номер договора с банком не указан (NNNN)"}},
      {"no contract date",
       common::RunMode::kOpenBank,
       [](T& t) { t.Settle({"iDateDog="}); },
       {"", "ДатаДоговора", "дата не указана (1899-12-30)"}},
      {"a passport series not of the form",
       common::RunMode::kOpenBank,
       [](T& t) {
         t.WriteStaff(kStaff, [](const Person& p, Row& row) {
           // The finding quotes «1234 » as the series, so the series is read from the first five
           // characters of PASP.
           if (p.unic == "2") SetField(row, "PASP", std::string("1234 5678901"));
         });
       },
       {kPetrova, "УдостоверениеЛичности/Серия", "серия «1234 » не в форме «NN NN» паспорта РФ"}},
      {"a passport number of five digits",
       common::RunMode::kOpenBank,
       [](T& t) {
         t.WriteStaff(kStaff, [](const Person& p, Row& row) {
           // The fixture appends the UNIC to "12 34 56789"; without it the number keeps five
           // digits.
           if (p.unic == "2") SetField(row, "PASP", std::string("12 34 56789"));
         });
       },
       {kPetrova, "УдостоверениеЛичности/Номер", "номер «56789» паспорта РФ не из шести цифр"}},
      {"no issue date",
       common::RunMode::kOpenBank,
       [](T& t) {
         t.WritePersonalFiles([](const std::string& unic, Row& row) {
           // An empty date is written as 1899-12-30, which the check reports as no date.
           if (unic == "2") SetField(row, "PSP_DATE", xbase::Date());
         });
       },
       {kPetrova, "УдостоверениеЛичности/ДатаВыдачи", "дата не указана (1899-12-30)"}},
      {"no issuing authority",
       common::RunMode::kOpenBank,
       [](T& t) {
         t.WritePersonalFiles([](const std::string& unic, Row& row) {
           if (unic == "2") SetField(row, "MBD", std::string());
         });
       },
       {kPetrova, "УдостоверениеЛичности/КемВыдан", "не указано, кем выдан документ"}},
      {"no birth date",
       common::RunMode::kOpenBank,
       [](T& t) {
         t.WriteStaff(kStaff, [](const Person& p, Row& row) {
           if (p.unic == "2") SetField(row, "DAT_BORN", xbase::Date());
         });
       },
       {kPetrova, "ДатаРождения", "дата не указана (1899-12-30)"}},
      {"an apostrophe in the embossed surname",
       common::RunMode::kOpenBank,
       [](T& t) {
         t.WriteStaff(kStaff, [](const Person& p, Row& row) {
           // The embossed surname is transliterated to upper-case Latin letters, and the
           // apostrophe survives as a character the card cannot take. The label keeps the surname
           // as written.
           if (p.unic == "2") SetField(row, "SURNAME", std::string("Д'Арк"));
         });
       },
       {"Нпп 2 Д'Арк Анна Сергеевна", "ЭмбоссированныйТекст/Поле2",
        "«D'ARK»: на карте выдавливаются только латинские заглавные буквы"}},
      {"no account for a card to re-issue",
       common::RunMode::kRemakeBank,
       [](T& t) {
         // The re-issue mode must report the missing account the same way the register mode does.
         t.WriteAccounts({{"1", kAccount1}, {"3", kAccount3}});
       },
       {kPetrova, "ЛицевойСчет", "«Не указан № для БИК» вместо номера счёта"}},
  };
  for (const ModuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    IntakeCheckTest& t = *this;
    // The tables the previous case opened are closed before their files are rewritten.
    // MakeAndCheck opens them again.
    tables_.ApTSpis().Close();
    tables_.ApTFirma().Close();
    // Files and settings_ still hold the previous case's change, so the clean company is written
    // again before this case's change.
    WriteStaff(kStaff);
    WriteCompany("ООО Ромашка", kCompanyInn);
    WriteAccounts({{"1", kAccount1}, {"2", kAccount2}, {"3", kAccount3}});
    WritePersonalFiles([](const std::string&, Row&) {});
    settings_ = {"sKodFirm=12345", "iDateDog=43800", std::string("sNomShet=") + kCompanyAccount,
                 "sBIK=044525225"};
    std::string bankLines, chosenBik;
    c.change(t);
    // sBikMan= is 8 characters, so "sBikMan=044525974" gives chosenBik "044525974". That BIK is
    // passed to the check as the bank the employees' accounts are meant for.
    for (auto it = settings_.begin(); it != settings_.end();) {
      // iFilBik and sBikMan belong to the section Bank; the accounts chosen by a BIK are meant
      // for that bank.
      if (it->starts_with("sBikMan=")) chosenBik = it->substr(8);
      if (it->starts_with("iFilBik=") || it->starts_with("sBikMan=")) {
        bankLines += *it + "\r\n";
        it = settings_.erase(it);
      } else {
        ++it;
      }
    }
    const CheckResult result = MakeAndCheck(c.mode, bankLines, chosenBik);
    ExpectExactly(result, c.expected);
    // The lines handed to the library must be exactly the formatted findings.
    EXPECT_EQ(library_.handedFindings, bankfile::FindingLines(result.findings));
  }
}

// A crediting document of two employees, as another program of the project might write it.
std::string CreditingDocument() {
  // The blocks sum to 1500.00 + 2000.00 = 3500.00, matching СуммаИтого, and the count of 2 matches
  // the two blocks. Only Иванов has a deductions line.
  return Crlf({
      "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>",
      "<СчетаПК xmlns=\"http://v8.1c.ru/edi/edi_stnd/109\" ДатаФормирования=\"2020-01-01\" "
      "НомерДоговора=\"12345\" ДатаДоговора=\"2019-12-01\" НаименованиеОрганизации=\"ООО Ромашка\" "
      "ИНН=\"7707083893\" РасчетныйСчетОрганизации=\"40702810200000000001\" БИК=\"044525225\" "
      "ИдПервичногоДокумента=\"0F8FAD5B-D9CB-469F-A165-70867728950E\" НомерРеестра=\"7\" "
      "ДатаРеестра=\"2020-01-01\">",
      "<ЗачислениеЗарплаты>",
      "<Сотрудник Нпп=\"1\">",
      "<Фамилия>Иванов</Фамилия>",
      "<Имя>Пётр</Имя>",
      "<Отчество>Ильич</Отчество>",
      "<ОтделениеБанка>1234</ОтделениеБанка>",
      "<ФилиалОтделенияБанка>123456</ФилиалОтделенияБанка>",
      "<ЛицевойСчет>40817810700000000001</ЛицевойСчет>",
      "<Сумма>1500.00</Сумма>",
      "<КодВалюты>643</КодВалюты>",
      "<ОбщаяСуммаУдержаний>250.50</ОбщаяСуммаУдержаний>",
      "</Сотрудник>",
      "<Сотрудник Нпп=\"2\">",
      "<Фамилия>Петрова</Фамилия>",
      "<Имя>Анна</Имя>",
      "<Отчество>Сергеевна</Отчество>",
      "<ОтделениеБанка>1234</ОтделениеБанка>",
      "<ФилиалОтделенияБанка>123456</ФилиалОтделенияБанка>",
      "<ЛицевойСчет>40817810000000000002</ЛицевойСчет>",
      "<Сумма>2000.00</Сумма>",
      "<КодВалюты>643</КодВалюты>",
      "</Сотрудник>",
      "</ЗачислениеЗарплаты>",
      "<ВидЗачисления>01</ВидЗачисления>",
      "<КодВидаДохода>1</КодВидаДохода>",
      "<КонтрольныеСуммы>",
      "<КоличествоЗаписей>2</КоличествоЗаписей>",
      "<СуммаИтого>3500.00</СуммаИтого>",
      "</КонтрольныеСуммы>",
      "</СчетаПК>",
  });
}

// Edits apply in order, each to the first occurrence in the text as the earlier edits left it. A
// missing target fails the test but leaves the text unchanged.
std::string Replaced(std::string text,
                     const std::vector<std::pair<std::string, std::string>>& edits) {
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

CheckResult CheckText(const std::string& utf8Document) {
  // The text is converted to windows-1251, the code page the document's declaration names.
  return CheckExchangeDocument(platform::Utf8ToCp1251(utf8Document), {});
}

TEST(IntakeCheckDocumentTest, ADocumentOfAnotherProgramIsReadInItsCodePageAndGivesNone) {
  const CheckResult result = CheckText(CreditingDocument());
  EXPECT_TRUE(result.readable);
  EXPECT_EQ(bankfile::FindingLines(result.findings), std::vector<std::string>{});
  // The same document in UTF-8, as it says.
  const std::string utf8 = Replaced(CreditingDocument(), {{"windows-1251", "UTF-8"}});
  EXPECT_TRUE(CheckExchangeDocument(utf8, {}).findings.empty());
  // The employees' accounts checked against a bank that does not keep them.
  const CheckResult elsewhere =
      CheckExchangeDocument(platform::Utf8ToCp1251(CreditingDocument()), {"044525974"});
  EXPECT_EQ(elsewhere.findings.size(), 2u);
  // The same findings on the same lines whether the program's own table converts the code page
  // or the parser's converter does (it does for a declaration spelt in capitals).
  const std::string faulty = platform::Utf8ToCp1251(Replaced(
      CreditingDocument(),
      {{"</Сотрудник>\r\n<Сотрудник Нпп=\"2\">", "</Сотрудник>\r\nлишнее\r\n<Сотрудник Нпп=\"2\">"},
       {"<КодВалюты>643</КодВалюты>\r\n</Сотрудник>\r\n</З",
        "<КодВалюты>643</КодВалюты>\r\n<Примечание>x&amp;y</Примечание>\r\n</Сотрудник>\r\n</З"}}));
  const std::vector<std::string> findings =
      bankfile::FindingLines(CheckExchangeDocument(faulty, {}).findings);
  EXPECT_EQ(findings.size(), 2u) << testing::PrintToString(findings);
  EXPECT_EQ(
      bankfile::FindingLines(
          CheckExchangeDocument(Replaced(faulty, {{"windows-1251", "WINDOWS-1251"}}), {}).findings),
      findings);
  // The same read from a file a piece at a time, as the run checks the file it placed.
  testsupport::TempDir dir;
  for (const std::string& document :
       {faulty, Replaced(faulty, {{"windows-1251", "WINDOWS-1251"}})}) {
    // The same file is rewritten for each document.
    testsupport::WriteFile(dir / "document.xml", document);
    EXPECT_EQ(
        bankfile::FindingLines(bankfile::CheckExchangeFile(dir / "document.xml", {}).findings),
        findings);
  }
}

// The own parser reads the project's documents and libxml2 whatever it does not take (it does all
// of a declaration spelt in capitals): the same findings on the same lines either way, from memory
// and from a file, where a parser of its own could go wrong.
TEST(IntakeCheckDocumentTest, EitherParserGivesTheSameFindings) {
  // Each edit is applied alone and then joined by two faults: a 19-digit account for Петрова and a
  // count of 3. Findings are therefore never empty, whatever the edit does to the lines and
  // labels.
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"<Фамилия>Петрова</Фамилия>", "<Фамилия>Петрова\r\nКузнецова</Фамилия>"},
      {"<Имя>Анна</Имя>", "<Имя>&#1040;&#x43D;на &amp; &lt;Нюра&gt;</Имя>"},
      {"</Сотрудник>\r\n<Сотрудник Нпп=\"2\">", "</Сотрудник>\r\nлишнее\r\n<Сотрудник Нпп=\"2\">"},
      {"</Сотрудник>\r\n<Сотрудник Нпп=\"2\">", "</Сотрудник>лишнее<Сотрудник Нпп=\"2\">"},
      {"<Сотрудник Нпп=\"2\">", "<Сотрудник Нпп=\"2\"\r\n>"},
      {"<Сотрудник Нпп=\"2\">", "<Сотрудник Нпп=2>"},
      {"<Сотрудник Нпп=\"2\">", "<Сотрудник Нпп=\"2\"Нпп=\"3\">"},
      {"БИК=\"044525225\"", "БИК=\"04452\r\n5225\""},
      {"</СчетаПК>", ""},
      {"</СчетаПК>", "</СчетаПК>\r\n<!-- конец -->"},
  };
  testsupport::TempDir dir;
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.second);
    // Findings on Петрова's block and after it, whose lines and label the edit may move.
    const std::string document = platform::Utf8ToCp1251(
        Replaced(CreditingDocument(), {edit,
                                       {">40817810000000000002<", ">4081781000000000002<"},
                                       {"<КоличествоЗаписей>2<", "<КоличествоЗаписей>3<"}}));
    const std::vector<std::string> findings =
        bankfile::FindingLines(CheckExchangeDocument(document, {}).findings);
    EXPECT_FALSE(findings.empty());
    // The capitalised declaration sends the document through the other parser, whose findings must
    // match line for line.
    const std::string capitals = Replaced(document, {{"windows-1251", "WINDOWS-1251"}});
    EXPECT_EQ(bankfile::FindingLines(CheckExchangeDocument(capitals, {}).findings), findings);
    testsupport::WriteFile(dir / "document.xml", document);
    EXPECT_EQ(
        bankfile::FindingLines(bankfile::CheckExchangeFile(dir / "document.xml", {}).findings),
        findings);
  }
}

struct HandCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> edits;
  Expected expected;
};

const std::string kIvanov = "Нпп 1 Иванов Пётр Ильич";
const std::string kPetrovaHand = "Нпп 2 Петрова Анна Сергеевна";

TEST(IntakeCheckDocumentTest, EachFaultThatOnlyAHandMakesGivesExactlyItsFinding) {
  // Each case edits the valid document once and must stay readable with a single finding.
  const std::vector<HandCase> cases = {
      {"another root",
       {{"<СчетаПК ", "<Реестр "}, {"</СчетаПК>", "</Реестр>"}},
       {"", "", "корневой элемент «Реестр», а не «СчетаПК»"}},
      {"another body",
       {{"<ЗачислениеЗарплаты>", "<Зачисление>"}, {"</ЗачислениеЗарплаты>", "</Зачисление>"}},
       {"", "", "первым должен стоять «ЗачислениеЗарплаты» или «ОткрытиеСчетов»"}},
      {"name and surname swapped",
       {{"<Фамилия>Иванов</Фамилия>\r\n<Имя>Пётр</Имя>",
         "<Имя>Пётр</Имя>\r\n<Фамилия>Иванов</Фамилия>"}},
       {kIvanov, "Фамилия", "«Имя» там, где ждали «Фамилия»"}},
      {"no currency",
       {{"<КодВалюты>643</КодВалюты>\r\n</Сотрудник>\r\n</З", "</Сотрудник>\r\n</З"}},
       {kPetrovaHand, "КодВалюты", "нет элемента «КодВалюты»"}},
      {"an element of its own",
       {{"<КодВалюты>643</КодВалюты>\r\n</Сотрудник>\r\n</З",
         "<КодВалюты>643</КодВалюты>\r\n<Примечание>x</Примечание>\r\n</Сотрудник>\r\n</З"}},
       {kPetrovaHand, "Примечание", "лишний элемент «Примечание»"}},
      {"text in the body",
       {{"</ЗачислениеЗарплаты>", "x</ЗачислениеЗарплаты>"}},
       {"", "ЗачислениеЗарплаты", "текст вне элементов"}},
      {"no INN", {{"ИНН=\"7707083893\" ", ""}}, {"", "СчетаПК", "нет атрибута «ИНН»"}},
      {"a date of another form",
       {{"ДатаФормирования=\"2020-01-01\"", "ДатаФормирования=\"01.01.2020\""}},
       {"", "ДатаФормирования", "дата «01.01.2020» не в форме ГГГГ-ММ-ДД"}},
      {"an amount below zero",
       {{"<Сумма>2000.00</Сумма>", "<Сумма>-2000.00</Сумма>"}, {">3500.00<", ">-500.00<"}},
       {kPetrovaHand, "Сумма", "сумма -2000.00 не больше нуля"}},
      {"an amount of another form",
       {{"<Сумма>2000.00</Сумма>", "<Сумма>2000,00</Сумма>"}},
       {kPetrovaHand, "Сумма", "сумма «2000,00» не в форме рублей с двумя знаками копеек"}},
      {"a zero deduction",
       {{"<ОбщаяСуммаУдержаний>250.50<", "<ОбщаяСуммаУдержаний>0.00<"}},
       {kIvanov, "ОбщаяСуммаУдержаний", "сумма 0.00 не больше нуля"}},
      {"a count that differs",
       {{"<КоличествоЗаписей>2<", "<КоличествоЗаписей>3<"}},
       {"", "КонтрольныеСуммы/КоличествоЗаписей", "«3», а сотрудников в документе 2"}},
      {"a total that differs",
       {{">3500.00<", ">3500.01<"}},
       {"", "КонтрольныеСуммы/СуммаИтого", "«3500.01», а сумма по сотрудникам 3500.00"}},
      {"running numbers that skip",
       {{"Нпп=\"2\"", "Нпп=\"3\""}},
       {"Нпп 3 Петрова Анна Сергеевна", "Сотрудник", "Нпп 3 там, где ждали 2"}},
  };
  for (const HandCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CheckResult result = CheckText(Replaced(CreditingDocument(), c.edits));
    EXPECT_TRUE(result.readable);
    ExpectExactly(result, c.expected);
  }
}

TEST(IntakeCheckDocumentTest, ADocumentThatIsNotWellFormedIsNotReadable) {
  // The cases are a missing closing tag, the first 700 bytes, an empty text and a second root
  // element. Each is unreadable, and the last finding says so.
  for (const std::string& text :
       {Replaced(CreditingDocument(),
                 {{"</Сотрудник>\r\n<Сотрудник Нпп=\"2\">", "<Сотрудник Нпп=\"2\">"}}),
        CreditingDocument().substr(0, 700), std::string(),
        Replaced(CreditingDocument(), {{"</СчетаПК>", "</СчетаПК>\r\n<СчетаПК/>"}})}) {
    const CheckResult result = CheckText(text);
    EXPECT_FALSE(result.readable);
    ASSERT_FALSE(result.findings.empty());
    EXPECT_NE(result.findings.back().text.find("не читается как XML"), std::string::npos)
        << result.findings.back().text;
  }
  // A code page nobody knows, and a byte that windows-1251 does not define.
  EXPECT_FALSE(CheckText(Replaced(CreditingDocument(), {{"windows-1251", "x-unknown"}})).readable);
  EXPECT_FALSE(CheckExchangeDocument(
                   "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\r\n<a>\x98</a>\r\n", {})
                   .readable);
}

}  // namespace
