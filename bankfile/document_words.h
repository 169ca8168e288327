// Words that the exchange documents share with whoever reads them: the texts that stand in a
// document where a value was not known when it was made.
#pragma once

#include <string_view>

#include "settings/catalogue.h"

namespace bankfile {

// Written in place of a card account that the employee's bank details do not hold.
inline constexpr std::string_view kNoAccount = "Не указан № для БИК";
// The contract number of a company without one: what the documents read when none is kept.
inline constexpr std::string_view kNoContractNumber =
    settings::kContractCodeOfDocuments.whenAbsent->text;
// An empty date, day 0 of the settings' day numbers.
inline constexpr std::string_view kNoDate = "1899-12-30";

}  // namespace bankfile
