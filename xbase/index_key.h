// The byte form of an index key, as Clipper stores it in NTX files, so that plain byte order is
// key order for character, numeric, date and logical keys alike.
#pragma once

#include <string>

#include "xbase/value.h"

namespace xbase {

struct KeyShape {
  int size = 0;
  int decimals = 0;
};

// The key size of an expression's values, from its value on the blank record.
KeyShape KeyShapeOf(const Value& blankValue);

// `value` as key bytes of that shape: text cut or padded with blanks; a number as STR() with its
// leading blanks as "0" (a negative number turned so that it sorts below every positive one);
// a date as YYYYMMDD; a logical as T or F.
std::string KeyBytes(const Value& value, const KeyShape& shape);

}  // namespace xbase
