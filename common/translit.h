// Cyrillic names in Latin letters, for the embossed name on a bank card.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Every Cyrillic letter of the Russian alphabet replaced by its Latin text (Щ gives Shch, Ё gives
// Yo, Ь and Ъ give nothing); every other character copied unchanged. At most a short text.
std::string Translit(std::string_view text);

}  // namespace common
