#include "bankfile/xml_tree_reader.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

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

// The parser and the first error it reported; libxml2 would otherwise print its messages on
// standard error.
struct XmlTreeReader::Parser {
  xmlTextReaderPtr reader = nullptr;
  bool failed = false;
  int errorLine = 0;
  std::string error;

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
};

XmlTreeReader::XmlTreeReader(std::string_view bytes) : parser_(std::make_unique<Parser>()) {
  // The declaration names the code page; nothing is fetched from outside the document.
  parser_->reader = xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                       nullptr, XML_PARSE_NONET | XML_PARSE_BIG_LINES);
  if (parser_->reader == nullptr) throw XmlReadError(0, "документ не удалось открыть");
  xmlTextReaderSetStructuredErrorHandler(
      parser_->reader,
      [](void* context, auto error) {
        if (error == nullptr || error->level < XML_ERR_ERROR) return;
        static_cast<Parser*>(context)->Fail(error->line, TextOf(BAD_CAST error->message));
      },
      parser_.get());
  // Code page conversion errors come through the thread's generic handler.
  xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
}

XmlTreeReader::~XmlTreeReader() {
  xmlFreeTextReader(parser_->reader);
  xmlSetGenericErrorFunc(nullptr, nullptr);
}

XmlTreeReader::Step XmlTreeReader::Next() {
  if (pendingEnd_) {
    pendingEnd_ = false;
    return Step::kEnd;
  }
  xmlTextReaderPtr reader = parser_->reader;
  for (;;) {
    const int read = xmlTextReaderRead(reader);
    if (read < 0 || parser_->failed) parser_->Raise();
    if (read == 0) return Step::kDone;
    depth_ = xmlTextReaderDepth(reader);
    switch (xmlTextReaderNodeType(reader)) {
      case XML_READER_TYPE_ELEMENT: {
        current_ = XmlElement();
        current_.name = TextOf(xmlTextReaderConstLocalName(reader));
        current_.line = static_cast<int>(xmlGetLineNo(xmlTextReaderCurrentNode(reader)));
        pendingEnd_ = xmlTextReaderIsEmptyElement(reader) == 1;
        while (xmlTextReaderMoveToNextAttribute(reader) == 1)
          current_.attributes.emplace_back(TextOf(xmlTextReaderConstName(reader)),
                                           TextOf(xmlTextReaderConstValue(reader)));
        xmlTextReaderMoveToElement(reader);
        return Step::kStart;
      }
      case XML_READER_TYPE_END_ELEMENT:
        return Step::kEnd;
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_CDATA:
      case XML_READER_TYPE_WHITESPACE:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        current_.text = TextOf(xmlTextReaderConstValue(reader));
        current_.line = static_cast<int>(xmlGetLineNo(xmlTextReaderCurrentNode(reader)));
        return Step::kText;
      default:
        continue;  // comments, processing instructions, a document type
    }
  }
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
