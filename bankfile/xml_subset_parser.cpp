#include "bankfile/xml_subset_parser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace bankfile {
namespace {

using Step = XmlTreeReader::Step;

[[noreturn]] void GiveUp() {
  throw XmlTreeReader::OutsideOwnParser{};
}

// Beyond these the parser leaves the document to libxml2, which has limits of its own near them.
constexpr size_t kLongestToken = 8 * 1024 * 1024;  // a tag or a text between tags
constexpr size_t kLongestName = 1000;
constexpr int kDeepest = 200;

using ByteTable = std::array<bool, 256>;

// The letters of names: Latin, "_" and the Russian alphabet of windows-1251 (А..я, Ё, ё), which
// every edition of XML counts as letters. Any other character of a name is left to libxml2.
constexpr ByteTable NameStartBytes() {
  ByteTable table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = table[c + 'a' - 'A'] = true;
  table['_'] = true;
  for (int c = 0xC0; c <= 0xFF; ++c) table[c] = true;
  table[0xA8] = table[0xB8] = true;
  return table;
}
constexpr ByteTable kNameStart = NameStartBytes();

constexpr ByteTable NameBytes() {
  ByteTable table = NameStartBytes();
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  table['-'] = table['.'] = true;
  return table;
}
constexpr ByteTable kName = NameBytes();

// Characters of text copied as they are: printable ASCII but for markup, "]" (of "]]>") and
// the line ends, which are handled one by one.
constexpr ByteTable PlainTextBytes() {
  ByteTable table{};
  for (int c = 0x20; c < 0x80; ++c) table[c] = true;
  table['<'] = table['&'] = table[']'] = false;
  table['\t'] = true;
  return table;
}
constexpr ByteTable kPlainText = PlainTextBytes();

constexpr unsigned char kUndefinedInWindows1251 = 0x98;

// The UTF-8 of each byte of windows-1251's upper half, from the program's own code page table.
struct Utf8Of {
  std::array<char, 3> bytes{};
  unsigned char length = 0;
};

std::array<Utf8Of, 128> UpperHalf() {
  std::array<Utf8Of, 128> table{};
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string utf8 = platform::Cp1251ToUtf8(std::string(1, static_cast<char>(0x80 + i)));
    std::copy(utf8.begin(), utf8.end(), table[i].bytes.begin());
    table[i].length = static_cast<unsigned char>(utf8.size());
  }
  return table;
}

const std::array<Utf8Of, 128> kUpperHalf = UpperHalf();

// Each byte of text as UTF-8 ready to copy, four bytes at a time; a length of 0 for the bytes
// handled one by one (markup, "]", line ends, controls, the undefined byte).
struct TextByte {
  std::array<char, 4> utf8{};
  unsigned char length = 0;
  bool blank = false;
};

std::array<TextByte, 256> TextBytes() {
  std::array<TextByte, 256> table{};
  for (size_t c = 0; c < table.size(); ++c) {
    TextByte& byte = table[c];
    if (c >= 0x80 && c != kUndefinedInWindows1251) {
      const Utf8Of& utf8 = kUpperHalf[c - 0x80];
      std::copy(utf8.bytes.begin(), utf8.bytes.end(), byte.utf8.begin());
      byte.length = utf8.length;
    } else if (c < 0x80 && kPlainText[c]) {
      byte.utf8[0] = static_cast<char>(c);
      byte.length = 1;
      byte.blank = c == ' ' || c == '\t';
    }
  }
  return table;
}

