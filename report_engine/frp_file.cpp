#include "report_engine/frp_file.h"

#include <QFile>
#include <QJsonDocument>

#include "report_engine/json_file.h"
#include "report_engine/json_read.h"
#include "report_engine/report_error.h"

namespace report {

namespace {

constexpr const char* kFormatTag = "bank-prepared-report";

QJsonArray RectJson(const RectMm& r) {
  return {r.left, r.top, r.width, r.height};
}

QJsonObject TextJson(const PreparedText& t) {
  QString style =
      QString(t.font.bold ? "b" : "") + (t.font.italic ? "i" : "") + (t.font.underline ? "u" : "");
  return QJsonObject{{"rect", RectJson(t.rect)},
                     {"text", QString::fromStdString(t.text)},
                     {"font", QString::fromStdString(t.font.family)},
                     {"size", t.font.size},
                     {"style", style},
                     {"h", static_cast<int>(t.hAlign)},
                     {"v", static_cast<int>(t.vAlign)},
                     {"wrap", t.wordWrap}};
}

QJsonObject PageJson(const PreparedPage& page) {
  QJsonArray texts, lines;
  for (const PreparedText& text : page.texts) texts.append(TextJson(text));
  for (const PreparedLine& l : page.lines)
    lines.append(QJsonArray{l.x1, l.y1, l.x2, l.y2, l.width});
  return QJsonObject{
      {"width", page.width}, {"height", page.height}, {"texts", texts}, {"lines", lines}};
}

// Exactly count numbers.
std::vector<double> Numbers(const JsonReader& owner, const char* key, qsizetype count) {
  QJsonArray array = owner.Array(key);
  if (array.size() != count) owner.Fail(key, std::to_string(count) + " numbers expected");
  std::vector<double> numbers;
  for (const QJsonValue& value : array) {
    if (!value.isDouble()) owner.Fail(key, "numbers expected");
    numbers.push_back(value.toDouble());
  }
  return numbers;
}

int Choice(const JsonReader& reader, const char* key, int last) {
  int value = reader.Integer(key);
  if (value < 0 || value > last) reader.Fail(key, "out of range");
  return value;
}

PreparedText ReadText(const JsonReader& reader) {
  reader.AllowOnly({"rect", "text", "font", "size", "style", "h", "v", "wrap"});
  std::vector<double> r = Numbers(reader, "rect", 4);
  PreparedText text;
  text.rect = {r[0], r[1], r[2], r[3]};
  text.text = reader.Text("text");
  text.font.family = reader.Text("font");
  text.font.size = reader.Number("size");
  if (text.font.size <= 0 || text.font.size > 200) reader.Fail("size", "out of range");
  std::string style = reader.Text("style");
  if (style.find_first_not_of("biu") != std::string::npos) reader.Fail("style", "unknown style");
  text.font.bold = style.find('b') != std::string::npos;
  text.font.italic = style.find('i') != std::string::npos;
  text.font.underline = style.find('u') != std::string::npos;
  text.hAlign = static_cast<HAlign>(Choice(reader, "h", 2));
  text.vAlign = static_cast<VAlign>(Choice(reader, "v", 2));
  text.wordWrap = reader.Flag("wrap", true);
  return text;
}

PreparedPage ReadPage(const JsonReader& reader) {
  reader.AllowOnly({"width", "height", "texts", "lines"});
  PreparedPage page;
  page.width = reader.Number("width");
  page.height = reader.Number("height");
  if (page.width <= 0 || page.height <= 0 || page.width > 5000 || page.height > 5000) {
    reader.Fail("width", "not a page size");
  }
  QJsonArray texts = reader.Array("texts");
  for (qsizetype i = 0; i < texts.size(); ++i) {
    page.texts.push_back(ReadText(reader.Element(texts, "texts", i)));
  }
  QJsonArray lines = reader.Array("lines");
  for (qsizetype i = 0; i < lines.size(); ++i) {
    JsonReader holder(QJsonObject{{"line", lines.at(i)}},
                      reader.Where("lines") + "[" + std::to_string(i) + "]");
    std::vector<double> l = Numbers(holder, "line", 5);
    page.lines.push_back({l[0], l[1], l[2], l[3], l[4]});
  }
  return page;
}

}  // namespace

QByteArray PreparedToJson(const PreparedReport& report) {
  QJsonArray pages;
  for (const PreparedPage& page : report.pages) pages.append(PageJson(page));
  QJsonObject root{{"format", kFormatTag}, {"version", 1}, {"pages", pages}};
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

PreparedReport PreparedFromJson(const QByteArray& json) {
  QJsonParseError error{};
  QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError) {
    throw ReportError("not a JSON document (" + error.errorString().toStdString() + " at offset " +
                      std::to_string(error.offset) + ")");
  }
  if (!document.isObject()) throw ReportError("not a prepared report");
  JsonReader reader(document.object(), {});
  reader.AllowOnly({"format", "version", "pages"});
  if (reader.Text("format") != kFormatTag) reader.Fail("format", "not a prepared report");
  if (reader.Integer("version") != 1) reader.Fail("version", "unknown version");
  if (!reader.Has("pages")) reader.Fail("pages", "missing");
  PreparedReport report;
  QJsonArray pages = reader.Array("pages");
  for (qsizetype i = 0; i < pages.size(); ++i) {
    report.pages.push_back(ReadPage(reader.Element(pages, "pages", i)));
  }
  return report;
}

void SavePrepared(const PreparedReport& report, const std::string& path) {
  WriteJsonFile(path, PreparedToJson(report));
}

PreparedReport LoadPrepared(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    throw ReportError("Cannot read the prepared report " + path + ": " +
                      file.errorString().toStdString());
  }
  try {
    return PreparedFromJson(file.readAll());
  } catch (const ReportError& e) {
    throw ReportError("The prepared report " + path + " is damaged: " + e.what());
  }
}

}  // namespace report
