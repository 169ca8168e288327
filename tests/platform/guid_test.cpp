/*
 * Checks that platform::NewGuid gives upper-case version-4 GUID text whose variant digit is 8, 9,
 * A or B, and that ten thousand calls in a row give no repeat.
 */
#include "platform/guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Each character against the form: "h" an upper-case hexadecimal digit, "v" the variant digit.
bool HasGuidForm(const std::string& guid) {
  const std::string form = "hhhhhhhh-hhhh-4hhh-vhhh-hhhhhhhhhhhh";
  if (guid.size() != form.size()) return false;
  for (size_t i = 0; i < form.size(); ++i) {
    // Characters of the form other than h and v must match themselves, so the hyphens and the
    // version digit 4 are checked literally; the size check above keeps guid[i] in range.
    const std::string allowed = form[i] == 'h'   ? "0123456789ABCDEF"
                                : form[i] == 'v' ? "89AB"
                                                 : std::string(1, form[i]);
    if (allowed.find(guid[i]) == std::string::npos) return false;
  }
  return true;
}

TEST(Guid, IsARandomVersionFourGuidInUpperCase) {
  for (int i = 0; i < 100; ++i) {
    const std::string guid = platform::NewGuid();
    EXPECT_TRUE(HasGuidForm(guid)) << guid;
  }
  EXPECT_FALSE(HasGuidForm("0123abcd-0000-4000-8000-000000000000"));  // lower case
  EXPECT_FALSE(HasGuidForm("01234567-0000-1000-8000-000000000000"));  // version 1
}

TEST(Guid, NeverRepeats) {
  std::set<std::string> seen;
  // set::insert reports false in .second for a value already present, so any repeat among the
  // 10000 fails the test.
  for (int i = 0; i < 10000; ++i) EXPECT_TRUE(seen.insert(platform::NewGuid()).second);
}

}  // namespace
