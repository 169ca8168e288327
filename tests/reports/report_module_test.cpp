// The three printed forms laid out from their built-in templates: texts, places, frames and fonts,
// hidden rows, totals, the page-break rule, the stretching row, SUM_PROPIS, the template copies.
#include "reports/report_module.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "forms_fixture.h"
#include "report_engine/template_json.h"
#include "support/command_output.h"
#include "support/temp_dir.h"

namespace {

using formstest::Column;
using formstest::Employee;
using formstest::Find;
using formstest::FormsTest;
using report::HAlign;
using report::VAlign;
using reports::Form;
using testsupport::Roubles;

// The expected box is in millimetres. boxed means all four sides of the box are ruled.
struct Placed {
  std::string text;
  double left, top, width, height;  // top < 0: not checked (bands below the title move)
  double size;
  bool bold;
  HAlign h;
  VAlign v;
  bool boxed;
};

void ExpectPlaced(const report::PreparedPage& page, const Placed& p) {
  SCOPED_TRACE(p.text);
  const report::PreparedText* found = Find(page, p.text);
  ASSERT_NE(found, nullptr);
  EXPECT_NEAR(found->rect.left, p.left, 0.01);
  if (p.top >= 0) {
    EXPECT_NEAR(found->rect.top, p.top, 0.01);
  }
  EXPECT_NEAR(found->rect.width, p.width, 0.01);
  EXPECT_NEAR(found->rect.height, p.height, 0.01);
  EXPECT_EQ(found->font.family, "Arial");
  EXPECT_EQ(found->font.size, p.size);
  EXPECT_EQ(found->font.bold, p.bold);
  EXPECT_EQ(found->hAlign, p.h);
  EXPECT_EQ(found->vAlign, p.v);
  // This is an equality, so an unboxed entry fails if its four sides happen to be ruled.
  EXPECT_EQ(formstest::HasBox(page, found->rect), p.boxed);
}

// An empty expected default means the variable is declared with an empty default expression. The
// last two checks show that a variable of one form need not be declared in another.
TEST_F(FormsTest, TemplatesDeclareTheirVariablesWithDefaults) {
  const struct {
    Form form;
    const char* name;
    const char* defaultExpression;
  } cases[] = {
      {Form::PlBank, "YdIspList", "0"}, {Form::PlBank, "bViewMan", "True"},
      {Form::PlBank, "SumInHand", "0"}, {Form::PlBank, "KodVidDoxIspList", ""},
      {Form::PlBank, "n_kard", "0"},    {Form::ForOpen, "KEM_DAN", ""},
      {Form::ForOpen, "Pasp", "0"},     {Form::ForOpen, "RecCount", ""},
      {Form::ForRemake, "SCH_MAN", ""}, {Form::ForRemake, "DateFin", ""},
  };
  for (const auto& c : cases) {
    const report::VariableDecl* decl = module_.ReportOf(c.form).GetTemplate().FindVariable(c.name);
    ASSERT_NE(decl, nullptr) << c.name;
    EXPECT_EQ(decl->defaultExpression, c.defaultExpression) << c.name;
  }
  EXPECT_EQ(module_.frRepForOpen.GetTemplate().FindVariable("SumInHand"), nullptr);
  EXPECT_EQ(module_.frRepForRemake.GetTemplate().FindVariable("YdIspList"), nullptr);
}

// These values overwrite what the fixture's constructor set, and they must be set before Prepare
// reads the store.
TEST_F(FormsTest, RegisterOfAmountsShowsItsTextsInTheirPlaces) {
  store_.SetText("N_REESTR", "17");
  store_.SetInteger("DateSost", 46000);
  store_.SetText("R_SHET_SBER", "40702810000000000009");
  store_.SetText("NAME_FIL_SBER", "Отделение 1234");
  store_.SetText("FioDir", "Петров П. П.");
  store_.SetText("FioBux", "Сидорова А. Б.");
  store_.SetInteger("RecCount", 3);
  auto staff = formstest::Staff(3, 1000);
  // A zero amount hides the second employee, so two rows of 1 000,00 give the total 2 000,00 and
  // "Две тысячи руб. 00 коп.".
  staff[1].inHand = common::Money();
  report::PreparedReport prepared = Prepare(Form::PlBank, staff);
  ASSERT_EQ(prepared.pages.size(), 1u);
  const report::PreparedPage& page = prepared.pages[0];
  // The register is a landscape page, 297 by 210 mm.
  EXPECT_EQ(page.width, 297);
  EXPECT_EQ(page.height, 210);
  const auto L = HAlign::Left, C = HAlign::Centre, R = HAlign::Right;
  const auto T = VAlign::Top, M = VAlign::Middle, B = VAlign::Bottom;
  const Placed cases[] = {
      {"Реестр на зачисление денежных средств \nна счета банковских карт", 31, 10, 235.1, 8.9, 10,
       false, C, T, false},
      {"Номер", 31, 23.3, 100.9, 4.4, 10, false, L, T, true},
      {"17", 132, 23.3, 134.2, 4.4, 10, true, C, T, true},
      {"9 декабря 2025 г.", 132, 27.7, 134.2, 4.4, 10, true, C, T, true},
      {"ООО \"Ромашка\"", 132, 32.2, 134.2, 8.9, 10, true, C, T, true},
      {"7701234567", 132, 41.0, 134.2, 4.4, 10, true, C, T, true},
      {"Номер расчетного (текущего) счета организации", 31, 45.5, 100.9, 4.4, 10, false, L, T,
       true},
      {"40702810000000000009", 132, 45.5, 134.2, 4.4, 10, true, C, T, true},
      {"Отделение 1234", 132, 49.9, 134.2, 4.4, 10, true, C, T, true},
      {"Количество операций", 31, 58.8, 100.9, 4.4, 10, false, L, T, true},
      {"RUR", 132, 63.2, 134.2, 4.4, 10, true, C, T, true},
      {"2 000,00", 132, 67.6, 134.2, 4.4, 10, true, C, B, true},
      {"Ф.И.О.", 31, -1, 100.9, 8.9, 8, false, C, T, true},
      {"Код вида дохода", 201.8, -1, 32.2, 8.9, 8, false, C, T, true},
      {"Сотрудник3 Иван Петрович", 31, -1, 100.9, 6.7, 8, false, L, M, true},
      {"40817810000000000001", 132, -1, 37.7, 6.7, 8, false, L, M, true},
      {"1 000,00", 169.7, -1, 32.2, 6.7, 8, false, R, M, true},
      {"Итого", 20, -1, 112, 5.5, 10, false, L, B, true},
      {"Сумма прописью:", 20, -1, 27.7, 4.4, 8, false, L, T, false},
      {"Две тысячи руб. 00 коп.", 47.7, -1, 154.1, 4.4, 8, true, L, M, false},
      {"Петров П. П.", 20, -1, 112, 4.4, 10, true, L, T, false},
      {"Сидорова А. Б.", 20, -1, 112, 4.4, 10, true, L, T, false},
      {"М.П.", 117.5, -1, 14.4, 5.5, 10, false, L, T, false},
  };
  for (const Placed& p : cases) ExpectPlaced(page, p);
  // The signature captions are ruled above only.
  const report::PreparedText* caption = Find(page, "(подпись)");
  ASSERT_NE(caption, nullptr);
  const report::RectMm& r = caption->rect;
  EXPECT_TRUE(formstest::HasLine(page, r.left, r.top, r.left + r.width, r.top));
  EXPECT_FALSE(formstest::HasBox(page, r));
}

// Zero and negative amounts are both hidden, because bViewMan is set only when the amount is above
// zero. The shown rows are numbered 1 and 2 among themselves. " . ." is the director's name with
// no settings.
TEST_F(FormsTest, RegisterHidesEmployeesWithNothingToCreditAndCountsTheShownRows) {
  std::vector<Employee> staff = formstest::Staff(4, 0);
  staff[0].inHand = Roubles(1000);
  staff[1].inHand = common::Money();
  staff[2].inHand = Roubles(-5);
  staff[3].inHand = Roubles(2000.5);
  staff[3].deduction = Roubles(150);
  store_.SetInteger("RecCount", 4);
  report::PreparedReport prepared = Prepare(Form::PlBank, staff);
  ASSERT_EQ(prepared.pages.size(), 1u);
  const report::PreparedPage& page = prepared.pages[0];
  EXPECT_EQ(Column(page, 20.0),
            (std::vector<std::string>{"№", "1", "2", "Итого", "Сумма прописью:",
                                      "Ф.И.О., должность уполномоченного сотрудника организации",
                                      " . .", "(инициалы и фамилия)",
                                      "Ф.И.О., должность уполномоченного сотрудника организации",
                                      "Сидорова А. Б.", "(инициалы и фамилия)"}));
  EXPECT_NE(Find(page, "Сотрудник1 Иван Петрович"), nullptr);
  EXPECT_EQ(Find(page, "Сотрудник2 Иван Петрович"), nullptr);
  EXPECT_EQ(Find(page, "Сотрудник3 Иван Петрович"), nullptr);
  EXPECT_NE(Find(page, "Сотрудник4 Иван Петрович"), nullptr);
  // The zero deduction of the first shown row adds no text: one "150,00" is the fourth employee's
  // and the other is the total.
  EXPECT_EQ(Column(page, 234.0), (std::vector<std::string>{"Сумма удержаний", "150,00", "150,00"}));
  // 1 000,00 + 2 000,50 = 3 000,50; the hidden rows add nothing.
  EXPECT_EQ(Column(page, 169.7),
            (std::vector<std::string>{"Сумма", "1 000,00", "2 000,50", "3 000,50"}));
  // Title: two operations (not the four employees of the list) and the footer's total.
  EXPECT_EQ(Column(page, 132.0).at(6), "2");
  EXPECT_EQ(Column(page, 132.0).at(8), "3 000,50");
  EXPECT_NE(Find(page, "Три тысячи руб. 50 коп."), nullptr);
}

TEST_F(FormsTest, RegisterWithoutDeductionsLeavesTheirTotalEmpty) {
  report::PreparedReport prepared = Prepare(Form::PlBank, formstest::Staff(2, 10));
  EXPECT_EQ(Column(prepared.pages.at(0), 234.0), (std::vector<std::string>{"Сумма удержаний"}));
}

// Indices 2, 5, …, 59 are hidden: 20 of 60, leaving 40 rows of 100,00, that is 4 000,00. The row
// numbers must run 1 to 40 without gaps across the pages.
TEST_F(FormsTest, RegisterTitleStatesTheTotalsOfAListOfSeveralPages) {
  std::vector<Employee> staff = formstest::Staff(60, 100);
  for (size_t i = 2; i < staff.size(); i += 3) staff[i].inHand = common::Money();  // 20 hidden
  store_.SetInteger("RecCount", 60);
  report::PreparedReport prepared = Prepare(Form::PlBank, staff);
  ASSERT_GE(prepared.pages.size(), 2u);
  const auto title = Column(prepared.pages[0], 132.0);
  EXPECT_EQ(title.at(6), "40");
  EXPECT_EQ(title.at(8), "4 000,00");
  std::vector<std::string> numbers;
  for (const auto& page : prepared.pages) {
    for (const std::string& text : Column(page, 20.0)) {
      // The byte is cast to unsigned char because Cyrillic UTF-8 bytes are above 127, and
      // std::isdigit is undefined for negative values.
      if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
        numbers.push_back(text);
    }
  }
  ASSERT_EQ(numbers.size(), 40u);
  EXPECT_EQ(numbers.front(), "1");
  EXPECT_EQ(numbers.back(), "40");
  const auto& last = prepared.pages.back();
  EXPECT_EQ(Column(last, 169.7).back(), "4 000,00");
}

// Each count from 8 to 45 is prepared twice, once with the last employee shown and once hidden, so
// the page break falls at every position relative to the footer.
TEST_F(FormsTest, LastShownRowKeepsTheFooterAndSummaryCompanyAtThePageFoot) {
  // Whatever the length of the list, and whether its last employee is shown or hidden, the page
  // of the list footer also holds the last shown row and the summary.
  for (bool lastHidden : {false, true}) {
    for (int count = 8; count <= 45; ++count) {
      std::vector<Employee> staff = formstest::Staff(count, 1);
      if (lastHidden) staff.back().inHand = common::Money();
      store_.SetInteger("RecCount", count);
      report::PreparedReport prepared = Prepare(Form::PlBank, staff);
      SCOPED_TRACE(std::to_string(count) + (lastHidden ? " last hidden" : ""));
      const report::PreparedPage& last = prepared.pages.back();
      const auto numbers = Column(last, 20.0);
      auto footer = std::find(numbers.begin(), numbers.end(), "Итого");
      ASSERT_NE(footer, numbers.end());
      // The footer is not first, so footer - 1 is a valid row number to read.
      ASSERT_NE(footer, numbers.begin());
      // With the last employee hidden, the last shown row is number count - 1.
      EXPECT_EQ(*(footer - 1), std::to_string(lastHidden ? count - 1 : count));
      EXPECT_NE(Find(last, "М.П."), nullptr);
    }
  }
}

// One employee's names far exceed the row's 5.5 mm, so that row must grow, and all its cells with
// it.
TEST_F(FormsTest, OpeningRegisterRowGrowsWithItsLongestText) {
  std::vector<Employee> staff = formstest::Staff(2, 0);
  staff[0].surname = "Константинопольская-Длиннофамильная-Преочень-Длинная";
  staff[0].name = "Антуанетта-Виктория-Мария-Луиза";
  staff[0].patron = "Вольдемаровна-Христофоровна-Ивановна";
  staff[0].passport = "4500 123456";
  staff[1].passport = "4501 654321";
  report::PreparedReport prepared = Prepare(Form::ForOpen, staff);
  const report::PreparedPage& page = prepared.pages.at(0);
  const auto L = HAlign::Left, C = HAlign::Centre, R = HAlign::Right;
  const auto T = VAlign::Top, M = VAlign::Middle;
  const Placed cases[] = {
      {"Реестр №", 27.7, 8.9, 38.8, 5.5, 12, false, L, T, false},
      {"на выпуск банковских карт", 75.4, 8.9, 128.6, 5.5, 12, false, L, T, false},
      {"ООО \"Ромашка\"", 66.5, 20.0, 137.5, 5.5, 10, true, L, T, false},
      {"V", 66.5, 27.7, 8.9, 7.8, 10, true, C, M, true},
      {"EUR", 123.1, 27.7, 80.9, 7.8, 8, false, L, M, false},
      {"№ п/п", 14.4, 38.8, 13.3, 7.8, 10, false, C, T, true},
      {"Паспортные данные", 114.2, 38.8, 89.8, 7.8, 10, false, C, T, true},
      {"2", 14.4, -1, 13.3, 5.5, 8, false, R, M, true},
      {"4501 654321 ", 114.2, -1, 89.8, 5.5, 8, false, L, M, true},
  };
  for (const Placed& p : cases) ExpectPlaced(page, p);
  // FindAt limits the search to the number column at 14.4 mm, since a bare "1" may also be printed
  // elsewhere on the page.
  const report::PreparedText* number = formstest::FindAt(page, 14.4, "1");
  const report::PreparedText* passport = Find(page, "4500 123456 ");
  ASSERT_NE(number, nullptr);
  ASSERT_NE(passport, nullptr);
  EXPECT_GT(number->rect.height, 5.5);
  EXPECT_EQ(passport->rect.height, number->rect.height);
  // The second row begins exactly where the grown first row ends.
  EXPECT_NEAR(formstest::FindAt(page, 14.4, "2")->rect.top, number->rect.top + number->rect.height,
              0.01);
  EXPECT_TRUE(formstest::HasBox(page, passport->rect));
  const report::PreparedText* italic =
      Find(page, "Достоверность сведений, указанных в настоящем Реестре подтверждаю");
  ASSERT_NE(italic, nullptr);
  EXPECT_TRUE(italic->font.italic);
  EXPECT_EQ(italic->font.size, 12);
}

// Both employees have a zero amount, yet each is printed: the re-issue list hides no rows.
TEST_F(FormsTest, ReissueListPrintsEveryEmployeeWithTheAccount) {
  std::vector<Employee> staff = formstest::Staff(2, 0);
  staff[1].account = "40817810000000000002";
  report::PreparedReport prepared = Prepare(Form::ForRemake, staff);
  const report::PreparedPage& page = prepared.pages.at(0);
  const auto L = HAlign::Left, C = HAlign::Centre, R = HAlign::Right;
  const auto T = VAlign::Top, M = VAlign::Middle;
  const Placed cases[] = {
      {"Список на эмиссию и выдачу Карт взамен\nкарт с истекшим сроком действия в "
       "_____________________  месяце 20____г ",
       20, 3.3, 184.1, 10.8, 12, false, C, T, false},
      {"Организация", 20, 14.1, 49.9, 5.5, 12, false, R, M, false},
      {"№\nп/п", 20, -1, 8.9, 8.9, 8, false, C, M, true},
      {"Отчество", 164.1, -1, 39.9, 8.9, 8, false, C, M, true},
      {"2", 20, -1, 8.9, 6.7, 8, false, R, M, true},
      {"40817810000000000002", 28.8, -1, 41.0, 6.7, 8, false, L, M, true},
      {"Сотрудник2", 69.9, -1, 54.3, 6.7, 8, false, L, M, true},
  };
  for (const Placed& p : cases) ExpectPlaced(page, p);
  // The column at 124.2 mm holds the header "Имя", then one name for each employee.
  EXPECT_EQ(Column(page, 124.2), (std::vector<std::string>{"Имя", "Иван", "Иван"}));
}

// The function name matches in any letter case: 1234.5 → "Одна тысяча двести тридцать четыре руб.
// 50 коп.", 2 → "Два руб. 00 коп.", 0 → "Ноль руб. 00 коп.".
TEST(SumPropis, IsAnsweredInAnyLetterCase) {
  report::Report rep = report::Report::FromJson(R"({"format": "bank-report-template",
    "version": 1, "name": "t", "bands": [{"kind": "title", "height": 10, "objects": [
    {"left": 0, "top": 0, "width": 200, "height": 5, "text": "[sum_propis(1234.5)]|[Sum_Propis(2)]|[SUM_PROPIS(0)]"}]}]})");
  report::VariableStore store;
  rep.SetVariables(store);
  rep.SetUserFunction(reports::frRepPlBankUserFunction);
  const report::PreparedReport& prepared = rep.Prepare();
  ASSERT_EQ(prepared.pages.size(), 1u);
  EXPECT_EQ(prepared.pages[0].texts.at(0).text,
            "Одна тысяча двести тридцать четыре руб. 50 коп.|Два руб. 00 коп.|Ноль руб. 00 коп.");
  // Any other function name gives no value, so the engine can try its other sources.
  EXPECT_EQ(reports::frRepPlBankUserFunction("ДРУГАЯ", {report::Value::Integer(1)}), std::nullopt);
}

