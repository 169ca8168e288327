/*
 * Builds the error box's texts: a Russian headline chosen by the error's type name, the message
 * with known English phrases swapped for Russian ones, and a closing line. The details keep the
 * type name and the message as raised.
 */
#include "app/error_words.h"

#include <array>
#include <string_view>
#include <utility>

namespace app {
namespace {

using Words = std::pair<std::string_view, std::string_view>;

// What each kind of error means to the person.
constexpr std::array<Words, 4> kHeadlines{{
    {"platform::IoError", "Не удалось прочитать или записать файл."},
    {"xbase::Error", "Не удалось прочитать таблицы программы расчёта зарплаты."},
    {"report::ReportError", "Не удалось подготовить печатную форму."},
    {"amounts::PayrollError", "Библиотека программы расчёта зарплаты сообщила об ошибке."},
}};

// The English openings of the lower layers' messages, and the system's texts of the commonest
// reasons a file cannot be used.
constexpr std::array<Words, 16> kPhrases{{
    {"Unable to write to ", "Не удалось записать файл "},
    {"Unable to read ", "Не удалось прочитать файл "},
    {"Unable to delete ", "Не удалось удалить файл "},
    {"Unable to find the program's folder", "Не удалось найти папку программы"},
    {"Cannot read the prepared report ", "Не удалось прочитать подготовленный отчёт "},
    {"The prepared report ", "Подготовленный отчёт "},
    {"The printer cannot be opened", "Не удалось начать печать на принтере"},
    {"No such file or directory", "нет такого файла или папки"},
    {"Permission denied", "нет прав доступа"},
    {"No space left on device", "на диске нет места"},
    {"Read-only file system", "диск открыт только для чтения"},
    {"Is a directory", "это папка, а не файл"},
    {"Not a directory", "это не папка"},
    {"Too many levels of symbolic links", "слишком много ссылок подряд"},
    {"Disk quota exceeded", "превышена квота на диске"},
    {"Input/output error", "ошибка ввода-вывода"},
}};

std::string InRussian(std::string text) {
  for (const auto& [english, russian] : kPhrases) {
    // After a replacement the search resumes past the inserted Russian text. Each English
    // occurrence is replaced once, and the loop cannot rescan its own output. For example, "Unable
    // to read a.dbf: Permission denied" gets both of its phrases translated.
    for (size_t at = text.find(english); at != std::string::npos;
         at = text.find(english, at + russian.size())) {
      text.replace(at, english.size(), russian);
    }
  }
  return text;
}

std::string_view Headline(const std::string& errorName) {
  for (const auto& [name, headline] : kHeadlines) {
    // A prefix match: rfind at position 0 looks only at the start of the name.
    if (errorName.rfind(name, 0) == 0) return headline;
  }
  // Any other type gets the general headline, including the "unknown" that ExitCodeOf passes for a
  // non-standard throw.
  return "Работа программы прервана непредвиденной ошибкой.";
}

}  // namespace

ErrorWords DescribeError(const std::string& errorName, const std::string& message) {
  ErrorWords words;
  words.summary = std::string(Headline(errorName));
  const std::string said = InRussian(message);
  // An empty message adds no blank paragraph.
  if (!said.empty()) words.summary += "\n\n" + said;
  words.summary += "\n\nПодготовка прекращена.";
  // The details keep the message untranslated.
  words.details = "Вид ошибки: " + errorName + "\nСообщение: " + message;
  return words;
}

}  // namespace app
