/*
 * TFormYslBnk is a two-page Qt dialog whose widgets mirror a ConditionsModel. AddEdit,
 * AddDateEdit, AddList and AddLookup each connect a widget's change signal so that it writes one
 * DialogFields member, and each stores a showValues_ closure that reads the member back. Refresh
 * runs those closures and then sets visibility and enabled state from the model, with refreshing_
 * raised so the echoed change signals do not write back. Radio choices, buttons and focus moves
 * call the model and then refresh. Message boxes, help, folder browsing and opening addresses go
 * only through the DialogSeams functions.
 */
#include "conditions/conditions_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <exception>

#include "common/appearance.h"
#include "common/ask_dlg.h"
#include "common/help_texts.h"
#include "conditions/fitted_edit.h"
#include "conditions/lookup_combo.h"
#include "data/lookups.h"
#include "settings/settings_file.h"

namespace conditions {
namespace {

// The client size. setFixedSize in the constructor keeps the dialog at exactly this size.
constexpr int kClientWidth = 625;
constexpr int kClientHeight = 540;
constexpr int kFontPixels = 13;
constexpr int kLinkFontPixels = 11;
// A font asked for by name. Where no such font is installed, Qt's font matching picks a
// substitute.
constexpr const char* kDesignFont = "MS Sans Serif";
// The widest values the bank's details must show whole.
constexpr const char* kAccountSample = "00000000000000000000";
// Passed to AddEdit as widestValue for the bank's account, BIK and branch-name fields.
constexpr const char* kBikSample = "000000000";
constexpr const char* kBranchNameSample = "Московский банк ПАО Сбербанк";

// The widget of each control of the model.
const char* WidgetName(Control control) {
  // RefreshStates finds widgets with findChild by these object names. Each name must equal the one
  // set when the widget is built, or that control's state is quietly never updated.
  switch (control) {
    case Control::kRegisterGroup:
      return "GroupBoxReestr";
    case Control::kPayOrderGroup:
      return "GroupBoxPPor";
    case Control::kContractGroup:
      return "GroupBoxKodFirm";
    case Control::kMonthGroup:
      return "GroupBoxMes";
    case Control::kHalf:
      return "ComboBoxHalf";
    case Control::kCardChoice:
      return "RadioGroupBik";
    case Control::kCardBank:
      return "RxDBLookupComboBik";
    case Control::kFileNameGroup:
      return "GroupBoxFileName";
    case Control::kBankDetailsGroup:
      return "GroupBoxSbB";
    case Control::kAmountsChoice:
      return "RadioGroupVidNY";
    case Control::kAmountsKind:
      return "RxDBLoComVidNY";
    case Control::kGroupOfKinds:
      return "BitBtnViewGroupYd";
    case Control::kWritGroup:
      return "GroupBoxKodIspList";
    case Control::kBranchCodeGroup:
      return "GroupBoxKodFil";
    case Control::kListChoice:
      return "RadioGroupFilSpis";
    case Control::kShop:
      return "DBLooComShop";
    case Control::kEmployee:
      return "DBLookComboSpis";
  }
  // An empty name for a value outside the listed enumerators, which findChild then does not match
  // to any control.
  return "";
}

// The controls whose showing depends on the run mode, and those that a rule enables.
constexpr std::array<Control, 14> kSectionControls{
    Control::kRegisterGroup, Control::kPayOrderGroup,  Control::kContractGroup,
    Control::kMonthGroup,    Control::kHalf,           Control::kCardChoice,
    Control::kCardBank,      Control::kFileNameGroup,  Control::kBankDetailsGroup,
    Control::kAmountsChoice, Control::kWritGroup,      Control::kAmountsKind,
    Control::kGroupOfKinds,  Control::kBranchCodeGroup};
// Only these five have their enabled state and state colour set from the model's rules.
constexpr std::array<Control, 5> kRuledControls{
    Control::kShop, Control::kEmployee, Control::kCardBank, Control::kAmountsKind, Control::kHalf};

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// An empty xbase date maps to an invalid QDate and back. Other dates cross by Julian day number,
// so both sides name the same day.
QDate ToQDate(xbase::Date date) {
  return date.IsEmpty() ? QDate() : QDate::fromJulianDay(date.Julian());
}

xbase::Date FromQDate(QDate date) {
  return date.isValid() ? xbase::Date::FromJulian(static_cast<int32_t>(date.toJulianDay()))
                        : xbase::Date();
}

QGroupBox* Group(const char* name, const char* caption) {
  auto* group = new QGroupBox(QString::fromUtf8(caption));
  group->setObjectName(name);
  return group;
}

QLabel* Label(const char* text) {
  return new QLabel(QString::fromUtf8(text));
}

// A radio group: its items one per line of a grid, so that a lookup can stand on an item's line.
QButtonGroup* AddRadioItems(QGroupBox& group, QGridLayout& grid,
                            std::initializer_list<const char*> items) {
  auto* buttons = new QButtonGroup(&group);
  int id = 0;
  for (const char* item : items) {
    auto* button = new QRadioButton(QString::fromUtf8(item), &group);
    // Buttons get names such as "RadioGroupBikItem0", made from the group's name and the item's
    // id.
    button->setObjectName(group.objectName() + "Item" + QString::number(id));
    // The id is the item's index, which the idClicked handlers cast to ListChoice, CardChoice or
    // AmountsChoice. The item order must therefore follow those enums.
    buttons->addButton(button, id);
    grid.addWidget(button, id, 0);
    ++id;
  }
  return buttons;
}

// A value with no button, such as -1, unchecks every item instead.
void CheckItem(QButtonGroup& buttons, int item) {
  QAbstractButton* chosen = buttons.button(item);
  if (chosen != nullptr) {
    chosen->setChecked(true);
    return;
  }
  // No item: an exclusive group cannot uncheck its last button.
  buttons.setExclusive(false);
  for (QAbstractButton* button : buttons.buttons()) button->setChecked(false);
  buttons.setExclusive(true);
}

QStringList MonthNames() {
  QStringList names;
  // Item i holds the name of month i+1, so the comboBoxMes value 0 stands for the first month.
  for (int month = 1; month <= 12; ++month) names.append(Q(data::MonthName(month)));
  return names;
}

}  // namespace

// The seams of the windowed program. Message boxes are modal with OK only. The folder browser
// returns an empty string when cancelled, which DirectoryEditBankBrowse treats as no change.
DialogSeams WindowedSeams() {
  return DialogSeams{
      [](const std::string& text, common::MsgKind kind) {
        common::MakeAskBox(text, kind, common::kMbOk, 0)->exec();
      },
      common::AskDlg,
      common::OpenWithDesktop,
      [](int context) { common::ShowHelp(context, nullptr); },
      [](QWidget* parent, const QString& folder) {
        return QFileDialog::getExistingDirectory(parent, QString(), folder);
      },
  };
}

TFormYslBnk::TFormYslBnk(ConditionsModel& model, DialogSeams seams, QWidget* parent)
    : QDialog(parent), model_(model), seams_(std::move(seams)) {
  setObjectName("FormYslBnk");
  // The size is set in pixels, so text measures the same whatever the screen's dots per inch.
  QFont font(kDesignFont);
  font.setPixelSize(kFontPixels);
  setFont(font);
  setFixedSize(kClientWidth, kClientHeight);

  pages_ = new QTabWidget(this);
  pages_->setObjectName("PageControl");
  pages_->addTab(BuildConditionsPage(), QString::fromUtf8("Условия подготовки"));
  pages_->addTab(BuildDetailsPage(), QString::fromUtf8("Дополнительные реквизиты"));
  // Only a page switch by a person reaches the model. The setCurrentIndex inside Refresh also
  // emits this signal, but it is dropped while refreshing_ is set.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
    if (!refreshing_) model_.SetPageIndex(page);
  });

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName("BitBtnOK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { BitBtnOKClick(); });
  auto* help = new QPushButton(QString::fromUtf8("Помощь"), this);
  help->setObjectName("BitBtnHelp");
  // Without autoDefault, Help and Cancel never take over Enter while focused, so Enter presses OK.
  help->setAutoDefault(false);
  connect(help, &QPushButton::clicked, this,
          [this] { seams_.help(common::kConditionsHelpContext); });
  auto* cancel = new QPushButton(QString::fromUtf8("Прекратить"), this);
  cancel->setObjectName("BitBtn3");
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  common::InstallHelpKey(*this, common::kConditionsHelpContext, seams_.help);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {ok, help, cancel}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);

  // This first Refresh fills the widgets with the model's values as they stand. Activate runs
  // later, in showEvent, and is followed by another Refresh.
  Refresh();
  ok->setFocus();
  // The watch covers focus moves across the whole application, so FocusMoved filters for this
  // dialog. The connection is kept so that the destructor can cut it.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &TFormYslBnk::FocusMoved);
  common::ApplyFontName(*this, settings::GlobalSettings(model_.ProgramDir()));
}

