/*
 * Lists the catalogue's constexpr settings as flat entries, each a key with its default as text,
 * for checks over the whole catalogue. It also names the files and sections as they are spelled on
 * disk. There is one EntryOf specialisation per kind of default. kEntries is built from them once,
 * in the listed order, and Entries exposes it as a span.
 */
#include "settings/catalogue.h"

#include <array>

namespace settings {
namespace {

// The primary template is declared only. A Setting with any other default type has no definition,
// so using EntryOf with it fails at link time.
template <class Default>
Entry EntryOf(const Setting<Default>& setting);

template <>
Entry EntryOf(const Text& setting) {
  if (!setting.whenAbsent) return {setting.key, std::nullopt};
  // The program folder is not known here, so it is written as the marker "<ProgramDir>".
  // SettingsFile::Read substitutes Names::programDir for the same case.
  if (setting.whenAbsent->isProgramDir) return {setting.key, "<ProgramDir>"};
  return {setting.key, std::string(setting.whenAbsent->text)};
}

template <>
Entry EntryOf(const Integer& setting) {
  if (!setting.whenAbsent) return {setting.key, std::nullopt};
  // Integers and day numbers become decimal text: kRunMonth gives "12" and kRegisterDateOfForms
  // gives "1".
  return {setting.key, std::to_string(*setting.whenAbsent)};
}

template <>
Entry EntryOf(const Flag& setting) {
  if (!setting.whenAbsent) return {setting.key, std::nullopt};
  // kViewerChosen gives "1" and kFirstHalfOnly gives "0". kOneShopChosen has no default and so
  // gives none.
  return {setting.key, *setting.whenAbsent ? "1" : "0"};
}

// Entries made with Also share the key of their original, so a key can appear more than once with
// different defaults, for example iLastMes with "12" and with "1".
const std::array kEntries{
    EntryOf(kListChoice),         EntryOf(kChosenShop),       EntryOf(kListFilter),
    EntryOf(kOneShopChosen),      EntryOf(kRegisterDate),     EntryOf(kRegisterDateOfForms),
    EntryOf(kRunMonth),           EntryOf(kRunMonthOfWrits),  EntryOf(kFirstMonth),
    EntryOf(kCalculationMonth),   EntryOf(kViewerChosen),     EntryOf(kRegisterNumber),
    EntryOf(kPayOrderNumber),     EntryOf(kPayOrderDate),     EntryOf(kFileNameField),
    EntryOf(kBankFolder),         EntryOf(kWritIncomeKind),   EntryOf(kWritKind),
    EntryOf(kDepositKind),        EntryOf(kCardChoice),       EntryOf(kCardBank),
    EntryOf(kCardBankOfAccounts), EntryOf(kContractCode),     EntryOf(kContractCodeOfDocuments),
    EntryOf(kBankOffice),         EntryOf(kBranchCode),       EntryOf(kBankBik),
    EntryOf(kBranchName),         EntryOf(kBranchNameShort),  EntryOf(kContractDate),
    EntryOf(kCompanyAccount),     EntryOf(kAmountsChoice),    EntryOf(kAmountsKind),
    EntryOf(kAmountsKindName),    EntryOf(kFirstHalfOnly),    EntryOf(kPayOrderFlag),
    EntryOf(kGroupOfKinds),       EntryOf(kHeadSurname),      EntryOf(kHeadName),
    EntryOf(kHeadPatronymic),     EntryOf(kAccountantPhone),  EntryOf(kAccountantPhoneOfDocuments),
    EntryOf(kRegistrationNumber), EntryOf(kReportYearOffset), EntryOf(kDialogFont),
    EntryOf(kScaleFactor),        EntryOf(kFirstSkinChoice),  EntryOf(kSkinNumber),
    EntryOf(kCompanyFolder),
};

}  // namespace

std::string_view FileNameOf(File file) {
  return file == File::kMyOrg ? "MYORG.INI" : "MORVA.INI";
}

std::string SectionName(Section section, std::string_view bankKey) {
  switch (section) {
    case Section::kMain:
      return "Main";
    case Section::kBank:
      return "Bank";
    case Section::kBankOwn:
      // With the catalogue's bank key "Sber" this gives "BankSber".
      return "Bank" + std::string(bankKey);
    case Section::kVedom:
      return "Vedom";
    case Section::kFirma:
      return "Firma";
    case Section::kKadr:
      return "Kadr";
    case Section::kSkin:
      return "Skin";
  }
  // Reached only for a value outside the enumerators; the section name is then empty.
  return {};
}

std::span<const Entry> Entries() {
  return kEntries;
}

}  // namespace settings
