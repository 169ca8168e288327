// The report variables set once per run before the printed form is prepared: dates of the period,
// the signatories, the numbers of the register and payment order, the company's bank details.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report_engine/variable_store.h"
#include "settings/settings_file.h"

namespace reports {

// A person's surname and initials, "Иванов П. И.": the dots and blanks are written even when a
// name is empty.
std::string SurnameAndInitials(std::string_view surname, std::string_view name,
                               std::string_view patron);

// The number with exactly two characters: "3" gives "03", "123" gives "12".
std::string TwoDigits(int number);

// "31.12.2008" style end of the period's last month; a month outside 1 to 12 ends the year.
std::string PeriodEnd(int lastMonth, std::string_view reportYear);

// The accountant as the company table FIRMA.DBF names him.
struct Accountant {
  std::string surname, name2, patron;
};

struct HeaderSources {
  const settings::SettingsFile& iniFirm;
  std::string reportYear;  // four characters
  int64_t recCount = 0;    // employees the list restriction admits
  Accountant accountant;
};

void SetHeaderVariables(report::VariableStore& store, const HeaderSources& sources);

}  // namespace reports
