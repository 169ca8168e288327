// The payroll library loaded from the program folder: UTF-8 and short texts converted to the
// library's windows-1251, and the library's last error raised as PayrollError after every call.
#include <array>
#include <filesystem>
#include <system_error>

#include "amounts/payroll_library.h"
#include "common/text.h"
#include "payroll/mo_dll.h"
#include "payroll/short_text.h"
#include "platform/codepage.h"
#include "platform/io_error.h"
#include "platform/paths.h"
#include "platform/shared_library.h"

namespace amounts {
namespace {

using ShortTextBuffer = std::array<unsigned char, payroll::kShortTextBytes + 1>;

// Packs the text the same way as the linked library: it is shortened, converted to windows-1251
// and written into a zero-filled buffer one byte longer than kShortTextBytes. The returned copy
// must outlive the export call that reads it.
ShortTextBuffer ShortTextOf(const std::string& text) {
  ShortTextBuffer buffer{};
  payroll::ToShortText(platform::Utf8ToCp1251(common::ShortText(text)), buffer.data());
  return buffer;
}

// The exports, typed as mo_dll.h declares them.
struct Exports {
  // Every export is looked up while the object is built. Whatever SharedLibrary::Export raises for
  // a missing name therefore happens during LoadedLibrary's construction, inside
  // LoadPayrollLibrary's try, and never at a later call. Each pointer type is taken with decltype
  // from mo_dll.h's declaration, so the calls below are checked against those declarations.
  explicit Exports(const platform::SharedLibrary& library)
      : morvaDataModCreat(Find<decltype(&::MorvaDataModCreat)>(library, "MorvaDataModCreat")),
        morvaDataModDestroy(Find<decltype(&::MorvaDataModDestroy)>(library, "MorvaDataModDestroy")),
        spisGoTo(Find<decltype(&::SpisGoTo)>(library, "SpisGoTo")),
        makeListSumNY(Find<decltype(&::MakeListSumNY_OnHalf)>(library, "MakeListSumNY_OnHalf")),
        getListSumNY(Find<decltype(&::GetListSumNY)>(library, "GetListSumNY")),
        sumInHand(Find<decltype(&::SumInHand)>(library, "SumInHand")),
        sumYderHalfForKod(Find<decltype(&::SumYderHalfForKod)>(library, "SumYderHalfForKod")),
        selectKodYder(Find<decltype(&::SelectKodYder)>(library, "SelectKodYder")),
        zRegionName(Find<decltype(&::zRegionName)>(library, "zRegionName")),
        callAskFile(Find<decltype(&::CallAskFile)>(library, "CallAskFile")),
        callAskFileFindings(Find<decltype(&::CallAskFileFindings)>(library, "CallAskFileFindings")),
        confirmSpisUnic(Find<decltype(&::MoConfirmSpisUnic)>(library, "MoConfirmSpisUnic")),
        holdSettings(Find<decltype(&::MoHoldSettings)>(library, "MoHoldSettings")),
        lastError(Find<decltype(&::MoLastError)>(library, "MoLastError")) {}

  template <typename Function>
  static Function Find(const platform::SharedLibrary& library, const char* name) {
    // The address is reinterpreted as the declared function type. The calls are correct only while
    // mo_dll.h's declarations match the library's real signatures.
    return reinterpret_cast<Function>(library.Export(name));
  }

  // There is one pointer for each export, and they are declared in the same order as the
  // constructor initialises them.
  decltype(&::MorvaDataModCreat) morvaDataModCreat;
  decltype(&::MorvaDataModDestroy) morvaDataModDestroy;
  decltype(&::SpisGoTo) spisGoTo;
  decltype(&::MakeListSumNY_OnHalf) makeListSumNY;
  decltype(&::GetListSumNY) getListSumNY;
  decltype(&::SumInHand) sumInHand;
  decltype(&::SumYderHalfForKod) sumYderHalfForKod;
  decltype(&::SelectKodYder) selectKodYder;
  decltype(&::zRegionName) zRegionName;
  decltype(&::CallAskFile) callAskFile;
  decltype(&::CallAskFileFindings) callAskFileFindings;
  decltype(&::MoConfirmSpisUnic) confirmSpisUnic;
  decltype(&::MoHoldSettings) holdSettings;
  decltype(&::MoLastError) lastError;
};

// Member order matters here. library_ is declared before call_, so the library is loaded before
// Exports looks up its functions, and it is unloaded only after the pointers are destroyed.
class LoadedLibrary final : public PayrollLibrary {
 public:
  explicit LoadedLibrary(const std::string& file) : library_(file), call_(library_) {}

