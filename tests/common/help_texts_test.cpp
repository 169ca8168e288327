// The help page of the preparation dialog and the instructions' address.
#include "common/help_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The page is a byte string, so each caption must appear literally in the HTML, not as character
// entities or split by tags.
TEST(HelpTexts, ConditionsPageExplainsEveryFieldThePersonSees) {
  const std::string page = common::HelpPageHtml(common::kConditionsHelpContext);
  const char* captions[] = {
      "Условия подготовки",
      "Выбор лиц",
      "Только отмеченных",
      "Отдел №",
      "Только одного",
      "Всех",
      "Выбор карточного счета сотрудника",
      "Зарплатный",
      "Банк не выбран",
      "Суммы",
      "Расчёт",
      "Только",
      "Несколько",
      "Месяц",
      "Реестр",
      "Путь записи файла",
      "Дополнительные реквизиты",
      "Код организации (договор)",
      "Реквизиты банка",
      "Код банка (отделения)",
      "Код филиала",
      "Наимен. фил-ла",
      "Вида вклада",
      "Дата договора",
      "Номер счета",
      "БИК",
      "Информирование",
      "Вид (код) сумм",
      "Удержано по исполн. листам",
      "Инструкция",
      "Помощь",
      "Прекратить",
      "F1",
  };
  for (const char* caption : captions) {
    EXPECT_NE(page.find(caption), std::string::npos) << caption;
  }
  // The window title comes separately from the page body.
  EXPECT_EQ(common::HelpPageTitle(common::kConditionsHelpContext),
            "Условия подготовки документов для банка");
}

// The preview page names its keys and buttons by these exact words.
TEST(HelpTexts, PreviewPageNamesItsKeysAndButtons) {
  const std::string page = common::HelpPageHtml(common::kPreviewHelpContext);
  for (const char* words :
       {"PgDn", "PgUp", "Home", "End", "Ctrl+F", "Ctrl+P", "Esc", "По ширине", "Страница целиком",
        "Открыть", "Сохранить", "Документ PDF", "Печать", "Найти", "Закрыть"}) {
    EXPECT_NE(page.find(words), std::string::npos) << words;
  }
  EXPECT_EQ(common::HelpPageTitle(common::kPreviewHelpContext), "Просмотр печатной формы");
}

// Context 8 has a page (see help_test), but -8 gives none, so the sign is not ignored. Both the
// page and the title are empty for contexts without a page.
TEST(HelpTexts, OtherContextsHaveNoPage) {
  for (int context : {0, 1, 7, 9, -8}) {
    EXPECT_EQ(common::HelpPageHtml(context), "") << context;
    EXPECT_EQ(common::HelpPageTitle(context), "") << context;
  }
}

// The address is always https on kInstructionHost, with a fixed path and query.
TEST(HelpTexts, InstructionAddressIsSecureOnTheOneHost) {
  EXPECT_EQ(common::InstructionAddress(),
            std::string("https://") + common::kInstructionHost + "/instructions/info.php?id=10");
}

}  // namespace
