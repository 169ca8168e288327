/*
 * Turns values into display text. A number pattern holds up to three ';'-separated sections, for
 * positive, negative and zero amounts; digits are grouped by a no-break space, with a comma before
 * the decimals. Dates are day numbers from a fixed epoch, printed through runs of d, m and y.
 * FormatValue chooses by format kind and otherwise returns the value's plain text.
 */
#include "report_engine/display_format.h"

#include <QDate>
#include <array>
#include <vector>

namespace report {

namespace {

constexpr std::string_view kGroupSeparator = "\xC2\xA0";  // no-break space
constexpr char kDecimalSeparator = ',';

constexpr std::array<const char*, 12> kMonthsGenitive = {
    "января", "февраля", "марта",    "апреля",  "мая",    "июня",
    "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

// One section of a number pattern: literal text around the digit placeholders.
struct NumberSection {
  std::string prefix, suffix;
  bool grouped = false;
  int minWhole = 0;
  int minDecimals = 0;
  int maxDecimals = 0;
};

// Placeholders between the first and last '#' or '0' set the counts; the text outside them becomes
// prefix and suffix. Example: "#,##0.0#" gives grouped, minWhole 1, minDecimals 1, maxDecimals 2.
NumberSection ParseSection(const std::string& text) {
  NumberSection section;
  size_t first = text.find_first_of("#0");
  if (first == std::string::npos) {
    section.prefix = text;
    return section;
  }
  size_t last = text.find_last_of("#0");
  section.prefix = text.substr(0, first);
  section.suffix = text.substr(last + 1);
  bool afterPoint = false;
  for (size_t i = first; i <= last; ++i) {
    char c = text[i];
    if (c == '.') afterPoint = true;
    if (c == ',' && !afterPoint) section.grouped = true;
    if (c != '0' && c != '#') continue;
    if (afterPoint) {
      ++section.maxDecimals;
      if (c == '0') section.minDecimals = section.maxDecimals;
    } else if (c == '0') {
      ++section.minWhole;
    }
  }
  return section;
}

bool HasDigits(const std::string& text) {
  return text.find_first_of("#0") != std::string::npos;
}

std::string GroupDigits(const std::string& digits) {
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit that has a multiple of three digits to its right:
    // "1234567" becomes 1 234 567.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += kGroupSeparator;
    grouped += digits[i];
  }
  return grouped;
}

// The magnitude written by the section, already rounded to its decimals.
std::string WriteSection(const NumberSection& section, int64_t scaled) {
  int64_t unit = 1;
  for (int i = 0; i < section.maxDecimals; ++i) unit *= 10;
  // scaled is the magnitude times 10^maxDecimals: 123450 with two decimals gives the whole part
  // "1234" and the fraction "50".
  std::string whole = std::to_string(scaled / unit);
  // A zero whole part with no '0' placeholder is dropped, so "#.##" writes 0.5 as ",5".
  if (whole == "0" && section.minWhole == 0) whole.clear();
  if (static_cast<int>(whole.size()) < section.minWhole) {
    whole.insert(0, section.minWhole - whole.size(), '0');
  }
  std::string fraction;
  if (section.maxDecimals > 0) {
    fraction = std::to_string(scaled % unit);
    fraction.insert(0, section.maxDecimals - fraction.size(), '0');
  }
  // Trailing zeros beyond the required decimals go: with "0.0#", 250 gives "2,5".
  while (static_cast<int>(fraction.size()) > section.minDecimals && fraction.back() == '0') {
    fraction.pop_back();
  }
  std::string text = section.prefix + (section.grouped ? GroupDigits(whole) : whole);
  if (!fraction.empty()) text += kDecimalSeparator + fraction;
  return text + section.suffix;
}

std::vector<std::string> SplitSections(const std::string& pattern) {
  std::vector<std::string> sections;
  size_t start = 0;
  for (;;) {
    size_t end = pattern.find(';', start);
    sections.push_back(pattern.substr(start, end - start));
    if (end == std::string::npos) return sections;
    start = end + 1;
  }
}

bool DayNumberOfText(const std::string& text, int64_t& dayNumber) {
  QDate date = QDate::fromString(QString::fromStdString(text), "dd.MM.yyyy");
  if (!date.isValid()) return false;
  dayNumber = QDate(1899, 12, 30).daysTo(date);
  return true;
}

std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

std::string FormatNumber(common::Money amount, const std::string& pattern) {
  std::vector<std::string> sections = SplitSections(pattern);
  NumberSection positive = ParseSection(sections[0]);
  const common::Money magnitude = amount < common::Money() ? -amount : amount;
  int64_t scaled = RoundMoney(magnitude, positive.maxDecimals);
  // The zero section applies to anything that rounds to zero, negatives included; a zero section
  // without digits is printed literally.
  if (scaled == 0 && sections.size() >= 3) {
    if (!HasDigits(sections[2])) return sections[2];
    NumberSection zero = ParseSection(sections[2]);
    return WriteSection(zero, 0);
  }
  // With fewer than three sections, a negative that rounds to zero prints without a sign.
  if (amount >= common::Money() || scaled == 0) return WriteSection(positive, scaled);
  if (sections.size() >= 2) {
    NumberSection negative = ParseSection(sections[1]);
    // The negative section rounds with its own decimals and carries any sign in its literal text.
    return WriteSection(negative, RoundMoney(magnitude, negative.maxDecimals));
  }
  return "-" + WriteSection(positive, scaled);
}

bool FormatDate(int64_t dayNumber, const std::string& pattern, std::string& text) {
  if (dayNumber < -700000 || dayNumber > 3000000) return false;
  QDate date = QDate(1899, 12, 30).addDays(dayNumber);
  if (!date.isValid()) return false;
  text.clear();
  for (size_t i = 0; i < pattern.size();) {
    size_t run = 1;
    char c = pattern[i];
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    if (c == 'd') {
      text += run >= 2 ? TwoDigits(date.day()) : std::to_string(date.day());
    } else if (c == 'm') {
      if (run >= 3)
        text += kMonthsGenitive[date.month() - 1];
      else
        text += run == 2 ? TwoDigits(date.month()) : std::to_string(date.month());
    } else if (c == 'y') {
      text += run >= 3 ? std::to_string(date.year()) : TwoDigits(date.year() % 100);
    } else {
      text.append(run, c);
    }
    i += run;
  }
  return true;
}

std::string FormatValue(const Value& value, const DisplayFormat& format) {
  // Booleans are never formatted as numbers; text is parsed as money, and text that does not parse
  // falls through.
  if (format.kind == FormatKind::Number && value.Kind() != ValueKind::Boolean) {
    common::Money amount;
    if (value.IsNumber()) return FormatNumber(value.AsMoney(), format.pattern);
    if (ParseMoney(value.AsText(), amount)) return FormatNumber(amount, format.pattern);
  }
  if (format.kind == FormatKind::Date) {
    int64_t day = 0;
    bool known =
        value.IsNumber() ? (day = value.AsInteger(), true) : DayNumberOfText(value.AsText(), day);
    std::string text;
    if (known && FormatDate(day, format.pattern, text)) return text;
  }
  return value.AsText();
}

}  // namespace report
