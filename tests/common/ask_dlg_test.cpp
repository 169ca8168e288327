// The module's question box and the warning box of a failed start, as the person sees them.
#include "common/ask_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "common/warning_box.h"

namespace {

using common::MsgKind;

// Presses a button of the modal box that is about to be shown.
void PressWhenShown(QMessageBox::StandardButton button) {
  // A zero-delay single shot runs once the event loop turns again, which is inside the box's own
  // modal loop, so this must be called before the call that shows and blocks.
  QTimer::singleShot(0, [button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Each call clicks at most once; with no modal box, or no such button on it, nothing is
    // clicked.
    if (box && box->button(button)) box->button(button)->click();
  });
}

// Each MsgKind fixes both the window caption and the QMessageBox icon, whatever the buttons are.
TEST(AskDlg, TheKindGivesCaptionAndIcon) {
  struct Case {
    MsgKind kind;
    const char* caption;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {MsgKind::kWarning, "Warning", QMessageBox::Warning},
      {MsgKind::kError, "Error", QMessageBox::Critical},
      {MsgKind::kInformation, "Information", QMessageBox::Information},
      {MsgKind::kConfirmation, "Confirm", QMessageBox::Question},
  };
  for (const Case& c : cases) {
    const auto box = common::MakeAskBox("Подготовить файл с данными?", c.kind, common::kMbOk, 0);
    EXPECT_EQ(box->windowTitle(), c.caption);
    EXPECT_EQ(box->icon(), c.icon) << c.caption;
    // The narrow text is read as UTF-8, so Cyrillic reaches the box unchanged.
    EXPECT_EQ(box->text(), QString::fromUtf8("Подготовить файл с данными?"));
  }
}

// The button flags become Qt standard buttons one for one. The default button, the one Enter
// presses, is Yes when Yes is shown, otherwise Ok, and Retry for the Abort, Retry and Ignore set.
TEST(AskDlg, ButtonsAreTheSystemsWithYesOrOkPressedByEnter) {
  const auto yesNo =
      common::MakeAskBox("?", MsgKind::kConfirmation, common::kMbYes | common::kMbNo, 0);
  EXPECT_EQ(yesNo->standardButtons(), QMessageBox::Yes | QMessageBox::No);
  // defaultButton() gives a QPushButton* and button() a QAbstractButton*, so the cast lets the two
  // pointers be compared.
  EXPECT_EQ(static_cast<QAbstractButton*>(yesNo->defaultButton()), yesNo->button(QMessageBox::Yes));

  const auto three = common::MakeAskBox("?", MsgKind::kConfirmation,
                                        common::kMbYes | common::kMbNo | common::kMbCancel, 0);
  EXPECT_EQ(three->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

  const auto okCancel =
      common::MakeAskBox("?", MsgKind::kWarning, common::kMbOk | common::kMbCancel, 0);
  EXPECT_EQ(static_cast<QAbstractButton*>(okCancel->defaultButton()),
            okCancel->button(QMessageBox::Ok));

  const auto retry = common::MakeAskBox("?", MsgKind::kError,
                                        common::kMbAbort | common::kMbRetry | common::kMbIgnore, 0);
  EXPECT_EQ(retry->standardButtons(),
            QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
  EXPECT_EQ(static_cast<QAbstractButton*>(retry->defaultButton()),
            retry->button(QMessageBox::Retry));
}

// AnswerCode numbers the buttons Ok through No as 1 to 7. NoButton, the answer when the box is
// closed without pressing a button, gives 2, the same code as Cancel.
TEST(AskDlg, AnswersAreTheSystemsButtonCodes) {
  struct Case {
    QMessageBox::StandardButton button;
    int code;
  };
  const Case cases[] = {
      {QMessageBox::Ok, 1},    {QMessageBox::Cancel, 2},   {QMessageBox::Abort, 3},
      {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5},   {QMessageBox::Yes, 6},
      {QMessageBox::No, 7},    {QMessageBox::NoButton, 2},
  };
  // The streamed code labels a failing case by its expected number.
  for (const Case& c : cases) EXPECT_EQ(common::AnswerCode(c.button), c.code) << c.code;
}

// AskDlg returns the kId code of the button pressed. Each call needs its own PressWhenShown,
// because each queued shot fires only once.
TEST(AskDlg, ShownBoxReturnsThePressedButton) {
  PressWhenShown(QMessageBox::Yes);
  EXPECT_EQ(common::AskDlg("?", MsgKind::kConfirmation, common::kMbYes | common::kMbNo, 0),
            common::kIdYes);
  PressWhenShown(QMessageBox::No);
  EXPECT_EQ(common::AskDlg("?", MsgKind::kConfirmation, common::kMbYes | common::kMbNo, 0),
            common::kIdNo);
}

// The box for a failed start has a fixed caption, the Warning icon and Ok as its only button, and
// it shows the given text unchanged.
TEST(WarningBox, FailedStartIsAWarningWithOneOkButton) {
  const auto box = common::MakeWarningBox("Ошибка:2 вызова подпрограммы.");
  EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Внимание"));
  EXPECT_EQ(box->icon(), QMessageBox::Warning);
  EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(box->text(), QString::fromUtf8("Ошибка:2 вызова подпрограммы."));
}

}  // namespace
