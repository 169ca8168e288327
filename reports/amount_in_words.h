// An amount of money in Russian words, as the register of amounts prints its totals: the roubles in
// words, the kopecks in figures ("Сто двадцать три руб. 45 коп.").
#pragma once

#include <string>
#include <string_view>

#include "common/money.h"

namespace reports {

// The form of a counted word that agrees with the number text: `one` after 1, 21, 31 …, `few`
// after 2–4, 22–24 …, `many` otherwise (11–14 included). Only the last two characters count; text
// that is not a number there takes `many`.
std::string WordForm(std::string_view number, std::string_view one, std::string_view few,
                     std::string_view many);

// The whole number given by its decimal digits (no sign; leading zeros allowed, up to 27 digits) in
// words, first letter upper case: "Двадцать одна тысяча", "Ноль". Raises std::invalid_argument
// for an empty or longer text or one with anything but digits.
std::string NumberInWords(std::string_view digits);

// The amount without its sign: roubles in words, "руб. ", kopecks as two figures, " коп.";
// fractions of a kopeck are dropped. Any Money value, the extremes included.
std::string MoneyInWords(common::Money amount);

}  // namespace reports
