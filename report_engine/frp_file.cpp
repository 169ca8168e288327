/*
 * Converts a PreparedReport to and from a JSON object holding a format tag, version 1 and an array
 * of pages. Writing streams the header, then each page through AppendPageJson, then the closing
 * bytes, either into a QByteArray or into a JsonFileWriter that is committed at the end. Reading
 * first goes a page at a time: OutlineOf finds the pages array, the header outside it is parsed
 * and checked alone, and each page is read by ReadPageJson or else by QJson and ReadPage. When the
 * outline or a page's JSON cannot be parsed, the whole document is read as one tree, which reports
 * the fault.
 */
#include "report_engine/frp_file.h"

#include <QFile>
#include <QJsonDocument>
#include <optional>
#include <string_view>

#include "report_engine/json_file.h"
#include "report_engine/json_outline.h"
#include "report_engine/json_read.h"
#include "report_engine/prepared_page_json.h"
#include "report_engine/report_error.h"

namespace report {

namespace {

// Written as the value of "format" and required to match exactly when read back.
constexpr const char* kFormatTag = "bank-prepared-report";

// Exactly count numbers.
std::vector<double> Numbers(const JsonReader& owner, const char* key, qsizetype count) {
  // The count must match exactly, and any element that is not a number fails. Both errors are
  // reported under the key.
  QJsonArray array = owner.Array(key);
  if (array.size() != count) owner.Fail(key, std::to_string(count) + " numbers expected");
  std::vector<double> numbers;
  for (const QJsonValue& value : array) {
    if (!value.isDouble()) owner.Fail(key, "numbers expected");
    numbers.push_back(value.toDouble());
  }
  return numbers;
}

// Accepts 0 to last inclusive, so the casts in ReadText receive only 0, 1 or 2.
int Choice(const JsonReader& reader, const char* key, int last) {
  int value = reader.Integer(key);
  if (value < 0 || value > last) reader.Fail(key, "out of range");
  return value;
}

PreparedText ReadText(const JsonReader& reader) {
  // Any key outside this list fails. "text", "font", "size", "style", "h" and "v" are required,
  // "rect" must hold four numbers, and "wrap" defaults to true.
  reader.AllowOnly({"rect", "text", "font", "size", "style", "h", "v", "wrap"});
  std::vector<double> r = Numbers(reader, "rect", 4);
  PreparedText text;
  text.rect = {r[0], r[1], r[2], r[3]};
  text.text = reader.Text("text");
  text.font.family = reader.Text("font");
  text.font.size = reader.Number("size");
  // The size must lie in (0, 200].
  if (text.font.size <= 0 || text.font.size > 200) reader.Fail("size", "out of range");
  std::string style = reader.Text("style");
  // The style is any mix of b, i and u, repeats allowed. An empty style means plain text.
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
  // "texts" and "lines" may be absent; Array then gives an empty list.
  reader.AllowOnly({"width", "height", "texts", "lines"});
  PreparedPage page;
  page.width = reader.Number("width");
  page.height = reader.Number("height");
  // Each side must lie in (0, 5000]. The error is reported under "width" even when only the height
  // is wrong.
  if (page.width <= 0 || page.height <= 0 || page.width > 5000 || page.height > 5000) {
    reader.Fail("width", "not a page size");
  }
  QJsonArray texts = reader.Array("texts");
  for (qsizetype i = 0; i < texts.size(); ++i) {
    page.texts.push_back(ReadText(reader.Element(texts, "texts", i)));
  }
  QJsonArray lines = reader.Array("lines");
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // A line is a bare array, not an object, so it is wrapped in a one-key object to reuse
    // Numbers. Its errors then read like "pages[0].lines[2].line: 5 numbers expected".
    JsonReader holder(QJsonObject{{"line", lines.at(i)}},
                      reader.Where("lines") + "[" + std::to_string(i) + "]");
    std::vector<double> l = Numbers(holder, "line", 5);
    page.lines.push_back({l[0], l[1], l[2], l[3], l[4]});
  }
  return page;
}

void CheckHeader(const JsonReader& reader) {
  // "pages" is allowed here but not required. The version must be exactly 1.
  reader.AllowOnly({"format", "version", "pages"});
  if (reader.Text("format") != kFormatTag) reader.Fail("format", "not a prepared report");
  if (reader.Integer("version") != 1) reader.Fail("version", "unknown version");
}

// The document is written a page at a time, as one JSON object whose keys stand in the order a
// JSON library sorts them, so that a file never needs the whole document in memory.
template <class Append>
void WritePrepared(const PreparedReport& report, Append&& append) {
  append(R"({"format":")");
  append(kFormatTag);
  append(R"(","pages":[)");
  std::string page;
  for (size_t i = 0; i < report.pages.size(); ++i) {
    // One buffer is reused for every page; every page after the first is prefixed with a comma.
    page.assign(i > 0 ? "," : "");
    AppendPageJson(report.pages[i], page);
    append(page);
  }
  append(R"(],"version":1})");
}

// The whole document as one JSON tree: slow and memory-hungry for a large report, but what says
// best where a damaged document goes wrong.
PreparedReport ReadWholeDocument(const QByteArray& json) {
  // A parse error names Qt's reason and the byte offset where parsing stopped.
  QJsonParseError error{};
  QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError) {
    throw ReportError("not a JSON document (" + error.errorString().toStdString() + " at offset " +
                      std::to_string(error.offset) + ")");
  }
  if (!document.isObject()) throw ReportError("not a prepared report");
  JsonReader reader(document.object(), {});
  CheckHeader(reader);
  // Required here because Array would otherwise give an empty report for a document without pages.
  if (!reader.Has("pages")) reader.Fail("pages", "missing");
  PreparedReport report;
  QJsonArray pages = reader.Array("pages");
  for (qsizetype i = 0; i < pages.size(); ++i) {
    report.pages.push_back(ReadPage(reader.Element(pages, "pages", i)));
  }
  return report;
}

// The same document read a page at a time: the bytes of each page are found by their brackets and
// parsed alone. Nothing when the document's outline is not what the writer makes (then the whole
// document is read, which names the fault); the pages' own faults are named as there.
std::optional<PreparedReport> ReadPageByPage(const QByteArray& json) {
  const std::string_view bytes(json.constData(), static_cast<size_t>(json.size()));
  const std::optional<JsonOutline> outline = OutlineOf(bytes, "pages");
  if (!outline) return std::nullopt;
  QJsonParseError error{};
  // The bytes up to and including "[" are joined to those from "]" onward (arrayEnd is one past
  // it). This gives a small document such as {"format":"…","pages":[],"version":1} that holds only
  // the header.
  const QByteArray header = QByteArray(json.constData(), outline->arrayBegin + 1) +
                            json.mid(static_cast<qsizetype>(outline->arrayEnd) - 1);
  QJsonDocument headerDocument = QJsonDocument::fromJson(header, &error);
  if (error.error != QJsonParseError::NoError || !headerDocument.isObject()) return std::nullopt;
  // A wrong tag or version throws here rather than falling back, since the whole read would fail
  // the same way.
  CheckHeader(JsonReader(headerDocument.object(), {}));

  PreparedReport report;
  report.pages.reserve(outline->elements.size());
  for (size_t i = 0; i < outline->elements.size(); ++i) {
    const std::string_view element = outline->elements[i];
    // When the fast reader gives nothing, the page is parsed by QJson over the same bytes, which
    // fromRawData wraps without copying. ReadPage then reports the fault under "pages[i]".
    if (std::optional<PreparedPage> page = ReadPageJson(element)) {
      report.pages.push_back(std::move(*page));
      continue;
    }
    QJsonDocument page = QJsonDocument::fromJson(
        QByteArray::fromRawData(element.data(), static_cast<qsizetype>(element.size())), &error);
    // A page that is not valid JSON gives up on this path, so the whole read reports the parse
    // offset within the full document.
    if (error.error != QJsonParseError::NoError || !page.isObject()) return std::nullopt;
    report.pages.push_back(ReadPage(JsonReader(page.object(), "pages[" + std::to_string(i) + "]")));
  }
  return report;
}

}  // namespace

QByteArray PreparedToJson(const PreparedReport& report) {
  QByteArray json;
  // The pieces come in document order and are appended as they arrive.
  WritePrepared(report, [&json](std::string_view piece) {
    json.append(piece.data(), static_cast<qsizetype>(piece.size()));
  });
  return json;
}

PreparedReport PreparedFromJson(const QByteArray& json) {
  // The page-by-page result is used when there is one; otherwise the whole read either returns a
  // report or throws the error that names the fault.
  if (std::optional<PreparedReport> report = ReadPageByPage(json)) return std::move(*report);
  return ReadWholeDocument(json);
}

void SavePrepared(const PreparedReport& report, const std::string& path) {
  JsonFileWriter file(path);
  // An exception while writing leaves Commit unreached, so the file never takes the destination
  // name.
  WritePrepared(report, [&file](std::string_view piece) { file.Append(piece); });
  file.Commit();
}

PreparedReport LoadPrepared(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // An open failure and a damaged document give different messages. Only ReportError is wrapped
  // with the path; any other exception passes unchanged.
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
