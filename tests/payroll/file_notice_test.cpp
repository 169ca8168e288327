// The notice of a created file for the bank: the findings of the bank's intake check beside it, in
// a list whose lines the accountant copies, all of them or the ones chosen.
#include "payroll/file_notice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Each test gets its own QApplication on the offscreen platform, so the dialog can be built
// without a display. argc_ and argv_ are members because QApplication keeps referring to them, and
// they must outlive app_.
class FileNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The platform has to be chosen before QApplication is constructed, or it would look for a
    // real display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }

  // Returns an empty QString when no QLabel has that object name, so a missing label fails the
  // comparison instead of crashing the test.
  static QString LabelText(const QDialog& dialog, const char* name) {
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
  }

  int argc_ = 1;
  char name_[16] = "payroll_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

const std::vector<std::string> kFindings = {
    "строка 12, Нпп 1 Иванов Пётр Ильич, ЛицевойСчет: «Не указан № для БИК» вместо номера счёта",
    "строка 40, Нпп 4 Козлова Анна, Сумма: сумма 0.00 не больше нуля"};

TEST_F(FileNoticeTest, ShowsTheFileAndItsFindingsAndCopiesThem) {
  payroll::FileNoticeDialog dialog("/demo/9038003z.XML", kFindings);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Файл для банка"));
  // The count in the header follows the size of the findings, with the Russian plural form: 2
  // gives "замечания", while the other test shows 0 giving "замечаний".
  EXPECT_EQ(LabelText(dialog, "LabelFindings"), QStringLiteral("Проверка файла: 2 замечания"));
  QListWidget* list = dialog.FindingList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(1)->text().toStdString(), kFindings[1]);

  // Clearing first means the text checked below can only come from the copy button, not from an
  // earlier run.
  QApplication::clipboard()->clear();
  dialog.CopyButton()->click();
  // Copying all gives every finding followed by a newline, the last one included.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            kFindings[0] + "\n" + kFindings[1] + "\n");

  // Only the chosen line, with the keys every program copies with.
  dialog.show();
  // The dialog must be shown and the list focused for the key click to reach it; with row 1
  // current, only that finding is copied.
  list->setFocus();
  list->setCurrentRow(1);
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), kFindings[1] + "\n");
}

// An empty list still gets a findings label saying zero, but no list widget is created at all. A
// nullopt (no check made) gets no findings label.
TEST_F(FileNoticeTest, AFileWithoutFindingsSaysSoAndAFileNotCheckedSaysNothingOfIt) {
  payroll::FileNoticeDialog passed("/demo/9038003z.XML", std::vector<std::string>{});
  EXPECT_EQ(LabelText(passed, "LabelFindings"), QStringLiteral("Проверка файла: 0 замечаний"));
  EXPECT_EQ(passed.FindingList(), nullptr);
  EXPECT_EQ(passed.findChild<QListWidget*>(), nullptr);
  payroll::FileNoticeDialog unchecked("/demo/9038003z.XML", std::nullopt);
  EXPECT_EQ(unchecked.findChild<QLabel*>(QStringLiteral("LabelFindings")), nullptr);
}

TEST(FindingsOfTextTest, OneFindingALineWithoutEmptyOnes) {
  // Splits on "\n", drops the "\r" of a CRLF ending and skips empty lines. An empty text gives no
  // findings rather than one empty finding.
  EXPECT_EQ(payroll::FindingsOfText("a\nb\r\n\nc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(payroll::FindingsOfText(""), std::vector<std::string>{});
}

}  // namespace
