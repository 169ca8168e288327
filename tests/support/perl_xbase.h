// Checks against the Perl XBase module, an implementation of the payroll system's file formats
// written by somebody else: what it reads of our index files, and tables it writes for us to read.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "support/command_output.h"

namespace testsupport {

inline std::filesystem::path PerlScript(std::string_view name) {
  return std::filesystem::path(BANK_TESTS_ROOT) / "support" / "perl" / name;
}

// Runs a script with one file argument; true when it succeeded.
inline bool RunPerl(std::string_view script, const std::filesystem::path& file) {
  const std::string command = "perl '" + PerlScript(script).string() + "' '" + file.string() + "'";
  return std::system(command.c_str()) == 0;
}

// An NTX file's keys in order as the Perl module reads them: "recno<TAB>hex of key" lines.
inline std::string PerlNtxKeys(const std::filesystem::path& ntx) {
  const std::string command =
      "perl '" + PerlScript("read_ntx.pl").string() + "' '" + ntx.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
    out.append(buffer.data(), n);
  return out;
}

// A DBF file's records as the Perl module reads them: for each record its number, "1" when it is
// deleted, then the named fields' values in hexadecimal (character fields without trailing blanks).
inline std::vector<std::vector<std::string>> PerlDbfRecords(
    const std::filesystem::path& dbf, const std::vector<std::string>& fields) {
  std::string command = "perl '" + PerlScript("read_dbf.pl").string() + "' '" + dbf.string() + "'";
  for (const std::string& field : fields) command += " " + field;
  std::vector<std::vector<std::string>> records;
  std::istringstream lines(CommandOutput(command));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string>& values = records.emplace_back();
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) values.push_back(cell);
    if (line.ends_with('\t')) values.emplace_back();
  }
  return records;
}

// A text as the hexadecimal of its DOS 866 bytes, the form PerlNtxKeys prints keys in.
inline std::string Hex866(std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : platform::Utf8ToCp866(text)) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

}  // namespace testsupport