const std::array<TextByte, 256> kTextBytes = TextBytes();

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A character XML allows, given by a character reference.
bool IsXmlChar(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

char* PutUtf8(uint32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// A windows-1251 byte other than markup, as UTF-8.
inline char* PutByte(unsigned char c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
    return out;
  }
  if (c == kUndefinedInWindows1251) GiveUp();
  const Utf8Of& utf8 = kUpperHalf[c - 0x80];
  std::memcpy(out, utf8.bytes.data(), 3);
  return out + utf8.length;
}

// At "&" in [p, end): the character of a predefined entity or a character reference put at
// `out`; returns past its ";".
const char* PutReference(const char* p, const char* end, char*& out) {
  constexpr ptrdiff_t kLongestReference = 12;  // "&#x0010FFFF;"
  const auto* semicolon = static_cast<const char*>(
      std::memchr(p, ';', static_cast<size_t>(std::min(end - p, kLongestReference))));
  if (semicolon == nullptr) GiveUp();
  const std::string_view name(p + 1, static_cast<size_t>(semicolon - p - 1));
  if (name == "lt") {
    *out++ = '<';
  } else if (name == "gt") {
    *out++ = '>';
  } else if (name == "amp") {
    *out++ = '&';
  } else if (name == "apos") {
    *out++ = '\'';
  } else if (name == "quot") {
    *out++ = '"';
  } else {
    if (!name.starts_with('#')) GiveUp();
    const bool hex = name.starts_with("#x");
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) GiveUp();
    uint32_t value = 0;
    for (char c : digits) {
      uint32_t digit;
      if (c >= '0' && c <= '9')
        digit = static_cast<uint32_t>(c - '0');
      else if (hex && c >= 'a' && c <= 'f')
        digit = static_cast<uint32_t>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F')
        digit = static_cast<uint32_t>(c - 'A' + 10);
      else
        GiveUp();
      value = value * (hex ? 16 : 10) + digit;
      if (value > 0x10FFFF) GiveUp();
    }
    if (!IsXmlChar(value)) GiveUp();
    out = PutUtf8(value, out);
  }
  return semicolon + 1;
}

// A namespace as the documents declare it: an absolute http address of plain characters, which
// libxml2 takes without a word. Any other is left to it.
bool IsPlainNamespace(std::string_view uri) {
  std::string_view rest = uri;
  if (rest.starts_with("http://"))
    rest.remove_prefix(7);
  else if (rest.starts_with("https://"))
    rest.remove_prefix(8);
  else
    return false;
  auto alphanumeric = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (rest.empty() || !alphanumeric(rest.front())) return false;
  if (uri == "http://www.w3.org/XML/1998/namespace" || uri == "http://www.w3.org/2000/xmlns/")
    return false;
  return std::all_of(rest.begin(), rest.end(), [&](char c) {
    return alphanumeric(c) || c == '.' || c == '_' || c == '~' || c == '/' || c == '-';
  });
}

// A name as it stands in the document, with its prefix when it has one.
struct RawName {
  std::string_view whole;
  std::string_view prefix;  // empty without one
  std::string_view local;
};

struct RawAttribute {
  RawName name;
  std::string_view value;  // between the quotes
};

class XmlSubsetEvents final : public XmlTreeReader::Events {
 public:
  // From memory: the whole document at once.
  explicit XmlSubsetEvents(std::string_view bytes) : data_(bytes.data()), end_(bytes.size()) {
    ended_ = true;
  }
  // From a file: a piece at a time into the parser's own buffer.
  XmlSubsetEvents(std::istream& file, size_t piece) : file_(&file), piece_(piece), buffer_(piece) {
    data_ = buffer_.data();
  }

  Step Next(XmlElement& element, std::string& text, int& line) override;

 private:
  // The bytes not yet parsed; more of the document after them. False at its end.
  bool More();
  // At least `count` bytes not yet parsed; gives up when the document ends first.
  void Need(size_t count);
  const char* At() const { return data_ + position_; }
  const char* End() const { return data_ + end_; }
  void Consume(const char* to) { position_ = static_cast<size_t>(to - data_); }

  void Declaration();
  // Blanks where the document may have them outside the root; false at the document's end.
  bool SkipBlanks();
  const char* SkipTagBlanks(const char* p, const char* end);
  RawName Name(const char*& p, const char* end) const;
  Step StartTag(XmlElement& element);
  Step EndTag();
  void CloseElement();
  Step Text(std::string& text, int& line);
  void PutValue(std::string_view raw, std::string& to);
  std::string_view NamespaceOf(std::string_view prefix) const;
  void PutName(std::string_view raw, std::string& to);
  // Room for the UTF-8 of `bytes` windows-1251 bytes and the references among them.
  char* Scratch(size_t bytes) {
    if (scratch_.size() < 3 * bytes + 4) scratch_.resize(3 * bytes + 4);
    return scratch_.data();
  }
  size_t Written(const char* out) const { return static_cast<size_t>(out - scratch_.data()); }

