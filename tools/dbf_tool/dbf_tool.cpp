/*
 * Implements a command-line tool over xbase tables and NTX indexes. RunDbfTool catches every
 * error, Parse turns the arguments after the command into Options, and one of Info, List, Seek or
 * Index carries out the command. List and Seek share OpenWithIndexes, which opens the table,
 * attaches the given indexes and applies order, filter and the deleted switch before moving to the
 * first record. PrintRecord and Shown then write each record as one tab-separated line. A
 * command-line error travels as BadCommandLine and ends with the usage text and kBadCommandLine;
 * any other std::exception ends with kFailed.
 */
#include "tools/dbf_tool/dbf_tool.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>

#include "platform/codepage.h"
#include "xbase/error.h"
#include "xbase/field_value.h"
#include "xbase/ntx_file.h"
#include "xbase/table.h"

namespace tools {
namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  dbf-tool info FILE\n"
    "  dbf-tool list TABLE [--index NTX]... [--order N] [--filter EXPR] [--fields A,B,...] "
    "[--deleted]\n"
    "  dbf-tool seek TABLE --index NTX KEY\n"
    "  dbf-tool index TABLE NTX EXPR [--unique]\n";

// Thrown for any misuse of the command line. It does not derive from std::exception, so RunDbfTool
// catches it in a handler of its own and adds the usage text.
struct BadCommandLine {
  std::string what;
};

// Everything Parse gathers, in any order on the command line. Only --index may repeat; the other
// options keep their last value. `positional` holds the non-option arguments, whose count each
// command checks with Expect.
struct Options {
  std::vector<std::string> positional;
  std::vector<std::string> indexes;
  std::optional<int> order;
  std::string filter;
  std::vector<std::string> fields;
  bool deleted = false;
  bool unique = false;
};

// Splits a comma list and drops empty pieces: "A,,B," gives A and B, and "" gives nothing, which
// ChosenFields reads as all fields. The loop runs while start <= size so that the piece after the
// last comma is taken; there find returns npos and min clamps it to the size.
std::vector<std::string> SplitFields(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = std::min(list.find(',', start), list.size());
    if (comma > start) names.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

Options Parse(const std::vector<std::string>& args, size_t from) {
  Options o;
  for (size_t i = from; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as this option's value by advancing the loop's i; when no argument
    // is left it throws instead.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw BadCommandLine{a + " needs a value"};
      return args[++i];
    };
    if (a == "--index") {
      o.indexes.push_back(value());
    } else if (a == "--order") {
      const std::string& text = value();
      int n = 0;
      // The whole text must be a non-negative decimal, so "3x", "-1" and "" are refused.
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      if (ec != std::errc() || end != text.data() + text.size() || n < 0)
        throw BadCommandLine{"--order needs a number, not " + text};
      o.order = n;
    } else if (a == "--filter") {
      o.filter = value();
    } else if (a == "--fields") {
      o.fields = SplitFields(value());
    } else if (a == "--deleted") {
      o.deleted = true;
    } else if (a == "--unique") {
      o.unique = true;
    } else if (a.size() > 2 && a.starts_with("--")) {
      throw BadCommandLine{"unknown option " + a};
    } else {
      o.positional.push_back(a);
    }
  }
  return o;
}

void Expect(const Options& o, size_t count, const char* command) {
  if (o.positional.size() != count)
    throw BadCommandLine{std::string(command) + " takes " + std::to_string(count) + " argument(s)"};
}

// Compares the extension case-blind, so "A.NTX" counts as an index too.
bool IsIndexFile(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".ntx";
}

// A field as the tool prints it: text without trailing blanks, numbers as stored without padding,
// dates as YYYYMMDD, logicals as T or F.
std::string Shown(const xbase::RecordRef& record, int field) {
  const xbase::FieldDef& def = record.structure->Fields()[static_cast<size_t>(field)];
  std::string_view raw = record.Raw(field);
  switch (def.type) {
    case xbase::FieldType::Logical:
      return xbase::LogicalOf(raw) ? "T" : "F";
    case xbase::FieldType::Numeric:
    case xbase::FieldType::Date:
      return std::string(xbase::Trim(raw));
    default:
      // Every type other than logical, numeric and date lands here, and its text is converted from
      // CP866 to UTF-8 once the trailing blanks are trimmed.
      return platform::Cp866ToUtf8(xbase::TrimRight(raw));
  }
}

void PrintRecord(const xbase::Table& table, const std::vector<int>& fields, std::ostream& out) {
  xbase::RecordRef record = table.Current();
  // A deleted record shows a '*' right after its record number, e.g. "17*".
  out << record.recNo << (record.Deleted() ? "*" : "");
  for (int f : fields) out << '\t' << Shown(record, f);
  out << '\n';
}

// Turns names into field positions, or gives every field in table order when no names are given.
// Each name is resolved by FieldIndex before anything is printed.
std::vector<int> ChosenFields(const xbase::Table& table, const std::vector<std::string>& names) {
  std::vector<int> fields;
  if (names.empty()) {
    for (size_t i = 0; i < table.Fields().Fields().size(); ++i)
      fields.push_back(static_cast<int>(i));
    return fields;
  }
  for (const std::string& name : names) fields.push_back(table.FieldIndex(name));
  return fields;
}

// For an .ntx path it prints the index header and key count. Any other path is opened as a table
// and prints its record count, then one line per field with its type letter, length and decimals.
int Info(const Options& o, std::ostream& out) {
  Expect(o, 1, "info");
  const std::filesystem::path path = o.positional[0];
  if (IsIndexFile(path)) {
    auto index = xbase::NtxIndex::Load(path);
    const xbase::NtxHeader& h = index->Header();
    out << "key\t" << h.expression << "\nkey size\t" << h.keySize << "\nkey decimals\t"
        << h.keyDecimals << "\nunique\t" << (h.unique ? "yes" : "no") << "\nroot page\t"
        << h.rootOffset << "\nkeys\t" << index->Keys().Size() << '\n';
    return kDone;
  }
  xbase::Table table;
  table.Open(path);
  out << "records\t" << table.RecordCount() << '\n';
  for (const xbase::FieldDef& f : table.Fields().Fields())
    out << f.name << '\t' << static_cast<char>(f.type) << '\t' << f.length << '\t' << f.decimals
        << '\n';
  return kDone;
}

// The indexes are attached before SetOrder, and order, deleted switch and filter are all set
// before First positions the table.
void OpenWithIndexes(xbase::Table& table, const Options& o) {
  table.Open(o.positional[0]);
  for (const std::string& index : o.indexes) table.OpenIndex(index);
  table.SetDeletedVisible(o.deleted);
  if (o.order) table.SetOrder(*o.order);
  table.SetFilter(o.filter);
  table.First();
}

int List(const Options& o, std::ostream& out) {
  Expect(o, 1, "list");
  xbase::Table table;
  OpenWithIndexes(table, o);
  const std::vector<int> fields = ChosenFields(table, o.fields);
  // Prints one line per record, from First until Eof.
  for (; !table.Eof(); table.Next()) PrintRecord(table, fields, out);
  return kDone;
}

int Seek(const Options& o, std::ostream& out) {
  Expect(o, 2, "seek");
  if (o.indexes.empty()) throw BadCommandLine{"seek needs --index"};
  xbase::Table table;
  OpenWithIndexes(table, o);
  // positional[1] is the key as typed. When it is not found, the tool prints "not found" and exits
  // with kNotFound (1), which differs from the error codes 2 and 3.
  if (!table.Seek(o.positional[1])) {
    out << "not found\n";
    return kNotFound;
  }
  PrintRecord(table, ChosenFields(table, o.fields), out);
  return kDone;
}

int Index(const Options& o, std::ostream& out) {
  Expect(o, 3, "index");
  xbase::Table table;
  table.Open(o.positional[0]);
  // positional[1] is the new index's path and positional[2] its key expression; --unique is passed
  // through.
  table.CreateIndex(o.positional[1], o.positional[2], o.unique);
  out << "created " << o.positional[1] << " (" << table.RecordCount() << " records)\n";
  return kDone;
}

}  // namespace

int RunDbfTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    // With no arguments the usage goes to err and the exit is kBadCommandLine. With --help or -h
    // it goes to out and the exit is kDone.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
      (args.empty() ? err : out) << kUsage;
      return args.empty() ? kBadCommandLine : kDone;
    }
    const std::string& command = args[0];
    // Options are parsed before the command is checked, so a bad option is reported even when the
    // command is unknown.
    const Options o = Parse(args, 1);
    if (command == "info") return Info(o, out);
    if (command == "list") return List(o, out);
    if (command == "seek") return Seek(o, out);
    if (command == "index") return Index(o, out);
    throw BadCommandLine{"unknown command " + command};
  } catch (const BadCommandLine& e) {
    err << "dbf-tool: " << e.what << '\n' << kUsage;
    return kBadCommandLine;
  } catch (const std::exception& e) {
    err << "dbf-tool: " << e.what() << '\n';
    return kFailed;
  }
}

}  // namespace tools
