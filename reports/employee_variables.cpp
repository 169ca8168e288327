/*
 * Fills the per-employee report variables each time the data link moves. It gathers them first in
 * a scratch store and then copies them into the shared store. When remembering is on, OnMove can
 * instead restore a packed copy kept by SPIS record number, so a second pass over the same
 * employee skips the payroll library and the card tables. FillEmployeeVariables collects the
 * amount, card, writ and, for the OPEN_BANK argument, address values, then derives the payable
 * fields from the amount.
 */
#include "reports/employee_variables.h"

#include "common/text.h"
#include "data/card_accounts.h"
#include "data/lookups.h"
#include "reports/amount_in_words.h"
#include "reports/header_variables.h"

namespace reports {
EmployeeVariables::EmployeeVariables(amounts::RunContext& context, std::string firstArgument,
                                     report::VariableStore& store,
                                     PassportAddressLine passportAddressLine)
    : context_(context),
      firstArgument_(std::move(firstArgument)),
      store_(store),
      passportAddressLine_(std::move(passportAddressLine)),
      amounts_(context) {}

void EmployeeVariables::Attach(report::DataLink& link) {
  // The hook captures this object, so the object must outlive the link's use of the hook.
  link.AddMoveHook([this] { OnMove(); });
}

void EmployeeVariables::RememberEmployees(bool on) {
  // The cache is emptied either way, so turning remembering on also starts fresh.
  remembering_ = on;
  remembered_.clear();
}

void EmployeeVariables::OnMove() {
  if (!remembering_) return FillEmployeeVariables();
  const uint32_t recNo = context_.tables.ApTSpis().Table().RecNo();
  if (auto found = remembered_.find(recNo); found != remembered_.end())
    return store_.SetAllPacked(found->second);
  FillEmployeeVariables();
}

void EmployeeVariables::FillEmployeeVariables() {
  const xbase::Table& spis = context_.tables.ApTSpis().Table();
  report::VariableStore row;
  // Runs before PeriodAmount asks the library for any sum.
  amounts_.PositionLibrary();
  const int month = context_.iniFirm.Read(settings::kRunMonth);
  // Someone hired after the chosen month is not asked for, and has nothing to be credited.
  const bool hired = month >= data::HireMonthInYear(spis, context_.reportYear);
  // An employee not yet hired gets a zero amount and, below, a zero writ deduction, so every
  // employee ends up with the same set of names.
  const common::Money amount = hired ? PeriodAmount(month, row) : common::Money();
  // Only a positive amount makes bViewMan true; NotViewMan below is tested against InHand instead.
  row.SetBoolean("bViewMan", amount > common::Money());
  // The account and card do not depend on the period; the re-issue list prints the account of
  // every employee, so it is set for those hired later too.
  SetCardVariables(row);
  if (!hired) SetWritVariables(common::Money(), row);
  if (firstArgument_ == "OPEN_BANK") SetAddressVariables(row);
  const common::Money inHand = amounts::AboveZeroOrNothing(amount);
  row.SetMoney("InHand", inHand);
  row.SetText("SumPropis", MoneyInWords(inHand));
  row.SetBoolean("NotViewMan", inHand <= common::Money());
  row.SetText("FamIO",
              SurnameAndInitials(spis.Text("SURNAME"), spis.Text("NAME"), spis.Text("PATRON")));
  // The copy is made in one step after all names are gathered; names not in row keep whatever the
  // store held before.
  store_.SetAll(row);
  // emplace keeps an earlier entry for the same record number.
  if (remembering_) remembered_.emplace(spis.RecNo(), row.Packed());
}

// The amount payable for the chosen month, and the writ deduction from the period's list built
// for this employee.
common::Money EmployeeVariables::PeriodAmount(int month, report::VariableStore& row) {
  const bool firstHalfOnly = context_.iniFirm.Read(settings::kFirstHalfOnly);
  const common::Money amount = context_.library.SumInHand("");
  // The sum is read before the period list is built. The writ deduction then comes from that list,
  // for the half chosen by the month and the first-half setting.
  amounts_.BuildPeriodList(month, firstHalfOnly);
  SetWritVariables(amounts_.WritDeductionForHalf(amounts::HalfIndex(month, firstHalfOnly)), row);
  return amount;
}

void EmployeeVariables::SetCardVariables(report::VariableStore& row) {
  data::TDModSpis& tables = context_.tables;
  const xbase::Table& spis = tables.ApTSpis().Table();
  const std::string account = data::SelectCardAccount(tables.ApTExtSpis(), spis, context_.iniFirm);
  // An empty account is replaced by fixed text, so SCH_MAN is never empty.
  row.SetText("SCH_MAN", account.empty() ? "Не указан № для БИК" : account);
  row.SetText("KART_MAN", data::GetCardNumber(tables.ApTExtSpis(), spis));
}

void EmployeeVariables::SetWritVariables(common::Money deduction, report::VariableStore& row) {
  row.SetText("KodVidDoxIspList", std::to_string(amounts::WritIncomeKind(context_.iniFirm)));
  row.SetMoney("YdIspList", deduction);
}

void EmployeeVariables::SetAddressVariables(report::VariableStore& row) {
  // An empty callback gives an empty line instead of a call.
  row.SetText("ADRPASP", passportAddressLine_ ? passportAddressLine_() : std::string());
  data::TDModSpis& tables = context_.tables;
  const std::string actual =
      data::AnkFieldText(tables.ApTAnk(), tables.ApTSpis().Table(), "FT_ADRESS");
  row.SetText("ADRFACT", common::ReplaceChar(actual, U',', U' '));
}

}  // namespace reports
