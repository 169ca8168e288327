// The functions xBase expressions may call, with Clipper's results for odd arguments (a negative
// length, a start past the end) so that a filter never fails on the data it meets.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/codepage.h"
#include "xbase/expression_node.h"
#include "xbase/field_value.h"
#include "xbase/number_text.h"

namespace xbase {
namespace {

class Call;
using LogicalFn = bool (*)(const Call&, const EvalContext&);
using NumericFn = Number (*)(const Call&, const EvalContext&);
using DateFn = Date (*)(const Call&, const EvalContext&);
using TextFn = std::string_view (*)(const Call&, const EvalContext&, std::string&);

struct Builtin {
  std::string_view name;
  // The result type, ':', the argument types: C N D L, or A for any type shared by all the A
  // arguments of a call (then "=" as the result type is that type); lower case is optional.
  std::string_view signature;
  LogicalFn logical = nullptr;
  NumericFn numeric = nullptr;
  DateFn date = nullptr;
  TextFn text = nullptr;
  std::string_view anyOf = "CNDL";  // the types an A argument may have
};

class Call final : public Expression::Node {
 public:
  Call(const Builtin& builtin, ValueType type, size_t offset) : Node(type, offset), fn_(builtin) {}

  bool Logical(const EvalContext& context) const override { return fn_.logical(*this, context); }
  Number Numeric(const EvalContext& context) const override { return fn_.numeric(*this, context); }
  Date DateValue(const EvalContext& context) const override { return fn_.date(*this, context); }
  std::string_view Text(const EvalContext& context, std::string& buffer) const override {
    return fn_.text(*this, context, buffer);
  }

  // Optional arguments, the lower-case letters of a signature, may be left out of a call; Has
  // tells whether argument i was written.
  bool Has(size_t i) const { return i < args.size(); }

  // A count or a position: the whole part, kept where arithmetic on it cannot overflow.
  int64_t Whole(size_t i, const EvalContext& context) const {
    // Whole reads a numeric argument and keeps its whole part, for example 3.9 gives 3, -2.5 gives
    // -2, NaN gives 0 and 5e12 gives 1e9. The bound of a billion each way keeps sums such as start
    // + size in Substr far inside int64_t.
    const double v = args[i]->Numeric(context).value;
    if (std::isnan(v)) return 0;
    return static_cast<int64_t>(std::trunc(std::clamp(v, -1e9, 1e9)));
  }

