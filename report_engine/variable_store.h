// The report variables that the program sets by name before or during preparation (the header
// variables, the per-employee variables). Names are compared without regard to letter case; a
// value set here takes the place of a template's default of the same name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "report_engine/value.h"

namespace report {

class VariableStore {
 public:
  void Set(std::string_view name, Value value);
  void SetText(std::string_view name, std::string text) { Set(name, Value::Text(std::move(text))); }
  void SetInteger(std::string_view name, int64_t number) { Set(name, Value::Integer(number)); }
  void SetMoney(std::string_view name, common::Money amount) {
    Set(name, Value::FromMoney(amount));
  }
  void SetBoolean(std::string_view name, bool flag) { Set(name, Value::Boolean(flag)); }

  // The value set under the name in any letter case; nothing when the program has set none.
  std::optional<Value> Find(std::string_view name) const;
  // The same by the name in upper case; null when none is set.
  const Value* FindFolded(std::string_view folded) const;
  bool Contains(std::string_view name) const { return Find(name).has_value(); }
  void Remove(std::string_view name);
  // Sets every value the other store holds, under its name.
  void SetAll(const VariableStore& other);
  // The values as one block of bytes, for a store kept long in great numbers (a map node for every
  // value of every employee would take many times the room), and the values of such a block set
  // here as SetAll would.
  std::string Packed() const;
  void SetAllPacked(std::string_view packed);
  void Clear() { values_.clear(); }

 private:
  // Looked up by name texts without a string made for each look-up.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, Value, NameHash, std::equal_to<>> values_;  // by upper-case name
};

// The one store of the process, shared by every report, as the report component keeps its
// variables for the rest of the run.
VariableStore& GlobalVariables();

}  // namespace report