QWidget* TFormYslBnk::BuildConditionsPage() {
  auto* page = new QWidget;
  auto* left = new QVBoxLayout;
  left->addWidget(BuildFilSpisGroup());
  left->addWidget(BuildBikGroup());
  left->addWidget(BuildVidNYGroup());
  left->addStretch();
  auto* columns = new QHBoxLayout(page);
  // The left column gets three parts of the width and the right column two.
  columns->addLayout(left, 3);
  columns->addWidget(BuildRightColumn(), 2);
  return page;
}

QWidget* TFormYslBnk::BuildFilSpisGroup() {
  QGroupBox* group = Group(WidgetName(Control::kListChoice), "Выбор лиц");
  auto* grid = new QGridLayout(group);
  filSpis_ = AddRadioItems(
      *group, *grid,
      {"Только отмеченных", "Отдел №        ----", "    ---- Только одного ---", "Всех"});
  connect(filSpis_, &QButtonGroup::idClicked, this, [this](int item) {
    model_.ChooseFilSpis(static_cast<ListChoice>(item));
    Refresh();
  });
  LookupCombo* shop = AddLookup(WidgetName(Control::kShop), 400, 8, &DialogFields::dbLooComShop);
  shop->SetList(model_.ShopRows());
  // Built directly rather than through AddLookup: its key reaches the model as a number through
  // ChooseEmployee and comes back from DBLookComboSpis, not through a DialogFields string.
  spis_ = new LookupCombo(WidgetName(Control::kEmployee), 400, 8);
  spis_->SetList(model_.SpisRows());
  connect(spis_, &QComboBox::activated, this, [this](int row) {
    const std::string key = spis_->KeyAt(row);
    // A row with an empty key leaves the choice as it was.
    if (!key.empty()) model_.ChooseEmployee(static_cast<uint32_t>(std::stoul(key)));
  });
  showValues_.push_back([this] {
    const std::optional<uint32_t> employee = model_.DBLookComboSpis();
    spis_->ShowKey(employee ? std::to_string(*employee) : std::string());
  });
  // FocusMoved watches only these two lookups, each paired with the Control the model is told was
  // left.
  listLookups_ = {{shop, Control::kShop}, {spis_, Control::kEmployee}};
  grid->addWidget(shop, 1, 1);
  grid->addWidget(spis_, 2, 1);
  grid->setColumnStretch(1, 1);
  return group;
}

