#include "report_engine/pdf_document.h"

#include <zlib.h>

#include <QPageSize>
#include <QRawFont>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "report_engine/rule_strokes.h"
#include "report_engine/text_layout.h"
#include "report_engine/truetype_subset.h"

namespace report {

namespace {

// Page contents are many and alike; the fastest compression already takes them to a fifth.
constexpr int kDeflateLevel = 1;

void AppendInteger(std::string& out, long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// A number as PDF writes it: at most `decimals` places, without trailing zeros. The places are
// those of the exact rounding; a number whose rounding a product in doubles decides beyond doubt
// (all but those within a millionth of a half of the last place) is written from whole numbers,
// which costs a fraction of the general conversion.
void AppendNumber(std::string& out, double value, int decimals = 3) {
  static constexpr int64_t kPowers[] = {1, 10, 100, 1000};
  if (decimals >= 0 && decimals <= 3 && std::abs(value) < 1e9) {
    const double scaled = value * static_cast<double>(kPowers[decimals]);
    const double fraction = scaled - std::floor(scaled);
    if (std::abs(fraction - 0.5) > 1e-6) {
      const int64_t places = std::llround(scaled);
      if (places < 0) out += '-';
      const uint64_t magnitude = static_cast<uint64_t>(places < 0 ? -places : places);
      const uint64_t power = static_cast<uint64_t>(kPowers[decimals]);
      AppendInteger(out, static_cast<long long>(magnitude / power));
      uint64_t rest = magnitude % power;
      if (rest == 0) return;
      int digits = decimals;
      while (rest % 10 == 0) {
        rest /= 10;
        --digits;
      }
      out += '.';
      char buffer[4];
      for (int i = digits - 1; i >= 0; --i, rest /= 10)
        buffer[i] = static_cast<char>('0' + rest % 10);
      out.append(buffer, static_cast<size_t>(digits));
      return;
    }
  }
  char buffer[48];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  char* end = result.ptr;
  if (std::find(buffer, end, '.') != end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
    out += '0';
    return;
  }
  out.append(buffer, end);
}

void AppendHex4(std::string& out, uint32_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

std::string Deflated(std::string_view bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  // Into a buffer of the bound's size only memory can run short, and a stream cut short must not
  // pass for a page of the printed form.
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                kDeflateLevel) != Z_OK)
    throw std::bad_alloc();
  out.resize(size);
  return out;
}

// A text string of the document's information: only printable ASCII, the rest left out.
std::string LiteralText(const std::string& text) {
  std::string out = "(";
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) continue;
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

// The objects of the file as they are written, and the cross-reference table that finds them.
class PdfFile {
 public:
  PdfFile() : out_("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n") {}

  int Reserve() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
  }
  void Object(int number, std::string_view body) {
    Begin(number);
    out_.append(body);
    out_ += "\nendobj\n";
  }
  // `dictionary`: the stream's entries besides its length and filter.
  void Stream(int number, std::string_view dictionary, std::string_view data, bool deflate) {
    const std::string packed = deflate ? Deflated(data) : std::string();
    const std::string_view body = deflate ? std::string_view(packed) : data;
    Begin(number);
    out_ += "<<";
    out_.append(dictionary);
    out_ += " /Length ";
    AppendInteger(out_, static_cast<long long>(body.size()));
    if (deflate) out_ += " /Filter /FlateDecode";
    out_ += ">>\nstream\n";
    out_.append(body);
    out_ += "\nendstream\nendobj\n";
  }
  std::string Finish(int root, int info) {
    const size_t xref = out_.size();
    out_ += "xref\n0 ";
    AppendInteger(out_, static_cast<long long>(offsets_.size() + 1));
    out_ += "\n0000000000 65535 f \n";
    char entry[24];
    for (size_t offset : offsets_) {
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
      out_ += entry;
    }
    out_ += "trailer\n<< /Size ";
    AppendInteger(out_, static_cast<long long>(offsets_.size() + 1));
    out_ += " /Root ";
    AppendInteger(out_, root);
    out_ += " 0 R /Info ";
    AppendInteger(out_, info);
    out_ += " 0 R >>\nstartxref\n";
    AppendInteger(out_, static_cast<long long>(xref));
    out_ += "\n%%EOF\n";
    return std::move(out_);
  }

