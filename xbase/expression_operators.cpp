// Fields, literals and operators of xBase expressions, with their type rules.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "xbase/expression_node.h"
#include "xbase/field_value.h"

namespace xbase {
namespace {

// Names the operator as the user typed it, plus both operand types in the messages' language.
// MakeBinary uses it when a pair of types does not fit.
std::string TypeError(std::string_view spelling, ValueType left, ValueType right) {
  return "оператор \"" + std::string(spelling) + "\" неприменим к типам «" + RussianTypeName(left) +
         "» и «" + RussianTypeName(right) + "»";
}

std::string TypeError(std::string_view spelling, ValueType operand) {
  return "оператор \"" + std::string(spelling) + "\" неприменим к типу «" +
         RussianTypeName(operand) + "»";
}

// Numeric, date and logical fields read as their own types. Every other field type reads as text;
// memo fields are refused in MakeField before a node is built.
ValueType TypeOfField(FieldType type) {
  switch (type) {
    case FieldType::Numeric:
      return ValueType::Numeric;
    case FieldType::Date:
      return ValueType::Date;
    case FieldType::Logical:
      return ValueType::Logical;
    default:
      return ValueType::Character;
  }
}

// Reads its field straight out of the record at the field's offset and length, so Text returns a
// view into the record without copying. Numeric keeps the field's own length as width and its
// decimals: an N(8,2) field holding "  123.45" gives {123.45, 8, 2}.
class FieldNode final : public Expression::Node {
 public:
  FieldNode(const FieldDef& field, size_t offset)
      : Node(TypeOfField(field.type), offset),
        at_(static_cast<size_t>(field.offset)),
        length_(static_cast<size_t>(field.length)),
        decimals_(field.decimals),
        blank_(length_, ' ') {}

  bool Logical(const EvalContext& context) const override { return LogicalOf(Raw(context)); }
  Number Numeric(const EvalContext& context) const override {
    return {NumberOf(Raw(context)), static_cast<int>(length_), decimals_};
  }
  Date DateValue(const EvalContext& context) const override { return DateOfRaw(Raw(context)); }
  std::string_view Text(const EvalContext& context, std::string&) const override {
    return Raw(context);
  }

 private:
  // A record shorter than the structure (it should not happen) reads as the blank record.
  std::string_view Raw(const EvalContext& context) const {
    std::string_view bytes = context.record.bytes;
    // With at_ 10 and length_ 5 the record needs at least 15 bytes. A 14-byte record yields the
    // five blanks, which read as 0, .F., the empty date or spaces.
    return bytes.size() < at_ + length_ ? std::string_view(blank_) : bytes.substr(at_, length_);
  }

  size_t at_;
  size_t length_;
  int decimals_;
  std::string blank_;
};

// The builders below create it only as character, numeric or logical, and each sets only the
// member matching that type, so DateValue is not overridden.
class LiteralNode final : public Expression::Node {
 public:
  LiteralNode(ValueType type, size_t offset) : Node(type, offset) {}

  bool Logical(const EvalContext&) const override { return logical_; }
  Number Numeric(const EvalContext&) const override { return number_; }
  std::string_view Text(const EvalContext&, std::string&) const override { return text_; }

  std::string text_;
  Number number_;
  bool logical_ = false;
};

class NegationNode final : public Expression::Node {
 public:
  // minus_ is true only when the spelling is "-". Unary + passes the number through unchanged.
  NegationNode(bool minus, size_t offset) : Node(ValueType::Numeric, offset), minus_(minus) {}

  Number Numeric(const EvalContext& context) const override {
    Number n = args[0]->Numeric(context);
    // Only the value changes sign; width and decimals stay, so -X of an N(6,2) field is still 6
    // wide with 2 decimals.
    if (minus_) n.value = -n.value;
    return n;
  }

 private:
  bool minus_;
};

class NotNode final : public Expression::Node {
 public:
  explicit NotNode(size_t offset) : Node(ValueType::Logical, offset) {}
  bool Logical(const EvalContext& context) const override { return !args[0]->Logical(context); }
};

class JunctionNode final : public Expression::Node {
 public:
  JunctionNode(bool isAnd, size_t offset) : Node(ValueType::Logical, offset), isAnd_(isAnd) {}

