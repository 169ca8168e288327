/*
 * Checks an exchange document for the bank as it streams through an XmlTreeReader, collecting
 * findings with a line, an employee label and an element path. The body element gives the
 * document's kind, and for the opening body the first employee block decides between opening and
 * re-issue. Each Сотрудник block is read as a tree and matched against its kind's layout. Its
 * values are checked only when that layout fits. The trailer's control sums are compared with the
 * block count and kopeck total gathered along the way. CheckDocumentIn runs all this through
 * ReadXmlDocument, sorts findings by line and appends any parse error last.
 */
#include "bankfile/intake_check.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "bankfile/check_digits.h"
#include "bankfile/document_layouts.h"
#include "bankfile/document_words.h"
#include "bankfile/xml_tree_reader.h"
#include "common/text.h"

namespace bankfile {
namespace {

using Step = XmlTreeReader::Step;

// Only this kind of identity document gets the series and number form checks.
constexpr std::string_view kPassportKind = "Паспорт РФ";

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool IsDigits(std::string_view text) {
  // Empty text is not digits, so an empty BIK, amount part, Нпп or date part fails.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Quoted(std::string_view text) {
  return "«" + std::string(text) + "»";
}

// The number the digits make; they are few enough for it.
int64_t NumberOf(std::string_view digits) {
  // Callers bound the length first: at most 15 rouble digits, 10 for each account half and 4 for a
  // year. The value always fits in 64 bits.
  int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Kopecks of an amount in the two-decimal form ("1500.00", "-3.10"); nothing for another form.
std::optional<int64_t> Kopecks(std::string_view text) {
  // Trace "-3.10": the sign is dropped, the point at 1 leaves exactly two digits after it, and
  // 3*100+10 gives 310, returned as -310. "1500", "1500.5" and ".50" give nothing. More than 15
  // rouble digits are refused.
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const size_t point = text.find('.');
  if (point == std::string_view::npos || text.size() - point != 3 || point > 15)
    return std::nullopt;
  const std::string_view roubles = text.substr(0, point), kopecks = text.substr(point + 1);
  if (!IsDigits(roubles) || !IsDigits(kopecks)) return std::nullopt;
  const int64_t value = NumberOf(roubles) * 100 + NumberOf(kopecks);
  return negative ? -value : value;
}

std::string AmountText(int64_t kopecks) {
  // Works on the magnitude so the kopeck part carries no sign: -310 gives "-3.10", and 5 gives
  // "0.05".
  const int64_t whole = kopecks < 0 ? -kopecks : kopecks;
  std::string cents = std::to_string(whole % 100);
  if (cents.size() < 2) cents.insert(0, "0");
  return (kopecks < 0 ? "-" : "") + std::to_string(whole / 100) + "." + cents;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Year-month-day with hyphens, a day of the calendar.
bool IsDocumentDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
  if (!IsDigits(y) || !IsDigits(m) || !IsDigits(d)) return false;
  const auto year = static_cast<int>(NumberOf(y)), month = static_cast<int>(NumberOf(m)),
             day = static_cast<int>(NumberOf(d));
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  // February gets one more day in a leap year: 2024-02-29 passes, while 2023-02-29 and 1900-02-29
  // do not.
  return day <= kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// Latin capitals, blanks, hyphens and dots: what the card's embossing can press.
bool IsEmbossable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || c == ' ' || c == '-' || c == '.';
  });
}

// "12 34": the series of a Russian passport.
bool IsPassportSeries(std::string_view text) {
  // Exactly two digits, one blank, two digits; "1234" and "12  34" both fail.
  return text.size() == 5 && IsDigits(text.substr(0, 2)) && text[2] == ' ' &&
         IsDigits(text.substr(3, 2));
}

std::string_view ValueOf(const XmlElement& parent, std::string_view name) {
  const XmlElement* child = parent.Child(name);
  // A missing child reads as empty text, the same as an empty element.
  return child ? std::string_view(child->text) : std::string_view();
}

// Who holds each account met so far, to name him when another employee has it too: the account
// as two numbers and his label among the labels written one after another, a few bytes for each
// of hundreds of thousands of employees.
class AccountHolders {
 public:
  // The label of the account's earlier holder, or nothing when the account is new to it.
  std::optional<std::string_view> Add(const std::string& account, const std::string& employee) {
    // The caller has already checked the account as twenty digits. It is split into two halves of
    // ten so each fits an int64, keeping a small fixed-size key instead of a string.
    const Key key{NumberOf(std::string_view(account).substr(0, 10)),
                  NumberOf(std::string_view(account).substr(10))};
    // The pair holds the label's offset and length. The offset is the current end of labels_,
    // where the label is appended just below when the key is new.
    const auto [holder, added] = holders_.try_emplace(key, labels_.size(), employee.size());
    if (added) {
      labels_ += employee;
      return std::nullopt;
    }
    // A view into labels_. It stays valid only until the next Add appends, so the caller copies it
    // into the finding at once.
    return std::string_view(labels_).substr(holder->second.first, holder->second.second);
  }

