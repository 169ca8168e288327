#include "bankfile/check_digits.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace bankfile {
namespace {

constexpr size_t kBikLength = 9;
constexpr size_t kAccountLength = 20;
constexpr size_t kKeyPosition = 8;  // the ninth digit of the account

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Digit(char c) {
  return c - '0';
}

// The three digits that stand for the bank in the key: the conditional number of a credit
// institution (the BIK's last three digits, 050 to 999), or of a division of the Bank of Russia,
// whose BIK ends in 000 to 049: "0" and the BIK's fifth and sixth digits.
std::array<char, 3> ConditionalNumber(std::string_view bik) {
  const std::string_view last = bik.substr(kBikLength - 3);
  if (last < "050") return {'0', bik[4], bik[5]};
  return {last[0], last[1], last[2]};
}

// The weighted sum of a number's digits modulo 11, the weights aligned to its last digit.
int WeightedModEleven(std::string_view digits, std::span<const int> weights) {
  int sum = 0;
  const size_t offset = weights.size() - digits.size();
  for (size_t i = 0; i < digits.size(); ++i) sum += Digit(digits[i]) * weights[offset + i];
  return sum % 11 % 10;
}

constexpr std::array<int, 11> kInnWeights = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};

char InnDigit(std::string_view digits) {
  return static_cast<char>('0' + WeightedModEleven(digits, kInnWeights));
}

}  // namespace

bool IsBik(std::string_view bik) {
  return bik.size() == kBikLength && AllDigits(bik) &&
         bik.find_first_not_of('0') != std::string_view::npos;
}

bool IsAccountNumber(std::string_view account) {
  return account.size() == kAccountLength && AllDigits(account);
}

std::optional<char> AccountControlKey(std::string_view account, std::string_view bik) {
  if (!IsAccountNumber(account) || !IsBik(bik)) return std::nullopt;
  // The bank's three digits and the account's twenty, its key taken as zero; an account checked
  // for each of hundreds of thousands of employees, so no string is made of them.
  static constexpr std::array<int, 3> kWeights = {7, 1, 3};
  const std::array<char, 3> bank = ConditionalNumber(bik);
  int sum = 0;
  for (size_t i = 0; i < bank.size() + kAccountLength; ++i) {
    const size_t at = i - bank.size();
    const char digit = i < bank.size() ? bank[i] : at == kKeyPosition ? '0' : account[at];
    sum += Digit(digit) * kWeights[i % 3] % 10;
  }
  return static_cast<char>('0' + sum % 10 * 3 % 10);
}

bool HasAccountControlKey(std::string_view account, std::string_view bik) {
  const std::optional<char> key = AccountControlKey(account, bik);
  return key && account[kKeyPosition] == *key;
}

std::optional<std::string> InnCheckDigits(std::string_view inn) {
  if (!AllDigits(inn)) return std::nullopt;
  if (inn.size() == 10) return std::string(1, InnDigit(inn.substr(0, 9)));
  if (inn.size() != 12) return std::nullopt;
  const char first = InnDigit(inn.substr(0, 10));
  const char second = InnDigit(std::string(inn.substr(0, 10)) + first);
  return std::string{first, second};
}

bool HasInnCheckDigits(std::string_view inn) {
  const std::optional<std::string> digits = InnCheckDigits(inn);
  return digits && inn.ends_with(*digits);
}

}  // namespace bankfile
