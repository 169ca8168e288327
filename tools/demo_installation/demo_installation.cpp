/*
 * Writes a demo payroll installation into a program folder: first the settings files, then the
 * company's reference tables, then the employee table with its indexes, then the tables that hang
 * on each employee. Employees are not kept between passes. WriteEmployees and WriteEmployeeDetails
 * each rebuild employee n with MakeDemoEmployee, which gives the same result for the same options
 * and number. Each table goes through TableFile, which clears every case variant of its name,
 * appends rows, saves, and builds index files from the saved table. RunMakeDemoInstallation parses
 * the command line, checks the options and maps the outcome to exit code 0, 2 or 3.
 */
#include "tools/demo_installation/demo_installation.h"

#include <charconv>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/utf8.h"
#include "settings/catalogue.h"
#include "tools/demo_installation/table_layouts.h"
#include "xbase/table.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using Row = std::vector<std::pair<std::string, xbase::Cell>>;

// Removes every spelling of the file's name from the folder, so that the file written next is the
// only one that a case-blind lookup can find.
void ClearName(const fs::path& folder, const std::string& name) {
  // Both sides are upper-cased, so "spis.dbf" and "SPIS.DBF" match. The folder must exist, since
  // directory_iterator throws otherwise; WriteDemoInstallation creates the folders before anything
  // is written.
  const std::string wanted = platform::Utf8Upper(name);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (platform::Utf8Upper(entry.path().filename().string()) == wanted) fs::remove(entry.path());
}

// Writes one table. Constructing it clears older spellings of the name and opens a DbfWriter on
// the path, and rows go in with Append. Callers call Save before WriteIndex, which opens the table
// from the path.
class TableFile {
 public:
  TableFile(const fs::path& folder, const std::string& name, const Layout& layout)
      : path_((ClearName(folder, name), folder / name)), writer_(path_, layout) {}

  void Append(const Row& row, bool deleted = false) {
    const uint32_t recNo = writer_.Append(row);
    // A deleted row is first appended and then marked by the record number Append returned, so it
    // keeps its place among the live rows.
    if (deleted) writer_.MarkDeleted(recNo);
  }
  void Save() { writer_.Save(); }
  // An index file as the payroll system keeps it beside the table.
  void WriteIndex(const std::string& name, std::string_view key) const {
    ClearName(path_.parent_path(), name);
    xbase::Table table;
    // The index is built from the table as opened from path_, without the unique flag.
    table.Open(path_);
    table.CreateIndex(path_.parent_path() / name, key, false);
  }

 private:
  fs::path path_;
  xbase::DbfWriter writer_;
};

// Hands a literal over as std::string, so the Cell gets text rather than a bare pointer.
std::string Text(const char* text) {
  return text;
}

// "1234.56": roubles and kopecks as NY.DBF stores them.
std::string Roubles(int64_t kopecks) {
  // Splits kopecks by integer division: 123456 gives "1234.56" and 5 gives "0.05".
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(kopecks / 100),
                static_cast<long long>(kopecks % 100));
  return text;
}

Row SpisRow(const DemoEmployee& e) {
  const DemoAddress& a = e.registration;
  // PSP_SERIES and PSP_NUMBER cut the twelve-character passport "SS YY NNNNNN" into its first five
  // characters ("45 05") and everything from the seventh ("123456"); the non-resident's "MR 05
  // 123456" has the same shape. KOD_STATE and GRAJD both carry the citizenship code, and INSERT
  // stores the mark as 1 or 0.
  return {
      {"TAB_N", e.tabNumber},
      {"SHOP", e.shop},
      {"SURNAME", e.surname},
      {"NAME", e.name},
      {"PATRON", e.patron},
      {"KOD_DOC", e.docKind},
      {"PSP_SERIES", e.passport.substr(0, 5)},
      {"PSP_NUMBER", e.passport.substr(6)},
      {"PSP_DATE", e.passportIssued},
      {"DAT_BORN", e.born},
      {"KOD_STATE", e.citizenship},
      {"FACE_PI", static_cast<double>(a.postIndex)},
      {"KOD_REGION", a.regionCode},
      {"DISTRICT", a.district},
      {"TOWN", a.town},
      {"PUNKT", a.settlement},
      {"STREET", a.street},
      {"HOUSE", a.house},
      {"KOR", a.building},
      {"FLAT", a.flat},
      {"L_MAIN", true},
      {"DOP_ADRS", e.foreignAddress},
      {"REZIDENT", e.resident},
      {"INN", e.inn},
      {"INSERT", e.marked ? 1.0 : 0.0},
      {"PASP", e.passport},
      {"DATA_IN", e.hired},
      {"NOM_PF", e.pensionNumber},
      {"UNIC", e.unic},
      {"MAN", e.man},
      {"GRAJD", e.citizenship},
  };
}

