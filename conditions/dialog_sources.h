// What the preparation dialog works on: the run's tables, the payroll library, the company
// settings and the values fixed at start-up; and how it tells the person something.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "amounts/payroll_library.h"
#include "data/table_module.h"
#include "platform/profile_file.h"

namespace conditions {

struct DialogSources {
  data::TDModSpis& tables;
  amounts::PayrollLibrary& library;
  platform::ProfileFile& iniFirm;
  std::string programDir;  // program-side folder text ending with its separator
  std::string reportYear;
  std::string bankKey;  // "Sber": the bank's own section is "Bank" + bankKey
  std::chrono::system_clock::time_point startDateTime;
  // Called when the conditions are about to be written: the run takes its turn in the program
  // folder, waiting while another run works there; false when the wait was given up. Nothing to
  // wait for when empty.
  std::function<bool()> beginRun;
};

// An information box with the text.
using InformFn = std::function<void(const std::string& text)>;

}  // namespace conditions
