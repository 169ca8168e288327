/*
 * Makes each demo employee from the options and its record number alone. Each aspect of an
 * employee (name, papers, home, hire, bank, pay, department) draws from its own Random stream,
 * keyed by seed, record number and aspect, so extra draws in one aspect leave the others
 * unchanged. With edge cases on, CaseOf cycles the record numbers through twelve special cases
 * that steer the Fill functions; otherwise every employee is kOrdinary. MakeDemoEmployee must call
 * FillHome before FillHire, because FillHome's FillPapers sets the birth date the hire draws from,
 * and FillHire before FillPay, whose first paid month comes from the hire date. The catalogue
 * functions at the end give the banks, departments and kinds that the installation writer puts
 * into its tables.
 */
#include "tools/demo_installation/demo_people.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "bankfile/check_digits.h"

namespace tools {
namespace {

// A counter-based generator: each employee and each of its aspects has a stream of its own, so
// employee n comes out the same whether it is made alone or as part of a million.
class Random {
 public:
  // The seed and the stream are both mixed, so neighbouring stream numbers start from unrelated
  // states.
  Random(uint64_t seed, uint64_t stream) : state_(Mix(seed ^ Mix(stream + kGolden))) {}

  // Advances the state by a fixed step and returns a mix of it.
  uint64_t Next() { return Mix(state_ += kGolden); }
  // Inclusive at both ends, so Between(1, 28) yields 1 to 28; the value is the remainder of Next
  // over the range's size.
  int Between(int low, int high) {
    return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
  }
  // Between(0, 99) falls below `percent` for that many of its hundred values, so Chance(30) holds
  // for 0 to 29.
  bool Chance(int percent) { return Between(0, 99) < percent; }
  template <class T, size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[static_cast<size_t>(Between(0, static_cast<int>(N) - 1))];
  }
  // Any digit in any place, leading zeros included.
  std::string Digits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + Between(0, 9));
    return digits;
  }

 private:
  static constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

enum Aspect : uint64_t { kNames, kPapers, kHome, kHire, kBank, kPay, kWork, kAspects };

Random RandomFor(const DemoOptions& options, uint32_t recNo, Aspect aspect) {
  // The stream is recNo * kAspects + aspect: recNo 1 with kBank (4) uses stream 11, and recNo 2
  // with kNames uses 14. No two pairs share a stream.
  return Random(options.seed, uint64_t{recNo} * kAspects + aspect);
}

// With the edge cases, every twelve consecutive employees show each case that the module treats
// in its own way; without them every employee is an ordinary one of a real employer.
enum Case : uint32_t {
  kMoscowWritThreeBanks,     // the federal city kept as a district; alimony; marked
  kSameSurnameInPetersburg,  // the surname of the one before; the other federal city
  kHiredAfterRunMonth,
  kLongNamesInVillage,  // district and settlement; salary at another bank, Sber second
  kDeletedRecord,
  kOnLeaveInRunMonth,  // nothing accrued in the run month
  kNoBankDetailsNoPersonalFile,
  kLettersYo,  // hired in the report year, by the run month
  kNonResident,
  kMoreWithheldThanEarned,  // the only account at another bank
  kAccountAtSecondPlaceOnly,
  kStaleRecordsBefore,  // deleted bank details and personal file precede the live ones
  // kCases counts the special cases and is also kOrdinary's value, so CaseOf's remainder never
  // yields kOrdinary.
  kCases,
  // Resident, with a passport, a personal file and the salary account at the bank of the run;
  // hired before the report year or in it by the run month.
  kOrdinary = kCases
};

Case CaseOf(const DemoOptions& options, uint32_t recNo) {
  if (!options.edgeCases) return kOrdinary;
  // Record 1 gets the first case, 12 the last, and 13 the first again; record numbers start at 1.
  return static_cast<Case>((recNo - 1) % kCases);
}

struct Gendered {
  const char* male;
  const char* female;
};

const char* FormOf(const Gendered& word, bool man) {
  return man ? word.male : word.female;
}

