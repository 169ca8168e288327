/*
 * Sets the report variables that hold for a whole run, taken from the firm's settings file, the
 * report year and the accountant record. Dates are built as day.month.year texts, and the last day
 * of the period comes from the month length and the leap-year rule. Names are shortened to a
 * surname with initials. SetHeaderVariables is the entry point, and it writes the bank details
 * through a helper.
 */
#include "reports/header_variables.h"

#include <charconv>

#include "platform/utf8.h"

namespace reports {
namespace {

int YearNumber(std::string_view reportYear) {
  int year = 0;
  // A year that does not parse leaves 0, which the leap-year rule below counts as a leap year.
  std::from_chars(reportYear.data(), reportYear.data() + reportYear.size(), year);
  return year;
}

bool IsLeapYear(int year) {
  // Gregorian rule: 2008 and 2000 are leap years, while 1900 is not.
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  // month must be 1 to 12; PeriodEnd checks this before calling.
  return kDays[month - 1];
}

std::string Initial(std::string_view name) {
  // An empty name still gives ".", as SurnameAndInitials expects.
  return std::string(platform::Utf8Prefix(name, 1)) + ".";
}

// The company's details at the bank, from the bank's own section.
void SetBankDetailVariables(report::VariableStore& store, const settings::SettingsFile& ini) {
  store.SetText("KODORG", ini.Read(settings::kContractCode));
  store.SetText("NAMEFIL", ini.Read(settings::kBranchName));
  store.SetInteger("DATEDOG", ini.Read(settings::kContractDate));
  // Keeps only a four-character prefix of the branch code.
  store.SetText("FILBANK", std::string(platform::Utf8Prefix(ini.Read(settings::kBranchCode), 4)));
  const std::string account = ini.Read(settings::kCompanyAccount);
  store.SetText("NOMSHET", account);
  // The same account is set under two variable names.
  store.SetText("R_SHET_SBER", account);
  store.SetText("NAME_FIL_SBER", ini.Read(settings::kBranchNameShort));
}

}  // namespace

std::string SurnameAndInitials(std::string_view surname, std::string_view name,
                               std::string_view patron) {
  return std::string(surname) + " " + Initial(name) + " " + Initial(patron);
}

std::string TwoDigits(int number) {
  std::string text = std::to_string(number);
  if (text.size() < 2) return "0" + text;
  // Longer numbers keep their first two characters, not their last two.
  return text.substr(0, 2);
}

std::string PeriodEnd(int lastMonth, std::string_view reportYear) {
  const std::string year(reportYear);
  if (lastMonth < 1 || lastMonth > 12) return "31.12." + year;
  // Month 2 with "2008" gives "29.02.2008", while month 13 falls to the line above and gives
  // "31.12.2008".
  return std::to_string(DaysInMonth(lastMonth, YearNumber(reportYear))) + "." +
         TwoDigits(lastMonth) + "." + year;
}

void SetHeaderVariables(report::VariableStore& store, const HeaderSources& sources) {
  const settings::SettingsFile& ini = sources.iniFirm;
  const std::string& year = sources.reportYear;
  // The period always starts on the first day of the configured first month.
  store.SetText("DateStart", "01." + TwoDigits(ini.Read(settings::kFirstMonth)) + "." + year);
  store.SetText("DateFin", PeriodEnd(ini.Read(settings::kRunMonth), year));
  store.SetInteger("DateSost", ini.Read(settings::kRegisterDateOfForms));
  store.SetText("FioDir",
                SurnameAndInitials(ini.Read(settings::kHeadSurname), ini.Read(settings::kHeadName),
                                   ini.Read(settings::kHeadPatronymic)));
  store.SetText("N_PPOR", ini.Read(settings::kPayOrderNumber));
  store.SetText("N_REESTR", ini.Read(settings::kRegisterNumber));
  store.SetInteger("D_PPOR", ini.Read(settings::kPayOrderDate));
  store.SetText("TELBUH", ini.Read(settings::kAccountantPhone));
  SetBankDetailVariables(store, ini);
  store.SetText("OGRN", ini.Read(settings::kRegistrationNumber));
  store.SetInteger("RecCount", sources.recCount);
  const Accountant& bux = sources.accountant;
  store.SetText("FioBux", SurnameAndInitials(bux.surname, bux.name2, bux.patron));
}

}  // namespace reports