 private:
  using Key = std::pair<int64_t, int64_t>;  // the first ten digits, the last ten
  struct KeyHash {
    size_t operator()(const Key& key) const {
      // Spreads the first half by a large multiplier before adding the second, so accounts
      // differing only in one half still get different values; unsigned wrap-around is defined.
      return std::hash<uint64_t>()(static_cast<uint64_t>(key.first) * 10'000'000'019u +
                                   static_cast<uint64_t>(key.second));
    }
  };
  std::unordered_map<Key, std::pair<size_t, size_t>, KeyHash> holders_;
  std::string labels_;
};

class DocumentCheck {
 public:
  // Keeps a reference to the result, which must outlive the check; Run adds the findings to it.
  DocumentCheck(const CheckOptions& options, CheckResult& result)
      : options_(options), result_(result) {}

  void Run(XmlTreeReader& reader);

 private:
  void CheckDocument(XmlTreeReader& reader);
  void Add(int line, std::string employee, std::string element, std::string text) {
    result_.findings.push_back({line, std::move(employee), std::move(element), std::move(text)});
  }
  void AddDocumentFinding(int line, std::string text) { Add(line, {}, {}, std::move(text)); }

  bool ReadBody(XmlTreeReader& reader, const XmlElement& root);
  void CheckRoot(const XmlElement& root);
  void CheckEmployee(const XmlElement& block);
  void CheckTrailer(XmlTreeReader& reader);
  // The first place where the element's content departs from its layout; true when none.
  // `path`: the element's below the block, empty for the block itself.
  bool CheckLayout(const XmlElement& element, std::span<const ElementLayout> layout,
                   const std::string& employee, std::string& path);
  bool CheckChildLayout(const XmlElement& child, const ElementLayout& layout,
                        const std::string& employee, std::string& path);

  void CheckBik(int line, const std::string& bik);
  void CheckInn(int line, const std::string& inn);
  void CheckAccount(int line, const std::string& employee, const std::string& element,
                    const std::string& account, const std::string& bik);
  void CheckEmployeeAccount(const XmlElement& block, const std::string& employee);
  void CheckAmount(const XmlElement& block, const std::string& employee);
  void CheckIdentity(const XmlElement& block, const std::string& employee);
  void CheckOpeningDates(const XmlElement& block, const std::string& employee);
  void CheckEmbossing(const XmlElement& block, const std::string& employee);
  void CheckDate(int line, const std::string& employee, const std::string& element,
                 const std::string& date, bool placeholderIsMissing);