constexpr std::array kSurnames = std::to_array<Gendered>({
    {"Иванов", "Иванова"},         {"Петров", "Петрова"},      {"Смирнов", "Смирнова"},
    {"Кузнецов", "Кузнецова"},     {"Попов", "Попова"},        {"Соколов", "Соколова"},
    {"Лебедев", "Лебедева"},       {"Козлов", "Козлова"},      {"Новиков", "Новикова"},
    {"Морозов", "Морозова"},       {"Волков", "Волкова"},      {"Васильев", "Васильева"},
    {"Зайцев", "Зайцева"},         {"Павлов", "Павлова"},      {"Голубев", "Голубева"},
    {"Виноградов", "Виноградова"}, {"Богданов", "Богданова"},  {"Михайлов", "Михайлова"},
    {"Беляев", "Беляева"},         {"Тарасов", "Тарасова"},    {"Комаров", "Комарова"},
    {"Орлов", "Орлова"},           {"Макаров", "Макарова"},    {"Андреев", "Андреева"},
    {"Щукин", "Щукина"},           {"Жуковский", "Жуковская"}, {"Шевченко", "Шевченко"},
    {"Данилов", "Данилова"},       {"Юдин", "Юдина"},          {"Хабибуллин", "Хабибуллина"},
    {"Эйдельман", "Эйдельман"},    {"Ахмедов", "Ахмедова"},
});
constexpr std::array kLongSurnames = std::to_array<Gendered>({
    {"Константинопольский", "Константинопольская"},
    {"Голенищев-Кутузов", "Голенищева-Кутузова"},
    {"Муравьёв-Апостол", "Муравьёва-Апостол"},
    {"Римский-Корсаков", "Римская-Корсакова"},
});
constexpr std::array kYoSurnames = std::to_array<Gendered>({
    {"Семёнов", "Семёнова"},
    {"Фёдоров", "Фёдорова"},
    {"Ёлкин", "Ёлкина"},
    {"Соловьёв", "Соловьёва"},
    {"Чернышёв", "Чернышёва"},
});
constexpr std::array kForeignSurnames = std::to_array<Gendered>({
    {"Ким", "Ким"},
    {"Пак", "Пак"},
    {"Цой", "Цой"},
});
constexpr std::array kNamesOf = std::to_array<Gendered>({
    {"Александр", "Анна"},
    {"Алексей", "Мария"},
    {"Андрей", "Елена"},
    {"Борис", "Ольга"},
    {"Виктор", "Ирина"},
    {"Владимир", "Татьяна"},
    {"Дмитрий", "Наталья"},
    {"Евгений", "Светлана"},
    {"Иван", "Юлия"},
    {"Игорь", "Екатерина"},
    {"Михаил", "Галина"},
    {"Николай", "Людмила"},
    {"Олег", "Марина"},
    {"Павел", "Дарья"},
    {"Роман", "Ксения"},
    {"Сергей", "Валентина"},
    {"Юрий", "Анастасия"},
    {"Илья", "Евгения"},
});
constexpr std::array kLongNames = std::to_array<Gendered>({
    {"Максимилиан", "Александра"},
    {"Константин", "Мирослава"},
    {"Святослав", "Елизавета"},
    {"Вячеслав", "Владислава"},
});
constexpr std::array kYoNames = std::to_array<Gendered>({
    {"Пётр", "Алёна"},
    {"Фёдор", "Фёкла"},
    {"Семён", "Алёна"},
    {"Артём", "Фёкла"},
});
constexpr std::array kPatronymics = std::to_array<Gendered>({
    {"Александрович", "Александровна"},
    {"Алексеевич", "Алексеевна"},
    {"Андреевич", "Андреевна"},
    {"Борисович", "Борисовна"},
    {"Викторович", "Викторовна"},
    {"Владимирович", "Владимировна"},
    {"Дмитриевич", "Дмитриевна"},
    {"Евгеньевич", "Евгеньевна"},
    {"Иванович", "Ивановна"},
    {"Игоревич", "Игоревна"},
    {"Михайлович", "Михайловна"},
    {"Николаевич", "Николаевна"},
    {"Олегович", "Олеговна"},
    {"Павлович", "Павловна"},
    {"Петрович", "Петровна"},
    {"Сергеевич", "Сергеевна"},
    {"Юрьевич", "Юрьевна"},
    {"Ильич", "Ильинична"},
});
constexpr std::array kLongPatronymics = std::to_array<Gendered>({
    {"Константинович", "Константиновна"},
    {"Вячеславович", "Вячеславовна"},
    {"Святославович", "Святославовна"},
});
constexpr std::array kYoPatronymics = std::to_array<Gendered>({
    {"Фёдорович", "Фёдоровна"},
    {"Семёнович", "Семёновна"},
    {"Артёмович", "Артёмовна"},
});

struct Name {
  bool man = false;
  std::string surname, name, patron;
};

