// The unhandled-error box's words: the kind of error as the person understands it, the message's
// English openings and system reasons in Russian, the raw kind and message kept for the details.
#include "app/error_words.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorWords, SaysInRussianWhatWentWrongAndNamesTheFile) {
  struct Case {
    const char* kind;
    const char* message;
    const char* said;  // must stand in the summary
  };
  const Case cases[] = {
      {"platform::IoError", "Unable to write to /p/FIRM1/MORVA.INI",
       "Не удалось прочитать или записать файл.\n\nНе удалось записать файл /p/FIRM1/MORVA.INI"},
      {"xbase::Error", "Не удалось прочитать файл /p/SPIS.DBF: No such file or directory",
       "Не удалось прочитать файл /p/SPIS.DBF: нет такого файла или папки"},
      {"report::ReportError", "Unable to write to /p/ved.pdf: Permission denied",
       "Не удалось подготовить печатную форму.\n\nНе удалось записать файл /p/ved.pdf: нет прав "
       "доступа"},
      {"amounts::PayrollError", "Нет данных за май", "сообщила об ошибке.\n\nНет данных за май"},
      {"std::runtime_error", "Сбой", "непредвиденной ошибкой"},
  };
  for (const Case& c : cases) {
    const app::ErrorWords words = app::DescribeError(c.kind, c.message);
    EXPECT_NE(words.summary.find(c.said), std::string::npos) << words.summary;
    EXPECT_NE(words.summary.find("Подготовка прекращена."), std::string::npos);
    EXPECT_EQ(words.summary.find("::"), std::string::npos) << words.summary;
    EXPECT_NE(words.details.find(c.kind), std::string::npos);
    EXPECT_NE(words.details.find(c.message), std::string::npos);
  }
}

}  // namespace
