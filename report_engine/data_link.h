// The data link over the rows of a list: the program implements the moves and the field values;
// the engine moves it and, after every move that lands on a row, runs the hooks the program
// installed, so per-row variables describe the row about to be laid out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "report_engine/value.h"

namespace report {

class DataLink {
 public:
  using MoveHook = std::function<void()>;

  virtual ~DataLink() = default;

  // The moves of the implementation. Eof: no row (past the last one, or an empty list).
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  // The value of a field of the current row by its full name as the templates write it
  // (DModSpis.ApTSpis."SURNAME"); nothing when the link has no such field.
  virtual std::optional<Value> FieldValue(const std::string& name) const = 0;

  // Hooks run after a move to the first row and after each move to a next row.
  void AddMoveHook(MoveHook hook) { hooks_.push_back(std::move(hook)); }

  // The engine's moves: the implementation's move, then the hooks when a row was reached.
  void MoveFirst();
  void MoveNext();

 private:
  void RunHooks();
  std::vector<MoveHook> hooks_;
};

// Fields of other tables the templates print (the employer's name, ...): by full name, nothing
// when unknown.
using FieldSource = std::function<std::optional<Value>(const std::string& name)>;

}  // namespace report
