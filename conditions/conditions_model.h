// The preparation dialog without its widgets: the values of every control, which controls are
// enabled and shown, the rules that tie them, the group selection of kinds, and the confirmation
// that writes the conditions of the run to the company settings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "amounts/run_context.h"
#include "conditions/lookup_list.h"
#include "xbase/date.h"

namespace conditions {

// An information box with the text.
using InformFn = std::function<void(const std::string& text)>;

// The notices of the confirmation.
inline constexpr const char* kNoKindNotice = "Вид не выбран";
inline constexpr const char* kNoBankNotice = "Банк не выбран";
inline constexpr const char* kNoShopNotice = "Отдел не выбран";
inline constexpr const char* kNoEmployeeNotice = "Сотрудник не выбран";

// How a confirmation ended: the conditions written and the run goes on; a notice keeps the dialog
// open with nothing written; the run was given up while it waited for its turn in the folder.
enum class Confirmation { kConfirmed, kStayOpen, kCancelled };

// The controls whose state the model decides: shown with the sections of a run mode, enabled by
// the rules of the choices. The window names its widget for each.
enum class Control {
  kRegisterGroup,     // the register's number and date
  kPayOrderGroup,     // the payment order's number and date
  kContractGroup,     // the company's code at the bank
  kMonthGroup,        // the month
  kHalf,              // the half-month
  kCardChoice,        // the choice of the employee's card account
  kCardBank,          // the bank of the card account
  kFileNameGroup,     // the file name field
  kBankDetailsGroup,  // the bank's details
  kAmountsChoice,     // the choice of the amounts
  kAmountsKind,       // the one kind of the amounts
  kGroupOfKinds,      // the button that chooses the group of kinds
  kWritGroup,         // the information on deductions under writs
  kBranchCodeGroup,   // the branch code
  kListChoice,        // the choice of the employees listed
  kShop,              // the department listed
  kEmployee,          // the one employee listed
};
inline constexpr size_t kControlCount = static_cast<size_t>(Control::kEmployee) + 1;

// The items of the radio groups, as the company settings store them; kNone is no item chosen.
enum class ListChoice { kNone = -1, kMarked, kShop, kOneEmployee, kAll };
enum class CardChoice { kNone = -1, kSalaryAccount, kBank };
enum class AmountsChoice { kNone = -1, kPayable, kOneKind, kGroupOfKinds };

// The groups of the dialog that a run mode shows.
struct Sections {
  bool reestr = true;        // GroupBoxReestr
  bool payOrder = false;     // GroupBoxPPor
  bool orgCode = true;       // GroupBoxKodFirm
  bool monthAndCard = true;  // the month, the half-month and the card account choice
  bool fileName = false;     // GroupBoxFileName
  bool bankDetails = true;   // GroupBoxSbB
  bool amounts = true;       // the amounts and the information on deductions
  bool branchCode = false;   // GroupBoxKodFil
};

// The values of the controls that no rule depends on; the person edits them freely. Item indexes
// count from 0, -1 is no item.
struct DialogFields {
  std::string dbLooComShop;        // department code (SHOP.KOD)
  std::string rxDBLookupComboBik;  // bank identification code (BIK.KOD)
  int comboBoxHalf = -1;           // 0 first half of the month, 1 the whole month
  std::string rxDBLoComVidNY;      // kind code (SPR_YDER.KOD_YDER)
  int comboBoxMes = -1;            // month 1 to 12 is item 0 to 11
  std::string editNomReestr;
  xbase::Date dateEditSost;
  std::string editNomPP;
  xbase::Date dateEditDatePP;
  std::string editFileBank;
  std::string directoryEditBank;
  std::string editOtdBank;
  std::string editFilBank;
  std::string editNameFilBank;
  std::string editVidVkl;
  xbase::Date dateEditDog;
  std::string editNomShet;
  std::string editBIK;
  std::string editKodFirm;
  std::string editKodFil;              // at most 4 characters
  int comboBoxKodIspList = -1;         // income kind code 1 to 3 is item 0 to 2
  std::string rxDBLookupComboIspList;  // kind code (SPR_YDER.KOD_YDER)
};

class ConditionsModel {
 public:
  // The creation steps: every control filled from the company settings, the rules applied. The
  // employee lookup holds the record on which SPIS.DBF stands. All controls start shown.
  explicit ConditionsModel(const amounts::RunContext& context);
  ConditionsModel(const ConditionsModel&) = delete;
  ConditionsModel& operator=(const ConditionsModel&) = delete;