Name NameOf(const DemoOptions& options, uint32_t recNo) {
  Random random = RandomFor(options, recNo, kNames);
  const Case kind = CaseOf(options, recNo);
  Name person;
  person.man =
      kind == kMoscowWritThreeBanks || (kind != kSameSurnameInPetersburg && random.Chance(50));
  // Draws surname, name and patronymic in that order, each in the form that person.man selects.
  auto pick = [&](const auto& surnames, const auto& names, const auto& patronymics) {
    person.surname = FormOf(random.Pick(surnames), person.man);
    person.name = FormOf(random.Pick(names), person.man);
    person.patron = FormOf(random.Pick(patronymics), person.man);
  };
  switch (kind) {
    case kLongNamesInVillage:
      pick(kLongSurnames, kLongNames, kLongPatronymics);
      break;
    case kLettersYo:
      pick(kYoSurnames, kYoNames, kYoPatronymics);
      break;
    case kNonResident:
      pick(kForeignSurnames, kNamesOf, kPatronymics);
      // The patronymic is still drawn and then cleared, so the non-resident has none.
      person.patron.clear();
      break;
    // Of ordinary employees, about 6 in 100 get ё names and 4 in 100 of the rest get long names,
    // the two Chance draws being taken in turn.
    case kOrdinary:
      // Names with ё and long double names are no rarity.
      if (random.Chance(6))
        pick(kYoSurnames, kYoNames, kYoPatronymics);
      else if (random.Chance(4))
        pick(kLongSurnames, kLongNames, kLongPatronymics);
      else
        pick(kSurnames, kNamesOf, kPatronymics);
      break;
    default:
      pick(kSurnames, kNamesOf, kPatronymics);
  }
  if (kind == kSameSurnameInPetersburg) {
    // The one before is a man of the common surnames: the same family name in her form.
    Random before = RandomFor(options, recNo - 1, kNames);
    person.surname = FormOf(before.Pick(kSurnames), false);
  }
  return person;
}

// A place of registration with the passport office that serves it.
struct Place {
  const char* regionCode;
  const char* district;
  const char* town;
  const char* settlement;
  // Postal indexes run from firstIndex over indexCount values: 143000 with 100 gives 143000 to
  // 143099, and a count of 1 fixes the index.
  int firstIndex;
  int indexCount;
  const char* passportRegion;  // the first two digits of a passport series issued there
  const char* issuer;
  const char* unitRegion;  // the first three digits of the issuing unit's code
  const char* inWords;     // the start of an address written out by hand
};

enum PlaceName {
  kMoscowAsDistrict,
  kMoscowAsTown,
  kPetersburg,
  kOdintsovo,
  kIstraVillage,
  kYaroslavl,
  kYekaterinburg,
  kKazan,
  kLeningradVillage,
  kPlaces
};

// Indexed by PlaceName, so the entries must stay in the enum's order; the array's size is tied to
// kPlaces.
constexpr std::array<Place, kPlaces> kPlaceList{{
    {"77", "Москва г", "", "", 101000, 28000, "45", "ОВД района Хамовники г. Москвы", "770",
     "г. Москва"},
    {"77", "", "Москва г", "", 101000, 28000, "45",
     "Отделением УФМС России по г. Москве, по р-ну Марьино", "770", "г. Москва"},
    {"78", "Санкт-Петербург г", "Санкт-Петербург г", "", 190000, 9000, "40",
     "ТП № 12 ОУФМС России по г. Санкт-Петербургу, в Невском р-не", "780", "г. Санкт-Петербург"},
    {"50", "Одинцовский р-н", "Одинцово г", "", 143000, 100, "46",
     "Отделом УФМС России по Московской обл., в Одинцовском р-не", "500",
     "Московская обл., г. Одинцово"},
    {"50", "Истринский р-н", "", "Павловская Слобода с", 143581, 1, "46",
     "ТП № 3 ОУФМС России по Московской обл., в Истринском р-не", "500",
     "Московская обл., с. Павловская Слобода"},
    {"76", "", "Ярославль г", "Ярославль г", 150000, 65, "78",
     "Отделом УФМС России по Ярославской обл., в Кировском р-не", "760", "г. Ярославль"},
    {"66", "Екатеринбург г", "Екатеринбург г", "", 620000, 150, "65",
     "Отделом УФМС России по Свердловской обл., в Ленинском р-не", "660", "г. Екатеринбург"},
    {"16", "", "Казань г", "", 420000, 140, "92", "МВД по Республике Татарстан", "160",
     "г. Казань"},
    {"47", "Всеволожский р-н", "", "Янино-1 гп", 188689, 1, "41",
     "ТП № 92 ОУФМС России по Ленинградской обл., во Всеволожском р-не", "470",
     "Ленинградская обл., гп. Янино-1"},
}};