QWidget* TFormYslBnk::BuildBikGroup() {
  QGroupBox* group = Group(WidgetName(Control::kCardChoice), "Выбор карточного счета сотрудника");
  group->setToolTip(QString::fromUtf8(
      "Выбора номера карточного счета сотрудника \nиз личной карточки по БИКу банка"));
  auto* grid = new QGridLayout(group);
  // Item 0 is the salary card and item 1 stands beside the bank lookup. The order follows
  // CardChoice.
  bik_ = AddRadioItems(*group, *grid, {"Зарплатный ", "     ------------------------"});
  connect(bik_, &QButtonGroup::idClicked, this, [this](int item) {
    model_.ChooseBik(static_cast<CardChoice>(item));
    Refresh();
  });
  LookupCombo* bank =
      AddLookup(WidgetName(Control::kCardBank), 500, 8, &DialogFields::rxDBLookupComboBik);
  bank->SetList(model_.BikRows());
  bank->setToolTip(QString::fromUtf8("Для выбора номера карточки сотрудника по БИКу банка"));
  grid->addWidget(bank, 1, 1);
  grid->setColumnStretch(1, 1);
  return group;
}

QWidget* TFormYslBnk::BuildVidNYGroup() {
  QGroupBox* group = Group(WidgetName(Control::kAmountsChoice), "Суммы");
  auto* grid = new QGridLayout(group);
  // The order follows AmountsChoice. Item 1 shares its line with the kind lookup and item 2 with
  // the "..." button.
  vidNY_ = AddRadioItems(*group, *grid, {"Расчёт", "Только     ----------------- ", "Несколько"});
  connect(vidNY_, &QButtonGroup::idClicked, this, [this](int item) {
    model_.ChooseVidNY(static_cast<AmountsChoice>(item));
    Refresh();
  });
  QComboBox* half =
      AddList(WidgetName(Control::kHalf),
              {QString::fromUtf8("За 1-ю половину месяца"), QString::fromUtf8("За месяц")},
              &DialogFields::comboBoxHalf);
  kindNY_ = AddLookup(WidgetName(Control::kAmountsKind), 200, 8, &DialogFields::rxDBLoComVidNY);
  kindNY_->SetList(model_.KindRows());
  auto* groupButton = new QPushButton(QStringLiteral("..."));
  groupButton->setObjectName(WidgetName(Control::kGroupOfKinds));
  groupButton->setAutoDefault(false);
  QFont bold = groupButton->font();
  bold.setBold(true);
  groupButton->setFont(bold);
  // The button opens the group of kinds through the model, then reloads both kind lookups.
  connect(groupButton, &QPushButton::clicked, this, [this] { BitBtnViewGroupYdClick(); });
  grid->addWidget(half, 0, 1);
  grid->addWidget(kindNY_, 1, 1);
  grid->addWidget(groupButton, 2, 1, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  return group;
}

QWidget* TFormYslBnk::BuildRightColumn() {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);

  QGroupBox* months = Group(WidgetName(Control::kMonthGroup), "Месяц");
  // ComboBoxMes has no entry in WidgetName. It is shown and hidden through its group, kMonthGroup.
  QComboBox* month = AddList("ComboBoxMes", MonthNames(), &DialogFields::comboBoxMes);
  // Twelve visible items show the whole year without scrolling.
  month->setMaxVisibleItems(12);
  (new QVBoxLayout(months))->addWidget(month);

  QGroupBox* reestr = Group(WidgetName(Control::kRegisterGroup), "Реестр");
  auto* reestrRows = new QFormLayout(reestr);
  reestrRows->addRow(Label("№"), AddEdit("EditNomReestr", &DialogFields::editNomReestr));
  reestrRows->addRow(Label("Дата"), AddDateEdit("DateEditSost", &DialogFields::dateEditSost));

  QGroupBox* payOrder = Group(WidgetName(Control::kPayOrderGroup), "Платежное поручение");
  auto* payOrderRows = new QFormLayout(payOrder);
  payOrderRows->addRow(Label("№"), AddEdit("EditNomPP", &DialogFields::editNomPP));
  payOrderRows->addRow(Label("Дата"), AddDateEdit("DateEditDatePP", &DialogFields::dateEditDatePP));

  QGroupBox* fileName = Group(WidgetName(Control::kFileNameGroup), "Имя файла");
  (new QVBoxLayout(fileName))->addWidget(AddEdit("EditFileBank", &DialogFields::editFileBank));

  QGroupBox* path = Group("GroupBoxPath", "Путь записи файла");
  QLineEdit* folder = AddEdit("DirectoryEditBank", &DialogFields::directoryEditBank);
  // The browse button sits inside the folder edit as a trailing action, not as a separate widget.
  QAction* browse =
      folder->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
  browse->setObjectName("DirectoryEditBankButton");
  connect(browse, &QAction::triggered, this, [this] { DirectoryEditBankBrowse(); });
  (new QVBoxLayout(path))->addWidget(folder);

  for (QWidget* group : {months, reestr, payOrder, fileName, path}) layout->addWidget(group);
  layout->addStretch();
  return column;
}

