// Expressions inside "[...]" of the templates: literals ('text', 12, 38.9, True, False), names of
// variables and data fields (InHand, DModSpis.ApTSpis."SURNAME"), + - * /, comparisons
// (= <> < > <= >=), and/or/not, IIF(test, yes, no), the aggregates SUM(expr) and COUNT() over the
// shown data rows, and any other function, answered by the program's user function.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report_engine/value.h"

namespace report {

struct Expression {
  enum class Kind { Literal, Name, Unary, Binary, Call };
  Kind kind = Kind::Literal;
  Value literal;
  // Name: as written; Call: the function name in upper case; Unary, Binary: the operator in
  // upper case ("-", "NOT", "+", "AND", "<=", ...).
  std::string name;
  std::string folded;  // Name: the name in upper case, as the stores of names keep it
  std::string source;  // the text this node was parsed from, blanks trimmed
  std::vector<std::unique_ptr<Expression>> operands;
};

// Answers what an expression cannot answer by itself.
class EvaluationContext {
 public:
  virtual ~EvaluationContext() = default;
  // A variable, a data field or a name of the engine (LINE#, PAGE#, FREESPACE); ReportError
  // when nothing is known by the name.
  virtual Value Lookup(const std::string& name) = 0;
  // The same for a name already in upper case (`folded`), as an expression holds it.
  virtual Value LookupFolded(const std::string& name, const std::string& folded) {
    (void)folded;
    return Lookup(name);
  }
  // The running value of SUM(...) or COUNT() (a Call node).
  virtual Value Aggregate(const Expression& call) = 0;
  // Any other function, with its name in upper case and its arguments evaluated.
  virtual Value CallFunction(const std::string& upperName, const std::vector<Value>& args) = 0;
};

// Parses one expression; a ReportError names the expression and what is wrong with it.
std::unique_ptr<Expression> ParseExpression(std::string_view text);

Value Evaluate(const Expression& expression, EvaluationContext& context);

bool IsAggregate(const Expression& expression);
// Every SUM(...) and COUNT() within the expression, nested ones included.
void CollectAggregates(const Expression& expression, std::vector<const Expression*>& found);
// Aggregates written the same way (in any letter case) share one running total.
std::string AggregateKey(const Expression& call);

}  // namespace report
