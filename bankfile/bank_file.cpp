#include "bankfile/bank_file.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "bankfile/credit_document.h"
#include "bankfile/document_lines.h"
#include "bankfile/intake_check.h"
#include "bankfile/opening_document.h"
#include "common/money.h"
#include "common/text.h"
#include "common/text_files.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "xbase/field_value.h"

namespace fs = std::filesystem;

namespace bankfile {
namespace {

// The bank knows its offices by four characters and a register by three digits.
constexpr size_t kOfficeLength = 4;
constexpr int kRegisterLength = 3;

// Working files in the program folder: the employee blocks, the header that becomes the whole
// document, and the trailer.
constexpr const char* kListFile = "man.txt";
constexpr const char* kDocumentFile = "tmp.txt";
constexpr const char* kTrailerFile = "pdv.txt";

std::string ModeLetter(common::RunMode mode) {
  switch (mode) {
    case common::RunMode::kReestrBank:
      return "z";
    case common::RunMode::kOpenBank:
      return "o";
    case common::RunMode::kRemakeBank:
      return "r";
  }
  return {};
}

// The program works with the texts in UTF-8; the bank reads windows-1251.
void AppendText(std::string_view text, const std::string& fileName) {
  common::AppendTextFile(platform::Utf8ToCp1251(text), fileName);
}

// A file left read-only goes too. True when no file of the name is left.
bool DeleteFile(const std::string& fileName) {
  return platform::RemoveFile(platform::ToNativePath(fileName));
}

// Working files are appended to, so one left over from the last call would corrupt the document.
void DeleteWorkingFile(const std::string& fileName) {
  if (!DeleteFile(fileName)) throw platform::IoError("Unable to delete " + fileName);
}

std::string EmployeeBlock(amounts::RunContext& context, amounts::EmployeeAmounts& employeeAmounts,
                          common::RunMode mode, int count, common::Money amount) {
  switch (mode) {
    case common::RunMode::kReestrBank:
      // Only an employee with something to credit appears in the crediting document.
      return amount > common::Money() ? CreditEmployee(context, employeeAmounts, count, amount)
                                      : std::string();
    case common::RunMode::kOpenBank:
      return OpeningEmployee(context, count);
    case common::RunMode::kRemakeBank:
      return RemakeEmployee(context, count);
  }
  return {};
}

// A value that no XML document can carry, met in a block, named with its employee.
std::string CheckedEmployeeBlock(amounts::RunContext& context,
                                 amounts::EmployeeAmounts& employeeAmounts, common::RunMode mode,
                                 int count, common::Money amount) {
  try {
    return EmployeeBlock(context, employeeAmounts, mode, count, amount);
  } catch (const ControlCharacterError& error) {
    const xbase::Table& spis = context.tables.ApTSpis().Table();
    throw std::runtime_error("У сотрудника в записи " + std::to_string(spis.RecNo()) + " таблицы " +
                             spis.Path().string() + " в значении " + error.Element() +
                             " стоит управляющий символ, которого не может быть в файле для "
                             "банка; исправьте данные сотрудника в программе расчёта зарплаты");
  }
}

std::string DocumentHeaderOf(amounts::RunContext& context, common::RunMode mode) {
  return mode == common::RunMode::kReestrBank ? CreditHeader(context) : OpeningHeader(context);
}

std::string DocumentTrailerOf(amounts::RunContext& context, common::RunMode mode, int count,
                              common::Money total) {
  if (mode == common::RunMode::kReestrBank) return CreditTrailer(context.iniFirm, count, total);
  return OpeningTrailer(count);
}

// A pass that visited nobody leaves no list file: the document then has no blocks.
void AppendFileIfPresent(const std::string& targetName, const std::string& sourceName) {
  std::error_code error;
  if (!fs::exists(platform::ToNativePath(sourceName), error)) return;
  common::AppendFileTo(targetName, sourceName);
}

// What may stand where the exchange file goes: an exchange document of an earlier run.
const platform::FileKind kExchangeDocument{"XML-документ", [](std::string_view head) {
                                             if (head.starts_with("\xEF\xBB\xBF"))
                                               head.remove_prefix(3);
                                             return head.starts_with("<?xml");
                                           }};

// A file of another kind under the exchange file's name (a slip in the bank folder's setting) is
// refused before anything is done, naming it.
void RefuseAnotherKindAt(const std::string& exchangeName) {
  const fs::path path = platform::ToNativePath(exchangeName);
  if (platform::HoldsAnotherKind(path, kExchangeDocument))
    throw platform::IoError("Файл " + exchangeName + " уже есть и это не " +
                            kExchangeDocument.description + ": он не будет заменён");
}

// The document goes to a temporary file beside the exchange file and takes its name only when
// complete and on the disk, so a failure half-way never leaves a truncated file to be handed to
// the bank.
bool PlaceExchangeFile(const std::string& documentName, const std::string& exchangeName) {
  return !platform::HoldsAnotherKind(platform::ToNativePath(exchangeName), kExchangeDocument) &&
         common::CopyFileOver(documentName, exchangeName, true);
}

// What a run killed half-way left under the temporary names of the files this procedure writes;
// the caller holds the program folder's lock, so no live run is writing them.
void RemoveLeftovers(const std::vector<std::string>& fileNames) {
  for (const std::string& name : fileNames)
    platform::RemoveLeftoverTemporaries(platform::ToNativePath(name));
}

// The employees' accounts are meant for the bank by whose BIK they were chosen, or else for the
// bank that the document names.
CheckOptions IntakeCheckOptions(const settings::SettingsFile& ini) {
  if (ini.Read(settings::kCardChoice) == 0) return {};
  return {ini.Read(settings::kCardBankOfAccounts)};
}

}  // namespace

std::string ExchangeFileName(const amounts::RunContext& context, common::RunMode mode) {
  const settings::SettingsFile& ini = context.iniFirm;
  // A folder of blanks is no folder: the program folder, as when none is set.
  std::string folder = ini.Read(settings::kBankFolder);
  if (xbase::Trim(folder).empty()) folder = context.programDir;
  const std::string office = ini.Read(settings::kBankOffice);
  const std::string registerNumber = ini.Read(settings::kRegisterNumber);
  return common::StripTrailingSlash(folder) + "\\" +
         std::string(platform::Utf8Prefix(office, kOfficeLength)) +
         common::PadLeft(registerNumber, kRegisterLength, U'0') + ModeLetter(mode) + ".XML";
}

void WriteEmployeeBlocks(amounts::RunContext& context, amounts::EmployeeAmounts& employeeAmounts,
                         const std::string& listFileName, common::RunMode mode,
                         common::Money& total, int& count) {
  xbase::Table& spis = context.tables.ApTSpis().Table();
  common::TextFileAppender listFile(listFileName);
  for (spis.First(); !spis.Eof(); spis.Next()) {
    const common::Money amount = employeeAmounts.EmployeeFileAmount();
    const std::string block = CheckedEmployeeBlock(context, employeeAmounts, mode, count, amount);
    // Appended also when empty, so that the list file exists once an employee was visited.
    listFile.Append(platform::Utf8ToCp1251(block));
    if (block.empty()) continue;
    // The bank checks the control sum against the amounts as written, kopeck by kopeck.
    total += common::RoundToKopecks(amount);
    ++count;
  }
  listFile.Close();
  spis.SetFilter("");
}

void MakeBankFile(amounts::RunContext& context, common::RunMode mode, const Notify& notify) {
  if (const std::optional<std::string> exchangeName = WriteExchangeFile(context, mode, notify))
    HandOverExchangeFile(context, *exchangeName);
}

std::optional<std::string> WriteExchangeFile(amounts::RunContext& context, common::RunMode mode,
                                             const Notify& notify) {
  const std::string exchangeName = ExchangeFileName(context, mode);
  const std::string listName = context.programDir + kListFile;
  const std::string documentName = context.programDir + kDocumentFile;
  const std::string trailerName = context.programDir + kTrailerFile;
  RefuseAnotherKindAt(exchangeName);
  RemoveLeftovers({documentName, listName, trailerName, exchangeName});
  DeleteWorkingFile(documentName);
  DeleteWorkingFile(listName);
  DeleteWorkingFile(trailerName);
  DeleteFile(exchangeName);

  amounts::EmployeeAmounts employeeAmounts(context);
  common::Money total;
  int count = 0;
  WriteEmployeeBlocks(context, employeeAmounts, listName, mode, total, count);
  AppendText(DocumentHeaderOf(context, mode), documentName);
  AppendText(DocumentTrailerOf(context, mode, count, total) + "\r\n", trailerName);
  AppendFileIfPresent(documentName, listName);
  common::AppendFileTo(documentName, trailerName);

  // The blocks were written from the employee table as the run read it; the one on disk now must
  // be the same, or the payroll system has moved on and the file describes nobody's present.
  context.tables.ApTSpis()->ConfirmUnchanged();
  if (!PlaceExchangeFile(documentName, exchangeName)) {
    notify("НЕ создан файл " + exchangeName);
    return std::nullopt;
  }
  return exchangeName;
}

void HandOverExchangeFile(amounts::RunContext& context, const std::string& exchangeName) {
  // Checked once, as the bank will read it; whoever receives the file sees what would be rejected.
  const CheckResult check =
      CheckExchangeFile(platform::ToNativePath(exchangeName), IntakeCheckOptions(context.iniFirm));
  context.library.CallAskFileFindings(exchangeName, FindingLines(check.findings));
}

}  // namespace bankfile
