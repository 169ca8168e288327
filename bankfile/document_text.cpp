/*
 * Finds the first byte below the blank other than tab, line feed and carriage return. It turns
 * such a byte in a table field or a settings value into an error naming where it sits and its
 * hexadecimal code. DocumentText and DocumentSetting read and check in one step.
 * RequireDocumentText checks text read earlier. The scan goes byte by byte, so bytes at 0x80 or
 * above never count.
 */
#include "bankfile/document_text.h"

#include <cstdio>
#include <stdexcept>

namespace bankfile {
namespace {

// XML 1.0 carries tab, line feed and carriage return of the controls below the blank.
bool IsXmlControl(unsigned char c) {
  return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

std::string CodeOf(unsigned char c) {
  char text[8];
  // A byte always fits: 0x1F gives "0x1F", four characters plus the terminator within eight.
  std::snprintf(text, sizeof text, "0x%02X", c);
  return text;
}

}  // namespace

size_t FirstControlCharacter(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (IsXmlControl(static_cast<unsigned char>(text[i]))) return i;
  return std::string_view::npos;
}

std::string DocumentText(const xbase::Table& table, std::string_view field) {
  std::string text = table.Text(field);
  RequireDocumentText(table, field, text);
  return text;
}

void RequireDocumentText(const xbase::Table& table, std::string_view field, std::string_view text) {
  const size_t at = FirstControlCharacter(text);
  if (at == std::string_view::npos) return;
  // RecNo is the table's current record, so the check must run while the table still stands on the
  // record the text came from.
  throw std::runtime_error("В таблице " + table.Path().string() + ", запись " +
                           std::to_string(table.RecNo()) + ", поле " + std::string(field) +
                           " стоит управляющий символ " +
                           CodeOf(static_cast<unsigned char>(text[at])) +
                           ", которого не может быть в файле для банка; исправьте запись в "
                           "программе расчёта зарплаты");
}

std::string DocumentSetting(const settings::SettingsFile& ini, const settings::Text& setting) {
  std::string value = ini.Read(setting);
  const size_t at = FirstControlCharacter(value);
  if (at == std::string::npos) return value;
  // The message names the section and key as the settings reader resolves them, so the user can
  // find the line to edit.
  throw std::runtime_error(
      "В файле настроек " + ini.FileName() + ", раздел [" + ini.SectionOf(setting.key) +
      "], ключ " + ini.NameOf(setting.key) + " стоит управляющий символ " +
      CodeOf(static_cast<unsigned char>(value[at])) + ", которого не может быть в файле для банка");
}

}  // namespace bankfile
