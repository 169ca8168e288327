// Region names of the address classifier by their two-digit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <set>

#include "payroll/region_names.h"

namespace {

// An empty expected name means the code is unknown.
struct RegionCase {
  const char* code;
  const char* name;
};

// Lets gtest show a failing case by its code instead of printing the struct's raw bytes.
void PrintTo(const RegionCase& c, std::ostream* out) {
  *out << "code '" << c.code << "'";
}

class RegionNameTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionNameTest, GivesTheNameAndItsAbbreviation) {
  EXPECT_EQ(payroll::RegionName(GetParam().code), GetParam().name);
}

// The known codes include one with spaces around it, " 77 ", which still gives Москва. The unknown
// ones cover empty, blank, unused numbers, too few or too many digits, and a name passed as a
// code.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionNameTest,
    ::testing::Values(RegionCase{"01", "Адыгея Респ"}, RegionCase{"16", "Татарстан Респ"},
                      RegionCase{"47", "Ленинградская обл"}, RegionCase{"50", "Московская обл"},
                      RegionCase{"77", "Москва г"}, RegionCase{"78", "Санкт-Петербург г"},
                      RegionCase{"91", "Крым Респ"}, RegionCase{"92", "Севастополь г"},
                      RegionCase{"22", "Алтайский край"}, RegionCase{"79", "Еврейская Аобл"},
                      RegionCase{"87", "Чукотский АО"}, RegionCase{" 77 ", "Москва г"},
                      // Unknown or empty codes.
                      RegionCase{"", ""}, RegionCase{"  ", ""}, RegionCase{"00", ""},
                      RegionCase{"80", ""}, RegionCase{"99", ""}, RegionCase{"7", ""},
                      RegionCase{"770", ""}, RegionCase{"Москва", ""}));

TEST(RegionNamesTest, EveryFederalSubjectHasADistinctName) {
  std::set<std::string> names;
  // Every code from 00 to 99 is formatted with two digits; for example 7 becomes "07". text holds
  // two digits and the terminating NUL.
  for (int code = 0; code <= 99; ++code) {
    char text[3];
    std::snprintf(text, sizeof text, "%02d", code);
    std::string name = payroll::RegionName(text);
    // Only non-empty names are counted, so unknown codes add nothing. Because the set holds each
    // name once, two codes sharing a name would lower the total below 89.
    if (!name.empty()) names.insert(name);
  }
  EXPECT_EQ(names.size(), 89u);
}

}  // namespace
