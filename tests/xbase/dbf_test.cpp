// Reading the payroll system's DBF files: what another implementation wrote, what our writer
// writes, and the damaged files met in the field.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/perl_xbase.h"
#include "support/temp_dir.h"
#include "xbase/binary.h"
#include "xbase/dbf_writer.h"
#include "xbase/error.h"
#include "xbase/table.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;
using xbase::Date;

// The file comes from a Perl script, so this checks reading bytes that our writer did not produce;
// it holds four records, the third deleted.
TEST(DbfRead, ReadsATableWrittenByAnotherImplementation) {
  TempDir dir;
  ASSERT_TRUE(testsupport::RunPerl("write_dbf.pl", dir / "spis.dbf"));
  xbase::Table table;
  table.Open(dir / "spis.dbf");

  EXPECT_EQ(table.RecordCount(), 4u);
  ASSERT_FALSE(table.Eof());
  EXPECT_EQ(table.RecNo(), 1u);
  EXPECT_EQ(table.Text("UNIC"), "12");
  EXPECT_EQ(table.Text("surname"), "Иванов");  // field names in any letter case
  // Scaled returns the number times 10 to the given power as an integer: 12345000 with 4 decimals
  // is 1234.5.
  EXPECT_EQ(table.Scaled("SUMMA", 4), 12345000);
  EXPECT_EQ(table.DateOf("DATA_IN"), Date::FromYmd(2020, 1, 15));
  EXPECT_TRUE(table.Logical("MAN"));

  table.Next();
  EXPECT_EQ(table.Text("SURNAME"), "Щукина Ёлка");
  EXPECT_EQ(table.Scaled("SUMMA", 4), -5000);
  EXPECT_TRUE(table.DateOf("DATA_IN").IsEmpty());
  EXPECT_FALSE(table.Logical("MAN"));

  // Next skips deleted records, so from record 2 it lands on record 4.
  table.Next();  // record 3 is deleted: never seen
  EXPECT_EQ(table.RecNo(), 4u);
  EXPECT_EQ(table.Text("SURNAME"), "Petrov");
  EXPECT_EQ(table.Scaled("SUMMA", 4), 0);  // blank number
  table.Next();
  EXPECT_TRUE(table.Eof());
  // Past the last record, RecNo is one more than RecordCount and fields read as blanks.
  EXPECT_EQ(table.RecNo(), 5u);
  EXPECT_EQ(table.Text("SURNAME"), "");  // the phantom record at end of file is blank
  // Counts the records that are not deleted: 4 minus the deleted third.
  EXPECT_EQ(table.CountAdmitted(), 3u);
}

TEST(DbfRead, TextKeepsLeadingBlanksAndLosesTrailingOnes) {
  TempDir dir;
  xbase::DbfWriter writer(dir / "T.DBF", {{"NAME", 'C', 10}, {"N", 'N', 8, 3}});
  // -12.3456 goes into N 8.3 rounded to three decimals, so the field holds -12.346 padded to 8
  // characters.
  writer.Append({{"NAME", std::string("  Ёж  ")}, {"N", -12.3456}});
  writer.Save();
  xbase::Table table;
  table.Open(dir / "T.DBF");
  EXPECT_EQ(table.Text("NAME"), "  Ёж");
  EXPECT_EQ(table.Text("N"), "-12.346");   // as stored, without padding
  // -12.346 times 100 is -1234.6, which rounds to -1235.
  EXPECT_EQ(table.Scaled("N", 2), -1235);  // rounded half away from zero
  EXPECT_EQ(table.Integer("N"), -12);
  EXPECT_DOUBLE_EQ(table.Number("N"), -12.346);
}

