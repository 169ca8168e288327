// The help window of the preparation dialog, F1, and the instruction link that asks first.
#include "common/help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <string>
#include <vector>

namespace {

using common::MsgKind;

// The test finds the page by the object name "HelpPage", so renaming that child breaks it. The
// captions are searched in the plain text, so the page's markup does not matter.
TEST(Help, ContextEightOpensTheConditionsPage) {
  const std::unique_ptr<QDialog> window = common::MakeHelpWindow(8, nullptr);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Условия подготовки документов для банка"));
  auto* page = window->findChild<QTextBrowser*>("HelpPage");
  ASSERT_TRUE(page);
  const QString text = page->toPlainText();
  for (const char* caption : {"Выбор лиц", "Суммы", "Реквизиты банка", "Информирование"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
  }
}

// A context with no page gives a null window, and ShowHelp reports false rather than showing an
// empty window.
TEST(Help, ContextWithoutAPageShowsNothing) {
  EXPECT_FALSE(common::MakeHelpWindow(9, nullptr));
  EXPECT_FALSE(common::ShowHelp(0, nullptr));
}

// F1 pressed in a child field reaches the callback with the context given at install time. The
// window is made active and the field focused so the key arrives the way it would for a person.
TEST(Help, F1AnywhereInTheWindowAsksForItsContext) {
  QDialog dialog;
  auto* field = new QLineEdit(&dialog);
  std::vector<int> asked;
  common::InstallHelpKey(dialog, 8, [&asked](int context) { asked.push_back(context); });
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_F1);
  // Exactly one call, with context 8: one key press asks once.
  EXPECT_EQ(asked, std::vector<int>{8});
}

// One call to the ask function, with every argument recorded.
struct Question {
  std::string text;
  MsgKind kind;
  common::MsgButtons buttons;
  int helpContext;
};

class InstructionLinkTest : public ::testing::Test {
 protected:
  // Logs every question and answers with the same code whatever is asked.
  common::AskFunction Answer(int code) {
    return [this, code](const std::string& text, MsgKind kind, common::MsgButtons buttons,
                        int helpContext) {
      questions_.push_back({text, kind, buttons, helpContext});
      return code;
    };
  }
  // Records each address OpenInstruction passes on.
  common::AddressOpener Opener() {
    return [this](const std::string& address) {
      opened_.push_back(address);
      return false;  // no program could open it: not looked at
    };
  }

  std::vector<Question> questions_;
  std::vector<std::string> opened_;
};

// Any answer other than kIdYes opens nothing and gives false. The question is a Yes/No
// confirmation with help context 0.
TEST_F(InstructionLinkTest, AnsweringNoOpensNothing) {
  EXPECT_FALSE(common::OpenInstruction(Answer(common::kIdNo), Opener()));
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].text, "Открыть инструкцию в интернете?");
  EXPECT_EQ(questions_[0].kind, MsgKind::kConfirmation);
  EXPECT_EQ(questions_[0].buttons, common::kMbYes | common::kMbNo);
  EXPECT_EQ(questions_[0].helpContext, 0);
  EXPECT_TRUE(opened_.empty());
}

// The result is true even though the opener returns false; the address is the one
// InstructionAddress() builds.
TEST_F(InstructionLinkTest, AnsweringYesOpensTheInstructionPage) {
  EXPECT_TRUE(common::OpenInstruction(Answer(common::kIdYes), Opener()));
  EXPECT_EQ(opened_, std::vector<std::string>{common::InstructionAddress()});
}

// Cancel, as when the question is closed another way, counts as a refusal just like No.
TEST_F(InstructionLinkTest, ClosingTheQuestionOtherwiseOpensNothing) {
  EXPECT_FALSE(common::OpenInstruction(Answer(common::kIdCancel), Opener()));
  EXPECT_TRUE(opened_.empty());
}

}  // namespace