Row ExtSpisRow(const DemoEmployee& e, const std::vector<DemoAccount>& accounts) {
  // BNK_CARD takes the card number, which stays empty when no card was made.
  Row row = {{"UNIC", e.unic}, {"BNK_CARD", e.card}};
  static const std::pair<const char*, const char*> kPlaces[] = {
      {"BNK_SCHET", "BIK_1"}, {"CARD_2", "BIK_2"}, {"CARD_3", "BIK_3"}};
  // Accounts fill the three places in order, each with its bank code, and a fourth would be
  // dropped. An empty first account, as the second-place-only case has, writes empty values into
  // the first place.
  for (size_t i = 0; i < accounts.size() && i < 3; ++i) {
    row.emplace_back(kPlaces[i].first, accounts[i].account);
    row.emplace_back(kPlaces[i].second, accounts[i].bik);
  }
  return row;
}

Row AnkRow(const DemoEmployee& e, const std::string& actualAddress) {
  return {
      {"UNIC", e.unic},
      {"FT_ADRESS", actualAddress},
      {"MBD", e.passportIssuer},
      {"PSP_KPDR", e.passportUnit},
      {"PSP_DATE", e.passportIssued},
      {"MR_STATE", e.birthCountry},
      {"MR_REGION", e.birthRegion},
      {"MR_DISTR", e.birthDistrict},
      {"MR_PUNKT", e.birthSettlement},
  };
}

// What the records said before the employee moved and changed the order of his banks: deleted
// since, so that only the live records may be found.
std::vector<DemoAccount> EarlierAccounts(const DemoEmployee& e) {
  // The live accounts are reversed, so two accounts come out in the opposite order; the deleted
  // record holds this order.
  std::vector<DemoAccount> accounts(e.accounts.rbegin(), e.accounts.rend());
  return accounts;
}

constexpr const char* kEarlierAddress = "г. Тверь,ул. Советская,д. 1,кв. 1";

void WriteEmployees(const DemoFolders& folders, const DemoOptions& options) {
  TableFile spis(folders.year, "SPIS.DBF", SpisLayout());
  for (uint32_t recNo = 1; recNo <= options.employees; ++recNo) {
    const DemoEmployee e = MakeDemoEmployee(options, recNo);
    // Employees are appended in recNo order, the deleted one marked as it goes in.
    spis.Append(SpisRow(e), e.deleted);
  }
  spis.Save();
  // The indexes are built only after Save, from the complete table.
  spis.WriteIndex("spis_fio.ntx", kSpisByNameKey);
  spis.WriteIndex("spis_otf.ntx", kSpisByShopKey);
  spis.WriteIndex("spis_uni.ntx", kByUnicKey);
}

void AppendEntries(TableFile& ny, const DemoEmployee& e) {
  // Each pay entry becomes one NY record, with the amount as text through Roubles; an employee
  // with no entries adds nothing.
  for (const DemoEntry& entry : e.entries)
    ny.Append({{"UNIC", e.unic},
               {"MES", static_cast<double>(entry.month)},
               {"HALF", static_cast<double>(entry.half)},
               {"KOD_YDER", entry.kind},
               {"SUMMA", Roubles(entry.kopecks)},
               {"L_YDER", entry.deduction}});
}