struct Street {
  const char* name;
  const char* abbr;
};

constexpr std::array kStreets = std::to_array<Street>({
    {"Ленина", "ул"},
    {"Садовая", "ул"},
    {"Мира", "пр-кт"},
    {"Профсоюзная", "ул"},
    {"Школьный", "пер"},
    {"Строителей", "ул"},
    {"Набережная", "ул"},
    {"Гагарина", "ул"},
    {"Молодёжная", "ул"},
    {"Советская", "ул"},
    {"Зелёная", "ул"},
    {"Победы", "б-р"},
});

PlaceName PlaceOf(Case kind, Random& random) {
  switch (kind) {
    case kMoscowWritThreeBanks:
      return kMoscowAsDistrict;
    case kSameSurnameInPetersburg:
      return kPetersburg;
    case kHiredAfterRunMonth:
      return kOdintsovo;
    case kLongNamesInVillage:
      return kIstraVillage;
    case kOnLeaveInRunMonth:
      return kYaroslavl;
    case kNoBankDetailsNoPersonalFile:
      return kYekaterinburg;
    case kLettersYo:
      return kKazan;
    case kMoreWithheldThanEarned:
      return kLeningradVillage;
    case kAccountAtSecondPlaceOnly:
      return kMoscowAsTown;
    default:
      // Cases without a fixed place, kOrdinary among them, draw any of the nine places.
      return static_cast<PlaceName>(random.Between(0, kPlaces - 1));
  }
}

struct Home {
  DemoAddress address;
  std::string inWords;  // "г. Москва,ул. Ленина,д. 5,кв. 12": how a personal file holds it
};

// Draws street, house, building, flat and postal index in that order. A building comes in 30 of
// 100 and a flat in 85 of 100, and the written-out form leaves out whichever is missing.
Home HomeAt(const Place& place, Random& random) {
  const Street& street = random.Pick(kStreets);
  Home home;
  DemoAddress& a = home.address;
  a.regionCode = place.regionCode;
  a.district = place.district;
  a.town = place.town;
  a.settlement = place.settlement;
  a.street = std::string(street.name) + " " + street.abbr;
  a.house = std::to_string(random.Between(1, 120));
  if (random.Chance(30)) a.building = std::to_string(random.Between(1, 5));
  if (random.Chance(85)) a.flat = std::to_string(random.Between(1, 300));
  a.postIndex = place.firstIndex + random.Between(0, place.indexCount - 1);
  // With building 2, the form gains ",корп. 2" between the house and the flat.
  home.inWords = std::string(place.inWords) + "," + street.abbr + ". " + street.name + ",д. " +
                 a.house + (a.building.empty() ? "" : ",корп. " + a.building) +
                 (a.flat.empty() ? "" : ",кв. " + a.flat);
  return home;
}

struct BirthPlace {
  const char* region;
  const char* district;
  const char* settlement;
};

constexpr std::array kBirthPlaces = std::to_array<BirthPlace>({
    {"Тульская обл", "Алексинский р-н", "Алексин г"},
    {"Московская обл", "", "Подольск г"},
    {"", "", "Москва г"},
    {"Свердловская обл", "", "Нижний Тагил г"},
    {"Татарстан Респ", "Зеленодольский р-н", "Зеленодольск г"},
    {"Ярославская обл", "Ростовский р-н", "Ростов г"},
    {"Ленинградская обл", "", "Выборг г"},
    {"Вологодская обл", "Кирилловский р-н", "Горицы с"},
});

xbase::Date RandomDay(Random& random, int year, int firstMonth = 1, int lastMonth = 12) {
  // Days stop at 28, so the date is valid in any month, February included.
  return xbase::Date::FromYmd(year, random.Between(firstMonth, lastMonth), random.Between(1, 28));
}

// A person's taxpayer number: twelve digits, the last two its check digits.
std::string PersonalInn(const std::string& regionCode, Random& random) {
  // The region code, eight random digits and "00" make the twelve characters InnCheckDigits works
  // on. The result keeps the first ten and appends the check digits it returns. The region code
  // must be two characters.
  const std::string inn = regionCode + random.Digits(8) + "00";
  return inn.substr(0, 10) + *bankfile::InnCheckDigits(inn);
}

