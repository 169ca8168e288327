// The entry's boxes as the person sees them: caption, text, icon and buttons.
#include "app/widget_user_interface.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

namespace {

struct SeenBox {
  QString caption;
  QString text;
  QString informative;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

class WidgetUserInterfaceTest : public ::testing::Test {
 protected:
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
    QTimer::singleShot(0, [&seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen = {box->windowTitle(), box->text(), box->informativeText(), box->icon(),
              box->standardButtons()};
      box->button(QMessageBox::Ok)->click();
    });
    show();
    return seen;
  }

  app::WidgetUserInterface ui_;
};

TEST_F(WidgetUserInterfaceTest, TitleBoxHasTheCaptionOneOkButtonAndNoIcon) {
  SeenBox seen = Watch([this] { ui_.Inform("ZoviZezu VUZ", "Банк"); });
  EXPECT_EQ(seen.caption, QString::fromUtf8("Банк"));
  EXPECT_EQ(seen.text, "ZoviZezu VUZ");
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST_F(WidgetUserInterfaceTest, ErrorBoxNamesTheErrorAndItsMessage) {
  SeenBox seen = Watch([this] { ui_.ShowUnhandledError("xbase::Error", "Нет файла SPIS.DBF"); });
  EXPECT_EQ(seen.caption, QString::fromUtf8("Банк"));
  EXPECT_EQ(seen.text, QString::fromUtf8("Нет файла SPIS.DBF"));
  EXPECT_EQ(seen.informative, "xbase::Error");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

}  // namespace