QWidget* TFormYslBnk::BuildDetailsPage() {
  auto* page = new QWidget;

  QGroupBox* kodFirm = Group(WidgetName(Control::kContractGroup), "Код организации (договор)");
  (new QVBoxLayout(kodFirm))->addWidget(AddEdit("EditKodFirm", &DialogFields::editKodFirm));
  QGroupBox* kodFil = Group(WidgetName(Control::kBranchCodeGroup), "Код филиала банка");
  QLineEdit* branch = AddEdit("EditKodFil", &DialogFields::editKodFil);
  // QLineEdit also cuts a longer text set by Refresh to four characters. That cut arrives while
  // refreshing_ is set, so the model keeps its longer value until the field is edited.
  branch->setMaxLength(4);
  (new QVBoxLayout(kodFil))->addWidget(branch);

  auto* left = new QVBoxLayout;
  left->addWidget(kodFirm);
  left->addWidget(BuildIspListGroup());
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(BuildBankGroup());
  right->addWidget(kodFil);
  right->addStretch();
  auto* columns = new QHBoxLayout(page);
  // The bank's details hold the longest values of the page.
  columns->addLayout(left, 4);
  columns->addLayout(right, 5);
  return page;
}

QWidget* TFormYslBnk::BuildBankGroup() {
  QGroupBox* group = Group(WidgetName(Control::kBankDetailsGroup), "Реквизиты банка");
  auto* rows = new QFormLayout(group);
  rows->setLabelAlignment(Qt::AlignRight);
  rows->addRow(Label("Код банка\n(отделения)"), AddEdit("EditOtdBank", &DialogFields::editOtdBank));
  rows->addRow(Label("Код филиала"), AddEdit("EditFilBank", &DialogFields::editFilBank));
  rows->addRow(Label("Наимен. фил-ла"),
               AddEdit("EditNameFilBank", &DialogFields::editNameFilBank, kBranchNameSample));
  rows->addRow(Label("Вида вклада"), AddEdit("EditVidVkl", &DialogFields::editVidVkl));
  rows->addRow(Label("Дата договора"), AddDateEdit("DateEditDog", &DialogFields::dateEditDog));
  rows->addRow(Label("Номер счета"),
               AddEdit("EditNomShet", &DialogFields::editNomShet, kAccountSample));
  rows->addRow(Label("БИК"), AddEdit("EditBIK", &DialogFields::editBIK, kBikSample));
  return group;
}

