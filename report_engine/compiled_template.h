// A template with every expression parsed once, for one preparation: the bands' rules, the texts
// and scripts of the objects, and the list of aggregates whose totals the data rows feed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "report_engine/memo.h"
#include "report_engine/template_model.h"

namespace report {

struct CompiledObject {
  const TextObject* object = nullptr;
  Memo memo;
  std::vector<Assignment> script;
};

struct CompiledBand {
  const Band* band = nullptr;
  std::unique_ptr<Expression> visibleIf;  // null: always shown
  std::unique_ptr<Expression> newPageIf;  // null: never
  std::vector<CompiledObject> objects;
};

class CompiledTemplate {
 public:
  explicit CompiledTemplate(const Template& tpl);

  const Template& Source() const { return tpl_; }
  // The band of the kind, or null when the template has none.
  const CompiledBand* FindBand(BandKind kind) const;
  // Every SUM(...) and COUNT() of the bands, once per way of writing it.
  const std::vector<const Expression*>& Aggregates() const { return aggregates_; }
  // The running total's key of each of them (AggregateKey), in the same order.
  const std::vector<std::string>& AggregateKeys() const { return aggregateKeys_; }

 private:
  void CollectAggregatesOf(const Expression& expression);

  const Template& tpl_;
  std::vector<CompiledBand> bands_;
  std::vector<const Expression*> aggregates_;
  std::vector<std::string> aggregateKeys_;
};

}  // namespace report
