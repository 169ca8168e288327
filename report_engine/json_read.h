// Strict reading of the engine's JSON documents (templates, prepared reports): every key is known,
// every value of its type, and a failure says where in the document it is.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <initializer_list>
#include <string>

namespace report {

class JsonReader {
 public:
  // where: the place of the object in the document, for the messages ("bands[2].objects[0]").
  JsonReader(QJsonObject object, std::string where);

  // Raises a ReportError when the object has a key not in the list.
  void AllowOnly(std::initializer_list<const char*> keys) const;

  double Number(const char* key) const;
  double Number(const char* key, double fallback) const;
  int Integer(const char* key) const;
  std::string Text(const char* key) const;
  std::string Text(const char* key, const std::string& fallback) const;
  bool Flag(const char* key, bool fallback) const;
  bool Has(const char* key) const { return object_.contains(key); }
  bool IsText(const char* key) const { return object_.value(key).isString(); }
  JsonReader Object(const char* key) const;
  QJsonArray Array(const char* key) const;  // an empty array when missing
  // The element of an array that must be an object.
  JsonReader Element(const QJsonArray& array, const char* key, qsizetype index) const;
  std::string Where(const char* key) const;
  [[noreturn]] void Fail(const char* key, const std::string& what) const;

 private:
  QJsonValue Required(const char* key) const;
  QJsonObject object_;
  std::string where_;
};

}  // namespace report
