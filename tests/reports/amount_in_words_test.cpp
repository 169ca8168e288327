// The amount in words of the register: numbers in words up to the septillions, and money with
// kopecks, signs and the extremes of Money.
#include "reports/amount_in_words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Digits go in as text, so numbers far beyond int64 can be named; leading zeros are dropped, as
// "007" shows.
TEST(NumberInWordsTest, SpellsNumbersWithTheirScaleWords) {
  struct Case {
    std::string digits, words;
  };
  // Thousands take the feminine forms of one and two, while the larger scales take the masculine.
  // A scale word's ending follows the count: 1 takes the bare form, 2–4 take "-а", and 5 and up,
  // including 11, take "-ов".
  const std::vector<Case> cases{
      {"0", "Ноль"},
      {"000", "Ноль"},
      {"007", "Семь"},
      {"1", "Один"},
      {"2", "Два"},
      {"10", "Десять"},
      {"19", "Девятнадцать"},
      {"101", "Сто один"},
      {"110", "Сто десять"},
      {"1000", "Одна тысяча"},
      {"2000", "Две тысячи"},
      {"12000", "Двенадцать тысяч"},
      {"22000", "Двадцать две тысячи"},
      {"10000", "Десять тысяч"},  // a group with only a tens digit
      {"100000", "Сто тысяч"},    // a group with only a hundreds digit
      {"1000001", "Один миллион один"},
      {"1000000000", "Один миллиард"},
      {"3000000000000", "Три триллиона"},
      {"5000000000000000", "Пять квадриллионов"},
      {"1000000000000000000", "Один квинтиллион"},
      {"2000000000000000000", "Два квинтиллиона"},
      {"5000000000000000000", "Пять квинтиллионов"},
      {"11000000000000000000", "Одиннадцать квинтиллионов"},
      {"1000000000000000000000", "Один секстиллион"},
      {"1000000000000000000000000", "Один септиллион"},
      {"999000000000000000000000000", "Девятьсот девяносто девять септиллионов"},
  };
  for (const Case& c : cases) EXPECT_EQ(reports::NumberInWords(c.digits), c.words) << c.digits;
}

TEST(NumberInWordsTest, RefusesWhatIsNotAWholeNumberItCanName) {
  // Anything other than plain digits is refused, including the empty text, a sign, a decimal
  // point, a leading space and a letter.
  for (const std::string& bad :
       std::vector<std::string>{"", "-1", "1.5", " 1", "12a", std::string(28, '1')})
    EXPECT_THROW(reports::NumberInWords(bad), std::invalid_argument) << bad;
  // 27 digits reach the septillions and still have words; 28 digits throw.
  EXPECT_NO_THROW(reports::NumberInWords(std::string(27, '9')));
}

// Money counts ten-thousandths of a rouble: 700 prints as 07 kopecks, and 1234500 as 123 roubles
// 45 kopecks.
constexpr int64_t kRouble = common::Money::kPerRouble;

TEST(MoneyInWordsTest, RoublesInWordsAndKopecksInFigures) {
  struct Case {
    int64_t amount;  // ten-thousandths
    std::string text;
  };
  // Kopecks are the ten-thousandths cut to two places, not rounded: 10050 prints 00 and 19999
  // prints 99. The sign is dropped, so -55000 reads as five roubles fifty and -1 as zero.
  const std::vector<Case> cases{
      {0, "Ноль руб. 00 коп."},
      {700, "Ноль руб. 07 коп."},
      {1 * kRouble, "Один руб. 00 коп."},
      {2 * kRouble, "Два руб. 00 коп."},
      {5 * kRouble, "Пять руб. 00 коп."},
      {11 * kRouble, "Одиннадцать руб. 00 коп."},
      {12 * kRouble, "Двенадцать руб. 00 коп."},
      {13 * kRouble, "Тринадцать руб. 00 коп."},
      {14 * kRouble, "Четырнадцать руб. 00 коп."},
      {21 * kRouble, "Двадцать один руб. 00 коп."},
      {40 * kRouble, "Сорок руб. 00 коп."},
      {101 * kRouble, "Сто один руб. 00 коп."},
      {1000 * kRouble, "Одна тысяча руб. 00 коп."},
      {2000 * kRouble, "Две тысячи руб. 00 коп."},
      {5000 * kRouble, "Пять тысяч руб. 00 коп."},
      {11000 * kRouble, "Одиннадцать тысяч руб. 00 коп."},
      {15000 * kRouble, "Пятнадцать тысяч руб. 00 коп."},
      {21000 * kRouble, "Двадцать одна тысяча руб. 00 коп."},
      {111111 * kRouble, "Сто одиннадцать тысяч сто одиннадцать руб. 00 коп."},
      {1000000 * kRouble, "Один миллион руб. 00 коп."},
      {1001000 * kRouble, "Один миллион одна тысяча руб. 00 коп."},
      {2000000 * kRouble, "Два миллиона руб. 00 коп."},
      {123456700, "Двенадцать тысяч триста сорок пять руб. 67 коп."},
      {1234500, "Сто двадцать три руб. 45 коп."},
      {-55000, "Пять руб. 50 коп."},
      {10050, "Один руб. 00 коп."},  // the half kopeck is dropped
      {19999, "Один руб. 99 коп."},
      {-1, "Ноль руб. 00 коп."},
      {2147483647 * kRouble,
       "Два миллиарда сто сорок семь миллионов четыреста восемьдесят три тысячи шестьсот сорок "
       "семь руб. 00 коп."},
      {2147483648 * kRouble,
       "Два миллиарда сто сорок семь миллионов четыреста восемьдесят три тысячи шестьсот сорок "
       "восемь руб. 00 коп."},
      {std::numeric_limits<int64_t>::max(),
       "Девятьсот двадцать два триллиона триста тридцать семь миллиардов двести три миллиона "
       "шестьсот восемьдесят пять тысяч четыреста семьдесят семь руб. 58 коп."},
      {std::numeric_limits<int64_t>::min(),
       "Девятьсот двадцать два триллиона триста тридцать семь миллиардов двести три миллиона "
       "шестьсот восемьдесят пять тысяч четыреста семьдесят семь руб. 58 коп."},
      {100000000000000 * kRouble, "Сто триллионов руб. 00 коп."},
  };
  // The amount is streamed into the failure message so a wrong case can be found in the table.
  for (const Case& c : cases)
    EXPECT_EQ(reports::MoneyInWords(common::Money::FromTenThousandths(c.amount)), c.text)
        << c.amount;
}

}  // namespace
