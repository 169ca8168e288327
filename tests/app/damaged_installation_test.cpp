// The batch program on installations as an unlucky office leaves them: stale indexes, damaged
// tables, settings saved by another editor, stored choices the tables no longer hold, output paths
// that name other files, a run killed half-way, a payroll library that cannot be loaded, a run
// waiting for another. Nothing wrong is reported as done, and no payroll table changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/fault_run.h"
#include "app/table_damage.h"
#include "platform/codepage.h"
#include "platform/file_lock.h"
#include "tools/demo_installation/table_layouts.h"
#include "xbase/dbf_writer.h"

namespace {

namespace fs = std::filesystem;
using apptest::DemoInstallation;
using apptest::Outcome;
using apptest::RunChecked;
using testsupport::ReadFile;
using testsupport::WriteFile;

constexpr const char* kRegister = "9038003z.XML";

fs::path Spis(const DemoInstallation& demo) {
  return demo.Year() / "SPIS.DBF";
}

// Every index of the employee table built again, as the payroll system does after an edit.
void ReindexEmployees(const DemoInstallation& demo) {
  for (const char* index : {"spis_fio.ntx", "spis_otf.ntx", "spis_uni.ntx"})
    apptest::Reindex(Spis(demo), demo.Year() / index);
}

void ExpectNamed(const std::string& text, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    EXPECT_NE(text.find(name), std::string::npos) << name << " not in:\n" << text;
}

// The exchange document without its identifier, which every run makes anew.
std::string WithoutDocumentId(std::string xml) {
  const std::string attribute = platform::Utf8ToCp1251("ИдПервичногоДокумента=\"");
  const size_t at = xml.find(attribute);
  if (at != std::string::npos) xml.replace(at + attribute.size(), 36, 36, 'X');
  return xml;
}

struct FaultCase {
  const char* what;
  std::function<void(const DemoInstallation&)> damage;
  const char* args;
  std::vector<std::string> named;
};

void RunFaultCases(const std::vector<FaultCase>& cases) {
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    const DemoInstallation demo;
    c.damage(demo);
    const Outcome run = RunChecked(demo, demo.Root(), c.args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    ExpectNamed(run.err, c.named);
  }
}

TEST(DamagedInstallation, StaleIndexesEndTheRunNamingIndexAndTable) {
  RunFaultCases({
      {"EXT_SPIS.DBF reordered behind ext_spis.ntx",
       [](const DemoInstallation& d) { apptest::SwapRecords(d.Year() / "EXT_SPIS.DBF", 1, 2); },
       "REESTR_BANK 1",
       {"ext_spis.ntx", "EXT_SPIS.DBF", "нужно перестроить"}},
      {"ANK.DBF reordered behind ank.ntx",
       [](const DemoInstallation& d) {
         apptest::SwapRecords(d.Company() / "ank" / "ANK.DBF", 1, 2);
       },
       "OPEN_BANK 1",
       {"ank.ntx", "ANK.DBF", "нужно перестроить"}},
      {"SPIS.DBF reordered behind spis_fio.ntx",
       [](const DemoInstallation& d) { apptest::SwapRecords(Spis(d), 1, 2); },
       "REESTR_BANK 1",
       {"spis_fio.ntx", "SPIS.DBF", "нужно перестроить"}},
      {"ext_spis.ntx keyed on the account instead of UNIC",
       [](const DemoInstallation& d) {
         fs::remove(d.Year() / "ext_spis.ntx");
         xbase::Table extSpis;
         extSpis.Open(d.Year() / "EXT_SPIS.DBF");
         extSpis.CreateIndex(d.Year() / "ext_spis.ntx", "BNK_SCHET", false);
       },
       "REESTR_BANK 1",
       {"ext_spis.ntx", "EXT_SPIS.DBF", "BNK_SCHET", "UNIC"}},
  });
}

TEST(DamagedInstallation, DamagedTablesAndValuesEndTheRunNamingWhereToMendThem) {
  RunFaultCases({
      {"SPIS.DBF whose header says one byte more",
       [](const DemoInstallation& d) {
         std::string bytes = ReadFile(Spis(d));
         const uint16_t header = xbase::ReadU16(bytes, 8);
         xbase::WriteU16(bytes, 8, header + 1);
         bytes.insert(header, " ");
         WriteFile(Spis(d), bytes);
       },
       "REESTR_BANK 1",
       {"SPIS.DBF", "длина заголовка"}},
      {"FIRMA.DBF without its record",
       [](const DemoInstallation& d) {
         xbase::DbfWriter(d.Company() / "work" / "FIRMA.DBF", tools::FirmaLayout()).Save();
       },
       "REESTR_BANK 1",
       {"FIRMA.DBF", "нет записи"}},
      {"two employees with one UNIC",
       [](const DemoInstallation& d) {
         xbase::Table spis;
         spis.Open(Spis(d));
         spis.GoTo(1);
         const std::string unic = spis.Text("UNIC");
         spis.Close();
         apptest::PatchField(Spis(d), 5, "UNIC", unic);
         ReindexEmployees(d);
       },
       "REESTR_BANK 1",
       {"SPIS.DBF", "записях 1 и 5", "UNIC"}},
      {"a control character in a surname",
       [](const DemoInstallation& d) {
         apptest::PatchField(Spis(d), 3, "SURNAME", "Ива\x1Fнова");
         ReindexEmployees(d);
       },
       "OPEN_BANK 1",
       {"SPIS.DBF", "запись 3", "SURNAME", "0x1F"}},
  });
}

// Choices stored by an earlier run that the tables no longer hold keep the run from starting, as
// they keep the dialog open: nothing is prepared, nothing written, the settings stay.
TEST(DamagedInstallation, StoredChoicesTheTablesNoLongerHoldStopTheRunWithTheNotice) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> settings;  // "Section/key", value
    const char* args;
    const char* notice;
  };
  const Case cases[] = {
      {"a department closed since",
       {{"Main/iFilSpis", "1"}, {"Main/sShop", "99      "}},
       "REESTR_BANK 1",
       "Отдел не выбран"},
      {"a kind removed since",
       {{"Vedom/iFilVidNY", "1"}, {"Vedom/sVidNY", "ЮЮЮ     "}},
       "REESTR_BANK 1",
       "Вид не выбран"},
      {"a bank of nine zeros",
       {{"Bank/iFilBik", "1"}, {"Bank/sBikMan", "000000000"}},
       "REESTR_BANK 1",
       "Банк не выбран"},
      {"one employee beyond the table",
       {{"Main/iFilSpis", "2"}},
       "REESTR_BANK 99999",
       "Сотрудник не выбран"},
      {"one employee deleted since",
       {{"Main/iFilSpis", "2"}},
       "REESTR_BANK 3",
       "Сотрудник не выбран"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DemoInstallation demo;
    platform::ProfileFile settings = demo.CompanySettings();
    for (const auto& [name, value] : c.settings)
      settings.WriteString(name.substr(0, name.find('/')), name.substr(name.find('/') + 1), value);
    std::string spis = ReadFile(Spis(demo));
    spis[apptest::PlaceOf(spis, 3).at] = '*';
    WriteFile(Spis(demo), spis);
    const std::string stored = ReadFile(demo.Company() / "MORVA.INI");

    const Outcome run = RunChecked(demo, demo.Root(), c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.notice), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(demo.Company() / "MORVA.INI"), stored);
    EXPECT_FALSE(fs::exists(demo.Root() / "ved.pdf"));
    EXPECT_FALSE(fs::exists(demo.Root() / "man.txt"));
  }
}

