/*
 * Builds the sample employee table in memory through DbfWriter, in SpisLayout's field layout, and
 * saves it once at the end. Every value is derived from the record number, so the same count
 * always gives the same records. Only the listed fields are filled; the others stay blank.
 */
#include "tools/sample_data/sample_employees.h"

#include <string>

#include "tools/demo_installation/table_layouts.h"
#include "xbase/dbf_writer.h"

namespace tools {

void WriteSampleSpis(const std::filesystem::path& path, uint32_t count) {
  // The surname index (i * 7) % 15 runs through all 15 surnames in any 15 consecutive records,
  // because 7 and 15 have no common factor. The name index i % 6 likewise matches the six names.
  static const char* kSurnames[] = {"Иванов",  "Петрова",  "Сидоров",  "Ёлкин",     "Кузнецова",
                                    "Смирнов", "Попова",   "Васильев", "Щукин",     "Новикова",
                                    "Фёдоров", "Морозова", "Волков",   "Алексеева", "Лебедев"};
  static const char* kNames[] = {"Иван", "Мария", "Пётр", "Анна", "Сергей", "Ольга"};
  xbase::DbfWriter writer(path, SpisLayout());
  for (uint32_t i = 1; i <= count; ++i) {
    // A multiple of 5 goes to shop "12"; any other record gets 1 + i % 20. For example, i = 3
    // gives "4" and i = 10 gives "12".
    const std::string shop = i % 5 == 0 ? "12" : std::to_string(1 + i % 20);
    writer.Append({
        {"TAB_N", std::to_string(1000 + i)},
        {"SHOP", shop},
        {"SURNAME", std::string(kSurnames[(i * 7) % 15])},
        {"NAME", std::string(kNames[i % 6])},
        {"UNIC", std::to_string(i)},
        {"PSP_NUMBER", double(100000 + i % 900000)},
        {"DATA_IN", xbase::Date::FromYmd(2000 + static_cast<int>(i % 9), 1 + i % 12, 1 + i % 28)},
        {"MAN", i % 2 == 0},
        {"INSERT", double(i % 3 == 0 ? 1 : 0)},
        {"SUMDOX", 1000.0 + (i % 1000) * 12.34},
    });
    // Append numbered this record i, since the writer counts from 1 and this loop starts at 1, so
    // MarkDeleted(i) flags the record just added.
    if (i % 50 == 0) writer.MarkDeleted(i);
  }
  writer.Save();
}

}  // namespace tools
