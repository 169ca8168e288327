/*
 * Answers a template's names, functions and aggregates during one preparation, searching its
 * sources in a fixed order. The compiled template and setup are held by reference and must outlive
 * it. Scripts fill stored_, AccumulateRow adds each row into totals_, and declared defaults are
 * parsed once and cached.
 */
#include "report_engine/report_context.h"

#include <cmath>

#include "report_engine/case_fold.h"
#include "report_engine/report_error.h"

namespace report {

ReportContext::ReportContext(const CompiledTemplate& compiled, const PrepareSetup& setup)
    : compiled_(compiled), setup_(setup) {}

Value ReportContext::Lookup(const std::string& name) {
  return LookupFolded(name, FoldCase(name));
}

Value ReportContext::LookupFolded(const std::string& name, const std::string& folded) {
  if (auto value = EngineName(folded)) return *value;
  if (auto found = stored_.find(folded); found != stored_.end()) return found->second;
  if (setup_.variables) {
    if (const Value* value = setup_.variables->FindFolded(folded)) return *value;
  }
  // Declared defaults come before fields, so a declared variable hides a data field of the same
  // name.
  if (auto value = Default(name, folded)) return *value;
  if (auto value = Field(name)) return *value;
  throw ReportError("Report \"" + compiled_.Source().name + "\": unknown variable or field \"" +
                    name + "\"");
}

std::optional<Value> ReportContext::EngineName(const std::string& folded) const {
  if (folded == "LINE#") return Value::Integer(rowNumber);
  if (folded == "PAGE#") return Value::Integer(pageNumber);
  if (folded == "FREESPACE") {
    // FREESPACE is money: the millimetres times kMoneyUnit, rounded to a whole count of
    // ten-thousandths.
    return Value::FromMoney(
        common::Money::FromTenThousandths(std::llround(freeSpace * kMoneyUnit)));
  }
  return std::nullopt;
}

std::optional<Value> ReportContext::Default(const std::string& name, const std::string& folded) {
  // Every row asks for the same few names; the template's declarations are looked through once
  // for each.
  auto [known, added] = declarations_.try_emplace(folded, nullptr);
  // A name that no declaration has is cached as null, so it is not searched for again.
  if (added) known->second = compiled_.Source().FindVariable(name);
  const VariableDecl* decl = known->second;
  if (!decl) return std::nullopt;
  if (decl->defaultExpression.empty()) return Value();
  // A default reached again while it is still being worked out, directly or through other
  // defaults, is a cycle.
  if (evaluating_.contains(folded)) {
    throw ReportError("Variable \"" + name + "\": its default refers to itself");
  }
  auto& parsed = defaults_[folded];
  if (!parsed) parsed = ParseExpression(decl->defaultExpression);
  evaluating_.insert(folded);
  try {
    Value value = Evaluate(*parsed, *this);
    evaluating_.erase(folded);
    return value;
  } catch (...) {
    evaluating_.erase(folded);
    throw;
  }
}

std::optional<Value> ReportContext::Field(const std::string& name) const {
  // The data link is asked only while it has a current row.
  if (setup_.dataLink && !setup_.dataLink->Eof()) {
    if (auto value = setup_.dataLink->FieldValue(name)) return value;
  }
  for (const FieldSource& source : setup_.fieldSources) {
    if (auto value = source(name)) return value;
  }
  return std::nullopt;
}

Value ReportContext::Aggregate(const Expression& call) {
  auto found = totals_.find(AggregateKey(call));
  // An aggregate that no row has added to yet reads 0.
  return found == totals_.end() ? Value::Integer(0) : found->second;
}

Value ReportContext::CallFunction(const std::string& upperName, const std::vector<Value>& args) {
  if (args.empty()) {
    if (auto value = EngineName(upperName)) return *value;
  }
  if (setup_.userFunction) {
    if (auto value = setup_.userFunction(upperName, args)) return *value;
  }
  throw ReportError("Report \"" + compiled_.Source().name + "\": unknown function \"" + upperName +
                    "\"");
}

// stored_ is kept, so a second pass sees what the scripts of the first pass stored.
void ReportContext::BeginPass() {
  totals_.clear();
  rowNumber = 0;
  pageNumber = 0;
}

void ReportContext::AccumulateRow() {
  const std::vector<const Expression*>& calls = compiled_.Aggregates();
  for (size_t i = 0; i < calls.size(); ++i) {
    const Expression* call = calls[i];
    // AggregateKeys runs parallel to Aggregates: one key per call, matched by index.
    Value& total =
        totals_.try_emplace(compiled_.AggregateKeys()[i], Value::Integer(0)).first->second;
    // COUNT adds 1 per row without evaluating its operand.
    if (call->name == "COUNT") {
      total = Add(total, Value::Integer(1));
      continue;
    }
    Value value = Evaluate(*call->operands[0], *this);
    total = Add(total, value.IsNumber() ? value : Value::FromMoney(value.AsMoney()));
  }
}

void ReportContext::RunScript(const std::vector<Assignment>& script) {
  for (const Assignment& line : script) {
    // Lines run in order, so each sees the ones before it; assigning the same name again
    // overwrites it.
    stored_[FoldCase(line.name)] = Evaluate(*line.expression, *this);
  }
}

bool ReportContext::Test(const std::unique_ptr<Expression>& rule) {
  return rule == nullptr || Evaluate(*rule, *this).AsBoolean();
}

}  // namespace report
