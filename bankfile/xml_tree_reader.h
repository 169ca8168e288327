// An exchange document read as XML, in the code page its declaration names: the elements one after
// another as a stream, and any element with everything inside it as a small tree, so that a
// document of any length is read one employee block at a time.
//
// Two parsers stand behind the reader. The program's own reads the XML this module and the other
// programs of the salary card project write (windows-1251 as declared, elements, attributes, text,
// the five predefined entities and character references), many times faster than libxml2; the
// moment it meets anything else (a document type, a comment, CDATA, another code page) or anything
// that is not well-formed, it gives up and the document is read again from its start by libxml2,
// which tells what is wrong in its own words. ReadXmlDocument does both.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bankfile {

struct XmlAttribute {
  std::string name;  // qualified: "xmlns:xsi", "xsi:type", "Нпп"
  std::string value;
};

// An element as read. Its storage is reused from element to element and from block to block: a
// large employer's document holds millions of them.
class XmlElement {
 public:
  std::string name;  // without a namespace prefix
  int line = 0;      // where its start tag ends
  std::string text;  // the character data directly inside, whitespace between elements too

  // Namespace declarations first, then the attributes, each in the order of the document.
  std::span<const XmlAttribute> Attributes() const { return {attributes_.data(), attributeCount_}; }
  std::span<const XmlElement> Children() const { return {children_.data(), childCount_}; }
  const std::string* Attribute(std::string_view attributeName) const;
  const XmlElement* Child(std::string_view childName) const;

  // Empties the text, attributes and children, keeping their storage.
  void Clear() {
    text.clear();
    attributeCount_ = 0;
    childCount_ = 0;
  }
  XmlAttribute& AddAttribute() {
    if (attributeCount_ == attributes_.size()) attributes_.emplace_back();
    return attributes_[attributeCount_++];
  }
  // An empty element after the others.
  XmlElement& AddChild() {
    if (childCount_ == children_.size()) children_.emplace_back();
    XmlElement& child = children_[childCount_++];
    child.Clear();
    return child;
  }
  void DropLastChild() { --childCount_; }

 private:
  std::vector<XmlAttribute> attributes_;
  size_t attributeCount_ = 0;
  std::vector<XmlElement> children_;
  size_t childCount_ = 0;
};

// The document is not well-formed XML (or its code page is unknown): the parser's message and the
// line where it stopped.
class XmlReadError : public std::runtime_error {
 public:
  XmlReadError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

class XmlTreeReader {
 public:
  enum class Parser {
    kOwn,      // raises OutsideOwnParser where libxml2 must read the document instead
    kLibxml2,  // any document; raises XmlReadError where it is not well-formed
  };
  // The own parser met what only libxml2 may judge; nothing it handed out before counts.
  struct OutsideOwnParser {};

  // `bytes` must outlive the reader.
  XmlTreeReader(std::string_view bytes, Parser parser);
  // The document read from the file a piece at a time, never whole (`piece` bytes at a time by the
  // own parser); the file must outlive the reader. Raises XmlReadError when the file cannot be
  // read.
  static constexpr size_t kPiece = 1024 * 1024;
  XmlTreeReader(std::istream& file, Parser parser, size_t piece = kPiece);
  ~XmlTreeReader();
  XmlTreeReader(const XmlTreeReader&) = delete;
  XmlTreeReader& operator=(const XmlTreeReader&) = delete;

  enum class Step { kStart, kEnd, kText, kDone };
  // The next start tag (the element with its attributes, no children yet), end tag or text at
  // `Depth()`; kDone after the root's end. Raises XmlReadError.
  Step Next();
  int Depth() const { return depth_; }
  // After kStart: the element; after kText: the text in `text` and its line (exact for a text
  // that is not all whitespace). A text of more than blanks over several lines is handed out here
  // only by libxml2's reader (the own parser gives up), inside a tree by either.
  const XmlElement& Current() const { return current_; }

  // After kStart: reads the element's content up to its end tag and returns the element with it,
  // valid until the next call of the reader.
  const XmlElement& ReadTree();

  // What either parser gives the reader, one event at a time: kStart fills the element's name,
  // line and attributes; kText appends to `text` and gives the line in `line`, kUntoldLine from
  // the own parser for a text whose line only libxml2 can tell.
  static constexpr int kUntoldLine = -1;
  class Events {
   public:
    virtual ~Events() = default;
    virtual Step Next(XmlElement& element, std::string& text, int& line) = 0;
  };

 private:
  Step Take(XmlElement& element, std::string& text, int& line);
  void ReadContent(XmlElement& element);

  std::unique_ptr<Events> events_;
  XmlElement current_;
  XmlElement tree_;  // the last tree read, whose storage the next one reuses
  int depth_ = 0;
  int level_ = 0;  // elements open
};

// Calls `read` with the own parser's reader of the document and, when that parser gives up, again
// from the start with libxml2's. `read` must start afresh each time.
void ReadXmlDocument(std::string_view bytes, const std::function<void(XmlTreeReader&)>& read);
// The file is read from its start, and again from there for libxml2.
void ReadXmlDocument(std::istream& file, const std::function<void(XmlTreeReader&)>& read);

}  // namespace bankfile
