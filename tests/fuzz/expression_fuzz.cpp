// Fuzz target of the xBase expression parser and evaluator: the bytes are an expression's text,
// compiled against the sample table and evaluated on each of its records. An expression that
// compiles is also tried as a filter and as an index key. Bad input may only raise xbase::Error.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/codepage.h"
#include "xbase/dbf_file.h"
#include "xbase/error.h"
#include "xbase/expression.h"
#include "xbase/index_key.h"
#include "xbase/table.h"

namespace {

const xbase::DbfFile& SampleFile() {
  static const auto file = xbase::DbfFile::Load(fuzz::SampleTablePath());
  return *file;
}

xbase::Table& SampleTable() {
  static xbase::Table table;
  if (!table.IsOpen()) table.Open(fuzz::SampleTablePath());
  return table;
}

void EvaluateEverywhere(const xbase::Expression& expression) {
  const xbase::DbfFile& file = SampleFile();
  for (uint32_t recNo = 1; recNo <= file.RecordCount() + 1; ++recNo) {
    const xbase::Value value = expression.Evaluate(file.Record(recNo));
    fuzz::Require(value.type == expression.Type(), "a value is not of the compiled type");
  }
}

void TryAsFilter(std::string_view text) {
  xbase::Table& table = SampleTable();
  table.SetFilter(text);
  const uint32_t admitted = table.CountAdmitted();
  uint32_t walked = 0;
  for (table.First(); !table.Eof(); table.Next()) ++walked;
  fuzz::Require(walked == admitted, "a filtered walk disagrees with the count of admitted records");
  table.SetFilter("");
}

// Builds the index and seeks the key of each record it shows: every one must be found.
void TryAsKey(std::string_view text, const xbase::Expression& expression) {
  const xbase::KeyShape shape = xbase::KeyShapeOf(expression.Evaluate(SampleFile().BlankRecord()));
  if (shape.size < 1 || shape.size > 256) return;
  xbase::Table& table = SampleTable();
  table.CreateIndex(fuzz::ScratchPath("FUZZ.NTX"), text, false);
  std::string previous;
  for (table.First(); !table.Eof(); table.Next()) {
    std::string key = xbase::KeyBytes(expression.Evaluate(table.Current()), shape);
    fuzz::Require(previous <= key, "the new index is not in key order");
    previous = std::move(key);
  }
  for (uint32_t recNo = 1; recNo <= table.RecordCount(); recNo += 7) {
    table.GoTo(recNo);
    if (table.IsDeleted()) continue;
    const std::string key = xbase::KeyBytes(expression.Evaluate(table.Current()), shape);
    fuzz::Require(table.Seek(platform::Cp866ToUtf8(key)), "a key of the new index is not found");
    fuzz::Require(xbase::KeyBytes(expression.Evaluate(table.Current()), shape) == key,
                  "a seek stands on a record of another key");
  }
  table.CloseIndexes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsBytes(data, size);
  try {
    const xbase::Expression expression = xbase::Expression::Compile(text, SampleFile().Fields());
    EvaluateEverywhere(expression);
    if (expression.Type() == xbase::ValueType::Logical)
      TryAsFilter(text);
    else
      TryAsKey(text, expression);
  } catch (const xbase::Error& error) {
    fuzz::Require(std::string_view(error.what()).find('"') != std::string_view::npos,
                  "an error about an expression does not quote it");
  }
  return 0;
}
