/*
 * Turns a report template into JSON text and back. TemplateFromJson parses the bytes and checks
 * the root's format tag and version. It then reads the page, categories and bands through nested
 * JsonReader objects, each limited to its listed keys, and finally parses every expression. A
 * failure during reading is thrown again with the template's name in front. TemplateToJson goes
 * the other way: it writes every field, defaults included, through the same name tables, so its
 * output passes the same checks when it is read back.
 */
#include "report_engine/template_json.h"

#include <QJsonDocument>
#include <array>
#include <utility>

#include "report_engine/json_file.h"
#include "report_engine/json_read.h"
#include "report_engine/memo.h"
#include "report_engine/report_error.h"

namespace report {

namespace {

// The tag that ReadTemplate requires and TemplateToJson writes.
constexpr const char* kFormatTag = "bank-report-template";

// Looks the key's text up in a name table. An absent key gives the fallback, and a text that
// matches no name goes to Fail with the value quoted, for example "justify" for an alignment.
template <typename E, size_t N>
E EnumOf(const JsonReader& reader, const char* key,
         const std::array<std::pair<E, const char*>, N>& names, E fallback) {
  if (!reader.Has(key)) return fallback;
  std::string text = reader.Text(key);
  for (const auto& [value, name] : names) {
    if (text == name) return value;
  }
  reader.Fail(key, "unknown value \"" + text + "\"");
}

// The reverse lookup, used for writing; a value that is not in the table gives an empty string.
template <typename E, size_t N>
QString NameOf(E value, const std::array<std::pair<E, const char*>, N>& names) {
  for (const auto& [candidate, name] : names) {
    if (candidate == value) return QString::fromLatin1(name);
  }
  return {};
}

// Each table serves both reading and writing, so a name added here is both accepted when read and
// produced when written.
constexpr std::array<std::pair<BandKind, const char*>, 6> kBandKinds = {{
    {BandKind::Title, "title"},
    {BandKind::PageHeader, "pageHeader"},
    {BandKind::ListHeader, "listHeader"},
    {BandKind::DataRow, "dataRow"},
    {BandKind::ListFooter, "listFooter"},
    {BandKind::Summary, "summary"},
}};
constexpr std::array<std::pair<HAlign, const char*>, 3> kHAligns = {
    {{HAlign::Left, "left"}, {HAlign::Centre, "centre"}, {HAlign::Right, "right"}}};
constexpr std::array<std::pair<VAlign, const char*>, 3> kVAligns = {
    {{VAlign::Top, "top"}, {VAlign::Middle, "middle"}, {VAlign::Bottom, "bottom"}}};
constexpr std::array<std::pair<Orientation, const char*>, 2> kOrientations = {
    {{Orientation::Portrait, "portrait"}, {Orientation::Landscape, "landscape"}}};
constexpr std::array<std::pair<FormatKind, const char*>, 3> kFormatKinds = {
    {{FormatKind::None, "none"}, {FormatKind::Number, "number"}, {FormatKind::Date, "date"}}};

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// ---- reading

Frame ReadFrame(const JsonReader& owner) {
  Frame frame;
  if (!owner.Has("frame")) return frame;
  // The short form "box" means all four sides at the default width; any other text is rejected.
  if (owner.IsText("frame")) {
    if (owner.Text("frame") != "box") owner.Fail("frame", "\"box\" or an object expected");
    return Frame{true, true, true, true};
  }
  // In the object form only the listed sides are drawn, so an empty or absent sides array gives no
  // sides, and naming a side twice changes nothing.
  JsonReader reader = owner.Object("frame");
  reader.AllowOnly({"sides", "width"});
  frame.width = reader.Number("width", frame.width);
  QJsonArray sides = reader.Array("sides");
  for (const QJsonValue& side : sides) {
    QString name = side.toString();
    if (name == "left")
      frame.left = true;
    else if (name == "top")
      frame.top = true;
    else if (name == "right")
      frame.right = true;
    else if (name == "bottom")
      frame.bottom = true;
    else
      reader.Fail("sides", "unknown side \"" + name.toStdString() + "\"");
  }
  return frame;
}

TextFont ReadFont(const JsonReader& owner) {
  TextFont font;
  if (!owner.Has("font")) return font;
  JsonReader reader = owner.Object("font");
  reader.AllowOnly({"family", "size", "bold", "italic", "underline"});
  font.family = reader.Text("family", font.family);
  font.size = reader.Number("size", font.size);
  // The size must lie in (0, 200]: 0 or 250 fails and 200 passes. The check runs after the default
  // is applied, so an absent size is checked as well.
  if (font.size <= 0 || font.size > 200) reader.Fail("size", "out of range");
  // The style flags fall back to false here, not to TextFont's own starting values.
  font.bold = reader.Flag("bold", false);
  font.italic = reader.Flag("italic", false);
  font.underline = reader.Flag("underline", false);
  return font;
}

DisplayFormat ReadFormat(const JsonReader& owner) {
  DisplayFormat format;
  if (!owner.Has("format")) return format;
  JsonReader reader = owner.Object("format");
  reader.AllowOnly({"kind", "pattern"});
  format.kind = EnumOf(reader, "kind", kFormatKinds, FormatKind::None);
  format.pattern = reader.Text("pattern", "");
  return format;
}

TextObject ReadObject(const JsonReader& reader) {
  reader.AllowOnly({"left", "top", "width", "height", "text", "frame", "font", "align", "wordWrap",
                    "stretch", "format", "script"});
  TextObject object;
  // Place and size have no fallback, unlike the optional keys below.
  object.left = reader.Number("left");
  object.top = reader.Number("top");
  object.width = reader.Number("width");
  object.height = reader.Number("height");
  // A negative width or a negative height is reported under "width".
  if (object.width < 0 || object.height < 0) reader.Fail("width", "a size below zero");
  object.text = reader.Text("text", "");
  object.frame = ReadFrame(reader);
  object.font = ReadFont(reader);
  // Without an align object both alignments keep TextObject's defaults. With one, each direction
  // falls back on its own, so {"vertical": "bottom"} gives left-aligned text at the bottom.
  if (reader.Has("align")) {
    JsonReader align = reader.Object("align");
    align.AllowOnly({"horizontal", "vertical"});
    object.hAlign = EnumOf(align, "horizontal", kHAligns, HAlign::Left);
    object.vAlign = EnumOf(align, "vertical", kVAligns, VAlign::Top);
  }
  // Wrapping is on unless switched off; stretching is off unless switched on.
  object.wordWrap = reader.Flag("wordWrap", true);
  object.stretch = reader.Flag("stretch", false);
  object.format = ReadFormat(reader);
  QJsonArray script = reader.Array("script");
  for (const QJsonValue& line : script) {
    // Each script line must be a JSON string; here it is only stored as text and is parsed later,
    // as an assignment.
    if (!line.isString()) reader.Fail("script", "texts expected");
    object.script.push_back(line.toString().toStdString());
  }
  return object;
}

Band ReadBand(const JsonReader& reader) {
  reader.AllowOnly({"kind", "height", "visibleIf", "newPageIf", "keepWithFooter", "objects"});
  Band band;
  // The kind is required even though EnumOf takes a fallback: a missing kind fails here, so
  // DataRow never stands in for it.
  if (!reader.Has("kind")) reader.Fail("kind", "missing");
  band.kind = EnumOf(reader, "kind", kBandKinds, BandKind::DataRow);
  band.height = reader.Number("height");
  if (band.height < 0) reader.Fail("height", "below zero");
  band.visibleIf = reader.Text("visibleIf", "");
  band.newPageIf = reader.Text("newPageIf", "");
  band.keepWithFooter = reader.Flag("keepWithFooter", false);
  QJsonArray objects = reader.Array("objects");
  for (qsizetype i = 0; i < objects.size(); ++i) {
    band.objects.push_back(ReadObject(reader.Element(objects, "objects", i)));
  }
  return band;
}

Page ReadPage(const JsonReader& owner) {
  Page page;
  if (!owner.Has("page")) return page;
  JsonReader reader = owner.Object("page");
  reader.AllowOnly({"paperWidth", "paperHeight", "orientation", "margins"});
  page.paperWidth = reader.Number("paperWidth", page.paperWidth);
  page.paperHeight = reader.Number("paperHeight", page.paperHeight);
  // Both paper sizes are checked after their defaults apply, and a bad height is also reported
  // under "paperWidth".
  if (page.paperWidth <= 0 || page.paperHeight <= 0) reader.Fail("paperWidth", "not a paper size");
  page.orientation = EnumOf(reader, "orientation", kOrientations, Orientation::Portrait);
  // A margins object replaces all four margins, and any side it leaves out becomes 0 rather than
  // Page's default; without the object, Page's margins stay as they are.
  if (reader.Has("margins")) {
    JsonReader margins = reader.Object("margins");
    margins.AllowOnly({"left", "top", "right", "bottom"});
    page.margins = {margins.Number("left", 0), margins.Number("top", 0), margins.Number("right", 0),
                    margins.Number("bottom", 0)};
  }
  return page;
}

std::vector<VariableCategory> ReadCategories(const JsonReader& owner) {
  std::vector<VariableCategory> categories;
  QJsonArray array = owner.Array("categories");
  for (qsizetype i = 0; i < array.size(); ++i) {
    JsonReader reader = owner.Element(array, "categories", i);
    reader.AllowOnly({"name", "variables"});
    // A category needs a name; a variable needs a name and may leave its default expression empty.
    VariableCategory category{reader.Text("name"), {}};
    QJsonArray variables = reader.Array("variables");
    for (qsizetype j = 0; j < variables.size(); ++j) {
      JsonReader variable = reader.Element(variables, "variables", j);
      variable.AllowOnly({"name", "default"});
      category.variables.push_back({variable.Text("name"), variable.Text("default", "")});
    }
    categories.push_back(std::move(category));
  }
  return categories;
}

// Every expression is parsed once here, so that a faulty template fails when it is loaded.
void CheckExpressions(const Template& tpl) {
  for (const Band& band : tpl.bands) {
    // Empty conditions are not parsed at all, and the parsed results are discarded; only whether
    // parsing fails matters here.
    if (!band.visibleIf.empty()) ParseExpression(band.visibleIf);
    if (!band.newPageIf.empty()) ParseExpression(band.newPageIf);
    for (const TextObject& object : band.objects) {
      // Building a Memo from the text parses it; the Memo itself is thrown away.
      Memo memo(object.text);
      // Script lines are parsed as assignments, not as expressions.
      for (const std::string& line : object.script) ParseAssignment(line);
    }
  }
  for (const VariableCategory& category : tpl.categories) {
    for (const VariableDecl& variable : category.variables) {
      if (!variable.defaultExpression.empty()) ParseExpression(variable.defaultExpression);
    }
  }
}

Template ReadTemplate(const JsonReader& reader) {
  reader.AllowOnly({"format", "version", "name", "twoPass", "page", "categories", "bands"});
  // Only AllowOnly runs before these checks, so a file with a foreign tag or a version other than
  // 1 fails here before any of its content is read.
  if (reader.Text("format") != kFormatTag) reader.Fail("format", "not a report template");
  if (reader.Integer("version") != 1) reader.Fail("version", "unknown version");
  Template tpl;
  tpl.name = reader.Text("name", "");
  tpl.twoPass = reader.Flag("twoPass", false);
  tpl.page = ReadPage(reader);
  tpl.categories = ReadCategories(reader);
  QJsonArray bands = reader.Array("bands");
  for (qsizetype i = 0; i < bands.size(); ++i) {
    Band band = ReadBand(reader.Element(bands, "bands", i));
    // FindBand runs before the push, so it sees only earlier bands: the second dataRow band fails
    // and the first never does.
    if (tpl.FindBand(band.kind)) reader.Fail("bands", "a second band of one kind");
    tpl.bands.push_back(std::move(band));
  }
  // Expressions are checked only after the whole template has been read and has passed every
  // structural check.
  CheckExpressions(tpl);
  return tpl;
}

// ---- writing

QJsonObject WriteObject(const TextObject& object) {
  // Writing always uses the object form of the frame with an explicit sides list, which may be
  // empty; ReadFrame reads that back as the same sides.
  QJsonArray sides;
  if (object.frame.left) sides.append("left");
  if (object.frame.top) sides.append("top");
  if (object.frame.right) sides.append("right");
  if (object.frame.bottom) sides.append("bottom");
  QJsonArray script;
  for (const std::string& line : object.script) script.append(Q(line));
  // Every key is written, defaults included, and each one is a key ReadObject allows, so the
  // object passes AllowOnly when read back.
  return QJsonObject{
      {"left", object.left},
      {"top", object.top},
      {"width", object.width},
      {"height", object.height},
      {"text", Q(object.text)},
      {"frame", QJsonObject{{"sides", sides}, {"width", object.frame.width}}},
      {"font", QJsonObject{{"family", Q(object.font.family)},
                           {"size", object.font.size},
                           {"bold", object.font.bold},
                           {"italic", object.font.italic},
                           {"underline", object.font.underline}}},
      {"align", QJsonObject{{"horizontal", NameOf(object.hAlign, kHAligns)},
                            {"vertical", NameOf(object.vAlign, kVAligns)}}},
      {"wordWrap", object.wordWrap},
      {"stretch", object.stretch},
      {"format", QJsonObject{{"kind", NameOf(object.format.kind, kFormatKinds)},
                             {"pattern", Q(object.format.pattern)}}},
      {"script", script},
  };
}

QJsonObject WriteBand(const Band& band) {
  QJsonArray objects;
  for (const TextObject& object : band.objects) objects.append(WriteObject(object));
  return QJsonObject{{"kind", NameOf(band.kind, kBandKinds)}, {"height", band.height},
                     {"visibleIf", Q(band.visibleIf)},        {"newPageIf", Q(band.newPageIf)},
                     {"keepWithFooter", band.keepWithFooter}, {"objects", objects}};
}

QJsonObject WritePage(const Page& page) {
  const Margins& m = page.margins;
  // All four margins are always written, so reading the file back replaces Page's default margins
  // with the stored ones.
  return QJsonObject{
      {"paperWidth", page.paperWidth},
      {"paperHeight", page.paperHeight},
      {"orientation", NameOf(page.orientation, kOrientations)},
      {"margins",
       QJsonObject{{"left", m.left}, {"top", m.top}, {"right", m.right}, {"bottom", m.bottom}}}};
}

QJsonArray WriteCategories(const std::vector<VariableCategory>& categories) {
  QJsonArray array;
  for (const VariableCategory& category : categories) {
    QJsonArray variables;
    for (const VariableDecl& variable : category.variables) {
      // An empty default is written as an empty string, which reading accepts and keeps as empty.
      variables.append(
          QJsonObject{{"name", Q(variable.name)}, {"default", Q(variable.defaultExpression)}});
    }
    array.append(QJsonObject{{"name", Q(category.name)}, {"variables", variables}});
  }
  return array;
}

}  // namespace

Template TemplateFromJson(const QByteArray& json) {
  QJsonParseError error{};
  QJsonDocument document = QJsonDocument::fromJson(json, &error);
  // Text that is valid JSON but not an object still leaves the error at NoError, so the message in
  // that case names no real parse fault.
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    throw ReportError("Report template: not a JSON object (" + error.errorString().toStdString() +
                      " at offset " + std::to_string(error.offset) + ")");
  }
  QJsonObject root = document.object();
  // The name is taken from the raw root before any check, so even an error about the format or
  // version names the template; a missing or non-text name shows as empty quotes.
  std::string name = root.value("name").toString().toStdString();
  try {
    return ReadTemplate(JsonReader(root, {}));
  } catch (const ReportError& e) {
    // Errors from reading gain a prefix, for example Report template "Ledger": followed by the
    // reader's own message.
    throw ReportError("Report template \"" + name + "\": " + e.what());
  }
}

QByteArray TemplateToJson(const Template& tpl) {
  QJsonArray bands;
  for (const Band& band : tpl.bands) bands.append(WriteBand(band));
  // The format tag and version 1 are exactly what ReadTemplate demands, so this output loads back.
  QJsonObject root{{"format", kFormatTag},
                   {"version", 1},
                   {"name", Q(tpl.name)},
                   {"twoPass", tpl.twoPass},
                   {"page", WritePage(tpl.page)},
                   {"categories", WriteCategories(tpl.categories)},
                   {"bands", bands}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Serialises the template and hands the bytes to WriteJsonFile for the given path.
void ExportTemplate(const Template& tpl, const std::string& path) {
  WriteJsonFile(path, TemplateToJson(tpl));
}

}  // namespace report
