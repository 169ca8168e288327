#include "reports/amount_in_words.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "common/text.h"
#include "platform/utf8.h"

namespace reports {

namespace {

using Words = std::array<std::string_view, 10>;

// Words by digit; every word ends in one blank, an empty one writes nothing.
constexpr Words kHundreds{"",         "сто ",      "двести ",  "триста ",    "четыреста ",
                          "пятьсот ", "шестьсот ", "семьсот ", "восемьсот ", "девятьсот "};
constexpr Words kTens{"",
                      "",
                      "двадцать ",
                      "тридцать ",
                      "сорок ",
                      "пятьдесят ",
                      "шестьдесят ",
                      "семьдесят ",
                      "восемьдесят ",
                      "девяносто "};
// By the units digit that follows a tens digit 1.
constexpr Words kTeens{"десять ",       "одиннадцать ", "двенадцать ",  "тринадцать ",
                       "четырнадцать ", "пятнадцать ",  "шестнадцать ", "семнадцать ",
                       "восемнадцать ", "девятнадцать "};
// "тысяча" is feminine, every other counted word masculine.
constexpr Words kUnitsFeminine{"",      "одна ",  "две ",  "три ",    "четыре ",
                               "пять ", "шесть ", "семь ", "восемь ", "девять "};
constexpr Words kUnitsMasculine{"",      "один ",  "два ",  "три ",    "четыре ",
                                "пять ", "шесть ", "семь ", "восемь ", "девять "};

struct ScaleWord {
  std::string_view one;
  std::string_view few;
  std::string_view many;
};

// By group, from the thousands up: the group whose units digit has 3 × (i + 1) digits after it.
constexpr std::array<ScaleWord, 8> kScaleWords{{
    {"тысяча ", "тысячи ", "тысяч "},
    {"миллион ", "миллиона ", "миллионов "},
    {"миллиард ", "миллиарда ", "миллиардов "},
    {"триллион ", "триллиона ", "триллионов "},
    {"квадриллион ", "квадриллиона ", "квадриллионов "},
    {"квинтиллион ", "квинтиллиона ", "квинтиллионов "},
    {"секстиллион ", "секстиллиона ", "секстиллионов "},
    {"септиллион ", "септиллиона ", "септиллионов "},
}};

// Digits of the longest number the scale words can name: the hundreds of septillions.
constexpr size_t kMaxDigits = 3 * (kScaleWords.size() + 1);

void RequireDigits(std::string_view digits) {
  bool allDigits = digits.find_first_not_of("0123456789") == std::string_view::npos;
  if (digits.empty() || digits.size() > kMaxDigits || !allDigits)
    throw std::invalid_argument("Не число для записи прописью: \"" + std::string(digits) + "\"");
}

std::string_view TrimBlanks(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::string CapitalizeFirst(std::string_view text) {
  size_t next = 0;
  char32_t first = 0;
  if (!platform::DecodeUtf8(text, next, first)) return std::string(text);
  std::string result;
  platform::AppendUtf8(result, platform::UpperLetter(first));
  return result.append(text.substr(next));
}

// The scale word closing a group: `unitsDigit` as written (0 after a teen) picks the form.
std::string ScaleWordFor(size_t digitsToEnd, int unitsDigit) {
  const ScaleWord& word = kScaleWords[digitsToEnd / 3 - 1];
  return common::WordForm(std::to_string(unitsDigit), word.one, word.few, word.many);
}

// Without the sign; the lowest Money has no positive counterpart in int64.
uint64_t Magnitude(int64_t value) {
  return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

}  // namespace

std::string NumberInWords(std::string_view digits) {
  RequireDigits(digits);
  std::string words;
  int nonZeroInGroup = 0;
  bool afterTeen = false;
  for (size_t p = 0; p < digits.size(); ++p) {
    const size_t digitsToEnd = digits.size() - p;
    const int digit = afterTeen ? 0 : digits[p] - '0';
    afterTeen = false;
    if (digit > 0) ++nonZeroInGroup;
    switch (digitsToEnd % 3) {
      case 0:
        words += kHundreds[digit];
        break;
      case 2:
        afterTeen = digit == 1;
        words += afterTeen ? kTeens[digits[p + 1] - '0'] : kTens[digit];
        break;
      default:
        words += (digitsToEnd == 4 ? kUnitsFeminine : kUnitsMasculine)[digit];
        if (nonZeroInGroup > 0 && digitsToEnd > 1) words += ScaleWordFor(digitsToEnd, digit);
        nonZeroInGroup = 0;
    }
  }
  std::string_view trimmed = TrimBlanks(words);
  return CapitalizeFirst(trimmed.empty() ? std::string_view("ноль") : trimmed);
}

std::string MoneyInWords(common::Money money) {
  // Divided before the sign is dropped, so that the lowest Money has a magnitude too.
  const int64_t amount = money.TenThousandths();
  const uint64_t roubles = Magnitude(amount / common::Money::kPerRouble);
  const uint64_t kopecks =
      Magnitude(amount % common::Money::kPerRouble) / common::Money::kPerKopeck;
  const std::string kopeckText = (kopecks < 10 ? "0" : "") + std::to_string(kopecks);
  return NumberInWords(std::to_string(roubles)) + " руб. " + kopeckText + " коп.";
}

}  // namespace reports
