// Writes the seed corpus of the fuzz targets: a few small valid files of each kind and some damaged
// the ways files are damaged in the field. Run by hand when the seeds change:
//   fuzz_make_corpus tests/fuzz/corpus
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_support.h"
#include "xbase/binary.h"
#include "xbase/dbf_writer.h"
#include "xbase/table.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A small table of two records, and the ways its header and end are found damaged.
void DbfSeeds(const fs::path& folder, const fs::path& work) {
  const fs::path small = work / "SMALL.DBF";
  xbase::DbfWriter writer(small, {{"KOD", 'C', 4}, {"SUMMA", 'N', 8, 2}, {"D", 'D'}, {"L", 'L'}});
  writer.Append({{"KOD", std::string("АЛИМ")}, {"SUMMA", -12.5}, {"L", true}});
  writer.Append({{"KOD", std::string("10")}, {"D", xbase::Date::FromYmd(2024, 2, 29)}});
  writer.MarkDeleted(2);
  writer.Save();
  const std::string good = Contents(small);
  Put(folder / "small.dbf", good);
  Put(folder / "no_end_mark.dbf", good.substr(0, good.size() - 1));
  std::string bytes = good;
  xbase::WriteU32(bytes, 4, 3);  // a record count that runs past the end of the file
  Put(folder / "count_past_end.dbf", bytes);
  bytes = good;
  xbase::WriteU16(bytes, 8, static_cast<uint16_t>(xbase::ReadU16(good, 8) + 1));
  Put(folder / "header_length_off.dbf", bytes);
  bytes = good;
  bytes[0] = static_cast<char>(0x83);
  bytes[32 + 11] = 'M';  // a memo field in a table with a memo file
  Put(folder / "memo.dbf", bytes);

  const fs::path wide = work / "WIDE.DBF";
  xbase::DbfWriter wideWriter(wide, {{"NOTE", 'C', 300}, {"N", 'N', 20, 4}});
  wideWriter.Append({{"NOTE", std::string("длинный текст")}, {"N", std::string("-1.5")}});
  wideWriter.Save();
  Put(folder / "wide_field.dbf", Contents(wide));
  fuzz::WriteSampleTable(work / "SAMPLE.DBF");
  Put(folder / "sample.dbf", Contents(work / "SAMPLE.DBF"));
}

// Indexes of the sample table, which the index target reads them against.
void NtxSeeds(const fs::path& folder, const fs::path& work) {
  const fs::path table = work / "SAMPLE.DBF";
  fuzz::WriteSampleTable(table);
  const struct {
    const char* name;
    const char* key;
    bool unique;
  } indexes[] = {{"fam.ntx", "FAM", false},         {"upper_fam.ntx", "UPPER(FAM)", false},
                 {"tabn.ntx", "TABN", false},       {"summa.ntx", "SUMMA", false},
                 {"shop_unique.ntx", "SHOP", true}, {"date.ntx", "DTOS(DATEB)", false},
                 {"flag.ntx", "FLAG", false}};
  xbase::Table sample;
  sample.Open(table);
  for (const auto& index : indexes) {
    sample.CreateIndex(folder / index.name, index.key, index.unique);
    sample.CloseIndexes();
  }
  std::string bytes = Contents(folder / "tabn.ntx");
  xbase::WriteU32(bytes, 4, static_cast<uint32_t>(bytes.size()));  // root past the end
  Put(folder / "root_past_end.ntx", bytes);
  bytes = Contents(folder / "fam.ntx");
  xbase::WriteU16(bytes, 0,
                  0x0007);  // built with a FOR condition: fewer keys than records are fine
  const std::string condition = "TABN > 50";
  std::copy(condition.begin(), condition.end(), bytes.begin() + 282);
  Put(folder / "condition.ntx", bytes);
  bytes = Contents(folder / "tabn.ntx");
  bytes[280] = 1;  // descending: a seek cannot bisect
  Put(folder / "descending.ntx", bytes);
}

void TextSeeds(const fs::path& folder,
               std::initializer_list<std::pair<const char*, const char*>> seeds) {
  for (const auto& [name, text] : seeds) Put(folder / name, text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_corpus CORPUS_FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  for (const char* target : {"dbf", "ntx", "expression", "profile"})
    fs::create_directories(root / target);
  const fs::path work = fuzz::ScratchPath("");
  DbfSeeds(root / "dbf", work);
  NtxSeeds(root / "ntx", work);
  TextSeeds(root / "expression",
            {{"filter.txt", "SHOP = \"12\" .AND. .NOT. DELETED() .OR. RECNO() > 5"},
             {"exact.txt", "UPPER(TRIM(FAM)) == \"ИВАНОВ 1\""},
             {"contains.txt", "\"ов\" $ FAM .AND. YEAR(DATEB) >= 1990"},
             {"key.txt", "SHOP + DTOS(DATEB) + STR(TABN, 6)"},
             {"numbers.txt", "VAL(SUBSTR(FAM, 2, 3)) * -1.5 + SUMMA / 3 % 7"},
             {"functions.txt",
              "IIF(EMPTY(DATEB), CTOD(\"01.02.2003\"), DATEB + 30) > DATEB .AND. "
              "LEN(ALLTRIM(PADL(LTRIM(STRZERO(ROUND(SUMMA, 1), 12, 2)), 20))) > AT(\"1\", SHOP)"},
             {"nested.txt", "((((TABN))))+(-(+INT(ABS(SUMMA))))"},
             {"literals.txt", "[a] < 'b' .AND. .T. # .F. .AND. 1.5 <> .5 .AND. \"\" != \"x\""},
             {"broken.txt", "SUBSTR(FAM, 1"}});
  TextSeeds(
      root / "profile",
      {{"settings.ini",
        "; payroll settings\r\n[Bank]\r\nPath=C:\\PAYROLL\\BANK\\\r\nKod=\"АЛИМ    \"\r\n"
        "Count = 12abc\r\n\r\n[НАСТРОЙКИ]\r\nключ='значение'\r\nФлаг=1\r\n"},
       {"duplicates.ini", "[bank]\nkey=first\nKEY=second\n[BANK]\nkey=third\n"},
       {"unix_no_end.ini", "top=1\n[A]\n  ; comment\n\tx = \" quoted \" \n[B]\ny"},
       {"odd.ini", "[unterminated\n=empty key\n[]\nk==v\n[ spaced ]\r\n k \t= -2147483649\r"}});
  std::printf("seeds written under %s\n", root.c_str());
  return 0;
}
