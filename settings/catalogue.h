// The catalogue of settings: every settings file, section and key that the module (and the payroll
// library beside it) reads or writes, the form of each value and the default that each reader
// applies when the key is absent. A key's spelling is written here and nowhere else; readers and
// writers name the catalogue's entries and go through SettingsFile (settings_file.h).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace settings {

// The settings files of an installation.
enum class File {
  kMyOrg,    // IniMyOrg: MYORG.INI in the program folder, which company is current
  kGlobal,   // IniGlobal: MORVA.INI in the program folder, the whole installation
  kCompany,  // IniFirm: MORVA.INI in the company folder
};

// The file's name in its folder: "MYORG.INI" or "MORVA.INI".
std::string_view FileNameOf(File file);

// The bank whose details the company keeps for this module: its section is "Bank" + this key.
inline constexpr std::string_view kBankKey = "Sber";

enum class Section {
  kMain,
  kBank,     // the conditions of the run
  kBankOwn,  // the bank's own details: "Bank" followed by the bank key
  kVedom,
  kFirma,
  kKadr,
  kSkin,
};

// The section's name as it stands in the file; the bank's own section takes the bank key.
std::string SectionName(Section section, std::string_view bankKey);

// How a value is written and read.
enum class Form {
  kText,      // written unchanged
  kInteger,   // decimal digits; a value that is no integer gives the reader's default
  kFlag,      // "1" or "0"; any integer other than 0 reads as true
  kDate,      // a day number: whole days from 30 December 1899
  kKindCode,  // a kind of deduction (SPR_YDER.KOD_YDER), padded with blanks to 8 characters
};

struct Key {
  File file;
  Section section;
  std::string_view name;  // as spelled in the file
  Form form;
  bool followedByYear = false;  // the name is followed by the report year ("...2019")
};

// A text default: a fixed text, or the program folder of the run.
struct TextDefault {
  constexpr TextDefault(const char* fixed) : text(fixed) {}  // NOLINT: a literal is a default
  static constexpr TextDefault ProgramDir() {
    TextDefault programDir("");
    programDir.isProgramDir = true;
    return programDir;
  }
  std::string_view text;
  bool isProgramDir = false;
};

// A key whose value is a T, and what its reader takes when the key is absent. A key that nothing
// reads has no default. Readers with defaults of their own read the same key through entries of
// their own (Also).
template <class Default>
struct Setting {
  Key key;
  std::optional<Default> whenAbsent;
  constexpr Setting Also(Default otherDefault) const { return {key, otherDefault}; }
};
using Text = Setting<TextDefault>;
using Integer = Setting<int>;  // integers and day numbers
using Flag = Setting<bool>;

// --- The company settings (IniFirm), section Main.

// The list choice: 0 marked employees, 1 one department, 2 one employee, 3 all.
inline constexpr Integer kListChoice{{File::kCompany, Section::kMain, "iFilSpis", Form::kInteger},
                                     3};
// The chosen department's code, padded to 8 characters.
inline constexpr Text kChosenShop{{File::kCompany, Section::kMain, "sShop", Form::kText}, ""};
// The filter expression over SPIS.DBF built from the list choice.
inline constexpr Text kListFilter{{File::kCompany, Section::kMain, "sFilSpis", Form::kText}, ""};
// 1 when the list choice is one department.
inline constexpr Flag kOneShopChosen{{File::kCompany, Section::kMain, "bShop", Form::kFlag}, {}};
// The register date (day 0 shows as today in the dialog).
inline constexpr Integer kRegisterDate{{File::kCompany, Section::kMain, "iDateSost", Form::kDate},
                                       0};
// The printed forms' register date when none is kept: day 1.
inline constexpr Integer kRegisterDateOfForms = kRegisterDate.Also(1);
// The month of the run, 1 to 12; 0 when no month was chosen.
inline constexpr Integer kRunMonth{{File::kCompany, Section::kMain, "iLastMes", Form::kInteger},
                                   12};
