#include "conditions/conditions_model.h"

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

constexpr int kFilSpisItems = 4;
constexpr int kBikItems = 2;
constexpr int kVidNYItems = 3;
constexpr int kIspListItems = 3;

// A radio group given an item beyond its last selects the last one, below the first none.
int RadioItem(int item, int count) {
  if (item >= count) return count - 1;
  return item < -1 ? -1 : item;
}

bool IsBlank(std::string_view value) {
  return xbase::Trim(value).empty();
}

// A stored choice counts only when its table still holds it, as it will be stored (cut or padded to
// `width`): a department closed, a kind or a bank removed since the last run must not send the run
// on with an empty or wrong list.
bool Holds(const LookupList& list, std::string_view value, int width) {
  const std::string stored = common::PadRight(value, width);
  const std::string_view wanted = xbase::Trim(stored);
  if (wanted.empty()) return false;
  for (const LookupRow& row : list.rows)
    if (xbase::Trim(row.key) == wanted) return true;
  return false;
}

// Nine zeros are what an empty bank choice is stored as, whatever BIK.DBF holds.
bool IsNoBank(std::string_view bik) {
  bik = xbase::Trim(bik);
  return bik.find_first_not_of('0') == std::string_view::npos;
}

std::string BranchCode(std::string_view text) {
  return std::string(platform::Utf8Prefix(text, kBranchWidth));
}

}  // namespace

ConditionsModel::ConditionsModel(const amounts::RunContext& context)
    : context_(context), today_(LocalDateOf(context.startDateTime)) {
  ReadLookupLists();
  SetEnabled("DBLooComShop", false);
  SetEnabled("DBLookComboSpis", false);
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

void ConditionsModel::ReadKindRows() {
  kindRows_ =
      ReadLookupList(context_.tables.ApTSprYder().Table(), FieldKey("KOD_YDER"), {"NAME"}, 0);
}

void ConditionsModel::FillFromSettings() {
  const settings::SettingsFile& ini = context_.iniFirm;
  ChooseFilSpis(RadioItem(ini.Read(settings::kListChoice), kFilSpisItems));
  fields_.dateEditSost = today_;
  fields_.dbLooComShop = ini.Read(settings::kChosenShop);
  const xbase::Table& spis = context_.tables.ApTSpis().Table();
  if (spis.IsOpen() && !spis.Eof()) employee_ = spis.RecNo();
  fields_.editNomReestr = ini.Read(settings::kRegisterNumber);
  fields_.editNomPP = ini.Read(settings::kPayOrderNumber);
  fields_.editKodFirm = ini.Read(settings::kContractCode);
  const int ispList = ini.Read(settings::kWritIncomeKind);
  fields_.comboBoxKodIspList = ispList > kIspListItems ? 0 : (ispList < 1 ? -1 : ispList - 1);
  fields_.rxDBLookupComboIspList = ini.Read(settings::kWritKind);
  fields_.dateEditDatePP = today_;
  fields_.editFileBank = ini.Read(settings::kFileNameField);
  fields_.directoryEditBank = ini.Read(settings::kBankFolder);
  ChooseVidNY(RadioItem(ini.Read(settings::kAmountsChoice), kVidNYItems));
  fields_.rxDBLoComVidNY = ini.Read(settings::kAmountsKind);
  FillBankDetails();
  fields_.rxDBLookupComboBik = ini.Read(settings::kCardBank);
  ChooseBik(RadioItem(ini.Read(settings::kCardChoice), kBikItems));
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
  fields_.editKodFil = BranchCode(ini.Read(settings::kBranchCode));
}

void ConditionsModel::ApplySections(const Sections& sections) {
  SetVisible("GroupBoxReestr", sections.reestr);
  SetVisible("GroupBoxPPor", sections.payOrder);
  SetVisible("GroupBoxKodFirm", sections.orgCode);
  for (const char* control : {"GroupBoxMes", "ComboBoxHalf", "RadioGroupBik", "RxDBLookupComboBik"})
    SetVisible(control, sections.monthAndCard);
  SetVisible("GroupBoxFileName", sections.fileName);
  SetVisible("GroupBoxSbB", sections.bankDetails);
  for (const char* control :
       {"RadioGroupVidNY", "GroupBoxKodIspList", "ComboBoxHalf", "GroupBoxMes"})
    SetVisible(control, sections.amounts);
  SetVisible("RxDBLoComVidNY", Visible("RadioGroupVidNY"));
  SetVisible("GroupBoxKodFil", sections.branchCode);
}

void ConditionsModel::Activate() {
  SetVisible("RxDBLoComVidNY", Visible("RadioGroupVidNY"));
  SetVisible("BitBtnViewGroupYd", Visible("RadioGroupVidNY"));
  page_ = 0;
  const int month = context_.iniFirm.Read(settings::kCalculationMonth);
  fields_.comboBoxMes = month >= 1 && month <= 12 ? month - 1 : -1;
  fields_.comboBoxHalf = context_.iniFirm.Read(settings::kFirstHalfOnly) ? 0 : 1;
  ApplyAmountsRule();
}

void ConditionsModel::ChooseFilSpis(int item) {
  filSpis_ = item;
  ApplyListRule();
}

void ConditionsModel::ChooseBik(int item) {
  filBik_ = item;
  ApplyCardRule();
}

void ConditionsModel::ChooseVidNY(int item) {
  vidNY_ = item;
  ApplyAmountsRule();
}

void ConditionsModel::ChooseEmployee(uint32_t recNo) {
  employee_ = recNo;
  xbase::Table& spis = context_.tables.ApTSpis().Table();
  if (spis.IsOpen()) spis.GoTo(recNo);
}

void ConditionsModel::LeaveListLookup(std::string_view control) {
  if (control == "DBLooComShop" || control == "DBLookComboSpis") SetEnabled(control, false);
}

std::optional<std::string> ConditionsModel::ViewGroupYd() {
  data::CatalogTable& kinds = context_.tables.ApTSprYder();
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
    if (!error) error = failure.what();
  }
  ReadKindRows();
  return error;
}

