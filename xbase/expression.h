// xBase expressions over the fields of a table (filters and index keys): compiled once,
// evaluated for each record.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "xbase/structure.h"
#include "xbase/value.h"

namespace xbase {

class Expression {
 public:
  // Compiles an expression written in UTF-8 against a table's fields; names, keywords and
  // functions in any letter case. A syntax error, an unknown field or function, or operands of the
  // wrong type raise Error naming the expression (and the position, counted in characters from 1).
  static Expression Compile(std::string_view text, const Structure& structure);

  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  ~Expression();

  // The type the expression yields, known once it compiled.
  ValueType Type() const;
  const std::string& Text() const { return text_; }

  // Evaluates on one record (its structure must be the one compiled against). Errors found only
  // at run time (say, SUBSTR() of a negative length is not one: it gives "") raise Error naming the
  // expression.
  Value Evaluate(const RecordRef& record) const;

  struct Node;

 private:
  Expression(std::string text, std::unique_ptr<Node> root);
  std::string text_;
  std::unique_ptr<Node> root_;
};

}  // namespace xbase
