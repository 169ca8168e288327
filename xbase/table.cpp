/*
 * Keeps one open DBF table with a current position, walked either in record order or through the
 * controlling index's flat key list. order_ 0 means record order; otherwise it is a 1-based
 * position in indexes_, with orderPos_ the place in that key list. Every move ends in
 * SettleForward, Seek or SetEof, which skip deleted records (unless shown) and records the filter
 * rejects. Most calls raise Error until Open succeeds.
 */
#include "xbase/table.h"

#include <algorithm>
#include <numeric>

#include "platform/codepage.h"
#include "xbase/error.h"
#include "xbase/field_value.h"
#include "xbase/index_check.h"
#include "xbase/index_key.h"

namespace xbase {

Table::Table() = default;
Table::~Table() = default;

void Table::RequireOpen(const char* operation) const {
  if (!file_) throw Error(std::string("Таблица не открыта: ") + operation);
}

const std::filesystem::path& Table::Path() const {
  RequireOpen("имя файла");
  return path_;
}

const Structure& Table::Fields() const {
  RequireOpen("структура");
  return file_->Fields();
}

uint32_t Table::RecordCount() const {
  return file_ ? file_->RecordCount() : 0;
}

// The stamp is taken before the load, so a change made while loading still differs from it when
// ConfirmUnchanged looks again.
void Table::Open(const std::filesystem::path& path) {
  Close();
  openedStamp_ = platform::StampOf(path);
  file_ = lastFiles_.Get(path, DbfFile::Load);
  path_ = path;
  First();
}

bool Table::UnchangedOnDisk() const {
  return openedStamp_ && platform::StampOf(path_) == openedStamp_;
}

void Table::ConfirmUnchanged() const {
  RequireOpen("проверка файла");
  if (UnchangedOnDisk()) return;
  throw Error("Таблица " + path_.string() +
              " изменилась во время расчёта; запустите расчёт заново");
}

void Table::Close() {
  openedStamp_.reset();
  indexes_.clear();
  order_ = 0;
  filter_.reset();
  filterText_.clear();
  file_.reset();
  recNo_ = 0;
  eof_ = true;
}

// Checks that every record number lies in the table and that an index of every record holds one
// key per record, then adds it. Only the first index opened becomes controlling, and only then is
// it matched against the table.
void Table::OpenIndex(const std::filesystem::path& path) {
  RequireOpen("открытие индекса");
  std::shared_ptr<const NtxIndex> index = lastIndexes_.Get(path, NtxIndex::Load);
  const KeyList& keys = index->Keys();
  const uint32_t records = file_->RecordCount();
  // The extremes keep a reopen of a large index cheap; only a stray record costs the walk that
  // names it.
  const bool stray = keys.Size() > 0 && (keys.LowestRecNo() < 1 || keys.HighestRecNo() > records);
  for (size_t i = 0; stray && i < keys.Size(); ++i) {
    if (keys.RecNo(i) < 1 || keys.RecNo(i) > records)
      throw Error("Индексный файл " + path.string() + " ссылается на запись " +
                  std::to_string(keys.RecNo(i)) + ", а в таблице " + path_.string() + " их " +
                  std::to_string(records));
  }
  // An index without a condition holds every record; fewer keys mean records were added while it
  // was not kept up to date, and a walk in its order would silently leave them out.
  const NtxHeader& header = index->Header();
  if (!header.unique && !header.hasCondition && keys.Size() != records)
    throw Error("Индексный файл " + path.string() + " не соответствует таблице " + path_.string() +
                ": в нём " + std::to_string(keys.Size()) + " ключей на " + std::to_string(records) +
                " записей, его нужно перестроить");
  indexes_.push_back({std::move(index), path, {}});
  if (order_ != 0) return;
  order_ = 1;
  try {
    ConfirmControllingIndex();
  } catch (...) {
    indexes_.pop_back();
    order_ = 0;
    throw;
  }
}

void Table::ConfirmControllingIndex() {
  if (order_ == 0) return;
  const OpenIndexFile& open = indexes_[static_cast<size_t>(order_ - 1)];
  ConfirmIndexMatchesTable(open.index, open.path, *file_, path_);
}

// A static empty string gives record order a reference that stays valid.
const std::string& Table::OrderKeyExpression() const {
  static const std::string kNone;
  return order_ == 0 ? kNone : indexes_[static_cast<size_t>(order_ - 1)].index->Header().expression;
}

void Table::CloseIndexes() {
  indexes_.clear();
  order_ = 0;
}

// 0 returns to record order; a failed check restores the previous order before the error passes
// on.
void Table::SetOrder(int order) {
  RequireOpen("выбор порядка");
  if (order < 0 || order > static_cast<int>(indexes_.size()))
    throw Error("Таблица " + path_.string() + ": нет индекса с номером " + std::to_string(order));
  const int before = order_;
  order_ = order;
  try {
    ConfirmControllingIndex();
  } catch (...) {
    order_ = before;
    throw;
  }
  First();
}

void Table::CreateIndex(const std::filesystem::path& path, std::string_view keyExpression,
                        bool unique) {
  RequireOpen("создание индекса");
  Expression key = Expression::Compile(keyExpression, file_->Fields());
  // The blank record fixes the key width; every record, deleted ones too, then gets a key of that
  // width.
  const KeyShape shape = KeyShapeOf(key.Evaluate(file_->BlankRecord()));
  if (shape.size < 1 || shape.size > 256)
    throw Error("Нельзя создать индекс " + path.string() + " по выражению \"" +
                std::string(keyExpression) + "\": ширина ключа " + std::to_string(shape.size));

  const uint32_t records = file_->RecordCount();
  KeyList all(shape.size);
  all.Reserve(records);
  for (uint32_t r = 1; r <= records; ++r)
    all.Add(KeyBytes(key.Evaluate(file_->Record(r)), shape), r);

  // Equal keys keep ascending record order; a unique index keeps the first record of each key,
  // deleted or not, as Clipper does.
  std::vector<uint32_t> order(records);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&all](uint32_t a, uint32_t b) { return all.Key(a) < all.Key(b); });
  KeyList sorted(shape.size);
  sorted.Reserve(records);
  for (uint32_t i : order) {
    // Equal keys are adjacent after sorting, so comparing with the last kept key is enough; the
    // stable sort makes the kept one the lowest record number.
    if (unique && sorted.Size() > 0 && sorted.Key(sorted.Size() - 1) == all.Key(i)) continue;
    sorted.Add(all.Key(i), all.RecNo(i));
  }

  NtxHeader header;
  header.expression = std::string(keyExpression);
  header.keySize = shape.size;
  header.keyDecimals = shape.decimals;
  header.unique = unique;
  WriteNtxFile(path, header, sorted);
  // Reading the written file back puts it through OpenIndex's checks; the new index then becomes
  // controlling even when another one already was.
  OpenIndex(path);
  order_ = static_cast<int>(indexes_.size());
  First();
}

