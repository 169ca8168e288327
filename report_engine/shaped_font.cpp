#include "report_engine/shaped_font.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Qt's layout of a text on one unbounded line: its glyphs in order, with their left edges.
struct QtGlyphs {
  std::vector<uint32_t> glyphs;
  std::vector<int32_t> x;
  int runs = 0;
  QRawFont lastFont;
  qreal width = 0;  // the line's natural width
};

int32_t Fixed(qreal value) {
  return static_cast<int32_t>(std::lround(value * kFixedOne));
}

QtGlyphs QtLine(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e9);
  layout.endLayout();
  QtGlyphs shaped;
  shaped.width = line.naturalTextWidth();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    ++shaped.runs;
    shaped.lastFont = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      shaped.glyphs.push_back(glyphs[i]);
      shaped.x.push_back(Fixed(positions[i].x()));
    }
  }
  return shaped;
}

bool SameFace(const QRawFont& a, const QRawFont& b) {
  return a.familyName() == b.familyName() && a.styleName() == b.styleName();
}

// The characters a line of the model may hold: printable, of one code unit, no mark that would
// attach to its neighbour, no break.
bool Printable(QChar c) {
  if (c.isSurrogate()) return false;
  switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
      return false;
    default:
      return true;
  }
}

}  // namespace

ShapedFont::ShapedFont(const QFont& font)
    : font_(font), raw_(QRawFont::fromFont(font)), fast_(kFastCharacters) {
  QTextLayout layout(QStringLiteral("0"), font_);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e9);
  layout.endLayout();
  ascent_ = line.ascent();
  height_ = line.height();
}

const ShapedFont::Character& ShapedFont::LearntCharacterOf(char16_t c) {
  if (c < kFastCharacters) {
    Character& known = fast_[c];
    if (!known.known) known = Learn(c);
    return known;
  }
  auto found = others_.find(c);
  if (found == others_.end()) found = others_.emplace(c, Learn(c)).first;
  return found->second;
}

ShapedFont::Character ShapedFont::Learn(char16_t c) {
  Character character;
  character.known = true;
  const QChar qc(c);
  if (!Printable(qc) || !raw_.isValid() || !raw_.supportsCharacter(qc)) return character;
  switch (qc.script()) {
    case QChar::Script_Common:
      character.script = kCommon;
      break;
    case QChar::Script_Latin:
      character.script = kLatin;
      break;
    case QChar::Script_Cyrillic:
      character.script = kCyrillic;
      break;
    default:
      return character;
  }
  const QtGlyphs shaped = QtLine(QString(qc), font_);
  if (shaped.runs != 1 || shaped.glyphs.size() != 1 || !SameFace(shaped.lastFont, raw_)) {
    character.script = kUncovered;
    return character;
  }
  character.glyph = shaped.glyphs[0];
  character.blank = qc.isSpace();
  // Qt widens a line by the overhang of its last glyph, taken from its right bearing in its fixed
  // point; the glyph's own advance is the line's width without it.
  const int32_t rightBearing =
      static_cast<int32_t>(QFontMetricsF(font_).rightBearing(qc) * kFixedOne);
  character.overhang = character.blank ? 0 : -std::min(rightBearing, 0);
  character.advance = Fixed(shaped.width) - character.overhang;
  if (slotsUsed_ + 1u < kSlots) character.slot = ++slotsUsed_;
  return character;
}

int32_t ShapedFont::LearnKerning(char16_t a, char16_t b, Script context) {
  QString text;
  // Two characters of no script are measured inside a run of the script they stand in.
  if (context == kLatin) text += QLatin1Char('x');
  if (context == kCyrillic) text += QChar(u'ж');
  const qsizetype first = text.size();
  text += QChar(a);
  text += QChar(b);
  const QtGlyphs shaped = QtLine(text, font_);
  if (shaped.glyphs.size() != static_cast<size_t>(first) + 2) return kUnknownKerning;
  return shaped.x[first + 1] - shaped.x[first] - CharacterOf(a).advance;
}

int32_t ShapedFont::LearntKerning(const Character& a, char16_t ca, const Character& b, char16_t cb,
                                  Script context) {
  std::vector<int16_t>& table = kerning_[context];
  if (table.empty()) table.assign(kSlots * kSlots, kUnknownKerning);
  int16_t& kerning = table[a.slot * kSlots + b.slot];
  if (kerning == kUnknownKerning) {
    const int32_t learnt = LearnKerning(ca, cb, context);
    if (learnt == kUnknownKerning || learnt <= INT16_MIN || learnt > INT16_MAX)
      return kUnknownKerning;
    kerning = static_cast<int16_t>(learnt);
  }
  return kerning;
}

bool ShapedFont::ShapeLine(std::u16string_view text, ShapedLine& line, bool glyphs) {
  line.glyphs.clear();
  line.x.clear();
  line.width = line.advance = 0;
  if (text.empty()) return true;
  // Each character's run script: a character of no script belongs to the run before it, or,
  // at the start, to the first run of a script.
  Script run = kCommon;
  for (char16_t ch : text) {
    const Character& c = CharacterOf(ch);
    if (c.script == kUncovered || c.slot == 0) return false;
    if (c.script != kCommon) {
      run = c.script;
      break;
    }
  }
  int64_t x = 0;
  int64_t advance = 0;
  const Character* c = &CharacterOf(text[0]);
  for (size_t i = 0;; ++i) {
    if (glyphs) {
      line.glyphs.push_back(c->glyph);
      line.x.push_back(static_cast<int32_t>(x));
    }
    if (!c->blank) advance = x + c->advance;
    x += c->advance;
    if (i + 1 == text.size()) break;
    const Character& next = CharacterOf(text[i + 1]);
    if (next.script == kUncovered || next.slot == 0) return false;
    // Qt shapes each run of one script on its own: no kerning across runs.
    const Script nextRun = next.script == kCommon ? run : next.script;
    if (nextRun == run) {
      const int32_t kerning = Kerning(*c, text[i], next, text[i + 1], run);
      if (kerning == kUnknownKerning) return false;
      x += kerning;
      if (!c->blank) advance += kerning;
    }
    run = nextRun;
    c = &next;
  }
  line.width = x + c->overhang;
  line.advance = advance;
  return true;
}

}  // namespace report