 private:
  const Builtin& fn_;
};

// --- record ---------------------------------------------------------------------------------

Number RecNo(const Call&, const EvalContext& context) {
  return {static_cast<double>(context.record.recNo), 7, 0};
}

bool Deleted(const Call&, const EvalContext& context) {
  return context.record.Deleted();
}

// --- character ------------------------------------------------------------------------------

template <char (*Convert)(char)>
std::string_view ChangeCase(const Call& call, const EvalContext& context, std::string& buffer) {
  // The argument's view may point into buffer or elsewhere. Own yields a std::string that may be
  // changed, Convert is applied to each byte in place, and the view returned refers to that
  // string.
  std::string& text = Own(call.args[0]->Text(context, buffer), buffer);
  std::transform(text.begin(), text.end(), text.begin(), Convert);
  return text;
}

// TRIM and its kin remove blanks only, as Clipper does.
std::string_view TrimEnd(std::string_view s) {
  // If s is all blanks or empty, find_last_not_of gives npos and npos + 1 wraps to 0, so the
  // result is empty; "ab  " gives "ab".
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

std::string_view TrimStart(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string_view RTrim(const Call& call, const EvalContext& context, std::string& buffer) {
  return TrimEnd(call.args[0]->Text(context, buffer));
}

std::string_view LTrim(const Call& call, const EvalContext& context, std::string& buffer) {
  return TrimStart(call.args[0]->Text(context, buffer));
}

std::string_view AllTrim(const Call& call, const EvalContext& context, std::string& buffer) {
  // The end is trimmed before the start, so "  a  " gives "a" and a text of blanks gives "".
  return TrimStart(TrimEnd(call.args[0]->Text(context, buffer)));
}

// SUBSTR(s, start[, count]): start 0 is 1, a negative start counts from the end; past the end, or
// a count below 1, gives "".
std::string_view Substr(const Call& call, const EvalContext& context, std::string& buffer) {
  // Trace with s = "HELLO" (size 5): start 2 becomes index 1, and a count of 3 gives "ELL"; start
  // -2 becomes 3 and gives "LO"; start 0 and start 1 both become 0; start -9 becomes max(0, -4) =
  // 0; start 6 becomes 5, which is not below size, so the result is "".
  const std::string_view s = call.args[0]->Text(context, buffer);
  const auto size = static_cast<int64_t>(s.size());
  int64_t start = call.Whole(1, context);
  // This turns a 1-based start, or a negative one counted from the end, into a 0-based index that
  // is never below 0.
  start = start < 0 ? std::max<int64_t>(0, start + size) : std::max<int64_t>(0, start - 1);
  if (start >= size) return {};
  int64_t count = size - start;
  // The count is first capped at what remains after start, so substr never reaches past the end; a
  // written count of 0 or less then returns "".
  if (call.Has(2)) count = std::min(count, call.Whole(2, context));
  if (count <= 0) return {};
  return s.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

// CountArg clamps the count into [0, size]: LEFT("abc", 5) gives "abc" and LEFT("abc", -1) gives
// "".
size_t CountArg(const Call& call, size_t i, const EvalContext& context, size_t size) {
  return static_cast<size_t>(
      std::clamp<int64_t>(call.Whole(i, context), 0, static_cast<int64_t>(size)));
}

std::string_view Left(const Call& call, const EvalContext& context, std::string& buffer) {
  const std::string_view s = call.args[0]->Text(context, buffer);
  return s.substr(0, CountArg(call, 1, context, s.size()));
}

std::string_view Right(const Call& call, const EvalContext& context, std::string& buffer) {
  const std::string_view s = call.args[0]->Text(context, buffer);
  // Because the count never exceeds the size, the subtraction cannot wrap; RIGHT("abcde", 2) takes
  // substr(3), which is "de".
  return s.substr(s.size() - CountArg(call, 1, context, s.size()));
}

Number Len(const Call& call, const EvalContext& context) {
  // The text is read into a local buffer only to measure it. The length is in bytes, with trailing
  // blanks counted.
  std::string buffer;
  return Computed(static_cast<double>(call.args[0]->Text(context, buffer).size()), 0);
}

Number At(const Call& call, const EvalContext& context) {
  std::string needleBuffer;
  std::string buffer;
  const std::string_view needle = call.args[0]->Text(context, needleBuffer);
  const std::string_view s = call.args[1]->Text(context, buffer);
  // An empty needle gives 0 rather than the 1 that find would give. AT("lo", "hello") finds index
  // 3 and returns the 1-based position 4.
  const size_t found = needle.empty() ? std::string_view::npos : s.find(needle);
  return Computed(found == std::string_view::npos ? 0.0 : static_cast<double>(found + 1), 0);
}

// A text of `length` bytes to be built: 0 for a count below 1, an error past the limit.
size_t BuildLength(const Call& call, size_t i, const EvalContext& context) {
  // Whole caps the count at a billion, and CheckLength sees the length before any memory is taken
  // for it.
  const int64_t length = call.Whole(i, context);
  if (length <= 0) return 0;
  CheckLength(context, call.offset, static_cast<size_t>(length));
  return static_cast<size_t>(length);
}

std::string_view Space(const Call& call, const EvalContext& context, std::string& buffer) {
  buffer.assign(BuildLength(call, 0, context), ' ');
  return buffer;
}

std::string_view Replicate(const Call& call, const EvalContext& context, std::string& buffer) {
  // The piece is copied out because its view may point into buffer, which clear and += below
  // overwrite.
  const std::string piece(call.args[0]->Text(context, buffer));
  const int64_t times = std::max<int64_t>(0, call.Whole(1, context));
  buffer.clear();
  if (piece.empty()) return buffer;  // any count of nothing, without counting up to a billion
  // The full length is checked once before the loop; times is at most a billion, so the product of
  // a piece size and times does not wrap a 64-bit size_t.
  CheckLength(context, call.offset, piece.size() * static_cast<size_t>(times));
  for (int64_t k = 0; k < times; ++k) buffer += piece;
  return buffer;
}

// PADR/PADL/PADC(s, n[, fill]): a longer text is cut to its first n bytes.
template <int kLeftShare>  // of the padding, in halves: 0 PADR, 1 PADC, 2 PADL
std::string_view Pad(const Call& call, const EvalContext& context, std::string& buffer) {
  // The fill is the first byte of the third argument, read through its own fillBuffer so that
  // buffer stays free for s. An empty or missing fill keeps the blank.
  char fill = ' ';
  if (call.Has(2)) {
    std::string fillBuffer;
    const std::string_view f = call.args[2]->Text(context, fillBuffer);
    if (!f.empty()) fill = f.front();
  }
  // The length is taken before s is read, and a length of 0 or less gives "" through the cut
  // below.
  const size_t length = BuildLength(call, 1, context);
  const std::string_view s = call.args[0]->Text(context, buffer);
  if (s.size() >= length) return s.substr(0, length);
  const size_t padding = length - s.size();
  // The left share is in halves of the padding. For PADC("ab", 7) the padding is 5, two bytes go
  // before and three after, giving "  ab   ". PADR puts none before and PADL puts all five before.
  const size_t before = padding * kLeftShare / 2;
  Own(s, buffer).insert(0, before, fill).append(padding - before, fill);
  return buffer;
}

// --- numbers --------------------------------------------------------------------------------

// VAL() reads leading blanks, a sign, digits with one point, and stops at anything else:
// VAL("12abc") is 12, VAL("abc") is 0. The decimals are those written.
Number Val(const Call& call, const EvalContext& context) {
  std::string buffer;
  const std::string_view s = call.args[0]->Text(context, buffer);
  // If the text is all blanks, find_first_not_of gives npos, and the min turns it into the end of
  // the text, so nothing is read.
  const size_t start = std::min(s.find_first_not_of(' '), s.size());
  size_t end = start;
  auto digits = [&] {
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
  };
  // Trace "  -12.50x": start is 2, the sign is taken, the digits run to the point, the second run
  // reads "50", and end stops at 'x'. The text passed on is "-12.50" with 2 decimals, while "12."
  // gives 0 decimals.
  if (end < s.size() && (s[end] == '-' || s[end] == '+')) ++end;
  digits();
  int decimals = 0;
  if (end < s.size() && s[end] == '.') {
    const size_t point = end++;
    digits();
    decimals = static_cast<int>(end - point - 1);
  }
  return Computed(NumberOf(s.substr(start, end - start)), decimals);
}

// STR(n[, width[, decimals]]): without a width, the number's own width and decimals; with a
// width alone, no decimals; a width below 1 means 10.
std::string_view Str(const Call& call, const EvalContext& context, std::string& buffer) {
  const Number n = call.args[0]->Numeric(context);
  // STR(n) keeps n's own width and decimals. STR(n, 8) gives width 8 and 0 decimals, STR(n, 0)
  // gives width 10, and STR(n, 8, -1) gives 0 decimals.
  int64_t width = n.width;
  int64_t decimals = n.decimals;
  if (call.Has(1)) {
    width = call.Whole(1, context);
    if (width < 1) width = 10;
    decimals = call.Has(2) ? std::max<int64_t>(0, call.Whole(2, context)) : 0;
  }
  // Width is at most a billion after Whole and is checked before the number is formatted.
  CheckLength(context, call.offset, static_cast<size_t>(width));
  decimals = std::min(decimals, width);  // more would not fit anyway
  buffer = FormatNumber(n.value, static_cast<int>(width), static_cast<int>(decimals));
  return buffer;
}

// STRZERO(): STR() with zeros for the leading blanks, the minus sign first.
std::string_view StrZero(const Call& call, const EvalContext& context, std::string& buffer) {
  // Str fills buffer, which is then rewritten in place. "   -5" has its sign at index 3; the sign
  // is erased, put first as "-   5", and the blanks after it become zeros, giving "-0005". "  42"
  // becomes "0042". Either way the width stays that of STR().
  Str(call, context, buffer);
  const size_t digits = std::min(buffer.find_first_not_of(' '), buffer.size());
  if (digits < buffer.size() && buffer[digits] == '-') {
    buffer.erase(digits, 1);
    buffer.insert(0, "-");
    std::replace(buffer.begin() + 1, buffer.end(), ' ', '0');
    return buffer;
  }
  std::replace(buffer.begin(), buffer.end(), ' ', '0');
  return buffer;
}

Number Abs(const Call& call, const EvalContext& context) {
  Number n = call.args[0]->Numeric(context);
  // Only the value changes, so the width and decimals of the argument carry over.
  n.value = std::fabs(n.value);
  return n;
}

Number Int(const Call& call, const EvalContext& context) {
  // std::trunc cuts toward zero, so INT(-2.7) is -2 and INT(2.7) is 2, with no decimals.
  return Computed(std::trunc(call.args[0]->Numeric(context).value), 0);
}

// ROUND(n, places): half away from zero; negative places round to tens, hundreds, …
Number Round(const Call& call, const EvalContext& context) {
  const double value = call.args[0]->Numeric(context).value;
  // Places are clamped to ±300 so the power of ten stays within double range.
  const auto places = static_cast<int>(std::clamp<int64_t>(call.Whole(1, context), -300, 300));
  const double scale = std::pow(10.0, places);
  const double rounded =
      places >= 0 ? RoundDecimal(value, places) : std::round(value * scale) / scale;
  // A result that is not finite falls back to the unrounded value. The decimals are the places
  // asked for, or 0 when they are negative.
  return Computed(std::isfinite(rounded) ? rounded : value, std::max(places, 0));
}

// --- dates ----------------------------------------------------------------------------------

std::string_view Dtos(const Call& call, const EvalContext& context, std::string& buffer) {
  buffer = call.args[0]->DateValue(context).Dtos();
  return buffer;
}

void AppendTwoDigits(std::string& out, int value) {
  // Dividing by ten and then taking the remainder keeps only the last two digits, so 123 is
  // written as "23" and 7 as "07".
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

// DTOC(): dd.mm.yy, the payroll system's date format (the century is not shown).
std::string_view Dtoc(const Call& call, const EvalContext& context, std::string& buffer) {
  const Date date = call.args[0]->DateValue(context);
  buffer.clear();
  // The empty date gives eight characters with the points in place, the same width as a filled
  // date.
  if (date.IsEmpty()) return buffer = "  .  .  ";
  const YearMonthDay ymd = date.Ymd();
  AppendTwoDigits(buffer, ymd.day);
  buffer += '.';
  AppendTwoDigits(buffer, ymd.month);
  buffer += '.';
  // Only the last two digits of the year are written, so 2024 gives "24".
  AppendTwoDigits(buffer, ymd.year % 100);
  return buffer;
}

// CTOD("dd.mm.yy"): a two-digit year is 19yy (the century setting is off); blank, incomplete or
// impossible text gives the empty date.
Date Ctod(const Call& call, const EvalContext& context) {
  std::string buffer;
  // Each of the three parts is the next run of digits, and any other byte separates them, so
  // "5.3.24", "5/3/24" and "05 03 24" read alike. If the text ends before a part begins, the
  // result is the empty date.
  const std::string_view s = call.args[0]->Text(context, buffer);
  int parts[3] = {0, 0, 0};
  size_t i = 0;
  for (int& part : parts) {
    while (i < s.size() && (s[i] < '0' || s[i] > '9')) ++i;
    if (i == s.size()) return Date();
    // Each part is capped at 100000, so a long run of digits cannot overflow the int.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
      part = std::min(part * 10 + (s[i] - '0'), 100000);
  }
  // "5.3.24" gives day 5, month 3 and year 1924, while a year written with three or four digits is
  // used as it is.
  const int year = parts[2] < 100 ? 1900 + parts[2] : parts[2];
  return Date::FromYmd(year, parts[1], parts[0]);
}

Number Year(const Call& call, const EvalContext& context) {
  return {static_cast<double>(call.args[0]->DateValue(context).Ymd().year), 5, 0};
}

Number Month(const Call& call, const EvalContext& context) {
  return {static_cast<double>(call.args[0]->DateValue(context).Ymd().month), 3, 0};
}

Number Day(const Call& call, const EvalContext& context) {
  return {static_cast<double>(call.args[0]->DateValue(context).Ymd().day), 3, 0};
}

// --- any type -------------------------------------------------------------------------------

bool Empty(const Call& call, const EvalContext& context) {
  // Text counts as empty when it holds only blanks, tabs, CRs and LFs; a number when it is 0; a
  // date when it is the empty date. A logical is empty when it is false, which the shared return
  // below handles once the switch breaks.
  const Expression::Node& arg = *call.args[0];
  switch (arg.type) {
    case ValueType::Character: {
      std::string buffer;
      return arg.Text(context, buffer).find_first_not_of(" \t\r\n") == std::string_view::npos;
    }
    case ValueType::Numeric:
      return arg.Numeric(context).value == 0;
    case ValueType::Date:
      return arg.DateValue(context).IsEmpty();
    case ValueType::Logical:
      break;
  }
  return !arg.Logical(context);
}

// IIF(condition, a, b) evaluates only the branch it returns.
const Expression::Node& Chosen(const Call& call, const EvalContext& context) {
  // The condition is evaluated once, and then only the chosen node is evaluated, so the other
  // branch never runs for that record.
  return *call.args[call.args[0]->Logical(context) ? 1 : 2];
}

// IIF and IF share these four, one per result type, and CheckCall gives the call the type its two
// branches share.
bool IifLogical(const Call& call, const EvalContext& context) {
  return Chosen(call, context).Logical(context);
}
Number IifNumeric(const Call& call, const EvalContext& context) {
  return Chosen(call, context).Numeric(context);
}
Date IifDate(const Call& call, const EvalContext& context) {
  return Chosen(call, context).DateValue(context);
}
std::string_view IifText(const Call& call, const EvalContext& context, std::string& buffer) {
  return Chosen(call, context).Text(context, buffer);
}

template <bool kMax>
Number ExtremeNumber(const Call& call, const EvalContext& context) {
  const Number a = call.args[0]->Numeric(context);
  const Number b = call.args[1]->Numeric(context);
  // When the two are equal the first argument is returned. Since the whole Number is returned, its
  // width and decimals go with it.
  return (kMax ? b.value > a.value : b.value < a.value) ? b : a;
}

template <bool kMax>
Date ExtremeDate(const Call& call, const EvalContext& context) {
  const Date a = call.args[0]->DateValue(context);
  const Date b = call.args[1]->DateValue(context);
  return (kMax ? b > a : b < a) ? b : a;
}

// Each name is found by a linear scan in FindBuiltin. In a signature, "=:LAA" asks for a logical
// and then two arguments of one type, which becomes the result type. Each entry fills the pointers
// its result types can reach: MAX and MIN limit A to N and D through anyOf, the only pointers they
// set, while EMPTY accepts all four types.
constexpr Builtin kBuiltins[] = {
    {.name = "RECNO", .signature = "N:", .numeric = RecNo},
    {.name = "DELETED", .signature = "L:", .logical = Deleted},
    {.name = "UPPER", .signature = "C:C", .text = ChangeCase<platform::Cp866Upper>},
    {.name = "LOWER", .signature = "C:C", .text = ChangeCase<platform::Cp866Lower>},
    {.name = "TRIM", .signature = "C:C", .text = RTrim},
    {.name = "RTRIM", .signature = "C:C", .text = RTrim},
    {.name = "LTRIM", .signature = "C:C", .text = LTrim},
    {.name = "ALLTRIM", .signature = "C:C", .text = AllTrim},
    {.name = "SUBSTR", .signature = "C:CNn", .text = Substr},
    {.name = "LEFT", .signature = "C:CN", .text = Left},
    {.name = "RIGHT", .signature = "C:CN", .text = Right},
    {.name = "LEN", .signature = "N:C", .numeric = Len},
    {.name = "AT", .signature = "N:CC", .numeric = At},
    {.name = "SPACE", .signature = "C:N", .text = Space},
    {.name = "REPLICATE", .signature = "C:CN", .text = Replicate},
    {.name = "PADR", .signature = "C:CNc", .text = Pad<0>},
    {.name = "PADC", .signature = "C:CNc", .text = Pad<1>},
    {.name = "PADL", .signature = "C:CNc", .text = Pad<2>},
    {.name = "VAL", .signature = "N:C", .numeric = Val},
    {.name = "STR", .signature = "C:Nnn", .text = Str},
    {.name = "STRZERO", .signature = "C:Nnn", .text = StrZero},
    {.name = "ABS", .signature = "N:N", .numeric = Abs},
    {.name = "INT", .signature = "N:N", .numeric = Int},
    {.name = "ROUND", .signature = "N:NN", .numeric = Round},
    {.name = "DTOS", .signature = "C:D", .text = Dtos},
    {.name = "DTOC", .signature = "C:D", .text = Dtoc},
    {.name = "CTOD", .signature = "D:C", .date = Ctod},
    {.name = "YEAR", .signature = "N:D", .numeric = Year},
    {.name = "MONTH", .signature = "N:D", .numeric = Month},
    {.name = "DAY", .signature = "N:D", .numeric = Day},
    {.name = "EMPTY", .signature = "L:A", .logical = Empty},
    {.name = "IIF",
     .signature = "=:LAA",
     .logical = IifLogical,
     .numeric = IifNumeric,
     .date = IifDate,
     .text = IifText},
    {.name = "IF",
     .signature = "=:LAA",
     .logical = IifLogical,
     .numeric = IifNumeric,
     .date = IifDate,
     .text = IifText},
    {.name = "MAX",
     .signature = "=:AA",
     .numeric = ExtremeNumber<true>,
     .date = ExtremeDate<true>,
     .anyOf = "ND"},
    {.name = "MIN",
     .signature = "=:AA",
     .numeric = ExtremeNumber<false>,
     .date = ExtremeDate<false>,
     .anyOf = "ND"},
};

// LetterOf turns a type into its signature letter so CheckCall can look it up in anyOf.
char LetterOf(ValueType type) {
  switch (type) {
    case ValueType::Character:
      return 'C';
    case ValueType::Numeric:
      return 'N';
    case ValueType::Date:
      return 'D';
    case ValueType::Logical:
      break;
  }
  return 'L';
}

ValueType TypeOfLetter(char letter) {
  // The letter is upper-cased so that the lower-case letters of optional arguments map too. Any
  // letter other than C, N or D, including 'L', gives Logical; CheckCall handles 'A' and '='
  // before they could reach here.
  switch (platform::Cp866Upper(letter)) {
    case 'C':
      return ValueType::Character;
    case 'N':
      return ValueType::Numeric;
    case 'D':
      return ValueType::Date;
    default:
      return ValueType::Logical;
  }
}

const Builtin* FindBuiltin(std::string_view name) {
  for (const Builtin& builtin : kBuiltins) {
    // The names in the table are written in upper case, so only the call's name is upper-cased.
    // The sizes are compared first, so std::equal never reads past the table name.
    const bool same = builtin.name.size() == name.size() &&
                      std::equal(name.begin(), name.end(), builtin.name.begin(),
                                 [](char a, char b) { return platform::Cp866Upper(a) == b; });
    if (same) return &builtin;
  }
  return nullptr;
}

std::string MessagePrefix(const Builtin& fn) {
  // Each message begins with the function's name followed by "()".
  return "функция " + std::string(fn.name) + "(): ";
}

void CheckCount(const Builtin& fn, size_t given, size_t offset, std::string_view text) {
  // The parameters follow the two bytes of result letter and colon. Required ones are the
  // upper-case letters and optional ones the rest: SUBSTR's "CNn" allows 2 to 3 arguments, and
  // RECNO's "" allows none.
  const std::string_view params = fn.signature.substr(2);
  const auto required = static_cast<size_t>(
      std::count_if(params.begin(), params.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
  if (given >= required && given <= params.size()) return;
  // The message names one count when no argument is optional, otherwise the range from required to
  // all.
  const std::string wanted = required == params.size() ? std::to_string(required)
                                                       : "от " + std::to_string(required) + " до " +
                                                             std::to_string(params.size());
  Fail(text, offset,
       MessagePrefix(fn) + "число аргументов должно быть " + wanted + ", а не " +
           std::to_string(given));
}

// Checks a call's arguments against the signature; returns the call's type.
ValueType CheckCall(const Builtin& fn, const std::vector<NodePtr>& args, size_t offset,
                    std::string_view text) {
  // The count is checked first, so signature[2 + i] below stays inside the signature for every
  // given argument.
  CheckCount(fn, args.size(), offset, text);
  std::optional<ValueType> shared;
  for (size_t i = 0; i < args.size(); ++i) {
    const ValueType actual = args[i]->type;
    const char param = fn.signature[2 + i];
    const std::string which = MessagePrefix(fn) + "аргумент " + std::to_string(i + 1);
    // A fixed letter must match exactly. The first A argument must be of a type in anyOf and then
    // sets shared. Every later A argument must equal shared, which was already checked against
    // anyOf.
    if (platform::Cp866Upper(param) != 'A') {
      const ValueType wanted = TypeOfLetter(param);
      if (actual != wanted)
        Fail(text, offset,
             which + " должен иметь тип «" + RussianTypeName(wanted) + "», а не «" +
                 RussianTypeName(actual) + "»");
    } else if (shared && actual != *shared) {
      Fail(text, offset,
           which + " должен иметь тот же тип, что и предыдущий («" + RussianTypeName(*shared) +
               "»), а не «" + RussianTypeName(actual) + "»");
    } else if (fn.anyOf.find(LetterOf(actual)) == std::string_view::npos) {
      Fail(text, offset, which + " не может иметь тип «" + RussianTypeName(actual) + "»");
    } else {
      shared = actual;
    }
  }
  // "=" is used only in signatures whose A arguments are all required, so once the checks pass,
  // shared holds a value here.
  return fn.signature[0] == '=' ? *shared : TypeOfLetter(fn.signature[0]);
}

}  // namespace

NodePtr MakeCall(std::string_view name, std::vector<NodePtr> args, size_t offset,
                 std::string_view text) {
  // An unknown name gives null rather than an error, leaving that case to the caller. A known name
  // has its arguments checked, through Fail, before any node is built.
  const Builtin* fn = FindBuiltin(name);
  if (!fn) return nullptr;
  const ValueType type = CheckCall(*fn, args, offset, text);
  auto call = std::make_unique<Call>(*fn, type, offset);
  // The arguments move into the node after construction, since Call's constructor takes only the
  // table entry, the type and the offset.
  call->args = std::move(args);
  return Seal(std::move(call), text);
}

}  // namespace xbase