  std::istream* file_ = nullptr;
  size_t piece_ = 0;
  std::vector<char> buffer_;
  const char* data_ = nullptr;
  size_t position_ = 0;
  size_t end_ = 0;
  bool ended_ = false;  // nothing more to read

  enum class State { kProlog, kContent, kEmptyElementEnd, kAfterRoot, kDone };
  State state_ = State::kProlog;
  int line_ = 1;
  // The open elements' names as written, one after another, each from where `open_` says; the
  // namespaces declared (prefix, address), each element's from where `namespacesOf_` says.
  std::string openNames_;
  std::vector<size_t> open_;
  std::vector<std::pair<std::string, std::string>> namespaces_;
  std::vector<size_t> namespacesOf_;
  std::vector<RawAttribute> attributes_;
  std::vector<char> scratch_;
  // Names met lately, as written and as UTF-8: a document repeats a few dozen names.
  struct KnownName {
    std::string raw;
    std::string utf8;
  };
  std::array<KnownName, 256> names_;
};

bool XmlSubsetEvents::More() {
  if (ended_) return false;
  const size_t left = end_ - position_;
  if (left >= kLongestToken) GiveUp();
  if (left + piece_ > buffer_.size()) buffer_.resize(std::max(buffer_.size() * 2, left + piece_));
  std::memmove(buffer_.data(), buffer_.data() + position_, left);
  data_ = buffer_.data();
  position_ = 0;
  end_ = left;
  file_->read(buffer_.data() + left, static_cast<std::streamsize>(buffer_.size() - left));
  if (file_->bad()) throw XmlReadError(0, "файл не читается");
  const auto read = static_cast<size_t>(file_->gcount());
  end_ += read;
  if (read == 0) ended_ = true;
  return read > 0;
}

void XmlSubsetEvents::Need(size_t count) {
  while (end_ - position_ < count)
    if (!More()) GiveUp();
}

// <?xml version="1.0" encoding="windows-1251" ?> as the documents begin, quotes of either kind.
void XmlSubsetEvents::Declaration() {
  Need(1);
  constexpr size_t kLongestDeclaration = 200;
  const char* close = nullptr;
  while (true) {
    const size_t available = end_ - position_;
    close =
        static_cast<const char*>(std::memchr(At(), '>', std::min(available, kLongestDeclaration)));
    if (close != nullptr || available >= kLongestDeclaration || !More()) break;
  }
  if (close == nullptr) GiveUp();
  const char* p = At();
  const char* end = close + 1;
  auto literal = [&](std::string_view word) {
    if (static_cast<size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word)
      GiveUp();
    p += word.size();
  };
  auto blanks = [&](bool required) {
    const char* from = p;
    p = SkipTagBlanks(p, end);
    if (required && p == from) GiveUp();
  };
  auto pair = [&](std::string_view name, std::string_view value) {
    blanks(true);
    literal(name);
    blanks(false);
    literal("=");
    blanks(false);
    if (p == end || (*p != '"' && *p != '\'')) GiveUp();
    const char quote = *p++;
    literal(value);
    literal(std::string_view(&quote, 1));
  };
  literal("<?xml");
  pair("version", "1.0");
  pair("encoding", "windows-1251");
  blanks(false);
  literal("?>");
  Consume(end);
}

bool XmlSubsetEvents::SkipBlanks() {
  while (true) {
    if (position_ == end_ && !More()) return false;
    const char c = *At();
    if (c == '\r') {
      Need(2);
      if (At()[1] != '\n') GiveUp();  // libxml2 counts a lone CR's lines its own way
      position_ += 2;
      ++line_;
    } else if (c == '\n') {
      ++position_;
      ++line_;
    } else if (c == ' ' || c == '\t') {
      ++position_;
    } else {
      return true;
    }
  }
}

// Blanks inside a tag that ends before `end`.
const char* XmlSubsetEvents::SkipTagBlanks(const char* p, const char* end) {
  while (p < end && IsSpace(*p)) {
    if (*p == '\r' && (p + 1 == end || p[1] != '\n')) GiveUp();
    if (*p == '\n') ++line_;
    ++p;
  }
  return p;
}

// A name with at most one prefix, each part of letters the parser knows.
RawName XmlSubsetEvents::Name(const char*& p, const char* end) const {
  const char* start = p;
  const char* colon = nullptr;
  if (p == end || !kNameStart[static_cast<unsigned char>(*p)]) GiveUp();
  for (++p; p < end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (kName[c]) continue;
    if (c != ':') break;
    if (colon != nullptr || p + 1 == end || !kNameStart[static_cast<unsigned char>(p[1])]) GiveUp();
    colon = p;
  }
  if (static_cast<size_t>(p - start) > kLongestName) GiveUp();
  const std::string_view whole(start, static_cast<size_t>(p - start));
  if (colon == nullptr) return {whole, {}, whole};
  return {whole, std::string_view(start, static_cast<size_t>(colon - start)),
          std::string_view(colon + 1, static_cast<size_t>(p - colon - 1))};
}

// An attribute's value: references replaced, each blank and line end a blank, as UTF-8.
void XmlSubsetEvents::PutValue(std::string_view raw, std::string& to) {
  char* out = Scratch(raw.size());
  const char* p = raw.data();
  const char* end = p + raw.size();
  while (p < end) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c != '<' && c != '&') {
      out = PutByte(c, out);
      ++p;
    } else if (c == '&') {
      p = PutReference(p, end, out);
    } else if (c == '\t' || c == '\n') {
      *out++ = ' ';
      ++p;
    } else if (c == '\r' && p + 1 < end && p[1] == '\n') {
      *out++ = ' ';
      p += 2;
    } else {
      GiveUp();
    }
  }
  to.assign(scratch_.data(), Written(out));
}

std::string_view XmlSubsetEvents::NamespaceOf(std::string_view prefix) const {
  for (auto it = namespaces_.rbegin(); it != namespaces_.rend(); ++it)
    if (it->first == prefix) return it->second;
  GiveUp();
}

void XmlSubsetEvents::PutName(std::string_view raw, std::string& to) {
  const auto byte = [&](size_t i) {
    return static_cast<size_t>(static_cast<unsigned char>(raw[i]));
  };
  const size_t hash =
      raw.size() * 131 + byte(0) * 31 + byte(raw.size() / 2) * 7 + byte(raw.size() - 1);
  KnownName& known = names_[hash % names_.size()];
  if (known.raw != raw) {
    char* out = Scratch(raw.size());
    for (char c : raw) out = PutByte(static_cast<unsigned char>(c), out);
    known.utf8.assign(scratch_.data(), Written(out));
    known.raw = raw;
  }
  to = known.utf8;
}

// The "> " that ends the tag begun at `p`, past quoted values; or a "<" where no tag may go on;
// nullptr when the bytes read so far end first.
const char* TagEnd(const char* p, const char* end) {
  for (++p; p < end; ++p) {
    if (*p == '>' || *p == '<') return p;
    if (*p == '"' || *p == '\'') {
      p = static_cast<const char*>(std::memchr(p + 1, *p, static_cast<size_t>(end - p - 1)));
      if (p == nullptr) return nullptr;
    }
  }
  return nullptr;
}

