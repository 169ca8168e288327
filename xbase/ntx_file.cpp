/*
 * Reads and writes Clipper NTX B-trees. Parse checks the 1024-byte header page, walks the tree in
 * key order with an explicit stack, and flattens every key with its record number into one
 * KeyList. FindFirst searches that list, bisecting only while the keys have proved ascending.
 * WriteNtxFile goes the other way: TreeWriter splits a sorted KeyList into pages level by level
 * and writes the header last, once the root offset is known.
 */
#include "xbase/ntx_file.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"
#include "platform/file_cache.h"
#include "xbase/binary.h"
#include "xbase/dbf_file.h"
#include "xbase/error.h"

namespace xbase {
namespace {

// Page 0 is the header and tree pages follow in 1024-byte steps; the expression text fills a
// 256-byte field, and the unique, descending and condition fields come after it.
constexpr size_t kPageSize = 1024;
constexpr size_t kExpressionAt = 22;
constexpr size_t kExpressionSize = 256;
constexpr size_t kUniqueAt = 278;
constexpr size_t kDescendingAt = 280;
constexpr size_t kConditionAt = 282;
constexpr uint16_t kSignature = 0x0006;
constexpr uint16_t kOldSignature = 0x0003;
constexpr uint16_t kConditionFlag = 0x0001;
constexpr int kMaxKeySize = 256;

// Keys per page as Clipper lays them out: as many items with their offset slots as fit after the
// count, less one for the rightmost child's item, kept even above two.
int MaxKeysPerPage(int keySize) {
  // For a key of 10: 1022 / 20 = 51, less one is 50. For a key of 8: 1022 / 18 = 56, less one is
  // 55, made even 54. For a key of 256: 1022 / 266 = 3, less one is 2, which is kept.
  int maxKeys = static_cast<int>((kPageSize - 2) / static_cast<size_t>(keySize + 10)) - 1;
  if (maxKeys > 2 && maxKeys % 2 != 0) --maxKeys;
  return maxKeys;
}

std::string CText(std::string_view bytes, size_t at, size_t size) {
  std::string_view field = bytes.substr(at, size);
  return std::string(field.substr(0, std::min(field.find('\0'), field.size())));
}

}  // namespace

void KeyList::Reserve(size_t n) {
  keys_.reserve(n * static_cast<size_t>(keySize_));
  recNos_.reserve(n);
}

// The lowest starts from the first key added, since its initial 0 would otherwise stay the
// minimum; a shorter key is padded with blanks and a longer one cut.
void KeyList::Add(std::string_view key, uint32_t recNo) {
  lowestRecNo_ = recNos_.empty() ? recNo : std::min(lowestRecNo_, recNo);
  highestRecNo_ = std::max(highestRecNo_, recNo);
  keys_.append(key.substr(0, keySize_));
  keys_.append(static_cast<size_t>(keySize_) - std::min<size_t>(key.size(), keySize_), ' ');
  recNos_.push_back(recNo);
}

std::shared_ptr<const NtxIndex> NtxIndex::Load(const std::filesystem::path& path) {
  return LoadCached<NtxIndex>(path, platform::FileForm::IndexKeys, [&path](std::string bytes) {
    std::shared_ptr<NtxIndex> index(new NtxIndex());
    index->path_ = path;
    index->Parse(bytes);
    const KeyList& keys = index->Keys();
    const size_t cost = sizeof(NtxIndex) + index->header_.expression.size() +
                        keys.Size() * (static_cast<size_t>(keys.KeySize()) + sizeof(uint32_t));
    return platform::FileCache::Parsed{index, cost};
  });
}

void NtxIndex::Fail(const std::string& what) const {
  throw Error("Индексный файл " + path_.string() + " повреждён: " + what);
}

void NtxIndex::Parse(std::string_view bytes) {
  if (bytes.size() < kPageSize) Fail("файл короче заголовка");
  const uint16_t signature = ReadU16(bytes, 0);
  if (signature != kSignature && signature != (kSignature | kConditionFlag) &&
      signature != kOldSignature)
    Fail("это не индекс NTX (сигнатура " + std::to_string(signature) + ")");
  header_.rootOffset = ReadU32(bytes, 4);
  const int itemSize = ReadU16(bytes, 12);
  header_.keySize = ReadU16(bytes, 14);
  header_.keyDecimals = ReadU16(bytes, 16);
  const int maxKeys = ReadU16(bytes, 18);
  header_.expression = platform::Cp866ToUtf8(CText(bytes, kExpressionAt, kExpressionSize));
  header_.unique = bytes[kUniqueAt] != 0;
  header_.descending = bytes[kDescendingAt] != 0;
  header_.hasCondition = (signature & kConditionFlag) && signature != kOldSignature &&
                         !CText(bytes, kConditionAt, kExpressionSize).empty();

  const int keySize = header_.keySize;
  if (keySize < 1 || keySize > kMaxKeySize) Fail("размер ключа " + std::to_string(keySize));
  // Each item is a 4-byte child page offset, then a 4-byte record number, then the key, as the
  // walk below reads them.
  if (itemSize != keySize + 8) Fail("размер элемента не равен размеру ключа + 8");
  // The offset slots end after the 2-byte count and maxKeys + 1 two-byte slots, e.g. 104 for 50
  // keys; every item must lie after them and inside the page.
  const size_t slotsEnd = 2 + 2 * static_cast<size_t>(maxKeys + 1);
  if (maxKeys < 1 || slotsEnd + static_cast<size_t>(itemSize) > kPageSize)
    Fail("число ключей на странице " + std::to_string(maxKeys));

  const size_t pages = bytes.size() / kPageSize;
  auto checkPage = [&](uint32_t offset, const char* what) {
    // Offset 0 is the header page, so it can never be a tree page; any other offset must fall on a
    // page boundary inside the file.
    if (offset % kPageSize != 0 || offset == 0 || offset / kPageSize >= pages)
      Fail(std::string(what) + " указывает за пределы файла (смещение " + std::to_string(offset) +
           ")");
  };
  checkPage(header_.rootOffset, "корень дерева");

  keys_ = KeyList(keySize);
  // A page reached a second time, as in a cycle, fails here instead of looping or repeating its
  // keys.
  std::vector<bool> visited(pages, false);
  // An explicit stack walks the tree in order, so a deep or looping tree cannot exhaust the
  // call stack. A page's states are 2i (visit child i) and 2i + 1 (take key i), i = 0 … count.
  struct Step {
    uint32_t page;
    int count;
    int state;
  };
  std::vector<Step> path;
  auto enter = [&](uint32_t offset) {
    size_t number = offset / kPageSize;
    if (visited[number])
      Fail("страница " + std::to_string(offset) + " встречается в дереве дважды");
    visited[number] = true;
    int count = ReadU16(bytes, offset);
    if (count > maxKeys) Fail("на странице " + std::to_string(offset) + " ключей больше предела");
    path.push_back({offset, count, 0});
  };
  auto item = [&](uint32_t page, int slot) {
    size_t at = ReadU16(bytes, page + 2 + 2 * static_cast<size_t>(slot));
    if (at < slotsEnd || at + static_cast<size_t>(itemSize) > kPageSize)
      Fail("элемент " + std::to_string(slot) + " страницы " + std::to_string(page) +
           " лежит вне страницы");
    return bytes.substr(page + at, static_cast<size_t>(itemSize));
  };

  enter(header_.rootOffset);
  while (!path.empty()) {
    Step& step = path.back();
    // For a page with 2 keys the states run 0 to 4 (child 0, key 0, child 1, key 1, child 2);
    // state 5 leaves the page.
    if (step.state > 2 * step.count) {
      path.pop_back();
      continue;
    }
    const int slot = step.state / 2;
    const bool childTurn = step.state % 2 == 0;
    // The state advances before enter is called, because enter's push_back may move the vector and
    // leave `step` dangling.
    ++step.state;
    std::string_view entry = item(step.page, slot);
    if (!childTurn) {
      keys_.Add(entry.substr(8), ReadU32(entry, 4));
      continue;
    }
    const uint32_t child = ReadU32(entry, 0);
    if (child == 0) continue;
    checkPage(child, "ссылка на страницу");
    enter(child);
  }

  ascending_ = !header_.descending;
  // A descending index, or any pair of keys out of byte order, turns off bisection; FindFirst then
  // scans linearly.
  for (size_t i = 1; ascending_ && i < keys_.Size(); ++i)
    ascending_ = keys_.Key(i - 1) <= keys_.Key(i);
}

// Bisects for the first key whose leading prefix.size() bytes are not below the prefix; the heads
// of ascending keys are ascending too. Keys AB, AC, BA with prefix A give heads A, A, B and
// position 0.
size_t NtxIndex::FindFirst(std::string_view prefix) const {
  prefix = prefix.substr(0, static_cast<size_t>(header_.keySize));
  const size_t n = keys_.Size();
  auto head = [&](size_t i) { return keys_.Key(i).substr(0, prefix.size()); };
  if (!ascending_) {
    for (size_t i = 0; i < n; ++i)
      if (head(i) == prefix) return i;
    return n;
  }
  size_t lo = 0, hi = n;
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (head(mid) < prefix)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < n && head(lo) == prefix ? lo : n;
}

namespace {

// Lays out the pages of a balanced tree level by level, leaves first, so the root comes last.
class TreeWriter {
 public:
  // Page 0 of the output is reserved as zero bytes and is filled by WriteHeader once the root
  // offset is known, so the first tree page starts at 1024.
  TreeWriter(const NtxHeader& header, const KeyList& keys)
      : keys_(keys),
        keySize_(header.keySize),
        itemSize_(header.keySize + 8),
        maxKeys_(MaxKeysPerPage(header.keySize)) {
    out_.assign(kPageSize, '\0');
  }

