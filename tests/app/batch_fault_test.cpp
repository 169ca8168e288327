// The batch program on damaged installations and on folders and disks that refuse its files.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include "app/fault_run.h"
#include "app/table_damage.h"
#include "platform/codepage.h"
#include "support/refused_write.h"
#include "tools/demo_installation/table_layouts.h"
#include "xbase/dbf_writer.h"

namespace {

namespace fs = std::filesystem;
using apptest::Bytes;
using apptest::ExchangeFilesIn;
using apptest::RunChecked;
using apptest::TablesAndIndexes;

class BatchFaultTest : public ::testing::Test {
 protected:
  apptest::Outcome RunAndKeepEverything() { return RunChecked(demo_, demo_.Root()); }
  apptest::Outcome RunAndKeepEverything(const fs::path& exchangeFolder) {
    return RunChecked(demo_, exchangeFolder);
  }

  apptest::DemoInstallation demo_;
};

TEST(BatchFault, DamagedTablesEndTheRunNamingTheFile) {
  struct Case {
    const char* what;
    std::function<void(const apptest::DemoInstallation&)> damage;
    const char* named;
  };
  const Case cases[] = {
      {"truncated SPIS.DBF",
       [](const apptest::DemoInstallation& d) {
         fs::resize_file(d.Year() / "SPIS.DBF", fs::file_size(d.Year() / "SPIS.DBF") / 2);
       },
       "SPIS.DBF"},
      {"missing FIRMA.DBF",
       [](const apptest::DemoInstallation& d) { fs::remove(d.Company() / "work" / "FIRMA.DBF"); },
       "FIRMA.DBF"},
      {"index of garbage",
       [](const apptest::DemoInstallation& d) {
         testsupport::WriteFile(d.Year() / "spis_fio.ntx", std::string(3000, '\x5A'));
       },
       "spis_fio.ntx"},
      {"unreadable NY.DBF",
       [](const apptest::DemoInstallation& d) {
         fs::remove(d.Year() / "NY.DBF");
         fs::create_directories(d.Year() / "NY.DBF" / "x");
       },
       "NY.DBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const apptest::DemoInstallation demo;
    c.damage(demo);
    const apptest::Outcome run = RunChecked(demo, demo.Root());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
}

// A department code holding a quote (as SHOP.DBF may hold one) makes the list restriction no
// expression at all.
TEST_F(BatchFaultTest, AMalformedListRestrictionIsReportedWithTheExpression) {
  const fs::path shop = demo_.Company() / "work" / "SHOP.DBF";
  {
    xbase::Table departments;
    departments.Open(shop);
    xbase::DbfWriter rewritten(shop, tools::ShopLayout());
    for (departments.First(); !departments.Eof(); departments.Next())
      rewritten.Append({{"KOD", departments.Text("KOD")}, {"NAME", departments.Text("NAME")}});
    rewritten.Append({{"KOD", std::string("1\"2")}, {"NAME", std::string("Кавычки")}});
    departments.Close();
    rewritten.Save();
  }
  apptest::Reindex(shop, demo_.Company() / "work" / "SHOP.NTX");
  demo_.CompanySettings().WriteString("Main", "iFilSpis", "1");
  demo_.CompanySettings().WriteString("Main", "sShop", "1\"2");
  const apptest::Outcome run = RunAndKeepEverything();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("SHOP = \"1\"2"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(demo_.Root() / "ved.pdf"));
}

// A file system mounted on a folder for as long as the object lives; where mounting is not
// allowed (it needs the administrator's rights) Mounted() is false and the test is skipped.
class FolderMount {
 public:
  // The folder over itself. Read-only, it refuses every write, even to the administrator the
  // tests run as; a folder below it mounted anew is writable.
  FolderMount(const fs::path& folder, bool readOnly) : folder_(folder) {
    mounted_ = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
    const unsigned long access = readOnly ? MS_RDONLY : 0;
    if (mounted_ &&
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | access, nullptr) != 0) {
      ::umount(folder.c_str());
      mounted_ = false;
    }
  }
  // A small disk of memory ("size=16k"), to be filled up.
  FolderMount(const fs::path& folder, const char* tmpfsOptions) : folder_(folder) {
    fs::create_directories(folder);
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, tmpfsOptions) == 0;
  }
  ~FolderMount() {
    if (mounted_) ::umount(folder_.c_str());
  }
  FolderMount(const FolderMount&) = delete;
  FolderMount& operator=(const FolderMount&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

// Where mounting is not allowed, a folder standing in a working file's place shows the same.
TEST_F(BatchFaultTest, WorkingFilesThatCannotBeReplacedStopTheFile) {
  fs::create_directories(demo_.Root() / "man.txt" / "held");
  const apptest::Outcome run = RunAndKeepEverything();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("man.txt"), std::string::npos) << run.err;
}

TEST_F(BatchFaultTest, AProgramFolderThatRefusesTheWorkingFilesStopsTheFile) {
  // The form and the exchange file go elsewhere; the company's settings stay writable, as the
  // confirmation writes them; the template copy is there from an earlier run.
  testsupport::TempDir elsewhere;
  demo_.CompanySettings().WriteString("Bank", "sPathBank", elsewhere.Path().string());
  const std::string pdf = "REESTR_BANK 1 --pdf " + (elsewhere.Path() / "ved.pdf").string();
  ASSERT_EQ(demo_.Batch(pdf).exitCode, 0);
  for (const char* working : {"man.txt", "tmp.txt", "pdv.txt"}) fs::remove(demo_.Root() / working);
  fs::remove(elsewhere.Path() / "9038003z.XML");

  const FolderMount program(demo_.Root(), true);
  if (!program.Mounted()) GTEST_SKIP() << "no folder can be mounted read-only here";
  const FolderMount company(demo_.Company(), false);
  ASSERT_TRUE(company.Mounted());

  const Bytes before = TablesAndIndexes(demo_.Root());
  const apptest::Outcome run = demo_.Batch(pdf);
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("Unable to write to " + demo_.Root().string() + "/man.txt"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ExchangeFilesIn(elsewhere.Path()), std::vector<std::string>{});
  EXPECT_TRUE(TablesAndIndexes(demo_.Root()) == before);
}

TEST_F(BatchFaultTest, AnExchangeFolderThatIsMissingOrRefusesTheFileGivesTheNotice) {
  const fs::path missing = demo_.Root() / "nowhere";
  demo_.CompanySettings().WriteString("Bank", "sPathBank", missing.string());
  apptest::Outcome run = RunAndKeepEverything(demo_.Root());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("НЕ создан файл " + missing.string()), std::string::npos) << run.err;

  // A folder of the exchange file's own name stands where the file would go.
  demo_.CompanySettings().WriteString("Bank", "sPathBank", demo_.Root().string());
  fs::create_directories(demo_.Root() / "9038003z.XML" / "held");
  run = RunAndKeepEverything(demo_.Root());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("НЕ создан файл "), std::string::npos) << run.err;
}