  // Stops at the first operand that decides, as Clipper does: "B <> 0 .AND. A / B > 1" is safe.
  bool Logical(const EvalContext& context) const override {
    // For .AND. the first false operand returns false, and for .OR. the first true one returns
    // true. When none decides, the result is isAnd_: .AND. of all true operands is true, and .OR.
    // of all false ones is false.
    for (const NodePtr& operand : args)
      if (operand->Logical(context) != isAnd_) return !isAnd_;
    return isAnd_;
  }

 private:
  bool isAnd_;
};

// Dates run from 01.01.0001 to 31.12.9999; a shift past them, or of the empty date, is empty.
Date ShiftDate(Date date, double days) {
  static const int32_t kFirst = Date::FromYmd(1, 1, 1).Julian();
  static const int32_t kLast = Date::FromYmd(9999, 12, 31).Julian();
  // Bounding days before the cast keeps huge values out of the int64 conversion. NaN fails the <
  // test too and gives the empty date.
  if (date.IsEmpty() || !(std::fabs(days) < kLast)) return Date();
  // trunc drops the fraction toward zero, so 2.9 days shifts by 2 and -2.9 by -2. The sum is taken
  // in int64, so it cannot wrap before the range check.
  const int64_t julian = date.Julian() + static_cast<int64_t>(std::trunc(days));
  if (julian < kFirst || julian > kLast) return Date();
  return Date::FromJulian(static_cast<int32_t>(julian));
}

// One class serves every arithmetic result type, and the type given by ArithmeticType decides
// which method runs. Numeric handles numbers and date - date, DateValue handles date ± number and
// number + date, and Text handles character + and -.
class ArithmeticNode final : public Expression::Node {
 public:
  ArithmeticNode(Operator op, ValueType type, size_t offset) : Node(type, offset), op_(op) {}

  Number Numeric(const EvalContext& context) const override {
    // A date left operand reaches Numeric only for date - date, since ArithmeticType gives Numeric
    // for two dates only with Subtract. The result is whole days, e.g. 10 January minus 1 January
    // is 9.
    if (args[0]->type == ValueType::Date) {  // date - date: days between
      const int64_t days =
          int64_t{args[0]->DateValue(context).Julian()} - args[1]->DateValue(context).Julian();
      return Computed(static_cast<double>(days), 0);
    }
    const Number l = args[0]->Numeric(context);
    const Number r = args[1]->Numeric(context);
    return Finite(context, Combine(context, l, r));
  }

  Date DateValue(const EvalContext& context) const override {
    // A numeric left operand beside a date occurs only for +, so the number is always added.
    if (args[0]->type == ValueType::Numeric)  // number + date
      return ShiftDate(args[1]->DateValue(context), args[0]->Numeric(context).value);
    const double days = args[1]->Numeric(context).value;
    return ShiftDate(args[0]->DateValue(context), op_ == Operator::Add ? days : -days);
  }

  // "+" joins the texts; "-" joins them too but moves the left one's trailing blanks to the end.
  std::string_view Text(const EvalContext& context, std::string& buffer) const override {
    // The left text may be built in buffer, so the right operand gets its own rightBuffer;
    // otherwise building it could overwrite the left view.
    std::string_view left = args[0]->Text(context, buffer);
    size_t blanks = 0;
    if (op_ == Operator::Subtract) {
      // For "AB  " the last non-blank is at 1, so kept is 2 and blanks is 2, and "AB  " - "CD"
      // gives "ABCD  ". For an all-blank left, kept is 0 and every blank moves to the end.
      const size_t kept = left.find_last_not_of(' ') + 1;  // npos + 1 == 0
      blanks = left.size() - kept;
      left = left.substr(0, kept);
    }
    std::string rightBuffer;
    const std::string_view right = args[1]->Text(context, rightBuffer);
    // The length is checked before anything is built, so an oversized result raises an error at
    // the operator instead of allocating.
    CheckLength(context, offset, left.size() + right.size() + blanks);
    // Own comes first because left may be a view into buffer itself. The right text and then the
    // moved blanks are appended after it.
    Own(left, buffer).append(right).append(blanks, ' ');
    return buffer;
  }

