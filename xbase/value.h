// A value of an xBase expression: character, numeric, date or logical.
#pragma once

#include <string>

#include "xbase/date.h"

namespace xbase {

enum class ValueType { Character, Numeric, Date, Logical };

const char* TypeName(ValueType type);  // "character", "numeric", "date", "logical"

struct Value {
  ValueType type = ValueType::Logical;
  // Character: the bytes in the table's code page (DOS 866), trailing blanks kept.
  std::string text;
  // Numeric: the number, with the display width and decimals that STR() and index keys use
  // (a field's own, or 10 and 0 for a computed whole number).
  double number = 0;
  int width = 10;
  int decimals = 0;
  xbase::Date date;
  bool logical = false;

  static Value Character(std::string bytes) {
    Value v;
    v.type = ValueType::Character;
    v.text = std::move(bytes);
    return v;
  }
  static Value Numeric(double number, int width = 10, int decimals = 0) {
    Value v;
    v.type = ValueType::Numeric;
    v.number = number;
    v.width = width;
    v.decimals = decimals;
    return v;
  }
  static Value OfDate(xbase::Date date) {
    Value v;
    v.type = ValueType::Date;
    v.date = date;
    return v;
  }
  static Value Logical(bool b) {
    Value v;
    v.type = ValueType::Logical;
    v.logical = b;
    return v;
  }
};

}  // namespace xbase