// The insurance number of the pension fund, "123-456-789 01", with its check number.
std::string PensionNumber(Random& random) {
  const std::string digits = std::to_string(random.Between(2000000, 999999999));
  // Zero-padded to nine digits, so 2000000 becomes "002000000".
  const std::string nine = std::string(9 - digits.size(), '0') + digits;
  int sum = 0;
  // Weights run from 9 down to 1 from the left. A sum below 100 is the check number itself;
  // otherwise the remainder by 101 is taken, with 100 read as 00. For "002000000" the sum is 2 * 7
  // = 14, giving "002-000-000 14".
  for (size_t i = 0; i < 9; ++i) sum += (nine[i] - '0') * static_cast<int>(9 - i);
  int check = sum < 100 ? sum : sum % 101;
  if (check == 100) check = 0;
  return nine.substr(0, 3) + "-" + nine.substr(3, 3) + "-" + nine.substr(6, 3) + " " +
         static_cast<char>('0' + check / 10) + static_cast<char>('0' + check % 10);
}

void FillPapers(DemoEmployee& e, const DemoOptions& options, const Place* place) {
  Random random = RandomFor(options, e.recNo, kPapers);
  // The age in the report year lies in 19..62, and the birthday is drawn inside the birth year.
  e.born = RandomDay(random, options.year - random.Between(19, 62));
  const int age = options.year - e.born.Ymd().year;
  // The passport is dated in the year of the 14th, 20th or 45th birthday, whichever is the latest
  // the age has reached; age 30 gives birth year + 20.
  const int issueAge = age >= 46 ? 45 : age >= 21 ? 20 : 14;
  e.passportIssued = RandomDay(random, e.born.Ymd().year + issueAge);
  // Takes two digits of the issue year, zero-padded by going through the hundreds: a year ending
  // in 05 gives 105 and then "05".
  const std::string issueYear = std::to_string(e.passportIssued.Ymd().year % 100 + 100).substr(1);
  e.passportUnit = place ? std::string(place->unitRegion) + "-" + random.Digits(3) : "";
  // No place means the non-resident, who gets a foreign passport, no issuing unit and no taxpayer
  // number, but still a pension number.
  if (!place) {
    e.docKind = "10";
    e.passport = "MR " + issueYear + " " + random.Digits(6);
    e.passportIssuer = "Посольство Республики Корея";
    e.citizenship = "410";
    e.pensionNumber = PensionNumber(random);
    return;
  }
  e.docKind = "21";
  e.passport = std::string(place->passportRegion) + " " + issueYear + " " + random.Digits(6);
  e.passportIssuer = place->issuer;
  e.citizenship = "643";
  e.inn = PersonalInn(place->regionCode, random);
  e.pensionNumber = PensionNumber(random);
  // The second-place-only case always loses the unit code and others lose it in 10 of 100; the
  // Chance is drawn only for the others.
  if (CaseOf(options, e.recNo) == kAccountAtSecondPlaceOnly || random.Chance(10))
    e.passportUnit.clear();
}

void FillHome(DemoEmployee& e, const DemoOptions& options) {
  Random random = RandomFor(options, e.recNo, kHome);
  const Case kind = CaseOf(options, e.recNo);
  // The birth place is drawn first for every kind, and it is used only when the birth country is
  // filled.
  const BirthPlace& birth = random.Pick(kBirthPlaces);
  e.hasPersonalFile = kind != kNoBankDetailsNoPersonalFile;
  if (kind == kNonResident) {
    e.resident = false;
    e.foreignAddress = "Республика Корея, г. Сеул, Чонно-гу, д. 12";
    // The non-resident has no registration, and the actual address is drawn at kMoscowAsTown.
    e.actualAddress = HomeAt(kPlaceList[kMoscowAsTown], random).inWords;
    e.birthCountry = "Республика Корея";  // the country alone opens no place of birth
    FillPapers(e, options, nullptr);
    return;
  }
  const Place& place = kPlaceList[PlaceOf(kind, random)];
  Home home = HomeAt(place, random);
  e.registration = home.address;
  // 70 in 100 live where they are registered, 15 at another place drawn anew, and 15 leave the
  // actual address empty.
  const int actual = random.Between(0, 99);
  if (actual < 70)
    e.actualAddress = home.inWords;
  else if (actual < 85)
    e.actualAddress = HomeAt(kPlaceList[random.Between(0, kPlaces - 1)], random).inWords;
  // In 10 of 100 the birth country and birth place stay empty.
  if (random.Chance(90)) {
    e.birthCountry = "Россия";
    e.birthRegion = birth.region;
    e.birthDistrict = birth.district;
    e.birthSettlement = birth.settlement;
  }
  // Papers come last and use a stream of their own; the place decides the passport series, the
  // issuer and the taxpayer region.
  FillPapers(e, options, &place);
}

