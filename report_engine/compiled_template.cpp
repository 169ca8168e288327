/*
 * Parses every rule, text and script of the template once, pointing back into the template, which
 * must outlive this object. A second pass, run after bands_ is complete, gathers the aggregate
 * calls and keeps the first of each AggregateKey in discovery order.
 */
#include "report_engine/compiled_template.h"

#include <algorithm>

namespace report {

namespace {

std::unique_ptr<Expression> ParseRule(const std::string& text) {
  // An empty rule gives null, read as always shown or never a new page.
  if (text.empty()) return nullptr;
  return ParseExpression(text);
}

}  // namespace

CompiledTemplate::CompiledTemplate(const Template& tpl) : tpl_(tpl) {
  for (const report::Band& band : tpl.bands) {
    CompiledBand compiled{&band, ParseRule(band.visibleIf), ParseRule(band.newPageIf), {}};
    for (const TextObject& object : band.objects) {
      CompiledObject entry{&object, Memo(object.text), {}};
      for (const std::string& line : object.script) entry.script.push_back(ParseAssignment(line));
      compiled.objects.push_back(std::move(entry));
    }
    bands_.push_back(std::move(compiled));
  }
  for (const CompiledBand& band : bands_) {
    if (band.visibleIf) CollectAggregatesOf(*band.visibleIf);
    if (band.newPageIf) CollectAggregatesOf(*band.newPageIf);
    for (const CompiledObject& object : band.objects) {
      for (const Expression* expression : object.memo.Expressions())
        CollectAggregatesOf(*expression);
      for (const Assignment& line : object.script) CollectAggregatesOf(*line.expression);
    }
  }
}

const CompiledBand* CompiledTemplate::FindBand(BandKind kind) const {
  for (const CompiledBand& band : bands_) {
    // The first band of the kind wins.
    if (band.band->kind == kind) return &band;
  }
  return nullptr;
}

void CompiledTemplate::CollectAggregatesOf(const Expression& expression) {
  std::vector<const Expression*> found;
  CollectAggregates(expression, found);
  for (const Expression* call : found) {
    std::string key = AggregateKey(*call);
    // A linear search; an aggregate written the same way in several places is kept once, from its
    // first occurrence.
    if (std::find(aggregateKeys_.begin(), aggregateKeys_.end(), key) != aggregateKeys_.end())
      continue;
    aggregates_.push_back(call);
    aggregateKeys_.push_back(std::move(key));
  }
}

}  // namespace report
