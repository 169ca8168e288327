/*
 * Reads one QJsonObject with a dotted location path, and each getter checks presence and type. A
 * failure throws a ReportError of the form "<where>.<key>: <what>". Object and Element make child
 * readers with longer paths, so errors read like "pages[3].texts[0].size: out of range". Getters
 * with a fallback use it only when the key is absent; a present value of the wrong type still
 * fails.
 */
#include "report_engine/json_read.h"

#include <algorithm>
#include <cmath>

#include "report_engine/report_error.h"

namespace report {

JsonReader::JsonReader(QJsonObject object, std::string where)
    : object_(std::move(object)), where_(std::move(where)) {}

std::string JsonReader::Where(const char* key) const {
  // A reader with an empty location gives the key alone, as at the top of a document.
  return where_.empty() ? key : where_ + "." + key;
}

void JsonReader::Fail(const char* key, const std::string& what) const {
  throw ReportError(Where(key) + ": " + what);
}

void JsonReader::AllowOnly(std::initializer_list<const char*> keys) const {
  for (const QString& key : object_.keys()) {
    bool known = std::any_of(keys.begin(), keys.end(),
                             [&](const char* allowed) { return key == QLatin1String(allowed); });
    // Only the first unknown key is reported.
    if (!known) Fail(key.toUtf8().constData(), "unknown key");
  }
}

QJsonValue JsonReader::Required(const char* key) const {
  if (!object_.contains(key)) Fail(key, "missing");
  return object_.value(key);
}

double JsonReader::Number(const char* key) const {
  QJsonValue value = Required(key);
  // Non-finite values are rejected along with non-numbers.
  if (!value.isDouble() || !std::isfinite(value.toDouble())) Fail(key, "a number expected");
  return value.toDouble();
}

double JsonReader::Number(const char* key, double fallback) const {
  return object_.contains(key) ? Number(key) : fallback;
}

int JsonReader::Integer(const char* key) const {
  double number = Number(key);
  // 3.0 gives 3 and 2.5 fails. The limit of 1e9 keeps the cast to int from overflowing.
  if (number != std::floor(number) || std::fabs(number) > 1e9) Fail(key, "a whole number expected");
  return static_cast<int>(number);
}

std::string JsonReader::Text(const char* key) const {
  QJsonValue value = Required(key);
  if (!value.isString()) Fail(key, "a text expected");
  return value.toString().toStdString();
}

std::string JsonReader::Text(const char* key, const std::string& fallback) const {
  return object_.contains(key) ? Text(key) : fallback;
}

bool JsonReader::Flag(const char* key, bool fallback) const {
  if (!object_.contains(key)) return fallback;
  QJsonValue value = object_.value(key);
  if (!value.isBool()) Fail(key, "true or false expected");
  return value.toBool();
}

JsonReader JsonReader::Object(const char* key) const {
  QJsonValue value = Required(key);
  if (!value.isObject()) Fail(key, "an object expected");
  return JsonReader(value.toObject(), Where(key));
}

QJsonArray JsonReader::Array(const char* key) const {
  // Unlike the other getters, an absent key gives an empty array rather than an error, so a caller
  // that needs the key must test Has first.
  if (!object_.contains(key)) return {};
  QJsonValue value = object_.value(key);
  if (!value.isArray()) Fail(key, "an array expected");
  return value.toArray();
}

JsonReader JsonReader::Element(const QJsonArray& array, const char* key, qsizetype index) const {
  std::string place = Where(key) + "[" + std::to_string(index) + "]";
  // The error is thrown directly because the place already holds the index, which Fail would not
  // add.
  if (!array.at(index).isObject()) throw ReportError(place + ": an object expected");
  return JsonReader(array.at(index).toObject(), place);
}

}  // namespace report