QWidget* TFormYslBnk::BuildIspListGroup() {
  QGroupBox* group = Group(WidgetName(Control::kWritGroup), "Информирование");
  auto* grid = new QGridLayout(group);
  grid->addWidget(Label("по Указанию ЦБ\n№5286-У от 14.10.2019"), 0, 0, 1, 3);

  QComboBox* codes =
      AddList("ComboBoxKodIspList",
              {QString::fromUtf8("1 - заработная плата и т.п.. (ограниченый размер взыскания)"),
               QString::fromUtf8("2 - не может быть обращено взыскание"),
               QString::fromUtf8("3 - взыскание применяется без ограничения")},
              &DialogFields::comboBoxKodIspList);
  // The drop-down list is at least 400 pixels wide, so the long code texts show whole, while the
  // closed box may shrink to about eight characters.
  codes->view()->setMinimumWidth(400);
  codes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  codes->setMinimumContentsLength(8);
  grid->addWidget(Label("Вид (код)\nсумм"), 1, 0);
  grid->addWidget(codes, 1, 1, 1, 2);

  kindIspList_ = AddLookup("RxDBLookupComboIspList", 200, 8, &DialogFields::rxDBLookupComboIspList);
  kindIspList_->SetList(model_.KindRows());
  // Narrower than the other lookups: the bank's details beside this group need the page's width.
  kindIspList_->setMinimumContentsLength(5);
  auto* clear = new QToolButton;
  clear->setObjectName("SpeedButton1");
  clear->setText(QStringLiteral("X"));
  // Empties the kind of amounts withheld under writs, then shows the cleared value.
  connect(clear, &QToolButton::clicked, this, [this] {
    model_.ClearIspList();
    Refresh();
  });
  grid->addWidget(Label("Удержано\nпо исполн.\nлистам"), 2, 0);
  grid->addWidget(kindIspList_, 2, 1);
  grid->addWidget(clear, 2, 2);

  instruction_ = new QLabel(QString::fromUtf8("Инструкция"));
  instruction_->setObjectName("LabelOpenInstrWww");
  QFont link = instruction_->font();
  link.setPixelSize(kLinkFontPixels);
  link.setUnderline(true);
  instruction_->setFont(link);
  instruction_->setStyleSheet(QStringLiteral("color: blue;"));
  instruction_->setCursor(Qt::PointingHandCursor);
  instruction_->setToolTip(QString::fromUtf8("Смотреть инструкцию в интернете"));
  // A QLabel has no click signal. This dialog's eventFilter takes the label's mouse release
  // instead.
  instruction_->installEventFilter(this);
  grid->addWidget(instruction_, 3, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  return group;
}

QLineEdit* TFormYslBnk::AddEdit(const char* name, std::string DialogFields::*field,
                                const char* widestValue) {
  auto* edit = new FittedEdit(QString::fromUtf8(widestValue));
  edit->setObjectName(name);
  connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) {
    // A person's typing writes the model at once, character by character. Texts set by Refresh are
    // skipped through refreshing_.
    if (!refreshing_) model_.Fields().*field = text.toStdString();
  });
  showValues_.push_back([this, edit, field] {
    const QString text = Q(model_.Fields().*field);
    // Skipping an equal text keeps the cursor of the field being typed in from jumping to 0 on
    // every Refresh.
    if (edit->text() == text) return;
    edit->setText(text);
    edit->setCursorPosition(0);  // the beginning of a long folder or name shows
  });
  return edit;
}

