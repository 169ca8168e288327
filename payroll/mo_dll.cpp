// The C exports of Mo_dll: texts converted at the boundary, every error kept for MoLastError()
// instead of crossing it, the work done by the data module.
#include "payroll/mo_dll.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "payroll/data_module.h"
#include "payroll/file_notice.h"
#include "payroll/installation.h"
#include "payroll/kind_choice_dialog.h"
#include "payroll/region_names.h"
#include "payroll/short_text.h"
#include "payroll/testing.h"
#include "platform/codepage.h"
#include "platform/paths.h"

namespace {

using payroll::DataModule;

// A function-local static, so it exists before any export uses it. MoLastError hands out its
// c_str(), so that pointer changes whenever an export runs.
std::string& LastError() {
  static std::string message;  // windows-1251
  return message;
}

// Empty means the folder of the running executable; any other value replaces it only at the next
// MorvaDataModCreat.
std::string& ProgramDirOverride() {
  static std::string programDir;
  return programDir;
}

// Empty before MorvaDataModCreat and after MorvaDataModDestroy.
std::optional<DataModule>& Module() {
  static std::optional<DataModule> module;
  return module;
}

// Every export that needs the data goes through here, so calling one before MorvaDataModCreat
// gives this message as the last error.
DataModule& OpenModule() {
  if (!Module()) throw std::logic_error("Данные Mo_dll не открыты: не вызвана MorvaDataModCreat");
  return *Module();
}

std::string ProgramDir() {
  const std::string& programDir = ProgramDirOverride();
  return programDir.empty() ? platform::ExecutableDir() : programDir;
}

std::string TextOfShort(const unsigned char* text) {
  return platform::Cp1251ToUtf8(payroll::FromShortText(text));
}

// Runs one export's work; an error becomes the last error instead of leaving the library.
template <typename Work>
void Run(Work work) {
  // Cleared first, so an export that succeeds leaves an empty message.
  LastError().clear();
  try {
    work();
  } catch (const std::exception& error) {
    LastError() = platform::Utf8ToCp1251(error.what());
    // An exception whose what() converts to empty still leaves a non-empty message, so the caller
    // can still see that the call failed.
    if (LastError().empty()) LastError() = platform::Utf8ToCp1251("Ошибка в Mo_dll");
  } catch (...) {
    LastError() = platform::Utf8ToCp1251("Неизвестная ошибка в Mo_dll");
  }
}

}  // namespace

namespace payroll {

void SetProgramDirForTesting(std::string programDir) {
  ProgramDirOverride() = std::move(programDir);
}

}  // namespace payroll

extern "C" {

void MorvaDataModCreat(void) {
  Run([] {
    // A second call keeps the open module and does not read the installation again; to pick up a
    // new program folder, destroy the module first.
    if (!Module()) Module().emplace(payroll::FindInstallation(ProgramDir()));
  });
}

void MorvaDataModDestroy(void) {
  Run([] { Module().reset(); });
}

void SpisGoTo(int32_t recNo) {
  Run([recNo] { OpenModule().SpisGoTo(recNo); });
}

int32_t MakeListSumNY_OnHalf(int32_t firstMonth, int32_t lastMonth, int32_t firstHalfOnly,
                             int32_t /*reserved*/) {
  // The results start at 0, so a failed call returns 0.
  int32_t list = 0;
  Run([&] { list = OpenModule().MakeListSumNY_OnHalf(firstMonth, lastMonth, firstHalfOnly != 0); });
  return list;
}

int32_t GetListSumNY(int32_t list) {
  int32_t reference = 0;
  Run([&] { reference = OpenModule().GetListSumNY(list); });
  return reference;
}

int64_t SumInHand(const char* kind) {
  int64_t sum = 0;
  Run([&] {
    // A null kind is read as the empty text.
    sum = OpenModule()
              .SumInHand(platform::Cp1251ToUtf8(kind == nullptr ? "" : kind))
              .TenThousandths();
  });
  return sum;
}

int64_t SumYderHalfForKod(const unsigned char* kind, int32_t firstHalf, int32_t lastHalf,
                          int32_t listSumNY) {
  int64_t sum = 0;
  Run([&] {
    sum = OpenModule()
              .SumYderHalfForKod(TextOfShort(kind), firstHalf, lastHalf, listSumNY)
              .TenThousandths();
  });
  return sum;
}

void SelectKodYder(void) {
  Run([] { payroll::SelectKinds(OpenModule().Where()); });
}

unsigned char* zRegionName(const unsigned char* code, unsigned char* result) {
  Run([&] {
    // On any error the buffer is returned as the caller passed it, because nothing is written
    // before the last step.
    if (result == nullptr) throw std::invalid_argument("zRegionName: нет места для результата");
    payroll::ToShortText(platform::Utf8ToCp1251(payroll::RegionName(TextOfShort(code))), result);
  });
  return result;
}

void CallAskFile(const unsigned char* path) {
  // std::nullopt marks a file that was not checked, unlike an empty list, which marks a file that
  // passed.
  Run([path] { payroll::AnnounceBankFile(TextOfShort(path), std::nullopt); });
}

void CallAskFileFindings(const unsigned char* path, const char* findings) {
  Run([&] {
    payroll::AnnounceBankFile(TextOfShort(path),
                              payroll::FindingsOfText(platform::Cp1251ToUtf8(
                                  findings == nullptr ? std::string() : std::string(findings))));
  });
}

void MoConfirmSpisUnic(const unsigned char* unic) {
  Run([unic] { OpenModule().ConfirmEmployee(TextOfShort(unic)); });
}

void MoHoldSettings(int32_t hold) {
  // Any non-zero value holds the settings.
  Run([hold] { OpenModule().HoldSettings(hold != 0); });
}

const char* MoLastError(void) {
  // Not run through Run, so reading the message does not clear it.
  return LastError().c_str();
}

}  // extern "C"