// A settings file saved by another editor reads as its windows-1251 original: the run gives the
// same document as on the undamaged installation.
TEST(DamagedInstallation, SettingsSavedByAnotherEditorGiveTheSameExchangeFile) {
  const DemoInstallation demo;
  const fs::path settings = demo.Company() / "MORVA.INI";
  const std::string original = ReadFile(settings);
  ASSERT_EQ(demo.Batch("REESTR_BANK 1").exitCode, 0);
  const std::string expected = WithoutDocumentId(ReadFile(demo.Root() / kRegister));
  const std::string utf8 = platform::Cp1251ToUtf8(original);
  const auto withoutLineFeeds = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
  };
  const std::pair<const char*, std::string> saved[] = {
      {"UTF-8", utf8},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8},
      {"lone CR line ends", withoutLineFeeds(original)},
  };
  for (const auto& [what, bytes] : saved) {
    SCOPED_TRACE(what);
    WriteFile(settings, bytes);
    const Outcome run = demo.Batch("REESTR_BANK 1");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(WithoutDocumentId(ReadFile(demo.Root() / kRegister)) == expected);
  }
}

TEST(DamagedInstallation, OutputPathsThatNameOtherFilesNeverDestroyThem) {
  const DemoInstallation demo;
  const apptest::Bytes tables = apptest::TablesAndIndexes(demo.Root());

  // A link where the printed form and the exchange file go is replaced, never written through.
  fs::create_symlink(Spis(demo), demo.Root() / "ved.pdf");
  fs::create_symlink(Spis(demo), demo.Root() / kRegister);
  const Outcome linked = demo.Batch("REESTR_BANK 1");
  EXPECT_EQ(linked.exitCode, 0) << linked.err;
  for (const char* written : {"ved.pdf", kRegister}) {
    EXPECT_FALSE(fs::is_symlink(demo.Root() / written)) << written;
    EXPECT_TRUE(fs::is_regular_file(demo.Root() / written)) << written;
  }
  EXPECT_TRUE(ReadFile(demo.Root() / "ved.pdf").starts_with("%PDF-"));
  apptest::ExpectUnchanged(tables);

  // A slip of the place of the form: the table is refused by name and stays.
  fs::remove(demo.Root() / kRegister);
  const Outcome slip = RunChecked(demo, demo.Root(), "REESTR_BANK 1 --pdf FIRM1/work/FIRMA.DBF");
  EXPECT_EQ(slip.exitCode, 1);
  ExpectNamed(slip.err, {"FIRMA.DBF", "PDF"});
}

