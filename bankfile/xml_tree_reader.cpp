#include "bankfile/xml_tree_reader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <libxml/xmlerror.h>

#include <algorithm>
#include <istream>
#include <vector>

#include "bankfile/xml_subset_parser.h"
#include "platform/codepage.h"

namespace bankfile {
namespace {

// libxml2 prints what it cannot convert in the document's code page; the reader's error says it.
void IgnoreGenericError(void* /*context*/, const char* /*format*/, ...) {}

std::string TextOf(const xmlChar* text) {
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

}  // namespace

const std::string* XmlElement::Attribute(std::string_view attributeName) const {
  for (const XmlAttribute& attribute : Attributes())
    if (attribute.name == attributeName) return &attribute.value;
  return nullptr;
}

const XmlElement* XmlElement::Child(std::string_view childName) const {
  for (const XmlElement& child : Children())
    if (child.name == childName) return &child;
  return nullptr;
}

namespace {

// The push parser fed the document a piece at a time, and what its callbacks saw of that piece
// waiting to be handed out: no tree is built, only the events, in the order the document has them.
// The first error it reported is kept; libxml2 would otherwise print its messages on standard
// error.
class Libxml2Events final : public XmlTreeReader::Events {
 public:
  using Step = XmlTreeReader::Step;
  // The document's next piece, empty at its end.
  using ByteSource = std::function<std::string_view()>;
  Libxml2Events(ByteSource source, bool convertWindows1251);
  ~Libxml2Events() override;
  Step Next(XmlElement& element, std::string& text, int& line) override;

  // Enough for a few employee blocks at a time.
  static constexpr size_t kPiece = 64 * 1024;

  struct Event {
    Step step = Step::kDone;
    std::string name;  // kStart
    int line = 0;      // kStart, kText
    std::vector<XmlAttribute> attributes;
    std::string text;  // kText
    int textKind = 0;  // kText: characters or a CDATA section, which never merge
  };

  ByteSource next;  // the document's next piece
  bool ended = false;
  bool convert = false;   // the document is windows-1251, fed converted to UTF-8
  std::string converted;  // the piece being fed
  xmlParserCtxtPtr context = nullptr;
  // The events of the pieces fed, those before `handed` given out already; kept in one vector
  // that is emptied, not freed, once all are given out.
  std::vector<Event> events;
  size_t handed = 0;
  bool textOpen = false;  // the last event is text that more characters continue
  bool failed = false;
  int errorLine = 0;
  std::string error;

  int Line() const {
    return context != nullptr && context->input != nullptr ? context->input->line : 0;
  }

  void Fail(int line, std::string message) {
    if (failed) return;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
      message.pop_back();
    failed = true;
    errorLine = line;
    error = message.empty() ? "ошибка разбора XML" : message;
  }
  [[noreturn]] void Raise() {
    if (!failed) Fail(0, "");
    throw XmlReadError(errorLine, error);
  }

  void Start(const xmlChar* localName, const xmlChar** namespaces, int namespaceCount,
             const xmlChar** attributes, int attributeCount) {
    textOpen = false;
    Event event{Step::kStart, TextOf(localName), Line(), {}, {}, 0};
    // Namespace declarations first, then the attributes, each by its qualified name.
    for (int i = 0; i < namespaceCount; ++i) {
      const xmlChar* prefix = namespaces[2 * i];
      event.attributes.push_back(
          {prefix == nullptr ? std::string("xmlns") : "xmlns:" + TextOf(prefix),
           TextOf(namespaces[2 * i + 1])});
    }
    for (int i = 0; i < attributeCount; ++i) {
      const xmlChar* const* a = attributes + 5 * i;  // local name, prefix, URI, value, its end
      std::string name = a[1] == nullptr ? TextOf(a[0]) : TextOf(a[1]) + ":" + TextOf(a[0]);
      event.attributes.push_back(
          {std::move(name), AttributeValue(a[3], static_cast<size_t>(a[4] - a[3]))});
    }
    events.push_back(std::move(event));
  }

  void End() {
    textOpen = false;
    events.push_back({Step::kEnd, {}, 0, {}, {}, 0});
  }

