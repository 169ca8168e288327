#include "xbase/structure.h"

#include <algorithm>

namespace xbase {

Structure::Structure(std::vector<FieldDef> fields) : fields_(std::move(fields)) {
  recordLength_ = 1;
  for (const FieldDef& f : fields_) recordLength_ = std::max(recordLength_, f.offset + f.length);
}

int Structure::Find(std::string_view name) const {
  auto same = [name](const FieldDef& f) {
    return f.name.size() == name.size() &&
           std::equal(name.begin(), name.end(), f.name.begin(), [](char a, char b) {
             // Field names are Latin letters, digits and "_"; no locale is asked for every read.
             const auto upper = [](char c) {
               return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
             };
             return upper(a) == upper(b);
           });
  };
  auto it = std::find_if(fields_.begin(), fields_.end(), same);
  return it == fields_.end() ? -1 : static_cast<int>(it - fields_.begin());
}

}  // namespace xbase