QDateEdit* TFormYslBnk::AddDateEdit(const char* name, xbase::Date DialogFields::*field) {
  auto* edit = new QDateEdit;
  edit->setObjectName(name);
  edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  edit->setCalendarPopup(true);
  edit->setMinimumDate(QDate(100, 1, 1));
  connect(edit, &QDateEdit::dateChanged, this, [this, field](QDate date) {
    if (!refreshing_) model_.Fields().*field = FromQDate(date);
  });
  showValues_.push_back([this, edit, field] { edit->setDate(ToQDate(model_.Fields().*field)); });
  return edit;
}

QComboBox* TFormYslBnk::AddList(const char* name, const QStringList& items,
                                int DialogFields::*field) {
  auto* list = new QComboBox;
  list->setObjectName(name);
  list->addItems(items);
  connect(list, &QComboBox::currentIndexChanged, this, [this, field](int item) {
    // A cleared list would report -1, which is written as it is when not refreshing.
    if (!refreshing_) model_.Fields().*field = item;
  });
  showValues_.push_back([this, list, field] { list->setCurrentIndex(model_.Fields().*field); });
  return list;
}

LookupCombo* TFormYslBnk::AddLookup(const char* name, int dropDownWidth, int rows,
                                    std::string DialogFields::*field) {
  auto* lookup = new LookupCombo(name, dropDownWidth, rows);
  // activated comes only from a person's pick, never from ShowKey during Refresh, so this handler
  // needs no refreshing_ check.
  connect(lookup, &QComboBox::activated, this,
          [this, lookup, field](int row) { model_.Fields().*field = lookup->KeyAt(row); });
  // Closures run in the order the widgets were added, after the three radio groups have been set.
  showValues_.push_back([this, lookup, field] { lookup->ShowKey(model_.Fields().*field); });
  return lookup;
}

void TFormYslBnk::Refresh() {
  refreshing_ = true;
  // Values come before states, so enabling and hiding act on widgets that already show the model's
  // values.
  RefreshValues();
  RefreshStates();
  refreshing_ = false;
}

void TFormYslBnk::RefreshValues() {
  // A model value without a matching item leaves the group with nothing checked.
  CheckItem(*filSpis_, static_cast<int>(model_.RadioGroupFilSpis()));
  CheckItem(*bik_, static_cast<int>(model_.RadioGroupBik()));
  CheckItem(*vidNY_, static_cast<int>(model_.RadioGroupVidNY()));
  for (const auto& show : showValues_) show();
  // The page is set last. Its currentChanged echo is dropped because refreshing_ is still true.
  pages_->setCurrentIndex(model_.PageIndex());
}

