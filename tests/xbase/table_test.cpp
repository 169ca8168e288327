// The table as the module moves over it: orders of several index files, the filter, positions.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "xbase/dbf_writer.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace {

using testsupport::TempDir;

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xbase::DbfWriter writer(dir_ / "SPIS.DBF",
                            {{"SHOP", 'C', 8}, {"SURNAME", 'C', 25}, {"UNIC", 'C', 8}});
    // Records 1 to 6 in this order; record 6 has an empty SHOP, and record 5 (Удалов) is marked
    // deleted below.
    const char* rows[][3] = {{"12", "Сидоров", "5"}, {"123", "Алексеев", "3"},
                             {"7", "Борисов", "1"},  {"12", "Яковлев", "4"},
                             {"12", "Удалов", "2"},  {"", "Громов", "6"}};
    for (auto& r : rows)
      writer.Append({{"SHOP", std::string(r[0])},
                     {"SURNAME", std::string(r[1])},
                     {"UNIC", std::string(r[2])}});
    writer.MarkDeleted(5);
    writer.Save();
    table_.Open(dir_ / "SPIS.DBF");
  }

  // Record numbers met from First to Eof, so the list follows the controlling order, the filter
  // and deletions.
  std::vector<uint32_t> Walk() {
    std::vector<uint32_t> records;
    for (table_.First(); !table_.Eof(); table_.Next()) records.push_back(table_.RecNo());
    return records;
  }

  TempDir dir_;
  xbase::Table table_;
};

// What the run read of a table and what the file holds now must be one table.
TEST_F(TableTest, AFileReplacedSinceItWasOpenedIsNamed) {
  EXPECT_NO_THROW(table_.ConfirmUnchanged());
  const std::string bytes = testsupport::ReadFile(dir_ / "SPIS.DBF");
  testsupport::WriteFile(dir_ / "NEW.DBF", bytes);
  // The new file holds identical bytes, so ConfirmUnchanged must tell files apart by more than
  // their content; the error names the path, and reopening makes the new file the one read.
  std::filesystem::rename(dir_ / "NEW.DBF", dir_ / "SPIS.DBF");  // the same bytes, another file
  try {
    table_.ConfirmUnchanged();
    ADD_FAILURE() << "no error";
  } catch (const xbase::Error& e) {
    EXPECT_NE(std::string(e.what()).find((dir_ / "SPIS.DBF").string()), std::string::npos);
  }
  table_.Open(dir_ / "SPIS.DBF");
  EXPECT_NO_THROW(table_.ConfirmUnchanged());
}

TEST_F(TableTest, DeletedRecordsAreInvisibleToMovementAndCount) {
  EXPECT_EQ(Walk(), (std::vector<uint32_t>{1, 2, 3, 4, 6}));
  EXPECT_EQ(table_.CountAdmitted(), 5u);
  // RecordCount still counts the deleted record, while CountAdmitted does not.
  EXPECT_EQ(table_.RecordCount(), 6u);
}

TEST_F(TableTest, OrdersFollowTheChosenIndexFile) {
  table_.CreateIndex(dir_ / "spis_fio.ntx", "SURNAME", false);
  table_.CreateIndex(dir_ / "spis_uni.ntx", "UNIC", false);
  table_.CloseIndexes();
  EXPECT_EQ(Walk(), (std::vector<uint32_t>{1, 2, 3, 4, 6}));  // no index: record order

  table_.OpenIndex(dir_ / "spis_fio.ntx");
  table_.OpenIndex(dir_ / "spis_uni.ntx");
  // With two indexes open, the first one opened controls the order; by UNIC the keys run 1, 3, 4,
  // 5, 6, which are records 3, 2, 4, 1, 6.
  EXPECT_EQ(table_.Order(), 1);
  EXPECT_EQ(Walk(), (std::vector<uint32_t>{2, 3, 6, 1, 4}));  // Алексеев … Яковлев
  table_.SetOrder(2);
  EXPECT_EQ(Walk(), (std::vector<uint32_t>{3, 2, 4, 1, 6}));
  EXPECT_TRUE(table_.Seek("4"));
  EXPECT_EQ(table_.Text("SURNAME"), "Яковлев");
  table_.SetOrder(0);
  // With no controlling index, Seek fails even for a key that exists.
  EXPECT_FALSE(table_.Seek("4"));
  // Only orders 0 to 2 exist while two indexes are open.
  EXPECT_THROW(table_.SetOrder(3), xbase::Error);
}

