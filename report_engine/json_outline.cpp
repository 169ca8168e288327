/*
 * Finds the pages array of a large JSON document and the byte ranges of its elements without
 * building a tree. The Scanner walks the bytes with one position. String honours backslash
 * escapes, Value steps over one value of any type, and Nested counts brackets while skipping those
 * inside strings. OutlineOf walks the top object's key and value pairs, skips the values of other
 * keys, and records the wanted array. The views point into the input, so the input must outlive
 * the outline.
 */
#include "report_engine/json_outline.h"

namespace report {
namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view json) : json_(json) {}

  size_t Position() const { return at_; }
  bool AtEnd() const { return at_ >= json_.size(); }
  // Only valid while AtEnd is false.
  char Peek() const { return json_[at_]; }

  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++at_;
  }
  bool Take(char wanted) {
    SkipBlanks();
    if (AtEnd() || Peek() != wanted) return false;
    ++at_;
    return true;
  }

  // A string's raw bytes between its quotes, escapes left as written.
  std::optional<std::string_view> String() {
    // A backslash skips the byte after it, so \" does not end the string. Without a closing quote
    // the result is nothing. Escapes are not decoded, so a key written with an escape never equals
    // the wanted key.
    if (!Take('"')) return std::nullopt;
    const size_t begin = at_;
    for (; !AtEnd(); ++at_) {
      if (Peek() == '\\') {
        ++at_;
      } else if (Peek() == '"') {
        return json_.substr(begin, at_++ - begin);
      }
    }
    return std::nullopt;
  }

  // The bytes of the value that begins here.
  std::optional<std::string_view> Value() {
    SkipBlanks();
    if (AtEnd()) return std::nullopt;
    const size_t begin = at_;
    if (Peek() == '"') {
      if (!String()) return std::nullopt;
    } else if (Peek() == '{' || Peek() == '[') {
      if (!Nested()) return std::nullopt;
    } else {
      // Numbers, true, false and null are taken up to the next separator or blank without their
      // spelling being checked. An empty run, as in "[1,,2]", gives nothing.
      while (!AtEnd() && std::string_view(",}] \t\r\n").find(Peek()) == std::string_view::npos)
        ++at_;
      if (at_ == begin) return std::nullopt;
    }
    return json_.substr(begin, at_ - begin);
  }

 private:
  // An object or array, to its closing bracket; which bracket closes which is for the parser.
  bool Nested() {
    // Both bracket kinds share one depth, so "[}" counts as closed; mismatches are left to the
    // parser. After a string the loop continues without stepping, because String has already moved
    // past the closing quote.
    int depth = 0;
    do {
      if (AtEnd()) return false;
      const char c = Peek();
      if (c == '"') {
        if (!String()) return false;
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') --depth;
      ++at_;
    } while (depth > 0);
    return true;
  }

  std::string_view json_;
  size_t at_ = 0;
};

// The elements of the array that begins here, to one past its "]".
bool ReadElements(Scanner& scan, JsonOutline& outline) {
  // An empty array gives no elements.
  if (scan.Take(']')) return true;
  do {
    const std::optional<std::string_view> element = scan.Value();
    if (!element) return false;
    outline.elements.push_back(*element);
  } while (scan.Take(','));
  return scan.Take(']');
}

}  // namespace

std::optional<JsonOutline> OutlineOf(std::string_view json, std::string_view key) {
  Scanner scan(json);
  if (!scan.Take('{')) return std::nullopt;
  std::optional<JsonOutline> outline;
  // An empty object cannot hold the key.
  if (scan.Take('}')) return std::nullopt;
  do {
    const std::optional<std::string_view> name = scan.String();
    if (!name || !scan.Take(':')) return std::nullopt;
    if (*name != key) {
      if (!scan.Value()) return std::nullopt;
      continue;
    }
    // A second occurrence of the key, or a value under it that is not an array, gives nothing. "["
    // has just been taken, hence the minus one.
    if (outline || !scan.Take('[')) return std::nullopt;
    outline.emplace();
    outline->arrayBegin = scan.Position() - 1;
    if (!ReadElements(scan, *outline)) return std::nullopt;
    outline->arrayEnd = scan.Position();
  } while (scan.Take(','));
  if (!scan.Take('}')) return std::nullopt;
  return outline;
}

}  // namespace report