TEST_F(BatchFaultTest, AFullDiskLeavesNoHalfWrittenExchangeFile) {
  const fs::path full = demo_.Root() / "full";
  const FolderMount disk(full, "size=16k");
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  testsupport::WriteFile(full / "filler", std::string(64 * 1024, 'x'));  // fills it
  demo_.CompanySettings().WriteString("Bank", "sPathBank", full.string());
  const apptest::Outcome run = RunAndKeepEverything(full);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("НЕ создан файл "), std::string::npos) << run.err;
}

// The platform's fault seam refuses the file where it would take its name, on any machine.
TEST_F(BatchFaultTest, AnExchangeFileRefusedByTheDiskIsNotHandedOn) {
  demo_.CompanySettings().WriteString("Bank", "sPathBank", demo_.Root().string());
  const testsupport::RefusedWrite refused("9038003z.XML");
  const apptest::Outcome run = RunAndKeepEverything(demo_.Root());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("НЕ создан файл "), std::string::npos) << run.err;
}

TEST_F(BatchFaultTest, APrintedFormRefusedByTheDiskIsAnErrorAndLeavesNoPdf) {
  const fs::path pdf = demo_.Root() / "ved.pdf";
  const testsupport::RefusedWrite refused("ved.pdf");
  const apptest::Outcome run = demo_.Batch("REESTR_BANK 1");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("Unable to write to " + pdf.string()), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("Печатная форма: "), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(pdf));
}

// The printed form is painted while the exchange file is made; a PDF cut short is still an error,
// and no part of it is left to pass for the form.
TEST_F(BatchFaultTest, APrintedFormCutShortByAFullDiskIsAnErrorAndLeavesNoPdf) {
  const fs::path full = demo_.Root() / "full";
  const FolderMount disk(full, "size=16k");
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  testsupport::WriteFile(full / "filler", std::string(12 * 1024, 'x'));
  const fs::path pdf = full / "ved.pdf";
  const apptest::Outcome run = demo_.Batch("REESTR_BANK 1 --pdf " + pdf.string());
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("Unable to write to " + pdf.string()), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("Печатная форма: "), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(pdf));
}

// Not faults of the tables: the run goes on, as far as it can, and says what it did.
TEST_F(BatchFaultTest, ARecordBeyondTheTableAndLongSettingsLinesDoNotBreakTheRun) {
  apptest::Outcome run = demo_.Batch("REESTR_BANK 99999");
  EXPECT_EQ(run.exitCode, 0) << run.err;

  testsupport::WriteFile(demo_.Company() / "MORVA.INI",
                         std::string(1 << 20, 'k') + "\r\n[Bank]\r\n");
  run = demo_.Batch("REESTR_BANK 1");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string xml = apptest::PathAfter(run.out, "Файл для банка: ");
  EXPECT_EQ(std::system(("xmllint --noout '" + xml + "' 2>/dev/null").c_str()), 0) << xml;
}

// Bytes that are no text in a settings file are not a file of defaults: the run stops naming it.
TEST_F(BatchFaultTest, GarbledSettingsEndTheRunNamingTheFile) {
  const std::string garbage("\x00\xff\x01[Main\x00\r\n\xfe=\x80\x81\r", 14);
  // Named as the installation names them: the company's file under its folder of the settings.
  const std::pair<fs::path, std::string> files[] = {
      {demo_.Root() / "MORVA.INI", demo_.Root().string() + "/MORVA.INI"},
      {demo_.Company() / "MORVA.INI", demo_.Root().string() + "/FIRM1\\MORVA.INI"}};
  for (const auto& [settings, named] : files) {
    SCOPED_TRACE(settings);
    const std::string kept = testsupport::ReadFile(settings);
    testsupport::WriteFile(settings, garbage);
    const apptest::Outcome run = RunAndKeepEverything();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Файл настроек " + named), std::string::npos) << run.err;
    EXPECT_EQ(testsupport::ReadFile(settings), garbage);
    testsupport::WriteFile(settings, kept);
  }
}

}  // namespace
