// Clipper index files (NTX): reading a whole B-tree into key order, seeking a key prefix, and
// writing a new tree from sorted keys.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

// Keys of one size stored end to end, with the record number of each.
class KeyList {
 public:
  explicit KeyList(int keySize = 0) : keySize_(keySize) {}

  int KeySize() const { return keySize_; }
  size_t Size() const { return recNos_.size(); }
  std::string_view Key(size_t i) const {
    return std::string_view(keys_).substr(i * static_cast<size_t>(keySize_), keySize_);
  }
  uint32_t RecNo(size_t i) const { return recNos_[i]; }
  // The smallest and the largest record number among the keys; both 0 when there are none.
  uint32_t LowestRecNo() const { return lowestRecNo_; }
  uint32_t HighestRecNo() const { return highestRecNo_; }

  void Reserve(size_t n);
  void Add(std::string_view key, uint32_t recNo);  // key of exactly KeySize() bytes

 private:
  int keySize_;
  std::string keys_;
  std::vector<uint32_t> recNos_;
  uint32_t lowestRecNo_ = 0;
  uint32_t highestRecNo_ = 0;
};

struct NtxHeader {
  std::string expression;  // the key expression, as text of the program (UTF-8)
  int keySize = 0;
  int keyDecimals = 0;
  bool unique = false;
  bool descending = false;
  bool hasCondition = false;
  uint32_t rootOffset = 0;
};

class NtxIndex {
 public:
  // Reads and checks the whole tree; a reopen of an unchanged file shares the keys read before.
  // Raises Error naming the file when it is not an NTX file or a page lies outside the file,
  // points back into the tree, or holds an impossible count.
  static std::shared_ptr<const NtxIndex> Load(const std::filesystem::path& path);

  const NtxHeader& Header() const { return header_; }
  const KeyList& Keys() const { return keys_; }

  // The first position in key order whose key begins with `prefix` (bytes in the table's code
  // page; only as many bytes as the prefix has are compared, at most the key size), or
  // Keys().Size() when there is none.
  size_t FindFirst(std::string_view prefix) const;

 private:
  NtxIndex() = default;
  void Parse(std::string_view bytes);
  [[noreturn]] void Fail(const std::string& what) const;

  std::filesystem::path path_;  // as the reading that parsed it spelled it, for its errors
  NtxHeader header_;
  KeyList keys_;
  bool ascending_ = true;  // keys really stand in ascending byte order, so a seek may bisect
};

// Writes an NTX file holding `keys`, which must already stand in key order. The file is written
// under a temporary name and renamed into place, so a failure never leaves a half-written index.
void WriteNtxFile(const std::filesystem::path& path, const NtxHeader& header, const KeyList& keys);

}  // namespace xbase
