// The table module: where each table is looked for, which index files a table opens, and the
// index files it creates when they are missing.
#include "data/table_module.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/io_error.h"
#include "support/installation.h"
#include "support/perl_xbase.h"
#include "xbase/error.h"
#include "xbase/ntx_file.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Installation;
using testsupport::WriteIndex;
using testsupport::WriteIni;

settings::SettingsFile MyOrg(const std::string& programDir) {
  return settings::MyOrgSettings(programDir);
}

// Collects record numbers from First to Eof, so it shows the order of the controlling index, or
// physical order without one.
std::vector<uint32_t> Walk(xbase::Table& table) {
  std::vector<uint32_t> order;
  for (table.First(); !table.Eof(); table.Next()) order.push_back(table.RecNo());
  return order;
}

// The header's key expression tells which index a file holds, and whether an existing file was
// kept or rebuilt.
std::string KeyExpression(const fs::path& ntx) {
  return xbase::NtxIndex::Load(ntx)->Header().expression;
}

using testsupport::Hex866;
using testsupport::PerlNtxKeys;

class TableModuleTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::current_path(startFolder_); }

  // Each call builds a fresh module; its constructor may create the year folder and change the
  // current folder, hence TearDown.
  data::TDModSpis Module(const std::string& reportYear = "2008") {
    return data::TDModSpis(inst_.ProgramDir(), MyOrg(inst_.ProgramDir()), reportYear);
  }

  fs::path startFolder_ = fs::current_path();
  Installation inst_;
};

TEST_F(TableModuleTest, CompanyTablesLieInTheCompanyFolderAndEmployeesInTheYearFolder) {
  // Removing the year folder shows the constructor creates it.
  fs::remove_all(inst_.Year());
  data::TDModSpis tables = Module();
  const std::string dir = inst_.ProgramDir();

  EXPECT_EQ(tables.Folders().firmDir, "FIRM1\\");
  // For 2008, yearWorkDir is the company folder joined with work\YEAR and the report year.
  EXPECT_EQ(tables.Folders().yearWorkDir, "FIRM1\\work\\YEAR2008\\");
  EXPECT_TRUE(fs::is_directory(inst_.Year()));  // created on the first run of the year
  // The constructor makes the installation root the current folder.
  EXPECT_EQ(fs::current_path(), fs::canonical(inst_.Root()));
  EXPECT_EQ(tables.ApTSpis().Folder(), dir + "FIRM1\\work\\YEAR2008\\");
  EXPECT_EQ(tables.ApTExtSpis().Folder(), dir + "FIRM1\\work\\YEAR2008\\");
  EXPECT_EQ(tables.ApTFirma().Folder(), dir + "FIRM1\\work\\");
  EXPECT_EQ(tables.ApTShop().Folder(), dir + "FIRM1\\work\\");
  EXPECT_EQ(tables.ApTSprYder().Folder(), dir + "FIRM1\\work\\");
  EXPECT_EQ(tables.ApTAnk().Folder(), dir + "FIRM1\\ank\\");
  // Building the module opens no table; the bank table's folder is checked only after Open.
  for (data::CatalogTable* t : {&tables.ApTSpis(), &tables.ApTFirma(), &tables.ApTBik()})
    EXPECT_FALSE(t->IsOpen());

  tables.ApTBik().Open();
  EXPECT_EQ(tables.ApTBik().Folder(), dir + "kladr\\");
}

TEST_F(TableModuleTest, CompanyFolderWithoutBackslashIsJoinedUnchanged) {
  // sDirFirm "FIRM1" is joined as is: "FIRM1" + "work\" gives "FIRM1work\", which must exist for
  // the year folder to be made inside it.
  WriteIni(inst_.Root() / "MYORG.INI", "[Firma]\r\nsDirFirm=FIRM1\r\n");
  fs::create_directory(inst_.Root() / "FIRM1work");
  data::TDModSpis tables = Module();
  EXPECT_EQ(tables.Folders().yearWorkDir, "FIRM1work\\YEAR2008\\");
  EXPECT_TRUE(fs::is_directory(inst_.Root() / "FIRM1work" / "YEAR2008"));
  EXPECT_EQ(tables.ApTFirma().Folder(), inst_.ProgramDir() + "FIRM1work\\");
}