// The tables that hang on the employees by UNIC. Written in a pass of their own, so that the
// employee table's records are not held at the same time.
void WriteEmployeeDetails(const DemoFolders& folders, const DemoOptions& options) {
  TableFile extSpis(folders.year, "EXT_SPIS.DBF", ExtSpisLayout());
  TableFile ny(folders.year, "NY.DBF", NyLayout());
  TableFile ank(folders.ank, "ANK.DBF", AnkLayout());
  for (uint32_t recNo = 1; recNo <= options.employees; ++recNo) {
    const DemoEmployee e = MakeDemoEmployee(options, recNo);
    // The deleted stale records are appended before the live ones, so in file order they come
    // first for that UNIC.
    if (e.hasStaleRecords) {
      extSpis.Append(ExtSpisRow(e, EarlierAccounts(e)), true);
      ank.Append(AnkRow(e, kEarlierAddress), true);
    }
    // Without bank details or a personal file, nothing goes into EXT_SPIS or ANK for this
    // employee, but NY still gets the entries.
    if (e.hasBankDetails) extSpis.Append(ExtSpisRow(e, e.accounts));
    if (e.hasPersonalFile) ank.Append(AnkRow(e, e.actualAddress));
    AppendEntries(ny, e);
  }
  // Each table is saved before its index is built; NY gets no index.
  extSpis.Save();
  extSpis.WriteIndex("ext_spis.ntx", kByUnicKey);
  ank.Save();
  ank.WriteIndex("ank.ntx", kByUnicKey);
  ny.Save();
}

// The employer, its accountant and its address in Moscow; the name holds double quotes, as
// company names do.
void WriteFirma(const DemoFolders& folders) {
  TableFile firma(folders.work, "FIRMA.DBF", FirmaLayout());
  firma.Append({
      {"NAME", Text("ООО \"Ромашка\"")},
      {"INN", Text("7701123451")},
      {"POST_IDX", Text("125009")},
      {"ADR", Text("г. Москва, ул. Тверская, д. 7, корп. 2")},
      {"TELEFON", Text("6293400")},
      {"SURNAME", Text("Смирнова")},
      {"NAME2", Text("Елена")},
      {"PATRON", Text("Викторовна")},
      {"KOD_STATE", 643.0},
      {"FACE_PI", 125009.0},
      {"KOD_REGION", Text("77")},
      {"STREET", Text("Тверская ул")},
      {"HOUSE", Text("7")},
      {"KOR", Text("2")},
      {"DOLJ", Text("Главный бухгалтер")},
      {"TOWN", Text("Москва г")},
      {"KOD_GNI", Text("7701")},
      {"KOD_PRICH", Text("770101001")},
      {"REG_PF", Text("087-101-012345")},
      {"FIO_DIR", Text("Кузнецов Андрей Петрович")},
      {"DOLJ_DIR", Text("Генеральный директор")},
      {"OKATO", Text("45286585000")},
      {"DIR", Text("Кузнецов А. П.")},
      {"L_KLADR", false},
  });
  firma.Save();
}

void WriteCompanyTables(const DemoFolders& folders) {
  WriteFirma(folders);
  TableFile shop(folders.work, "SHOP.DBF", ShopLayout());
  for (const DemoDepartment& d : DemoDepartments())
    shop.Append({{"KOD", Text(d.code)}, {"NAME", Text(d.name)}});
  shop.Save();
  shop.WriteIndex("SHOP.NTX", kShopKey);

  TableFile kinds(folders.work, "SPR_YDER.DBF", SprYderLayout());
  for (const DemoKind& k : DemoKinds())
    kinds.Append({{"KOD_YDER", Text(k.code)}, {"NAME", Text(k.name)}, {"VEDOM", Text(k.vedom)}});
  kinds.Save();
  // The table module builds these for the new table.
  for (const char* index : {"spr_yder.ntx", "yder_ved.ntx", "spr_yder_kod.ntx"})
    ClearName(folders.work, index);

  TableFile banks(folders.kladr, "BIK.DBF", BikLayout());
  for (const DemoBank& b : DemoBanks())
    banks.Append({{"KOD", Text(b.bik)}, {"NAME", Text(b.name)}});
  banks.Save();
  // Only an old BIK.NTX is cleared; no new one is written.
  ClearName(folders.kladr, "BIK.NTX");
}

using Line = std::pair<std::string, std::string>;
using SectionLines = std::pair<std::string, std::vector<Line>>;

// A settings file in windows-1251 with CR LF line ends, as the payroll system's programs leave it.
void WriteSettings(const fs::path& folder, settings::File file,
                   const std::vector<SectionLines>& sections) {
  const std::string name(settings::FileNameOf(file));
  std::string text;
  // Sections follow one another with an empty line between them: two sections give
  // "[A]\r\nk=v\r\n\r\n[B]\r\n...", and the first has nothing before it.
  for (const auto& [section, keys] : sections) {
    if (!text.empty()) text += "\r\n";
    text += "[" + section + "]\r\n";
    for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
  }
  ClearName(folder, name);
  // The UTF-8 text is converted to windows-1251 on the way out, and a false return from
  // ReplaceFileContents becomes an IoError naming the path.
  if (!platform::ReplaceFileContents(folder / name, platform::Utf8ToCp1251(text)))
    throw platform::IoError("Unable to write to " + (folder / name).string());
}

