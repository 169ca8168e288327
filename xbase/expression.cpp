// Compiling xBase expressions: the scanner, the parser with xBase precedence, and evaluation.
#include "xbase/expression.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "platform/codepage.h"
#include "platform/utf8.h"
#include "xbase/error.h"
#include "xbase/expression_node.h"

namespace xbase {

namespace {

// One message serves every depth limit: nested parentheses and arguments, runs of prefix
// operators, and the depth of built nodes.
constexpr std::string_view kTooDeep = "выражение слишком сложное (больше 200 уровней вложенности)";

// Sign covers every arithmetic and comparison operator, told apart by the token's op. Not covers
// both ".NOT." and "!". Logical is a .T./.F. literal.
enum class TokenKind {
  End,
  Number,
  Text,
  Name,
  Open,
  Close,
  Comma,
  Arrow,
  Sign,
  Not,
  And,
  Or,
  Logical
};

// spelling is a view into the expression text, so it is valid only while the text being compiled
// lives.
struct Token {
  TokenKind kind = TokenKind::End;
  size_t offset = 0;
  std::string_view spelling;    // as written, quotes and dots included
  Operator op = Operator::Add;  // of an operator sign
  bool truth = false;           // of a logical literal
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Compares byte by byte through Cp866Upper, so case is ignored, but the lengths must match: "AN"
// is not "AND".
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return platform::Cp866Upper(x) == platform::Cp866Upper(y);
         });
}

// Splits the text into tokens on demand; names and dotted words in any letter case.
class Scanner {
 public:
  // Holds a view of the text and the index of the next unread byte; it never copies the text.
  explicit Scanner(std::string_view text) : text_(text) {}

  // Blanks are skipped first. A dot followed by a digit starts a number (".5"); any other dot
  // starts a dotted word such as ".AND.".
  Token Next() {
    while (IsBlank(At(pos_))) ++pos_;
    if (pos_ >= text_.size()) return Make(TokenKind::End, pos_);
    const char c = text_[pos_];
    if (IsDigit(c) || (c == '.' && IsDigit(At(pos_ + 1)))) return ScanNumber();
    if (c == '.') return ScanDottedWord();
    // Text may be quoted with ", ' or [ ]. There are no escapes: the text runs to the first
    // matching closing character.
    if (c == '"' || c == '\'' || c == '[') return ScanText(c == '[' ? ']' : c);
    if (IsLetter(c)) return ScanName();
    return ScanSign();
  }

 private:
  // Returns '\0' past the end, so every one-character lookahead stays inside the text.
  char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

  // op matters only for Sign tokens; other kinds keep the default.
  Token Make(TokenKind kind, size_t start, Operator op = Operator::Add) {
    return {kind, start, text_.substr(start, pos_ - start), op, false};
  }

  // 12, 1.5, .5 and "12." — but the dot of "1.AND." belongs to the word.
  Token ScanNumber() {
    const size_t start = pos_;
    while (IsDigit(At(pos_))) ++pos_;
    // The dot is a decimal point unless a letter follows it. So "1.AND." yields the number "1" and
    // leaves ".AND.", while "12." keeps its dot.
    if (At(pos_) == '.' && !IsLetter(At(pos_ + 1))) {
      ++pos_;
      while (IsDigit(At(pos_))) ++pos_;
    }
    return Make(TokenKind::Number, start);
  }

  Token ScanDottedWord() {
    const size_t start = pos_++;
    while (IsLetter(At(pos_))) ++pos_;
    // Needs at least one letter and a closing dot. For example, ".." and ".AND" are both refused
    // at the first dot.
    if (At(pos_) != '.' || pos_ == start + 1) Fail(text_, start, "недопустимый символ \".\"");
    ++pos_;
    Token token = Make(TokenKind::Logical, start);
    // The letters between the dots: T or Y is true, F or N is false, and AND, OR and NOT become
    // operator tokens.
    const std::string_view word = token.spelling.substr(1, token.spelling.size() - 2);
    if (SameWord(word, "T") || SameWord(word, "Y"))
      token.truth = true;
    else if (SameWord(word, "F") || SameWord(word, "N"))
      token.truth = false;
    else if (SameWord(word, "AND"))
      token.kind = TokenKind::And;
    else if (SameWord(word, "OR"))
      token.kind = TokenKind::Or;
    else if (SameWord(word, "NOT"))
      token.kind = TokenKind::Not;
    else
      Fail(text_, start, "неизвестное слово \"" + std::string(token.spelling) + "\"");
    return token;
  }