 private:
  void Begin(int number) {
    offsets_[static_cast<size_t>(number - 1)] = out_.size();
    AppendInteger(out_, number);
    out_ += " 0 obj\n";
  }

  std::string out_;
  std::vector<size_t> offsets_;
};

std::string Reference(int number) {
  std::string out;
  AppendInteger(out, number);
  return out + " 0 R";
}

// One face of the fonts the texts use, embedded once whatever the sizes it is drawn at.
struct Face {
  QRawFont raw;
  std::vector<bool> used;  // by glyph
  std::string name;        // the embedded font's name, with its subset tag
  int descriptor = 0, file = 0, toUnicode = 0;
};

// A face at one size: the PDF font the content streams name, whose widths are the glyphs'
// advances at that size, so that only kerning moves a glyph off its predecessor's advance.
struct SizedFont {
  size_t face = 0;
  QRawFont raw;
  double pixelSize = 0;
  std::string resource;  // "F1"
  int type0 = 0, cid = 0;
  std::vector<double> width;  // by glyph, in thousandths of the size; negative: not yet known
};

std::string FaceName(const QRawFont& raw, size_t index) {
  std::string tag = "AAAAAA+";
  for (size_t i = 5, n = index; n > 0 && i < 6; --i, n /= 26)
    tag[i] = static_cast<char>('A' + n % 26);
  std::string name = (raw.familyName() + QLatin1Char('-') + raw.styleName()).toStdString();
  name.erase(std::remove_if(name.begin(), name.end(),
                            [](char c) {
                              return c <= ' ' || c > '~' || c == '/' || c == '(' || c == ')' ||
                                     c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
                                     c == '}' || c == '%';
                            }),
             name.end());
  return tag + name;
}

class Fonts {
 public:
  SizedFont& Of(const QRawFont& raw) {
    if (last_ != nullptr && last_->raw == raw) return *last_;
    for (const std::unique_ptr<SizedFont>& sized : sized_) {
      if (sized->raw == raw ||
          (sized->pixelSize == raw.pixelSize() && SameFace(faces_[sized->face].raw, raw)))
        return *(last_ = sized.get());
    }
    auto sized = std::make_unique<SizedFont>();
    sized->face = FaceOf(raw);
    sized->raw = raw;
    sized->pixelSize = raw.pixelSize();
    sized->resource = "F" + std::to_string(sized_.size() + 1);
    sized_.push_back(std::move(sized));
    return *(last_ = sized_.back().get());
  }

  // The glyph's advance in the PDF font's units; the glyph is embedded.
  double Width(SizedFont& sized, uint32_t glyph) {
    if (glyph >= sized.width.size()) sized.width.resize(glyph + 1, -1);
    double& width = sized.width[glyph];
    if (width < 0) {
      const QList<QPointF> advances = sized.raw.advancesForGlyphIndexes(QList<quint32>{glyph});
      width = advances.isEmpty() || sized.pixelSize <= 0
                  ? 0
                  : std::round(advances.front().x() / sized.pixelSize * 1e6) / 1e3;
      Face& face = faces_[sized.face];
      if (glyph >= face.used.size()) face.used.resize(glyph + 1, false);
      face.used[glyph] = true;
    }
    return width;
  }

  // The font objects; false when a face has no TrueType outlines to embed.
  bool Write(PdfFile& file) {
    for (Face& face : faces_) {
      face.descriptor = file.Reserve();
      face.file = file.Reserve();
      face.toUnicode = file.Reserve();
      if (!WriteFace(file, face)) return false;
    }
    for (const std::unique_ptr<SizedFont>& sized : sized_) WriteSized(file, *sized);
    return true;
  }

  // "/F1 5 0 R ..." for the resources of the pages; the objects are reserved here.
  std::string ResourceEntries(PdfFile& file) {
    std::string entries;
    for (const std::unique_ptr<SizedFont>& sized : sized_) {
      sized->type0 = file.Reserve();
      sized->cid = file.Reserve();
      entries += " /" + sized->resource + " " + Reference(sized->type0);
    }
    return entries;
  }