void FillHire(DemoEmployee& e, const DemoOptions& options) {
  Random random = RandomFor(options, e.recNo, kHire);
  switch (CaseOf(options, e.recNo)) {
    case kHiredAfterRunMonth:
      // The hire falls after the run month, up to December. A December run has no month left in
      // the year, so 15 January of the next year is taken.
      e.hired = options.month < 12 ? RandomDay(random, options.year, options.month + 1)
                                   : xbase::Date::FromYmd(options.year + 1, 1, 15);
      return;
    case kNoBankDetailsNoPersonalFile:
      return;  // no hire date: counts from 1 January
    case kLettersYo:
      e.hired = RandomDay(random, options.year, 1, options.month);
      return;
    case kOrdinary:
      // One ordinary employee in ten is hired in the report year by the run month; the rest fall
      // through to an earlier year.
      if (random.Chance(10)) {
        e.hired = RandomDay(random, options.year, 1, options.month);
        return;
      }
      [[fallthrough]];
    default: {
      // The hire comes at age 18 or later and within the last twenty years. Birth years are at
      // most year - 19, so earliest never exceeds year - 1 and the range is never empty.
      const int earliest = std::max(options.year - 20, e.born.Ymd().year + 18);
      e.hired = RandomDay(random, random.Between(earliest, options.year - 1));
    }
  }
}

// Indexed by BankName and parallel to kCardPrefixes, so all three must keep the same order.
constexpr std::array<DemoBank, 5> kBanks{{
    {"044525225", "ПАО СБЕРБАНК"},
    {"044525974", "АО \"ТИНЬКОФФ БАНК\""},
    {"044525593", "АО \"АЛЬФА-БАНК\""},
    {"044525187", "БАНК ВТБ (ПАО)"},
    {"044030653", "СЕВЕРО-ЗАПАДНЫЙ БАНК ПАО СБЕРБАНК"},
}};
enum BankName { kSber, kTinkoff, kAlfa, kVtb, kSberNorthWest };
constexpr std::array<const char*, 5> kCardPrefixes = {"427638", "553691", "415428", "418868",
                                                      "427655"};

// A sixteen-digit card number with its Luhn check digit.
std::string CardNumber(BankName bank, Random& random) {
  // Six prefix digits and nine random ones make fifteen. The loop doubles every second digit
  // counting from the right end, starting with the last, and takes 9 off results above 9 (7 gives
  // 14, then 5). The check digit brings the sum to a multiple of 10.
  std::string card = kCardPrefixes[bank] + random.Digits(9);
  int sum = 0;
  for (size_t i = 0; i < card.size(); ++i) {
    int d = card[card.size() - 1 - i] - '0';
    if (i % 2 == 0) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
  }
  return card + static_cast<char>('0' + (10 - sum % 10) % 10);
}

DemoAccount CardAccount(BankName bank, Random& random) {
  const std::string bik = kBanks[bank].bik;
  // Twenty digits, the ninth a 0 that WithControlDigit overwrites with the key computed from the
  // account and the bank code.
  return {bik, WithControlDigit("40817810" + std::string("0") + random.Digits(11), bik)};
}

std::vector<BankName> BanksOf(Case kind, Random& random) {
  switch (kind) {
    case kMoscowWritThreeBanks:
      return {kSber, kTinkoff, kAlfa};
    case kSameSurnameInPetersburg:
      return {kSberNorthWest};
    case kLongNamesInVillage:
      return {kAlfa, kSber};
    case kMoreWithheldThanEarned:
      return {kVtb};
    case kStaleRecordsBefore:
      return {kSber, kVtb};
    default:
      break;
  }
  // 70 in 100 hold one account, 20 two and 10 three, always starting with the first bank of
  // kBanks; the other bank is drawn from the second to the fourth entry.
  const int draw = random.Between(0, 99);
  if (draw < 70) return {kSber};
  const auto other = static_cast<BankName>(random.Between(kTinkoff, kVtb));
  if (draw < 90) return {kSber, other};
  // If the drawn bank is the second entry, the third takes its place, so the three accounts are at
  // three different banks.
  return {kSber, kTinkoff, other == kTinkoff ? kAlfa : other};
}