 private:
  // + and - keep the larger decimal count, and * adds the counts: 1.5 * 2.25 gives 3.375 with 3
  // decimals.
  Number Combine(const EvalContext& context, const Number& l, const Number& r) const {
    switch (op_) {
      case Operator::Add:
        return Computed(l.value + r.value, std::max(l.decimals, r.decimals));
      case Operator::Subtract:
        return Computed(l.value - r.value, std::max(l.decimals, r.decimals));
      case Operator::Multiply:
        return Computed(l.value * r.value, l.decimals + r.decimals);
      case Operator::Divide: {
        if (r.value == 0) Fail(context.text, offset, "деление на ноль");
        const double quotient = l.value / r.value;
        // Whole numbers that divide evenly stay whole; otherwise two decimals, as SET DECIMALS.
        const bool whole = l.decimals == 0 && r.decimals == 0 && quotient == std::trunc(quotient);
        return Computed(quotient, whole ? 0 : 2);
      }
      default:  // Operator::Modulo
        if (r.value == 0) Fail(context.text, offset, "деление на ноль");
        // fmod keeps the sign of the left operand, so -7 % 3 gives -1.
        return Computed(std::fmod(l.value, r.value), std::max(l.decimals, r.decimals));
    }
  }

  Number Finite(const EvalContext& context, const Number& n) const {
    // Catches results that are infinite or not a number, e.g. 1E308 * 10, and reports them at the
    // operator.
    if (!std::isfinite(n.value)) Fail(context.text, offset, "числовое переполнение");
    return n;
  }

  Operator op_;
};

// Turns a three-way order into the operator's answer. Contains never gets here because
// CompareTexts settles it, and MakeBinary admits it only for texts. ExactEqual reaches here only
// for non-texts, where it matches Equal.
bool Decide(Operator op, int order) {
  switch (op) {
    case Operator::Equal:
    case Operator::ExactEqual:
      return order == 0;
    case Operator::NotEqual:
      return order != 0;
    case Operator::Less:
      return order < 0;
    case Operator::LessEqual:
      return order <= 0;
    case Operator::Greater:
      return order > 0;
    default:  // Operator::GreaterEqual
      return order >= 0;
  }
}

template <typename T>
int Order(const T& a, const T& b) {
  // Uses only operator<, so any type with a less-than, such as Date, can be ordered.
  return a < b ? -1 : (b < a ? 1 : 0);
}

class ComparisonNode final : public Expression::Node {
 public:
  ComparisonNode(Operator op, size_t offset) : Node(ValueType::Logical, offset), op_(op) {}

  bool Logical(const EvalContext& context) const override {
    const Node& l = *args[0];
    const Node& r = *args[1];
    // Switching on the left type is enough, because MakeBinary admits a comparison only when both
    // sides have the same type.
    switch (l.type) {
      case ValueType::Character:
        return CompareTexts(context);
      case ValueType::Numeric:
        return Decide(op_, Order(l.Numeric(context).value, r.Numeric(context).value));
      case ValueType::Date:
        return Decide(op_, Order(l.DateValue(context), r.DateValue(context)));
      case ValueType::Logical:
        // bool orders false before true, so .F. < .T. is true.
        return Decide(op_, Order(l.Logical(context), r.Logical(context)));  // .F. < .T.
    }
    // Reached only by a type outside the four handled above.
    return false;
  }

 private:
  // Field against literal reads both in place: no copy per record.
  bool CompareTexts(const EvalContext& context) const {
    // Two buffers keep both views valid at the same time when both operands build their text.
    std::string leftBuffer;
    std::string rightBuffer;
    const std::string_view l = args[0]->Text(context, leftBuffer);
    const std::string_view r = args[1]->Text(context, rightBuffer);
    // == compares every byte, including trailing blanks: "AB" == "AB " is false.
    if (op_ == Operator::ExactEqual) return l == r;
    // An empty text is found nowhere, as AT("", s) is 0.
    if (op_ == Operator::Contains) return !l.empty() && r.find(l) != std::string_view::npos;
    return Decide(op_, CompareExactOff(l, r));
  }