 private:
  static bool SameFace(const QRawFont& a, const QRawFont& b) {
    return a.familyName() == b.familyName() && a.styleName() == b.styleName() &&
           a.weight() == b.weight() && a.style() == b.style();
  }

  size_t FaceOf(const QRawFont& raw) {
    for (size_t i = 0; i < faces_.size(); ++i)
      if (SameFace(faces_[i].raw, raw)) return i;
    faces_.push_back({raw, {}, FaceName(raw, faces_.size()), 0, 0, 0});
    return faces_.size() - 1;
  }

  static bool WriteFace(PdfFile& file, Face& face) {
    const QRawFont& raw = face.raw;
    const std::optional<std::string> subset = TrueTypeSubset(
        [&raw](std::string_view tag) {
          const QByteArray table = raw.fontTable(std::string(tag).c_str());
          return std::string(table.constData(), static_cast<size_t>(table.size()));
        },
        face.used);
    if (!subset) return false;
    file.Stream(face.file, " /Length1 " + std::to_string(subset->size()), *subset, true);

    const double unitsPerEm = raw.unitsPerEm() > 0 ? raw.unitsPerEm() : 1000;
    const double scale = 1000 / unitsPerEm;
    const QByteArray head = raw.fontTable("head");
    const auto s16 = [&head](int at) {
      return at + 2 <= head.size() ? static_cast<int16_t>((static_cast<uint8_t>(head[at]) << 8) |
                                                          static_cast<uint8_t>(head[at + 1]))
                                   : int16_t{0};
    };
    // The font's metrics at a size of one unit per em, in thousandths.
    const double em = raw.pixelSize() > 0 ? 1000 / raw.pixelSize() : 0;
    std::string descriptor =
        "<< /Type /FontDescriptor /FontName /" + face.name + " /Flags 32 /FontBBox [";
    for (int at : {36, 38, 40, 42}) {
      AppendNumber(descriptor, s16(at) * scale, 0);
      descriptor += at == 42 ? "]" : " ";
    }
    descriptor += " /ItalicAngle ";
    AppendNumber(descriptor, raw.style() == QFont::StyleNormal ? 0 : -12, 0);
    descriptor += " /Ascent ";
    AppendNumber(descriptor, raw.ascent() * em, 0);
    descriptor += " /Descent ";
    AppendNumber(descriptor, -raw.descent() * em, 0);
    descriptor += " /CapHeight ";
    AppendNumber(descriptor, raw.capHeight() * em, 0);
    descriptor += " /StemV 80 /FontFile2 " + Reference(face.file) + " >>";
    file.Object(face.descriptor, descriptor);
    file.Stream(face.toUnicode, "", ToUnicode(face), true);
    return true;
  }

  // Each glyph's character: the lowest code point the font maps to it, as Qt's own writer has it.
  static std::string ToUnicode(const Face& face) {
    std::vector<QChar> all(0x10000);
    for (size_t c = 0; c < all.size(); ++c)
      all[c] =
          QChar::isSurrogate(static_cast<char32_t>(c)) ? QChar() : QChar(static_cast<char16_t>(c));
    std::vector<quint32> glyphs(all.size());
    int count = static_cast<int>(glyphs.size());
    face.raw.glyphIndexesForChars(all.data(), static_cast<int>(all.size()), glyphs.data(), &count);
    std::vector<char16_t> character(face.used.size(), 0);
    for (size_t c = 1; c < all.size() && static_cast<int>(c) < count; ++c) {
      const quint32 g = glyphs[c];
      if (g != 0 && g < character.size() && face.used[g] && character[g] == 0)
        character[g] = static_cast<char16_t>(c);
    }
    std::vector<std::pair<uint32_t, char16_t>> pairs;
    for (size_t g = 0; g < character.size(); ++g)
      if (character[g] != 0) pairs.emplace_back(static_cast<uint32_t>(g), character[g]);
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t from = 0; from < pairs.size(); from += 100) {
      const size_t to = std::min(pairs.size(), from + 100);
      AppendInteger(cmap, static_cast<long long>(to - from));
      cmap += " beginbfchar\n";
      for (size_t i = from; i < to; ++i) {
        cmap += '<';
        AppendHex4(cmap, pairs[i].first);
        cmap += "> <";
        AppendHex4(cmap, pairs[i].second);
        cmap += ">\n";
      }
      cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
  }

