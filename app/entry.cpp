/*
 * Reads the command line into a run mode and a record number and runs the mode through the
 * caller's function. Any error that leaves the work becomes the error box and exit code 1. The box
 * names the error by its demangled dynamic type.
 */
#include "app/entry.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/start_up.h"

namespace app {
namespace {

// Leading and trailing blanks removed, as the title box shows it.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // Only spaces count as blanks; tabs stay.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void ShowProgramTitle(UserInterface& ui) {
  ui.Inform(Trimmed(ProgramTitle()), kBoxCaption);
}

}  // namespace

int RecordNumberArgument(const std::vector<std::string>& args) {
  if (args.size() < 2) return 1;
  std::string_view text = args[1];
  // from_chars accepts a minus sign but not a plus, so the plus is stripped here. "+7" gives 7,
  // and "+" alone is left empty and gives 1.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text such as "12a", or a number too large for int, gives 1.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 1;
  return value;
}

void RunEntry(const std::vector<std::string>& args, UserInterface& ui,
              const BankMainRunFn& bankMainRun) {
  const std::string keyword = args.empty() ? std::string() : args.front();
  if (keyword.empty()) {
    ShowProgramTitle(ui);
    return;
  }
  const std::optional<common::RunMode> runMode = common::RunModeOfKeyword(keyword);
  if (!runMode) return;  // a mode it does not know ends the program silently
  bankMainRun(RecordNumberArgument(args), *runMode);
}

int ExitCodeOf(UserInterface& ui, const std::function<void()>& work) {
  try {
    work();
    return 0;
  } catch (const std::exception& error) {
    ui.ShowUnhandledError(ErrorName(error), error.what());
  } catch (...) {
    ui.ShowUnhandledError("unknown", "Неизвестная ошибка");
  }
  return 1;
}

std::string ErrorName(const std::exception& error) {
  // typeid on the reference gives the thrown object's own type, not std::exception.
  const char* mangled = typeid(error).name();
  int status = 0;
  // The demangler allocates with malloc, so free releases its result. A failed demangling falls
  // back to the mangled name.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace app