// For 1998 the employees live in the program's own work folder, no folder is created and the
// current folder stays put.
TEST_F(TableModuleTest, ReportYear1998KeepsEmployeesInTheProgramsWorkFolderAndCreatesNothing) {
  fs::remove_all(inst_.Year());
  data::TDModSpis tables = Module("1998");
  EXPECT_EQ(tables.Folders().yearWorkDir, "work\\");
  EXPECT_EQ(tables.ApTSpis().Folder(), inst_.ProgramDir() + "work\\");
  EXPECT_EQ(tables.ApTFirma().Folder(), inst_.ProgramDir() + "FIRM1\\work\\");
  EXPECT_FALSE(fs::exists(inst_.Root() / "work"));
  EXPECT_FALSE(fs::exists(inst_.Work() / "YEAR1998"));
  EXPECT_EQ(fs::current_path(), startFolder_);
}

TEST_F(TableModuleTest, YearFolderThatCannotBeCreatedStopsWithTheFoldersName) {
  // FIRM2 has no work folder, so creating YEAR2008 fails; the error names that path, no parent
  // folders appear and the current folder is left unchanged.
  WriteIni(inst_.Root() / "MYORG.INI", "[Firma]\r\nsDirFirm=FIRM2\\\r\n");  // no FIRM2\work
  try {
    Module();
    FAIL() << "no error";
  } catch (const platform::IoError& error) {
    EXPECT_NE(std::string(error.what()).find((inst_.Root() / "FIRM2/work/YEAR2008").string()),
              std::string::npos)
        << error.what();
  }
  EXPECT_FALSE(fs::exists(inst_.Root() / "FIRM2"));
  EXPECT_EQ(fs::current_path(), startFolder_);
}

