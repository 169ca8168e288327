// Template documents (.frf), prepared-report files (.frp) and PDF output.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdio>
#include <memory>

#include "report_engine/frp_file.h"
#include "report_engine/painting.h"
#include "report_engine/report.h"
#include "report_engine/report_error.h"
#include "report_engine/template_json.h"
#include "reporttest_fixture.h"
#include "support/command_output.h"
#include "support/temp_dir.h"

namespace report {
namespace {

using reporttest::ListFixture;
using testsupport::TempDir;

// Builds a one-row list template and sets a non-default value on nearly every property a template
// carries: orientation, all four margins, a new-page rule, keep-with-footer, every font flag, both
// alignments, word wrap, stretch, a number format, a two-sided frame and a category. A JSON round
// trip that dropped or mangled any one of them would break the equality checks below.
Template SampleTemplate() {
  ListFixture list({1});
  Template tpl = list.tpl;
  tpl.page.orientation = Orientation::Landscape;
  tpl.page.margins = {1, 2, 3, 4};
  tpl.bands[2].newPageIf = "FREESPACE < 38.9 and RecCount - LINE# <= 0";
  tpl.bands[2].keepWithFooter = true;
  TextObject& cell = tpl.bands[2].objects[2];
  cell.font = {"Arial", 8, true, true, true};
  cell.hAlign = HAlign::Right;
  cell.vAlign = VAlign::Bottom;
  cell.wordWrap = false;
  cell.stretch = true;
  cell.format = {FormatKind::Number, "#,##0.00;-#,##0.00;"};
  cell.frame = {false, true, false, true, 0.3};
  tpl.categories.push_back({"Category1", {}});
  return tpl;
}

TEST(TemplateJson, ExportedDocumentReadsBackTheSameTemplate) {
  Template tpl = SampleTemplate();
  // The template goes through JSON in memory first. It then goes through a real file written by
  // Report::ExportTemplate and read back as raw bytes, so the file path must keep everything the
  // in-memory path keeps.
  EXPECT_EQ(TemplateFromJson(TemplateToJson(tpl)), tpl);
  TempDir dir;
  std::string path = (dir / "Reestr.frf").string();
  Report(tpl).ExportTemplate(path);
  EXPECT_EQ(TemplateFromJson(QByteArray::fromStdString(testsupport::ReadFile(path))), tpl);
}

TEST(TemplateJson, ShortFormsTakeDefaults) {
  // Only band kind, height, object geometry, text and the short frame form "box" are given. "box"
  // must widen to all four sides at width 0.2, a missing font gives a default TextFont, word wrap
  // defaults to on, and the page width defaults to 210.
  Template tpl = TemplateFromJson(R"({"format": "bank-report-template", "version": 1,
    "bands": [{"kind": "dataRow", "height": 5.5, "objects": [
      {"left": 1, "top": 0, "width": 10, "height": 5.5, "text": "[LINE#]", "frame": "box"}]}]})");
  const TextObject& object = tpl.bands.at(0).objects.at(0);
  EXPECT_EQ(object.frame, (Frame{true, true, true, true, 0.2}));
  EXPECT_EQ(object.font, TextFont{});
  EXPECT_TRUE(object.wordWrap);
  EXPECT_EQ(tpl.page.Width(), 210);
}

TEST(TemplateJson, FaultsNameTheirPlace) {
  // Each case pairs a faulty document with a piece of text its error must contain. Faults inside
  // nested arrays are named by their full path, such as bands[0].objects[0].top. The visibleIf
  // case shows that expressions are parsed while the template loads, so a broken one is refused at
  // that point.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"format": "bank-report-template", "version": 1, "name": "R",
           "bands": [{"kind": "dataRow", "height": 5, "objects": [{"left": 1}]}]})",
       "bands[0].objects[0].top: missing"},
      {R"({"format": "bank-report-template", "version": 1, "bands": [{"kind": "row", "height": 5}]})",
       "bands[0].kind: unknown value"},
      {R"({"format": "bank-report-template", "version": 1, "colour": 1})", "colour: unknown key"},
      {R"({"format": "bank-report-template", "version": 1,
           "bands": [{"kind": "title", "height": 5, "visibleIf": "1 +"}]})",
       "Expression \"1 +\""},
      {R"({"format": "other", "version": 1})", "format: not a report template"},
      {"{", "not a JSON object"},
  };
  // The check uses find rather than equality, so a message may carry more context around the named
  // place. A document that loads without throwing counts as a failure.
  for (const auto& [json, expected] : cases) {
    try {
      TemplateFromJson(json);
      ADD_FAILURE() << json;
    } catch (const ReportError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
}

// The loaded report must equal the saved one exactly. This covers a name with quotes and a
// newline, a fractional font size of 7.5, and a line width of 0.1 + 0.2. That width is
// 0.30000000000000004, so the writer must emit enough digits for the same double to come back.
TEST(PreparedFile, SavedAndLoadedPagesAreEqual) {
  ListFixture list({12.34, 0, 56.78, 1000000});
  list.names[0] = "Иванов \"Пётр\"\nИльич";
  PreparedReport prepared = list.Prepare();
  prepared.pages[0].texts[0].font = {"Arial", 7.5, true, true, true};
  prepared.pages[0].texts[0].wordWrap = false;
  prepared.pages[0].lines[0].width = 0.1 + 0.2;  // not exactly representable in decimal
  TempDir dir;
  std::string path = (dir / "ved.frp").string();
  SavePrepared(prepared, path);
  EXPECT_EQ(LoadPrepared(path), prepared);
}

// Texts and numbers a page may hold come back exactly: the file is written and read without a JSON
// library, so escapes, characters of every length and numbers at their limits are the risk.
TEST(PreparedFile, EveryTextAndNumberComesBackExactly) {
  PreparedReport prepared;
  PreparedPage page;
  page.width = 297;
  // This height lies just above 210. A writer that rounded to a fixed number of decimals would
  // bring back 210 and fail the equality.
  page.height = 210.00000000000003;
  // The third text is built with an explicit length of 7 so that the embedded nul survives. The
  // \x01 and \x1F control characters must be escaped. The fourth text holds characters of two,
  // three and four UTF-8 bytes.
  const std::string texts[] = {"Иванов \"Пётр\"\nИльич",
                               "back\\slash/и\tтаб\r",
                               std::string("nul\0и\x01\x1F", 7),
                               "ёЁ№ €  𝄞 (четыре байта)",
                               "",
                               "</script> & <b>"};
  for (const std::string& text : texts) {
    PreparedText item;
    item.text = text;
    // The rect holds a sum that is not exact, a negative zero (compared by value), a tiny value,
    // and a binary-exact fraction with many significant digits.
    item.rect = {0.1 + 0.2, -0.0, 1e-7, 123456789.125};
    item.font = {"Liberation Sans", 7.5, true, false, true};
    item.hAlign = HAlign::Right;
    item.vAlign = VAlign::Middle;
    // Tying wordWrap to the empty text puts both true and false values into the file.
    item.wordWrap = text.empty();
    page.texts.push_back(item);
  }
  // The line holds 1e21, the smallest subnormal double and the largest finite double, so number
  // formatting is tested at its extremes.
  page.lines.push_back({1e21, 5e-324, 1.7976931348623157e308, -2.5, 0.1});
  // An empty page between two full ones checks that a page with no texts or lines still keeps its
  // place.
  prepared.pages = {page, PreparedPage{}, page};
  TempDir dir;
  const std::string path = (dir / "ved.frp").string();
  SavePrepared(prepared, path);
  EXPECT_EQ(LoadPrepared(path), prepared);

  // Bytes that are no UTF-8 reach the file as U+FFFD, never as a file no reader takes.
  prepared.pages[0].texts[0].text =
      "a\xC0\xAF\xFF"
      "b";
  SavePrepared(prepared, path);
  EXPECT_EQ(LoadPrepared(path).pages[0].texts[0].text, "a\uFFFD\uFFFD\uFFFDb");
}

// A file another writer made (keys in another order, blanks, escapes of any character) is read
// the same way as the program's own.
TEST(PreparedFile, AnyJsonSpellingOfTheSamePagesIsRead) {
  const QByteArray json = R"( { "version" : 1 , "pages" : [
      { "width" : 2.1e2, "lines": [ [ 1, 2 , 3, 4, 0.2 ] ],
        "texts" : [ { "wrap": false, "v": 2, "text": "\u0416\/\"x\"", "style": "",
                      "size": 1E1, "rect": [0, 0.5, -1, 4], "h": 0.0, "font": "Arial" } ],
        "height" : 297 } ,
      {"height":1,"width":1}
    ], "format" : "bank-prepared-report" } )";
  const PreparedReport report = PreparedFromJson(json);
  ASSERT_EQ(report.pages.size(), 2u);
  const PreparedPage& page = report.pages[0];
  EXPECT_EQ(page.width, 210);
  EXPECT_EQ(page.height, 297);
  ASSERT_EQ(page.lines.size(), 1u);
  EXPECT_EQ(page.lines[0].y2, 4);
  ASSERT_EQ(page.texts.size(), 1u);
  const PreparedText& text = page.texts[0];
  EXPECT_EQ(text.text, "Ж/\"x\"");
  EXPECT_EQ(text.font, (TextFont{"Arial", 10, false, false, false}));
  EXPECT_EQ(text.rect, (RectMm{0, 0.5, -1, 4}));
  EXPECT_EQ(text.hAlign, HAlign::Left);
  EXPECT_EQ(text.vAlign, VAlign::Bottom);
  EXPECT_FALSE(text.wordWrap);
  EXPECT_TRUE(report.pages[1].texts.empty());
}