void ConditionsModel::ApplyListRule() {
  SetEnabled("DBLooComShop", filSpis_ == 1);
  SetEnabled("DBLookComboSpis", filSpis_ == 2);
}

void ConditionsModel::ApplyAmountsRule() {
  SetEnabled("RxDBLoComVidNY", vidNY_ == 1);
  SetEnabled("ComboBoxHalf", vidNY_ == 0);
}

void ConditionsModel::ApplyCardRule() {
  SetEnabled("RxDBLookupComboBik", filBik_ == 1);
}

void ConditionsModel::SetEnabled(std::string_view control, bool enabled) {
  enabled_.insert_or_assign(std::string(control), enabled);
}

void ConditionsModel::SetVisible(std::string_view control, bool visible) {
  visible_.insert_or_assign(std::string(control), visible);
}

bool ConditionsModel::Enabled(std::string_view control) const {
  const auto it = enabled_.find(control);
  return it == enabled_.end() || it->second;
}

bool ConditionsModel::Visible(std::string_view control) const {
  const auto it = visible_.find(control);
  return it == visible_.end() || it->second;
}

// A choice that the person sees cannot be left without its value: nothing is written and the
// dialog stays open. A hidden one cannot be completed, so its notice only informs.
std::optional<std::string> ConditionsModel::BlockingNotice() const {
  if (vidNY_ == 1 && Visible("RadioGroupVidNY") &&
      !Holds(kindRows_, fields_.rxDBLoComVidNY, kCodeWidth))
    return kNoKindNotice;
  if (filBik_ == 1 && Visible("RadioGroupBik") &&
      (IsNoBank(fields_.rxDBLookupComboBik) ||
       !Holds(bikRows_, fields_.rxDBLookupComboBik, kBikWidth)))
    return kNoBankNotice;
  if (filSpis_ == 1 && Visible("RadioGroupFilSpis") &&
      !Holds(shopRows_, xbase::Trim(fields_.dbLooComShop), kCodeWidth))
    return kNoShopNotice;
  if (filSpis_ == 2 && Visible("RadioGroupFilSpis") &&
      (!employee_ || spisRows_.Find(std::to_string(*employee_)) == nullptr))
    return kNoEmployeeNotice;
  return std::nullopt;
}