TEST_F(TableModuleTest, EmployeesFollowTheFirstEmployeeIndexPresentFoundUnderItsLowerCaseName) {
  inst_.WriteEmployees({{"1", "Яковлев", {}}, {"2", "Борисов", {}}, {"3", "Алексеев", {}}});
  const fs::path spis = inst_.Year() / "SPIS.DBF";
  // Both indexes are opened and the first, SURNAME, controls: Алексеев (3), Борисов (2), Яковлев
  // (1) gives 3, 2, 1.
  WriteIndex(spis, inst_.Year() / "SPIS_OTF.NTX", "SURNAME");  // upper case on disk
  WriteIndex(spis, inst_.Year() / "spis_uni.ntx", "UNIC");
  data::TDModSpis tables = Module();

  tables.ApTSpis().Open();
  EXPECT_EQ(tables.ApTSpis()->IndexCount(), 2u);
  EXPECT_EQ(Walk(tables.ApTSpis().Table()), (std::vector<uint32_t>{3, 2, 1}));

  tables.ApTSpis().Close();
  // With neither index on disk the table opens unindexed and walks in physical order.
  fs::remove(inst_.Year() / "SPIS_OTF.NTX");
  fs::remove(inst_.Year() / "spis_uni.ntx");
  tables.ApTSpis().Open();
  EXPECT_EQ(tables.ApTSpis()->IndexCount(), 0u);
  EXPECT_EQ(Walk(tables.ApTSpis().Table()), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(TableModuleTest, DepartmentsFollowShopNtxWhenPresent) {
  data::TDModSpis tables = Module();
  tables.ApTShop().Open();
  // Without shop.ntx the records come in physical order; with it, ordered by KOD, record 2 comes
  // first.
  EXPECT_EQ(Walk(tables.ApTShop().Table()), (std::vector<uint32_t>{1, 2}));
  tables.ApTShop().Close();
  WriteIndex(inst_.Work() / "SHOP.DBF", inst_.Work() / "shop.ntx", "KOD");
  tables.ApTShop().Open();
  EXPECT_EQ(Walk(tables.ApTShop().Table()), (std::vector<uint32_t>{2, 1}));
}

TEST_F(TableModuleTest, KindIndexesAreCreatedWhenMissingAndTheCodeOrderControls) {
  data::TDModSpis tables = Module();
  // Opening creates all three missing indexes; order 1 is spr_yder.ntx on KOD_YDER, which yields
  // 2, 1, 3.
  tables.ApTSprYder().Open();
  EXPECT_EQ(KeyExpression(inst_.Work() / "spr_yder.ntx"), "KOD_YDER");
  EXPECT_EQ(KeyExpression(inst_.Work() / "yder_ved.ntx"), "VEDOM");
  EXPECT_EQ(KeyExpression(inst_.Work() / "spr_yder_kod.ntx"), "UPPER(KOD_YDER)");
  EXPECT_EQ(tables.ApTSprYder()->IndexCount(), 3u);
  EXPECT_EQ(tables.ApTSprYder()->Order(), 1);
  EXPECT_EQ(Walk(tables.ApTSprYder().Table()), (std::vector<uint32_t>{2, 1, 3}));

  // Another implementation reads the unique index the same way: one record per upper-case code.
  EXPECT_EQ(PerlNtxKeys(inst_.Work() / "spr_yder_kod.ntx"),
            "2\t" + Hex866("АЛИМ    ") + "\n1\t" + Hex866("НДФЛ    ") + "\n");
}

TEST_F(TableModuleTest, OnlyTheDeletedKindIndexIsCreatedAgain) {
  const fs::path table = inst_.Work() / "SPR_YDER.DBF";
  // Pre-existing spr_yder.ntx and a yder_ved.ntx on NAME are kept; only spr_yder_kod.ntx is built.
  WriteIndex(table, inst_.Work() / "spr_yder.ntx", "KOD_YDER");
  WriteIndex(table, inst_.Work() / "yder_ved.ntx", "NAME");  // a file it must not replace
  data::TDModSpis tables = Module();
  tables.ApTSprYder().Open();
  EXPECT_EQ(KeyExpression(inst_.Work() / "yder_ved.ntx"), "NAME");
  EXPECT_EQ(KeyExpression(inst_.Work() / "spr_yder_kod.ntx"), "UPPER(KOD_YDER)");

  tables.ApTSprYder().Close();
  // Deleting just spr_yder.ntx rebuilds it on KOD_YDER while yder_ved.ntx still keeps NAME.
  fs::remove(inst_.Work() / "spr_yder.ntx");
  tables.ApTSprYder().Open();
  EXPECT_EQ(KeyExpression(inst_.Work() / "spr_yder.ntx"), "KOD_YDER");
  EXPECT_EQ(KeyExpression(inst_.Work() / "yder_ved.ntx"), "NAME");
  EXPECT_EQ(Walk(tables.ApTSprYder().Table()), (std::vector<uint32_t>{2, 1, 3}));
}

TEST_F(TableModuleTest, BankIndexIsCreatedOnTheFirstOpeningAndUsedAfterwards) {
  data::TDModSpis tables = Module();
  tables.ApTBik().Open();
  // The bank index lies beside BIK.DBF in kladr under this upper-case name.
  const fs::path index = inst_.Root() / "kladr" / "BIK.NTX";
  ASSERT_TRUE(fs::exists(index));
  EXPECT_EQ(KeyExpression(index), "KOD");
  EXPECT_EQ(Walk(tables.ApTBik().Table()), (std::vector<uint32_t>{2, 1}));
  // Seek on the KOD index finds the bank by its code.
  EXPECT_TRUE(tables.ApTBik()->Seek("044525225"));
  EXPECT_EQ(tables.ApTBik()->Text("NAME"), "Сбербанк");

  tables.ApTBik().Close();
  WriteIndex(inst_.Root() / "kladr" / "BIK.DBF", index, "NAME");  // kept, not rebuilt
  tables.ApTBik().Open();
  EXPECT_EQ(KeyExpression(index), "NAME");
  // Ordered by NAME the walk becomes 1, 2, so the existing index is used.
  EXPECT_EQ(Walk(tables.ApTBik().Table()), (std::vector<uint32_t>{1, 2}));
}

TEST_F(TableModuleTest, AnIndexThatCannotBeBuiltLeavesTheTableClosed) {
  testsupport::WriteTable(inst_.Work() / "SPR_YDER.DBF", {{"KOD_YDER", 'C', 8}}, {});  // no VEDOM
  data::TDModSpis tables = Module();
  // Building yder_ved.ntx needs VEDOM, so Open throws and the table is not left open.
  EXPECT_THROW(tables.ApTSprYder().Open(), xbase::Error);
  EXPECT_FALSE(tables.ApTSprYder().IsOpen());
}

TEST_F(TableModuleTest, AMissingTableRaisesTheEnginesErrorNamingTheFile) {
  // Opening a table whose file is gone throws the engine's error with the file name and leaves it
  // closed.
  fs::remove(inst_.Work() / "FIRMA.DBF");
  data::TDModSpis tables = Module();
  try {
    tables.ApTFirma().Open();
    FAIL() << "no error";
  } catch (const xbase::Error& error) {
    EXPECT_NE(std::string(error.what()).find("FIRMA.DBF"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(tables.ApTFirma().IsOpen());
}

}  // namespace
