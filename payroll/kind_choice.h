// The choice of a group of kinds (SelectKodYder), apart from its window: the kinds of
// SPR_YDER.DBF, which of them are chosen, and where the choice is kept (the group of kinds of the
// company settings, codes joined by ",").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "payroll/installation.h"

namespace payroll {

struct ChoosableKind {
  std::string code;  // without trailing blanks
  std::string name;
  bool chosen = false;
};

class KindChoice {
 public:
  // The kinds in record order (deleted ones left out), those of the stored group chosen.
  // Raises xbase::Error naming SPR_YDER.DBF when it cannot be read.
  static KindChoice Load(const Installation& where);

  KindChoice(std::vector<ChoosableKind> kinds, std::string companyIni)
      : kinds_(std::move(kinds)), companyIni_(std::move(companyIni)) {}

  const std::vector<ChoosableKind>& Kinds() const { return kinds_; }
  void SetChosen(size_t index, bool chosen) { kinds_.at(index).chosen = chosen; }
  // The chosen codes in list order, each once, joined by ",".
  std::string Group() const;
  // Stores the group in the company settings.
  void Save() const;

 private:
  std::vector<ChoosableKind> kinds_;
  std::string companyIni_;
};

}  // namespace payroll
