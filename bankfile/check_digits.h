// The check digits by which a bank tells a mistyped number from a real one: the control key of a
// Russian bank account, tied to the BIK of the bank that keeps it, and the check digits of a
// taxpayer number (INN).
#pragma once

#include <optional>
#include <string_view>

namespace bankfile {

// Nine digits, not all of them zero.
bool IsBik(std::string_view bik);
// Twenty digits.
bool IsAccountNumber(std::string_view account);

// The control key (the ninth digit) that the twenty-digit account must carry at the bank of that
// BIK; nothing when either is not of its form. The bank's conditional number (the BIK's last three
// digits, or "0" and the fifth and sixth digits for a division of the Bank of Russia) and the
// account, the key taken as 0, are weighted 7, 1, 3 in turn; the key is three times the last digit
// of the sum of the products' last digits, taken modulo 10.
std::optional<char> AccountControlKey(std::string_view account, std::string_view bik);
// The account carries the control key of the bank of that BIK.
bool HasAccountControlKey(std::string_view account, std::string_view bik);

// The check digits that end a taxpayer number of 10 digits (an organisation: one digit) or 12 (a
// person: two); nothing for another length or a character that is not a digit. Only the digits
// before the check digits are read.
std::optional<std::string> InnCheckDigits(std::string_view inn);
// Ten or twelve digits ending in their check digits.
bool HasInnCheckDigits(std::string_view inn);

}  // namespace bankfile
