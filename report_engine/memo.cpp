/*
 * Splits a text object's text once, at construction, into ordered parts: literal text, or a parsed
 * bracketed expression. Printing walks the parts, appending each literal as it is and each
 * expression's value formatted by the display format. ParseAssignment splits a script line at its
 * first ":=".
 */
#include "report_engine/memo.h"

#include "report_engine/report_error.h"

namespace report {

namespace {

// The position of the "]" that closes the "[" at open, skipping quoted texts and field names.
size_t MatchingBracket(std::string_view text, size_t open) {
  int depth = 0;
  char quote = 0;
  for (size_t i = open; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']' && --depth == 0) {
      return i;
    }
  }
  throw ReportError("Text \"" + std::string(text) + "\": \"[\" without \"]\"");
}

std::string TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

Memo::Memo(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find('[', pos);
    if (open == std::string_view::npos) {
      parts_.push_back({std::string(text.substr(pos)), nullptr});
      return;
    }
    // A literal part is added only when text comes before the bracket, so "[A][B]" gives two
    // expression parts and no empty literal. A text ending in "]" adds no trailing part, and an
    // empty text has no parts.
    if (open > pos) parts_.push_back({std::string(text.substr(pos, open - pos)), nullptr});
    size_t close = MatchingBracket(text, open);
    parts_.push_back({{}, ParseExpression(text.substr(open + 1, close - open - 1))});
    pos = close + 1;
  }
}

std::string Memo::Print(EvaluationContext& context, const DisplayFormat& format) const {
  std::string text;
  PrintInto(text, context, format);
  return text;
}

void Memo::PrintInto(std::string& text, EvaluationContext& context,
                     const DisplayFormat& format) const {
  for (const Part& part : parts_) {
    if (!part.expression) {
      text += part.literal;
      continue;
    }
    text += FormatValue(Evaluate(*part.expression, context), format);
  }
}

std::vector<const Expression*> Memo::Expressions() const {
  std::vector<const Expression*> expressions;
  for (const Part& part : parts_) {
    if (part.expression) expressions.push_back(part.expression.get());
  }
  return expressions;
}

Assignment ParseAssignment(std::string_view line) {
  size_t sign = line.find(":=");
  std::string name =
      sign == std::string_view::npos ? std::string() : TrimBlanks(line.substr(0, sign));
  // A line without ":=" gets an empty name and is rejected here, before substr(sign + 2) could run
  // with npos. "Total := A + B" passes; "A = 1" and "My total := 1" throw.
  if (name.empty() || name.find_first_of(" []()'\"") != std::string::npos) {
    throw ReportError("Script line \"" + std::string(line) + "\": \"Name := expression\" expected");
  }
  return {name, ParseExpression(line.substr(sign + 2))};
}

}  // namespace report
