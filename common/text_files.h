// Appending and copying the working files of the exchange file procedure. The routines move bytes
// exactly as given (the callers pass windows-1251 text); file names are program-side paths (see
// platform/paths.h). Each file gets its new contents as a whole: they are written under a temporary
// name beside it and take its name when complete, so a failure or a killed run leaves the old file
// or none, never a cut one, and a link of the file's name is replaced, never written through.
// Failures raise platform::IoError naming the file, except in CopyFileOver.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace common {

// Appends the text with no line end of its own, creating the file when missing (an empty text then
// leaves an empty file). A read-only file gets its text too. True once written.
bool AppendTextFile(std::string_view text, const std::string& fileName);

// Appends many texts to one file, as AppendTextFile would one by one: the first Append starts the
// file's new version. Close gives the file its new contents and must be called for the texts to
// count; IoError naming the file when it cannot.
class TextFileAppender {
 public:
  explicit TextFileAppender(std::string fileName);
  ~TextFileAppender();
  void Append(std::string_view text);
  void Close();

 private:
  std::string fileName_;
  std::unique_ptr<platform::NewFileVersion> file_;
};

// Appends all of the source file to the target file, which is created when missing. A file appended
// to itself is doubled once, not endlessly.
void AppendFileTo(const std::string& targetName, const std::string& sourceName);

// Copies the source over the target; false on any failure, never an error. `durable`: on the disk
// before it takes the target's name.
bool CopyFileOver(const std::string& sourceName, const std::string& targetName,
                  bool durable = false) noexcept;

}  // namespace common
