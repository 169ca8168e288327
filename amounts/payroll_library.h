// The payroll library as the bank module sees it: the services of Mo_dll in program text
// (UTF-8) and Money. The module reaches the library only through this interface, so tests give it
// a scripted library; LoadPayrollLibrary() gives the real one.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/money.h"

namespace amounts {

class PayrollLibrary {
 public:
  virtual ~PayrollLibrary() = default;

  virtual void MorvaDataModCreat() = 0;
  virtual void MorvaDataModDestroy() = 0;
  virtual void SpisGoTo(int recNo) = 0;
  virtual int MakeListSumNY_OnHalf(int firstMonth, int lastMonth, bool firstHalfOnly,
                                   int reserved) = 0;
  virtual int GetListSumNY(int list) = 0;
  virtual common::Money SumInHand(const std::string& kind) = 0;
  virtual common::Money SumYderHalfForKod(const std::string& kind, int firstHalf, int lastHalf,
                                          int listSumNY) = 0;
  virtual void SelectKodYder() = 0;
  virtual std::string zRegionName(const std::string& code) = 0;
  virtual void CallAskFile(const std::string& path) = 0;
  // Beyond the ten: after SpisGoTo, the library confirms that its current record holds the
  // employee with this UNIC (an error when not). A library that cannot tell accepts every one.
  virtual void ConfirmEmployee(const std::string& /*unic*/) {}
  // Beyond the ten: while held, the library keeps the company settings as it reads them at the
  // next question, so that the amounts of a run follow the conditions confirmed at its start (see
  // RunSettingsHold). No default: a library passed on through another must pass this on too.
  virtual void HoldSettings(bool held) = 0;
  // The created file with what the bank's intake check found in it, one finding a line. A library
  // without a notice of its own for them is handed the file alone.
  virtual void CallAskFileFindings(const std::string& path,
                                   const std::vector<std::string>& /*findings*/) {
    CallAskFile(path);
  }
};

// An error raised inside the payroll library, with the library's message.
class PayrollError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file of the payroll library, as it lies in the program folder.
inline constexpr const char* kPayrollLibraryFile = "libMo_dll.so";

// The payroll library Mo_dll, loaded from the program folder (ending with its separator), or, when
// it is not there, from where the program was built to find it. Every call converts texts to
// windows-1251 and raises PayrollError with the library's message when the export reports one.
// PayrollError naming the file when it cannot be loaded or lacks an export.
std::unique_ptr<PayrollLibrary> LoadPayrollLibrary(const std::string& programDir);

}  // namespace amounts