// A document of two pages whose second holds the given members.
QByteArray Page(const QByteArray& members) {
  return R"({"format":"bank-prepared-report","pages":[{"width":1,"height":1},{)" + members +
         R"(}],"version":1})";
}
// A minimal complete text object that the damaged cases edit. "10" occurs only in its size, so
// replacing "10" with "300" changes the size alone.
constexpr const char* kText =
    R"({"rect":[0,0,1,1],"text":"т","font":"Arial","size":10,"style":"","h":0,"v":0})";

TEST(PreparedFile, DamagedFilesAreRefusedNamingTheFile) {
  ListFixture list({1, 2});
  // The size is turned into a string inside the program's own output. The ASSERT_NE guards the
  // exact spelling "size":10, because if that spelling were absent the replace would do nothing
  // and the case would load a sound file.
  QByteArray good = PreparedToJson(list.Prepare());
  QByteArray wrongType = good;
  wrongType.replace("\"size\":10", "\"size\":\"10\"");
  ASSERT_NE(wrongType, good);
  // The cases cover a truncated document, a wrong value type, a missing key, version 2, a zero
  // page width, a line of three numbers, a top-level array, an unknown key, a non-object entry, a
  // size of 300, an "h" of 1.5 and a string inside a line. Trailing commas are refused because the
  // reader accepts only strict JSON.
  const std::pair<QByteArray, const char*> cases[] = {
      {good.left(good.size() / 2), "not a JSON document"},
      {wrongType, "size: a number expected"},
      {R"({"format": "bank-prepared-report", "version": 1})", "pages: missing"},
      {R"({"format": "bank-prepared-report", "version": 2, "pages": []})", "unknown version"},
      {R"({"format": "bank-prepared-report", "version": 1, "pages": [{"width": 0, "height": 1}]})",
       "not a page size"},
      {R"({"format": "bank-prepared-report", "version": 1,
           "pages": [{"width": 1, "height": 1, "lines": [[1, 2, 3]]}]})",
       "5 numbers expected"},
      {"[]", "not a prepared report"},
      // What a page cannot hold, in a document of otherwise sound outline, is named as ever.
      {Page(R"("width":1,"height":1,"colour":1)"), "pages[1].colour: unknown key"},
      {Page(R"("width":1,"height":1,"texts":[)" + QByteArray(kText) + ",3]"),
       "pages[1].texts[1]: an object expected"},
      {Page(R"("width":1,"height":1,"texts":[)" + QByteArray(kText).replace("10", "300") + "]"),
       "pages[1].texts[0].size: out of range"},
      {Page(R"("width":1,"height":1,"texts":[)" +
            QByteArray(kText).replace("\"h\":0", "\"h\":1.5") + "]"),
       "pages[1].texts[0].h: a whole number expected"},
      {Page(R"("width":1,"height":1,"lines":[[1,2,3,4,"5"]])"), "lines[0].line: numbers expected"},
      {R"({"format":"bank-prepared-report","pages":[{"width":1,"height":1},],"version":1})",
       "not a JSON document"},
      {Page(R"("width":1,"height":1,"texts":[)" + QByteArray(kText) + ",]"), "not a JSON document"},
  };
  TempDir dir;
  std::string path = (dir / "ved.frp").string();
  // Every case overwrites the same file. Its error must name both the file path and the reason,
  // and a missing file is refused in the same way.
  for (const auto& [bytes, reason] : cases) {
    testsupport::WriteFile(path, bytes.toStdString());
    try {
      LoadPrepared(path);
      ADD_FAILURE() << bytes.toStdString();
    } catch (const ReportError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(path), std::string::npos) << what;
      EXPECT_NE(what.find(reason), std::string::npos) << what;
    }
  }
  EXPECT_THROW(LoadPrepared((dir / "missing.frp").string()), ReportError);
}

