// The compiled form of an xBase expression: a tree of nodes whose types are checked when it is
// built, so that evaluating a record only reads bytes and computes. Private to the engine.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/date.h"
#include "xbase/expression.h"
#include "xbase/structure.h"
#include "xbase/value.h"

namespace xbase {

// Deeper trees are refused when compiled: evaluation recurses once per level.
inline constexpr int kMaxExpressionDepth = 200;
// The longest text an expression may build, as in Clipper: SPACE(1E9) must not take the memory.
inline constexpr size_t kMaxTextLength = 65535;

// A number with the width and decimals that STR() and index keys give it.
struct Number {
  double value = 0;
  int width = 10;
  int decimals = 0;
};

// A computed number: ten places before the point (twenty for big ones) plus its decimals.
Number Computed(double value, int decimals);

// What a node needs while it evaluates: the record, and the expression for messages.
struct EvalContext {
  const RecordRef& record;
  std::string_view text;
};

// Raises the error of an expression at a byte offset of its text (shown as a character position).
[[noreturn]] void Fail(std::string_view text, size_t offset, std::string_view what);

// "символьный", "числовой", "дата", "логический": types as users read them in messages.
const char* RussianTypeName(ValueType type);

// A node yields the value of its `type` through the matching method; the others are never called
// on it because the tree is type-checked when built.
struct Expression::Node {
  ValueType type = ValueType::Logical;
  size_t offset = 0;  // what a message about the node points at: its operator, name or literal
  int depth = 1;
  std::vector<std::unique_ptr<Node>> args;

  Node(ValueType t, size_t at) : type(t), offset(at) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node() = default;

  virtual bool Logical(const EvalContext& context) const;
  virtual Number Numeric(const EvalContext& context) const;
  virtual Date DateValue(const EvalContext& context) const;
  // The text, valid while `buffer` and the record are: a node may return a view into the record or
  // into its own literal, or build the text in `buffer`.
  virtual std::string_view Text(const EvalContext& context, std::string& buffer) const;
};

using NodePtr = std::unique_ptr<Expression::Node>;

// Makes `buffer` hold exactly `text`, which may itself be a view into `buffer`.
std::string& Own(std::string_view text, std::string& buffer);
// Raises the error of `offset` when a text would grow past kMaxTextLength.
void CheckLength(const EvalContext& context, size_t offset, size_t length);

// Clipper's string order with EXACT off (see the definition).
int CompareExactOff(std::string_view left, std::string_view right);

enum class Operator {
  Add,
  Subtract,
  Multiply,
  Divide,
  Modulo,
  Equal,       // =   (EXACT off for strings)
  ExactEqual,  // ==
  NotEqual,    // <> # !=
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  Contains,  // $
};

// Builders: each checks its operands' types against the expression `text` and raises Error with
// the position of `offset` (the operator, the function name) when they do not fit.
NodePtr MakeField(const FieldDef& field, size_t offset, std::string_view text);
NodePtr MakeText(std::string bytes, size_t offset);
NodePtr MakeNumber(Number number, size_t offset);
NodePtr MakeLogical(bool value, size_t offset);
NodePtr MakeNegation(std::string_view spelling, NodePtr operand, size_t offset,
                     std::string_view text);  // unary + and -
NodePtr MakeNot(std::string_view spelling, NodePtr operand, size_t offset, std::string_view text);
NodePtr MakeBinary(Operator op, std::string_view spelling, NodePtr left, NodePtr right,
                   size_t offset, std::string_view text);
// .AND. / .OR. of several operands, evaluated left to right until the result is known.
// offsets[i] is where the operator after operands[i] stands (a wrong operand is shown there).
NodePtr MakeJunction(bool isAnd, std::string_view spelling, std::vector<NodePtr> operands,
                     const std::vector<size_t>& offsets, std::string_view text);
// A function call; nullptr when there is no function of that name.
NodePtr MakeCall(std::string_view name, std::vector<NodePtr> args, size_t offset,
                 std::string_view text);

// Sets the node's depth from its arguments and refuses a tree deeper than kMaxExpressionDepth.
NodePtr Seal(NodePtr node, std::string_view text);

}  // namespace xbase