const KeyList* Table::ControllingKeys() const {
  return order_ == 0 ? nullptr : &indexes_[static_cast<size_t>(order_ - 1)].index->Keys();
}

bool Table::Visible(const RecordRef& record) const {
  if (record.Deleted() && !deletedVisible_) return false;
  return !filter_ || filter_->Evaluate(record).logical;
}

// recNo_ one past the last record makes Current read the blank record, and orderPos_ is set past
// the last key.
void Table::SetEof() {
  eof_ = true;
  recNo_ = file_ ? file_->RecordCount() + 1 : 0;
  const KeyList* keys = ControllingKeys();
  orderPos_ = keys ? keys->Size() : 0;
}

// Moves forward from the current position to the first visible record, taking recNo_ from the key
// list in index order, or else ends at end of file.
void Table::SettleForward() {
  if (const KeyList* keys = ControllingKeys()) {
    for (; orderPos_ < keys->Size(); ++orderPos_) {
      RecordRef record = file_->Record(keys->RecNo(orderPos_));
      if (Visible(record)) {
        recNo_ = record.recNo;
        eof_ = false;
        return;
      }
    }
  } else {
    for (; recNo_ <= file_->RecordCount(); ++recNo_) {
      if (Visible(file_->Record(recNo_))) {
        eof_ = false;
        return;
      }
    }
  }
  SetEof();
}

void Table::First() {
  if (!file_) return;
  recNo_ = 1;
  orderPos_ = 0;
  SettleForward();
}

void Table::Next() {
  if (!file_ || eof_) return;
  if (ControllingKeys())
    ++orderPos_;
  else
    ++recNo_;
  SettleForward();
}

// Built once per open index, on first use, mapping record number to key position; a record without
// a key gets keys.Size(). A unique index over 3 records keeping records 3 and 1 maps 3 to 0, 1 to
// 1 and 2 to 2, so Next from record 2 ends the walk.
size_t Table::OrderPositionOf(uint32_t recNo) {
  OpenIndexFile& open = indexes_[static_cast<size_t>(order_ - 1)];
  const KeyList& keys = open.index->Keys();
  if (open.positionOfRecord.empty()) {
    // A unique index lacks some records; they have no place in its order.
    open.positionOfRecord.assign(file_->RecordCount() + 1, static_cast<uint32_t>(keys.Size()));
    for (size_t i = 0; i < keys.Size(); ++i)
      open.positionOfRecord[keys.RecNo(i)] = static_cast<uint32_t>(i);
  }
  return open.positionOfRecord[recNo];
}

