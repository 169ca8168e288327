#include "report_engine/variable_store.h"

#include "report_engine/case_fold.h"

namespace report {

void VariableStore::Set(std::string_view name, Value value) {
  values_[FoldCase(name)] = std::move(value);
}

std::optional<Value> VariableStore::Find(std::string_view name) const {
  auto found = values_.find(FoldCase(name));
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void VariableStore::Remove(std::string_view name) {
  values_.erase(FoldCase(name));
}

void VariableStore::SetAll(const VariableStore& other) {
  for (const auto& [name, value] : other.values_) values_[name] = value;
}

VariableStore& GlobalVariables() {
  static VariableStore store;
  return store;
}

}  // namespace report