  // Each pass groups a level into pages and lifts the key between neighbouring pages to the level
  // above, until one page holds the rest. With maxKeys 2 and 7 keys: leaves of 2, 2 and 1 keys,
  // items 2 and 5 go up, and the root holds those two.
  std::string Build(const NtxHeader& header) {
    std::vector<uint32_t> items(keys_.Size());
    for (size_t i = 0; i < items.size(); ++i) items[i] = static_cast<uint32_t>(i);
    std::vector<uint32_t> children;  // empty: the level is the leaves
    while (items.size() > static_cast<size_t>(maxKeys_)) {
      const size_t n = items.size();
      const size_t pages = (n + 1 + maxKeys_) / (maxKeys_ + 1);  // ceil((n + 1) / (max + 1))
      // pages - 1 keys go up as separators; the rest are shared evenly, with the first pages
      // taking one extra.
      const size_t inPages = n - (pages - 1);
      std::vector<uint32_t> upItems, upChildren;
      size_t next = 0, nextChild = 0;
      for (size_t p = 0; p < pages; ++p) {
        const size_t count = inPages / pages + (p < inPages % pages ? 1 : 0);
        upChildren.push_back(WritePage(items, children, next, count, nextChild));
        next += count;
        nextChild += count + 1;
        if (p + 1 < pages) upItems.push_back(items[next++]);  // the separator goes up a level
      }
      items = std::move(upItems);
      children = std::move(upChildren);
    }
    const uint32_t root = WritePage(items, children, 0, items.size(), 0);
    WriteHeader(header, root);
    return std::move(out_);
  }

