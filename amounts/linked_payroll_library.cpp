// The payroll library linked into the program: UTF-8 and short texts converted to the library's
// windows-1251, and the library's last error raised as PayrollError after every call.
#include <array>

#include "amounts/payroll_library.h"
#include "common/text.h"
#include "payroll/mo_dll.h"
#include "payroll/short_text.h"
#include "platform/codepage.h"

namespace amounts {
namespace {

using ShortTextBuffer = std::array<unsigned char, payroll::kShortTextBytes + 1>;

// Shortens the text with common::ShortText, converts it to windows-1251 and packs it with
// payroll::ToShortText into a zero-filled buffer of kShortTextBytes + 1 bytes. The buffer is
// returned by value, so a pointer taken from the caller's local copy stays valid for the whole
// library call.
ShortTextBuffer ShortTextOf(const std::string& text) {
  ShortTextBuffer buffer{};
  payroll::ToShortText(platform::Utf8ToCp1251(common::ShortText(text)), buffer.data());
  return buffer;
}

// A null pointer and an empty message both mean no error. Any other message is converted back to
// UTF-8 and thrown, so each wrapper below turns the library's failure into PayrollError right
// after the call that caused it.
void CheckLastError() {
  const char* message = MoLastError();
  if (message != nullptr && *message != '\0') throw PayrollError(platform::Cp1251ToUtf8(message));
}

// The argument, which is the export's call, is evaluated before CheckLastError runs, so the check
// always follows the call it belongs to, and the result is returned only when no error was
// reported.
template <typename Result>
Result Checked(Result result) {
  CheckLastError();
  return result;
}

// The :: prefix calls the global exports from mo_dll.h rather than these same-named overrides.
// ConfirmEmployee is not overridden, so the interface's default applies.
class LinkedLibrary final : public PayrollLibrary {
 public:
  void MorvaDataModCreat() override {
    ::MorvaDataModCreat();
    CheckLastError();
  }
  void MorvaDataModDestroy() override {
    ::MorvaDataModDestroy();
    CheckLastError();
  }
  void SpisGoTo(int recNo) override {
    ::SpisGoTo(recNo);
    CheckLastError();
  }
  int MakeListSumNY_OnHalf(int firstMonth, int lastMonth, bool firstHalfOnly,
                           int reserved) override {
    // The flag is passed as 1 or 0.
    return Checked(::MakeListSumNY_OnHalf(firstMonth, lastMonth, firstHalfOnly ? 1 : 0, reserved));
  }
  int GetListSumNY(int list) override { return Checked(::GetListSumNY(list)); }
  Money SumInHand(const std::string& kind) override {
    return Checked(::SumInHand(platform::Utf8ToCp1251(kind).c_str()));
  }
  Money SumYderHalfForKod(const std::string& kind, int firstHalf, int lastHalf,
                          int listSumNY) override {
    ShortTextBuffer code = ShortTextOf(kind);
    return Checked(::SumYderHalfForKod(code.data(), firstHalf, lastHalf, listSumNY));
  }
  void SelectKodYder() override {
    ::SelectKodYder();
    CheckLastError();
  }
  // The result buffer starts zero-filled, so any bytes the export leaves unwritten read as zero.
  // The buffer is unpacked with FromShortText before it is converted back to UTF-8.
  std::string zRegionName(const std::string& code) override {
    ShortTextBuffer codeText = ShortTextOf(code);
    ShortTextBuffer result{};
    ::zRegionName(codeText.data(), result.data());
    CheckLastError();
    return platform::Cp1251ToUtf8(payroll::FromShortText(result.data()));
  }
  void CallAskFile(const std::string& path) override {
    ShortTextBuffer pathText = ShortTextOf(path);
    ::CallAskFile(pathText.data());
    CheckLastError();
  }
  void CallAskFileFindings(const std::string& path,
                           const std::vector<std::string>& findings) override {
    ShortTextBuffer pathText = ShortTextOf(path);
    std::string lines;
    // Each finding is followed by a newline, including the last one, and the joined text is
    // converted once. An empty list gives an empty text.
    for (const std::string& finding : findings) lines.append(finding).append("\n");
    ::CallAskFileFindings(pathText.data(), platform::Utf8ToCp1251(lines).c_str());
    CheckLastError();
  }
};

}  // namespace

// Returns a new linked library to the caller, who owns it.
std::unique_ptr<PayrollLibrary> LinkedPayrollLibrary() {
  return std::make_unique<LinkedLibrary>();
}

}  // namespace amounts
