// The entry's boxes as the person sees them: caption, text, icon and buttons.
#include "app/widget_user_interface.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// What the box showed, copied out while the box is still open so that the test can check it after
// the box's modal loop has returned.
struct SeenBox {
  QString caption;
  QString text;
  QString informative;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

class WidgetUserInterfaceTest : public ::testing::Test {
 protected:
  // The offscreen platform must be chosen before QApplication is built, so that no display is
  // needed. The application is static, so one instance serves every test in the process. argc and
  // argv are static because QApplication keeps them for as long as it lives.
  static void SetUpTestSuite() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "app_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
  }

  // Reads the modal box once it is shown, then closes it as the person would with OK.
  SeenBox Watch(const std::function<void()>& show) {
    SeenBox seen;
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop that
    // show() starts. At that point the box is the active modal widget. If no message box is
    // active, seen keeps its defaults and the expectations fail.
    QTimer::singleShot(0, [&seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen = {box->windowTitle(), box->text(), box->informativeText(), box->icon(),
              box->standardButtons()};
      // Clicking OK ends the modal loop, so show() returns and Watch can hand back what was read.
      box->button(QMessageBox::Ok)->click();
    });
    show();
    return seen;
  }

  app::WidgetUserInterface ui_;
};

TEST_F(WidgetUserInterfaceTest, TitleBoxHasTheCaptionOneOkButtonAndNoIcon) {
  // The text comes first and the caption second.
  SeenBox seen = Watch([this] { ui_.Inform("ZoviZezu VUZ", "Банк"); });
  EXPECT_EQ(seen.caption, QString::fromUtf8("Банк"));
  EXPECT_EQ(seen.text, "ZoviZezu VUZ");
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// The error box is a QDialog rather than a QMessageBox. Its parts are found by the object names
// ErrorText, ErrorDetails and ErrorDetailsButton, so renaming any of them breaks this test.
TEST_F(WidgetUserInterfaceTest, ErrorBoxSaysWhatWentWrongAndKeepsTheDetailBehindAButton) {
  QString caption, summary, details;
  bool detailsShownAtFirst = true, detailsShownAfterClick = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    caption = box->windowTitle();
    summary = box->findChild<QLabel*>("ErrorText")->text();
    auto* detail = box->findChild<QPlainTextEdit*>("ErrorDetails");
    details = detail->toPlainText();
    // Visibility is read before the button is clicked, so this records whether the details start
    // hidden.
    detailsShownAtFirst = detail->isVisible();
    auto* more = box->findChild<QPushButton*>("ErrorDetailsButton");
    EXPECT_EQ(more->text(), QString::fromUtf8("Подробнее"));
    more->click();
    detailsShownAfterClick = detail->isVisible();
    // accept() ends the dialog's modal loop, and ShowUnhandledError returns to the checks below.
    box->accept();
  });
  ui_.ShowUnhandledError("platform::IoError", "Unable to write to /data/FIRM1/MORVA.INI");
  EXPECT_EQ(caption, QString::fromUtf8("Банк"));
  EXPECT_TRUE(summary.contains(QString::fromUtf8("Не удалось записать файл /data/FIRM1/MORVA.INI")))
      << summary.toStdString();
  EXPECT_FALSE(summary.contains(QStringLiteral("IoError")));
  EXPECT_TRUE(details.contains(QStringLiteral("platform::IoError")));
  EXPECT_TRUE(details.contains(QStringLiteral("Unable to write to /data/FIRM1/MORVA.INI")));
  EXPECT_FALSE(detailsShownAtFirst);
  EXPECT_TRUE(detailsShownAfterClick);
}

}  // namespace
