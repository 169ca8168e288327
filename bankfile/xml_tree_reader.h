// An exchange document read with a real XML parser, in the code page its declaration names: the
// elements one after another as a stream, and any element with everything inside it as a small
// tree, so that a document of any length is read one employee block at a time.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bankfile {

struct XmlElement {
  std::string name;  // without a namespace prefix
  int line = 0;
  std::vector<std::pair<std::string, std::string>> attributes;  // qualified names, in order
  std::string text;  // the character data directly inside, whitespace between elements too
  std::vector<XmlElement> children;

  const std::string* Attribute(std::string_view attributeName) const;
  const XmlElement* Child(std::string_view childName) const;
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
  // `bytes` must outlive the reader.
  explicit XmlTreeReader(std::string_view bytes);
  // The document read from the file a piece at a time, never whole; the file must outlive the
  // reader. Raises XmlReadError when the file cannot be read.
  explicit XmlTreeReader(std::istream& file);
  ~XmlTreeReader();
  XmlTreeReader(const XmlTreeReader&) = delete;
  XmlTreeReader& operator=(const XmlTreeReader&) = delete;

  enum class Step { kStart, kEnd, kText, kDone };
  // The next start tag (the element with its attributes, no children yet), end tag or text at
  // `Depth()`; kDone after the root's end. Raises XmlReadError.
  Step Next();
  int Depth() const { return depth_; }
  // After kStart: the element; after kText: the text in `text`.
  const XmlElement& Current() const { return current_; }

  // After kStart: reads the element's content up to its end tag into the element and returns it.
  XmlElement ReadTree();

  // The parser's state, which its callbacks reach.
  struct Parser;

 private:
  // The document's next piece, empty at its end.
  using ByteSource = std::function<std::string_view()>;
  XmlTreeReader(ByteSource source, bool convertWindows1251);

  std::unique_ptr<Parser> parser_;
  XmlElement current_;
  int depth_ = 0;
};

}  // namespace bankfile
