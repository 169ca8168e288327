// The table tool as support staff and scripts use it: its output lines and its exit codes.
#include "tools/dbf_tool/dbf_tool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_dir.h"
#include "xbase/dbf_writer.h"

namespace {

using testsupport::TempDir;

// The exit code and the text of both streams from one run of the tool.
struct Result {
  int code;
  std::string out, err;
};

// Runs the tool in process against string streams, so output lines can be compared exactly.
Result RunTool(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = tools::RunDbfTool(args, out, err);
  return {code, out.str(), err.str()};
}

// Every test starts from a freshly written three-record SPIS.DBF in its own folder.
class DbfToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // D and L fields are given no width. The info test shows they come out as 8 and 1, and SUM as
    // width 9 with 2 decimals.
    xbase::DbfWriter writer(
        table_,
        {{"UNIC", 'C', 8}, {"SURNAME", 'C', 20}, {"SUM", 'N', 9, 2}, {"BORN", 'D'}, {"MAN", 'L'}});
    writer.Append({{"UNIC", std::string("2")},
                   {"SURNAME", std::string("Щукин")},
                   {"SUM", 12.5},
                   {"BORN", xbase::Date::FromYmd(1980, 2, 29)},
                   {"MAN", true}});
    // Records 2 and 3 set only UNIC and SURNAME. The listing shows their empty SUM and BORN as
    // empty cells and MAN as F.
    writer.Append({{"UNIC", std::string("1")}, {"SURNAME", std::string("Абрамова")}});
    writer.Append({{"UNIC", std::string("3")}, {"SURNAME", std::string("Удалов")}});
    // Record 3 is marked deleted. So list leaves it out unless --deleted is given, and seek
    // reports it as not found.
    writer.MarkDeleted(3);
    writer.Save();
  }
  std::string T() const { return table_.string(); }
  std::string N(const char* name) const { return (dir_ / name).string(); }

  TempDir dir_;
  // Initialised from dir_, which works because dir_ is declared first and so is constructed first.
  std::filesystem::path table_ = dir_ / "SPIS.DBF";
};

TEST_F(DbfToolTest, ListsRecordsInRecordOrderOrInIndexOrder) {
  Result r = RunTool({"list", T()});
  EXPECT_EQ(r.code, 0) << r.err;
  // Lines are the record number, then every field in table order. SUM 12.5 prints with its two
  // decimals as 12.50, and the date prints as YYYYMMDD.
  EXPECT_EQ(r.out, "1\t2\tЩукин\t12.50\t19800229\tT\n2\t1\tАбрамова\t\t\tF\n");

  ASSERT_EQ(RunTool({"index", T(), N("uni.ntx"), "UNIC"}).code, 0);
  ASSERT_EQ(RunTool({"index", T(), N("fio.ntx"), "UPPER(SURNAME)"}).code, 0);
  // With two indexes and no --order, the listing follows the first (UNIC): 1, 2, 3. --deleted adds
  // record 3 with a "*" after its number, and the field name is matched regardless of case.
  r = RunTool({"list", T(), "--index", N("uni.ntx"), "--index", N("fio.ntx"), "--fields", "surname",
               "--deleted"});
  EXPECT_EQ(r.out, "2\tАбрамова\n1\tЩукин\n3*\tУдалов\n");
  // --order 2 selects fio.ntx. The filter keeps record 1 (MAN true) and record 2 (UNIC '1'), and
  // deleted record 3 stays out. Abramova comes before Shchukin, so record 2 prints first, not in
  // record order.
  r = RunTool({"list", T(), "--index", N("uni.ntx"), "--index", N("fio.ntx"), "--order", "2",
               "--fields", "UNIC", "--filter", "MAN .OR. UNIC = '1'"});
  EXPECT_EQ(r.out, "2\t1\n1\t2\n");
}

TEST_F(DbfToolTest, SeeksAKeyAndSaysWhenItIsNotThere) {
  ASSERT_EQ(RunTool({"index", T(), N("uni.ntx"), "UNIC"}).code, 0);
  Result r = RunTool({"seek", T(), "--index", N("uni.ntx"), "1", "--fields", "SURNAME"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "2\tАбрамова\n");
  // Key "3" exists only in the deleted record, so the seek fails with exit 1 and "not found" on
  // standard output.
  r = RunTool({"seek", T(), "--index", N("uni.ntx"), "3"});  // deleted
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "not found\n");
}

TEST_F(DbfToolTest, DescribesTablesAndIndexFiles) {
  // The record count includes the deleted record. Each field line gives name, type, length and
  // decimals.
  Result r = RunTool({"info", T()});
  EXPECT_EQ(
      r.out,
      "records\t3\nUNIC\tC\t8\t0\nSURNAME\tC\t20\t0\nSUM\tN\t9\t2\nBORN\tD\t8\t0\nMAN\tL\t1\t0\n");
  // The index description counts 3 keys, so the deleted record is indexed too. The key size 8 is
  // UNIC's width.
  ASSERT_EQ(RunTool({"index", T(), N("k.NTX"), "UPPER(UNIC)", "--unique"}).code, 0);
  r = RunTool({"info", N("k.NTX")});
  EXPECT_EQ(
      r.out,
      "key\tUPPER(UNIC)\nkey size\t8\nkey decimals\t0\nunique\tyes\nroot page\t1024\nkeys\t3\n");
}

TEST_F(DbfToolTest, ExitCodesTellBadCommandLinesFromFailures) {
  // Each case gives the arguments, the expected exit code and a text the error stream must
  // contain: 2 for a bad command line, 3 for a failure on a file, filter or field.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* err;
  } cases[] = {
      {{}, 2, "usage"},
      {{"frobnicate"}, 2, "unknown command"},
      {{"list"}, 2, "list takes"},
      {{"list", "x", "--order"}, 2, "--order needs a value"},
      {{"list", "x", "--order", "two"}, 2, "needs a number"},
      {{"list", "x", "--bogus"}, 2, "unknown option"},
      {{"seek", "x", "k"}, 2, "needs --index"},
      {{"list", "/no/such/SPIS.DBF"}, 3, "/no/such/SPIS.DBF"},
      {{"list", "SPIS", "--filter", "SURNAME"}, 3, "SURNAME"},
      {{"list", "SPIS", "--fields", "NOPE"}, 3, "NOPE"},
      {{"index", "SPIS", "/no/such/dir/x.ntx", "UNIC"}, 3, "x.ntx"},
  };
  for (Case& c : cases) {
    // Each "SPIS" argument becomes the path of the table SetUp wrote. Those cases then fail on
    // their filter, field or index target, not on opening the table.
    for (std::string& a : c.args)
      if (a == "SPIS") a = T();
    Result r = RunTool(c.args);
    EXPECT_EQ(r.code, c.code) << c.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_EQ(RunTool({"--help"}).code, 0);
}

}  // namespace
