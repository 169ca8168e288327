// The program's memory of the files it reads again and again (tables, indexes, profile files):
// reading a file that has not changed on disk costs a look at its stamp instead of a read, and any
// change loads it afresh.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"

namespace platform {

// What a reader makes of a file; a file read in two forms is held once in each.
enum class FileForm { TableBytes, IndexKeys, ProfileText };

class FileCache {
 public:
  struct Statistics {
    uint64_t loads = 0;      // files read and parsed because nothing fresh was held
    uint64_t hits = 0;       // opens served from what was held
    uint64_t evictions = 0;  // entries dropped, least recently used first, to keep the budget
    size_t heldBytes = 0;
    size_t entries = 0;
  };
  // What a parse made of a file's bytes, and how much memory it holds.
  struct Parsed {
    std::shared_ptr<const void> value;
    size_t cost = 0;
  };
  using Parser = std::function<Parsed(std::string bytes)>;

  static constexpr size_t kDefaultBudget = size_t{512} << 20;
  static constexpr std::chrono::milliseconds kDefaultSettleTime{50};

  // The one every reader of the process goes through.
  static FileCache& Process();

  // The file in the given form: what an earlier load made of it while the file's stamp is the
  // same, else what `parse` makes of its bytes now. What a caller got stays valid however long
  // the caller keeps it. Nothing (a null pointer) for what is not a regular file that can be
  // read: the caller then reads it its own way, so that its error stays its own. Errors of
  // parsing reach the caller; nothing is kept then.
  template <class T>
  std::shared_ptr<const T> Load(const std::filesystem::path& path, FileForm form,
                                const Parser& parse) {
    return std::static_pointer_cast<const T>(LoadAny(path, form, parse));
  }

  // The program has just written the file: whatever was held of it, in any form, is dropped.
  void Forget(const std::filesystem::path& path);
  // Drops the least recently used entries down to the new budget; 0 holds nothing.
  void SetBudget(size_t bytes);
  // A file whose last change lies less than this before its read may change again within the
  // same tick of the file system's clock and keep its stamp, so it is not held. Files stamped in
  // whole seconds wait at least two seconds.
  void SetSettleTime(std::chrono::nanoseconds settle);
  Statistics Stats() const;
  // Whether what was read of a file with this stamp, beginning at `read`, may be trusted for as
  // long as the stamp stays the same (the settle time has passed since its last change).
  bool Settled(const FileStamp& stamp, std::chrono::system_clock::time_point read) const;

 private:
  struct Key {
    FileForm form;
    std::string path;  // canonical, so that every spelling of a file finds the same entry
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    Key key;
    FileStamp stamp;
    Parsed parsed;
  };
  using Entries = std::list<Entry>;  // most recently used first

  std::shared_ptr<const void> LoadAny(const std::filesystem::path& path, FileForm form,
                                      const Parser& parse);
  std::shared_ptr<const void> Held(const Key& key, const FileStamp& stamp);
  std::shared_ptr<const void> LoadAndKeep(const Key& key, const std::filesystem::path& path,
                                          const Parser& parse);
  void Keep(const Key& key, const FileStamp& stamp, const Parsed& parsed);
  void Drop(Entries::iterator entry);
  void EvictDownTo(size_t budget);
  std::optional<std::string> CanonicalOf(const std::filesystem::path& path);

  mutable std::mutex mutex_;
  // The canonical name of each spelling met, so that reopening does not walk its links again;
  // the stamp, taken through the spelling at every open, still decides what the entry may serve.
  std::unordered_map<std::string, std::string> canonicalOf_;
  Entries entries_;
  std::map<Key, Entries::iterator> byKey_;
  size_t budget_ = kDefaultBudget;
  std::chrono::nanoseconds settle_ = kDefaultSettleTime;
  Statistics stats_;
};

// One reader's own memory of the few files it opens again and again: what it read from each path,
// while the file keeps the stamp it had, so that reopening costs one look at the stamp and not even
// a lookup in the process's cache. Nothing is kept of a file changed within the settle time, nor
// of one that could not be read. One object serves one thread at a time.
template <class T>
class StampedCopies {
 public:
  using Loader = std::function<std::shared_ptr<const T>(const std::filesystem::path&)>;

  // What `load` gives for the path, or what it gave before while the file is unchanged.
  std::shared_ptr<const T> Get(const std::filesystem::path& path, const Loader& load) {
    const auto readStarted = std::chrono::system_clock::now();
    const std::optional<FileStamp> stamp = StampOf(path);
    for (auto copy = copies_.begin(); copy != copies_.end(); ++copy) {
      if (copy->path != path) continue;
      if (stamp && copy->stamp == *stamp) return copy->object;
      copies_.erase(copy);
      break;
    }
    std::shared_ptr<const T> object = load(path);
    if (object && stamp && FileCache::Process().Settled(*stamp, readStarted)) {
      if (copies_.size() >= kMaxCopies) copies_.erase(copies_.begin());
      copies_.push_back({path, *stamp, object});
    }
    return object;
  }
  void Clear() { copies_.clear(); }

 private:
  static constexpr size_t kMaxCopies = 8;  // a table and its indexes
  struct Copy {
    std::filesystem::path path;
    FileStamp stamp;
    std::shared_ptr<const T> object;
  };
  std::vector<Copy> copies_;
};

}  // namespace platform