void TFormYslBnk::RefreshStates() {
  for (Control section : kSectionControls) {
    // A control that has no widget of its name is passed over.
    if (auto* control = findChild<QWidget*>(WidgetName(section)))
      control->setVisible(model_.Visible(section));
  }
  for (Control ruled : kRuledControls) {
    auto* control = findChild<QWidget*>(WidgetName(ruled));
    if (control == nullptr) continue;
    const bool enabled = model_.Enabled(ruled);
    control->setEnabled(enabled);
    // Paints the control's colour for its enabled or disabled state, along with setEnabled.
    common::PaintStateColor(*control, enabled);
  }
}

void TFormYslBnk::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Activation happens only at the first show. Showing the same dialog again does not repeat it.
  if (activated_) return;
  activated_ = true;
  model_.Activate();
  Refresh();
}

bool TFormYslBnk::eventFilter(QObject* watched, QEvent* event) {
  // Acts on the release, not the press. Returning true keeps the label from handling the event
  // further.
  if (watched == instruction_ && event->type() == QEvent::MouseButtonRelease) {
    LabelOpenInstrWwwClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

TFormYslBnk::~TFormYslBnk() {
  // The focus moves while the base window takes its controls down; this part is gone by then.
  disconnect(focusWatch_);
}

void TFormYslBnk::FocusMoved(QWidget* from, QWidget* to) {
  // Only a move to another control of this dialog leaves a list lookup: the lookup's own open
  // list, a message box or another program taking the focus do not.
  if (from == nullptr || to == nullptr || to->window() != this) return;
  // A lookup counts as left when the focus came from it and went to a widget that is neither the
  // lookup nor one of its children.
  for (const auto& [lookup, control] : listLookups_) {
    if (from != lookup || lookup->isAncestorOf(to) || to == lookup) continue;
    model_.LeaveListLookup(control);
    // Only RefreshStates runs, so a focus move never rewrites the widgets' values from the model.
    RefreshStates();
  }
}

void TFormYslBnk::BitBtnOKClick() {
  // Starts as kStayOpen, so an exception from Confirm leaves the dialog open after the error box.
  Confirmation result = Confirmation::kStayOpen;
  try {
    result = model_.Confirm(
        [this](const std::string& text) { seams_.showBox(text, common::MsgKind::kInformation); });
  } catch (const std::exception& error) {
    ShowError(error.what());
  }
  // With kStayOpen neither call runs. Any notice has already gone through the information box
  // passed to Confirm.
  if (result == Confirmation::kConfirmed) accept();
  if (result == Confirmation::kCancelled) reject();
}

void TFormYslBnk::BitBtnViewGroupYdClick() {
  const std::optional<std::string> error = model_.ViewGroupYd();
  // Both kind lookups reload their rows even when ViewGroupYd failed, and the error box comes only
  // after the refresh.
  kindNY_->SetList(model_.KindRows());
  kindIspList_->SetList(model_.KindRows());
  Refresh();
  if (error) ShowError(*error);
}

void TFormYslBnk::LabelOpenInstrWwwClick() {
  common::OpenInstruction(seams_.ask, seams_.openAddress);
  // The question's box was the active window; the dialog's activation runs again.
  model_.Activate();
  Refresh();
}

void TFormYslBnk::DirectoryEditBankBrowse() {
  // The browser opens at the folder now in the model.
  const QString folder = seams_.browseFolder(this, Q(model_.Fields().directoryEditBank));
  if (folder.isEmpty()) return;
  // Refresh then shows the chosen folder in the edit, with its cursor at the beginning.
  model_.Fields().directoryEditBank = folder.toStdString();
  Refresh();
}

void TFormYslBnk::ShowError(const std::string& text) {
  seams_.showBox(text, common::MsgKind::kError);
}

bool ExecConditionsDialog(ConditionsModel& model, const std::string& caption) {
  // The dialog lives on the stack with its constructor's default seams and parent, and it is
  // destroyed when exec returns.
  TFormYslBnk dialog(model);
  dialog.setWindowTitle(Q(caption));
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace conditions
