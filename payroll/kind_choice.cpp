/*
 * Reads the kinds from the company's SPR_YDER.DBF, marks those named in the stored group, and
 * writes the chosen codes back as the group. Load remembers the company settings file it read the
 * group from, so Save writes to that same file. Group builds the stored text from the marks in
 * list order.
 */
#include "payroll/kind_choice.h"

#include <algorithm>
#include <memory>

#include "payroll/amount_settings.h"
#include "payroll/table_fields.h"
#include "settings/settings_file.h"
#include "xbase/dbf_file.h"

namespace payroll {

KindChoice KindChoice::Load(const Installation& where) {
  std::shared_ptr<const xbase::DbfFile> table =
      xbase::DbfFile::Load(where.CompanyTable("SPR_YDER.DBF"));
  // Both fields are looked up before any record is read, so a table missing either one raises
  // before a choice is built.
  const int code = FieldOf(*table, "KOD_YDER");
  const int name = FieldOf(*table, "NAME");
  const std::vector<std::string> group =
      SplitKinds(settings::SettingsFile(settings::File::kCompany, where.CompanyIni())
                     .Read(settings::kGroupOfKinds));
  std::vector<ChoosableKind> kinds;
  for (uint32_t recNo = 1; recNo <= table->RecordCount(); ++recNo) {
    xbase::RecordRef record = table->Record(recNo);
    if (record.Deleted()) continue;
    ChoosableKind kind{TextIn(record, code), TextIn(record, name), false};
    // A stored code that matches no record here is not kept in kinds_, so the next Save drops it
    // from the group.
    kind.chosen = std::find(group.begin(), group.end(), kind.code) != group.end();
    kinds.push_back(std::move(kind));
  }
  return KindChoice(std::move(kinds), where.CompanyIni());
}

std::string KindChoice::Group() const {
  std::vector<std::string> chosen;
  // If two records share a code and both are chosen, e.g. "01" twice, the code goes into the group
  // only once.
  for (const ChoosableKind& kind : kinds_)
    if (kind.chosen && std::find(chosen.begin(), chosen.end(), kind.code) == chosen.end())
      chosen.push_back(kind.code);
  return JoinKinds(chosen);
}

void KindChoice::Save() const {
  settings::SettingsFile(settings::File::kCompany, companyIni_)
      .Write(settings::kGroupOfKinds, Group());
}

}  // namespace payroll