Confirmation ConditionsModel::Confirm(const InformFn& inform) {
  if (const std::optional<std::string> notice = BlockingNotice()) {
    inform(*notice);
    return Confirmation::kStayOpen;
  }
  if (context_.beginRun && !context_.beginRun()) return Confirmation::kCancelled;
  WriteConditions(inform);
  // The payroll system's folder browser may have left another folder current.
  platform::MakeProgramDirCurrent(context_.programDir);
  return Confirmation::kConfirmed;
}

void ConditionsModel::WriteConditions(const InformFn& inform) {
  settings::SettingsFile& ini = context_.iniFirm;
  ini.Write(settings::kPayOrderNumber, fields_.editNomPP);
  ini.Write(settings::kPayOrderDate, static_cast<int>(xbase::DayNumberOf(fields_.dateEditDatePP)));
  ini.Write(settings::kRegisterNumber, fields_.editNomReestr);
  ini.Write(settings::kFileNameField, fields_.editFileBank);
  ini.Write(settings::kContractCode, fields_.editKodFirm);
  ini.Write(settings::kBankFolder, fields_.directoryEditBank);
  ini.Write(settings::kWritIncomeKind, fields_.comboBoxKodIspList + 1);
  ini.Write(settings::kWritKind, common::PadRight(fields_.rxDBLookupComboIspList, kCodeWidth));
  ini.Write(settings::kListChoice, filSpis_);
  ini.Write(settings::kRunMonth, fields_.comboBoxMes + 1);
  ini.Write(settings::kRegisterDate, static_cast<int>(xbase::DayNumberOf(fields_.dateEditSost)));
  ini.Write(settings::kAmountsChoice, vidNY_);
  if (vidNY_ == 1) WriteChosenKind(inform);
  ini.Write(settings::kBankBik, fields_.editBIK);
  ini.Write(settings::kBankOffice, fields_.editOtdBank);
  ini.Write(settings::kBranchCode, BranchCode(fields_.editFilBank));
  ini.Write(settings::kDepositKind, fields_.editVidVkl);
  ini.Write(settings::kBranchName, fields_.editNameFilBank);
  ini.Write(settings::kContractDate, static_cast<int>(xbase::DayNumberOf(fields_.dateEditDog)));
  ini.Write(settings::kCompanyAccount, fields_.editNomShet);
  if (Visible("GroupBoxKodFil")) ini.Write(settings::kBranchCode, BranchCode(fields_.editKodFil));
  ini.Write(settings::kPayOrderFlag, true);
  if (filBik_ == 1) WriteChosenBank(inform);
  ini.Write(settings::kCardChoice, filBik_);
  const std::string shopCode = filSpis_ == 1 ? WriteChosenShop(inform) : std::string();
  ini.Write(settings::kListFilter, ListFilter(shopCode));
  ini.Write(settings::kOneShopChosen, filSpis_ == 1);
  ini.Write(settings::kFirstHalfOnly, vidNY_ == 0 && fields_.comboBoxHalf == 0);
}

void ConditionsModel::WriteChosenKind(const InformFn& inform) {
  if (IsBlank(fields_.rxDBLoComVidNY)) inform(kNoKindNotice);
  context_.iniFirm.Write(settings::kAmountsKind,
                         common::PadRight(fields_.rxDBLoComVidNY, kCodeWidth));
  context_.iniFirm.Write(settings::kAmountsKindName, kindRows_.ShownText(fields_.rxDBLoComVidNY));
}

void ConditionsModel::WriteChosenBank(const InformFn& inform) {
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
  const std::string code = common::PadRight(xbase::Trim(fields_.dbLooComShop), kCodeWidth);
  context_.iniFirm.Write(settings::kChosenShop, code);
  return code;
}

std::string ConditionsModel::ListFilter(const std::string& shopCode) const {
  switch (filSpis_) {
    case 0:
      return "INSERT = 1";
    case 1:
      return "SHOP = \"" + shopCode + "\"";
    case 2: {
      const xbase::Table& spis = context_.tables.ApTSpis().Table();
      return "RECNO() = " + std::to_string(employee_.value_or(spis.RecNo()));
    }
    case 3:
      return "1=1";
    default:
      return "RECNO() = 1";
  }
}

}  // namespace conditions
