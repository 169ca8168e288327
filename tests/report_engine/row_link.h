// A data link over rows written in the test, and a small builder of templates for the tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "report_engine/data_link.h"
#include "report_engine/template_model.h"

namespace reporttest {

using Row = std::map<std::string, report::Value>;

// Replays the test's rows for the report engine. First and Next only move an index, so Current and
// FieldValue read rows_[current_] without a bound check and must only be called while Eof is
// false.
class RowLink : public report::DataLink {
 public:
  explicit RowLink(std::vector<Row> rows) : rows_(std::move(rows)) {}

  void First() override { current_ = 0; }
  void Next() override { ++current_; }
  bool Eof() const override { return current_ >= rows_.size(); }
  // Returns nullopt for a name the current row lacks, so an absent column stays distinct from a
  // present value.
  std::optional<report::Value> FieldValue(const std::string& name) const override {
    auto found = rows_[current_].find(name);
    if (found == rows_[current_].end()) return std::nullopt;
    return found->second;
  }
  const Row& Current() const { return rows_[current_]; }

 private:
  std::vector<Row> rows_;
  size_t current_ = 0;
};

// Positions are in the band's own coordinates. Every other field keeps its default.
inline report::TextObject Text(double left, double top, double width, double height,
                               std::string text) {
  report::TextObject object;
  object.left = left;
  object.top = top;
  object.width = width;
  object.height = height;
  object.text = std::move(text);
  return object;
}

// The objects keep their given order in the band.
inline report::Band MakeBand(report::BandKind kind, double height,
                             std::vector<report::TextObject> objects = {}) {
  report::Band band;
  band.kind = kind;
  band.height = height;
  band.objects = std::move(objects);
  return band;
}

}  // namespace reporttest
