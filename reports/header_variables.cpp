#include "reports/header_variables.h"

#include <charconv>

#include "platform/utf8.h"

namespace reports {
namespace {

int YearNumber(std::string_view reportYear) {
  int year = 0;
  std::from_chars(reportYear.data(), reportYear.data() + reportYear.size(), year);
  return year;
}

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

std::string Initial(std::string_view name) {
  return std::string(platform::Utf8Prefix(name, 1)) + ".";
}

void SetBankSberVariables(report::VariableStore& store, const platform::ProfileFile& ini,
                          const std::string& section) {
  store.SetText("KODORG", ini.ReadString(section, "sKodFirm", "1234"));
  store.SetText("NAMEFIL", ini.ReadString(section, "sNameFil", "Наименование филиала Сбербанка"));
  store.SetInteger("DATEDOG", ini.ReadInteger(section, "iDateDog", 0));
  store.SetText("FILBANK",
                std::string(platform::Utf8Prefix(ini.ReadString(section, "sFilBank", "0000"), 4)));
  const std::string account = ini.ReadString(section, "sNomShet", std::string(20, '0'));
  store.SetText("NOMSHET", account);
  store.SetText("R_SHET_SBER", account);
  store.SetText("NAME_FIL_SBER", ini.ReadString(section, "sNameFil", "Наименование"));
}

}  // namespace

std::string SurnameAndInitials(std::string_view surname, std::string_view name,
                               std::string_view patron) {
  return std::string(surname) + " " + Initial(name) + " " + Initial(patron);
}

std::string TwoDigits(int number) {
  std::string text = std::to_string(number);
  if (text.size() < 2) return "0" + text;
  return text.substr(0, 2);
}

std::string PeriodEnd(int lastMonth, std::string_view reportYear) {
  const std::string year(reportYear);
  if (lastMonth < 1 || lastMonth > 12) return "31.12." + year;
  return std::to_string(DaysInMonth(lastMonth, YearNumber(reportYear))) + "." +
         TwoDigits(lastMonth) + "." + year;
}

void SetHeaderVariables(report::VariableStore& store, const HeaderSources& sources) {
  const platform::ProfileFile& ini = sources.iniFirm;
  const std::string& year = sources.reportYear;
  store.SetText("DateStart",
                "01." + TwoDigits(ini.ReadInteger("Main", "iStartMes", 1)) + "." + year);
  store.SetText("DateFin", PeriodEnd(ini.ReadInteger("Main", "iLastMes", 12), year));
  store.SetInteger("DateSost", ini.ReadInteger("Main", "iDateSost", 1));
  store.SetText("FioDir", SurnameAndInitials(ini.ReadString("Firma", "sSurnameRuk", ""),
                                             ini.ReadString("Firma", "sNameRuk", ""),
                                             ini.ReadString("Firma", "sPatronRuk", "")));
  store.SetText("N_PPOR", ini.ReadString("Bank", "sNomPP", "1"));
  store.SetText("N_REESTR", ini.ReadString("Bank", "sNomReestr", "1"));
  store.SetInteger("D_PPOR", ini.ReadInteger("Bank", "iDatePP", 0));
  store.SetText("TELBUH", ini.ReadString("Firma", "sTelBuh", ""));
  SetBankSberVariables(store, ini, "Bank" + sources.bankKey);
  store.SetText("OGRN", ini.ReadString("Firma", "sKodOGRN", "00"));
  store.SetInteger("RecCount", sources.recCount);
  const Accountant& bux = sources.accountant;
  store.SetText("FioBux", SurnameAndInitials(bux.surname, bux.name2, bux.patron));
}

}  // namespace reports