std::string SectionOf(settings::Section section) {
  return settings::SectionName(section, settings::kBankKey);
}

// The catalogue's key with its value; `year` follows the name of a key kept per report year.
template <class Default>
Line Value(const settings::Setting<Default>& setting, std::string value,
           const std::string& year = {}) {
  // A key with followedByYear gets the `year` text appended to its name, as the calculation
  // month's key gets the report year. Other keys ignore `year`.
  return {std::string(setting.key.name) + (setting.key.followedByYear ? year : ""),
          std::move(value)};
}

std::string Padded(std::string code, size_t width) {
  // Pads with blanks to at least `width` and never cuts: "1" with width 8 becomes "1" and seven
  // blanks, and a nine-character code stays as it is.
  code.resize(std::max(code.size(), width), ' ');
  return code;
}

// The run conditions as the preparation dialog stores them on confirmation: all employees, the
// payroll's calculation month whole, the calculation's amounts, salary accounts, alimony as the
// kind withheld under writs; the company's contract with the bank.
std::vector<SectionLines> CompanySettings(const DemoOptions& options) {
  using namespace settings;  // the catalogue's entries, one a line
  const std::string month = std::to_string(options.month);
  // The register date is the 5th of the month after the run month. For December it rolls over to 5
  // January of the next year, and the upper bound of 9998 in CheckDemoOptions keeps that year
  // within 9999.
  const xbase::Date registerDate = options.month < 12
                                       ? xbase::Date::FromYmd(options.year, options.month + 1, 5)
                                       : xbase::Date::FromYmd(options.year + 1, 1, 5);
  // Dates are stored as the number DayNumberOf gives, written in decimal.
  const std::string registerDay = std::to_string(xbase::DayNumberOf(registerDate));
  // The bank contract is dated 1 December of the year before the report year.
  const std::string contractDay =
      std::to_string(xbase::DayNumberOf(xbase::Date::FromYmd(options.year - 1, 12, 1)));
  // The chosen shop, the card bank, the bank's own code and the company account's key all come
  // from the first entries of DemoDepartments and DemoBanks, so the settings match the tables only
  // while those lists keep their order.
  return {
      {SectionOf(Section::kMain),
       {Value(kCalculationMonth, month, std::to_string(options.year)), Value(kListChoice, "3"),
        Value(kChosenShop, Padded(DemoDepartments().front().code, 8)), Value(kListFilter, "1=1"),
        Value(kOneShopChosen, "0"), Value(kRunMonth, month), Value(kFirstMonth, "1"),
        Value(kRegisterDate, registerDay), Value(kViewerChosen, "1")}},
      {SectionOf(Section::kBank),
       {Value(kPayOrderNumber, "15"), Value(kPayOrderDate, registerDay),
        Value(kRegisterNumber, "3"), Value(kFileNameField, "CardBank.txt"),
        Value(kWritIncomeKind, "1"), Value(kWritKind, Padded("АЛИМ", 8)), Value(kDepositKind, "50"),
        Value(kCardChoice, "0"), Value(kCardBank, DemoBanks().front().bik)}},
      {SectionOf(Section::kBankOwn),
       {Value(kContractCode, "38140"), Value(kBankBik, DemoBanks().front().bik),
        Value(kBankOffice, "9038"), Value(kBranchCode, "1774"),
        Value(kBranchName, "Московский банк ПАО Сбербанк"), Value(kContractDate, contractDay),
        Value(kCompanyAccount, WithControlDigit("40702810038000012345", DemoBanks().front().bik))}},
      {SectionOf(Section::kVedom),
       {Value(kAmountsChoice, "0"), Value(kAmountsKind, Padded("ПРЕМ", 8)),
        Value(kAmountsKindName, "Премия"), Value(kGroupOfKinds, "ОКЛ,ПРЕМ"),
        Value(kFirstHalfOnly, "0"), Value(kPayOrderFlag, "1")}},
      {SectionOf(Section::kFirma),
       {Value(kHeadSurname, "Кузнецов"), Value(kHeadName, "Андрей"),
        Value(kHeadPatronymic, "Петрович"), Value(kAccountantPhone, "4956293400"),
        Value(kRegistrationNumber, "1027700123456")}},
  };
}

