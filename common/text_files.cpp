#include "common/text_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/io_error.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace common {
namespace {

[[noreturn]] void UnableToWrite(const std::string& fileName) {
  throw platform::IoError("Unable to write to " + fileName);
}

[[noreturn]] void UnableToRead(const std::string& fileName) {
  throw platform::IoError("Unable to read " + fileName);
}

// A file that is in use by another program may refuse the first attempt; the second one counts.
template <typename Stream>
void OpenWithRetry(Stream& stream, const fs::path& path, std::ios::openmode mode) {
  for (int attempt = 0; attempt < 2 && !stream.is_open(); ++attempt) {
    stream.clear();
    stream.open(path, mode);
  }
}

void MakeWritable(const fs::path& path) {
  std::error_code error;  // a missing file is no error here
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
}

}  // namespace

bool AppendTextFile(std::string_view text, const std::string& fileName) {
  TextFileAppender file(fileName);
  file.Append(text);
  file.Close();
  return true;
}

void TextFileAppender::Append(std::string_view text) {
  if (!file_.is_open()) {
    const fs::path path = platform::ToNativePath(fileName_);
    MakeWritable(path);
    file_.open(path, std::ios::binary | std::ios::app);
    if (!file_.is_open()) UnableToWrite(fileName_);
  }
  file_.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!file_) UnableToWrite(fileName_);
}

void TextFileAppender::Close() {
  if (!file_.is_open()) return;
  file_.close();
  if (!file_) UnableToWrite(fileName_);
}

void AppendFileTo(const std::string& targetName, const std::string& sourceName) {
  std::ofstream target;
  OpenWithRetry(target, platform::ToNativePath(targetName), std::ios::binary | std::ios::app);
  if (!target.is_open()) UnableToWrite(targetName);
  const fs::path sourcePath = platform::ToNativePath(sourceName);
  std::ifstream source;
  OpenWithRetry(source, sourcePath, std::ios::binary);
  if (!source.is_open()) UnableToRead(sourceName);

  // Only what the source held when the copy began: the target may be the source itself.
  std::error_code error;
  uintmax_t remaining = fs::file_size(sourcePath, error);
  if (error) UnableToRead(sourceName);
  std::array<char, 65536> buffer;
  while (remaining > 0) {
    const auto wanted = static_cast<std::streamsize>(std::min<uintmax_t>(remaining, buffer.size()));
    source.read(buffer.data(), wanted);
    if (source.gcount() != wanted) UnableToRead(sourceName);
    target.write(buffer.data(), wanted);
    target.flush();
    if (!target) UnableToWrite(targetName);
    remaining -= static_cast<uintmax_t>(wanted);
  }
}

bool CopyFileOver(const std::string& sourceName, const std::string& targetName) noexcept {
  try {
    std::error_code error;
    return fs::copy_file(platform::ToNativePath(sourceName), platform::ToNativePath(targetName),
                         fs::copy_options::overwrite_existing, error) &&
           !error;
  } catch (...) {
    return false;
  }
}

}  // namespace common