 private:
  // Writes items[first, first + count) as one page whose children (none on a leaf level) are
  // children[firstChild, firstChild + count]: the last is the subtree right of the last key.
  uint32_t WritePage(const std::vector<uint32_t>& items, const std::vector<uint32_t>& children,
                     size_t first, size_t count, size_t firstChild) {
    const auto offset = static_cast<uint32_t>(out_.size());
    std::string page(kPageSize, '\0');
    WriteU16(page, 0, static_cast<uint16_t>(count));
    const size_t base = 2 + 2 * static_cast<size_t>(maxKeys_ + 1);
    // Every one of the maxKeys + 1 slots gets its fixed item offset, used or not; MaxKeysPerPage
    // keeps the last item inside the page.
    for (int slot = 0; slot <= maxKeys_; ++slot) {
      const size_t at = base + static_cast<size_t>(slot) * static_cast<size_t>(itemSize_);
      WriteU16(page, 2 + 2 * static_cast<size_t>(slot), static_cast<uint16_t>(at));
      if (static_cast<size_t>(slot) > count) continue;
      if (!children.empty()) WriteU32(page, at, children[firstChild + static_cast<size_t>(slot)]);
      if (static_cast<size_t>(slot) == count) continue;
      const uint32_t entry = items[first + static_cast<size_t>(slot)];
      WriteU32(page, at + 4, keys_.RecNo(entry));
      std::string_view key = keys_.Key(entry);
      std::copy(key.begin(), key.end(), page.begin() + static_cast<std::ptrdiff_t>(at + 8));
    }
    out_ += page;
    return offset;
  }

  // Writes the fields Parse reads back; the descending and condition bytes stay zero, so a written
  // index reads back ascending and without a condition.
  void WriteHeader(const NtxHeader& header, uint32_t root) {
    WriteU16(out_, 0, kSignature);
    WriteU16(out_, 2, 1);
    WriteU32(out_, 4, root);
    WriteU32(out_, 8, 0);
    WriteU16(out_, 12, static_cast<uint16_t>(itemSize_));
    WriteU16(out_, 14, static_cast<uint16_t>(keySize_));
    WriteU16(out_, 16, static_cast<uint16_t>(header.keyDecimals));
    WriteU16(out_, 18, static_cast<uint16_t>(maxKeys_));
    WriteU16(out_, 20, static_cast<uint16_t>(maxKeys_ / 2));
    std::string expression =
        platform::Utf8ToCp866(header.expression).substr(0, kExpressionSize - 1);
    std::copy(expression.begin(), expression.end(), out_.begin() + kExpressionAt);
    out_[kUniqueAt] = header.unique ? 1 : 0;
  }

  const KeyList& keys_;
  int keySize_;
  int itemSize_;
  int maxKeys_;
  std::string out_;
};

}  // namespace

void WriteNtxFile(const std::filesystem::path& path, const NtxHeader& header, const KeyList& keys) {
  if (header.keySize < 1 || header.keySize > kMaxKeySize)
    throw Error("Нельзя создать индекс " + path.string() + ": размер ключа " +
                std::to_string(header.keySize));
  // Page offsets are 32-bit; even at two keys a page this allows millions of records.
  if (keys.Size() >= (uint64_t{1} << 32) / kPageSize)
    throw Error("Нельзя создать индекс " + path.string() + ": слишком много ключей");
  WriteWholeFile(path, TreeWriter(header, keys).Build(header));
}

}  // namespace xbase
