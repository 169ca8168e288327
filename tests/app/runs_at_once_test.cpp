// Two runs started at once in one program folder, as two accountants on a shared installation or
// a run started twice: they take turns, and each leaves exactly the exchange file it would leave
// alone; nobody is credited twice.
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>

#include "app/program_run.h"
#include "platform/codepage.h"

namespace {

namespace fs = std::filesystem;
using apptest::DemoInstallation;
using apptest::Outcome;

// The exchange document without its identifier, which every run makes anew.
std::string WithoutDocumentId(std::string xml) {
  const std::string attribute = platform::Utf8ToCp1251("ИдПервичногоДокумента=\"");
  const size_t at = xml.find(attribute);
  if (at != std::string::npos) xml.replace(at + attribute.size(), 36, 36, 'X');
  return xml;
}

TEST(RunsAtOnce, PairsOfRunsTakeTurnsAndEachLeavesItsOwnDocument) {
  const DemoInstallation demo(false, 400);
  const std::map<std::string, std::string> fileOf = {{"REESTR_BANK", "9038003z.XML"},
                                                     {"OPEN_BANK", "9038003o.XML"},
                                                     {"REMAKE_BANK", "9038003r.XML"}};
  std::map<std::string, std::string> alone;
  for (const auto& [mode, file] : fileOf) {
    ASSERT_EQ(demo.Batch(mode + " 1").exitCode, 0) << mode;
    alone[mode] = WithoutDocumentId(testsupport::ReadFile(demo.Root() / file));
  }

  const std::pair<std::string, std::string> pairs[] = {{"REESTR_BANK", "OPEN_BANK"},
                                                       {"REESTR_BANK", "REESTR_BANK"},
                                                       {"OPEN_BANK", "REMAKE_BANK"},
                                                       {"OPEN_BANK", "REESTR_BANK"},
                                                       {"REMAKE_BANK", "REMAKE_BANK"}};
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(first + " with " + second);
    for (const auto& [mode, file] : fileOf) fs::remove(demo.Root() / file);
    auto one =
        std::async(std::launch::async, [&, mode = first] { return demo.Batch(mode + " 1"); });
    auto other =
        std::async(std::launch::async, [&, mode = second] { return demo.Batch(mode + " 1"); });
    const Outcome a = one.get(), b = other.get();
    EXPECT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(b.exitCode, 0) << b.err;
    // A pair of the same mode writes one file twice; either way it is the document of a lone run.
    for (const std::string& mode : {first, second})
      EXPECT_TRUE(WithoutDocumentId(testsupport::ReadFile(demo.Root() / fileOf.at(mode))) ==
                  alone.at(mode))
          << mode;
  }
}

}  // namespace