void WriteSettingsFiles(const DemoFolders& folders, const DemoOptions& options) {
  using namespace settings;
  // MYORG names the company folder kDemoFirmDir, the same one DemoFolders builds as program /
  // "FIRM1".
  WriteSettings(folders.program, File::kMyOrg,
                {{SectionOf(Section::kFirma), {Value(kCompanyFolder, kDemoFirmDir)}}});
  // The report-year offset is the year minus 1998, so the lowest year CheckDemoOptions accepts
  // gives 1.
  WriteSettings(
      folders.program, File::kGlobal,
      {{SectionOf(Section::kMain),
        {Value(kReportYearOffset, std::to_string(options.year - 1998)),
         Value(kDialogFont, "Arial")}},
       {SectionOf(Section::kKadr), {Value(kScaleFactor, "100")}},
       {SectionOf(Section::kSkin), {Value(kFirstSkinChoice, "0"), Value(kSkinNumber, "2")}}});
  WriteSettings(folders.company, File::kCompany, CompanySettings(options));
}

constexpr const char* kUsage =
    "usage: make-demo-installation DIR [--employees N] [--year YYYY] [--month M] [--seed S] "
    "[--edge-cases]\n";

template <class Number>
bool ParseNumber(const std::string& text, Number& value) {
  // The whole text must be a number of the target type, so "12x", "" and values out of the type's
  // range all fail.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseOption(const std::string& name, const std::string& value, DemoOptions& options) {
  // Each option writes straight into `options`. An unknown name returns false and is reported as a
  // wrong option together with its value.
  if (name == "--employees") return ParseNumber(value, options.employees);
  if (name == "--year") return ParseNumber(value, options.year);
  if (name == "--month") return ParseNumber(value, options.month);
  if (name == "--seed") return ParseNumber(value, options.seed);
  return false;
}

}  // namespace

// The year folder is "YEAR" followed by the year in decimal, under company / work.
DemoFolders::DemoFolders(const fs::path& programDir, int year)
    : program(programDir),
      company(program / "FIRM1"),
      work(company / "work"),
      year(work / ("YEAR" + std::to_string(year))),
      ank(company / "ank"),
      kladr(program / "kladr") {}

void WriteDemoInstallation(const std::string& programDir, const DemoOptions& options) {
  // Checked here as well, for callers that do not go through RunMakeDemoInstallation.
  CheckDemoOptions(options);
  const DemoFolders folders(programDir, options.year);
  // create_directories also makes every missing parent, so these three also create program,
  // company and work.
  for (const fs::path& folder : {folders.year, folders.ank, folders.kladr})
    fs::create_directories(folder);
  WriteSettingsFiles(folders, options);
  WriteCompanyTables(folders);
  WriteEmployees(folders, options);
  WriteEmployeeDetails(folders, options);
}

int RunMakeDemoInstallation(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err) {
  // DIR must come first; a missing argument or an option in its place is a usage error.
  if (args.empty() || args[0].starts_with("--")) {
    err << kUsage;
    return 2;
  }
  DemoOptions options;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--edge-cases") {
      options.edgeCases = true;
      continue;
    }
    // Every option except --edge-cases takes the next argument as its value, and having none left
    // is a usage error.
    if (i + 1 >= args.size()) {
      err << kUsage;
      return 2;
    }
    if (!ParseOption(args[i], args[i + 1], options)) {
      err << "make-demo-installation: wrong " << args[i] << " " << args[i + 1] << "\n" << kUsage;
      return 2;
    }
    // Steps over the value just used.
    ++i;
  }
  try {
    // Out-of-range options are a usage error (2); failures while writing exit with 3 and no usage.
    CheckDemoOptions(options);
  } catch (const std::invalid_argument& e) {
    err << "make-demo-installation: " << e.what() << "\n" << kUsage;
    return 2;
  }
  try {
    WriteDemoInstallation(args[0], options);
  } catch (const std::exception& e) {
    err << "make-demo-installation: " << e.what() << "\n";
    return 3;
  }
  out << "Written " << args[0] << ": " << options.employees << " employees, report year "
      << options.year << ", month " << options.month << ", seed " << options.seed
      << (options.edgeCases ? ", edge cases" : "") << "\n";
  return 0;
}

}  // namespace tools
