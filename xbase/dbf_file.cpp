#include "xbase/dbf_file.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/file_cache.h"
#include "platform/files.h"
#include "xbase/binary.h"
#include "xbase/error.h"

namespace xbase {
namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr char kDescriptorEnd = 0x0D;

bool IsDbaseThree(uint8_t version) {
  // dBASE III family: plain, with a memo file, and the dBASE IV / FoxPro variants with a memo.
  switch (version) {
    case 0x03:
    case 0x83:
    case 0x8B:
    case 0xF5:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& path) {
  errno = 0;
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) {
    const int why = errno != 0 ? errno : ENOENT;
    throw Error("Не удалось прочитать файл " + path.string() + ": " + std::strerror(why));
  }
  return std::move(*bytes);
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  errno = 0;
  if (platform::ReplaceFileContents(path, bytes)) {
    platform::FileCache::Process().Forget(path);  // never serve what this process has just replaced
    return;
  }
  const int why = errno != 0 ? errno : EIO;
  throw Error("Не удалось записать файл " + path.string() + ": " + std::strerror(why));
}

platform::FileCache::Parsed DbfFile::Parsed(const std::filesystem::path& path, std::string bytes) {
  std::shared_ptr<DbfFile> file(new DbfFile());
  file->path_ = path;
  file->storage_ = std::make_shared<const std::string>(std::move(bytes));
  file->bytes_ = *file->storage_;
  file->Parse();
  return platform::FileCache::Parsed{file, file->storage_->capacity()};
}

// Parsed and checked once for each version of the file: every open of the unchanged file shares
// the result.
std::shared_ptr<const DbfFile> DbfFile::Load(const std::filesystem::path& path) {
  return LoadCached<DbfFile>(path, platform::FileForm::TableBytes,
                             [&path](std::string bytes) { return Parsed(path, std::move(bytes)); });
}

std::shared_ptr<const DbfFile> DbfFile::ReadOnce(const std::filesystem::path& path) {
  return std::static_pointer_cast<const DbfFile>(Parsed(path, ReadWholeFile(path)).value);
}

void DbfFile::Fail(const std::string& what) const {
  throw Error("Таблица " + path_.string() + " повреждена: " + what);
}

void DbfFile::Parse() {
  if (bytes_.size() < kHeaderSize + 1) Fail("файл короче заголовка");
  auto version = static_cast<uint8_t>(bytes_[0]);
  if (!IsDbaseThree(version))
    Fail("это не таблица dBASE III (байт версии " + HexByte(version) + ")");
  recordCount_ = ReadU32(bytes_, 4);
  headerLength_ = ReadU16(bytes_, 8);
  const uint32_t recordLength = ReadU16(bytes_, 10);
  if (headerLength_ < kHeaderSize + kDescriptorSize + 1 || headerLength_ > bytes_.size())
    Fail("длина заголовка " + std::to_string(headerLength_) + " не сходится с размером файла");

  std::vector<FieldDef> fields;
  int offset = 1;
  size_t at = kHeaderSize;
  for (; at + kDescriptorSize <= headerLength_; at += kDescriptorSize) {
    if (bytes_[at] == kDescriptorEnd) break;
    const char* d = bytes_.data() + at;
    FieldDef f;
    f.name.assign(d, strnlen(d, 11));
    f.type = static_cast<FieldType>(d[11]);
    auto lengthLow = static_cast<uint8_t>(d[16]);
    auto lengthHigh = static_cast<uint8_t>(d[17]);
    f.length = lengthLow;
    f.decimals = lengthHigh;
    if (f.type == FieldType::Character) {
      f.length = lengthLow + 256 * lengthHigh;  // wide character fields borrow the decimals byte
      f.decimals = 0;
    }
    if (f.name.empty()) Fail("поле без имени в описании №" + std::to_string(fields.size() + 1));
    switch (f.type) {
      case FieldType::Character:
      case FieldType::Numeric:
      case FieldType::Date:
      case FieldType::Logical:
      case FieldType::Memo:
        break;
      default:
        Fail("поле " + f.name + " неизвестного типа " + HexByte(static_cast<uint8_t>(d[11])));
    }
    if (f.length <= 0) Fail("поле " + f.name + " нулевой ширины");
    f.offset = offset;
    offset += f.length;
    fields.push_back(std::move(f));
  }
  if (fields.empty()) Fail("в заголовке нет ни одного поля");
  CheckHeaderEnd(at);
  if (static_cast<uint32_t>(offset) != recordLength)
    Fail("длина записи " + std::to_string(recordLength) +
         " в заголовке не равна сумме ширин полей (" + std::to_string(offset) + ")");

  const uint64_t needed = uint64_t{headerLength_} + uint64_t{recordCount_} * recordLength;
  if (needed > bytes_.size()) {
    const uint64_t present = (bytes_.size() - headerLength_) / recordLength;
    Fail("в заголовке " + std::to_string(recordCount_) + " записей, а в файле помещается " +
         std::to_string(present));
  }
  structure_ = Structure(std::move(fields));
  blank_.assign(recordLength, ' ');
  CheckDeletionMarks();
}

// The records begin right after the descriptors' end mark (some writers add one NUL after it). A
// header length off by a byte would shift every field of every record by that byte: account
// numbers would lose a digit.
void DbfFile::CheckHeaderEnd(size_t endMark) const {
  const bool marked = endMark < headerLength_ && bytes_[endMark] == kDescriptorEnd;
  const bool padded = headerLength_ == endMark + 2 && bytes_[endMark + 1] == '\0';
  if (!marked || (headerLength_ != endMark + 1 && !padded))
    Fail("длина заголовка " + std::to_string(headerLength_) + " не сходится с описанием полей (" +
         std::to_string(endMark + 1) + ")");
}

// Every record begins with its deletion mark; anything else there means the records do not start
// where the header says.
void DbfFile::CheckDeletionMarks() const {
  const size_t length = static_cast<size_t>(structure_.RecordLength());
  for (uint32_t r = 0; r < recordCount_; ++r) {
    const char mark = bytes_[headerLength_ + r * length];
    if (mark != ' ' && mark != '*')
      Fail("запись " + std::to_string(r + 1) + " начинается не с отметки удаления (байт " +
           HexByte(static_cast<uint8_t>(mark)) + ")");
  }
}

RecordRef DbfFile::Record(uint32_t recNo) const {
  if (recNo < 1 || recNo > recordCount_) return BlankRecord();
  const size_t length = static_cast<size_t>(structure_.RecordLength());
  const size_t at = headerLength_ + (recNo - 1) * length;
  return {&structure_, std::string_view(bytes_).substr(at, length), recNo};
}

}  // namespace xbase
