#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "xbase/date.h"
#include "xbase/dbf_writer.h"

namespace fuzz {

std::filesystem::path ScratchPath(std::string_view name) {
  static const testsupport::TempDir folder;  // under TMPDIR, removed when the run ends
  return folder.Path() / name;
}

std::filesystem::path WriteScratchFile(std::string_view name, std::string_view bytes) {
  std::filesystem::path path = ScratchPath(name);
  // A new file rather than a truncated one: the file system flushes a truncated file's blocks to
  // disk when it is closed, which would slow every input down to disk speed.
  std::filesystem::remove(path);
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  Require(file.good(), "the scratch file cannot be written");
  return path;
}

void WriteSampleTable(const std::filesystem::path& path) {
  xbase::DbfWriter writer(path, {{"TABN", 'N', 6},
                                 {"FAM", 'C', 20},
                                 {"SHOP", 'C', 8},
                                 {"SUMMA", 'N', 12, 2},
                                 {"DATEB", 'D'},
                                 {"FLAG", 'L'}});
  static const char* const kSurnames[] = {"Иванов",  "петров", "Ёлкина", "Smith",
                                          "Яковлев", "ёжиков", "АЛИЕВ",  "O'Brien"};
  for (int i = 1; i <= 60; ++i) {
    if (i == 5) {  // a record left blank in every field
      writer.Append({});
      continue;
    }
    writer.Append({{"TABN", static_cast<double>((i * 37) % 101)},
                   {"FAM", std::string(kSurnames[i % 8]) + " " + std::to_string(i % 13)},
                   {"SHOP", std::to_string(10 + i % 5)},
                   {"SUMMA", (i % 7 - 3) * 123.45},
                   {"DATEB", xbase::Date::FromYmd(1950 + i, 1 + i % 12, 1 + i % 28)},
                   {"FLAG", i % 3 == 0}});
    if (i % 9 == 0) writer.MarkDeleted(static_cast<uint32_t>(i));
  }
  writer.Save();
}

const std::filesystem::path& SampleTablePath() {
  static const std::filesystem::path path = [] {
    std::filesystem::path p = ScratchPath("SAMPLE.DBF");
    WriteSampleTable(p);
    return p;
  }();
  return path;
}

void Require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzz
