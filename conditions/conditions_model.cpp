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

constexpr const char* kMain = "Main";
constexpr const char* kBank = "Bank";
constexpr const char* kVedom = "Vedom";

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

ConditionsModel::ConditionsModel(const DialogSources& sources)
    : sources_(sources), today_(LocalDateOf(sources.startDateTime)) {
  ReadLookupLists();
  SetEnabled("DBLooComShop", false);
  SetEnabled("DBLookComboSpis", false);
  ApplyAmountsRule();
  FillFromSettings();
}

void ConditionsModel::ReadLookupLists() {
  shopRows_ =
      ReadLookupList(sources_.tables.ApTShop().Table(), FieldKey("KOD"), {"KOD", "NAME"}, 1);
  spisRows_ = ReadLookupList(sources_.tables.ApTSpis().Table(), RecordNumberKey(),
                             {"SURNAME", "NAME", "PATRON", "TAB_N"}, 0);
  bikRows_ = ReadLookupList(sources_.tables.ApTBik().Table(), FieldKey("KOD"), {"KOD", "NAME"}, 1);
  ReadKindRows();
}

void ConditionsModel::ReadKindRows() {
  kindRows_ =
      ReadLookupList(sources_.tables.ApTSprYder().Table(), FieldKey("KOD_YDER"), {"NAME"}, 0);
}

void ConditionsModel::FillFromSettings() {
  const platform::ProfileFile& ini = sources_.iniFirm;
  ChooseFilSpis(RadioItem(ini.ReadInteger(kMain, "iFilSpis", 3), kFilSpisItems));
  fields_.dateEditSost = today_;
  fields_.dbLooComShop = ini.ReadString(kMain, "sShop", "");
  const xbase::Table& spis = sources_.tables.ApTSpis().Table();
  if (spis.IsOpen() && !spis.Eof()) employee_ = spis.RecNo();
  fields_.editNomReestr = ini.ReadString(kBank, "sNomReestr", "1");
  fields_.editNomPP = ini.ReadString(kBank, "sNomPP", "1");
  fields_.editKodFirm = ini.ReadString(BankSection(), "sKodFirm", "1234");
  const int ispList = ini.ReadInteger(kBank, "iIspList", 1);
  fields_.comboBoxKodIspList = ispList > kIspListItems ? 0 : (ispList < 1 ? -1 : ispList - 1);
  fields_.rxDBLookupComboIspList = ini.ReadString(kBank, "sVidIspList", "АЛИМ");
  fields_.dateEditDatePP = today_;
  fields_.editFileBank = ini.ReadString(kBank, "sFileNameBank", "CardBank.txt");
  fields_.directoryEditBank = ini.ReadString(kBank, "sPathBank", sources_.programDir);
  ChooseVidNY(RadioItem(ini.ReadInteger(kVedom, "iFilVidNY", 0), kVidNYItems));
  fields_.rxDBLoComVidNY = ini.ReadString(kVedom, "sVidNY", "");
  FillBankDetails();
  fields_.rxDBLookupComboBik = ini.ReadString(kBank, "sBikMan", std::string(kBikWidth, '0'));
  ChooseBik(RadioItem(ini.ReadInteger(kBank, "iFilBik", 0), kBikItems));
  fields_.dateEditSost = ShownDate(ini.ReadInteger(kMain, "iDateSost", 0), today_);
}

void ConditionsModel::FillBankDetails() {
  const platform::ProfileFile& ini = sources_.iniFirm;
  const std::string bank = BankSection();
  fields_.editVidVkl = ini.ReadString(kBank, "sVidVkl", "");
  fields_.editOtdBank = ini.ReadString(bank, "sOtdBank", "0000");
  fields_.editFilBank = BranchCode(ini.ReadString(bank, "sFilBank", "0000"));
  fields_.editBIK = ini.ReadString(bank, "sBIK", std::string(kBikWidth, '0'));
  fields_.editNameFilBank = ini.ReadString(bank, "sNameFil", "Наименование филиала Сбербанка");
  fields_.dateEditDog = ShownDate(ini.ReadInteger(bank, "iDateDog", 0), today_);
  fields_.editNomShet = ini.ReadString(bank, "sNomShet", std::string(20, '0'));
  fields_.editKodFil = BranchCode(ini.ReadString(bank, "sFilBank", "0000"));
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
  const int month = sources_.iniFirm.ReadInteger(kMain, "iRaschMes" + sources_.reportYear, 1);
  fields_.comboBoxMes = month >= 1 && month <= 12 ? month - 1 : -1;
  fields_.comboBoxHalf = sources_.iniFirm.ReadBool(kVedom, "b1Half", false) ? 0 : 1;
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
  xbase::Table& spis = sources_.tables.ApTSpis().Table();
  if (spis.IsOpen()) spis.GoTo(recNo);
}

void ConditionsModel::LeaveListLookup(std::string_view control) {
  if (control == "DBLooComShop" || control == "DBLookComboSpis") SetEnabled(control, false);
}

std::optional<std::string> ConditionsModel::ViewGroupYd() {
  data::CatalogTable& kinds = sources_.tables.ApTSprYder();
  kinds.Close();
  std::optional<std::string> error;
  try {
    sources_.library.MorvaDataModCreat();
    sources_.library.SelectKodYder();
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
  if (sources_.beginRun && !sources_.beginRun()) return Confirmation::kCancelled;
  WriteConditions(inform);
  // The payroll system's folder browser may have left another folder current.
  platform::MakeProgramDirCurrent(sources_.programDir);
  return Confirmation::kConfirmed;
}

void ConditionsModel::WriteConditions(const InformFn& inform) {
  platform::ProfileFile& ini = sources_.iniFirm;
  const std::string bank = BankSection();
  ini.WriteString(kBank, "sNomPP", fields_.editNomPP);
  ini.WriteInteger(kBank, "iDatePP", static_cast<int>(xbase::DayNumberOf(fields_.dateEditDatePP)));
  ini.WriteString(kBank, "sNomReestr", fields_.editNomReestr);
  ini.WriteString(kBank, "sFileNameBank", fields_.editFileBank);
  ini.WriteString(bank, "sKodFirm", fields_.editKodFirm);
  ini.WriteString(kBank, "sPathBank", fields_.directoryEditBank);
  ini.WriteInteger(kBank, "iIspList", fields_.comboBoxKodIspList + 1);
  ini.WriteString(kBank, "sVidIspList",
                  common::PadRight(fields_.rxDBLookupComboIspList, kCodeWidth));
  ini.WriteInteger(kMain, "iFilSpis", filSpis_);
  ini.WriteInteger(kMain, "iLastMes", fields_.comboBoxMes + 1);
  ini.WriteInteger(kMain, "iDateSost", static_cast<int>(xbase::DayNumberOf(fields_.dateEditSost)));
  ini.WriteInteger(kVedom, "iFilVidNY", vidNY_);
  if (vidNY_ == 1) WriteChosenKind(inform);
  ini.WriteString(bank, "sBIK", fields_.editBIK);
  ini.WriteString(bank, "sOtdBank", fields_.editOtdBank);
  ini.WriteString(bank, "sFilBank", BranchCode(fields_.editFilBank));
  ini.WriteString(kBank, "sVidVkl", fields_.editVidVkl);
  ini.WriteString(bank, "sNameFil", fields_.editNameFilBank);
  ini.WriteInteger(bank, "iDateDog", static_cast<int>(xbase::DayNumberOf(fields_.dateEditDog)));
  ini.WriteString(bank, "sNomShet", fields_.editNomShet);
  if (Visible("GroupBoxKodFil")) ini.WriteString(bank, "sFilBank", BranchCode(fields_.editKodFil));
  ini.WriteBool(kVedom, "bPlatOrd", true);
  if (filBik_ == 1) WriteChosenBank(inform);
  ini.WriteInteger(kBank, "iFilBik", filBik_);
  const std::string shopCode = filSpis_ == 1 ? WriteChosenShop(inform) : std::string();
  ini.WriteString(kMain, "sFilSpis", ListFilter(shopCode));
  ini.WriteBool(kMain, "bShop", filSpis_ == 1);
  ini.WriteBool(kVedom, "b1Half", vidNY_ == 0 && fields_.comboBoxHalf == 0);
}

void ConditionsModel::WriteChosenKind(const InformFn& inform) {
  if (IsBlank(fields_.rxDBLoComVidNY)) inform(kNoKindNotice);
  sources_.iniFirm.WriteString(kVedom, "sVidNY",
                               common::PadRight(fields_.rxDBLoComVidNY, kCodeWidth));
  sources_.iniFirm.WriteString(kVedom, "sNameNY", kindRows_.ShownText(fields_.rxDBLoComVidNY));
}

void ConditionsModel::WriteChosenBank(const InformFn& inform) {
  std::string value = kNoBankNotice;
  if (!IsBlank(fields_.rxDBLookupComboBik))
    value = common::PadRight(fields_.rxDBLookupComboBik, kBikWidth);
  if (value == kNoBankNotice) inform(kNoBankNotice);
  sources_.iniFirm.WriteString(kBank, "sBikMan", value);
}

// The department code of the filter; empty, and sShop kept, when no department is chosen.
std::string ConditionsModel::WriteChosenShop(const InformFn& inform) {
  if (IsBlank(fields_.dbLooComShop)) {
    inform(kNoShopNotice);
    return {};
  }
  const std::string code = common::PadRight(xbase::Trim(fields_.dbLooComShop), kCodeWidth);
  sources_.iniFirm.WriteString(kMain, "sShop", code);
  return code;
}

std::string ConditionsModel::ListFilter(const std::string& shopCode) const {
  switch (filSpis_) {
    case 0:
      return "INSERT = 1";
    case 1:
      return "SHOP = \"" + shopCode + "\"";
    case 2: {
      const xbase::Table& spis = sources_.tables.ApTSpis().Table();
      return "RECNO() = " + std::to_string(employee_.value_or(spis.RecNo()));
    }
    case 3:
      return "1=1";
    default:
      return "RECNO() = 1";
  }
}

}  // namespace conditions