// A record out of range goes to end of file; a record in range becomes current even when it is
// deleted or filtered out.
void Table::GoTo(uint32_t recNo) {
  RequireOpen("переход к записи");
  if (recNo < 1 || recNo > file_->RecordCount()) {
    SetEof();
    return;
  }
  recNo_ = recNo;
  eof_ = false;
  if (ControllingKeys()) orderPos_ = OrderPositionOf(recNo);
}

// Compares in the index's bytes: the key is converted to CP866 and cut to the key size, matches
// are tried from FindFirst onward, and the first visible one becomes current. Without a
// controlling index it returns false and leaves the position; with no visible match it goes to end
// of file.
bool Table::Seek(std::string_view key) {
  RequireOpen("поиск");
  const KeyList* keys = ControllingKeys();
  if (!keys) return false;
  const NtxIndex& index = *indexes_[static_cast<size_t>(order_ - 1)].index;
  const std::string wanted = platform::Utf8ToCp866(key);
  std::string_view prefix = std::string_view(wanted).substr(
      0, std::min(wanted.size(), static_cast<size_t>(keys->KeySize())));
  for (size_t pos = index.FindFirst(prefix);
       pos < keys->Size() && keys->Key(pos).substr(0, prefix.size()) == prefix; ++pos) {
    RecordRef record = file_->Record(keys->RecNo(pos));
    if (!Visible(record)) continue;
    orderPos_ = pos;
    recNo_ = record.recNo;
    eof_ = false;
    return true;
  }
  SetEof();
  return false;
}

// Blank text removes the filter. The probe evaluation on the current record checks that the result
// is logical at run time as well as by its compiled type, before the filter is set and the walk
// restarts from First.
void Table::SetFilter(std::string_view expression) {
  RequireOpen("фильтр");
  if (Trim(expression).empty()) {
    filter_.reset();
    filterText_.clear();
    return;
  }
  Expression compiled = Expression::Compile(expression, file_->Fields());
  Value probe = compiled.Evaluate(Current());
  if (compiled.Type() != ValueType::Logical || probe.type != ValueType::Logical)
    throw Error("Фильтр \"" + std::string(expression) + "\" таблицы " + path_.string() +
                " должен быть логическим выражением, а он " + TypeName(probe.type));
  filter_.emplace(std::move(compiled));
  filterText_ = std::string(expression);
  First();
}

const std::string& Table::Filter() const {
  return filterText_;
}

// Counts in record order, whatever the position or the controlling index.
uint32_t Table::CountAdmitted() const {
  if (!file_) return 0;
  uint32_t count = 0;
  for (uint32_t r = 1; r <= file_->RecordCount(); ++r)
    if (Visible(file_->Record(r))) ++count;
  return count;
}

RecordRef Table::Current() const {
  RequireOpen("текущая запись");
  return eof_ ? file_->BlankRecord() : file_->Record(recNo_);
}

bool Table::IsDeleted() const {
  return Current().Deleted();
}

int Table::FieldIndex(std::string_view field) const {
  RequireOpen("поле");
  int index = file_->Fields().Find(field);
  if (index < 0) throw Error("В таблице " + path_.string() + " нет поля " + std::string(field));
  return index;
}

// Character fields are trimmed on the right and converted from CP866; other types are trimmed on
// both sides.
std::string Table::Text(std::string_view field) const {
  const int index = FieldIndex(field);
  std::string_view raw = Current().Raw(index);
  if (file_->Fields().Fields()[static_cast<size_t>(index)].type != FieldType::Character)
    return std::string(Trim(raw));
  return platform::Cp866ToUtf8(TrimRight(raw));
}

xbase::Date Table::DateOf(std::string_view field) const {
  return DateOfRaw(Current().Raw(FieldIndex(field)));
}

double Table::Number(std::string_view field) const {
  return NumberOf(Current().Raw(FieldIndex(field)));
}

int64_t Table::Scaled(std::string_view field, int scale) const {
  std::string_view raw = Current().Raw(FieldIndex(field));
  std::optional<int64_t> value = ScaledOf(raw, scale);
  if (!value)
    throw Error("В таблице " + path_.string() + ", запись " + std::to_string(recNo_) + ", поле " +
                std::string(field) + " не число: \"" + platform::Cp866ToUtf8(Trim(raw)) + "\"");
  return *value;
}

int64_t Table::Integer(std::string_view field) const {
  return Scaled(field, 0);
}

bool Table::Logical(std::string_view field) const {
  return LogicalOf(Current().Raw(FieldIndex(field)));
}

}  // namespace xbase