Step XmlSubsetEvents::StartTag(XmlElement& element) {
  // Most tags are a name alone, which the first ">" ends; one with attributes ends at the first
  // ">" outside their values.
  const char* close;
  while ((close = static_cast<const char*>(std::memchr(At(), '>', end_ - position_))) == nullptr)
    if (!More()) GiveUp();
  const char* p = At() + 1;
  RawName name = Name(p, close);
  if (p != close) {
    while ((close = TagEnd(At(), End())) == nullptr)
      if (!More()) GiveUp();
    if (*close != '>' || static_cast<size_t>(close - At()) > kLongestToken) GiveUp();
    p = At() + 1;
    name = Name(p, close);
  }
  attributes_.clear();
  bool empty = false;
  for (;;) {
    const char* blank = p;
    p = SkipTagBlanks(p, close);
    if (p == close) break;
    if (*p == '/') {
      if (p + 1 != close) GiveUp();
      empty = true;
      break;
    }
    if (p == blank) GiveUp();  // libxml2 wants a blank between attributes
    RawAttribute& attribute = attributes_.emplace_back();
    attribute.name = Name(p, close);
    p = SkipTagBlanks(p, close);
    if (p == close || *p != '=') GiveUp();
    p = SkipTagBlanks(p + 1, close);
    if (p == close || (*p != '"' && *p != '\'')) GiveUp();
    const char* valueEnd =
        static_cast<const char*>(std::memchr(p + 1, *p, static_cast<size_t>(close - p - 1)));
    if (valueEnd == nullptr) GiveUp();
    attribute.value = std::string_view(p + 1, static_cast<size_t>(valueEnd - p - 1));
    line_ += static_cast<int>(std::count(attribute.value.begin(), attribute.value.end(), '\n'));
    p = valueEnd + 1;
  }
  if (open_.size() >= static_cast<size_t>(kDeepest)) GiveUp();

  // Namespaces declared here, then the element's and the attributes' prefixes resolved.
  namespacesOf_.push_back(namespaces_.size());
  bool defaultDeclared = false;
  for (const RawAttribute& attribute : attributes_) {
    const bool declaresDefault = attribute.name.whole == "xmlns";
    if (!declaresDefault && attribute.name.prefix != "xmlns") continue;
    if (!IsPlainNamespace(attribute.value)) GiveUp();
    if (declaresDefault) {
      if (defaultDeclared) GiveUp();
      defaultDeclared = true;
      continue;
    }
    const std::string_view prefix = attribute.name.local;
    if (prefix == "xml" || prefix == "xmlns") GiveUp();
    for (size_t i = namespacesOf_.back(); i < namespaces_.size(); ++i)
      if (namespaces_[i].first == prefix) GiveUp();
    namespaces_.emplace_back(prefix, attribute.value);
  }
  if (!name.prefix.empty()) NamespaceOf(name.prefix);
  for (size_t i = 0; i < attributes_.size(); ++i) {
    const RawName& a = attributes_[i].name;
    for (size_t j = 0; j < i; ++j) {
      const RawName& b = attributes_[j].name;
      if (a.whole == b.whole) GiveUp();
      if (!a.prefix.empty() && !b.prefix.empty() && a.prefix != "xmlns" && b.prefix != "xmlns" &&
          a.local == b.local && NamespaceOf(a.prefix) == NamespaceOf(b.prefix))
        GiveUp();
    }
    if (!a.prefix.empty() && a.prefix != "xmlns") NamespaceOf(a.prefix);
  }

  PutName(name.local, element.name);
  element.line = line_;
  for (bool declarations : {true, false}) {
    for (const RawAttribute& attribute : attributes_) {
      const bool declaration = attribute.name.whole == "xmlns" || attribute.name.prefix == "xmlns";
      if (declaration != declarations) continue;
      XmlAttribute& to = element.AddAttribute();
      PutName(attribute.name.whole, to.name);
      PutValue(attribute.value, to.value);
    }
  }
  open_.push_back(openNames_.size());
  openNames_ += name.whole;
  Consume(close + 1);
  if (empty) state_ = State::kEmptyElementEnd;
  return Step::kStart;
}

