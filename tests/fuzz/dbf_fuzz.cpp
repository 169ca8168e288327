// Fuzz target of the DBF reader: opens the bytes as a table and reads every field of every record
// the way the program and the expression evaluator read them. Damaged input may only raise
// xbase::Error.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "xbase/error.h"
#include "xbase/expression.h"
#include "xbase/index_key.h"
#include "xbase/table.h"

namespace {

void ReadField(const xbase::Table& table, const xbase::FieldDef& field) {
  (void)table.Text(field.name);
  switch (field.type) {
    case xbase::FieldType::Numeric:
      (void)table.Number(field.name);
      try {
        (void)table.Scaled(field.name, 2);
      } catch (const xbase::Error&) {  // not a number: a clear error is the promise
      }
      break;
    case xbase::FieldType::Date:
      (void)table.DateOf(field.name).Dtos();
      break;
    case xbase::FieldType::Logical:
      (void)table.Logical(field.name);
      break;
    default:
      break;
  }
}

// Each field as an expression (a name that is no xBase name does not compile), to be evaluated
// and turned into an index key on every record.
std::vector<xbase::Expression> FieldExpressions(const xbase::Structure& fields) {
  std::vector<xbase::Expression> expressions;
  for (const xbase::FieldDef& field : fields.Fields()) {
    try {
      expressions.push_back(xbase::Expression::Compile(field.name, fields));
    } catch (const xbase::Error&) {
    }
  }
  return expressions;
}

void EvaluateAsKey(const xbase::Expression& expression, const xbase::RecordRef& record) {
  const xbase::Value value = expression.Evaluate(record);
  const xbase::KeyShape shape = xbase::KeyShapeOf(value);
  if (shape.size >= 1 && shape.size <= 256) (void)xbase::KeyBytes(value, shape);
}

void ScanAll(xbase::Table& table) {
  const std::vector<xbase::Expression> expressions = FieldExpressions(table.Fields());
  table.SetDeletedVisible(true);
  table.First();
  uint32_t visited = 0;
  for (; !table.Eof(); table.Next()) {
    fuzz::Require(++visited <= table.RecordCount(), "the record walk did not end");
    (void)table.IsDeleted();
    for (const xbase::FieldDef& field : table.Fields().Fields()) ReadField(table, field);
    for (const xbase::Expression& expression : expressions)
      EvaluateAsKey(expression, table.Current());
  }
  fuzz::Require(visited == table.RecordCount(), "the record walk left records out");
  table.GoTo(table.RecordCount() + 1);
  fuzz::Require(table.Eof(), "a record past the end is not end of file");
  for (const xbase::FieldDef& field : table.Fields().Fields()) ReadField(table, field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path path = fuzz::WriteScratchFile("FUZZ.DBF", fuzz::AsBytes(data, size));
  xbase::Table table;
  try {
    table.Open(path);
  } catch (const xbase::Error& error) {
    fuzz::Require(std::string(error.what()).find(path.string()) != std::string::npos,
                  "an error about a table does not name its file");
    return 0;
  }
  ScanAll(table);
  table.SetDeletedVisible(false);
  (void)table.CountAdmitted();
  return 0;
}