  Operator op_;
};

bool IsComparison(Operator op) {
  // Relies on the enum's order: every enumerator from Equal onward is a comparison. A new
  // arithmetic operator must be declared before Equal.
  return op >= Operator::Equal;
}

// The type of `left op right` for arithmetic, or nullopt when the operator does not apply.
std::optional<ValueType> ArithmeticType(Operator op, ValueType left, ValueType right) {
  using enum ValueType;
  // Examples: 2 * 3 is numeric, "A" + "B" is text, date + 5 and 5 + date are dates, and date -
  // date is numeric. Date * 2, 5 - date, date + date and "A" * 2 all give nullopt.
  if (left == Numeric && right == Numeric) return Numeric;
  const bool additive = op == Operator::Add || op == Operator::Subtract;
  if (!additive) return std::nullopt;
  if (left == Character && right == Character) return Character;
  if (left == Date && right == Numeric) return Date;
  if (op == Operator::Add && left == Numeric && right == Date) return Date;
  if (op == Operator::Subtract && left == Date && right == Date) return Numeric;
  return std::nullopt;
}

NodePtr WithArgs(NodePtr node, NodePtr first, NodePtr second, std::string_view text) {
  node->args.push_back(std::move(first));
  // A unary node passes nullptr as the second operand, so it gets exactly one argument. Seal then
  // sets the depth and enforces the limit.
  if (second) node->args.push_back(std::move(second));
  return Seal(std::move(node), text);
}

}  // namespace

NodePtr MakeField(const FieldDef& field, size_t offset, std::string_view text) {
  // Memo fields are refused when the expression is compiled, and the message names the field.
  if (field.type == FieldType::Memo)
    Fail(text, offset, "поле-примечание " + field.name + " нельзя использовать в выражении");
  return std::make_unique<FieldNode>(field, offset);
}

NodePtr MakeText(std::string bytes, size_t offset) {
  auto node = std::make_unique<LiteralNode>(ValueType::Character, offset);
  node->text_ = std::move(bytes);
  return node;
}

NodePtr MakeNumber(Number number, size_t offset) {
  auto node = std::make_unique<LiteralNode>(ValueType::Numeric, offset);
  node->number_ = number;
  return node;
}

NodePtr MakeLogical(bool value, size_t offset) {
  auto node = std::make_unique<LiteralNode>(ValueType::Logical, offset);
  node->logical_ = value;
  return node;
}

NodePtr MakeNegation(std::string_view spelling, NodePtr operand, size_t offset,
                     std::string_view text) {
  // Only numbers can be negated; the check runs before the node is built, so -DATE() is refused at
  // the operator.
  if (operand->type != ValueType::Numeric) Fail(text, offset, TypeError(spelling, operand->type));
  return WithArgs(std::make_unique<NegationNode>(spelling == "-", offset), std::move(operand),
                  nullptr, text);
}

NodePtr MakeNot(std::string_view spelling, NodePtr operand, size_t offset, std::string_view text) {
  if (operand->type != ValueType::Logical) Fail(text, offset, TypeError(spelling, operand->type));
  return WithArgs(std::make_unique<NotNode>(offset), std::move(operand), nullptr, text);
}

NodePtr MakeBinary(Operator op, std::string_view spelling, NodePtr left, NodePtr right,
                   size_t offset, std::string_view text) {
  const ValueType l = left->type;
  const ValueType r = right->type;
  NodePtr node;
  if (IsComparison(op)) {
    // Both sides must share one type, and $ additionally only texts: "A" $ "ABC" passes, while 1 $
    // 2 and a date compared with a number are refused.
    const bool fits = l == r && (op != Operator::Contains || l == ValueType::Character);
    if (!fits) Fail(text, offset, TypeError(spelling, l, r));
    node = std::make_unique<ComparisonNode>(op, offset);
  } else {
    const std::optional<ValueType> type = ArithmeticType(op, l, r);
    if (!type) Fail(text, offset, TypeError(spelling, l, r));
    node = std::make_unique<ArithmeticNode>(op, *type, offset);
  }
  return WithArgs(std::move(node), std::move(left), std::move(right), text);
}

NodePtr MakeJunction(bool isAnd, std::string_view spelling, std::vector<NodePtr> operands,
                     const std::vector<size_t>& offsets, std::string_view text) {
  for (size_t i = 0; i < operands.size(); ++i) {
    if (operands[i]->type == ValueType::Logical) continue;
    // A wrong operand is shown at the operator that follows it. The last operand has none, so it
    // falls back to the last offset: in "A .AND. B .AND. 3" the 3 is shown at the second .AND.
    Fail(text, offsets[std::min(i, offsets.size() - 1)], TypeError(spelling, operands[i]->type));
  }
  // The junction itself points at its first operator.
  auto node = std::make_unique<JunctionNode>(isAnd, offsets.front());
  node->args = std::move(operands);
  return Seal(std::move(node), text);
}

}  // namespace xbase