Step XmlSubsetEvents::EndTag() {
  const char* close;
  while ((close = static_cast<const char*>(std::memchr(At(), '>', end_ - position_))) == nullptr)
    if (!More()) GiveUp();
  const char* p = At() + 2;
  const std::string_view name = std::string_view(openNames_).substr(open_.back());
  if (static_cast<size_t>(close - p) < name.size() || std::string_view(p, name.size()) != name)
    GiveUp();
  if (SkipTagBlanks(p + name.size(), close) != close) GiveUp();
  Consume(close + 1);
  CloseElement();
  return Step::kEnd;
}

void XmlSubsetEvents::CloseElement() {
  openNames_.resize(open_.back());
  open_.pop_back();
  namespaces_.resize(namespacesOf_.back());
  namespacesOf_.pop_back();
  if (open_.empty()) state_ = State::kAfterRoot;
}

// Character data up to the next tag, as libxml2 hands it on. The line libxml2 tells for a text of
// more than blanks that spans lines depends on how it met the text: that line is not told.
Step XmlSubsetEvents::Text(std::string& text, int& line) {
  const char* less;
  size_t searched = 0;
  while ((less = static_cast<const char*>(
              std::memchr(At() + searched, '<', end_ - position_ - searched))) == nullptr) {
    searched = end_ - position_;
    if (!More()) GiveUp();
  }
  // Most texts are the line end between two tags.
  if (less - At() == 2 && At()[0] == '\r' && At()[1] == '\n') {
    text += '\n';
    line = ++line_;
    Consume(less);
    return Step::kText;
  }
  const int startLine = line_;
  bool blank = true;
  bool lineEnd = false;
  const char* p = At();
  char* out = Scratch(static_cast<size_t>(less - p));
  bool allBlank = true;  // of the bytes copied as they come
  while (p < less) {
    const auto c = static_cast<unsigned char>(*p);
    const TextByte& byte = kTextBytes[c];
    if (byte.length != 0) {
      std::memcpy(out, byte.utf8.data(), 4);
      out += byte.length;
      allBlank &= byte.blank;
      ++p;
    } else if (c == '\n' || (c == '\r' && p + 1 < less && p[1] == '\n')) {
      *out++ = '\n';
      ++line_;
      lineEnd = true;
      p += c == '\r' ? 2 : 1;
    } else if (c == ']') {
      if (less - p >= 3 && p[1] == ']' && p[2] == '>') GiveUp();
      *out++ = ']';
      blank = false;
      ++p;
    } else if (c == '&') {
      p = PutReference(p, less, out);
      blank = false;
    } else {
      GiveUp();
    }
  }
  text.append(scratch_.data(), Written(out));
  blank &= allBlank;
  line = blank ? line_ : lineEnd ? XmlTreeReader::kUntoldLine : startLine;
  Consume(less);
  return Step::kText;
}

Step XmlSubsetEvents::Next(XmlElement& element, std::string& text, int& line) {
  switch (state_) {
    case State::kProlog:
      Declaration();
      if (!SkipBlanks()) GiveUp();
      Need(2);
      if (*At() != '<' || !kNameStart[static_cast<unsigned char>(At()[1])]) GiveUp();
      state_ = State::kContent;
      return StartTag(element);
    case State::kEmptyElementEnd:
      state_ = State::kContent;
      CloseElement();
      return Step::kEnd;
    case State::kContent:
      break;
    case State::kAfterRoot:
      // Nothing but blanks after the root.
      if (SkipBlanks()) GiveUp();
      state_ = State::kDone;
      return Step::kDone;
    case State::kDone:
      return Step::kDone;
  }
  Need(1);
  if (*At() != '<') return Text(text, line);
  Need(2);
  if (At()[1] == '/') return EndTag();
  if (!kNameStart[static_cast<unsigned char>(At()[1])]) GiveUp();
  return StartTag(element);
}

}  // namespace

std::unique_ptr<XmlTreeReader::Events> XmlSubsetEventsOf(std::string_view bytes) {
  return std::make_unique<XmlSubsetEvents>(bytes);
}

std::unique_ptr<XmlTreeReader::Events> XmlSubsetEventsOf(std::istream& file, size_t piece) {
  return std::make_unique<XmlSubsetEvents>(file, piece);
}

}  // namespace bankfile
