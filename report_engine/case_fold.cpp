/*
 * Upper-cases names for comparison: pure ASCII is done byte by byte, anything else through
 * QString's full Unicode mapping of the original bytes.
 */
#include "report_engine/case_fold.h"

#include <QString>

namespace report {

std::string FoldCase(std::string_view name) {
  bool ascii = true;
  std::string folded(name);
  for (char& c : folded) {
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (ascii) return folded;
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
      .toUpper()
      .toStdString();
}

}  // namespace report