  const CheckOptions& options_;
  CheckResult& result_;
  DocumentKind kind_ = DocumentKind::kCrediting;
  bool kindSettled_ = false;  // the opening and re-issue documents differ only in their blocks
  std::string documentBik_;   // the document's BIK when it is one
  // Every Сотрудник block counts, fitting or not, for the КоличествоЗаписей check.
  int blocks_ = 0;
  // Starts at 0, so the first block is expected to be Нпп 1.
  int previousNumber_ = 0;
  // Sums only the amounts that could be read; totalKnown_ records whether any could not.
  int64_t totalKopecks_ = 0;
  bool totalKnown_ = true;  // every amount was read
  AccountHolders holders_;
  std::string path_;  // of the element being checked, its storage kept from block to block
};

// The path of an element's child: "Улица/УлицаНазвание".
std::string ChildPath(const std::string& path, std::string_view child) {
  return path.empty() ? std::string(child) : path + "/" + std::string(child);
}

std::string EmployeeLabel(const XmlElement& block) {
  const std::string* number = block.Attribute("Нпп");
  // A missing Нпп shows as "?", and empty name parts are left out, so the label is "Нпп 3"
  // followed by whichever of the three names are present.
  std::string label = "Нпп " + (number ? *number : std::string("?"));
  for (std::string_view part : {"Фамилия", "Имя", "Отчество"}) {
    const std::string_view text = ValueOf(block, part);
    if (!text.empty()) {
      label += ' ';
      label += text;
    }
  }
  return label;
}

// The parser reads the document to its end whatever was found, so that a document that is not
// well-formed is always told.
void DocumentCheck::Run(XmlTreeReader& reader) {
  CheckDocument(reader);
  // Drains the remaining steps even when CheckDocument stopped early, so a parse error further on
  // still arrives as XmlReadError.
  while (reader.Next() != Step::kDone) {
  }
}

void DocumentCheck::CheckDocument(XmlTreeReader& reader) {
  if (reader.Next() != Step::kStart) return;  // the parser tells what it found instead
  const XmlElement root = reader.Current();
  // A wrong root ends the check here; nothing else is compared.
  if (root.name != kRootElement)
    return AddDocumentFinding(root.line, "корневой элемент " + Quoted(root.name) + ", а не " +
                                             Quoted(kRootElement) + ": это не документ для банка");
  if (ReadBody(reader, root)) CheckTrailer(reader);
}

// Finds the body, the first element of the root, which tells the document's kind, and checks the
// blocks one by one.
bool DocumentCheck::ReadBody(XmlTreeReader& reader, const XmlElement& root) {
  Step step;
  // Skips blank text between the root tag and the body; any other step ends the loop and is judged
  // below.
  while ((step = reader.Next()) == Step::kText && IsBlank(reader.Current().text)) {
  }
  const XmlElement& body = reader.Current();
  const std::string crediting(BodyElement(DocumentKind::kCrediting));
  const std::string opening(BodyElement(DocumentKind::kOpening));
  if (step != Step::kStart || (body.name != crediting && body.name != opening)) {
    AddDocumentFinding(body.line, "в " + Quoted(kRootElement) + " первым должен стоять " +
                                      Quoted(crediting) + " или " + Quoted(opening));
    return false;
  }
  kind_ = body.name == crediting ? DocumentKind::kCrediting : DocumentKind::kOpening;
  // Only the crediting body fixes the kind now; an opening body may still turn out to be a
  // re-issue, decided by the first block.
  kindSettled_ = kind_ == DocumentKind::kCrediting;
  // Copied because later reader steps replace what reader.Current() refers to.
  const std::string bodyName = body.name;
  // Runs after the kind is set. For an opening body, RootAttributes gives the same list whichever
  // of opening or re-issue it becomes.
  CheckRoot(root);
  while ((step = reader.Next()) != Step::kEnd) {
    if (step == Step::kText) {
      if (!IsBlank(reader.Current().text))
        Add(reader.Current().line, {}, bodyName, "текст вне элементов");
      continue;
    }
    // Each element is read whole, so a stray element is skipped with its children instead of their
    // being taken for blocks; it also does not count in blocks_.
    const XmlElement& block = reader.ReadTree();
    if (block.name != kEmployeeElement) {
      Add(block.line, {}, bodyName,
          Quoted(block.name) + " там, где ждали " + Quoted(kEmployeeElement));
      continue;
    }
    CheckEmployee(block);
  }
  return true;
}

void DocumentCheck::CheckRoot(const XmlElement& root) {
  for (std::string_view name : RootAttributes(kind_))
    if (root.Attribute(name) == nullptr)
      Add(root.line, {}, std::string(kRootElement), "нет атрибута " + Quoted(name));
  auto attribute = [&](std::string_view name) {
    const std::string* value = root.Attribute(name);
    return value ? *value : std::string();
  };
  const int line = root.line;
  if (const std::string* bik = root.Attribute("БИК")) {
    CheckBik(line, *bik);
    // Only a BIK that passes IsBik is kept; otherwise documentBik_ stays empty and the account key
    // checks that rely on it are skipped.
    if (IsBik(*bik)) documentBik_ = *bik;
  }
  if (root.Attribute("ИНН")) CheckInn(line, attribute("ИНН"));
  // A missing contract number reads as empty, not as the placeholder; the attribute loop above has
  // already reported it.
  if (attribute("НомерДоговора") == kNoContractNumber)
    Add(line, {}, "НомерДоговора",
        "номер договора с банком не указан (" + std::string(kNoContractNumber) + ")");
  // Only the contract date's day-0 placeholder counts as missing. The same text in the forming or
  // register date passes as a well-formed date.
  for (std::string_view name : {"ДатаФормирования", "ДатаДоговора", "ДатаРеестра"})
    if (root.Attribute(name))
      CheckDate(line, {}, std::string(name), attribute(name), name == "ДатаДоговора");
  if (const std::string* account = root.Attribute("РасчетныйСчетОрганизации")) {
    // Twenty zeros is reported as no account instead of going through the form and key checks.
    if (*account == std::string(20, '0'))
      Add(line, {}, "РасчетныйСчетОрганизации", "счёт организации не указан (двадцать нулей)");
    else
      CheckAccount(line, {}, "РасчетныйСчетОрганизации", *account, documentBik_);
  }
}

void DocumentCheck::CheckEmployee(const XmlElement& block) {
  const std::string employee = EmployeeLabel(block);
  ++blocks_;
  const std::string* numberText = block.Attribute("Нпп");
  if (numberText == nullptr) {
    Add(block.line, employee, std::string(kEmployeeElement), "нет атрибута " + Quoted("Нпп"));
  } else {
    const int expected = previousNumber_ + 1;
    // Non-digits, or nine characters or more, give -1, keeping stoi within int; for example,
    // "000000001" gives -1.
    const int number =
        IsDigits(*numberText) && numberText->size() < 9 ? std::stoi(*numberText) : -1;
    if (number != expected)
      Add(block.line, employee, std::string(kEmployeeElement),
          "Нпп " + *numberText + " там, где ждали " + std::to_string(expected));
    // The base follows what was written: Нпп 5 after 3 gives one finding, and 6 is then expected
    // next, so a gap is told once. An unreadable or zero number keeps the expected one as the
    // base.
    previousNumber_ = number > 0 ? number : expected;
  }
  // Decided once, by the first block; later blocks are checked against that kind even if they look
  // like the other.
  if (!kindSettled_) {
    // The opening document says how the account is to be opened; the re-issue document names it.
    kind_ = block.Child("ВидВклада") ? DocumentKind::kOpening : DocumentKind::kReissue;
    kindSettled_ = true;
  }
  // Cleared but not freed, so its storage is reused from block to block.
  path_.clear();
  if (!CheckLayout(block, EmployeeLayout(kind_), employee, path_)) {
    totalKnown_ = false;  // the block's amount cannot be told
    return;
  }
  // The value checks below dereference children with * because a fitting layout has shown the
  // required ones are there.
  if (kind_ != DocumentKind::kOpening) CheckEmployeeAccount(block, employee);
  if (kind_ == DocumentKind::kCrediting) CheckAmount(block, employee);
  if (kind_ == DocumentKind::kReissue) return;
  if (kind_ == DocumentKind::kOpening) {
    CheckIdentity(block, employee);
    CheckOpeningDates(block, employee);
    CheckEmbossing(block, employee);
  }
}

bool DocumentCheck::CheckLayout(const XmlElement& element, std::span<const ElementLayout> layout,
                                const std::string& employee, std::string& path) {
  // Non-blank text directly inside a group ends the check of the block with a single finding.
  if (!IsBlank(element.text)) {
    Add(element.line, employee, path.empty() ? element.name : path,
        "текст " + Quoted(element.text) + " вне элементов");
    return false;
  }
  size_t next = 0;
  const std::span<const XmlElement> children = element.Children();
  // Walks the layout and the children together. A matching child advances both, and an optional
  // miss advances only the layout. Any other mismatch is the element's one finding. For an address
  // without Район, Город fails against Район, which is skipped as optional, then matches Город.
  for (const ElementLayout& expected : layout) {
    const XmlElement* child = next < children.size() ? &children[next] : nullptr;
    if (child && child->name == expected.name) {
      if (!CheckChildLayout(*child, expected, employee, path)) return false;
      ++next;
      continue;
    }
    if (expected.optional) continue;
    // The line of the child out of place, or of the parent when its children ran out.
    const int line = child ? child->line : element.line;
    Add(line, employee, ChildPath(path, expected.name),
        child ? Quoted(child->name) + " там, где ждали " + Quoted(expected.name)
              : "нет элемента " + Quoted(expected.name));
    return false;
  }
  // Children left after the layout is used up are extra. A Корпус after Квартира is one: Корпус is
  // skipped as optional against Квартира, which then matches, leaving Корпус over.
  if (next < children.size()) {
    const XmlElement& extra = children[next];
    Add(extra.line, employee, ChildPath(path, extra.name), "лишний элемент " + Quoted(extra.name));
    return false;
  }
  return true;
}

// The path grows in place for a group's children and is made anew only for a finding: a
// document holds millions of values.
bool DocumentCheck::CheckChildLayout(const XmlElement& child, const ElementLayout& layout,
                                     const std::string& employee, std::string& path) {
  if (layout.IsGroup()) {
    // The path goes back to the parent's length whether the group fits or not; a finding has
    // already taken its own copy.
    const size_t parentLength = path.size();
    if (!path.empty()) path += '/';
    path += child.name;
    const bool fits = CheckLayout(child, layout.children, employee, path);
    path.resize(parentLength);
    return fits;
  }
  // A value may carry attributes and text, but no child elements.
  if (child.Children().empty()) return true;
  Add(child.line, employee, ChildPath(path, child.name), "в значении стоят элементы");
  return false;
}

void DocumentCheck::CheckBik(int line, const std::string& bik) {
  // The form is checked first, so the IsBik branch only ever sees nine digits.
  if (bik.size() != 9 || !IsDigits(bik))
    Add(line, {}, "БИК", "БИК " + Quoted(bik) + " не из 9 цифр");
  else if (!IsBik(bik))
    Add(line, {}, "БИК", "БИК из одних нулей");
}

void DocumentCheck::CheckInn(int line, const std::string& inn) {
  if (!IsDigits(inn) || (inn.size() != 10 && inn.size() != 12))
    Add(line, {}, "ИНН", "ИНН " + Quoted(inn) + " не из 10 или 12 цифр");
  else if (!HasInnCheckDigits(inn))
    Add(line, {}, "ИНН", "ИНН " + inn + ": неверные контрольные цифры");
}

void DocumentCheck::CheckAccount(int line, const std::string& employee, const std::string& element,
                                 const std::string& account, const std::string& bik) {
  if (!IsAccountNumber(account)) {
    Add(line, employee, element, "счёт " + Quoted(account) + " не из 20 цифр");
    return;
  }
  // Without a BIK of the right form there is nothing to check the key against; the BIK's own
  // finding says so.
  if (IsBik(bik) && !HasAccountControlKey(account, bik))
    Add(line, employee, element,
        "счёт " + account + " не сходится по контрольному ключу с БИК " + bik);
}

void DocumentCheck::CheckEmployeeAccount(const XmlElement& block, const std::string& employee) {
  const XmlElement& element = *block.Child("ЛицевойСчет");
  const std::string& account = element.text;
  if (account == kNoAccount) {
    Add(element.line, employee, "ЛицевойСчет", Quoted(kNoAccount) + " вместо номера счёта");
    return;
  }
  // A BIK given in the options takes precedence over the document's for employee accounts.
  const std::string& bik = options_.employeeBik.empty() ? documentBik_ : options_.employeeBik;
  CheckAccount(element.line, employee, "ЛицевойСчет", account, bik);
  // Only well-formed accounts are recorded, so a malformed or kNoAccount one is not also reported
  // as shared.
  if (!IsAccountNumber(account)) return;
  if (const std::optional<std::string_view> holder = holders_.Add(account, employee))
    Add(element.line, employee, "ЛицевойСчет",
        "тот же счёт " + account + ", что у " + std::string(*holder));
}

void DocumentCheck::CheckAmount(const XmlElement& block, const std::string& employee) {
  const XmlElement& sum = *block.Child("Сумма");
  const std::optional<int64_t> kopecks = Kopecks(sum.text);
  if (!kopecks) {
    totalKnown_ = false;
    Add(sum.line, employee, "Сумма",
        "сумма " + Quoted(sum.text) + " не в форме рублей с двумя знаками копеек");
  } else {
    totalKopecks_ += *kopecks;
    // An amount of zero or less is still added, so the control sum is compared with what the
    // blocks actually say.
    if (*kopecks <= 0) Add(sum.line, employee, "Сумма", "сумма " + sum.text + " не больше нуля");
  }
  if (const XmlElement* withheld = block.Child("ОбщаяСуммаУдержаний")) {
    const std::optional<int64_t> amount = Kopecks(withheld->text);
    if (!amount)
      Add(withheld->line, employee, "ОбщаяСуммаУдержаний",
          "сумма " + Quoted(withheld->text) + " не в форме рублей с двумя знаками копеек");
    else if (*amount <= 0)
      Add(withheld->line, employee, "ОбщаяСуммаУдержаний",
          "сумма " + withheld->text + " не больше нуля");
  }
}

void DocumentCheck::CheckIdentity(const XmlElement& block, const std::string& employee) {
  const XmlElement& identity = *block.Child("УдостоверениеЛичности");
  // Other kinds of document skip the series and number forms but still get the date and issuer
  // checks.
  if (ValueOf(identity, "ВидДокумента") == kPassportKind) {
    const XmlElement& series = *identity.Child("Серия");
    if (!IsPassportSeries(series.text))
      Add(series.line, employee, "УдостоверениеЛичности/Серия",
          "серия " + Quoted(series.text) + " не в форме «NN NN» паспорта РФ");
    const XmlElement& number = *identity.Child("Номер");
    if (number.text.size() != 6 || !IsDigits(number.text))
      Add(number.line, employee, "УдостоверениеЛичности/Номер",
          "номер " + Quoted(number.text) + " паспорта РФ не из шести цифр");
  }
  const XmlElement& issued = *identity.Child("ДатаВыдачи");
  // The day-0 date counts as missing for the issue date, as it does for the birth date.
  CheckDate(issued.line, employee, "УдостоверениеЛичности/ДатаВыдачи", issued.text, true);
  const XmlElement& issuer = *identity.Child("КемВыдан");
  if (IsBlank(issuer.text))
    Add(issuer.line, employee, "УдостоверениеЛичности/КемВыдан", "не указано, кем выдан документ");
}

void DocumentCheck::CheckOpeningDates(const XmlElement& block, const std::string& employee) {
  const XmlElement& born = *block.Child("ДатаРождения");
  CheckDate(born.line, employee, "ДатаРождения", born.text, true);
}

void DocumentCheck::CheckEmbossing(const XmlElement& block, const std::string& employee) {
  const XmlElement& embossed = *block.Child("ЭмбоссированныйТекст");
  for (std::string_view field : {"Поле1", "Поле2"}) {
    const std::string* text = embossed.Attribute(field);
    const std::string where = "ЭмбоссированныйТекст/" + std::string(field);
    if (text == nullptr)
      Add(embossed.line, employee, where, "нет атрибута " + Quoted(field));
    else if (!IsEmbossable(*text))
      Add(embossed.line, employee, where,
          Quoted(*text) +
              ": на карте выдавливаются только латинские заглавные буквы, пробел, дефис и точка");
  }
}

void DocumentCheck::CheckDate(int line, const std::string& employee, const std::string& element,
                              const std::string& date, bool placeholderIsMissing) {
  if (!IsDocumentDate(date))
    Add(line, employee, element, "дата " + Quoted(date) + " не в форме ГГГГ-ММ-ДД");
  else if (placeholderIsMissing && date == kNoDate)
    Add(line, employee, element, "дата не указана (" + std::string(kNoDate) + ")");
}

// The elements after the body, read whole, and the control sums against the blocks.
void DocumentCheck::CheckTrailer(XmlTreeReader& reader) {
  XmlElement trailer;
  trailer.name = std::string(kRootElement);
  Step step;
  while ((step = reader.Next()) != Step::kEnd) {
    if (step == Step::kText)
      trailer.text += reader.Current().text;
    else
      trailer.AddChild() = reader.ReadTree();
  }
  trailer.line = trailer.Children().empty() ? 0 : trailer.Children().front().line;
  // Paths in trailer findings start with the root name, giving "СчетаПК/КонтрольныеСуммы" for a
  // missing group.
  std::string path(kRootElement);
  if (!CheckLayout(trailer, TrailerLayout(kind_), {}, path)) return;
  const XmlElement& sums = *trailer.Child("КонтрольныеСуммы");
  const XmlElement& count = *sums.Child("КоличествоЗаписей");
  // Compared as text, so "05" or " 5" counts as a mismatch even when the number agrees.
  if (count.text != std::to_string(blocks_))
    Add(count.line, {}, "КонтрольныеСуммы/КоличествоЗаписей",
        Quoted(count.text) + ", а сотрудников в документе " + std::to_string(blocks_));
  const XmlElement& total = *sums.Child("СуммаИтого");
  const std::optional<int64_t> written = Kopecks(total.text);
  // The account documents carry no amounts, so their total must be zero, written as "0" or as a
  // two-decimal zero such as "0.00".
  const int64_t expected = kind_ == DocumentKind::kCrediting ? totalKopecks_ : 0;
  const bool zeroWritten = kind_ != DocumentKind::kCrediting && total.text == "0";
  // When any block's amount could not be read, the total is unknown and no total finding is made.
  if (zeroWritten || (written && *written == expected) || !totalKnown_) return;
  Add(total.line, {}, "КонтрольныеСуммы/СуммаИтого",
      Quoted(total.text) + ", а сумма по сотрудникам " + AmountText(expected));
}

}  // namespace