// A run killed at any moment leaves the form and the exchange file of the run before it, or none,
// never a cut one.
TEST(DamagedInstallation, AKilledRunLeavesTheOldFilesOrNoneNeverACutOne) {
  const DemoInstallation demo(false, 400);
  ASSERT_EQ(demo.Batch("REESTR_BANK 1").exitCode, 0);
  const std::string oldPdf = ReadFile(demo.Root() / "ved.pdf");
  const std::string oldXml = ReadFile(demo.Root() / kRegister);
  for (const char* after : {"0.05", "0.15", "0.3", "0.5", "0.8", "1.2"}) {
    SCOPED_TRACE(after);
    const std::string command = "cd '" + demo.Root().string() +
                                "' && QT_QPA_PLATFORM=offscreen timeout -s KILL " + after +
                                " ./bank-batch REESTR_BANK 1 >/dev/null 2>&1";
    (void)std::system(command.c_str());
    const std::string pdf = ReadFile(demo.Root() / "ved.pdf");
    EXPECT_TRUE(pdf == oldPdf ||
                (pdf.starts_with("%PDF-") && pdf.find("%%EOF") != std::string::npos))
        << pdf.size() << " bytes";
    if (fs::exists(demo.Root() / kRegister)) {
      const std::string xml = ReadFile(demo.Root() / kRegister);
      EXPECT_TRUE(xml == oldXml || WithoutDocumentId(xml) == WithoutDocumentId(oldXml))
          << xml.size() << " bytes";
    }
  }
}

TEST(DamagedInstallation, ABlankBankFolderIsTheProgramFolder) {
  const DemoInstallation demo;
  demo.CompanySettings().WriteString("Bank", "sPathBank", "    ");
  const Outcome run = demo.Batch("REESTR_BANK 1");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(apptest::PathAfter(run.out, "Файл для банка: "), (demo.Root() / kRegister).string());
}

TEST(DamagedInstallation, APayrollLibraryThatCannotBeLoadedEndsTheRunNamingIt) {
  const DemoInstallation demo;
  WriteFile(demo.Root() / "libMo_dll.so", "not a library");
  const Outcome run = RunChecked(demo, demo.Root());
  EXPECT_EQ(run.exitCode, 1);
  ExpectNamed(run.err, {"libMo_dll.so"});
}

// Another run holds the folder: this one waits, says so, and past its limit gives up having
// written nothing, not even the conditions.
TEST(DamagedInstallation, AWaitForAnotherRunThatRunsOutWritesNothing) {
  const DemoInstallation demo;
  const std::string stored = ReadFile(demo.Company() / "MORVA.INI");
  platform::FileLock other(demo.Root() / "bank.lck");
  ASSERT_TRUE(other.TryLock());
  const Outcome run = RunChecked(demo, demo.Root(), "REESTR_BANK 1 --wait 1");
  EXPECT_EQ(run.exitCode, 1);
  ExpectNamed(run.err, {"Идёт другой расчёт в этой папке, ожидание...", "не закончился за 1 с"});
  EXPECT_EQ(ReadFile(demo.Company() / "MORVA.INI"), stored);
  EXPECT_FALSE(fs::exists(demo.Root() / "man.txt"));
  EXPECT_FALSE(fs::exists(demo.Root() / "ved.pdf"));
}

}  // namespace