TEST(DbfWrite, WritesTheDbaseThreeLayout) {
  TempDir dir;
  xbase::DbfWriter writer(dir / "T.DBF",
                          {{"KOD", 'C', 4}, {"SUM", 'N', 6, 2}, {"D", 'D'}, {"L", 'L'}});
  writer.Append(
      {{"KOD", std::string("Ая")}, {"SUM", 1.5}, {"D", Date::FromYmd(2008, 3, 9)}, {"L", true}});
  writer.Append({});
  writer.MarkDeleted(2);
  writer.Save();
  const std::string bytes = ReadFile(dir / "T.DBF");
  // A 32-byte file header, one 32-byte descriptor per field, then the 0x0D end mark: 161 bytes.
  const size_t header = 32 + 4 * 32 + 1;
  // Each record is 20 bytes, the deletion mark plus 4+6+8+1 field bytes, and one 0x1A byte ends
  // the file.
  ASSERT_EQ(bytes.size(), header + 2 * 20 + 1);
  EXPECT_EQ(bytes[0], 0x03);
  // Offset 4 holds the record count, 8 the header length and 10 the record length.
  EXPECT_EQ(xbase::ReadU32(bytes, 4), 2u);
  EXPECT_EQ(xbase::ReadU16(bytes, 8), header);
  EXPECT_EQ(xbase::ReadU16(bytes, 10), 20);
  EXPECT_EQ(bytes[header - 1], 0x0D);
  // A blank mark, the two Cyrillic letters as one byte each padded to 4, 1.5 right-aligned with
  // two decimals in 6, the date as DTOS, and T for true.
  EXPECT_EQ(bytes.substr(header, 20), " \x80\xEF    1.5020080309T");
  // The empty second record is all blanks, and MarkDeleted(2) set its mark to an asterisk.
  EXPECT_EQ(bytes.substr(header + 20, 20), "*" + std::string(19, ' '));
  EXPECT_EQ(bytes.back(), 0x1A);
}

TEST(DbfWrite, RefusesValuesThatDoNotFit) {
  TempDir dir;
  xbase::DbfWriter writer(dir / "T.DBF", {{"KOD", 'C', 2}, {"N", 'N', 4, 1}});
  // Each Append is refused: text wider than KOD, 1000.0 needing 6 characters in N 4.1, an unknown
  // field, and values of the wrong type.
  EXPECT_THROW(writer.Append({{"KOD", std::string("abc")}}), xbase::Error);
  EXPECT_THROW(writer.Append({{"N", 1000.0}}), xbase::Error);
  EXPECT_THROW(writer.Append({{"NOPE", std::string("x")}}), xbase::Error);
  EXPECT_THROW(writer.Append({{"N", std::string("x")}, {"KOD", 1.0}}), xbase::Error);
}

// A valid two-field table, damaged by each case in turn.
std::string SampleTableBytes(const TempDir& dir) {
  // Records here are 10 bytes long (mark, KOD 4, N 5), which the offsets in the damage cases below
  // rely on.
  xbase::DbfWriter writer(dir / "GOOD.DBF", {{"KOD", 'C', 4}, {"N", 'N', 5}});
  for (int i = 0; i < 3; ++i) writer.Append({{"KOD", std::to_string(i)}, {"N", double(i)}});
  writer.Save();
  return ReadFile(dir / "GOOD.DBF");
}

