/*
 * The model behind the preparation dialog. It reads the lookup lists from the run's tables and
 * fills the dialog fields from the firm's settings file. It also keeps an enabled flag and a
 * visible flag for each control. Each Choose method stores a radio choice and reapplies that
 * choice's enabling rule, while ApplySections and Activate decide what is shown. Confirm checks
 * the choices with BlockingNotice, asks the context's beginRun, then has WriteConditions store
 * everything back and makes the program folder current again.
 */
#include "conditions/conditions_model.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "common/text.h"
#include "conditions/day_number.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "xbase/field_value.h"

namespace conditions {
namespace {

// Kind and department codes are stored 8 characters wide, bank identification codes 9.
constexpr int kCodeWidth = 8;
constexpr int kBikWidth = 9;
// The bank's branch code is its first four characters.
constexpr size_t kBranchWidth = 4;

// The writ income kind list has three items, stored as 1 to 3 and shown as indexes 0 to 2.
constexpr int kIspListItems = 3;

// A radio group given an item beyond its last selects the last one, below the first none.
template <typename Item>
Item RadioItem(int stored, Item last) {
  const int item = std::min(stored, static_cast<int>(last));
  return static_cast<Item>(item < -1 ? -1 : item);
}

// Control values index enabled_ and visible_ directly.
size_t IndexOf(Control control) {
  return static_cast<size_t>(control);
}

bool IsBlank(std::string_view value) {
  return xbase::Trim(value).empty();
}

// A stored choice counts only when its table still holds it, as it will be stored (cut or padded to
// `width`): a department closed, a kind or a bank removed since the last run must not send the run
// on with an empty or wrong list.
bool Holds(const LookupList& list, std::string_view value, int width) {
  // Padding first makes a too-long value compare exactly as it will be stored, and trimming
  // afterwards keeps trailing spaces on either side from mattering.
  const std::string stored = common::PadRight(value, width);
  const std::string_view wanted = xbase::Trim(stored);
  // An empty choice never counts, even when a table row has a blank key.
  if (wanted.empty()) return false;
  for (const LookupRow& row : list.rows)
    if (xbase::Trim(row.key) == wanted) return true;
  return false;
}

// Nine zeros are what an empty bank choice is stored as, whatever BIK.DBF holds.
bool IsNoBank(std::string_view bik) {
  bik = xbase::Trim(bik);
  // "000000000", "0" and an all-blank value all count as no bank, because an empty view also
  // yields npos.
  return bik.find_first_not_of('0') == std::string_view::npos;
}

std::string BranchCode(std::string_view text) {
  return std::string(platform::Utf8Prefix(text, kBranchWidth));
}

}  // namespace

ConditionsModel::ConditionsModel(const amounts::RunContext& context)
    : context_(context), today_(LocalDateOf(context.startDateTime)) {
  // Employee rows are keyed by record number, so spisRows_ keys are record numbers as text, which
  // BlockingNotice looks up with std::to_string.
  ReadLookupLists();
  // Both list lookups start disabled; the ChooseFilSpis call in FillFromSettings then enables
  // whichever one the stored list choice selects.
  SetEnabled(Control::kShop, false);
  SetEnabled(Control::kEmployee, false);
  // This applies the rule for the default amounts choice; FillFromSettings applies it again
  // through ChooseVidNY for the stored choice.
  ApplyAmountsRule();
  FillFromSettings();
}

void ConditionsModel::ReadLookupLists() {
  shopRows_ =
      ReadLookupList(context_.tables.ApTShop().Table(), FieldKey("KOD"), {"KOD", "NAME"}, 1);
  spisRows_ = ReadLookupList(context_.tables.ApTSpis().Table(), RecordNumberKey(),
                             {"SURNAME", "NAME", "PATRON", "TAB_N"}, 0);
  bikRows_ = ReadLookupList(context_.tables.ApTBik().Table(), FieldKey("KOD"), {"KOD", "NAME"}, 1);
  ReadKindRows();
}

// Kept separate because ViewGroupYd reopens the kind table and must read only these rows again.
void ConditionsModel::ReadKindRows() {
  kindRows_ =
      ReadLookupList(context_.tables.ApTSprYder().Table(), FieldKey("KOD_YDER"), {"NAME"}, 0);
}

void ConditionsModel::FillFromSettings() {
  const settings::SettingsFile& ini = context_.iniFirm;
  ChooseFilSpis(RadioItem(ini.Read(settings::kListChoice), ListChoice::kAll));
  fields_.dateEditSost = today_;
  fields_.dbLooComShop = ini.Read(settings::kChosenShop);
  const xbase::Table& spis = context_.tables.ApTSpis().Table();
  // employee_ stays unset when the table is closed or at its end, and BlockingNotice then reports
  // that no employee is chosen.
  if (spis.IsOpen() && !spis.Eof()) employee_ = spis.RecNo();
  fields_.editNomReestr = ini.Read(settings::kRegisterNumber);
  fields_.editNomPP = ini.Read(settings::kPayOrderNumber);
  fields_.editKodFirm = ini.Read(settings::kContractCode);
  const int ispList = ini.Read(settings::kWritIncomeKind);
  // For example, stored 2 gives index 1, stored 4 gives 0 (the first item), and 0 or a negative
  // value gives -1 (nothing chosen).
  fields_.comboBoxKodIspList = ispList > kIspListItems ? 0 : (ispList < 1 ? -1 : ispList - 1);
  fields_.rxDBLookupComboIspList = ini.Read(settings::kWritKind);
  fields_.dateEditDatePP = today_;
  fields_.editFileBank = ini.Read(settings::kFileNameField);
  fields_.directoryEditBank = ini.Read(settings::kBankFolder);
  ChooseVidNY(RadioItem(ini.Read(settings::kAmountsChoice), AmountsChoice::kGroupOfKinds));
  fields_.rxDBLoComVidNY = ini.Read(settings::kAmountsKind);
  FillBankDetails();
  fields_.rxDBLookupComboBik = ini.Read(settings::kCardBank);
  ChooseBik(RadioItem(ini.Read(settings::kCardChoice), CardChoice::kBank));
  // This overwrites the today_ set at the start with the stored register date, passing today_ to
  // ShownDate.
  fields_.dateEditSost = ShownDate(ini.Read(settings::kRegisterDate), today_);
}

void ConditionsModel::FillBankDetails() {
  const settings::SettingsFile& ini = context_.iniFirm;
  fields_.editVidVkl = ini.Read(settings::kDepositKind);
  fields_.editOtdBank = ini.Read(settings::kBankOffice);
  fields_.editFilBank = BranchCode(ini.Read(settings::kBranchCode));
  fields_.editBIK = ini.Read(settings::kBankBik);
  fields_.editNameFilBank = ini.Read(settings::kBranchName);
  fields_.dateEditDog = ShownDate(ini.Read(settings::kContractDate), today_);
  fields_.editNomShet = ini.Read(settings::kCompanyAccount);
  // Both branch code edits are filled from the same setting, cut to its first four characters.
  fields_.editKodFil = BranchCode(ini.Read(settings::kBranchCode));
}

void ConditionsModel::ApplySections(const Sections& sections) {
  SetVisible(Control::kRegisterGroup, sections.reestr);
  SetVisible(Control::kPayOrderGroup, sections.payOrder);
  SetVisible(Control::kContractGroup, sections.orgCode);
  // kHalf and kMonthGroup appear in this loop and again in the amounts loop below, so
  // sections.amounts decides their final visibility.
  for (Control control :
       {Control::kMonthGroup, Control::kHalf, Control::kCardChoice, Control::kCardBank})
    SetVisible(control, sections.monthAndCard);
  SetVisible(Control::kFileNameGroup, sections.fileName);
  SetVisible(Control::kBankDetailsGroup, sections.bankDetails);
  for (Control control :
       {Control::kAmountsChoice, Control::kWritGroup, Control::kHalf, Control::kMonthGroup})
    SetVisible(control, sections.amounts);
  // The amounts kind follows the visibility kAmountsChoice has just been given.
  SetVisible(Control::kAmountsKind, Visible(Control::kAmountsChoice));
  SetVisible(Control::kBranchCodeGroup, sections.branchCode);
}

void ConditionsModel::Activate() {
  SetVisible(Control::kAmountsKind, Visible(Control::kAmountsChoice));
  SetVisible(Control::kGroupOfKinds, Visible(Control::kAmountsChoice));
  page_ = 0;
  const int month = context_.iniFirm.Read(settings::kCalculationMonth);
  // A month of 1 to 12 becomes index 0 to 11, so 12 gives 11, while 0 or 13 gives -1.
  fields_.comboBoxMes = month >= 1 && month <= 12 ? month - 1 : -1;
  // A stored first-half-only flag selects item 0, and anything else selects item 1.
  fields_.comboBoxHalf = context_.iniFirm.Read(settings::kFirstHalfOnly) ? 0 : 1;
  ApplyAmountsRule();
}

void ConditionsModel::ChooseFilSpis(ListChoice item) {
  filSpis_ = item;
  ApplyListRule();
}

void ConditionsModel::ChooseBik(CardChoice item) {
  filBik_ = item;
  ApplyCardRule();
}

void ConditionsModel::ChooseVidNY(AmountsChoice item) {
  vidNY_ = item;
  ApplyAmountsRule();
}

void ConditionsModel::ChooseEmployee(uint32_t recNo) {
  employee_ = recNo;
  xbase::Table& spis = context_.tables.ApTSpis().Table();
  // The table cursor is moved as well, so the table's current record matches the chosen employee.
  if (spis.IsOpen()) spis.GoTo(recNo);
}

void ConditionsModel::LeaveListLookup(Control lookup) {
  // Leaving the shop or employee lookup disables it again, and any other control is left as it is.
  if (lookup == Control::kShop || lookup == Control::kEmployee) SetEnabled(lookup, false);
}

std::optional<std::string> ConditionsModel::ViewGroupYd() {
  data::CatalogTable& kinds = context_.tables.ApTSprYder();
  // The kind table is closed while the library's own routines run, then reopened below and its
  // rows read again.
  kinds.Close();
  std::optional<std::string> error;
  try {
    context_.library.MorvaDataModCreat();
    context_.library.SelectKodYder();
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  // Opened again even after the library failed: the lookups must not lose their kinds for that.
  try {
    kinds.Open();
  } catch (const std::exception& failure) {
    // When both steps fail, the library's message is the one returned; nullopt means both steps
    // succeeded.
    if (!error) error = failure.what();
  }
  ReadKindRows();
  return error;
}

void ConditionsModel::ApplyListRule() {
  // Exactly the lookup for the chosen item is enabled, and the other is disabled.
  SetEnabled(Control::kShop, filSpis_ == ListChoice::kShop);
  SetEnabled(Control::kEmployee, filSpis_ == ListChoice::kOneEmployee);
}

void ConditionsModel::ApplyAmountsRule() {
  SetEnabled(Control::kAmountsKind, vidNY_ == AmountsChoice::kOneKind);
  SetEnabled(Control::kHalf, vidNY_ == AmountsChoice::kPayable);
}

void ConditionsModel::ApplyCardRule() {
  SetEnabled(Control::kCardBank, filBik_ == CardChoice::kBank);
}

void ConditionsModel::SetEnabled(Control control, bool enabled) {
  enabled_[IndexOf(control)] = enabled;
}

void ConditionsModel::SetVisible(Control control, bool visible) {
  visible_[IndexOf(control)] = visible;
}

bool ConditionsModel::Enabled(Control control) const {
  return enabled_[IndexOf(control)];
}

bool ConditionsModel::Visible(Control control) const {
  return visible_[IndexOf(control)];
}

// A choice that the person sees cannot be left without its value: nothing is written and the
// dialog stays open. A hidden one cannot be completed, so its notice only informs.
std::optional<std::string> ConditionsModel::BlockingNotice() const {
  // The checks run in the order kind, bank, department, employee, and the first that fails gives
  // the notice.
  if (vidNY_ == AmountsChoice::kOneKind && Visible(Control::kAmountsChoice) &&
      !Holds(kindRows_, fields_.rxDBLoComVidNY, kCodeWidth))
    return kNoKindNotice;
  if (filBik_ == CardChoice::kBank && Visible(Control::kCardChoice) &&
      (IsNoBank(fields_.rxDBLookupComboBik) ||
       !Holds(bikRows_, fields_.rxDBLookupComboBik, kBikWidth)))
    return kNoBankNotice;
  if (filSpis_ == ListChoice::kShop && Visible(Control::kListChoice) &&
      !Holds(shopRows_, xbase::Trim(fields_.dbLooComShop), kCodeWidth))
    return kNoShopNotice;
  if (filSpis_ == ListChoice::kOneEmployee && Visible(Control::kListChoice) &&
      (!employee_ || spisRows_.Find(std::to_string(*employee_)) == nullptr))
    return kNoEmployeeNotice;
  return std::nullopt;
}

Confirmation ConditionsModel::Confirm(const InformFn& inform) {
  if (const std::optional<std::string> notice = BlockingNotice()) {
    inform(*notice);
    return Confirmation::kStayOpen;
  }
  // beginRun is optional. When it is set and returns false, nothing is written and the dialog
  // reports a cancel.
  if (context_.beginRun && !context_.beginRun()) return Confirmation::kCancelled;
  WriteConditions(inform);
  // The payroll system's folder browser may have left another folder current.
  platform::MakeProgramDirCurrent(context_.programDir);
  return Confirmation::kConfirmed;
}

void ConditionsModel::WriteConditions(const InformFn& inform) {
  settings::SettingsFile& ini = context_.iniFirm;
  ini.Write(settings::kPayOrderNumber, fields_.editNomPP);
  // Dates are stored as day numbers.
  ini.Write(settings::kPayOrderDate, static_cast<int>(xbase::DayNumberOf(fields_.dateEditDatePP)));
  ini.Write(settings::kRegisterNumber, fields_.editNomReestr);
  ini.Write(settings::kFileNameField, fields_.editFileBank);
  ini.Write(settings::kContractCode, fields_.editKodFirm);
  ini.Write(settings::kBankFolder, fields_.directoryEditBank);
  ini.Write(settings::kWritIncomeKind, fields_.comboBoxKodIspList + 1);
  ini.Write(settings::kWritKind, common::PadRight(fields_.rxDBLookupComboIspList, kCodeWidth));
  ini.Write(settings::kListChoice, static_cast<int>(filSpis_));
  // Month indexes 0 to 11 are written as 1 to 12, and -1 (no month) as 0.
  ini.Write(settings::kRunMonth, fields_.comboBoxMes + 1);
  ini.Write(settings::kRegisterDate, static_cast<int>(xbase::DayNumberOf(fields_.dateEditSost)));
  ini.Write(settings::kAmountsChoice, static_cast<int>(vidNY_));
  if (vidNY_ == AmountsChoice::kOneKind) WriteChosenKind(inform);
  ini.Write(settings::kBankBik, fields_.editBIK);
  ini.Write(settings::kBankOffice, fields_.editOtdBank);
  ini.Write(settings::kBranchCode, BranchCode(fields_.editFilBank));
  ini.Write(settings::kDepositKind, fields_.editVidVkl);
  ini.Write(settings::kBranchName, fields_.editNameFilBank);
  ini.Write(settings::kContractDate, static_cast<int>(xbase::DayNumberOf(fields_.dateEditDog)));
  ini.Write(settings::kCompanyAccount, fields_.editNomShet);
  if (Visible(Control::kBranchCodeGroup))
    ini.Write(settings::kBranchCode, BranchCode(fields_.editKodFil));
  ini.Write(settings::kPayOrderFlag, true);
  if (filBik_ == CardChoice::kBank) WriteChosenBank(inform);
  ini.Write(settings::kCardChoice, static_cast<int>(filBik_));
  const std::string shopCode =
      filSpis_ == ListChoice::kShop ? WriteChosenShop(inform) : std::string();
  // The filter is built after the department is written; with no department chosen, shopCode is
  // empty and gives SHOP = "".
  ini.Write(settings::kListFilter, ListFilter(shopCode));
  ini.Write(settings::kOneShopChosen, filSpis_ == ListChoice::kShop);
  ini.Write(settings::kFirstHalfOnly,
            vidNY_ == AmountsChoice::kPayable && fields_.comboBoxHalf == 0);
}

void ConditionsModel::WriteChosenKind(const InformFn& inform) {
  // A blank kind is still written, padded to eight spaces, together with the name the kind list
  // shows for it.
  if (IsBlank(fields_.rxDBLoComVidNY)) inform(kNoKindNotice);
  context_.iniFirm.Write(settings::kAmountsKind,
                         common::PadRight(fields_.rxDBLoComVidNY, kCodeWidth));
  context_.iniFirm.Write(settings::kAmountsKindName, kindRows_.ShownText(fields_.rxDBLoComVidNY));
}

void ConditionsModel::WriteChosenBank(const InformFn& inform) {
  // A blank bank choice stores the notice text itself as the bank, and the person is informed.
  std::string value = kNoBankNotice;
  if (!IsBlank(fields_.rxDBLookupComboBik))
    value = common::PadRight(fields_.rxDBLookupComboBik, kBikWidth);
  if (value == kNoBankNotice) inform(kNoBankNotice);
  context_.iniFirm.Write(settings::kCardBank, value);
}

// The department code of the filter; empty, and the stored department kept, when none is chosen.
std::string ConditionsModel::WriteChosenShop(const InformFn& inform) {
  if (IsBlank(fields_.dbLooComShop)) {
    inform(kNoShopNotice);
    return {};
  }
  // For example, " 12" becomes "12" followed by six spaces.
  const std::string code = common::PadRight(xbase::Trim(fields_.dbLooComShop), kCodeWidth);
  context_.iniFirm.Write(settings::kChosenShop, code);
  return code;
}

std::string ConditionsModel::ListFilter(const std::string& shopCode) const {
  // Each choice gives a filter text. A department with code "12" padded to eight gives SHOP = "12
  // ", and employee 37 gives RECNO() = 37. Without a chosen employee, the filter uses the table's
  // current record.
  switch (filSpis_) {
    case ListChoice::kMarked:
      return "INSERT = 1";
    case ListChoice::kShop:
      return "SHOP = \"" + shopCode + "\"";
    case ListChoice::kOneEmployee: {
      const xbase::Table& spis = context_.tables.ApTSpis().Table();
      return "RECNO() = " + std::to_string(employee_.value_or(spis.RecNo()));
    }
    case ListChoice::kAll:
      return "1=1";
    case ListChoice::kNone:
      break;
  }
  // kNone, or any value outside the listed choices, limits the list to record 1.
  return "RECNO() = 1";
}

}  // namespace conditions
