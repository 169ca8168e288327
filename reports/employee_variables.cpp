#include "reports/employee_variables.h"

#include "common/text.h"
#include "data/card_accounts.h"
#include "data/lookups.h"
#include "reports/amount_in_words.h"
#include "reports/header_variables.h"

namespace reports {
namespace {

constexpr int kMonthDefault = 12;

}  // namespace

EmployeeVariables::EmployeeVariables(amounts::RunContext& context, std::string firstArgument,
                                     report::VariableStore& store,
                                     PassportAddressLine passportAddressLine)
    : context_(context),
      firstArgument_(std::move(firstArgument)),
      store_(store),
      passportAddressLine_(std::move(passportAddressLine)),
      amounts_(context) {}

void EmployeeVariables::Attach(report::DataLink& link) {
  link.AddMoveHook([this] { FillEmployeeVariables(); });
}

void EmployeeVariables::FillEmployeeVariables() {
  const xbase::Table& spis = context_.tables.ApTSpis().Table();
  amounts_.PositionLibrary();
  const int month = context_.iniFirm.ReadInteger("Main", "iLastMes", kMonthDefault);
  // Someone hired after the chosen month is not asked for, and has nothing to be credited.
  const bool hired = month >= data::HireMonthInYear(spis, context_.reportYear);
  const amounts::Money amount = hired ? PeriodAmount(month) : 0;
  store_.SetBoolean("bViewMan", amount > 0);
  // The account and card do not depend on the period; the re-issue list prints the account of
  // every employee, so it is set for those hired later too.
  SetCardVariables();
  if (!hired) SetWritVariables(0);
  if (firstArgument_ == "OPEN_BANK") SetAddressVariables();
  const amounts::Money inHand = amounts::AboveZeroOrNothing(amount);
  store_.SetMoney("InHand", inHand);
  store_.SetText("SumPropis", MoneyInWords(inHand));
  store_.SetBoolean("NotViewMan", inHand <= 0);
  store_.SetText("FamIO",
                 SurnameAndInitials(spis.Text("SURNAME"), spis.Text("NAME"), spis.Text("PATRON")));
}

// The amount payable for the chosen month, and the writ deduction from the period's list built
// for this employee.
amounts::Money EmployeeVariables::PeriodAmount(int month) {
  const bool firstHalfOnly = context_.iniFirm.ReadBool("Vedom", "b1Half", false);
  const amounts::Money amount = context_.library.SumInHand("");
  amounts_.BuildPeriodList(month, firstHalfOnly);
  SetWritVariables(amounts_.WritDeductionForHalf(amounts::HalfIndex(month, firstHalfOnly)));
  return amount;
}

void EmployeeVariables::SetCardVariables() {
  data::TDModSpis& tables = context_.tables;
  const xbase::Table& spis = tables.ApTSpis().Table();
  const std::string account = data::SelectCardAccount(tables.ApTExtSpis(), spis, context_.iniFirm);
  store_.SetText("SCH_MAN", account.empty() ? "Не указан № для БИК" : account);
  store_.SetText("KART_MAN", data::GetCardNumber(tables.ApTExtSpis(), spis));
}

void EmployeeVariables::SetWritVariables(amounts::Money deduction) {
  store_.SetText("KodVidDoxIspList", std::to_string(amounts::WritIncomeKind(context_.iniFirm)));
  store_.SetMoney("YdIspList", deduction);
}

void EmployeeVariables::SetAddressVariables() {
  store_.SetText("ADRPASP", passportAddressLine_ ? passportAddressLine_() : std::string());
  data::TDModSpis& tables = context_.tables;
  const std::string actual =
      data::AnkFieldText(tables.ApTAnk(), tables.ApTSpis().Table(), "FT_ADRESS");
  store_.SetText("ADRFACT", common::ReplaceChar(actual, U',', U' '));
}

}  // namespace reports