  // Shows and hides the groups of a run mode, in the dialog's order (the amounts decide the month
  // and the half-month last).
  void ApplySections(const Sections& sections);

  // Activation, when the dialog is shown and again when it becomes active after another window of
  // the program: page 1, the month and the half-month read again from the settings, the amounts
  // rule.
  void Activate();

  DialogFields& Fields() { return fields_; }
  const DialogFields& Fields() const { return fields_; }

  // The radio groups; choosing an item applies its rule.
  ListChoice RadioGroupFilSpis() const { return filSpis_; }
  CardChoice RadioGroupBik() const { return filBik_; }
  AmountsChoice RadioGroupVidNY() const { return vidNY_; }
  void ChooseFilSpis(ListChoice item);   // the list rule
  void ChooseBik(CardChoice item);       // the card rule
  void ChooseVidNY(AmountsChoice item);  // the amounts rule

  // The employee lookup, keyed on the physical record number of SPIS.DBF; choosing moves the
  // table there. Nothing when the table stood on no record at creation.
  std::optional<uint32_t> DBLookComboSpis() const { return employee_; }
  void ChooseEmployee(uint32_t recNo);

  // The focus left the department or the employee lookup: that lookup is disabled, its value
  // stays.
  void LeaveListLookup(Control lookup);

  // "...": the payroll library's own choice of a group of kinds, with SPR_YDER.DBF closed around
  // it and opened again so that the kind lookups see the changes. The message of an error that
  // the person must be shown; SPR_YDER.DBF then stays closed when its opening failed.
  std::optional<std::string> ViewGroupYd();

  // SpeedButton1: the deduction kind lookup holds no value.
  void ClearIspList() { fields_.rxDBLookupComboIspList.clear(); }

  // The confirmation. A choice that the dialog shows without a value its table holds (a kind of
  // SPR_YDER.DBF for "Только", a bank of BIK.DBF for the card account choice, a department of
  // SHOP.DBF for "Отдел №", a live employee of SPIS.DBF for "Только одного") is told to `inform`
  // before anything is written: the dialog stays open. Otherwise the run takes its turn in the
  // program folder (RunContext::beginRun; giving up the wait cancels), every condition is
  // written to the company settings, a notice for a hidden choice is told on the way, and the
  // program folder becomes the current one again. A refused write raises platform::IoError; the
  // keys after it are not written.
  Confirmation Confirm(const InformFn& inform);

  bool Enabled(Control control) const;  // controls without a rule are always enabled
  bool Visible(Control control) const;  // controls of no section are always shown
  int PageIndex() const { return page_; }
  void SetPageIndex(int page) { page_ = page; }

  // The rows of the lookups: departments, employees, banks, kinds (both kind lookups).
  const LookupList& ShopRows() const { return shopRows_; }
  const LookupList& SpisRows() const { return spisRows_; }
  const LookupList& BikRows() const { return bikRows_; }
  const LookupList& KindRows() const { return kindRows_; }

  const std::string& ProgramDir() const { return context_.programDir; }

 private:
  void ReadLookupLists();
  void ReadKindRows();
  void FillFromSettings();
  void FillBankDetails();
  void ApplyListRule();
  void ApplyAmountsRule();
  void ApplyCardRule();
  void SetEnabled(Control control, bool enabled);
  void SetVisible(Control control, bool visible);
  std::optional<std::string> BlockingNotice() const;
  void WriteConditions(const InformFn& inform);
  void WriteChosenKind(const InformFn& inform);
  void WriteChosenBank(const InformFn& inform);
  std::string WriteChosenShop(const InformFn& inform);
  std::string ListFilter(const std::string& shopCode) const;
  static constexpr std::array<bool, kControlCount> Every(bool state) {
    std::array<bool, kControlCount> states{};
    states.fill(state);
    return states;
  }

  amounts::RunContext context_;
  xbase::Date today_;
  DialogFields fields_;
  ListChoice filSpis_ = ListChoice::kAll;
  CardChoice filBik_ = CardChoice::kSalaryAccount;
  AmountsChoice vidNY_ = AmountsChoice::kPayable;
  std::optional<uint32_t> employee_;
  int page_ = 0;
  std::array<bool, kControlCount> enabled_ = Every(true);
  std::array<bool, kControlCount> visible_ = Every(true);
  LookupList shopRows_;
  LookupList spisRows_;
  LookupList bikRows_;
  LookupList kindRows_;
};

}  // namespace conditions