std::string FindingLine(const Finding& finding) {
  std::string line;
  auto part = [&](const std::string& text) {
    if (text.empty()) return;
    if (!line.empty()) line += ", ";
    line += text;
  };
  if (finding.line > 0) part("строка " + std::to_string(finding.line));
  part(finding.employee);
  part(finding.element);
  return line.empty() ? finding.text : line + ": " + finding.text;
}

std::vector<std::string> FindingLines(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  lines.reserve(findings.size());
  for (const Finding& finding : findings) lines.push_back(FindingLine(finding));
  return lines;
}

std::string FindingsCount(size_t count) {
  const std::string number = std::to_string(count);
  // WordForm picks one of the three forms from the number's text.
  return number + " " + common::WordForm(number, "замечание", "замечания", "замечаний");
}

std::string FindingsCountLine(size_t count) {
  return "Проверка файла: " + FindingsCount(count);
}

namespace {

// The document's bytes in memory, or a file read a piece at a time.
template <class Document>
CheckResult CheckDocumentIn(Document& document, const CheckOptions& options) {
  CheckResult result;
  std::optional<Finding> unreadable;
  try {
    ReadXmlDocument(document, [&](XmlTreeReader& reader) {
      // Cleared at the start of the callback, so only the findings of its latest run remain.
      result = {};
      DocumentCheck(options, result).Run(reader);
    });
  } catch (const XmlReadError& error) {
    // Findings made before the parse error are kept. The error is appended after sorting, so it
    // always stands last.
    result.readable = false;
    unreadable = Finding{error.Line(), {}, {}, std::string("не читается как XML: ") + error.what()};
  }
  // Stable, so findings on one line keep the order in which they were found.
  std::stable_sort(result.findings.begin(), result.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  if (unreadable) result.findings.push_back(*unreadable);
  return result;
}

}  // namespace

CheckResult CheckExchangeDocument(std::string_view bytes, const CheckOptions& options) {
  return CheckDocumentIn(bytes, options);
}

// Read a piece at a time: a large employer's opening document runs to hundreds of megabytes.
CheckResult CheckExchangeFile(const std::filesystem::path& file, const CheckOptions& options) {
  std::error_code error;
  std::ifstream stream;
  // Only a regular file is opened. A directory or a missing path, with the error code left unused,
  // yields the single finding below.
  if (std::filesystem::is_regular_file(file, error)) stream.open(file, std::ios::binary);
  if (!stream.is_open()) {
    CheckResult result;
    result.readable = false;
    result.findings.push_back({0, {}, {}, "файл " + file.string() + " не читается"});
    return result;
  }
  return CheckDocumentIn(stream, options);
}

}  // namespace bankfile