// The copy lands in <prefix>bank/, named ForOpen.frf or Reestr.frf by form. Its contents read back
// to the built-in template. Once a copy exists, it is left as it is, even if edited.
TEST(TemplateCopy, IsWrittenWhenMissingAndNeverReplaced) {
  reports::TDModRep module;
  testsupport::TempDir dir;
  module.WriteTemplateCopyIfMissing(Form::ForOpen, dir.Prefix());
  const auto copy = dir / "bank" / "ForOpen.frf";
  ASSERT_TRUE(std::filesystem::exists(copy));
  EXPECT_EQ(report::TemplateFromJson(QByteArray::fromStdString(testsupport::ReadFile(copy))),
            module.frRepForOpen.GetTemplate());
  testsupport::WriteFile(copy, "edited");
  module.WriteTemplateCopyIfMissing(Form::ForOpen, dir.Prefix());
  EXPECT_EQ(testsupport::ReadFile(copy), "edited");
  module.WriteTemplateCopyIfMissing(Form::PlBank, dir.Prefix());
  EXPECT_TRUE(std::filesystem::exists(dir / "bank" / "Reestr.frf"));
}

// A plain file named bank stands where the folder must be made, and writing the copy throws.
TEST(TemplateCopy, AFileNamedBankIsAnError) {
  reports::TDModRep module;
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "bank", "not a folder");
  EXPECT_ANY_THROW(module.WriteTemplateCopyIfMissing(Form::ForRemake, dir.Prefix()));
}

using testsupport::PdfText;

// Prepare's result is discarded; it is called so that frRepPlBank holds this list when SavePdf
// writes it. 2 × 1 234,50 = 2 469,00, hence the amount in words.
TEST_F(FormsTest, RegisterPdfHoldsItsTexts) {
  Prepare(Form::PlBank, formstest::Staff(2, 1234.5));
  testsupport::TempDir dir;
  const std::string pdf = (dir / "reestr.pdf").string();
  module_.frRepPlBank.SavePdf(pdf);
  const std::string text = PdfText(pdf);
  for (const char* part : {"Реестр на зачисление денежных средств", "на счета банковских карт",
                           "Сотрудник2 Иван Петрович", "Итого", "Сумма прописью:",
                           "Две тысячи четыреста шестьдесят девять руб. 00 коп."}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

}  // namespace