  Token ScanText(char close) {
    const size_t start = pos_;
    // With no closing character, the error points at the opening quote.
    const size_t end = text_.find(close, start + 1);
    if (end == std::string_view::npos) Fail(text_, start, "строка не закрыта");
    pos_ = end + 1;
    return Make(TokenKind::Text, start);
  }

  Token ScanName() {
    const size_t start = pos_;
    while (IsLetter(At(pos_)) || IsDigit(At(pos_))) ++pos_;
    return Make(TokenKind::Name, start);
  }

  Token ScanSign() {
    const size_t start = pos_;
    const char c = text_[pos_++];
    // Consumes the next character only when it matches, which forms "->", "==", "<=", "<>", ">="
    // and "!=". Note that "#", "<>" and "!=" all mean NotEqual.
    auto followedBy = [this](char next) { return At(pos_) == next ? (++pos_, true) : false; };
    switch (c) {
      case '(':
        return Make(TokenKind::Open, start);
      case ')':
        return Make(TokenKind::Close, start);
      case ',':
        return Make(TokenKind::Comma, start);
      case '+':
        return Make(TokenKind::Sign, start, Operator::Add);
      case '*':
        return Make(TokenKind::Sign, start, Operator::Multiply);
      case '/':
        return Make(TokenKind::Sign, start, Operator::Divide);
      case '%':
        return Make(TokenKind::Sign, start, Operator::Modulo);
      case '$':
        return Make(TokenKind::Sign, start, Operator::Contains);
      case '#':
        return Make(TokenKind::Sign, start, Operator::NotEqual);
      case '-':
        if (followedBy('>')) return Make(TokenKind::Arrow, start);
        return Make(TokenKind::Sign, start, Operator::Subtract);
      case '=':
        // A single "=" is Equal, with the EXACT-off string order; "==" is ExactEqual.
        return Make(TokenKind::Sign, start,
                    followedBy('=') ? Operator::ExactEqual : Operator::Equal);
      case '<':
        if (followedBy('=')) return Make(TokenKind::Sign, start, Operator::LessEqual);
        if (followedBy('>')) return Make(TokenKind::Sign, start, Operator::NotEqual);
        return Make(TokenKind::Sign, start, Operator::Less);
      case '>':
        if (followedBy('=')) return Make(TokenKind::Sign, start, Operator::GreaterEqual);
        return Make(TokenKind::Sign, start, Operator::Greater);
      case '!':
        if (followedBy('=')) return Make(TokenKind::Sign, start, Operator::NotEqual);
        // A lone "!" is the same prefix as .NOT..
        return Make(TokenKind::Not, start);
      default:
        break;
    }
    // Name the whole character, not one byte of its UTF-8 form.
    size_t end = start;
    char32_t codePoint = 0;
    // When a whole UTF-8 character decodes, end moves past it and the message quotes that
    // character. Otherwise the single byte is shown in hex, such as 0xFF.
    if (!platform::DecodeUtf8(text_, end, codePoint)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      Fail(text_, start, std::string("недопустимый байт 0x") + kHex[byte >> 4] + kHex[byte & 15]);
    }
    Fail(text_, start,
         "недопустимый символ \"" + std::string(text_.substr(start, end - start)) + "\"");
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// True only for a Sign token whose operator is among those listed.
bool IsSign(const Token& token, std::initializer_list<Operator> ops) {
  return token.kind == TokenKind::Sign && std::find(ops.begin(), ops.end(), token.op) != ops.end();
}

// Treats every operator from Operator::Equal onward as a comparison.
bool IsComparisonSign(const Token& token) {
  return token.kind == TokenKind::Sign && token.op >= Operator::Equal;
}

// Recursive descent, loosest first: .OR., .AND., .NOT., comparisons, + -, * / %, unary + -.
class Parser {
 public:
  // Keeps references to the text and the structure, so both must outlive the parse.
  Parser(std::string_view text, const Structure& structure)
      : text_(text), structure_(structure), scanner_(text) {}

  // Reads the first token, then parses one expression. Anything left over is an error: in "1 2",
  // the "2" is reported.
  NodePtr ParseAll() {
    Advance();
    NodePtr root = ParseExpression();
    if (token_.kind != TokenKind::End)
      Fail(text_, token_.offset, "ожидается оператор или конец выражения");
    return root;
  }

 private:
  void Advance() { token_ = scanner_.Next(); }

  // Fails at the current token's position, naming what was expected, and moves on only after a
  // match.
  void Expect(TokenKind kind, std::string_view what) {
    if (token_.kind != kind) Fail(text_, token_.offset, "ожидается " + std::string(what));
    Advance();
  }

  // Every parenthesis and argument comes through here: the guard keeps the stack bounded.
  NodePtr ParseExpression() {
    // nesting_ counts the ParseExpression calls still open. Each "(" and each call argument passes
    // through here, so going past kMaxExpressionDepth levels fails before recursion can go deeper.
    if (++nesting_ > kMaxExpressionDepth) Fail(text_, token_.offset, kTooDeep);
    NodePtr node = ParseJunction(TokenKind::Or);
    --nesting_;
    return node;
  }

  // One method serves both levels: .OR. takes .AND. junctions as operands, and .AND. takes .NOT.
  // expressions. A run of the same operator becomes a single node with many operands; for example,
  // "a .OR. b .OR. c" gives one junction of three.
  NodePtr ParseJunction(TokenKind kind) {
    auto operand = [this, kind] {
      return kind == TokenKind::Or ? ParseJunction(TokenKind::And) : ParseNot();
    };
    NodePtr first = operand();
    // A lone operand is returned as it is, with no junction node around it.
    if (token_.kind != kind) return first;
    // The junction keeps the first operator's spelling, together with every operator's offset for
    // error messages.
    const std::string_view spelling = token_.spelling;
    std::vector<NodePtr> operands;
    std::vector<size_t> offsets;
    operands.push_back(std::move(first));
    while (token_.kind == kind) {
      offsets.push_back(token_.offset);
      Advance();
      operands.push_back(operand());
    }
    return MakeJunction(kind == TokenKind::And, spelling, std::move(operands), offsets, text_);
  }

  // Prefix operators are gathered in a loop, so that "!!!!…" cannot run the stack down.
  std::vector<Token> Prefixes(auto isPrefix) {
    std::vector<Token> prefixes;
    while (isPrefix(token_)) {
      // A chain of more than kMaxExpressionDepth prefixes is refused before it is even collected
      // in full.
      if (prefixes.size() >= static_cast<size_t>(kMaxExpressionDepth))
        Fail(text_, token_.offset, kTooDeep);
      prefixes.push_back(token_);
      Advance();
    }
    return prefixes;
  }

  NodePtr ParseNot() {
    const std::vector<Token> nots =
        Prefixes([](const Token& t) { return t.kind == TokenKind::Not; });
    NodePtr node = ParseComparison();
    // Prefixes apply from the one nearest the operand outward. For "! .NOT. x", .NOT. wraps x and
    // "!" wraps that.
    for (auto it = nots.rbegin(); it != nots.rend(); ++it)
      node = MakeNot(it->spelling, std::move(node), it->offset, text_);
    return node;
  }

  // Comparisons group left to right: "1 < 2 = .T." is "(1 < 2) = .T.".
  NodePtr ParseComparison() {
    // Comparisons bind looser than + and -, so "1 + 1 = 2" compares 2 with 2.
    return ParseBinary(IsComparisonSign, [this] { return ParseSum(); });
  }

  NodePtr ParseSum() {
    return ParseBinary(
        [](const Token& t) {
          return IsSign(t, {Operator::Add, Operator::Subtract});
        },
        [this] { return ParseProduct(); });
  }

  NodePtr ParseProduct() {
    return ParseBinary(
        [](const Token& t) {
          return IsSign(t, {Operator::Multiply, Operator::Divide, Operator::Modulo});
        },
        [this] { return ParseSigned(); });
  }

  // The loop makes the operators left-associative: "8 - 3 - 2" is (8 - 3) - 2 = 3.
  NodePtr ParseBinary(auto isOperator, auto operand) {
    NodePtr left = operand();
    while (isOperator(token_)) {
      const Token op = token_;
      Advance();
      NodePtr right = operand();
      left = MakeBinary(op.op, op.spelling, std::move(left), std::move(right), op.offset, text_);
    }
    return left;
  }

  // Unary signs bind tighter than * / %: "-2 * 3" is (-2) * 3.
  NodePtr ParseSigned() {
    const std::vector<Token> signs = Prefixes([](const Token& t) {
      return IsSign(t, {Operator::Add, Operator::Subtract});
    });
    NodePtr node = ParsePrimary();
    for (auto it = signs.rbegin(); it != signs.rend(); ++it)
      node = MakeNegation(it->spelling, std::move(node), it->offset, text_);
    return node;
  }

  NodePtr ParsePrimary() {
    const Token token = token_;
    switch (token.kind) {
      case TokenKind::Number:
        Advance();
        return MakeNumber(NumberLiteral(token), token.offset);
      case TokenKind::Text:
        Advance();
        // The quotes are dropped, and the inner text goes through Utf8ToCp866, the same conversion
        // DbfWriter applies to C fields.
        return MakeText(platform::Utf8ToCp866(token.spelling.substr(1, token.spelling.size() - 2)),
                        token.offset);
      case TokenKind::Logical:
        Advance();
        return MakeLogical(token.truth, token.offset);
      case TokenKind::Open: {
        Advance();
        // A parenthesis adds no node of its own; it only groups.
        NodePtr inner = ParseExpression();
        Expect(TokenKind::Close, "\")\"");
        return inner;
      }
      case TokenKind::Name:
        return ParseName();
      default:
        Fail(text_, token.offset, "ожидается значение");
    }
  }

  // A literal has at least ten places before the point, as Clipper's STR() shows it.
  Number NumberLiteral(const Token& token) const {
    const std::string_view digits = token.spelling;
    double value = 0;
    // chars_format::fixed accepts plain forms such as "12", "1.5", ".5" and "12.". A value too
    // large for a double fails with an error code and is refused.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::fixed);
    if (ec != std::errc() || end != digits.data() + digits.size())
      Fail(text_, token.offset, "число вне допустимого диапазона");
    const size_t point = digits.find('.');
    const int whole = static_cast<int>(std::min(point, digits.size()));
    const int decimals =
        point == std::string_view::npos ? 0 : static_cast<int>(digits.size() - point - 1);
    // Width is the number of whole digits, at least 10, plus the decimals and the point. For
    // example, "1.5" gives width 12 with 1 decimal, "12." gives width 10 with 0, and "12345678901"
    // gives 11.
    return {value, std::max(10, whole) + (decimals > 0 ? decimals + 1 : 0), decimals};
  }

  NodePtr ParseName() {
    Token name = token_;
    Advance();
    if (token_.kind == TokenKind::Open) return ParseCall(name);
    // An arrow is accepted only after FIELD or _FIELD; any other alias is refused at the alias's
    // position.
    if (token_.kind == TokenKind::Arrow) {
      // Only the current table is known here; FIELD-> names it explicitly.
      if (!SameWord(name.spelling, "FIELD") && !SameWord(name.spelling, "_FIELD"))
        Fail(text_, name.offset,
             "ссылка на другую таблицу (" + std::string(name.spelling) + "->) не поддерживается");
      Advance();
      if (token_.kind != TokenKind::Name) Fail(text_, token_.offset, "ожидается имя поля");
      name = token_;
      Advance();
    }
    const int index = structure_.Find(name.spelling);
    if (index < 0) Fail(text_, name.offset, "неизвестное поле " + std::string(name.spelling));
    return MakeField(structure_.Fields()[static_cast<size_t>(index)], name.offset, text_);
  }

  NodePtr ParseCall(const Token& name) {
    Advance();  // "("
    std::vector<NodePtr> args;
    // "F()" gives no arguments. Otherwise each argument goes through ParseExpression under the
    // depth guard. In "F(1,)" the missing argument fails with "ожидается значение".
    if (token_.kind == TokenKind::Close) {
      Advance();
    } else {
      for (;;) {
        args.push_back(ParseExpression());
        if (token_.kind == TokenKind::Close) break;
        Expect(TokenKind::Comma, "\",\" или \")\"");
      }
      Advance();
    }
    NodePtr call = MakeCall(name.spelling, std::move(args), name.offset, text_);
    // A null from MakeCall means an unknown function, reported at the function name.
    if (!call) Fail(text_, name.offset, "неизвестная функция " + std::string(name.spelling) + "()");
    return call;
  }

  std::string_view text_;
  const Structure& structure_;
  Scanner scanner_;
  Token token_;
  // The number of ParseExpression calls currently open.
  int nesting_ = 0;
};

}  // namespace

void Fail(std::string_view text, size_t offset, std::string_view what) {
  // Positions count characters, not the bytes of their UTF-8 form.
  const size_t position = 1 + platform::Utf8Length(text.substr(0, std::min(offset, text.size())));
  throw Error("Ошибка в выражении \"" + std::string(text) + "\" в позиции " +
              std::to_string(position) + ": " + std::string(what));
}

// Type names in Russian, for error messages.
const char* RussianTypeName(ValueType type) {
  switch (type) {
    case ValueType::Character:
      return "символьный";
    case ValueType::Numeric:
      return "числовой";
    case ValueType::Date:
      return "дата";
    case ValueType::Logical:
      return "логический";
  }
  return "?";
}

Number Computed(double value, int decimals) {
  // Ten whole places, or 20 once the value reaches 1e10 or falls to -1e9, where -1000000000
  // already takes 11 characters. The decimals and point are then added: Computed(2.5, 2) has width
  // 13.
  const int whole = (value >= 1e10 || value <= -1e9) ? 20 : 10;
  return {value, whole + (decimals > 0 ? decimals + 1 : 0), decimals};
}

// Makes buffer hold exactly text. When text already lies inside buffer, it is trimmed in place by
// erasing the bytes before it and cutting the rest. Any other view is copied in with assign. For
// example, buffer "  ABC  " with a view of "ABC" becomes "ABC". std::less_equal gives a total
// order even for unrelated pointers.
std::string& Own(std::string_view text, std::string& buffer) {
  const char* begin = buffer.data();
  const std::less_equal<const char*> notAfter;
  if (!text.empty() && notAfter(begin, text.data()) &&
      notAfter(text.data() + text.size(), begin + buffer.size())) {
    buffer.erase(0, static_cast<size_t>(text.data() - begin));
    buffer.resize(text.size());
  } else {
    buffer.assign(text);
  }
  return buffer;
}

void CheckLength(const EvalContext& context, size_t offset, size_t length) {
  // An over-long string is reported at the offset of the node that built it.
  if (length > kMaxTextLength)
    Fail(context.text, offset, "строка длиннее " + std::to_string(kMaxTextLength) + " символов");
}

// Clipper's string order with EXACT off, for = <> < <= > >=: the bytes of the common length
// decide (unsigned, so the code page's own order); when they are equal, a left string shorter
// than the right one is smaller and any other is equal. So "ABC" = "AB" and "ABC" >= "AB" hold
// while "ABC" > "AB" and "ABC" <> "AB" do not, and an empty right string equals every left one.
// Only == compares whole strings.
int CompareExactOff(std::string_view left, std::string_view right) {
  const size_t common = std::min(left.size(), right.size());
  // An empty side skips memcmp, so a view with no data pointer is never passed to it.
  const int order = common == 0 ? 0 : std::memcmp(left.data(), right.data(), common);
  if (order != 0) return order < 0 ? -1 : 1;
  return left.size() < right.size() ? -1 : 0;
}

// A node's depth is one more than its deepest argument's. A tree built up from a long chain, such
// as many sums in a row, is refused once it passes kMaxExpressionDepth, which bounds the depth of
// the finished tree.
NodePtr Seal(NodePtr node, std::string_view text) {
  int deepest = 0;
  for (const NodePtr& arg : node->args) deepest = std::max(deepest, arg->depth);
  node->depth = deepest + 1;
  if (node->depth > kMaxExpressionDepth) Fail(text, node->offset, kTooDeep);
  return node;
}

// Type checking at compile time keeps these from being reached.
bool Expression::Node::Logical(const EvalContext&) const {
  // These defaults throw std::logic_error when reached.
  throw std::logic_error("xBase expression node is not logical");
}
Number Expression::Node::Numeric(const EvalContext&) const {
  throw std::logic_error("xBase expression node is not numeric");
}
Date Expression::Node::DateValue(const EvalContext&) const {
  throw std::logic_error("xBase expression node is not a date");
}
std::string_view Expression::Node::Text(const EvalContext&, std::string&) const {
  throw std::logic_error("xBase expression node is not character");
}

Expression Expression::Compile(std::string_view text, const Structure& structure) {
  // The parser uses the caller's text and structure only during compilation. The Expression keeps
  // its own copy of the text, which Evaluate passes on for messages.
  NodePtr root = Parser(text, structure).ParseAll();
  return Expression(std::string(text), std::move(root));
}

Expression::Expression(std::string text, std::unique_ptr<Node> root)
    : text_(std::move(text)), root_(std::move(root)) {}
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

ValueType Expression::Type() const {
  return root_->type;
}

// Dispatches on the root's type. A character result may be a view into the buffer or elsewhere;
// Own then makes the buffer hold exactly that text, and the Value takes it over. A numeric result
// carries its width and decimals along.
Value Expression::Evaluate(const RecordRef& record) const {
  const EvalContext context{record, text_};
  switch (root_->type) {
    case ValueType::Character: {
      std::string buffer;
      Own(root_->Text(context, buffer), buffer);
      return Value::Character(std::move(buffer));
    }
    case ValueType::Numeric: {
      const Number n = root_->Numeric(context);
      return Value::Numeric(n.value, n.width, n.decimals);
    }
    case ValueType::Date:
      return Value::OfDate(root_->DateValue(context));
    case ValueType::Logical:
      // Logical leaves the switch, so the one return after it covers that case.
      break;
  }
  return Value::Logical(root_->Logical(context));
}

}  // namespace xbase
