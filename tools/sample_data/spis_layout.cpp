/*
 * Holds the SPIS.DBF field list as one static vector, built on first use and returned by reference
 * for the life of the program. It also derives the byte length of one record from that list. The
 * date and logical entries give only a name and a type, so their widths are supplied where the
 * length is summed.
 */
#include "tools/sample_data/spis_layout.h"

namespace tools {

const std::vector<xbase::FieldSpec>& SpisLayout() {
  // A function-local static is built once, on the first call, and C++ makes that first
  // construction thread-safe. Every caller then shares the same list.
  static const std::vector<xbase::FieldSpec> kLayout = {
      {"TAB_N", 'C', 8},       {"SHOP", 'C', 8},        {"SURNAME", 'C', 25},
      {"NAME", 'C', 17},       {"PATRON", 'C', 20},     {"KOD_DOC", 'C', 2},
      {"PSP_SERIES", 'C', 8},  {"PSP_NUMBER", 'N', 10}, {"PSP_DATE", 'D'},
      {"DAT_BORN", 'D'},       {"KOD_STATE", 'N', 3},   {"FACE_PI", 'N', 1},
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

int SpisRecordLength() {
  // Starts at 1 for the deletion-mark byte that begins every record.
  int length = 1;
  for (const xbase::FieldSpec& f : SpisLayout())
    length += f.type == 'D' ? 8 : f.type == 'L' ? 1 : f.length;
  return length;
}

}  // namespace tools
