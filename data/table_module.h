// The table module of a run: the payroll system's tables with their folders and index files.
// It never writes a record; the only files it creates are the index files it needs.
#pragma once

#include <cstdint>
#include <string>

#include "data/catalog_table.h"
#include "data/table_folders.h"
#include "settings/settings_file.h"

namespace data {

class TDModSpis {
 public:
  // Resolves the folders of the run (creating the year folder, see table_folders.h) and gives
  // each table its folder. No table is open afterwards.
  TDModSpis(const std::string& programDir, const settings::SettingsFile& iniMyOrg,
            const std::string& reportYear);
  TDModSpis(const TDModSpis&) = delete;
  TDModSpis& operator=(const TDModSpis&) = delete;

  const TableFolders& Folders() const { return folders_; }

  // A pass over the employees begins the step of each employee before its lookups: the tables
  // sought by employee (EXT_SPIS.DBF, ANK.DBF) then look at their files once in a step, not at
  // every lookup (see CatalogTable::CountStepsBy).
  void BeginEmployee() { ++employeeSteps_; }

  CatalogTable& ApTSpis() { return spis_; }
  CatalogTable& ApTExtSpis() { return extSpis_; }
  CatalogTable& ApTFirma() { return firma_; }
  CatalogTable& ApTShop() { return shop_; }
  CatalogTable& ApTSprYder() { return sprYder_; }
  CatalogTable& ApTAnk() { return ank_; }
  CatalogTable& ApTBik() { return bik_; }

 private:
  void ApTSpisBeforeOpen(CatalogTable& table);
  void ApTBikBeforeOpen(CatalogTable& table);
  void ApTSpisAfterOpen(CatalogTable& table);
  void ApTShopAfterOpen(CatalogTable& table);
  void ApTSprYderAfterOpen(CatalogTable& table);
  void ApTBikAfterOpen(CatalogTable& table);

  TableFolders folders_;
  uint64_t employeeSteps_ = 0;
  CatalogTable spis_{"SPIS.DBF"};
  CatalogTable extSpis_{"EXT_SPIS.DBF"};
  CatalogTable firma_{"FIRMA.DBF"};
  CatalogTable shop_{"SHOP.DBF"};
  CatalogTable sprYder_{"SPR_YDER.DBF"};
  CatalogTable ank_{"ANK.DBF"};
  CatalogTable bik_{"BIK.DBF"};
};

}  // namespace data
