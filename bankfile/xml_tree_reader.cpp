#include "bankfile/xml_tree_reader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <libxml/xmlerror.h>
#include "platform/codepage.h"

#include <algorithm>
#include <istream>
#include <vector>

namespace bankfile {
namespace {

// libxml2 prints what it cannot convert in the document's code page; the reader's error says it.
void IgnoreGenericError(void* /*context*/, const char* /*format*/, ...) {}

std::string TextOf(const xmlChar* text) {
  return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

}  // namespace

const std::string* XmlElement::Attribute(std::string_view attributeName) const {
  for (const auto& [name, value] : attributes)
    if (name == attributeName) return &value;
  return nullptr;
}

const XmlElement* XmlElement::Child(std::string_view childName) const {
  for (const XmlElement& child : children)
    if (child.name == childName) return &child;
  return nullptr;
}

// The push parser fed the document a piece at a time, and what its callbacks saw of that piece
// waiting to be handed out: no tree is built, only the events, in the order the document has them.
// The first error it reported is kept; libxml2 would otherwise print its messages on standard
// error.
struct XmlTreeReader::Parser {
  // Enough for a few employee blocks at a time.
  static constexpr size_t kPiece = 64 * 1024;

  struct Event {
    Step step = Step::kDone;
    int depth = 0;
    XmlElement element;  // kStart: the element; kText: its text and line
    int textKind = 0;    // kText: characters or a CDATA section, which never merge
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
  int depth = 0;
  bool textOpen = false;  // the last event is text that more characters continue
  bool failed = false;
  int errorLine = 0;
  std::string error;

  ~Parser() {
    if (context != nullptr) {
      xmlFreeDoc(context->myDoc);
      xmlFreeParserCtxt(context);
    }
  }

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
    Event event{Step::kStart, depth++, {}, 0};
    event.element.name = TextOf(localName);
    event.element.line = Line();
    // Namespace declarations first, then the attributes, each by its qualified name.
    for (int i = 0; i < namespaceCount; ++i) {
      const xmlChar* prefix = namespaces[2 * i];
      event.element.attributes.emplace_back(
          prefix == nullptr ? std::string("xmlns") : "xmlns:" + TextOf(prefix),
          TextOf(namespaces[2 * i + 1]));
    }
    for (int i = 0; i < attributeCount; ++i) {
      const xmlChar* const* a = attributes + 5 * i;  // local name, prefix, URI, value, its end
      std::string name = a[1] == nullptr ? TextOf(a[0]) : TextOf(a[1]) + ":" + TextOf(a[0]);
      event.element.attributes.emplace_back(std::move(name),
                                            AttributeValue(a[3], static_cast<size_t>(a[4] - a[3])));
    }
    events.push_back(std::move(event));
  }

  void End() {
    textOpen = false;
    events.push_back({Step::kEnd, --depth, {}, 0});
  }

  void Text(const xmlChar* text, int length, int kind) {
    const std::string_view piece(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    if (textOpen && events.size() > handed && events.back().textKind == kind) {
      events.back().element.text.append(piece);
      return;
    }
    Event event{Step::kText, depth, {}, kind};
    event.element.text.assign(piece);
    event.element.line = Line();
    events.push_back(std::move(event));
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

namespace {

XmlTreeReader::Parser& ParserOf(void* context) {
  return *static_cast<XmlTreeReader::Parser*>(static_cast<xmlParserCtxtPtr>(context)->_private);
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
  std::string piece(XmlTreeReader::Parser::kPiece, '\0');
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

}  // namespace

XmlTreeReader::XmlTreeReader(std::string_view bytes)
    : XmlTreeReader(
          [bytes, at = size_t{0}]() mutable {
            const std::string_view piece = bytes.substr(at, Parser::kPiece);
            at += piece.size();
            return piece;
          },
          DeclaresWindows1251(bytes) &&
              bytes.find(kUndefinedInWindows1251) == std::string_view::npos) {}

XmlTreeReader::XmlTreeReader(std::istream& file)
    : XmlTreeReader(
          [&file, buffer = std::string(Parser::kPiece, '\0')]() mutable -> std::string_view {
            file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            if (file.bad()) throw XmlReadError(0, "файл не читается");
            return std::string_view(buffer.data(), static_cast<size_t>(file.gcount()));
          },
          ConvertibleFile(file)) {}

XmlTreeReader::XmlTreeReader(ByteSource source, bool convertWindows1251)
    : parser_(std::make_unique<Parser>()) {
  parser_->next = std::move(source);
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
    static_cast<Parser*>(parser->_private)->Fail(error->line, TextOf(BAD_CAST error->message));
  };
  // The declaration names the code page; nothing is fetched from outside the document.
  parser_->context = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
  if (parser_->context == nullptr) throw XmlReadError(0, "документ не удалось открыть");
  parser_->context->_private = parser_.get();
  parser_->convert = convertWindows1251;
  xmlCtxtUseOptions(parser_->context, XML_PARSE_NONET | XML_PARSE_BIG_LINES |
                                          (parser_->convert ? XML_PARSE_IGNORE_ENC : 0));
  // Code page conversion errors come through the thread's generic handler.
  xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
}

XmlTreeReader::~XmlTreeReader() {
  xmlSetGenericErrorFunc(nullptr, nullptr);
}

XmlTreeReader::Step XmlTreeReader::Next() {
  Parser& parser = *parser_;
  // What the parser saw before an error is handed out first; the error comes where it stopped.
  while (parser.handed == parser.events.size()) {
    parser.events.clear();
    parser.handed = 0;
    if (parser.failed) parser.Raise();
    if (!parser.Feed()) return Step::kDone;
  }
  // A text is not over until the parser has gone past it; what was given out before it goes.
  while (parser.events[parser.handed].step == Step::kText &&
         parser.events.size() - parser.handed == 1 && parser.textOpen && !parser.failed) {
    parser.events.erase(parser.events.begin(),
                        parser.events.begin() + static_cast<std::ptrdiff_t>(parser.handed));
    parser.handed = 0;
    if (!parser.Feed()) break;
  }
  Parser::Event& event = parser.events[parser.handed++];
  const Step step = event.step;
  depth_ = event.depth;
  if (step == Step::kStart || step == Step::kText) current_ = std::move(event.element);
  return step;
}

XmlElement XmlTreeReader::ReadTree() {
  XmlElement element = std::move(current_);
  for (;;) {
    switch (Next()) {
      case Step::kStart:
        element.children.push_back(ReadTree());
        break;
      case Step::kText:
        element.text += current_.text;
        break;
      case Step::kEnd:
        return element;
      case Step::kDone:
        parser_->Fail(element.line, "документ кончился внутри элемента " + element.name);
        parser_->Raise();
    }
  }
}

}  // namespace bankfile