// The month of the writ deduction that the crediting document gives: January when none is kept.
inline constexpr Integer kRunMonthOfWrits = kRunMonth.Also(1);
// The first month of the period printed on the forms.
inline constexpr Integer kFirstMonth{{File::kCompany, Section::kMain, "iStartMes", Form::kInteger},
                                     1};
// The payroll system's calculation month of the report year (the name ends with the year).
inline constexpr Integer kCalculationMonth{
    {File::kCompany, Section::kMain, "iRaschMes", Form::kInteger, true}, 1};
// The report viewer program rather than the built-in preview.
inline constexpr Flag kViewerChosen{{File::kCompany, Section::kMain, "bFRView", Form::kFlag}, true};

// --- Section Bank: the conditions of the run.

inline constexpr Text kRegisterNumber{{File::kCompany, Section::kBank, "sNomReestr", Form::kText},
                                      "1"};
inline constexpr Text kPayOrderNumber{{File::kCompany, Section::kBank, "sNomPP", Form::kText}, "1"};
inline constexpr Integer kPayOrderDate{{File::kCompany, Section::kBank, "iDatePP", Form::kDate}, 0};
// The dialog's file name field, whose group no run mode shows.
inline constexpr Text kFileNameField{{File::kCompany, Section::kBank, "sFileNameBank", Form::kText},
                                     "CardBank.txt"};
// The folder that receives the exchange file.
inline constexpr Text kBankFolder{{File::kCompany, Section::kBank, "sPathBank", Form::kText},
                                  TextDefault::ProgramDir()};
// The income kind code (1 to 3) of the information on writ deductions.
inline constexpr Integer kWritIncomeKind{
    {File::kCompany, Section::kBank, "iIspList", Form::kInteger}, 1};
// The kind of deduction under writs of execution; eight blanks when none is chosen.
inline constexpr Text kWritKind{{File::kCompany, Section::kBank, "sVidIspList", Form::kKindCode},
                                "АЛИМ"};
// The deposit kind code.
inline constexpr Text kDepositKind{{File::kCompany, Section::kBank, "sVidVkl", Form::kText}, ""};
// The card account choice: 0 the salary account, 1 the account at the bank of kCardBank.
inline constexpr Integer kCardChoice{{File::kCompany, Section::kBank, "iFilBik", Form::kInteger},
                                     0};
// The identification code of the chosen bank, padded to 9; "Банк не выбран" when choice 1 was
// confirmed without a bank. The dialog shows nine zeros when none is kept.
inline constexpr Text kCardBank{{File::kCompany, Section::kBank, "sBikMan", Form::kText},
                                "000000000"};
// The bank of the card accounts and of the intake check: none when none is kept.
inline constexpr Text kCardBankOfAccounts = kCardBank.Also("");

// --- The bank's own section ("Bank" + the bank key): the company's contract with the bank.

// The organisation's code under its contract with the bank.
inline constexpr Text kContractCode{{File::kCompany, Section::kBankOwn, "sKodFirm", Form::kText},
                                    "1234"};
// The contract number of the exchange documents when none is kept.
inline constexpr Text kContractCodeOfDocuments = kContractCode.Also("NNNN");
inline constexpr Text kBankOffice{{File::kCompany, Section::kBankOwn, "sOtdBank", Form::kText},
                                  "0000"};
// The bank's branch; readers use its first four characters.
inline constexpr Text kBranchCode{{File::kCompany, Section::kBankOwn, "sFilBank", Form::kText},
                                  "0000"};
inline constexpr Text kBankBik{{File::kCompany, Section::kBankOwn, "sBIK", Form::kText},
                               "000000000"};
inline constexpr Text kBranchName{{File::kCompany, Section::kBankOwn, "sNameFil", Form::kText},
                                  "Наименование филиала Сбербанка"};
