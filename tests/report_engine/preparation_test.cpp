/*
 * Tests how PrepareReport turns a template into prepared pages of placed texts and lines. Most
 * cases start from a ListFixture, change its template, value store or setup hooks, and then call
 * Prepare. The checks read back columns by their left edge or look for whole texts on a given
 * page. They cover margin offsets and frame lines, hidden rows, totals and numbering that run
 * across pages, the two-pass title, page-break rules, stretching rows, progress reports, value
 * lookup and name errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "report_engine/preparation.h"
#include "report_engine/report_error.h"
#include "reporttest_fixture.h"

namespace report {
namespace {

using reporttest::ListFixture;
using reporttest::MakeBand;
using reporttest::Text;

TEST(Preparation, TextsKeepPlacesFramesFontsAndAlignment) {
  Template tpl;
  tpl.page.margins = {5, 7, 0, 0};
  // Text takes left, top, width, height and text. With a left margin of 5 and a top margin of 7,
  // this object lands at 36, 17.
  TextObject boxed = Text(31.0, 10.0, 100.9, 4.4, "Номер");
  boxed.frame = {true, true, true, true, 0.2};
  boxed.font = {"Arial", 10, true, false, false};
  boxed.hAlign = HAlign::Centre;
  TextObject underlined = Text(14.4, 20.0, 99.8, 3.3, "Ф.И.О.");
  underlined.frame.top = true;
  underlined.font.size = 8;
  underlined.vAlign = VAlign::Middle;
  TextObject twoLines = Text(31.0, 0.0, 235.1, 8.9, "Реестр\nна счета");
  tpl.bands.push_back(
      MakeBand(BandKind::Title, 30, {twoLines, boxed, underlined, Text(0, 0, 5, 5, "")}));
  PreparedReport prepared = PrepareReport(tpl, PrepareSetup{});

  ASSERT_EQ(prepared.pages.size(), 1u);
  const PreparedPage& page = prepared.pages[0];
  ASSERT_EQ(page.texts.size(), 3u);  // the empty object leaves no text
  EXPECT_EQ(page.texts[0].text, "Реестр\nна счета");
  const PreparedText& number = page.texts[1];
  EXPECT_EQ(number.rect, (RectMm{36.0, 17.0, 100.9, 4.4}));
  EXPECT_EQ(number.font, (TextFont{"Arial", 10, true, false, false}));
  EXPECT_EQ(number.hAlign, HAlign::Centre);
  EXPECT_EQ(number.vAlign, VAlign::Top);
  EXPECT_EQ(page.texts[2].font.size, 8);
  EXPECT_EQ(page.texts[2].vAlign, VAlign::Middle);
  // The boxed object gives four lines, in the order left, top, right, bottom. The right edge is at
  // 36 + 100.9 = 136.9 and the bottom at 17 + 4.4 = 21.4. The underlined object's top frame runs
  // from 14.4 + 5 = 19.4 to 19.4 + 99.8 = 119.2 at a height of 20 + 7 = 27.
  const std::vector<PreparedLine> expected = {{36.0, 17.0, 36.0, 21.4, 0.2},
                                              {36.0, 17.0, 136.9, 17.0, 0.2},
                                              {136.9, 17.0, 136.9, 21.4, 0.2},
                                              {36.0, 21.4, 136.9, 21.4, 0.2},
                                              {19.4, 27.0, 119.2, 27.0, 0.2}};
  ASSERT_EQ(page.lines.size(), expected.size());
  // The comparison allows a small error because sums such as 36 + 100.9 need not be exact in
  // binary. The line widths are not compared.
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(page.lines[i].x1, expected[i].x1, 1e-9) << i;
    EXPECT_NEAR(page.lines[i].y1, expected[i].y1, 1e-9) << i;
    EXPECT_NEAR(page.lines[i].x2, expected[i].x2, 1e-9) << i;
    EXPECT_NEAR(page.lines[i].y2, expected[i].y2, 1e-9) << i;
  }
}

TEST(Preparation, HiddenRowsAreNotShownNumberedOrSummed) {
  // The rows with 0 and -5 are hidden, leaving employees 1, 3 and 5. The numbers run 1 to 3 over
  // the shown rows only, and the total is 100 + 250 + 50 = 400.
  ListFixture list({100, 0, 250, -5, 50, 0});
  PreparedReport prepared = list.Prepare();
  ASSERT_EQ(prepared.pages.size(), 1u);
  EXPECT_EQ(list.Column(prepared, ListFixture::kNumberLeft),
            (std::vector<std::string>{"№", "1", "2", "3"}));
  EXPECT_EQ(list.Column(prepared, ListFixture::kNameLeft),
            (std::vector<std::string>{"Ф.И.О.", "Сотрудник 1", "Сотрудник 3", "Сотрудник 5"}));
  EXPECT_TRUE(list.Has(prepared, 0, "Итого: 400,00"));
  EXPECT_TRUE(list.Has(prepared, 0, "Строк: 3"));
  // The hooks still ran for every employee, once in each pass.
  EXPECT_EQ(list.moves, 12);
}

// With 60 rows, page 1 holds rows 1 to 26 and page 2 holds rows 27 to 54 below its "№" header, 29
// entries in all. Page 3 ends at 60 with the total of 600. The first pass supplies the grand total
// and count that the title on page 1 shows.
TEST(Preparation, TotalsAndRowNumbersRunOverPagesAndTheTitleKnowsThemInTwoPasses) {
  ListFixture list(std::vector<double>(60, 10));
  PreparedReport prepared = list.Prepare();
  ASSERT_EQ(prepared.pages.size(), 3u);
  // 26 rows fit below the title and the page header, 28 below the page header alone.
  auto second = list.Column(prepared, ListFixture::kNumberLeft, 1);
  ASSERT_EQ(second.size(), 29u);
  EXPECT_EQ(second[0], "№");
  EXPECT_EQ(second[1], "27");
  EXPECT_EQ(second.back(), "54");
  EXPECT_EQ(list.Column(prepared, ListFixture::kNumberLeft, 2).back(), "60");
  EXPECT_TRUE(list.Has(prepared, 2, "Итого: 600,00"));
  EXPECT_TRUE(list.Has(prepared, 0, "Общая сумма: 600,00"));
  EXPECT_TRUE(list.Has(prepared, 0, "Операций: 60"));
}

TEST(Preparation, OnePassTitleShowsTheDefaultsOnly) {
  ListFixture list({10, 20});
  // In one pass the title is filled before any row is counted, so it shows 0,00 while the footer
  // still sums 10 + 20.
  list.tpl.twoPass = false;
  PreparedReport prepared = list.Prepare();
  EXPECT_TRUE(list.Has(prepared, 0, "Общая сумма: 0,00"));
  EXPECT_TRUE(list.Has(prepared, 0, "Итого: 30,00"));
}

TEST(Preparation, NewPageRuleMovesTheLastRowNearThePageFoot) {
  // After 23 rows 37 mm are left: less than a row and the summary, so the 24th row moves.
  for (int rows : {23, 24}) {
    ListFixture list(std::vector<double>(rows, 1));
    list.DataRow().newPageIf = "FREESPACE < 38.9 and RecCount - LINE# <= 0";
    // RecCount must be in the store for the rule to evaluate. With 24 rows, row 24 meets both
    // conditions and moves to page 2, and the footer follows it there.
    list.store.SetInteger("RecCount", rows);
    PreparedReport prepared = list.Prepare();
    SCOPED_TRACE(rows);
    if (rows == 23) {
      EXPECT_EQ(prepared.pages.size(), 1u);
      continue;
    }
    ASSERT_EQ(prepared.pages.size(), 2u);
    EXPECT_EQ(list.Column(prepared, ListFixture::kNumberLeft, 0).back(), "23");
    EXPECT_EQ(list.Column(prepared, ListFixture::kNumberLeft, 1),
              (std::vector<std::string>{"№", "24"}));
    EXPECT_TRUE(list.Has(prepared, 1, "Итого: 24,00"));
  }
}

TEST(Preparation, LastShownRowStaysWithTheFooterWhenTheLastEmployeeIsHidden) {
  // 26 shown rows fill the first page; the hidden 27th must not leave the footer alone.
  std::vector<double> amounts(26, 5);
  amounts.push_back(0);
  for (bool keep : {false, true}) {
    ListFixture list(amounts);
    list.DataRow().keepWithFooter = keep;
    PreparedReport prepared = list.Prepare();
    SCOPED_TRACE(keep);
    ASSERT_EQ(prepared.pages.size(), 2u);
    auto second = list.Column(prepared, ListFixture::kNumberLeft, 1);
    EXPECT_EQ(second, keep ? (std::vector<std::string>{"№", "26"}) : std::vector<std::string>{"№"});
    EXPECT_EQ(list.Column(prepared, ListFixture::kNumberLeft, 0).back(), keep ? "25" : "26");
    EXPECT_TRUE(list.Has(prepared, 1, "Итого: 130,00"));
  }
}

// The long name in an 8-point, 30 mm cell needs more height than the row has. The stretching
// number cell takes the same height, the amount cell does not stretch, and the next row starts at
// the bottom of the stretched row.
TEST(Preparation, StretchingRowGrowsWithItsTextAndTheRestOfTheRowFollows) {
  ListFixture list({10, 10});
  list.names[0] = "Константинопольская Антуанетта-Виктория Вольдемаровна-Христофоровна";
  TextObject& name = list.DataRow().objects[1];
  name.stretch = true;
  name.width = 30;
  name.font.size = 8;
  list.DataRow().objects[0].stretch = true;
  PreparedReport prepared = list.Prepare();
  const PreparedPage& page = prepared.pages[0];
  auto find = [&](const std::string& text) {
    return *std::find_if(page.texts.begin(), page.texts.end(),
                         [&](const PreparedText& t) { return t.text == text; });
  };
  const PreparedText& longName = find(list.names[0]);
  const PreparedText& firstNumber = find("1");
  const PreparedText& firstAmount = find("10,00");
  EXPECT_GT(longName.rect.height, 10.0);  // more lines than the 10 mm row holds
  EXPECT_EQ(firstNumber.rect.height, longName.rect.height);
  EXPECT_EQ(firstAmount.rect.height, 10.0);  // does not stretch
  EXPECT_DOUBLE_EQ(find("2").rect.top, longName.rect.top + longName.rect.height);
  // The frame of the stretched number cell runs down its whole height.
  bool frameFollows = std::any_of(page.lines.begin(), page.lines.end(), [&](const PreparedLine& l) {
    return l.x1 == firstNumber.rect.left && l.x2 == l.x1 &&
           std::abs(l.y2 - l.y1 - firstNumber.rect.height) < 1e-9;
  });
  EXPECT_TRUE(frameFollows);
}

TEST(Preparation, ProgressGivesEachShownRowOfEachPass) {
  // Only employees 1 and 3 are shown. Progress counts shown rows from 1 within each pass, so it
  // reports two rows for each of passes 1 and 2.
  ListFixture list({1, 0, 2});
  std::vector<std::pair<int, int>> seen;
  list.setup.progress = [&](int pass, int row) { seen.emplace_back(pass, row); };
  list.Prepare();
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
}

TEST(Preparation, DefaultsUserFunctionsAndOtherTablesFields) {
  ListFixture list({1});
  // Category defaults may be expressions: Pasp evaluates N_Kard + 1 to 1. Names are matched
  // regardless of case, as [pasp] and the stored "kem_dan" show.
  list.tpl.categories.push_back(
      {"Man", {{"KEM_DAN", ""}, {"N_Kard", "0"}, {"Pasp", "N_Kard + 1"}}});
  list.Title().objects.push_back(
      Text(0, 0, 100, 5, "[KEM_DAN]|[N_Kard]|[pasp]|[Sum_Propis(2)]|[DModSpis.ApTFirma.\"NAME\"]"));
  // The function name arrives in upper case, though the template writes Sum_Propis. Returning
  // nullopt leaves the name unknown to this hook.
  list.setup.userFunction = [](const std::string& name,
                               const std::vector<Value>& args) -> std::optional<Value> {
    if (name != "SUM_PROPIS") return std::nullopt;
    return Value::Text("прописью " + args.at(0).AsText());
  };
  // A field source receives the whole dotted and quoted name exactly as written in brackets.
  list.setup.fieldSources.push_back([](const std::string& name) -> std::optional<Value> {
    if (name == "DModSpis.ApTFirma.\"NAME\"") return Value::Text("ООО Ромашка");
    return std::nullopt;
  });
  EXPECT_TRUE(list.Has(list.Prepare(), 0, "|0|1|прописью 2|ООО Ромашка"));
  // A value the program sets wins over the template's default.
  list.store.SetText("kem_dan", "УФМС");
  EXPECT_TRUE(list.Has(list.Prepare(), 0, "УФМС|0|1|прописью 2|ООО Ромашка"));
}

// Each text gets a fresh fixture. The error must contain the unknown variable or function name.
TEST(Preparation, UnknownNamesAndFunctionsAreErrorsNamingThem) {
  for (const char* text : {"[Nobody]", "[NOSUCH(1)]"}) {
    ListFixture list({1});
    list.Title().objects.push_back(Text(0, 0, 100, 5, text));
    try {
      list.Prepare();
      ADD_FAILURE() << text;
    } catch (const ReportError& e) {
      std::string what = e.what();
      EXPECT_TRUE(what.find("Nobody") != std::string::npos ||
                  what.find("NOSUCH") != std::string::npos)
          << what;
    }
  }
}

}  // namespace
}  // namespace report