void FillBank(DemoEmployee& e, const DemoOptions& options) {
  const Case kind = CaseOf(options, e.recNo);
  e.hasBankDetails = kind != kNoBankDetailsNoPersonalFile;
  if (!e.hasBankDetails) return;
  Random random = RandomFor(options, e.recNo, kBank);
  if (kind == kAccountAtSecondPlaceOnly) {
    // Nothing at the first place: only the account at the salary bank in the second.
    e.accounts = {{}, CardAccount(kSber, random)};
    return;
  }
  const std::vector<BankName> banks = BanksOf(kind, random);
  // The card belongs to the first bank of the list.
  e.card = CardNumber(banks.front(), random);
  for (BankName bank : banks) e.accounts.push_back(CardAccount(bank, random));
}

constexpr int64_t kRouble = 100;

int64_t Percent(int64_t kopecks, int percent) {
  // Truncates, so Percent(12345, 25) is 3086.
  return kopecks * percent / 100;
}

int64_t ToRoubles(int64_t kopecks) {
  // Rounds half up to whole roubles: 12350 kopecks become 12400, and 12349 become 12300.
  return (kopecks + kRouble / 2) / kRouble * kRouble;
}

// One month of an ordinary employee: the advance with the first half; the rest, the quarter's
// bonus, the income tax, union dues and alimony with the month's settlement, which also takes off
// the first half's pay, since that was paid out in the middle of the month.
void AddMonth(std::vector<DemoEntry>& entries, int month, int64_t salary, bool writ,
              bool unionMember, Random& random) {
  // For a salary of 5000000 kopecks with a writ and no bonus: advance 2000000, rest 3000000, tax
  // 650000, first-half alimony 500000, second-half alimony 25% of 2350000 = 587500, and 1500000
  // for the first half's payment taken off in the settlement.
  const int64_t advance = ToRoubles(Percent(salary, 40));
  const int64_t rest = salary - advance;
  // A bonus comes only in months 3, 6, 9 and 12, and then in 60 of 100; the Chance is drawn only
  // in those months.
  const int64_t bonus =
      month % 3 == 0 && random.Chance(60) ? ToRoubles(Percent(salary, random.Between(10, 30))) : 0;
  const int64_t tax = ToRoubles(Percent(salary + bonus, 13));
  const int64_t advanceWithheld = writ ? Percent(advance, 25) : 0;
  entries.push_back({month, 1, "ОКЛ", advance, false});
  entries.push_back({month, 2, "ОКЛ", rest, false});
  if (bonus > 0) entries.push_back({month, 2, "ПРЕМ", bonus, false});
  entries.push_back({month, 2, "НДФЛ", tax, true});
  if (unionMember) entries.push_back({month, 2, "ПРОФ", Percent(salary + bonus, 1), true});
  if (writ) {
    entries.push_back({month, 1, "АЛИМ", advanceWithheld, true});
    entries.push_back({month, 2, "АЛИМ", Percent(rest + bonus - tax, 25), true});
  }
  entries.push_back({month, 2, kAdvancePaidKind, advance - advanceWithheld, true});
}

// The first month of the report year with pay: 1 for those hired before; none (13) for those
// hired after the year.
int FirstPaidMonth(const DemoEmployee& e, int year) {
  if (e.hired.IsEmpty()) return 1;
  const xbase::YearMonthDay hired = e.hired.Ymd();
  // Someone hired before the report year is paid from January, and someone hired after it from
  // month 13, so FillPay's loop runs no month; otherwise pay starts in the hire month.
  return hired.year < year ? 1 : hired.year > year ? 13 : hired.month;
}

void FillPay(DemoEmployee& e, const DemoOptions& options) {
  Random random = RandomFor(options, e.recNo, kPay);
  const Case kind = CaseOf(options, e.recNo);
  // Three cases always have a writ; the 5-in-100 Chance is drawn only for the others.
  e.writ = kind == kMoscowWritThreeBanks || kind == kLongNamesInVillage ||
           kind == kAccountAtSecondPlaceOnly || random.Chance(5);
  const bool unionMember = random.Chance(20);
  // From 25000 to 250000 roubles in steps of 500, held in kopecks; a quarter of employees also get
  // 1 to 99 kopecks more.
  int64_t salary = random.Between(50, 500) * 500 * kRouble;
  if (random.Chance(25)) salary += random.Between(1, 99);
  for (int month = FirstPaidMonth(e, options.year); month <= options.month; ++month) {
    const bool runMonth = month == options.month;
    // On leave: nothing at all in the run month.
    if (runMonth && kind == kOnLeaveInRunMonth) continue;
    // In the run month the withholdings (130 tax and 5000 other) exceed the 1000 roubles earned,
    // and no advance is paid.
    if (runMonth && kind == kMoreWithheldThanEarned) {
      e.entries.push_back({month, 2, "ОКЛ", 1000 * kRouble, false});
      e.entries.push_back({month, 2, "НДФЛ", 130 * kRouble, true});
      e.entries.push_back({month, 2, "ВОЗМ", 5000 * kRouble, true});
      continue;
    }
    AddMonth(e.entries, month, salary, e.writ, unionMember, random);
  }
}

}  // namespace

