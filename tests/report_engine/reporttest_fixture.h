// A small register for the preparation tests: title with the totals of the first pass, page
// header, numbered data rows shown when the amount is above zero, footer totals, summary; 10 mm
// rows on an A4 portrait page without margins.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "report_engine/preparation.h"
#include "row_link.h"

namespace reporttest {

class ListFixture {
 public:
  static constexpr double kNumberLeft = 5;
  static constexpr double kNameLeft = 30;

  explicit ListFixture(std::vector<double> amounts) {
    for (size_t i = 0; i < amounts.size(); ++i) {
      names.push_back("Сотрудник " + std::to_string(i + 1));
      this->amounts.push_back(
          common::Money::FromTenThousandths(static_cast<int64_t>(amounts[i] * report::kMoneyUnit)));
    }
    using report::BandKind;
    report::DisplayFormat money{report::FormatKind::Number, "#,##0.00"};
    tpl.name = "list";
    tpl.twoPass = true;
    tpl.categories = {{"Spis", {{"SumInHand", "0"}, {"Shown", "0"}}}};
    report::TextObject title = Text(10, 0, 150, 10, "Общая сумма: [SumInHand]");
    title.format = money;
    tpl.bands.push_back(
        MakeBand(BandKind::Title, 20, {title, Text(10, 10, 150, 10, "Операций: [Shown]")}));
    tpl.bands.push_back(
        MakeBand(BandKind::PageHeader, 10,
                 {Text(kNumberLeft, 0, 20, 10, "№"), Text(kNameLeft, 0, 100, 10, "Ф.И.О.")}));
    report::TextObject amount = Text(130, 0, 40, 10, "[InHand]");
    amount.format = money;
    report::Band row =
        MakeBand(BandKind::DataRow, 10,
                 {Text(kNumberLeft, 0, 20, 10, "[LINE#]"),
                  Text(kNameLeft, 0, 100, 10, "[DModSpis.ApTSpis.\"SURNAME\"]"), amount});
    for (auto& object : row.objects) object.frame = {true, true, true, true, 0.2};
    row.visibleIf = "bViewMan";
    tpl.bands.push_back(row);
    report::TextObject total = Text(10, 0, 150, 10, "Итого: [SUM(InHand)]");
    total.format = money;
    total.script = {"SumInHand := SUM([InHand])", "Shown := COUNT()"};
    tpl.bands.push_back(
        MakeBand(BandKind::ListFooter, 10, {total, Text(160, 0, 40, 10, "Строк: [COUNT()]")}));
    tpl.bands.push_back(MakeBand(BandKind::Summary, 20, {Text(10, 0, 100, 10, "Подпись")}));
    setup.variables = &store;
  }

  report::Band& DataRow() { return Find(report::BandKind::DataRow); }
  report::Band& Title() { return Find(report::BandKind::Title); }

  // Lays the list out over rows made from the names and amounts; the hook sets the per-row
  // variables as the program's per-employee step does.
  report::PreparedReport Prepare() {
    std::vector<Row> rows;
    for (size_t i = 0; i < names.size(); ++i) {
      rows.push_back({{"DModSpis.ApTSpis.\"SURNAME\"", report::Value::Text(names[i])},
                      {"amount", report::Value::FromMoney(amounts[i])}});
    }
    RowLink link(rows);
    link.AddMoveHook([&] {
      ++moves;
      const common::Money amount = link.Current().at("amount").AsMoney();
      store.SetMoney("InHand", std::max(amount, common::Money()));
      store.SetBoolean("bViewMan", amount > common::Money());
    });
    setup.dataLink = &link;
    report::PreparedReport prepared = report::PrepareReport(tpl, setup);
    setup.dataLink = nullptr;
    return prepared;
  }

  // The texts of one page standing at the left edge, top to bottom.
  static std::vector<std::string> Column(const report::PreparedReport& prepared, double left,
                                         size_t page = 0) {
    std::vector<std::string> texts;
    for (const auto& text : prepared.pages.at(page).texts) {
      if (text.rect.left == left) texts.push_back(text.text);
    }
    return texts;
  }

  // The texts use a no-break space between digit groups; the tests write an ordinary one.
  static bool Has(const report::PreparedReport& prepared, size_t page, const std::string& part) {
    for (const auto& text : prepared.pages.at(page).texts) {
      std::string plain = text.text;
      for (size_t at; (at = plain.find("\xC2\xA0")) != std::string::npos;)
        plain.replace(at, 2, " ");
      if (plain.find(part) != std::string::npos) return true;
    }
    return false;
  }

  report::Template tpl;
  report::PrepareSetup setup;
  report::VariableStore store;
  std::vector<std::string> names;
  std::vector<common::Money> amounts;
  int moves = 0;

 private:
  report::Band& Find(report::BandKind kind) {
    return *std::find_if(tpl.bands.begin(), tpl.bands.end(),
                         [&](const report::Band& band) { return band.kind == kind; });
  }
};

}  // namespace reporttest
