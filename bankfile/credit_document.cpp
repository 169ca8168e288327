/*
 * Builds the salary crediting document as text lines in three pieces. The header comes from the
 * shared DocumentHeader with the crediting variant. Each employee block is read from the current
 * SPIS record and the company settings. The trailer carries the control sums, and the caller keeps
 * the count and total it passes in. Every value goes through ValueLine or Attribute, which throw
 * ControlCharacterError before a control character can reach the file.
 */
#include "bankfile/credit_document.h"

#include "bankfile/document_lines.h"
#include "bankfile/document_text.h"
#include "common/money.h"
#include "common/xml_lines.h"
#include "data/card_accounts.h"

namespace bankfile {

std::string CreditHeader(amounts::RunContext& context) {
  return DocumentHeader(context, HeaderVariant::kCrediting);
}

std::string CreditEmployee(amounts::RunContext& context, amounts::EmployeeAmounts& employeeAmounts,
                           int written, common::Money amount) {
  const xbase::Table& spis = context.tables.ApTSpis().Table();
  const settings::SettingsFile& ini = context.iniFirm;
  // An empty result from SelectCardAccount is written as kNoAccount, which the intake check
  // reports as a missing account rather than reading it as a number.
  const std::string account = data::SelectCardAccount(context.tables.ApTExtSpis(), spis, ini);
  const common::Money withheld = employeeAmounts.WritDeductionSum();

  std::string lines;
  // Numbering is one-based: the caller passes how many blocks it has written, so the first block
  // gets Нпп 1, and the intake check expects consecutive numbers from there.
  common::XmlMarkupLine(lines, "Сотрудник" + Attribute("Нпп", std::to_string(written + 1)));
  ValueLine(lines, "Фамилия", DocumentText(spis, "SURNAME"));
  ValueLine(lines, "Имя", DocumentText(spis, "NAME"));
  ValueLine(lines, "Отчество", DocumentText(spis, "PATRON"));
  ValueLine(lines, "ОтделениеБанка", DocumentSetting(ini, settings::kBankOffice));
  ValueLine(lines, "ФилиалОтделенияБанка", DocumentSetting(ini, settings::kBranchCode));
  ValueLine(lines, "ЛицевойСчет", account.empty() ? kNoAccount : std::string_view(account));
  ValueLine(lines, "Сумма", common::MoneyToStr(amount));
  ValueLine(lines, "КодВалюты", "643");
  // Zero or negative withheld sums leave the element out, which is why the crediting layout marks
  // ОбщаяСуммаУдержаний as optional.
  if (withheld > common::Money())
    ValueLine(lines, "ОбщаяСуммаУдержаний", common::MoneyToStr(withheld));
  common::XmlMarkupLine(lines, "/Сотрудник");
  return lines;
}

std::string CreditTrailer(const settings::SettingsFile& iniFirm, int count, common::Money total) {
  std::string lines;
  common::XmlMarkupLine(lines, "/ЗачислениеЗарплаты");
  ValueLine(lines, "ВидЗачисления", "01");
  ValueLine(lines, "КодВидаДохода", std::to_string(amounts::WritIncomeKind(iniFirm)));
  common::XmlMarkupLine(lines, "КонтрольныеСуммы");
  ValueLine(lines, "КоличествоЗаписей", std::to_string(count));
  ValueLine(lines, "СуммаИтого", common::MoneyToStr(total));
  common::XmlMarkupLine(lines, "/КонтрольныеСуммы");
  common::XmlMarkupLine(lines, "/СчетаПК");
  return lines;
}

}  // namespace bankfile
