/*
 * Writes a prepared page as compact JSON, with keys in alphabetical order and each line as an
 * array of five numbers, and reads that same shape back into a PreparedPage. Numbers are written
 * in to_chars' shortest form and read by from_chars, so each double comes back with the same
 * value. PageReader walks the text with a single cursor: Object and Array hand each key or element
 * to a callback that must read its value, and each key is accepted once. An unexpected byte, a
 * missing key or a value out of range makes Page return nothing.
 */
#include "report_engine/prepared_page_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/utf8.h"

namespace report {
namespace {

// A value that is no number (which no page should hold) is written as JSON writes it, null.
void AppendNumber(double value, std::string& out) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // 32 characters hold the shortest form of any double; should to_chars fail, nothing is appended.
  std::array<char, 32> digits;
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), error == std::errc() ? end : digits.data());
}

// Bytes that are no UTF-8 become U+FFFD, as a JSON library writing the text would make them.
void AppendString(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const size_t begin = i;
    char32_t code = 0;
    if (!platform::DecodeUtf8(text, i, code)) {
      platform::AppendUtf8(out, 0xFFFD);
      continue;
    }
    switch (code) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (code < 0x20) {
          out += "\\u00";
          out += kHex[code >> 4];
          out += kHex[code & 0xF];
        } else {
          // Any other character is copied as its own UTF-8 bytes, so characters beyond U+FFFF are
          // never escaped.
          out.append(text.data() + begin, i - begin);
        }
    }
  }
  out += '"';
}

void AppendText(const PreparedText& text, std::string& out) {
  out += R"({"font":)";
  AppendString(text.font.family, out);
  out += R"(,"h":)";
  AppendNumber(static_cast<int>(text.hAlign), out);
  out += R"(,"rect":[)";
  for (const double value : {text.rect.left, text.rect.top, text.rect.width, text.rect.height}) {
    // A comma goes before every number but the first, which follows the bracket.
    if (out.back() != '[') out += ',';
    AppendNumber(value, out);
  }
  out += R"(],"size":)";
  AppendNumber(text.font.size, out);
  // The letters come in the order b, i, u, and the string is empty for a plain font.
  out += R"(,"style":")";
  if (text.font.bold) out += 'b';
  if (text.font.italic) out += 'i';
  if (text.font.underline) out += 'u';
  out += R"(","text":)";
  AppendString(text.text, out);
  out += R"(,"v":)";
  AppendNumber(static_cast<int>(text.vAlign), out);
  out += R"(,"wrap":)";
  out += text.wordWrap ? "true}" : "false}";
}

// A reader of exactly the JSON the page needs; any surprise ends it with nothing.
class PageReader {
 public:
  explicit PageReader(std::string_view json) : json_(json) {}

  std::optional<PreparedPage> Page() {
    PreparedPage page;
    bool width = false, height = false, texts = false, lines = false;
    // A repeated or unknown key makes the callback false, and the whole object fails. texts and
    // lines may be absent; width and height may not.
    const bool read = Object([&](std::string_view key) {
      if (key == "width" && !width) return width = Number(page.width);
      if (key == "height" && !height) return height = Number(page.height);
      if (key == "texts" && !texts) return texts = Array([&] { return Text(page); });
      if (key == "lines" && !lines) return lines = Array([&] { return Line(page); });
      return false;
    });
    SkipBlanks();
    // Text after the object, other than blanks, is refused.
    if (!read || at_ != json_.size() || !width || !height) return std::nullopt;
    // Each side must lie in (0, 5000]: a page of 210 by 297 passes.
    if (page.width <= 0 || page.height <= 0 || page.width > 5000 || page.height > 5000)
      return std::nullopt;
    return page;
  }

