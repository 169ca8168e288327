// Writing the engine's JSON files (templates, prepared reports) whole or not at all, and never over
// a file of another kind.
#pragma once

#include <QByteArray>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class NewFileVersion;
}

namespace report {

// ReportError naming the path when the file cannot be written ("Unable to write to") or another
// kind of file stands there.
void WriteJsonFile(const std::string& path, const QByteArray& bytes);

// A large JSON file written piece by piece under a temporary name, taking the file's name only at
// Commit; the same errors as WriteJsonFile, raised where they happen.
class JsonFileWriter {
 public:
  explicit JsonFileWriter(const std::string& path);
  ~JsonFileWriter();
  JsonFileWriter(const JsonFileWriter&) = delete;
  JsonFileWriter& operator=(const JsonFileWriter&) = delete;

  void Append(std::string_view bytes);
  void Commit();

 private:
  std::unique_ptr<platform::NewFileVersion> file_;
};

}  // namespace report
