// The payroll system's table layouts and the keys of its index files, as its own programs create
// them: one place for the demo installation, the sample tables and the tests' installations.
#pragma once

#include <string_view>
#include <vector>

#include "xbase/dbf_writer.h"

namespace tools {

using Layout = std::vector<xbase::FieldDescriptor>;

// SPIS.DBF: the employees of the report year (79 fields).
inline const Layout& SpisLayout() {
  static const Layout kLayout = {
      {"TAB_N", 'C', 8},       {"SHOP", 'C', 8},        {"SURNAME", 'C', 25},
      {"NAME", 'C', 17},       {"PATRON", 'C', 20},     {"KOD_DOC", 'C', 2},
      {"PSP_SERIES", 'C', 8},  {"PSP_NUMBER", 'N', 10}, {"PSP_DATE", 'D'},
      {"DAT_BORN", 'D'},       {"KOD_STATE", 'N', 3},   {"FACE_PI", 'N', 6},
      {"KOD_REGION", 'C', 2},  {"DISTRICT", 'C', 40},   {"TOWN", 'C', 40},
      {"PUNKT", 'C', 40},      {"TYPE", 'C', 4},        {"STREET", 'C', 40},
      {"HOUSE", 'C', 8},       {"KOR", 'C', 10},        {"FLAT", 'C', 8},
      {"L_MAIN", 'L'},         {"DOP_ADRS", 'C', 60},   {"DOP_PASP", 'C', 60},
      {"REZIDENT", 'L'},       {"L_SVID", 'L'},         {"INN", 'C', 12},
      {"INSERT", 'N', 1},      {"SUMDOX", 'N', 12, 2},  {"NALOGYD", 'N', 12, 2},
      {"VZISK_GNI", 'L'},      {"CHILD", 'N', 2},       {"LGOT", 'N', 10, 2},
      {"PASP", 'C', 24},       {"KOD_GNI", 'C', 4},     {"NALOGYD_F", 'N', 12, 2},
      {"SINGL_ROD", 'L'},      {"DATA_IN", 'D'},        {"DATA_OUT", 'D'},
      {"KAT_PF", 'C', 4},      {"NOM_PF", 'C', 14},     {"UNIC", 'C', 8},
      {"R_KOEF", 'N', 5, 2},   {"N_SPRAV", 'N', 5},     {"CODE_DIS", 'C', 13},
      {"CODE_PUNKT", 'C', 13}, {"NO_ESN", 'L'},         {"SKID_ESN", 'C', 4},
      {"CODE_STREE", 'C', 17}, {"L_KLADR", 'L'},        {"MAN", 'L'},
      {"L_KL_STREE", 'L'},     {"PENSONLY", 'L'},       {"BLIST_MES", 'N', 2},
      {"BLIST_DAY", 'N', 3},   {"BEZZP_MES", 'N', 2},   {"BEZZP_DAY", 'N', 3},
      {"GRAJD", 'C', 3},       {"AUTOVICH", 'L'},       {"OLD_TERR", 'C', 3},
      {"OLD_RK", 'N', 5, 2},   {"INVAL", 'L'},          {"SOVP_NDFL", 'L'},
      {"CHILD_INV", 'N', 2},   {"OKATO", 'C', 11},      {"KVAL_REZ", 'L'},
      {"HAND_DOLG", 'L'},      {"DATE_REZ", 'D'},       {"DATE_NEREZ", 'D'},
      {"ST_NERZ", 'N', 5, 2},  {"L_ST_NERZ", 'L'},      {"CHILD1", 'N', 2},
      {"CHILD2", 'N', 2},      {"CHILD3", 'N', 2},      {"CHILD4", 'N', 2},
      {"LG_SPIS_PF", 'N', 2},  {"TRAVM_DOG", 'L'},      {"R_K", 'N', 5, 2},
  };
  return kLayout;
}

// A record's length in bytes, the deletion byte included.
inline int RecordLength(const Layout& layout) {
  int length = 1;
  for (const xbase::FieldDescriptor& f : layout)
    length += f.type == 'D' ? 8 : f.type == 'L' ? 1 : f.length;
  return length;
}

// EXT_SPIS.DBF: the employees' bank details, up to three banks each.
inline const Layout& ExtSpisLayout() {
  static const Layout kLayout = {
      {"UNIC", 'C', 8},  {"BNK_CARD", 'C', 20}, {"BNK_SCHET", 'C', 20}, {"BIK_1", 'C', 9},
      {"BIK_2", 'C', 9}, {"BIK_3", 'C', 9},     {"CARD_2", 'C', 20},    {"CARD_3", 'C', 20},
  };
  return kLayout;
}

// FIRMA.DBF: the employer, one record (37 fields).
inline const Layout& FirmaLayout() {
  static const Layout kLayout = {
      {"NAME", 'C', 240},      {"INN", 'C', 12},        {"POST_IDX", 'C', 20},
      {"ADR", 'C', 40},        {"TELEFON", 'C', 8},     {"SURNAME", 'C', 20},
      {"NAME2", 'C', 13},      {"PATRON", 'C', 15},     {"KOD_STATE", 'N', 3},
      {"FACE_PI", 'N', 6},     {"KOD_REGION", 'C', 2},  {"DISTRICT", 'C', 25},
      {"PUNKT", 'C', 25},      {"TYPE", 'C', 25},       {"STREET", 'C', 25},
      {"HOUSE", 'C', 8},       {"KOR", 'C', 8},         {"FLAT", 'C', 8},
      {"DOLJ", 'C', 20},       {"TOWN", 'C', 25},       {"KOD_GNI", 'C', 4},
      {"SUMMA", 'N', 15, 2},   {"SVIN", 'C', 12},       {"SKOD", 'C', 25},
      {"KOD_PRICH", 'C', 9},   {"IDDD", 'C', 20},       {"REG_PF", 'C', 14},
      {"FIO_DIR", 'C', 48},    {"DOLJ_DIR", 'C', 20},   {"AKST", 'C', 25},
      {"OKATO", 'C', 11},      {"DIR", 'C', 22},        {"CODE_DIS", 'C', 13},
      {"CODE_PUNKT", 'C', 13}, {"CODE_STREE", 'C', 17}, {"L_KLADR", 'L'},
      {"L_KL_STREE", 'L'},
  };
  return kLayout;
}

// SHOP.DBF: the departments.
inline const Layout& ShopLayout() {
  static const Layout kLayout = {{"KOD", 'C', 8}, {"NAME", 'C', 30}};
  return kLayout;
}

// SPR_YDER.DBF: the kinds of accrual and deduction.
inline const Layout& SprYderLayout() {
  static const Layout kLayout = {{"KOD_YDER", 'C', 8}, {"NAME", 'C', 30}, {"VEDOM", 'C', 4}};
  return kLayout;
}

// ANK.DBF: the employees' personal files, as far as identity papers, birth place and the actual
// address go.
inline const Layout& AnkLayout() {
  static const Layout kLayout = {
      {"UNIC", 'C', 8},       {"FT_ADRESS", 'C', 120}, {"MBD", 'C', 80},
      {"PSP_KPDR", 'C', 7},   {"PSP_DATE", 'D'},       {"MR_STATE", 'C', 30},
      {"MR_REGION", 'C', 40}, {"MR_DISTR", 'C', 40},   {"MR_PUNKT", 'C', 40},
  };
  return kLayout;
}

// BIK.DBF: the bank directory.
inline const Layout& BikLayout() {
  static const Layout kLayout = {{"KOD", 'C', 9}, {"NAME", 'C', 40}};
  return kLayout;
}

// NY.DBF: the year's accruals and deductions, one entry per employee, month, half and kind. HALF 1
// is paid with the first half of the month, any other value with the month's final settlement.
inline const Layout& NyLayout() {
  static const Layout kLayout = {{"UNIC", 'C', 8},     {"MES", 'N', 2},       {"HALF", 'N', 1},
                                 {"KOD_YDER", 'C', 8}, {"SUMMA", 'N', 15, 2}, {"L_YDER", 'L'}};
  return kLayout;
}

// Keys of the index files that the payroll system keeps beside its tables: the employees by name
// and by department and name, the bank details and personal files by UNIC, the departments by
// code. The table module builds the kinds' and the banks' index files itself when they are missing.
inline constexpr std::string_view kSpisByNameKey = "SURNAME+NAME+PATRON";
inline constexpr std::string_view kSpisByShopKey = "SHOP+SURNAME+NAME+PATRON";
inline constexpr std::string_view kByUnicKey = "UNIC";
inline constexpr std::string_view kShopKey = "KOD";

}  // namespace tools
