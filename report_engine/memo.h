// The text of a text object: literal text mixed with "[...]" expressions, each printed through the
// object's display format; and the object's script lines "Name := expression".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report_engine/display_format.h"
#include "report_engine/expression.h"

namespace report {

class Memo {
 public:
  // Splits the text at "[" and the matching "]" (brackets may nest inside an expression); a
  // ReportError names an unclosed bracket or a faulty expression.
  explicit Memo(std::string_view text);

  std::string Print(EvaluationContext& context, const DisplayFormat& format) const;
  // The same appended to `text`.
  void PrintInto(std::string& text, EvaluationContext& context, const DisplayFormat& format) const;
  // The expressions of the text, in order (for collecting aggregates).
  std::vector<const Expression*> Expressions() const;

 private:
  struct Part {
    std::string literal;
    std::shared_ptr<Expression> expression;  // null for literal text
  };
  std::vector<Part> parts_;
};

// One script line: evaluates the expression and stores it under the name.
struct Assignment {
  std::string name;
  std::shared_ptr<Expression> expression;
};

// "Name := expression"; a ReportError for any other form.
Assignment ParseAssignment(std::string_view line);

}  // namespace report
