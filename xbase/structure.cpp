#include "xbase/structure.h"

#include <algorithm>

namespace xbase {

namespace {

// Field names are Latin letters, digits and "_"; no locale is asked for every read.
char UpperLatin(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = UpperLatin(c);
  return upper;
}

}  // namespace

Structure::Structure(std::vector<FieldDef> fields) : fields_(std::move(fields)) {
  recordLength_ = 1;
  for (const FieldDef& f : fields_) recordLength_ = std::max(recordLength_, f.offset + f.length);
  // A questionnaire table has a hundred fields and is read by name for every employee.
  byName_.reserve(fields_.size());
  for (size_t i = 0; i < fields_.size(); ++i)
    byName_.emplace_back(UpperName(fields_[i].name), static_cast<int>(i));
  std::stable_sort(byName_.begin(), byName_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The first field of the name, as a table with two fields of one name is read.
int Structure::Find(std::string_view name) const {
  char buffer[16];
  if (name.size() > sizeof buffer) return FindLongName(name);
  for (size_t i = 0; i < name.size(); ++i) buffer[i] = UpperLatin(name[i]);
  const std::string_view upper(buffer, name.size());
  const auto it = std::lower_bound(
      byName_.begin(), byName_.end(), upper,
      [](const auto& entry, std::string_view key) { return std::string_view(entry.first) < key; });
  return it != byName_.end() && it->first == upper ? it->second : -1;
}

int Structure::FindLongName(std::string_view name) const {
  const std::string upper = UpperName(name);
  for (const auto& [fieldName, index] : byName_)
    if (fieldName == upper) return index;
  return -1;
}

}  // namespace xbase
