/*
 * Turns the text of a template expression into a tree of Expression nodes and computes the tree's
 * value against an EvaluationContext. The Parser reads the text by recursive descent, and each
 * node keeps the trimmed slice of text it came from. ParseExpression then checks the argument
 * count of every aggregate, so SUM with other than one argument, or COUNT with any, is rejected
 * before evaluation. Evaluate dispatches on the node kind: names, aggregates and unknown functions
 * go to the context, and AND, OR and IIF evaluate only the operands they need. AggregateKey
 * derives the key under which equal aggregates share one running total.
 */
#include "report_engine/expression.h"

#include <cctype>

#include "report_engine/case_fold.h"
#include "report_engine/report_error.h"

namespace report {

namespace {

// Every byte from 0x80 up counts as a letter, so a UTF-8 name (such as a Cyrillic one) passes byte
// by byte without being decoded.
bool IsNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// '#' may continue a name but not start it, which lets names such as LINE# and PAGE# be read as
// one word.
bool IsNamePart(char c) {
  return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '#';
}

// All-blank or empty text gives an empty string; otherwise the slice runs from the first to the
// last non-blank character.
std::string Trim(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Recursive descent over the text, lowest precedence first: or, and, not, comparison, + -, * /,
// unary minus, primary.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // Text left over after the top-level expression is an error: "1 2" parses "1" and then fails
  // with unexpected "2".
  std::unique_ptr<Expression> ParseWhole() {
    auto expression = ParseOr();
    SkipBlanks();
    if (pos_ < text_.size()) Fail("unexpected \"" + std::string(text_.substr(pos_)) + "\"");
    return expression;
  }

 private:
  using Node = std::unique_ptr<Expression>;

  [[noreturn]] void Fail(const std::string& what) const {
    throw ReportError("Expression \"" + std::string(text_) + "\": " + what);
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  // Blanks are skipped before the match, and the match is exact. substr stops at the end of the
  // text, so a symbol longer than what is left simply fails.
  bool Accept(std::string_view symbol) {
    SkipBlanks();
    if (text_.substr(pos_, symbol.size()) != symbol) return false;
    pos_ += symbol.size();
    return true;
  }

  // A word operator (and, or, not) in any letter case, not followed by more of a name.
  bool AcceptWord(std::string_view word) {
    SkipBlanks();
    // The word must be passed in upper case because only the text side is folded. The check that
    // follows stops "ORDER" from being read as OR followed by "DER".
    if (FoldCase(text_.substr(pos_, word.size())) != word) return false;
    if (pos_ + word.size() < text_.size() && IsNamePart(text_[pos_ + word.size()])) return false;
    pos_ += word.size();
    return true;
  }

  void Expect(std::string_view symbol) {
    if (!Accept(symbol)) Fail("\"" + std::string(symbol) + "\" expected");
  }

  // Must be called after the node's operands are parsed, because the source runs from start to the
  // current position. It is trimmed because start may stand before blanks.
  Node Make(Expression::Kind kind, std::string name, size_t start) {
    auto node = std::make_unique<Expression>();
    node->kind = kind;
    node->name = std::move(name);
    node->source = Trim(text_.substr(start, pos_ - start));
    return node;
  }

  // start is where the left operand began, so a chain such as "a + b + c" gives each node a source
  // that covers the chain up to its right operand.
  Node Binary(std::string op, Node left, Node right, size_t start) {
    auto node = Make(Expression::Kind::Binary, std::move(op), start);
    node->operands.push_back(std::move(left));
    node->operands.push_back(std::move(right));
    return node;
  }

  // The loop makes the operator left-associative: "a OR b OR c" becomes OR(OR(a, b), c).
  Node ParseOr() {
    size_t start = pos_;
    Node left = ParseAnd();
    while (AcceptWord("OR")) left = Binary("OR", std::move(left), ParseAnd(), start);
    return left;
  }

  Node ParseAnd() {
    size_t start = pos_;
    Node left = ParseNot();
    while (AcceptWord("AND")) left = Binary("AND", std::move(left), ParseNot(), start);
    return left;
  }

  // NOT calls itself, so "NOT NOT x" nests. It binds looser than comparisons, so "NOT a = b" means
  // NOT (a = b).
  Node ParseNot() {
    size_t start = pos_;
    if (!AcceptWord("NOT")) return ParseComparison();
    Node operand = ParseNot();
    auto node = Make(Expression::Kind::Unary, "NOT", start);
    node->operands.push_back(std::move(operand));
    return node;
  }

  // Only one comparison is taken. In "1 < 2 < 3" the leftover "< 3" climbs back to ParseWhole,
  // which fails on it.
  Node ParseComparison() {
    size_t start = pos_;
    Node left = ParseSum();
    // Two-character operators are tried first; otherwise "<=" would be read as "<" followed by a
    // stray "=".
    for (std::string_view op : {"<=", ">=", "<>", "=", "<", ">"}) {
      if (Accept(op)) return Binary(std::string(op), std::move(left), ParseSum(), start);
    }
    return left;
  }

  Node ParseSum() {
    size_t start = pos_;
    Node left = ParseProduct();
    for (;;) {
      if (Accept("+")) {
        left = Binary("+", std::move(left), ParseProduct(), start);
      } else if (Accept("-")) {
        left = Binary("-", std::move(left), ParseProduct(), start);
      } else {
        return left;
      }
    }
  }

  Node ParseProduct() {
    size_t start = pos_;
    Node left = ParseUnary();
    for (;;) {
      if (Accept("*")) {
        left = Binary("*", std::move(left), ParseUnary(), start);
      } else if (Accept("/")) {
        left = Binary("/", std::move(left), ParseUnary(), start);
      } else {
        return left;
      }
    }
  }

  // Unary minus binds tighter than * and /, so "-a*b" is (-a)*b, and "--x" nests two negations.
  Node ParseUnary() {
    size_t start = pos_;
    if (!Accept("-")) return ParsePrimary();
    Node operand = ParseUnary();
    auto node = Make(Expression::Kind::Unary, "-", start);
    node->operands.push_back(std::move(operand));
    return node;
  }

  // Blanks are skipped first so that c is the character that Accept and the other branches will
  // look at.
  Node ParsePrimary() {
    SkipBlanks();
    if (pos_ >= text_.size()) Fail("unexpected end");
    char c = text_[pos_];
    // Parentheses and square brackets both group, each closed only by its own kind. No node is
    // made for the brackets, so the inner node's source leaves them out.
    if (Accept("(")) return Enclosed(")");
    if (Accept("[")) return Enclosed("]");
    if (c == '\'') return ParseString();
    if (std::isdigit(static_cast<unsigned char>(c))) return ParseNumber();
    if (IsNameStart(c)) return ParseNameOrCall();
    // Fail never returns, so no return statement is needed after it.
    Fail("unexpected \"" + std::string(1, c) + "\"");
  }

  Node Enclosed(std::string_view close) {
    Node inner = ParseOr();
    Expect(close);
    return inner;
  }

  // start is the opening quote, and pos_ moves past it. A doubled quote inside stands for one
  // quote: 'it''s' gives it's. Running out of text before the closing quote is an error.
  Node ParseString() {
    size_t start = pos_++;
    std::string text;
    for (;;) {
      if (pos_ >= text_.size()) Fail("unterminated text");
      char c = text_[pos_++];
      if (c != '\'') {
        text += c;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == '\'') {
        text += '\'';
        ++pos_;
        continue;
      }
      break;
    }
    auto node = Make(Expression::Kind::Literal, {}, start);
    node->literal = Value::Text(std::move(text));
    return node;
  }

  // At most one point is taken, so "1.2.3" reads "1.2" and leaves ".3", which then fails as
  // unexpected text.
  Node ParseNumber() {
    size_t start = pos_;
    bool point = false;
    while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) ||
                                   (text_[pos_] == '.' && !point))) {
      point = point || text_[pos_] == '.';
      ++pos_;
    }
    std::string digits(text_.substr(start, pos_ - start));
    common::Money amount;
    if (!ParseMoney(digits, amount)) Fail("bad number \"" + digits + "\"");
    auto node = Make(Expression::Kind::Literal, {}, start);
    // A number written with a point becomes a money value. One without a point becomes an integer,
    // made by dividing the parsed amount's ten-thousandths by kMoneyUnit.
    node->literal =
        point ? Value::FromMoney(amount) : Value::Integer(amount.TenThousandths() / kMoneyUnit);
    return node;
  }