  void WriteSized(PdfFile& file, const SizedFont& sized) {
    const Face& face = faces_[sized.face];
    file.Object(sized.type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + face.name +
                                 " /Encoding /Identity-H /DescendantFonts [" +
                                 Reference(sized.cid) + "] /ToUnicode " +
                                 Reference(face.toUnicode) + " >>");
    std::string cid = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + face.name +
                      " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                      " /FontDescriptor " +
                      Reference(face.descriptor) + " /CIDToGIDMap /Identity /W [";
    for (size_t g = 0; g < sized.width.size(); ++g) {
      if (sized.width[g] < 0) continue;
      AppendInteger(cid, static_cast<long long>(g));
      cid += " [";
      AppendNumber(cid, sized.width[g]);
      cid += "] ";
    }
    cid += "] >>";
    file.Object(sized.cid, cid);
  }

  std::vector<Face> faces_;
  std::vector<std::unique_ptr<SizedFont>> sized_;
  SizedFont* last_ = nullptr;
};

// One page's content stream, in layout units from the paper's top-left corner.
class PageContent {
 public:
  PageContent(Fonts& fonts, FontBook& book) : fonts_(fonts), book_(book) {}

  const std::string& Of(const PreparedPage& page, double heightPoints) {
    out_.clear();
    // The layout unit is a tenth of a point; y grows downwards as on the page.
    out_ += "0.1 0 0 -0.1 0 ";
    AppendNumber(out_, heightPoints);
    out_ += " cm\n2 J 2 j\n";
    Rules(page);
    out_ += "BT\n";
    current_ = nullptr;
    for (const PreparedText& text : page.texts) Text(text);
    out_ += "ET\n";
    return out_;
  }

 private:
  void Rules(const PreparedPage& page) {
    for (const auto& [width, segments] : RuleStrokes(page.lines)) {
      AppendNumber(out_, width * kUnitsPerMm);
      out_ += " w\n";
      for (const QLineF& s : segments) {
        AppendNumber(out_, s.x1());
        out_ += ' ';
        AppendNumber(out_, s.y1());
        out_ += " m ";
        AppendNumber(out_, s.x2());
        out_ += ' ';
        AppendNumber(out_, s.y2());
        out_ += " l\n";
      }
      out_ += "S\n";
    }
  }

  void Text(const PreparedText& text) {
    if (text.text.empty()) return;
    PlaceGlyphsInto(text, book_, placed_);
    const PlacedGlyphs& placed = placed_;
    if (placed.clipped) {
      // A text that does not fit is clipped to its box, outside the page's text object.
      out_ += "ET\nq ";
      AppendNumber(out_, placed.box.x());
      out_ += ' ';
      AppendNumber(out_, placed.box.y());
      out_ += ' ';
      AppendNumber(out_, placed.box.width());
      out_ += ' ';
      AppendNumber(out_, placed.box.height());
      out_ += " re W n\nBT\n";
      SizedFont* before = current_;
      current_ = nullptr;
      for (const GlyphRun& run : placed.runs) Run(run);
      out_ += "ET\nQ\nBT\n";
      current_ = before;  // the text state is the graphics state's, restored with it
    } else {
      for (const GlyphRun& run : placed.runs) Run(run);
    }
    if (text.font.underline) Underlines(text, placed);
  }

