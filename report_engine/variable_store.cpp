/*
 * Keeps report values in a hash map keyed by case-folded name. Each setter and lookup folds the
 * name first, while FindFolded and SetAll work on keys that are already folded. Packed and
 * SetAllPacked turn the whole map into one byte string and back, copying numbers in the machine's
 * own byte order and size. GlobalVariables hands out a single store for the whole process.
 */
#include "report_engine/variable_store.h"

#include <cstring>

#include "report_engine/case_fold.h"

namespace report {

void VariableStore::Set(std::string_view name, Value value) {
  values_[FoldCase(name)] = std::move(value);
}

std::optional<Value> VariableStore::Find(std::string_view name) const {
  auto found = values_.find(FoldCase(name));
  if (found == values_.end()) return std::nullopt;
  // Returns a copy. FindFolded avoids the copy by returning a pointer into the map, which stays
  // valid until that entry is removed or the store is cleared.
  return found->second;
}

const Value* VariableStore::FindFolded(std::string_view folded) const {
  auto found = values_.find(folded);
  return found == values_.end() ? nullptr : &found->second;
}

void VariableStore::Remove(std::string_view name) {
  values_.erase(FoldCase(name));
}

void VariableStore::SetAll(const VariableStore& other) {
  // Keys arrive already folded, so they are not folded again. Names present in both stores are
  // overwritten and the rest are kept.
  for (const auto& [name, value] : other.values_) values_[name] = value;
}

namespace {

template <typename Number>
void AppendRaw(std::string& out, Number number) {
  out.append(reinterpret_cast<const char*>(&number), sizeof number);
}

template <typename Number>
Number ReadRaw(std::string_view& in) {
  Number number{};
  std::memcpy(&number, in.data(), sizeof number);
  in.remove_prefix(sizeof number);
  return number;
}

std::string_view ReadBytes(std::string_view& in, size_t size) {
  const std::string_view bytes = in.substr(0, size);
  in.remove_prefix(size);
  return bytes;
}

// Each value: its name's length and bytes, its kind, then a text's length and bytes or the number.
int64_t NumberOf(const Value& value) {
  switch (value.Kind()) {
    case ValueKind::Money:
      return value.AsMoney().TenThousandths();
    case ValueKind::Boolean:
      return value.AsBoolean() ? 1 : 0;
    default:
      return value.AsInteger();
  }
}

}  // namespace

std::string VariableStore::Packed() const {
  std::string out;
  // Entries follow the map's iteration order, which is unspecified.
  for (const auto& [name, value] : values_) {
    AppendRaw(out, static_cast<uint32_t>(name.size()));
    out += name;
    AppendRaw(out, static_cast<uint8_t>(value.Kind()));
    if (value.Kind() == ValueKind::Text) {
      const std::string text = value.AsText();
      AppendRaw(out, static_cast<uint32_t>(text.size()));
      out += text;
    } else {
      // Each non-text kind is written as an int64: money in ten-thousandths, yes/no as 0 or 1.
      AppendRaw(out, NumberOf(value));
    }
  }
  return out;
}

void VariableStore::SetAllPacked(std::string_view packed) {
  // Expects a block made by Packed; each length is used as written, with no check against the
  // bytes that remain.
  while (!packed.empty()) {
    const std::string_view name = ReadBytes(packed, ReadRaw<uint32_t>(packed));
    const auto kind = static_cast<ValueKind>(ReadRaw<uint8_t>(packed));
    // The transparent hash finds an existing name without building a string, so a string is
    // allocated only for a new name.
    auto found = values_.find(name);
    if (found == values_.end()) found = values_.emplace(std::string(name), Value()).first;
    Value& value = found->second;
    switch (kind) {
      case ValueKind::Text:
        value = Value::Text(std::string(ReadBytes(packed, ReadRaw<uint32_t>(packed))));
        break;
      case ValueKind::Integer:
        value = Value::Integer(ReadRaw<int64_t>(packed));
        break;
      case ValueKind::Money:
        value = Value::FromMoney(common::Money::FromTenThousandths(ReadRaw<int64_t>(packed)));
        break;
      case ValueKind::Boolean:
        value = Value::Boolean(ReadRaw<int64_t>(packed) != 0);
        break;
    }
  }
}

VariableStore& GlobalVariables() {
  // Built on the first call; the same object is returned for the rest of the process.
  static VariableStore store;
  return store;
}

}  // namespace report