// The printed forms' second variable of the branch's name.
inline constexpr Text kBranchNameShort = kBranchName.Also("Наименование");
inline constexpr Integer kContractDate{{File::kCompany, Section::kBankOwn, "iDateDog", Form::kDate},
                                       0};
inline constexpr Text kCompanyAccount{{File::kCompany, Section::kBankOwn, "sNomShet", Form::kText},
                                      "00000000000000000000"};

// --- Section Vedom: which amounts.

// The amounts choice: 0 the calculation, 1 only one kind, 2 several kinds.
inline constexpr Integer kAmountsChoice{
    {File::kCompany, Section::kVedom, "iFilVidNY", Form::kInteger}, 0};
// The one kind of amounts of choice 1.
inline constexpr Text kAmountsKind{{File::kCompany, Section::kVedom, "sVidNY", Form::kKindCode},
                                   ""};
// The name of that kind as the dialog showed it.
inline constexpr Text kAmountsKindName{{File::kCompany, Section::kVedom, "sNameNY", Form::kText},
                                       {}};
// The calculation for the first half of the month only.
inline constexpr Flag kFirstHalfOnly{{File::kCompany, Section::kVedom, "b1Half", Form::kFlag},
                                     false};
// Always written as 1.
inline constexpr Flag kPayOrderFlag{{File::kCompany, Section::kVedom, "bPlatOrd", Form::kFlag}, {}};
// The payroll library's own: the kinds of amounts choice 2, codes joined by ",".
inline constexpr Text kGroupOfKinds{{File::kCompany, Section::kVedom, "sGroupNY", Form::kText}, ""};

// --- Section Firma: the company's people, kept by the payroll system.

inline constexpr Text kHeadSurname{{File::kCompany, Section::kFirma, "sSurnameRuk", Form::kText},
                                   ""};
inline constexpr Text kHeadName{{File::kCompany, Section::kFirma, "sNameRuk", Form::kText}, ""};
inline constexpr Text kHeadPatronymic{{File::kCompany, Section::kFirma, "sPatronRuk", Form::kText},
                                      ""};
inline constexpr Text kAccountantPhone{{File::kCompany, Section::kFirma, "sTelBuh", Form::kText},
                                       ""};
// The account opening document's telephone when none is kept.
inline constexpr Text kAccountantPhoneOfDocuments = kAccountantPhone.Also("0000000000");
// The organisation's primary state registration number.
inline constexpr Text kRegistrationNumber{
    {File::kCompany, Section::kFirma, "sKodOGRN", Form::kText}, "00"};

// --- The installation's settings (IniGlobal).

// The report year is 1998 + this.
inline constexpr Integer kReportYearOffset{
    {File::kGlobal, Section::kMain, "OtchGod", Form::kInteger}, 10};
// The font of the preparation dialog.
inline constexpr Text kDialogFont{{File::kGlobal, Section::kMain, "FontName", Form::kText},
                                  "MS Sans Serif"};
// The interface scale factor, written for the sibling programs.
inline constexpr Integer kScaleFactor{
    {File::kGlobal, Section::kKadr, "iScaleFactor", Form::kInteger}, {}};
// True until the installation has had its first skin choice.
inline constexpr Flag kFirstSkinChoice{{File::kGlobal, Section::kSkin, "bFirstGamma", Form::kFlag},
                                       true};
// The skin's number; 0 or below is no skin.
inline constexpr Integer kSkinNumber{{File::kGlobal, Section::kSkin, "iGamma", Form::kInteger}, 2};

// --- Which company is current (IniMyOrg).

// The company folder, relative to the program folder.
inline constexpr Text kCompanyFolder{{File::kMyOrg, Section::kFirma, "sDirFirm", Form::kText}, ""};

// Every entry above, the readers' own defaults included, for those who check the catalogue whole.
struct Entry {
  Key key;
  // As text: "12", "1" for true, "<ProgramDir>" for the program folder; none for a key unread.
  std::optional<std::string> whenAbsent;
};
std::span<const Entry> Entries();

}  // namespace settings
