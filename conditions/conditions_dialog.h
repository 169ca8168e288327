// TFormYslBnk, the preparation dialog's window: two pages of controls that show and edit a
// ConditionsModel, and the buttons that confirm, cancel and ask for help.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "common/ask_types.h"
#include "common/help.h"
#include "conditions/conditions_model.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace conditions {

class LookupCombo;

// What the dialog opens besides itself. The windowed program gives the real boxes and windows;
// tests record.
struct DialogSeams {
  // An information box (the notices) or an error box (an error of a button's work).
  std::function<void(const std::string& text, common::MsgKind kind)> showBox;
  common::AskFunction ask;  // the instruction link's question
  common::AddressOpener openAddress;
  common::HelpRequest help;
  // The folder browser; an empty text when the person chose none.
  std::function<QString(QWidget* parent, const QString& folder)> browseFolder;
};

DialogSeams WindowedSeams();

class TFormYslBnk : public QDialog {
 public:
  // The creation steps of the window: the controls built, filled from the model and given the
  // configured font.
  explicit TFormYslBnk(ConditionsModel& model, DialogSeams seams = WindowedSeams(),
                       QWidget* parent = nullptr);
  ~TFormYslBnk() override;
  TFormYslBnk(const TFormYslBnk&) = delete;
  TFormYslBnk& operator=(const TFormYslBnk&) = delete;

  // Shows the model's values, the enabled and shown controls and the page.
  void Refresh();

  // The handlers of the buttons and the link, as a click runs them.
  void BitBtnOKClick();
  void BitBtnViewGroupYdClick();
  void LabelOpenInstrWwwClick();
  void DirectoryEditBankBrowse();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildConditionsPage();
  QWidget* BuildDetailsPage();
  QWidget* BuildFilSpisGroup();
  QWidget* BuildBikGroup();
  QWidget* BuildVidNYGroup();
  QWidget* BuildRightColumn();
  QWidget* BuildBankGroup();
  QWidget* BuildIspListGroup();
  // widestValue: the longest usual value, which the edit is wide enough to show whole.
  QLineEdit* AddEdit(const char* name, std::string DialogFields::*field,
                     const char* widestValue = "");
  QDateEdit* AddDateEdit(const char* name, xbase::Date DialogFields::*field);
  QComboBox* AddList(const char* name, const QStringList& items, int DialogFields::*field);
  LookupCombo* AddLookup(const char* name, int dropDownWidth, int rows,
                         std::string DialogFields::*field);
  void RefreshValues();
  void RefreshStates();
  void ShowError(const std::string& text);
  void FocusMoved(QWidget* from, QWidget* to);

  ConditionsModel& model_;
  DialogSeams seams_;
  bool refreshing_ = false;
  bool activated_ = false;
  QTabWidget* pages_ = nullptr;
  QButtonGroup* filSpis_ = nullptr;
  QButtonGroup* bik_ = nullptr;
  QButtonGroup* vidNY_ = nullptr;
  LookupCombo* spis_ = nullptr;
  // The department and the employee lookups.
  std::vector<std::pair<LookupCombo*, Control>> listLookups_;
  QMetaObject::Connection focusWatch_;
  LookupCombo* kindNY_ = nullptr;
  LookupCombo* kindIspList_ = nullptr;
  QLabel* instruction_ = nullptr;
  std::vector<std::function<void()>> showValues_;  // one per control bound to a field
};

// The dialog on the model with the caption, modal; true when it closed confirmed. The bank
// program's way of showing the preparation dialog.
bool ExecConditionsDialog(ConditionsModel& model, const std::string& caption);

}  // namespace conditions
