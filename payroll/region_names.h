// The Russian Federation's subjects as the payroll system's address classifier writes them: the
// two-digit code, the name, a blank and the abbreviation ("16" gives "Татарстан Респ").
#pragma once

#include <string>
#include <string_view>

namespace payroll {

// Blanks around the code do not count; an unknown or empty code gives an empty text.
std::string RegionName(std::string_view code);

}  // namespace payroll
