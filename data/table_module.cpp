#include "data/table_module.h"

#include <array>
#include <cctype>

#include "platform/paths.h"
#include "platform/utf8.h"
#include "xbase/error.h"

namespace data {
namespace {

char32_t LowerLetter(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я')) return c + 0x20;
  if (c == U'Ё') return U'ё';
  return c;
}

// The payroll system names the employee index files in lower case, full path included; the
// case-insensitive lookup of the platform still finds SPIS_FIO.NTX under that spelling.
std::string LowerCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    char32_t c = 0;
    if (platform::DecodeUtf8(text, i, c))
      platform::AppendUtf8(out, LowerLetter(c));
    else
      out.append(text.substr(start, i - start));
  }
  return out;
}

// Index files that are only ever opened: their keys are the ones the payroll system stored.
void OpenOwnIndex(CatalogTable& table, const std::string& indexPath) {
  table.Table().CloseIndexes();
  table.OpenIndexIfPresent(indexPath);
  table.SetFirstOrder();
}

// The key expression without blanks, in capitals, without a "FIELD->" or alias prefix.
std::string PlainKey(std::string_view expression) {
  std::string key;
  for (char c : expression)
    if (c != ' ' && c != '\t')
      key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t arrow = key.rfind("->");
  return arrow == std::string::npos ? key : key.substr(arrow + 2);
}

// The tables sought by employee: their index must be keyed on UNIC, or a seek of an employee's
// key would find nobody, or somebody else.
void OpenEmployeeKeyedIndex(CatalogTable& table, const std::string& indexPath) {
  OpenOwnIndex(table, indexPath);
  const std::string& expression = table->OrderKeyExpression();
  if (table->IndexCount() == 0 || PlainKey(expression) == "UNIC") return;
  throw xbase::Error("Индекс " + platform::ToNativePath(indexPath).string() +
                     " не соответствует таблице " + table->Path().string() +
                     ", его нужно перестроить: он построен по ключу \"" + expression +
                     "\", а сотрудник ищется по UNIC");
}

struct KindIndex {
  const char* file;
  const char* key;
  bool unique;
};

// The kind code order comes first: the payroll library and the amounts look kinds up by code.
constexpr std::array<KindIndex, 3> kKindIndexes{{
    {"spr_yder.ntx", "KOD_YDER", false},
    {"yder_ved.ntx", "VEDOM", false},
    {"spr_yder_kod.ntx", "UPPER(KOD_YDER)", true},
}};

// The company's name and INN head every document for the bank; a table without its record would
// hand the bank a document from nobody.
void RequireCompanyRecord(CatalogTable& table) {
  if (!table->Eof()) return;
  throw xbase::Error(
      "В таблице " + table->Path().string() +
      " нет записи о фирме: без названия и ИНН фирмы документы для банка не составить");
}

}  // namespace

TDModSpis::TDModSpis(const std::string& programDir, const settings::SettingsFile& iniMyOrg,
                     const std::string& reportYear)
    : folders_(ResolveTableFolders(programDir, iniMyOrg, reportYear)) {
  spis_.SetFolder(folders_.YearFolder());
  extSpis_.SetFolder(folders_.YearFolder());
  firma_.SetFolder(folders_.CompanyWorkFolder());
  firma_.SetHandlers({}, RequireCompanyRecord);
  shop_.SetFolder(folders_.CompanyWorkFolder());
  sprYder_.SetFolder(folders_.CompanyWorkFolder());
  ank_.SetFolder(folders_.AnkFolder());
  extSpis_.CountStepsBy(&employeeSteps_);
  ank_.CountStepsBy(&employeeSteps_);

  spis_.SetHandlers([this](CatalogTable& t) { ApTSpisBeforeOpen(t); },
                    [this](CatalogTable& t) { ApTSpisAfterOpen(t); });
  extSpis_.SetHandlers(
      {}, [](CatalogTable& t) { OpenEmployeeKeyedIndex(t, t.Folder() + "ext_spis.ntx"); });
  shop_.SetHandlers({}, [this](CatalogTable& t) { ApTShopAfterOpen(t); });
  sprYder_.SetHandlers({}, [this](CatalogTable& t) { ApTSprYderAfterOpen(t); });
  ank_.SetHandlers({}, [](CatalogTable& t) { OpenEmployeeKeyedIndex(t, t.Folder() + "ank.ntx"); });
  bik_.SetHandlers([this](CatalogTable& t) { ApTBikBeforeOpen(t); },
                   [this](CatalogTable& t) { ApTBikAfterOpen(t); });
}

void TDModSpis::ApTSpisBeforeOpen(CatalogTable& table) {
  table.SetFolder(folders_.YearFolder());
}

void TDModSpis::ApTBikBeforeOpen(CatalogTable& table) {
  table.SetFolder(folders_.BikFolder());
}

void TDModSpis::ApTSpisAfterOpen(CatalogTable& table) {
  table.Table().CloseIndexes();
  for (const char* name : {"spis_fio.ntx", "spis_otf.ntx", "spis_uni.ntx"})
    table.OpenIndexIfPresent(LowerCase(folders_.YearFolder() + name));
  table.SetFirstOrder();
}

void TDModSpis::ApTShopAfterOpen(CatalogTable& table) {
  OpenOwnIndex(table, folders_.CompanyWorkFolder() + "SHOP.NTX");
}

void TDModSpis::ApTSprYderAfterOpen(CatalogTable& table) {
  const std::string folder = folders_.CompanyWorkFolder();
  table.Table().CloseIndexes();
  for (const KindIndex& index : kKindIndexes)
    table.CreateIndexIfMissing(folder + index.file, index.key, index.unique);
  for (const KindIndex& index : kKindIndexes) table.OpenIndex(folder + index.file);
  table.SetFirstOrder();
}

void TDModSpis::ApTBikAfterOpen(CatalogTable& table) {
  const std::string index = folders_.BikFolder() + "BIK.NTX";
  table.Table().CloseIndexes();
  table.CreateIndexIfMissing(index, "KOD", false);
  table.OpenIndex(index);
  table.SetFirstOrder();
}

}  // namespace data
