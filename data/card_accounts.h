// The card number and the card account of the current employee at the bank of the run, from the
// employees' bank details EXT_SPIS.DBF (opened and closed again around every lookup; an unchanged
// table is taken up again instead of read anew, see CatalogTable::OpenForLookup).
#pragma once

#include <string>

#include "data/catalog_table.h"
#include "settings/settings_file.h"
#include "xbase/table.h"

namespace data {

// BNK_CARD of the current employee; empty when the employee has no bank details.
std::string GetCardNumber(CatalogTable& extSpis, const xbase::Table& spis);
// BNK_SCHET, the account at the employee's first bank; empty when there are no bank details.
std::string GetCardAccount(CatalogTable& extSpis, const xbase::Table& spis);
// With the card account choice 0 the account at the first bank; otherwise the account whose bank
// code (BIK_1, BIK_2, BIK_3, the first that matches) equals the chosen bank of the company
// settings, or empty when none does.
std::string SelectCardAccount(CatalogTable& extSpis, const xbase::Table& spis,
                              const settings::SettingsFile& iniFirm);

}  // namespace data
