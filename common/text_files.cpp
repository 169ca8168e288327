/*
 * Appends to and copies files through platform::NewFileVersion. The new contents are assembled
 * apart from the file, and Commit puts them in the file's place. Continued seeds a new version
 * with what the file holds now, and AppendTextFile, TextFileAppender and AppendFileTo all build on
 * it.
 */
#include "common/text_files.h"

#include <filesystem>
#include <system_error>

#include "platform/io_error.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace common {
namespace {

// The new version of a file that begins with what the file holds now.
std::unique_ptr<platform::NewFileVersion> Continued(const std::string& fileName) {
  const fs::path path = platform::ToNativePath(fileName);
  auto file = std::make_unique<platform::NewFileVersion>(path, fileName);
  std::error_code error;
  // A missing file, or one whose existence cannot be checked, starts out empty instead of failing.
  if (fs::exists(path, error)) file->AppendContentsOf(path, fileName);
  return file;
}

}  // namespace

bool AppendTextFile(std::string_view text, const std::string& fileName) {
  TextFileAppender file(fileName);
  file.Append(text);
  file.Close();
  return true;
}

TextFileAppender::TextFileAppender(std::string fileName) : fileName_(std::move(fileName)) {}

TextFileAppender::~TextFileAppender() = default;

void TextFileAppender::Append(std::string_view text) {
  // The file is read at the first Append, not in the constructor. Close without any Append leaves
  // the file untouched.
  if (!file_) file_ = Continued(fileName_);
  file_->Append(text);
}

void TextFileAppender::Close() {
  if (!file_) return;
  // false means not durable, unlike CopyFileOver's choice.
  file_->Commit(false);
  file_.reset();
}

void AppendFileTo(const std::string& targetName, const std::string& sourceName) {
  std::unique_ptr<platform::NewFileVersion> target = Continued(targetName);
  // The source is read from its own path, which still holds the old contents, so a file appended
  // to itself doubles exactly once.
  target->AppendContentsOf(platform::ToNativePath(sourceName), sourceName);
  target->Commit(false);
}

bool CopyFileOver(const std::string& sourceName, const std::string& targetName,
                  bool durable) noexcept {
  try {
    // No Continued here: the target's old contents are not kept, only the source's bytes.
    platform::NewFileVersion target(platform::ToNativePath(targetName));
    target.AppendContentsOf(platform::ToNativePath(sourceName));
    target.Commit(durable);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace common
