// Dates as the settings keep them: whole days counted from 30 December 1899 (day 0), and the
// calendar day of the run's start.
#pragma once

#include <chrono>
#include <cstdint>

#include "xbase/date.h"

namespace conditions {

int64_t DayNumberOf(xbase::Date date);

// The date of a day number; empty when it lies outside the years 1 to 9999.
xbase::Date DateOfDayNumber(int64_t dayNumber);

// The local calendar day of a moment.
xbase::Date LocalDateOf(std::chrono::system_clock::time_point moment);

// What a date field shows for a stored day number: 0, and any number that is no date, shows
// `today`.
xbase::Date ShownDate(int64_t dayNumber, xbase::Date today);

}  // namespace conditions
