// The bank's intake check of an exchange document: what the bank would reject, found before the
// file leaves. It reads the crediting, account opening and card re-issue documents of the salary
// card project, from this module or any other program, and reports one finding a line, naming the
// employee (his running number and name) and the element.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bankfile {

struct Finding {
  int line = 0;  // in the document; 0 when it cannot be told
  std::string employee;  // "Нпп 3 Козлова Анна Викторовна"; empty for the document's own parts
  std::string element;  // the element or attribute, "ЛицевойСчет", "УдостоверениеЛичности/Серия"
  std::string text;     // what is wrong

  bool operator==(const Finding&) const = default;
};

// "строка 57, Нпп 3 Козлова Анна Викторовна, ЛицевойСчет: текст".
std::string FindingLine(const Finding& finding);
std::vector<std::string> FindingLines(const std::vector<Finding>& findings);
// "2 замечания", "21 замечание", "0 замечаний".
std::string FindingsCount(size_t count);
// "Проверка файла: 2 замечания".
std::string FindingsCountLine(size_t count);

struct CheckOptions {
  // The BIK of the bank whose accounts the employees' accounts are meant to be; empty for the BIK
  // that the document names.
  std::string employeeBik;
};

struct CheckResult {
  bool readable = true;  // false: not read as XML at all (the finding says why)
  std::vector<Finding> findings;
};

CheckResult CheckExchangeDocument(std::string_view bytes, const CheckOptions& options);
// The file as it lies on disk; a file that cannot be read is not readable, with its finding.
CheckResult CheckExchangeFile(const std::filesystem::path& file, const CheckOptions& options);

}  // namespace bankfile