  void Text(const xmlChar* text, int length, int kind) {
    const std::string_view piece(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    if (textOpen && events.size() > handed && events.back().textKind == kind) {
      events.back().text.append(piece);
      return;
    }
    events.push_back({Step::kText, {}, Line(), {}, std::string(piece), kind});
    textOpen = true;
  }

  // The parser hands an attribute's "&" written as a reference on as "&#38;"; every other
  // reference it has already replaced.
  static std::string AttributeValue(const xmlChar* value, size_t length) {
    std::string text(reinterpret_cast<const char*>(value), length);
    for (size_t at = 0; (at = text.find("&#38;", at)) != std::string::npos; ++at)
      text.replace(at, 5, "&");
    return text;
  }

  // Feeds the next piece, or tells the parser the document ends; false when it was told before.
  bool Feed() {
    if (ended) return false;
    std::string_view piece = next();
    ended = piece.empty();
    if (convert && !ended) {
      converted = platform::Cp1251ToUtf8(piece);
      piece = converted;
    }
    const int result =
        xmlParseChunk(context, piece.data(), static_cast<int>(piece.size()), ended ? 1 : 0);
    if (result != 0) Fail(Line(), "");
    return true;
  }
};

Libxml2Events& ParserOf(void* context) {
  return *static_cast<Libxml2Events*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// A document whose declaration names windows-1251, as this module writes it, and that holds no
// byte the code page leaves undefined: the program's own table converts it far faster than the
// parser's converter does, with the same characters. Any other document the parser converts as
// its declaration says, and tells what it cannot.
bool DeclaresWindows1251(std::string_view head) {
  if (!head.starts_with("<?xml")) return false;
  const size_t end = head.find("?>");
  if (end == std::string_view::npos) return false;
  const std::string_view declaration = head.substr(0, end);
  return declaration.find("encoding=\"windows-1251\"") != std::string_view::npos ||
         declaration.find("encoding='windows-1251'") != std::string_view::npos;
}

constexpr char kUndefinedInWindows1251 = '\x98';

// The same for a file, read through once a piece at a time and left at its start.
bool ConvertibleFile(std::istream& file) {
  std::string piece(Libxml2Events::kPiece, '\0');
  std::string head;
  bool defined = true;
  while (file.read(piece.data(), static_cast<std::streamsize>(piece.size())) || file.gcount() > 0) {
    const std::string_view read(piece.data(), static_cast<size_t>(file.gcount()));
    if (head.empty()) head = read;
    if (read.find(kUndefinedInWindows1251) != std::string_view::npos) defined = false;
  }
  if (file.bad()) throw XmlReadError(0, "файл не читается");
  file.clear();
  file.seekg(0);
  return defined && DeclaresWindows1251(head);
}

Libxml2Events::Libxml2Events(ByteSource source, bool convertWindows1251)
    : next(std::move(source)), convert(convertWindows1251) {
  xmlSAXHandler handler{};
  xmlSAXVersion(&handler, 2);
  // Only what the events need; the rest of the handler stays libxml2's own (entities, the
  // document type), which builds no tree of the content.
  handler.startElementNs = [](void* context, const xmlChar* localName, const xmlChar*,
                              const xmlChar*, int namespaceCount, const xmlChar** namespaces,
                              int attributeCount, int, const xmlChar** attributes) {
    ParserOf(context).Start(localName, namespaces, namespaceCount, attributes, attributeCount);
  };
  handler.endElementNs = [](void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    ParserOf(context).End();
  };
  handler.characters = [](void* context, const xmlChar* text, int length) {
    ParserOf(context).Text(text, length, 1);
  };
  handler.ignorableWhitespace = handler.characters;
  handler.cdataBlock = [](void* context, const xmlChar* text, int length) {
    ParserOf(context).Text(text, length, 2);
  };
  // A comment, a processing instruction or an unreplaced reference parts the text around it.
  handler.comment = [](void* context, const xmlChar*) { ParserOf(context).textOpen = false; };
  handler.processingInstruction = [](void* context, const xmlChar*, const xmlChar*) {
    ParserOf(context).textOpen = false;
  };
  handler.reference = [](void* context, const xmlChar*) { ParserOf(context).textOpen = false; };
  handler.serror = [](void* context, auto error) {
    if (error == nullptr || error->level < XML_ERR_ERROR) return;
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    if (parser == nullptr || parser->_private == nullptr) return;
    static_cast<Libxml2Events*>(parser->_private)
        ->Fail(error->line, TextOf(BAD_CAST error->message));
  };
  // The declaration names the code page; nothing is fetched from outside the document.
  context = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
  if (context == nullptr) throw XmlReadError(0, "документ не удалось открыть");
  context->_private = this;
  xmlCtxtUseOptions(context,
                    XML_PARSE_NONET | XML_PARSE_BIG_LINES | (convert ? XML_PARSE_IGNORE_ENC : 0));
  // Code page conversion errors come through the thread's generic handler.
  xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
}

Libxml2Events::~Libxml2Events() {
  xmlSetGenericErrorFunc(nullptr, nullptr);
  xmlFreeDoc(context->myDoc);
  xmlFreeParserCtxt(context);
}

XmlTreeReader::Step Libxml2Events::Next(XmlElement& element, std::string& text, int& line) {
  // What the parser saw before an error is handed out first; the error comes where it stopped.
  while (handed == events.size()) {
    events.clear();
    handed = 0;
    if (failed) Raise();
    if (!Feed()) return Step::kDone;
  }
  // A text is not over until the parser has gone past it; what was given out before it goes.
  while (events[handed].step == Step::kText && events.size() - handed == 1 && textOpen && !failed) {
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(handed));
    handed = 0;
    if (!Feed()) break;
  }
  Event& event = events[handed++];
  if (event.step == Step::kStart) {
    element.name = std::move(event.name);
    element.line = event.line;
    for (XmlAttribute& attribute : event.attributes) element.AddAttribute() = std::move(attribute);
  } else if (event.step == Step::kText) {
    text += event.text;
    line = event.line;
  }
  return event.step;
}

std::unique_ptr<XmlTreeReader::Events> Libxml2EventsOf(std::string_view bytes) {
  return std::make_unique<Libxml2Events>(
      [bytes, at = size_t{0}]() mutable {
        const std::string_view piece = bytes.substr(at, Libxml2Events::kPiece);
        at += piece.size();
        return piece;
      },
      DeclaresWindows1251(bytes) && bytes.find(kUndefinedInWindows1251) == std::string_view::npos);
}

std::unique_ptr<XmlTreeReader::Events> Libxml2EventsOf(std::istream& file) {
  const bool convertible = ConvertibleFile(file);
  return std::make_unique<Libxml2Events>(
      [&file, buffer = std::string(Libxml2Events::kPiece, '\0')]() mutable -> std::string_view {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (file.bad()) throw XmlReadError(0, "файл не читается");
        return std::string_view(buffer.data(), static_cast<size_t>(file.gcount()));
      },
      convertible);
}

}  // namespace

XmlTreeReader::XmlTreeReader(std::string_view bytes, Parser parser)
    : events_(parser == Parser::kOwn ? XmlSubsetEventsOf(bytes) : Libxml2EventsOf(bytes)) {}

XmlTreeReader::XmlTreeReader(std::istream& file, Parser parser, size_t piece)
    : events_(parser == Parser::kOwn ? XmlSubsetEventsOf(file, piece) : Libxml2EventsOf(file)) {}

XmlTreeReader::~XmlTreeReader() = default;

XmlTreeReader::Step XmlTreeReader::Take(XmlElement& element, std::string& text, int& line) {
  const Step step = events_->Next(element, text, line);
  if (step == Step::kStart)
    depth_ = level_++;
  else if (step == Step::kEnd)
    depth_ = --level_;
  else
    depth_ = level_;
  return step;
}

XmlTreeReader::Step XmlTreeReader::Next() {
  current_.Clear();
  const Step step = Take(current_, current_.text, current_.line);
  if (step == Step::kText && current_.line == kUntoldLine) throw OutsideOwnParser{};
  return step;
}

const XmlElement& XmlTreeReader::ReadTree() {
  std::swap(tree_, current_);
  current_.Clear();
  ReadContent(tree_);
  return tree_;
}

// The children are read straight into the element's storage of the tree before.
void XmlTreeReader::ReadContent(XmlElement& element) {
  for (;;) {
    XmlElement& child = element.AddChild();
    int line = 0;
    switch (Take(child, element.text, line)) {
      case Step::kStart:
        ReadContent(child);
        break;
      case Step::kText:
        element.DropLastChild();
        break;
      case Step::kEnd:
        element.DropLastChild();
        return;
      case Step::kDone:
        // A parser tells of a document that ends inside an element before it ends.
        throw XmlReadError(element.line, "документ кончился внутри элемента " + element.name);
    }
  }
}

void ReadXmlDocument(std::string_view bytes, const std::function<void(XmlTreeReader&)>& read) {
  try {
    XmlTreeReader reader(bytes, XmlTreeReader::Parser::kOwn);
    read(reader);
    return;
  } catch (const XmlTreeReader::OutsideOwnParser&) {
  }
  XmlTreeReader reader(bytes, XmlTreeReader::Parser::kLibxml2);
  read(reader);
}

void ReadXmlDocument(std::istream& file, const std::function<void(XmlTreeReader&)>& read) {
  try {
    XmlTreeReader reader(file, XmlTreeReader::Parser::kOwn);
    read(reader);
    return;
  } catch (const XmlTreeReader::OutsideOwnParser&) {
  }
  file.clear();
  file.seekg(0);
  XmlTreeReader reader(file, XmlTreeReader::Parser::kLibxml2);
  read(reader);
}

}  // namespace bankfile