  void Run(const GlyphRun& run) {
    if (run.glyphs.empty()) return;
    SizedFont& font = fonts_.Of(run.font);
    if (&font != current_) {
      out_ += '/';
      out_ += font.resource;
      out_ += ' ';
      AppendNumber(out_, font.pixelSize);
      out_ += " Tf\n";
      current_ = &font;
    }
    out_ += "1 0 0 -1 ";
    AppendNumber(out_, run.x.front());
    out_ += ' ';
    AppendNumber(out_, run.baseline);
    out_ += " Tm [<";
    const double size = font.pixelSize;
    double pen = run.x.front();
    for (size_t i = 0; i < run.glyphs.size(); ++i) {
      if (i > 0) {
        // Kerning and rounding move a glyph off the advance of the one before it.
        const double shift = run.x[i] - pen;
        if (std::abs(shift) > 1e-4) {
          out_ += "> ";
          AppendNumber(out_, -shift * 1000 / size);
          out_ += " <";
          pen = run.x[i];
        }
      }
      AppendHex4(out_, run.glyphs[i]);
      pen += fonts_.Width(font, run.glyphs[i]) * size / 1000;
    }
    out_ += ">] TJ\n";
  }

  // Qt draws the line under an underlined text; so does this writer, below each run.
  void Underlines(const PreparedText& text, const PlacedGlyphs& placed) {
    const QFontMetricsF metrics(book_.FontOf(text.font));
    out_ += "ET\n";
    AppendNumber(out_, metrics.lineWidth());
    out_ += " w 0 J\n";
    for (const GlyphRun& run : placed.runs) {
      if (run.glyphs.empty()) continue;
      SizedFont& font = fonts_.Of(run.font);
      const double right =
          run.x.back() + fonts_.Width(font, run.glyphs.back()) * font.pixelSize / 1000;
      const double y = run.baseline + metrics.underlinePos();
      AppendNumber(out_, run.x.front());
      out_ += ' ';
      AppendNumber(out_, y);
      out_ += " m ";
      AppendNumber(out_, right);
      out_ += ' ';
      AppendNumber(out_, y);
      out_ += " l S\n";
    }
    out_ += "2 J\nBT\n";
    current_ = nullptr;
  }

  Fonts& fonts_;
  FontBook& book_;
  std::string out_;
  PlacedGlyphs placed_;  // the text being written
  SizedFont* current_ = nullptr;
};

QSizeF PagePoints(const PreparedPage& page) {
  // The paper in whole points, as Qt's writer gives it.
  const bool landscape = page.width > page.height;
  const QSizeF portrait =
      landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
  const QSize points = QPageSize(portrait, QPageSize::Millimeter).sizePoints();
  return landscape ? QSizeF(points.height(), points.width())
                   : QSizeF(points.width(), points.height());
}

}  // namespace

std::optional<std::string> PdfDocument(const PreparedReport& report, const std::string& creator) {
  PdfFile file;
  const int catalog = file.Reserve();
  const int pageTree = file.Reserve();
  const int resources = file.Reserve();
  const int info = file.Reserve();
  Fonts fonts;
  FontBook book;
  PageContent content(fonts, book);
  std::string kids;
  for (const PreparedPage& page : report.pages) {
    const QSizeF points = PagePoints(page);
    const int pageObject = file.Reserve();
    const int contents = file.Reserve();
    file.Stream(contents, "", content.Of(page, points.height()), true);
    std::string dictionary = "<< /Type /Page /Parent " + Reference(pageTree) + " /MediaBox [0 0 ";
    AppendNumber(dictionary, points.width());
    dictionary += ' ';
    AppendNumber(dictionary, points.height());
    dictionary +=
        "] /Resources " + Reference(resources) + " /Contents " + Reference(contents) + " >>";
    file.Object(pageObject, dictionary);
    kids += Reference(pageObject) + ' ';
  }
  file.Object(resources,
              "<< /Font <<" + fonts.ResourceEntries(file) + " >> /ProcSet [/PDF /Text] >>");
  if (!fonts.Write(file)) return std::nullopt;
  file.Object(pageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                            std::to_string(report.pages.size()) + " >>");
  file.Object(catalog, "<< /Type /Catalog /Pages " + Reference(pageTree) + " >>");
  file.Object(info,
              "<< /Creator " + LiteralText(creator) + " /Producer " + LiteralText(creator) + " >>");
  return file.Finish(catalog, info);
}

}  // namespace report
