#include "data/card_accounts.h"

#include <array>
#include <functional>

#include "data/lookups.h"

namespace data {
namespace {

// Opens EXT_SPIS.DBF, stands on the current employee's bank details and hands them to `read`;
// the table is closed again afterwards, whatever happened. Empty when there are no details.
std::string ReadBankDetails(CatalogTable& extSpis, const xbase::Table& spis,
                            const std::function<std::string(const xbase::Table&)>& read) {
  CloseAfterwards closing(extSpis, &CatalogTable::EndLookup);
  extSpis.OpenForLookup();
  if (!extSpis->Seek(UnicKey(spis))) return {};
  return read(extSpis.Table());
}

std::string FieldOf(CatalogTable& extSpis, const xbase::Table& spis, const char* field) {
  return ReadBankDetails(extSpis, spis, [field](const xbase::Table& t) { return t.Text(field); });
}

struct BankPlace {
  const char* bik;
  const char* account;
};

// The employee's three banks in the order they are compared.
constexpr std::array<BankPlace, 3> kBankPlaces{{
    {"BIK_1", "BNK_SCHET"},
    {"BIK_2", "CARD_2"},
    {"BIK_3", "CARD_3"},
}};

}  // namespace

std::string GetCardNumber(CatalogTable& extSpis, const xbase::Table& spis) {
  return FieldOf(extSpis, spis, "BNK_CARD");
}

std::string GetCardAccount(CatalogTable& extSpis, const xbase::Table& spis) {
  return FieldOf(extSpis, spis, "BNK_SCHET");
}

std::string SelectCardAccount(CatalogTable& extSpis, const xbase::Table& spis,
                              const settings::SettingsFile& iniFirm) {
  if (iniFirm.Read(settings::kCardChoice) == 0) return GetCardAccount(extSpis, spis);
  const std::string bikMan = iniFirm.Read(settings::kCardBankOfAccounts);
  return ReadBankDetails(extSpis, spis, [&bikMan](const xbase::Table& t) {
    for (const BankPlace& place : kBankPlaces)
      if (t.Text(place.bik) == bikMan) return t.Text(place.account);
    return std::string();
  });
}

}  // namespace data