void CheckDemoOptions(const DemoOptions& options) {
  // With at most 999999 employees, the record number fits the six-digit tab number and UNIC stays
  // at most 1000999.
  if (options.employees > 999999)
    throw std::invalid_argument("at most 999999 employees, not " +
                                std::to_string(options.employees));
  // The upper bound leaves the next year within 9999 for the December register date and the
  // December hire.
  if (options.year < 1999 || options.year > 9998)
    throw std::invalid_argument("the report year lies in 1999..9998, not " +
                                std::to_string(options.year));
  if (options.month < 1 || options.month > 12)
    throw std::invalid_argument("the month lies in 1..12, not " + std::to_string(options.month));
}

DemoEmployee MakeDemoEmployee(const DemoOptions& options, uint32_t recNo) {
  DemoEmployee e;
  e.recNo = recNo;
  // recNo 1 gives UNIC "1001" and tab number "000001".
  e.unic = std::to_string(1000 + recNo);
  char tab[16];
  std::snprintf(tab, sizeof tab, "%06u", recNo);
  e.tabNumber = tab;
  const Case kind = CaseOf(options, recNo);
  Name person = NameOf(options, recNo);
  e.man = person.man;
  e.surname = std::move(person.surname);
  e.name = std::move(person.name);
  e.patron = std::move(person.patron);
  FillHome(e, options);
  FillHire(e, options);
  FillBank(e, options);
  FillPay(e, options);
  Random random = RandomFor(options, recNo, kWork);
  const auto& departments = DemoDepartments();
  // The first two cases get fixed departments, "1" and "12", both present in DemoDepartments;
  // others draw from the kWork stream.
  e.shop = kind == kMoscowWritThreeBanks ? "1"
           : kind == kSameSurnameInPetersburg
               ? "12"
               : departments[random.Next() % departments.size()].code;
  // Four cases are marked; only kDeletedRecord is deleted, and only kStaleRecordsBefore gets stale
  // records.
  e.marked = kind == kMoscowWritThreeBanks || kind == kLongNamesInVillage || kind == kLettersYo ||
             kind == kStaleRecordsBefore;
  e.deleted = kind == kDeletedRecord;
  e.hasStaleRecords = kind == kStaleRecordsBefore;
  return e;
}

const std::vector<DemoBank>& DemoBanks() {
  // Built once, on the first call, from kBanks in the same order.
  static const std::vector<DemoBank> kList(kBanks.begin(), kBanks.end());
  return kList;
}

const std::vector<DemoDepartment>& DemoDepartments() {
  // The first department's code is the one CompanySettings stores as the chosen shop.
  static const std::vector<DemoDepartment> kList = {
      {"1", "Администрация"}, {"2", "Бухгалтерия"}, {"3", "Цех № 1"},
      {"4", "Цех № 2"},       {"12", "Склад"},      {"21", "Отдел продаж"},
  };
  return kList;
}

const std::vector<DemoKind>& DemoKinds() {
  // kAdvancePaidKind is the kind AddMonth uses for the first half's payment taken off in the
  // settlement.
  static const std::vector<DemoKind> kList = {
      {"ОКЛ", "Оклад", "1"},
      {"ПРЕМ", "Премия", "1"},
      {"ОТП", "Отпускные", "1"},
      {"БЛН", "Больничный лист", "1"},
      {"НДФЛ", "Налог на доходы", "2"},
      {"ПРОФ", "Профсоюзные взносы", "2"},
      {"АЛИМ", "Алименты", "3"},
      {"ВОЗМ", "Возмещение ущерба", "3"},
      {kAdvancePaidKind, "Выплата за первую половину", "2"},
  };
  return kList;
}

std::string WithControlDigit(std::string account, const std::string& bik) {
  // Overwrites the ninth character (index 8) with the key AccountControlKey gives for the account
  // and bank code, so the account must have at least nine characters.
  account[8] = *bankfile::AccountControlKey(account, bik);
  return account;
}

}  // namespace tools
