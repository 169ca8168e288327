/*
 * Runs the bank's intake check from a command line. Parse turns the arguments into a Command and
 * stops at the first error. RunBankCheck then prints the usage, or checks each file in turn,
 * printing its count of findings and one finding a line. The outcomes of all the files are folded
 * into one exit code.
 */
#include "tools/bank_check/bank_check.h"

#include <algorithm>

#include "bankfile/check_digits.h"
#include "bankfile/intake_check.h"

namespace tools {
namespace {

constexpr const char* kUsage =
    "Использование: bank-check ФАЙЛ.XML... [--bik БИК]\n"
    "\n"
    "Проверяет файлы для банка по зарплатному проекту (зачисление зарплаты, открытие\n"
    "счетов, перевыпуск карт) так, как их проверит банк при приёме: структуру документа,\n"
    "номера счетов по контрольному ключу БИК, ИНН, суммы и контрольные суммы, паспорта\n"
    "и текст для карты. Одно замечание на строку, с сотрудником (Нпп и ФИО) и элементом.\n"
    "\n"
    "  --bik БИК   банк, в котором открыты счета сотрудников (по умолчанию БИК документа)\n"
    "\n"
    "Код завершения: 0 - замечаний нет; 1 - есть замечания; 2 - неверная командная строка;\n"
    "3 - файл не читается как документ.\n";

struct Command {
  std::vector<std::string> files;
  std::string bik;
  bool help = false;
  std::string error;
};

Command Parse(const std::vector<std::string>& args) {
  Command command;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      command.help = true;
    } else if (args[i] == "--bik") {
      if (i + 1 >= args.size()) {
        command.error = "после --bik нужен БИК";
      } else if (!bankfile::IsBik(args[++i])) {
        command.error = "БИК из 9 цифр, не из одних нулей, а не " + args[i];
      } else {
        command.bik = args[i];
      }
    } else if (args[i].starts_with("--")) {
      command.error = "неизвестный ключ " + args[i];
    } else {
      command.files.push_back(args[i]);
    }
    // Parsing stops at the first error; with "--help --x", help is already set, so the usage still
    // goes to out with exit 0.
    if (!command.error.empty()) return command;
  }
  // --help alone needs no file.
  if (command.files.empty() && !command.help) command.error = "не указан файл";
  return command;
}

}  // namespace

int RunBankCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Command command = Parse(args);
  if (command.help) {
    out << kUsage;
    return kNoFindings;
  }
  if (!command.error.empty()) {
    // The error is followed by the usage text, both on err.
    err << "bank-check: " << command.error << "\n\n" << kUsage;
    return kBankCheckBadCommandLine;
  }
  int exit = kNoFindings;
  for (const std::string& file : command.files) {
    const bankfile::CheckResult result = bankfile::CheckExchangeFile(file, {command.bik});
    out << file << ": " << bankfile::FindingsCount(result.findings.size()) << "\n";
    for (const bankfile::Finding& finding : result.findings)
      out << "  " << bankfile::FindingLine(finding) << "\n";
    // Once some file is unreadable, the exit stays 3, because a later file with findings gives
    // max(3, 1) = 3.
    if (!result.readable)
      exit = kUnreadable;
    else if (!result.findings.empty())
      exit = std::max<int>(exit, kFindings);
  }
  return exit;
}

}  // namespace tools