TEST(PreparedFile, UnwritablePlacesAreReported) {
  TempDir dir;
  PreparedReport empty;
  // The folder is never created, so opening the file for writing fails. The message must begin
  // with the fixed prefix followed by the path, and WritePdf must refuse a path in the same folder
  // too.
  std::string path = (dir / "no-such-folder" / "ved.frp").string();
  try {
    SavePrepared(empty, path);
    ADD_FAILURE();
  } catch (const ReportError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("Unable to write to " + path)) << e.what();
  }
  EXPECT_THROW(WritePdf(empty, (dir / "no-such-folder" / "a.pdf").string()), ReportError);
}

using testsupport::PdfText;

TEST(Pdf, HoldsTheTextsOfEveryPage) {
  // Forty rows do not fit on one page, so the report takes two pages. The grand total is 40 ×
  // 1234.5 = 49 380, and both total texts are matched only up to their first digits.
  ListFixture list(std::vector<double>(40, 1234.5));
  list.names[39] = "Последний Сотрудник";
  PreparedReport prepared = list.Prepare();
  ASSERT_EQ(prepared.pages.size(), 2u);
  TempDir dir;
  std::string path = (dir / "register.pdf").string();
  WritePdf(prepared, path);
  std::string text = PdfText(path);
  for (const char* expected : {"Общая сумма: 49", "Ф.И.О.", "Сотрудник 1", "Последний Сотрудник",
                               "Итого: 49", "Подпись", "1 234,50"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // The count relies on the text PdfText gives holding one form feed per page.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);  // two pages
}

}  // namespace
}  // namespace report
