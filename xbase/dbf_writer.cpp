/*
 * Builds a dBASE III table in memory and writes it to disk in one piece. The constructor turns
 * each descriptor into a checked FieldDef with running offsets. Append fills a blank record field
 * by field through Put and adds it to one records buffer. MarkDeleted flags a record already held.
 * Save puts the header and descriptors in front of the records and writes the whole file. Nothing
 * touches the disk before Save.
 */
#include "xbase/dbf_writer.h"

#include <chrono>
#include <cmath>

#include "platform/codepage.h"
#include "xbase/binary.h"
#include "xbase/dbf_file.h"
#include "xbase/error.h"
#include "xbase/number_text.h"

namespace xbase {
namespace {

FieldDef Define(const FieldDescriptor& field, int offset, const std::filesystem::path& path) {
  // Returns the Error rather than throwing it, so each check below throws it; the message names
  // both the table and the field.
  auto fail = [&](const std::string& what) {
    return Error("Нельзя создать таблицу " + path.string() + ": поле " + field.name + " " + what);
  };
  // At most 10 characters, so at least one of the descriptor's 11 zeroed name bytes stays NUL
  // after Save copies the name in.
  if (field.name.empty() || field.name.size() > 10) throw fail("с недопустимым именем");
  FieldDef f;
  f.name = field.name;
  f.offset = offset;
  f.decimals = 0;
  switch (field.type) {
    case 'C':
      f.type = FieldType::Character;
      f.length = field.length;
      // Up to 65535, because Save splits a character width over the two descriptor bytes that the
      // reader recombines as low + 256 * high.
      if (f.length < 1 || f.length > 65535) throw fail("недопустимой ширины");
      break;
    case 'N':
      f.type = FieldType::Numeric;
      f.length = field.length;
      f.decimals = field.decimals;
      // Numbers are at most 20 wide, and decimals must leave room for a digit and the point. For
      // example, width 5 allows up to 3 decimals, and 4 is refused.
      if (f.length < 1 || f.length > 20 || f.decimals < 0 ||
          (f.decimals > 0 && f.decimals > f.length - 2))
        throw fail("недопустимой ширины");
      break;
    case 'D':
      f.type = FieldType::Date;
      // D and L ignore the descriptor's length: dates are always the eight YYYYMMDD bytes and
      // logicals one byte.
      f.length = 8;
      break;
    case 'L':
      f.type = FieldType::Logical;
      f.length = 1;
      break;
    default:
      throw fail("неизвестного типа");
  }
  return f;
}

}  // namespace

DbfWriter::DbfWriter(std::filesystem::path path, const std::vector<FieldDescriptor>& fields)
    : path_(std::move(path)) {
  if (fields.empty()) throw Error("Нельзя создать таблицу " + path_.string() + " без полей");
  std::vector<FieldDef> defs;
  // Fields start at byte 1, because byte 0 of each record is its deletion mark.
  int offset = 1;
  for (const FieldDescriptor& field : fields) {
    defs.push_back(Define(field, offset, path_));
    offset += defs.back().length;
  }
  // The record length must fit the 16-bit value that Save writes into the header.
  if (offset > 65535)
    throw Error("Нельзя создать таблицу " + path_.string() + ": запись длиннее 65535");
  structure_ = Structure(std::move(defs));
}

void DbfWriter::Put(std::string& record, const FieldDef& field, const Cell& value) const {
  auto fail = [&](const std::string& what) {
    return Error("Таблица " + path_.string() + ", поле " + field.name + ": " + what);
  };
  std::string bytes;
  if (field.type == FieldType::Character) {
    if (!std::holds_alternative<std::string>(value)) throw fail("ожидается текст");
    // Utf8ToCp866 converts the text before the width check, so the limit applies to the converted
    // bytes.
    bytes = platform::Utf8ToCp866(std::get<std::string>(value));
    if (bytes.size() > static_cast<size_t>(field.length)) throw fail("текст длиннее поля");
    // Shorter text is padded with blanks on the right.
    bytes.resize(static_cast<size_t>(field.length), ' ');
  } else if (field.type == FieldType::Numeric) {
    // A double is formatted with the field's width and decimals. Text is taken as written and
    // right-aligned. For example, "12" in a width-8 field gets 6 leading blanks. Text longer than
    // the field gets no padding and then fails the length check below.
    if (const auto* number = std::get_if<double>(&value))
      bytes = FormatNumber(*number, field.length, field.decimals);
    else if (const auto* text = std::get_if<std::string>(&value))
      bytes = std::string(
                  static_cast<size_t>(field.length) - std::min(text->size(), size_t(field.length)),
                  ' ') +
              *text;
    else
      throw fail("ожидается число");
    // Either way the result must be exactly the field's width and must contain no '*'; otherwise
    // it is refused as not fitting.
    if (bytes.size() != static_cast<size_t>(field.length) || bytes.find('*') != std::string::npos)
      throw fail("число не помещается в поле");
  } else if (field.type == FieldType::Date) {
    if (!std::holds_alternative<xbase::Date>(value)) throw fail("ожидается дата");
    // The empty date writes eight blanks.
    bytes = std::get<xbase::Date>(value).Dtos();
  } else {
    if (!std::holds_alternative<bool>(value)) throw fail("ожидается логическое значение");
    bytes = std::get<bool>(value) ? "T" : "F";
  }
  // The bytes are exactly the field's width here, so only that field's span of the record is
  // overwritten.
  record.replace(static_cast<size_t>(field.offset), bytes.size(), bytes);
}

uint32_t DbfWriter::Append(const std::vector<std::pair<std::string, Cell>>& values) {
  // An all-blank record starts undeleted, and any field not named keeps its blanks. When a name is
  // given twice, the later value overwrites the earlier one.
  std::string record(static_cast<size_t>(structure_.RecordLength()), ' ');
  for (const auto& [name, value] : values) {
    int index = structure_.Find(name);
    if (index < 0) throw Error("В таблице " + path_.string() + " нет поля " + name);
    Put(record, structure_.Fields()[static_cast<size_t>(index)], value);
  }
  records_ += record;
  // Returns the new record's number, counting from 1.
  return ++count_;
}

void DbfWriter::MarkDeleted(uint32_t recNo) {
  if (recNo < 1 || recNo > count_)
    throw Error("В таблице " + path_.string() + " нет записи " + std::to_string(recNo));
  // The first byte of record recNo is its deletion mark; '*' flags it deleted.
  records_[(recNo - 1) * static_cast<size_t>(structure_.RecordLength())] = '*';
}

void DbfWriter::Save() const {
  const auto& fields = structure_.Fields();
  // The header is 32 bytes, plus 32 per field, plus one end-mark byte. For example, two fields
  // give 32 + 64 + 1 = 97. The zero fill supplies the NUL padding of names and of unused
  // descriptor bytes.
  const size_t headerLength = 32 + 32 * fields.size() + 1;
  std::string bytes(headerLength, '\0');
  bytes[0] = 0x03;
  const auto today = std::chrono::year_month_day(
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  // The header stores the last-update date as year minus 1900, month and day, one byte each.
  bytes[1] = static_cast<char>(static_cast<int>(today.year()) - 1900);
  bytes[2] = static_cast<char>(static_cast<unsigned>(today.month()));
  bytes[3] = static_cast<char>(static_cast<unsigned>(today.day()));
  // The record count, header length and record length go in little-endian at offsets 4, 8 and 10,
  // where DbfFile's Parse reads them.
  WriteU32(bytes, 4, count_);
  WriteU16(bytes, 8, static_cast<uint16_t>(headerLength));
  WriteU16(bytes, 10, static_cast<uint16_t>(structure_.RecordLength()));
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldDef& f = fields[i];
    const size_t at = 32 + 32 * i;
    std::copy(f.name.begin(), f.name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    bytes[at + 11] = static_cast<char>(f.type);
    // Character widths use both length bytes, matching the reader. Other types keep length and
    // decimals apart.
    if (f.type == FieldType::Character) {
      bytes[at + 16] = static_cast<char>(f.length & 0xFF);
      bytes[at + 17] = static_cast<char>(f.length >> 8);
    } else {
      bytes[at + 16] = static_cast<char>(f.length);
      bytes[at + 17] = static_cast<char>(f.decimals);
    }
  }
  // The last header byte is the descriptors' end mark 0x0D, so the header length equals the end
  // mark's position + 1, as DbfFile's CheckHeaderEnd requires.
  bytes[headerLength - 1] = 0x0D;
  bytes += records_;
  // The 0x1A end-of-file byte follows the records. The reader only requires the file to be at
  // least header plus records long, so this extra byte is accepted.
  bytes += '\x1A';
  // WriteWholeFile replaces the file all or nothing.
  WriteWholeFile(path_, bytes);
}

}  // namespace xbase