 private:
  bool Text(PreparedPage& page) {
    PreparedText text;
    bool rect = false, body = false, font = false, size = false, style = false, h = false,
         v = false, wrap = false;
    const bool read = Object([&](std::string_view key) {
      if (key == "rect" && !rect) {
        double r[4];
        size_t count = 0;
        // count < 4 refuses a fifth element, and count == 4 refuses a shorter array.
        rect = Array([&] { return count < 4 && Number(r[count++]); }) && count == 4;
        text.rect = {r[0], r[1], r[2], r[3]};
        return rect;
      }
      if (key == "text" && !body) return body = String(text.text);
      if (key == "font" && !font) return font = String(text.font.family);
      if (key == "size" && !size) return size = Number(text.font.size);
      if (key == "style" && !style) return style = Style(text.font);
      if (key == "h" && !h) return h = Choice(text.hAlign);
      if (key == "v" && !v) return v = Choice(text.vAlign);
      if (key == "wrap" && !wrap) return wrap = Flag(text.wordWrap);
      return false;
    });
    // Only wrap may be missing, which leaves the text's own default.
    if (!read || !rect || !body || !font || !size || !style || !h || !v) return false;
    if (text.font.size <= 0 || text.font.size > 200) return false;
    page.texts.push_back(std::move(text));
    return true;
  }

  bool Line(PreparedPage& page) {
    double l[5];
    size_t count = 0;
    if (!Array([&] { return count < 5 && Number(l[count++]); }) || count != 5) return false;
    page.lines.push_back({l[0], l[1], l[2], l[3], l[4]});
    return true;
  }

  template <class OnKey>
  bool Object(OnKey&& onKey) {
    if (!Take('{')) return false;
    // An empty object is accepted, as Array accepts an empty array.
    if (Take('}')) return true;
    do {
      std::string key;
      if (!String(key) || !Take(':') || !onKey(std::string_view(key))) return false;
    } while (Take(','));
    return Take('}');
  }

  template <class OnElement>
  bool Array(OnElement&& onElement) {
    if (!Take('[')) return false;
    if (Take(']')) return true;
    do {
      if (!onElement()) return false;
    } while (Take(','));
    return Take(']');
  }

  // A JSON number, finite; the grammar is checked here, the value is from_chars' exact reading.
  bool Number(double& value) {
    SkipBlanks();
    const size_t begin = at_;
    auto digits = [&] {
      const size_t from = at_;
      while (at_ < json_.size() && json_[at_] >= '0' && json_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (at_ < json_.size() && json_[at_] == '-') ++at_;
    const size_t whole = at_;
    // Leading zeros are refused as JSON refuses them: 0 and 0.5 pass, but 01 does not. A leading
    // plus sign never matches.
    if (!digits() || (json_[whole] == '0' && at_ - whole > 1)) return false;
    if (at_ < json_.size() && json_[at_] == '.' && (++at_, !digits())) return false;
    if (at_ < json_.size() && (json_[at_] == 'e' || json_[at_] == 'E')) {
      ++at_;
      if (at_ < json_.size() && (json_[at_] == '+' || json_[at_] == '-')) ++at_;
      if (!digits()) return false;
    }
    // The span already matches the grammar, and from_chars must read all of it. A value out of
    // range, such as 1e999, fails here.
    const auto [end, error] = std::from_chars(json_.data() + begin, json_.data() + at_, value);
    return error == std::errc() && end == json_.data() + at_ && std::isfinite(value);
  }

  template <class Enum>
  bool Choice(Enum& value) {
    double number = 0;
    // Only 0, 1 or 2 pass: 1.0 gives 1, while 1.5 or 3 is refused.
    if (!Number(number) || number != std::floor(number) || number < 0 || number > 2) return false;
    value = static_cast<Enum>(static_cast<int>(number));
    return true;
  }

  bool Flag(bool& value) {
    SkipBlanks();
    for (const bool candidate : {true, false}) {
      const std::string_view word = candidate ? "true" : "false";
      // substr at the end of the input yields an empty view, which matches neither word.
      if (json_.substr(at_, word.size()) == word) {
        at_ += word.size();
        value = candidate;
        return true;
      }
    }
    return false;
  }

  bool Style(TextFont& font) {
    std::string style;
    // Any order and repeats pass, so bb reads as bold, and an empty string means none of the
    // three.
    if (!String(style) || style.find_first_not_of("biu") != std::string::npos) return false;
    font.bold = style.find('b') != std::string::npos;
    font.italic = style.find('i') != std::string::npos;
    font.underline = style.find('u') != std::string::npos;
    return true;
  }

  // A string of well-formed UTF-8 with the escapes the writer makes and \u of any character but
  // NUL and the halves of surrogate pairs.
  bool String(std::string& text) {
    if (!Take('"')) return false;
    text.clear();
    while (at_ < json_.size()) {
      const auto c = static_cast<unsigned char>(json_[at_]);
      if (c == '"') {
        ++at_;
        return true;
      }
      // Raw control bytes must arrive escaped.
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!Escape(text)) return false;
      } else if (c < 0x80) {
        text += static_cast<char>(c);
        ++at_;
      } else if (!Utf8Character(text)) {
        return false;
      }
    }
    // Reached when the input ends before the closing quote.
    return false;
  }

  bool Escape(std::string& text) {
    // Steps past the backslash to the escape letter.
    if (++at_ >= json_.size()) return false;
    const char c = json_[at_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        text += c;
        return true;
      case 'n':
        text += '\n';
        return true;
      case 'r':
        text += '\r';
        return true;
      case 't':
        text += '\t';
        return true;
      case 'b':
        text += '\b';
        return true;
      case 'f':
        text += '\f';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    uint32_t code = 0;
    if (at_ + 4 > json_.size()) return false;
    const auto [end, error] = std::from_chars(json_.data() + at_, json_.data() + at_ + 4, code, 16);
    if (error != std::errc() || end != json_.data() + at_ + 4) return false;
    at_ += 4;
    // Characters beyond U+FFFF therefore come as raw UTF-8, which is how AppendString writes them.
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return false;
    platform::AppendUtf8(text, code);
    return true;
  }

  bool Utf8Character(std::string& text) {
    const size_t begin = at_;
    char32_t code = 0;
    if (!platform::DecodeUtf8(json_, at_, code)) return false;
    // Appends the input's own bytes of the character, not a re-encoding.
    text.append(json_.data() + begin, at_ - begin);
    return true;
  }

  void SkipBlanks() {
    // These are the four blanks JSON allows between tokens.
    while (at_ < json_.size() &&
           (json_[at_] == ' ' || json_[at_] == '\t' || json_[at_] == '\n' || json_[at_] == '\r'))
      ++at_;
  }
  bool Take(char wanted) {
    SkipBlanks();
    if (at_ >= json_.size() || json_[at_] != wanted) return false;
    ++at_;
    return true;
  }

  std::string_view json_;
  size_t at_ = 0;
};

}  // namespace

// Keys are in alphabetical order, as in AppendText, and each line is written as x1, y1, x2, y2,
// width.
void AppendPageJson(const PreparedPage& page, std::string& out) {
  out += R"({"height":)";
  AppendNumber(page.height, out);
  out += R"(,"lines":[)";
  for (size_t i = 0; i < page.lines.size(); ++i) {
    const PreparedLine& line = page.lines[i];
    out += i == 0 ? "[" : ",[";
    for (const double value : {line.x1, line.y1, line.x2, line.y2, line.width}) {
      if (out.back() != '[') out += ',';
      AppendNumber(value, out);
    }
    out += ']';
  }
  out += R"(],"texts":[)";
  for (size_t i = 0; i < page.texts.size(); ++i) {
    if (i > 0) out += ',';
    AppendText(page.texts[i], out);
  }
  out += R"(],"width":)";
  AppendNumber(page.width, out);
  out += '}';
}

std::optional<PreparedPage> ReadPageJson(std::string_view json) {
  return PageReader(json).Page();
}

}  // namespace report
