// The dates of the dialog's date fields: the settings' day numbers (see xbase/date.h) as the
// fields show them, and the calendar day of the run's start.
#pragma once

#include <chrono>
#include <cstdint>

#include "xbase/date.h"

namespace conditions {

// The local calendar day of a moment.
xbase::Date LocalDateOf(std::chrono::system_clock::time_point moment);

// What a date field shows for a stored day number: 0, and any number that is no date, shows
// `today`.
xbase::Date ShownDate(int64_t dayNumber, xbase::Date today);

}  // namespace conditions
