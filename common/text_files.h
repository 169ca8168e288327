// Appending and copying the working files of the exchange file procedure. The routines move bytes
// exactly as given (the callers pass windows-1251 text); file names are program-side paths (see
// platform/paths.h). Failures raise platform::IoError naming the file, except in CopyFileOver.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace common {

// Appends the text with no line end of its own, creating the file when missing (an empty text then
// leaves an empty file). A read-only file is made writable first. True once written.
bool AppendTextFile(std::string_view text, const std::string& fileName);

// Appends many texts to one file kept open between them, as AppendTextFile would one by one: the
// first Append opens the file, creating it when missing. Close writes what is still held and
// must be called for the texts to count; IoError naming the file when it cannot.
class TextFileAppender {
 public:
  explicit TextFileAppender(std::string fileName) : fileName_(std::move(fileName)) {}
  void Append(std::string_view text);
  void Close();

 private:
  std::string fileName_;
  std::ofstream file_;
};

// Appends all of the source file to the target file, which is created when missing. Each file gets
// a second attempt to open. A file appended to itself is doubled once, not endlessly.
void AppendFileTo(const std::string& targetName, const std::string& sourceName);

// Copies the source over the target; false on any failure, never an error.
bool CopyFileOver(const std::string& sourceName, const std::string& targetName) noexcept;

}  // namespace common
