// An amount of money in Russian words, as the register of amounts prints its totals: the roubles in
// words, the kopecks in figures ("Сто двадцать три руб. 45 коп.").
#pragma once

#include <string>
#include <string_view>

#include "common/money.h"

namespace reports {

// The whole number given by its decimal digits (no sign; leading zeros allowed, up to 27 digits) in
// words, first letter upper case: "Двадцать одна тысяча", "Ноль". Raises std::invalid_argument
// for an empty or longer text or one with anything but digits.
std::string NumberInWords(std::string_view digits);

// The amount without its sign: roubles in words, "руб. ", kopecks as two figures, " коп.";
// fractions of a kopeck are dropped. Any Money value, the extremes included.
std::string MoneyInWords(common::Money amount);

}  // namespace reports
