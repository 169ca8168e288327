// How names and functions of a template are answered during a preparation: the engine's own names,
// the variables the scripts stored, the program's variables, the template's defaults, the fields of
// the data link and of other tables; and the running totals of the aggregates.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "report_engine/compiled_template.h"
#include "report_engine/expression.h"
#include "report_engine/prepare_setup.h"

namespace report {

class ReportContext : public EvaluationContext {
 public:
  ReportContext(const CompiledTemplate& compiled, const PrepareSetup& setup);

  // Name lookup, in this order: LINE# (the number of the shown data row), PAGE# (the page),
  // FREESPACE (millimetres left on the page); a variable stored by a script of this preparation;
  // a variable the program set; the template's default of a declared variable; a field of the data
  // link; a field of another table. Anything else is a ReportError naming it.
  Value Lookup(const std::string& name) override;
  Value LookupFolded(const std::string& name, const std::string& folded) override;
  Value Aggregate(const Expression& call) override;
  Value CallFunction(const std::string& upperName, const std::vector<Value>& args) override;

  // A new pass: totals, row and page numbers start again; script variables are kept.
  void BeginPass();
  // Adds the current row to every aggregate.
  void AccumulateRow();
  void RunScript(const std::vector<Assignment>& script);
  bool Test(const std::unique_ptr<Expression>& rule);  // a missing rule is true

  int rowNumber = 0;
  int pageNumber = 0;
  double freeSpace = 0;  // mm

 private:
  std::optional<Value> EngineName(const std::string& folded) const;
  std::optional<Value> Default(const std::string& name, const std::string& folded);
  std::optional<Value> Field(const std::string& name) const;

  const CompiledTemplate& compiled_;
  const PrepareSetup& setup_;
  std::map<std::string, Value> stored_;  // by upper-case name
  std::map<std::string, Value> totals_;  // by aggregate key
  std::map<std::string, std::unique_ptr<Expression>> defaults_;
  std::unordered_map<std::string, const VariableDecl*> declarations_;  // by folded name
  std::set<std::string> evaluating_;  // defaults being worked out, against a default naming itself
};

}  // namespace report