TEST(DbfRead, DamagedFilesAreRefusedByName) {
  TempDir dir;
  const std::string good = SampleTableBytes(dir);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  std::string longCount = good;
  // Claims 4 records where the file holds 3.
  xbase::WriteU32(longCount, 4, 4);
  std::string badRecordLength = good;
  // 11 differs from the 10 bytes the descriptors add up to.
  xbase::WriteU16(badRecordLength, 10, 11);
  std::string badHeaderLength = good;
  xbase::WriteU16(badHeaderLength, 8, 60000);
  std::string notDbf = good;
  notDbf[0] = 'P';
  std::string badType = good;
  // Byte 11 of the first descriptor, which starts at offset 32, is its field type.
  badType[32 + 11] = 'X';
  std::string noFields = good;
  // The descriptor area ends at once, leaving no fields.
  noFields[32] = 0x0D;
  // The header claims one byte more than the descriptors hold: every field would shift by one.
  std::string headerOneLonger = good;
  xbase::WriteU16(headerOneLonger, 8, xbase::ReadU16(good, 8) + 1);
  headerOneLonger.insert(xbase::ReadU16(good, 8), " ");
  std::string headerOneShorter = good;
  xbase::WriteU16(headerOneShorter, 8, xbase::ReadU16(good, 8) - 1);
  std::string badMark = good;
  // Records start at the header length; the third is 2 * 10 bytes further.
  badMark[xbase::ReadU16(good, 8) + 2 * 10] = '7';  // the third record's mark
  // Cutting 8 bytes removes the end byte and the last 7 bytes of the third record, so the file is
  // shorter than 3 records need.
  const Case cases[] = {
      {"LONGHEAD.DBF", headerOneLonger, "длина заголовка"},
      {"SHORTHEAD.DBF", headerOneShorter, "длина заголовка"},
      {"MARK.DBF", badMark, "запись 3 начинается не с отметки удаления"},
      {"TRUNC.DBF", good.substr(0, good.size() - 8), "3 записей"},
      {"COUNT.DBF", longCount, "4 записей"},
      {"RECLEN.DBF", badRecordLength, "длина записи"},
      {"HEADER.DBF", badHeaderLength, "длина заголовка"},
      {"NOTDBF.DBF", notDbf, "не таблица"},
      {"TYPE.DBF", badType, "неизвестного типа"},
      {"NOFIELD.DBF", noFields, "ни одного поля"},
      {"SHORT.DBF", good.substr(0, 20), "короче"},
      {"EMPTY.DBF", "", "короче"},
  };
  for (const Case& c : cases) {
    WriteFile(dir / c.name, c.bytes);
    xbase::Table table;
    try {
      table.Open(dir / c.name);
      ADD_FAILURE() << c.name << " opened";
    } catch (const xbase::Error& e) {
      // Each message has to name the file's full path as well as the fault.
      EXPECT_NE(std::string(e.what()).find((dir / c.name).string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    // A failed Open leaves the table closed.
    EXPECT_FALSE(table.IsOpen());
  }
}

TEST(DbfRead, MissingEndMarkTrailingBytesAndAPaddedHeaderAreHarmless) {
  TempDir dir;
  const std::string good = SampleTableBytes(dir);
  // Some writers put a NUL after the descriptors' end mark and count it in the header.
  std::string padded = good;
  // Counts the inserted NUL in the header length, so records still begin where the header says.
  xbase::WriteU16(padded, 8, xbase::ReadU16(good, 8) + 1);
  padded.insert(xbase::ReadU16(good, 8), std::string(1, '\0'));
  for (const std::string& bytes :
       {good.substr(0, good.size() - 1), good + "junk after the end", padded}) {
    WriteFile(dir / "T.DBF", bytes);
    xbase::Table table;
    table.Open(dir / "T.DBF");
    EXPECT_EQ(table.CountAdmitted(), 3u);
  }
}

TEST(DbfRead, MissingFileFolderAndUnknownFieldNameTheirName) {
  TempDir dir;
  xbase::Table table;
  EXPECT_THROW(table.Open(dir / "NONE.DBF"), xbase::Error);
  EXPECT_THROW(table.Open(dir.Path()), xbase::Error);
  WriteFile(dir / "T.DBF", SampleTableBytes(dir));
  table.Open(dir / "T.DBF");
  try {
    table.Text("SURNAME");
    ADD_FAILURE() << "unknown field read";
  } catch (const xbase::Error& e) {
    // The message names both the field and the table's file.
    EXPECT_NE(std::string(e.what()).find("SURNAME"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("T.DBF"), std::string::npos);
  }
}

// Fields are found by name in any letter case; of two fields of one name the first is read, and a
// name longer than any field's is no field.
TEST(DbfRead, FieldsAreFoundByNameInAnyCase) {
  // Each entry is name, type, offset of the field in the record and its length; the first field
  // starts at 1, after the deletion mark.
  const xbase::Structure structure({{"UNIC", xbase::FieldType::Character, 1, 8},
                                    {"FAM_2", xbase::FieldType::Character, 9, 5},
                                    {"A", xbase::FieldType::Numeric, 14, 3},
                                    {"FAM_2", xbase::FieldType::Character, 17, 5},
                                    {"B", xbase::FieldType::Logical, 22, 1}});
  const std::pair<const char*, int> cases[] = {
      {"UNIC", 0},    {"unic", 0}, {"Fam_2", 1},
      {"a", 2},       {"B", 4},    {"FAM", -1},
      {"FAM_22", -1}, {"", -1},    {"UNIC_AND_A_NAME_LONGER_THAN_ANY", -1}};
  // Find gives the index of the field, or -1 when none matches.
  for (const auto& [name, index] : cases) EXPECT_EQ(structure.Find(name), index) << name;
}

TEST(DbfRead, CloseAndReopen) {
  TempDir dir;
  WriteFile(dir / "T.DBF", SampleTableBytes(dir));
  xbase::Table table;
  table.Open(dir / "T.DBF");
  table.GoTo(3);
  table.Close();
  EXPECT_FALSE(table.IsOpen());
  EXPECT_EQ(table.RecordCount(), 0u);
  table.Open(dir / "T.DBF");
  EXPECT_EQ(table.RecNo(), 1u);  // a position is not kept across a close
  EXPECT_EQ(table.Text("KOD"), "0");
}

}  // namespace
