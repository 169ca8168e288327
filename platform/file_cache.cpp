/*
 * Keeps parsed forms of files, keyed by form and canonical path, and serves one only while the
 * file's current stamp equals the stamp it was read with. A miss reads the file, taking a stamp
 * before and after the read, then parses it. The result is kept only when that stamp is whole and
 * older than the settle time. Entries sit in a list ordered by use, with a map from each key to
 * its list node, all under one mutex. Reading and parsing run outside the lock. The costs of held
 * entries stay within the budget by dropping entries from the list's tail.
 */
#include "platform/file_cache.h"

#include <algorithm>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;
using std::chrono::nanoseconds;

constexpr int64_t kSecondNs = 1'000'000'000;
// File systems that keep whole seconds (FAT even rounds to two) leave a longer tick unnoticed.
constexpr nanoseconds kCoarseTick = std::chrono::seconds(2);

bool StampedInWholeSeconds(const FileStamp& stamp) {
  return stamp.modifiedNs % kSecondNs == 0 && stamp.changedNs % kSecondNs == 0;
}

// Spellings remembered before the memory of them starts afresh.
constexpr size_t kMaxSpellings = 4096;

}  // namespace

FileCache& FileCache::Process() {
  static FileCache cache;
  return cache;
}

std::shared_ptr<const void> FileCache::LoadAny(const fs::path& path, FileForm form,
                                               const Parser& parse) {
  const std::optional<FileStamp> stamp = StampOf(path);
  if (!stamp) return nullptr;  // a missing file, a folder or a device
  const std::optional<std::string> canonical = CanonicalOf(path);
  if (!canonical) return nullptr;
  const Key key{form, *canonical};
  if (std::shared_ptr<const void> held = Held(key, *stamp)) return held;
  return LoadAndKeep(key, path, parse);
}

std::optional<std::string> FileCache::CanonicalOf(const fs::path& path) {
  {
    std::lock_guard lock(mutex_);
    if (auto found = canonicalOf_.find(path.string()); found != canonicalOf_.end())
      return found->second;
  }
  std::error_code error;
  const fs::path canonical = fs::canonical(path, error);
  if (error) return std::nullopt;
  std::lock_guard lock(mutex_);
  if (canonicalOf_.size() >= kMaxSpellings) canonicalOf_.clear();
  canonicalOf_.emplace(path.string(), canonical.string());
  return canonical.string();
}

std::shared_ptr<const void> FileCache::Held(const Key& key, const FileStamp& stamp) {
  std::lock_guard lock(mutex_);
  auto found = byKey_.find(key);
  if (found == byKey_.end()) return nullptr;
  Entries::iterator entry = found->second;
  // A stale entry is dropped at once so that it stops taking up budget.
  if (entry->stamp != stamp) {
    Drop(entry);
    return nullptr;
  }
  // Moving a hit to the front keeps the list in order of use, so eviction from the back drops the
  // least recently used entry.
  entries_.splice(entries_.begin(), entries_, entry);
  ++stats_.hits;
  return entry->parsed.value;
}

std::shared_ptr<const void> FileCache::LoadAndKeep(const Key& key, const fs::path& path,
                                                   const Parser& parse) {
  // This time is taken before the read, so the settle check measures from the earliest moment the
  // bytes could reflect.
  const auto readStarted = std::chrono::system_clock::now();
  std::optional<StampedContents> contents = ReadWholeFileStamped(path);
  if (!contents) return nullptr;
  {
    std::lock_guard lock(mutex_);
    ++stats_.loads;
  }
  // Parsing runs without the lock. An exception leaves nothing kept, though the load is already
  // counted.
  Parsed parsed = parse(std::move(contents->bytes));
  if (contents->stamp && Settled(*contents->stamp, readStarted))
    Keep(key, *contents->stamp, parsed);
  return parsed.value;
}

bool FileCache::Settled(const FileStamp& stamp, std::chrono::system_clock::time_point read) const {
  nanoseconds settle;
  {
    std::lock_guard lock(mutex_);
    settle = settle_;
  }
  // Example: with the default 50 ms and a stamp in whole seconds, settle becomes 2 s. A file last
  // changed at 10 s and read at 11 s is returned but not kept.
  if (StampedInWholeSeconds(stamp)) settle = std::max(settle, kCoarseTick);
  const int64_t lastChange = std::max(stamp.modifiedNs, stamp.changedNs);
  const int64_t readAt = std::chrono::duration_cast<nanoseconds>(read.time_since_epoch()).count();
  return readAt >= lastChange + settle.count();
}

void FileCache::Keep(const Key& key, const FileStamp& stamp, const Parsed& parsed) {
  std::lock_guard lock(mutex_);
  // Another thread may have kept the same key since this thread missed; its entry is replaced.
  if (auto found = byKey_.find(key); found != byKey_.end()) Drop(found->second);
  if (parsed.cost > budget_) return;
  // Example: with a budget of 100, 80 held and a cost of 30, entries go from the back until at
  // most 70 remain, so the new entry fits.
  EvictDownTo(budget_ - parsed.cost);
  entries_.push_front({key, stamp, parsed});
  byKey_[key] = entries_.begin();
  stats_.heldBytes += parsed.cost;
}

void FileCache::Drop(Entries::iterator entry) {
  // The map entry is erased before the list node, because the key used for the lookup lives in
  // that node.
  stats_.heldBytes -= entry->parsed.cost;
  byKey_.erase(entry->key);
  entries_.erase(entry);
}

void FileCache::EvictDownTo(size_t budget) {
  while (!entries_.empty() && stats_.heldBytes > budget) {
    Drop(std::prev(entries_.end()));
    ++stats_.evictions;
  }
}

void FileCache::Forget(const fs::path& path) {
  std::error_code error;
  // Unlike fs::canonical, weakly_canonical also resolves a path whose file no longer exists.
  const fs::path canonical = fs::weakly_canonical(path, error);
  if (error) return;
  std::lock_guard lock(mutex_);
  for (FileForm form : {FileForm::TableBytes, FileForm::IndexKeys, FileForm::ProfileText})
    if (auto found = byKey_.find({form, canonical.string()}); found != byKey_.end())
      Drop(found->second);
}

void FileCache::SetBudget(size_t bytes) {
  std::lock_guard lock(mutex_);
  budget_ = bytes;
  EvictDownTo(budget_);
}

void FileCache::SetSettleTime(nanoseconds settle) {
  std::lock_guard lock(mutex_);
  settle_ = settle;
}

FileCache::Statistics FileCache::Stats() const {
  std::lock_guard lock(mutex_);
  Statistics stats = stats_;
  stats.entries = entries_.size();
  return stats;
}

}  // namespace platform