  void MorvaDataModCreat() override {
    call_.morvaDataModCreat();
    CheckLastError();
  }
  void MorvaDataModDestroy() override {
    call_.morvaDataModDestroy();
    CheckLastError();
  }
  void SpisGoTo(int recNo) override {
    call_.spisGoTo(recNo);
    CheckLastError();
  }
  int MakeListSumNY_OnHalf(int firstMonth, int lastMonth, bool firstHalfOnly,
                           int reserved) override {
    // The flag is passed to the export as 1 or 0.
    return Checked(call_.makeListSumNY(firstMonth, lastMonth, firstHalfOnly ? 1 : 0, reserved));
  }
  int GetListSumNY(int list) override { return Checked(call_.getListSumNY(list)); }
  common::Money SumInHand(const std::string& kind) override {
    // The export's result is read as ten-thousandths of a unit: 1234500, for example, becomes
    // Money of 123.45.
    return common::Money::FromTenThousandths(
        Checked(call_.sumInHand(platform::Utf8ToCp1251(kind).c_str())));
  }
  common::Money SumYderHalfForKod(const std::string& kind, int firstHalf, int lastHalf,
                                  int listSumNY) override {
    ShortTextBuffer code = ShortTextOf(kind);
    // The writ sum uses the same scale as SumInHand, so a result of 50000 is 5.00.
    return common::Money::FromTenThousandths(
        Checked(call_.sumYderHalfForKod(code.data(), firstHalf, lastHalf, listSumNY)));
  }
  void SelectKodYder() override {
    call_.selectKodYder();
    CheckLastError();
  }
  std::string zRegionName(const std::string& code) override {
    ShortTextBuffer codeText = ShortTextOf(code);
    ShortTextBuffer result{};
    // The zero-filled result buffer is unpacked with FromShortText and converted back to UTF-8.
    call_.zRegionName(codeText.data(), result.data());
    CheckLastError();
    return platform::Cp1251ToUtf8(payroll::FromShortText(result.data()));
  }
  void CallAskFile(const std::string& path) override {
    ShortTextBuffer pathText = ShortTextOf(path);
    call_.callAskFile(pathText.data());
    CheckLastError();
  }
  void CallAskFileFindings(const std::string& path,
                           const std::vector<std::string>& findings) override {
    ShortTextBuffer pathText = ShortTextOf(path);
    std::string lines;
    for (const std::string& finding : findings) lines.append(finding).append("\n");
    // Findings are joined with a newline after each, the last one included, and converted to
    // windows-1251 as one text.
    call_.callAskFileFindings(pathText.data(), platform::Utf8ToCp1251(lines).c_str());
    CheckLastError();
  }
  void ConfirmEmployee(const std::string& unic) override {
    ShortTextBuffer unicText = ShortTextOf(unic);
    // A UNIC that does not match the library's current record comes back as the library's last
    // error and is thrown just below.
    call_.confirmSpisUnic(unicText.data());
    CheckLastError();
  }

  void HoldSettings(bool held) override {
    // The library receives 1 to hold the settings and 0 to let them go.
    call_.holdSettings(held ? 1 : 0);
    CheckLastError();
  }

 private:
  // Follows the same rule as the linked library's check, with null or empty meaning no error. It
  // reads the message through the looked-up MoLastError export, which is why it is a member.
  void CheckLastError() {
    const char* message = call_.lastError();
    if (message != nullptr && *message != '\0') throw PayrollError(platform::Cp1251ToUtf8(message));
  }
  template <typename Result>
  Result Checked(Result result) {
    CheckLastError();
    return result;
  }

  platform::SharedLibrary library_;
  Exports call_;
};

}  // namespace

std::unique_ptr<PayrollLibrary> LoadPayrollLibrary(const std::string& programDir) {
  // As on its home platform, the library beside the program comes first.
  const std::filesystem::path beside = platform::ToNativePath(programDir + kPayrollLibraryFile);
  // With the error_code overload, a failed existence check is treated as "not there" and does not
  // throw, so the bare file name is passed to SharedLibrary instead.
  std::error_code error;
  const std::string file =
      std::filesystem::exists(beside, error) ? beside.string() : kPayrollLibraryFile;
  // A load or export failure reported as platform::IoError is rethrown as PayrollError. Its text
  // is a fixed Russian lead-in followed by the original message.
  try {
    return std::make_unique<LoadedLibrary>(file);
  } catch (const platform::IoError& failure) {
    throw PayrollError(std::string("Библиотека расчёта зарплаты не загружена. ") + failure.what());
  }
}

}  // namespace amounts