  // A name: parts joined by dots, a part being a word or a double-quoted field name.
  std::string ReadName() {
    // A quoted part runs to the next double quote with no escapes. A dot continues the name only
    // when a word or a quote follows it, so in "a.1" the name ends at "a".
    size_t start = pos_;
    for (;;) {
      if (pos_ < text_.size() && text_[pos_] == '"') {
        size_t close = text_.find('"', pos_ + 1);
        if (close == std::string_view::npos) Fail("unterminated field name");
        pos_ = close + 1;
      } else {
        while (pos_ < text_.size() && IsNamePart(text_[pos_])) ++pos_;
      }
      bool more = pos_ + 1 < text_.size() && text_[pos_] == '.' &&
                  (IsNameStart(text_[pos_ + 1]) || text_[pos_ + 1] == '"');
      if (!more) return std::string(text_.substr(start, pos_ - start));
      ++pos_;
    }
  }

  // ReadName is reached only when the first character starts a word, so a name never begins with a
  // quoted part.
  Node ParseNameOrCall() {
    size_t start = pos_;
    std::string name = ReadName();
    std::string folded = FoldCase(name);
    // True and False, in any letter case, become Boolean literals instead of names.
    if (folded == "TRUE" || folded == "FALSE") {
      auto node = Make(Expression::Kind::Literal, {}, start);
      node->literal = Value::Boolean(folded == "TRUE");
      return node;
    }
    // A Name node keeps the name as written, with its folded form alongside. A Call node (below)
    // keeps only the folded name.
    if (!Accept("(")) {
      auto node = Make(Expression::Kind::Name, name, start);
      node->folded = std::move(folded);
      return node;
    }
    std::vector<Node> arguments;
    // Empty parentheses give a call with no arguments. Each argument is a full expression, down
    // from OR.
    if (!Accept(")")) {
      do {
        arguments.push_back(ParseOr());
      } while (Accept(","));
      Expect(")");
    }
    auto node = Make(Expression::Kind::Call, folded, start);
    node->operands = std::move(arguments);
    return node;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

// The message names the call by its source text and its folded name, for example a SUM taking 1
// argument(s).
void RequireArguments(const Expression& call, size_t count) {
  if (call.operands.size() != count) {
    throw ReportError("Expression \"" + call.source + "\": " + call.name + " takes " +
                      std::to_string(count) + " argument(s)");
  }
}

// AND and OR short-circuit: the right operand is evaluated only when the left does not decide, and
// the result is then the truth of the right operand. Every name that reaches the last line is
// ">=", because the parser makes no other operator.
Value EvaluateBinary(const Expression& e, EvaluationContext& context) {
  const std::string& op = e.name;
  Value left = Evaluate(*e.operands[0], context);
  if (op == "AND" && !left.AsBoolean()) return Value::Boolean(false);
  if (op == "OR" && left.AsBoolean()) return Value::Boolean(true);
  Value right = Evaluate(*e.operands[1], context);
  if (op == "AND" || op == "OR") return Value::Boolean(right.AsBoolean());
  if (op == "+") return Add(left, right);
  if (op == "-") return Subtract(left, right);
  if (op == "*") return Multiply(left, right);
  if (op == "/") return Divide(left, right);
  int order = Compare(left, right);
  if (op == "=") return Value::Boolean(order == 0);
  if (op == "<>") return Value::Boolean(order != 0);
  if (op == "<") return Value::Boolean(order < 0);
  if (op == ">") return Value::Boolean(order > 0);
  if (op == "<=") return Value::Boolean(order <= 0);
  return Value::Boolean(order >= 0);
}

// Aggregates are tested first, so SUM and COUNT never reach CallFunction. IIF is handled before
// any argument is evaluated, so only the chosen branch runs. Its argument count is checked here,
// at evaluation, not at parse time.
Value EvaluateCall(const Expression& e, EvaluationContext& context) {
  if (IsAggregate(e)) return context.Aggregate(e);
  if (e.name == "IIF") {
    RequireArguments(e, 3);
    bool test = Evaluate(*e.operands[0], context).AsBoolean();
    return Evaluate(*e.operands[test ? 1 : 2], context);
  }
  std::vector<Value> arguments;
  for (const auto& operand : e.operands) arguments.push_back(Evaluate(*operand, context));
  return context.CallFunction(e.name, arguments);
}

}  // namespace

// Blank text is rejected with its own message before the Parser sees it.
std::unique_ptr<Expression> ParseExpression(std::string_view text) {
  if (Trim(text).empty()) throw ReportError("Expression is empty");
  auto expression = Parser(text).ParseWhole();
  std::vector<const Expression*> aggregates;
  CollectAggregates(*expression, aggregates);
  for (const Expression* call : aggregates) {
    // COUNT must have no arguments and SUM exactly one; a nested aggregate is checked like a
    // top-level one.
    RequireArguments(*call, call->name == "SUM" ? 1 : 0);
  }
  return expression;
}

Value Evaluate(const Expression& e, EvaluationContext& context) {
  switch (e.kind) {
    case Expression::Kind::Literal:
      return e.literal;
    case Expression::Kind::Name:
      // Both spellings are passed so that the context need not fold the name again on every
      // evaluation.
      return context.LookupFolded(e.name, e.folded);
    case Expression::Kind::Unary: {
      Value operand = Evaluate(*e.operands[0], context);
      if (e.name == "NOT") return Value::Boolean(!operand.AsBoolean());
      return Negate(operand);
    }
    case Expression::Kind::Binary:
      return EvaluateBinary(e, context);
    case Expression::Kind::Call:
      return EvaluateCall(e, context);
  }
  // Reached only for a kind outside the enumerators, and then gives a default Value.
  return {};
}

bool IsAggregate(const Expression& e) {
  return e.kind == Expression::Kind::Call && (e.name == "SUM" || e.name == "COUNT");
}

// Pre-order: an outer aggregate is listed before those nested in its operands, and the walk
// descends into aggregates too, so SUM(SUM(x)) lists both.
void CollectAggregates(const Expression& e, std::vector<const Expression*>& found) {
  if (IsAggregate(e)) found.push_back(&e);
  for (const auto& operand : e.operands) CollectAggregates(*operand, found);
}

// The name, then the folded source of each operand, inside parentheses: SUM(Amount) and sum(
// amount ) both give "SUM(AMOUNT)", because the source is trimmed. Blanks inside the operand are
// kept, so "a+b" and "a + b" give different keys.
std::string AggregateKey(const Expression& call) {
  std::string key = call.name + "(";
  for (const auto& operand : call.operands) key += FoldCase(operand->source);
  return key + ")";
}

}  // namespace report
