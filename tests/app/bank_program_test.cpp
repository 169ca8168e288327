// The bank program itself, with the payroll library it links, on an installation around it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "support/installation.h"

namespace {

namespace fs = std::filesystem;

// Runs the program copied into the installation, without a display; its exit code.
int RunBank(const testsupport::Installation& inst, const std::string& args) {
  const fs::path program = inst.Root() / "bank";
  fs::copy_file(BANK_PROGRAM, program, fs::copy_options::overwrite_existing);
  fs::permissions(program, fs::perms::owner_all);
  // A box left open would wait for a person forever; the limit only ends such a run.
  const std::string command =
      "QT_QPA_PLATFORM=offscreen timeout 120 '" + program.string() + "' " + args;
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BankProgram, ReestrBank12RunsOnTheInstallationAroundTheProgram) {
  testsupport::Installation inst;
  EXPECT_EQ(RunBank(inst, "REESTR_BANK 12"), 0);
  // The run opened the kinds of deduction, which builds their missing index files, and left the
  // bank directory to the dialog.
  for (const char* index : {"spr_yder.ntx", "yder_ved.ntx", "spr_yder_kod.ntx"})
    EXPECT_TRUE(fs::exists(inst.Work() / index)) << index;
  EXPECT_FALSE(fs::exists(inst.Root() / "kladr" / "BIK.NTX"));
}

TEST(BankProgram, AnUnknownRunModeEndsSilently) {
  testsupport::Installation inst;
  EXPECT_EQ(RunBank(inst, "reestr_bank 12"), 0);
  EXPECT_FALSE(fs::exists(inst.Work() / "spr_yder.ntx"));
}

}  // namespace
