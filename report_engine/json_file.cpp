/*
 * Writes the engine's JSON files through the platform file layer and turns each platform::IoError
 * into a ReportError with the same message. Both the whole-file write and the piece-by-piece
 * writer use one file kind: text whose first non-blank character is "{". Empty or all-blank text
 * fails that test.
 */
#include "report_engine/json_file.h"

#include "platform/files.h"
#include "platform/io_error.h"
#include "report_engine/report_error.h"

namespace report {
namespace {

// Every file of the engine is one JSON object.
const platform::FileKind kEngineJson{"файл отчёта (JSON)", [](std::string_view head) {
                                       const size_t first = head.find_first_not_of(" \t\r\n");
                                       return first != std::string_view::npos && head[first] == '{';
                                     }};

}  // namespace

void WriteJsonFile(const std::string& path, const QByteArray& bytes) {
  try {
    platform::WriteFileOfKind(path, std::string_view(bytes.constData(), bytes.size()), kEngineJson);
  } catch (const platform::IoError& error) {
    throw ReportError(error.what());
  }
}

JsonFileWriter::JsonFileWriter(const std::string& path) {
  try {
    // The check against the kind runs before the new version is created, so its error comes before
    // any byte is written.
    platform::CheckReplaceable(path, kEngineJson);
    file_ = std::make_unique<platform::NewFileVersion>(path);
  } catch (const platform::IoError& error) {
    throw ReportError(error.what());
  }
}

JsonFileWriter::~JsonFileWriter() = default;

void JsonFileWriter::Append(std::string_view bytes) {
  try {
    file_->Append(bytes);
  } catch (const platform::IoError& error) {
    throw ReportError(error.what());
  }
}

void JsonFileWriter::Commit() {
  try {
    file_->Commit(false);
  } catch (const platform::IoError& error) {
    throw ReportError(error.what());
  }
}

}  // namespace report
