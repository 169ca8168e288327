/*
 * Checks the shared helpers: number word forms, padding and replacing that count characters rather
 * than bytes, the 255-character cap on short texts, IIF, money text rounded to kopecks,
 * transliteration, CRLF-ended XML lines, GUID texts, and the file helpers. The file tests work
 * inside a TempDir and pass Windows-style names built by Name(). Those names are matched to the
 * real file in any letter case, so "MAN.TXT" reaches man.txt. Write and read failures are thrown
 * as platform::IoError, whose text names the file as it was given.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/iif.h"
#include "common/money.h"
#include "common/text.h"
#include "common/text_files.h"
#include "common/translit.h"
#include "common/xml_lines.h"
#include "platform/io_error.h"
#include "tests/support/money.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace common;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The form depends on the last two digits: 11 to 14 give "many"; otherwise a last digit of 1 gives
// "one" and 2 to 4 give "few". For example, 214 ends in 14 and gives "many", 34 ends in 4 and
// gives "few". Empty text, or text with a non-digit anywhere in it, gives "many".
TEST(WordFormTest, AgreesWithTheLastTwoDigits) {
  struct Case {
    std::string number, form;
  };
  for (const Case& c : std::vector<Case>{{"1", "one"},
                                         {"21", "one"},
                                         {"101", "one"},
                                         {"11", "many"},
                                         {"111", "many"},
                                         {"2", "few"},
                                         {"4", "few"},
                                         {"34", "few"},
                                         {"12", "many"},
                                         {"13", "many"},
                                         {"214", "many"},
                                         {"5", "many"},
                                         {"0", "many"},
                                         {"20", "many"},
                                         {"", "many"},
                                         {"x1", "many"},
                                         {"1x", "many"}})
    EXPECT_EQ(common::WordForm(c.number, "one", "few", "many"), c.form) << c.number;
}

// Widths count characters, not bytes: "ЖЖ" is four bytes, yet padding it to 4 adds only two
// blanks. Both pads cut an overlong text to its left part, a negative width gives an empty text,
// and the filler may be a char32_t letter. ReplaceStr does not rescan the text it has inserted, so
// "," to ",," stops after one pass; an empty pattern, or one longer than the text, leaves the text
// as it is. StripTrailingSlash removes one trailing backslash or slash.
TEST(Text, FillingAndCutting) {
  struct Case {
    const char* what;
    std::string result;
    std::string expected;
  };
  const Case cases[] = {
      {"PadLeft fills", PadLeft("7", 3, '0'), "007"},
      {"PadLeft keeps the left part", PadLeft("1234", 3, '0'), "123"},
      {"PadLeft exact", PadLeft("123", 3, '0'), "123"},
      {"PadLeft counts characters", PadLeft("ЖЖ", 4), "  ЖЖ"},
      {"PadRight of a kind code", PadRight("АЛИМ", 8, ' '), "АЛИМ    "},
      {"PadRight cuts whole characters", PadRight("АЛИМЕНТЫ_1", 8), "АЛИМЕНТЫ"},
      {"PadRight of nothing", PadRight("", 9, '0'), "000000000"},
      {"PadRight to a negative width", PadRight("abc", -1), ""},
      {"PadRight with a Cyrillic filler", PadRight("a", 3, U'Ж'), "aЖЖ"},
      {"Replicate", Replicate('0', 4), "0000"},
      {"Replicate of none", Replicate('0', 0), ""},
      {"Replicate of less than none", Replicate('0', -3), ""},
      {"Spaces", Spaces(2), "  "},
      {"ReplaceChar in a company name", ReplaceChar("ООО \"Ромашка\"", '"', ' '), "ООО  Ромашка "},
      {"ReplaceChar of a Cyrillic letter", ReplaceChar("Ёлка", U'Ё', U'Е'), "Елка"},
      {"ReplaceStr of an address", ReplaceStr("Москва,ул.,д.", ",", " "), "Москва ул. д."},
      {"ReplaceStr into a longer text", ReplaceStr("a,b", ",", ", "), "a, b"},
      {"ReplaceStr with the pattern in the replacement", ReplaceStr("a,b", ",", ",,"), "a,,b"},
      {"ReplaceStr with an empty pattern", ReplaceStr("abc", "", "x"), "abc"},
      {"ReplaceStr with a long pattern", ReplaceStr("ab", "abc", "x"), "ab"},
      {"StripTrailingSlash", StripTrailingSlash("C:\\BANK\\"), "C:\\BANK"},
      {"StripTrailingSlash without one", StripTrailingSlash("C:\\BANK"), "C:\\BANK"},
      {"StripTrailingSlash of this system's path", StripTrailingSlash("/opt/demo/"), "/opt/demo"},
      {"StripTrailingSlash of nothing", StripTrailingSlash(""), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

// ShortText caps a text at 255 characters. PadRight and Translit results are capped the same way
// even when the width is 300, so "x" padded to 300 becomes "x" plus 254 blanks.
TEST(Text, ShortTextsEndAt255Characters) {
  const std::string long300 = Replicate(U'Ы', 300);
  EXPECT_EQ(ShortText(long300), Replicate(U'Ы', 255));
  EXPECT_EQ(PadRight("x", 300), "x" + Spaces(254));
  EXPECT_EQ(PadRight(long300, 300), Replicate(U'Ы', 255));
  // size() counts bytes, which equals characters here because the text is ASCII.
  EXPECT_EQ(PadLeft("x", 300).size(), 300u);  // PadLeft makes no short text
  EXPECT_EQ(Translit(long300), std::string(255, 'Y'));
}

TEST(Text, IifChoosesEitherKindOfValue) {
  EXPECT_EQ(IIF(true, 1, 2), 1);
  EXPECT_EQ(IIF(false, Money::FromTenThousandths(5), Money::FromTenThousandths(-5)),
            Money::FromTenThousandths(-5));
  EXPECT_EQ(IIF(false, "yes", std::string("no")), "no");
  EXPECT_EQ(IIF(true, std::string("yes"), "no"), "yes");
  EXPECT_EQ(IIF(false, 1.5, 2), 2.0);
}

// Money is kept in ten-thousandths, and MoneyToStr rounds to two decimals half away from zero. 50
// is 0.005 and gives 0.01, while 49 gives 0.00. -49 rounds to zero and is written without a minus
// sign. INT64_MAX, which is 922337203685477.5807, gives ...58, and INT64_MIN gives -...58, with no
// overflow at either end.
TEST(Money, TwoDecimalsRoundedHalfAwayFromZero) {
  const std::pair<int64_t, const char*> cases[] = {
      // ten-thousandths
      {12'345'000, "1234.50"},
      {-5'000, "-0.50"},
      {0, "0.00"},
      {1, "0.00"},
      {49, "0.00"},
      {50, "0.01"},
      {-50, "-0.01"},
      {-49, "0.00"},  // rounds to nothing: no minus sign
      {10'000, "1.00"},
      {123'456'789, "12345.68"},
      {INT64_MAX, "922337203685477.58"},
      {INT64_MIN, "-922337203685477.58"},
  };
  for (const auto& [tenThousandths, expected] : cases) {
    const Money amount = Money::FromTenThousandths(tenThousandths);
    EXPECT_EQ(MoneyToStr(amount), expected) << tenThousandths;
    // Whole kopecks that write the same text, so control sums add up what is written.
    const Money kopecks = common::RoundToKopecks(amount);
    EXPECT_EQ(MoneyToStr(kopecks), expected) << tenThousandths;
    // RoundToKopecks always lands on a whole multiple of kPerKopeck.
    EXPECT_EQ(kopecks.TenThousandths() % Money::kPerKopeck, 0) << tenThousandths;
  }
}

// A letter written as several Latin letters capitalises only the first one (Ж to Zh, Щ to Shch). Ъ
// and Ь are dropped, which leaves two blanks in "Obekt  ". Latin letters, digits, « » and
// non-Russian Cyrillic such as Є pass through unchanged.
TEST(Translit, RussianLettersBecomeLatin) {
  const std::pair<const char*, const char*> cases[] = {
      {"Щукин Ёжик", "Shchukin Yozhik"},
      {"Подъездов", "Podezdov"},
      {"ЖУКОВ ЮРИЙ", "ZhUKOV YuRIY"},
      {"Объект Ь Ъ", "Obekt  "},
      {"Цыганкова-Хмельницкая", "Tsygankova-Khmelnitskaya"},
      {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "abvgdeyozhziyklmnoprstufkhtschshshchyeyuya"},
      {"IVANOV 1985 «Є»", "IVANOV 1985 «Є»"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Translit(text), expected) << text;
}

// XmlMarkupLine wraps its text in angle brackets, and XmlValueLine writes the opening tag, the
// value and the closing tag. Every line ends with CRLF, and values are not escaped, so the caller
// must supply text that is valid XML. An empty value gives an empty element.
TEST(Xml, LinesEndWithCrLfAndValuesAreInsertedAsGiven) {
  std::string text;
  XmlMarkupLine(text, "?xml version=\"1.0\" encoding=\"windows-1251\"?");
  XmlMarkupLine(text, "Сотрудник Нпп=\"1\"");
  XmlValueLine(text, "Фамилия", "Иванов");
  XmlValueLine(text, "Сумма", "");
  XmlMarkupLine(text, "/Сотрудник");
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Сотрудник Нпп=\"1\">\r\n"
            "<Фамилия>Иванов</Фамилия>\r\n<Сумма></Сумма>\r\n</Сотрудник>\r\n");
}

TEST(Guid, NewGuidTextsDiffer) {
  const std::string first = NewGuidText();
  const std::string second = NewGuidText();
  // The text is always 36 characters long.
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(second.size(), 36u);
  EXPECT_NE(first, second);
}

class TextFilesTest : public ::testing::Test {
 protected:
  // Joins the TempDir's Windows-style prefix to the name, so the helpers under test get a name of
  // the kind they are given in use.
  std::string Name(const char* windowsName) const { return dir_.Prefix() + windowsName; }
  testsupport::TempDir dir_;
};

// Even an empty text creates the file. Bytes, including NUL and non-UTF-8 ones, are written
// unchanged; the two-argument std::string keeps the NUL that a plain literal would end at.
TEST_F(TextFilesTest, AppendTextFileCreatesAndAppendsBytesUnchanged) {
  EXPECT_TRUE(AppendTextFile("", Name("man.txt")));
  ASSERT_TRUE(fs::exists(dir_.Path() / "man.txt"));
  EXPECT_EQ(ReadFile(dir_.Path() / "man.txt"), "");
  EXPECT_TRUE(AppendTextFile("<a>\xC0\xCB\r\n", Name("MAN.TXT")));  // found in any letter case
  EXPECT_TRUE(AppendTextFile(std::string("\0x", 2), Name("man.txt")));
  EXPECT_EQ(ReadFile(dir_.Path() / "man.txt"), std::string("<a>\xC0\xCB\r\n\0x", 9));
}

// The owner's write bit is removed, yet the append still succeeds.
TEST_F(TextFilesTest, AppendTextFileWritesToAReadOnlyFile) {
  WriteFile(dir_.Path() / "tmp.txt", "a");
  fs::permissions(dir_.Path() / "tmp.txt", fs::perms::owner_read);
  EXPECT_TRUE(AppendTextFile("b", Name("tmp.txt")));
  EXPECT_EQ(ReadFile(dir_.Path() / "tmp.txt"), "ab");
}

// 76800 bytes run through every byte value 300 times. The first argument is the destination, which
// is created when missing, and the source name matches in any letter case.
TEST_F(TextFilesTest, AppendFileToCopiesEveryByte) {
  std::string binary;
  for (int i = 0; i < 256 * 300; ++i) binary += static_cast<char>(i);
  WriteFile(dir_.Path() / "pdv.txt", binary);
  AppendFileTo(Name("result.xml"), Name("PDV.TXT"));
  AppendFileTo(Name("result.xml"), Name("pdv.txt"));
  EXPECT_EQ(ReadFile(dir_.Path() / "result.xml"), binary + binary);
}

TEST_F(TextFilesTest, AppendFileToItselfDoublesOnce) {
  WriteFile(dir_.Path() / "a.txt", "abc");
  // The result shows the source's bytes as they were before the append, not the file as it grows.
  AppendFileTo(Name("a.txt"), Name("a.txt"));
  EXPECT_EQ(ReadFile(dir_.Path() / "a.txt"), "abcabc");
}

// Each failure throws platform::IoError, whose text names the file exactly as the caller gave it:
// "Unable to write to" for the destination, "Unable to read" for the source.
TEST_F(TextFilesTest, FailuresNameTheFile) {
  WriteFile(dir_.Path() / "src.txt", "x");
  const std::string missingFolder = Name("NOFOLDER\\t.txt");
  const std::string missingSource = Name("none.txt");
  auto messageOf = [](auto action) -> std::string {
    try {
      action();
    } catch (const platform::IoError& error) {
      return error.what();
    }
    return "no error";
  };
  EXPECT_EQ(messageOf([&] { AppendTextFile("x", missingFolder); }),
            "Unable to write to " + missingFolder);
  EXPECT_EQ(messageOf([&] { AppendFileTo(missingFolder, Name("src.txt")); }),
            "Unable to write to " + missingFolder);
  EXPECT_EQ(messageOf([&] { AppendFileTo(Name("t.txt"), missingSource); }),
            "Unable to read " + missingSource);
}

// The copy truncates a longer destination, found in any letter case. A missing source or a missing
// folder gives false rather than an exception, and the destination is left as it was.
TEST_F(TextFilesTest, CopyFileOverReplacesOrReportsFalse) {
  WriteFile(dir_.Path() / "src.xml", "new");
  WriteFile(dir_.Path() / "DST.XML", "old and longer");
  EXPECT_TRUE(CopyFileOver(Name("src.xml"), Name("dst.xml")));
  EXPECT_EQ(ReadFile(dir_.Path() / "DST.XML"), "new");
  EXPECT_FALSE(CopyFileOver(Name("none.xml"), Name("dst.xml")));
  EXPECT_FALSE(CopyFileOver(Name("src.xml"), Name("NOFOLDER\\dst.xml")));
  EXPECT_EQ(ReadFile(dir_.Path() / "DST.XML"), "new");
}

}  // namespace