TEST_F(TableTest, GoToStandsOnTheRecordAndMovesOnInTheControllingOrder) {
  table_.CreateIndex(dir_ / "spis_fio.ntx", "SURNAME", false);
  table_.GoTo(6);  // Громов
  EXPECT_EQ(table_.Text("SURNAME"), "Громов");
  table_.Next();
  // Громов is followed alphabetically by Сидоров, so Next moves in SURNAME order, not on to record
  // 7.
  EXPECT_EQ(table_.Text("SURNAME"), "Сидоров");
  table_.GoTo(5);  // an explicit address reaches even a deleted record
  EXPECT_TRUE(table_.IsDeleted());
  table_.Next();
  // From the deleted Удалов, Next goes on to the next admitted name in SURNAME order, Яковлев.
  EXPECT_EQ(table_.Text("SURNAME"), "Яковлев");
  // Record 0, one past the last record, and a value far beyond all of them each leave the table at
  // Eof with empty field text.
  for (uint32_t outside : {0u, 7u, 4000000000u}) {
    table_.GoTo(outside);
    EXPECT_TRUE(table_.Eof()) << outside;
    EXPECT_EQ(table_.Text("SURNAME"), "");
  }
}

TEST_F(TableTest, FilterUsesTheExactOffRuleAndGoesToTheFirstAdmittedRecord) {
  table_.GoTo(6);
  table_.SetFilter("SHOP = \"12      \"");
  // Setting a filter moves from record 6, which the filter rejects, to record 1, the first
  // admitted record.
  EXPECT_EQ(table_.RecNo(), 1u);
  // The padded literal is as long as the field, so "123" no longer matches.
  EXPECT_EQ(Walk(), (std::vector<uint32_t>{1, 4}));
  EXPECT_EQ(table_.CountAdmitted(), 2u);
  table_.SetFilter("SHOP = \"12\"");  // a prefix: "123" too
  EXPECT_EQ(Walk(), (std::vector<uint32_t>{1, 2, 4}));
  table_.SetFilter("SHOP == \"12\"");  // the field keeps its blanks inside an expression
  EXPECT_TRUE(table_.Eof());
  EXPECT_EQ(table_.CountAdmitted(), 0u);
  table_.SetFilter("RECNO() = 3");
  EXPECT_EQ(Walk(), (std::vector<uint32_t>{3}));
  table_.SetFilter("1=1");
  EXPECT_EQ(table_.CountAdmitted(), 5u);
  // Record 6's empty SHOP is admitted too: the five are all the records except the deleted one.
  table_.SetFilter("SHOP = \"\"");  // an empty right side admits every record
  EXPECT_EQ(table_.CountAdmitted(), 5u);
}

TEST_F(TableTest, ABadFilterLeavesTheOldOne) {
  table_.SetFilter("SHOP = \"7\"");
  // Each text is rejected, and the old filter's text and effect stay in place.
  for (const char* bad : {"SURNAME", "SHOP +", "NOSUCH = 1", "RECNO()"}) {
    EXPECT_THROW(table_.SetFilter(bad), xbase::Error) << bad;
    EXPECT_EQ(table_.Filter(), "SHOP = \"7\"");
    EXPECT_EQ(Walk(), (std::vector<uint32_t>{3}));
  }
  table_.SetFilter("");
  EXPECT_EQ(table_.CountAdmitted(), 5u);
  EXPECT_EQ(table_.Filter(), "");
}

TEST_F(TableTest, SeekAndOrderRespectTheFilter) {
  table_.CreateIndex(dir_ / "spis_uni.ntx", "UNIC", false);
  table_.SetFilter("SHOP = \"12\"");
  // Under SHOP = "12", records 1, 2 and 4 are admitted, and they are walked here in UNIC order.
  EXPECT_EQ(Walk(), (std::vector<uint32_t>{2, 4, 1}));  // UNIC 3, 4, 5
  EXPECT_FALSE(table_.Seek("1"));                       // Борисов is filtered out
  EXPECT_TRUE(table_.Eof());
  EXPECT_TRUE(table_.Seek("5"));
  EXPECT_EQ(table_.RecNo(), 1u);
}

TEST_F(TableTest, AnIndexCreatedOverFilteredRecordsStillHoldsThemAll) {
  table_.SetFilter("SHOP = \"7\"");
  // The filter at creation admits only record 3, yet the walk after clearing it reaches all five
  // live records.
  table_.CreateIndex(dir_ / "spis_uni.ntx", "UNIC", false);
  table_.SetFilter("");
  EXPECT_EQ(Walk(), (std::vector<uint32_t>{3, 2, 4, 1, 6}));
}

TEST_F(TableTest, IndexCreationErrorsNameTheExpression) {
  try {
    table_.CreateIndex(dir_ / "x.ntx", "NOSUCH", false);
    ADD_FAILURE();
  } catch (const xbase::Error& e) {
    EXPECT_NE(std::string(e.what()).find("NOSUCH"), std::string::npos) << e.what();
  }
  // A failed creation leaves no index file behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.ntx"));
  EXPECT_THROW(table_.CreateIndex(dir_ / "no-folder" / "x.ntx", "UNIC", false), xbase::Error);
}

}  // namespace
