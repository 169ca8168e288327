/*
 * Tests that xbase::Expression compiles xBase expression text against a table Structure and
 * evaluates it on one record's raw bytes. The fixture builds a record from a Row of field texts,
 * converting Cyrillic to code page 866 as stored in files. Every Eval compiles afresh, then calls
 * Evaluate with a RecordRef of structure, bytes and record number. Cases cover logical, character
 * and numeric results with their STR width, compile-time types, filtering over several records,
 * error messages with positions, nesting limits and moves.
 */
#include "xbase/expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "xbase/error.h"

namespace xbase {
namespace {

// SHOP C8, NAME C12, SUMMA N10.2, KOL N5, DATR D, PRIZ L, NOTE M.
const Structure kStructure({
    {"SHOP", FieldType::Character, 1, 8, 0},
    {"NAME", FieldType::Character, 9, 12, 0},
    {"SUMMA", FieldType::Numeric, 21, 10, 2},
    {"KOL", FieldType::Numeric, 31, 5, 0},
    {"DATR", FieldType::Date, 36, 8, 0},
    {"PRIZ", FieldType::Logical, 44, 1, 0},
    {"NOTE", FieldType::Memo, 45, 10, 0},
});

// Converts to code page 866 first so the width counts bytes as stored; resize pads with blanks or
// cuts a longer text.
std::string Padded(std::string_view utf8, size_t width) {
  std::string bytes = platform::Utf8ToCp866(utf8);
  bytes.resize(width, ' ');
  return bytes;
}

// Defaults are the field texts exactly as a record would hold them, numbers right-aligned in their
// widths.
struct Row {
  std::string shop = "12";
  std::string name = "Иванов";
  std::string summa = "   1234.50";
  std::string kol = "   42";
  std::string datr = "20240315";
  std::string priz = "T";
  bool deleted = false;
};

// Lays the fields out in structure order after the mark, with NOTE as 10 blanks, making 55 bytes:
// the NOTE field at offset 45 with length 10 ends there.
std::string RecordBytes(const Row& row) {
  return std::string(row.deleted ? "*" : " ") + Padded(row.shop, 8) + Padded(row.name, 12) +
         row.summa + row.kol + row.datr + row.priz + std::string(10, ' ');
}

std::string Utf8(const Value& value) {
  return platform::Cp866ToUtf8(value.text);
}

class ExpressionTest : public ::testing::Test {
 protected:
  // Record number 5 by default, which the RECNO() cases expect.
  Value Eval(std::string_view text, const Row& row = Row(), uint32_t recNo = 5) {
    const Expression expression = Expression::Compile(text, kStructure);
    const std::string bytes = RecordBytes(row);
    return expression.Evaluate(RecordRef{&kStructure, bytes, recNo});
  }

  // A non-logical result fails the test, but its logical member is still returned.
  bool Holds(std::string_view text, const Row& row = Row()) {
    const Value value = Eval(text, row);
    EXPECT_EQ(value.type, ValueType::Logical) << text;
    return value.logical;
  }

  // The message of the error that compiling or evaluating raises; "" when none is raised.
  std::string ErrorOf(std::string_view text) {
    try {
      Eval(text);
    } catch (const Error& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(ExpressionTest, LogicalResults) {
  // With EXACT off, = and the orderings look at the left string only up to the right string's
  // length, so SHOP = "12" and SHOP = "" hold and "ABC" > "AB" does not, while a right side longer
  // than the left never matches; == compares the whole field with its trailing blanks.
  const struct {
    const char* text;
    // Other notable cases: '12' = SHOP is false because SHOP's 8 bytes are longer than "12", .NOT.
    // 1 = 2 is true because .NOT. binds looser than =, 15.03.24 reads as 1924, and a division
    // after a false .AND. or a true .OR. is never evaluated.
    bool expected;
  } cases[] = {
      // EXACT off: = is "begins with"; == is the whole field with its blanks.
      {R"(SHOP = "12      ")", true},
      {R"(SHOP = "12")", true},
      {R"(SHOP == "12")", false},
      {R"(SHOP == "12      ")", true},
      {R"(SHOP = "123")", false},
      {R"(SHOP = "")", true},
      {R"("12" = "12  ")", false},
      {R"("" = "A")", false},
      {R"(RECNO() = 5)", true},
      {R"(RECNO() = 4)", false},
      {"1=1", true},
      // Order of strings with EXACT off.
      {R"("ABC" >= "AB")", true},
      {R"("ABC" > "AB")", false},
      {R"("ABC" <> "AB")", false},
      {R"("AB" < "ABC")", true},
      {R"("AB" # "AC")", true},
      {R"("AB" != "AB")", false},
      {R"("Я" > "z")", true},  // bytes compare unsigned: 0x9F above 0x7A
      {R"("я" > "Я")", true},
      {R"("a" $ "abc")", true},
      {R"("d" $ "abc")", false},
      {R"("" $ "abc")", false},
      {R"([12] $ SHOP)", true},
      {R"('12' = SHOP)", false},
      // Cyrillic literals meet the 866 bytes of the field.
      {R"(NAME = "Иванов")", true},
      {R"(NAME = "Петров")", false},
      {R"(UPPER(NAME) = "ИВАНОВ")", true},
      {R"(upper(name) = "ИВАНОВ" .and. shop = "12")", true},
      {R"(UPPER("ёлка") == "ёЛКА")", true},
      {R"(LOWER("ПРИВЕТ") == "привет")", true},
      {R"(FIELD->SHOP = "12")", true},
      // Logical values and operators, any letter case.
      {".T. .AND. .F.", false},
      {".t. .or. .f.", true},
      {".NOT. .F.", true},
      {"!.F.", true},
      {".y. .and. !.n.", true},
      {"PRIZ", true},
      {".not. PRIZ", false},
      {"PRIZ = .T.", true},
      {".F. < .T.", true},
      // Precedence: .NOT. is looser than comparisons, .AND. tighter than .OR.
      {".NOT. 1 = 2", true},
      {".T. .OR. .T. .AND. .F.", true},
      {"1 < 2 = .T.", true},
      {"1 + 2 * 3 = 7", true},
      {"(1 + 2) * 3 = 9", true},
      {"-2 * -3 = 6", true},
      {"- -2 = 2", true},
      {"10 % 3 = 1", true},
      {"7 / 2 = 3.5", true},
      {".5 = 0.5 .AND. 1. = 1", true},
      {"KOL=42.AND..NOT.KOL=1", true},
      {"SUMMA > 1000 .AND. KOL = 42", true},
      {"SUMMA = 1234.5", true},
      // Short-circuit: the division is never reached.
      {"KOL = 0 .AND. 1 / (KOL - 42) > 1", false},
      {".T. .OR. 1 / 0 = 1", true},
      // Dates.
      {R"(DATR = CTOD("15.03.2024"))", true},
      {R"(DATR > CTOD("15.03.24"))", true},  // 1924
      {"YEAR(DATR) = 2024 .AND. MONTH(DATR) = 3 .AND. DAY(DATR) = 15", true},
      {"DATR + 1 > DATR", true},
      {R"(1 + DATR = CTOD("16.03.2024"))", true},
      {R"(DATR - CTOD("01.03.2024") = 14)", true},
      {R"(DTOS(DATR) >= "202403")", true},
      // Functions.
      {R"(EMPTY("  "))", true},
      {"EMPTY(0) .AND. EMPTY(CTOD(\"\")) .AND. EMPTY(.F.)", true},
      {"EMPTY(SHOP)", false},
      {R"(IIF(KOL > 40, "A", "B") = "A")", true},
      {R"(IF(KOL > 50, 1, 2) = 2)", true},
      {"MAX(1, 2) = 2 .AND. MIN(1, 2) = 1", true},
      {R"(MIN(DATR, CTOD("01.01.2000")) = CTOD("01.01.2000"))", true},
      {R"(AT("в", NAME) = 2)", true},
      {R"(AT("", NAME) = 0)", true},
      {R"(VAL("12abc") = 12 .AND. VAL("  -3.5") = -3.5 .AND. VAL("abc") = 0)", true},
      {R"(VAL("-.5") = -0.5 .AND. VAL("+2") = 2 .AND. VAL("1,5") = 1)", true},
      {"LEN(SHOP) = 8", true},
      {"DELETED()", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Holds(c.text), c.expected) << c.text;
}

TEST_F(ExpressionTest, CharacterResults) {
  // Without a width, STR uses the value's own width and decimals, such as SUMMA's 10,2 or
  // RECNO()'s 7. A given width pads on the left and rounds half away from zero, so -1.5 becomes
  // -2, and a number too wide for it prints as asterisks, while width 0 gives 10 characters.
  const struct {
    const char* text;
    // CTOD reads day.month.year with a two-digit year taken as 19xx, and an impossible date like
    // 31.02 is empty; an empty date stays empty after adding days.
    const char* expected;
  } cases[] = {
      {R"(TRIM(SHOP) + "|")", "12|"},
      {R"(SHOP - "|")", "12|      "},
      {R"("A " + "B")", "A B"},
      {R"(LTRIM("  a ") + "|")", "a |"},
      {R"(RTRIM("  a ") + "|")", "  a|"},
      {R"(ALLTRIM("  a  ") + "|")", "a|"},
      {R"(ALLTRIM("    "))", ""},
      {R"(SUBSTR("abcdef", 2, 3))", "bcd"},
      {R"(SUBSTR("abcdef", -2))", "ef"},
      {R"(SUBSTR("abc", 5))", ""},
      {R"(SUBSTR("abc", 0, 2))", "ab"},
      {R"(SUBSTR("abc", 2, -1))", ""},
      {"SUBSTR(NAME, 2, 2)", "ва"},
      {R"(LEFT("abc", 2))", "ab"},
      {R"(LEFT("abc", 10))", "abc"},
      {R"(RIGHT("abc", 2))", "bc"},
      {R"(RIGHT("abc", -1))", ""},
      {"UPPER(NAME)", "ИВАНОВ      "},
      {R"(LOWER("ЁЛКА"))", "Ёлка"},
      {"STR(42)", "        42"},
      {"STR(SUMMA)", "   1234.50"},
      {"STR(KOL, 3)", " 42"},
      {"STR(1234.567, 8, 2)", " 1234.57"},
      {"STR(-1.5, 5, 0)", "   -2"},
      {"STR(123456, 3)", "***"},
      {"STR(1.5)", "         1.5"},
      {"STR(RECNO())", "      5"},
      {"STR(YEAR(DATR))", " 2024"},
      {"STR(KOL, 0)", "        42"},
      {"STRZERO(42, 5)", "00042"},
      {"STRZERO(-5, 4)", "-005"},
      {"DTOS(DATR)", "20240315"},
      {R"(DTOS(CTOD("")))", "        "},
      {R"(DTOS(CTOD("1.2.05")))", "19050201"},
      {R"(DTOS(CTOD("31.02.2024")))", "        "},
      {"DTOS(DATR + 20)", "20240404"},
      {R"(DTOS(CTOD("") + 1))", "        "},
      {"DTOC(DATR)", "15.03.24"},
      {R"(DTOC(CTOD("")))", "  .  .  "},
      {R"(PADR("ab", 4, "*"))", "ab**"},
      {R"(PADL("ab", 4))", "  ab"},
      {R"(PADC("ab", 5, "-"))", "-ab--"},
      {R"(PADR("abcdef", 3))", "abc"},
      {R"(SPACE(3) + "|")", "   |"},
      {R"(REPLICATE("ab", 3))", "ababab"},
      {R"(REPLICATE("", 1000000000) + "|")", "|"},
      {R"(IIF(.F., "x", "y"))", "y"},
      {R"(UPPER(SUBSTR(NAME, 1, 3)) + LOWER(TRIM(SHOP) + "ЖЖ"))", "ИВА12жж"},
  };
  // Results are 866 bytes, so they are converted back to UTF-8 before comparing.
  for (const auto& c : cases) {
    const Value value = Eval(c.text);
    EXPECT_EQ(value.type, ValueType::Character) << c.text;
    EXPECT_EQ(Utf8(value), c.expected) << c.text;
  }
}

TEST_F(ExpressionTest, NumericResultsCarryStrWidth) {
  // Field values carry their field's width and decimals, while products and whole results get
  // 10,0. Adding keeps the decimals and widens by 3 (SUMMA + 1: 10 becomes 13), and a fractional
  // quotient or VAL of a fraction gets 13,2. YEAR() is 5 wide, and a literal wider than 10 keeps
  // its own 11 digits.
  const struct {
    const char* text;
    double value;
    int width;
    int decimals;
  } cases[] = {
      {"SUMMA", 1234.5, 10, 2},
      {"-KOL", -42, 5, 0},
      {"KOL * 2", 84, 10, 0},
      {"SUMMA + 1", 1235.5, 13, 2},
      {"7 / 2", 3.5, 13, 2},
      {"6 / 2", 3, 10, 0},
      {"15 % 4", 3, 10, 0},
      {"RECNO()", 5, 7, 0},
      {"LEN(SHOP)", 8, 10, 0},
      {R"(VAL("12.50"))", 12.5, 13, 2},
      {"ROUND(1234.567, -2)", 1200, 10, 0},
      {"ROUND(2.346, 2)", 2.35, 13, 2},
      {"INT(-3.7)", -3, 10, 0},
      {"ABS(-2)", 2, 10, 0},
      {R"(DATR - CTOD("01.01.2024"))", 74, 10, 0},
      {R"(YEAR(CTOD("")))", 0, 5, 0},
      {"12345678901", 12345678901.0, 11, 0},
  };
  for (const auto& c : cases) {
    const Value value = Eval(c.text);
    EXPECT_EQ(value.type, ValueType::Numeric) << c.text;
    EXPECT_DOUBLE_EQ(value.number, c.value) << c.text;
    EXPECT_EQ(value.width, c.width) << c.text;
    EXPECT_EQ(value.decimals, c.decimals) << c.text;
  }
}

TEST_F(ExpressionTest, TypeIsKnownWhenCompiled) {
  // The result type is fixed at compile time, before any record is read; date minus date is
  // numeric, date minus number a date.
  EXPECT_EQ(Expression::Compile("SHOP", kStructure).Type(), ValueType::Character);
  EXPECT_EQ(Expression::Compile("KOL + 1", kStructure).Type(), ValueType::Numeric);
  EXPECT_EQ(Expression::Compile("DATR - 1", kStructure).Type(), ValueType::Date);
  EXPECT_EQ(Expression::Compile("DATR - DATR", kStructure).Type(), ValueType::Numeric);
  EXPECT_EQ(Expression::Compile("IIF(PRIZ, DATR, DATR)", kStructure).Type(), ValueType::Date);
  // Text gives back the source text as written, letter case included.
  EXPECT_EQ(Expression::Compile("shop = '1'", kStructure).Text(), "shop = '1'");
}

TEST_F(ExpressionTest, FilterAdmitsRecordsAsTheEngineDoes) {
  // Records 1 and 5 hold "12", 2 holds "123", 3 holds "1" and 4 holds "21".
  const std::vector<std::string> shops = {"12", "123", "1", "21", "12"};
  auto admitted = [&](std::string_view text) {
    const Expression filter = Expression::Compile(text, kStructure);
    std::vector<uint32_t> recNos;
    for (uint32_t recNo = 1; recNo <= shops.size(); ++recNo) {
      Row row;
      row.shop = shops[recNo - 1];
      const std::string bytes = RecordBytes(row);
      if (filter.Evaluate(RecordRef{&kStructure, bytes, recNo}).logical) recNos.push_back(recNo);
    }
    return recNos;
  };
  // "12" matches every shop beginning with 12; the padded literal matches only a field equal to
  // "12" with its blanks; == against the unpadded literal matches none, since each field keeps its
  // trailing blanks.
  EXPECT_EQ(admitted(R"(SHOP = "12")"), (std::vector<uint32_t>{1, 2, 5}));
  EXPECT_EQ(admitted(R"(SHOP = "12      ")"), (std::vector<uint32_t>{1, 5}));
  EXPECT_TRUE(admitted(R"(SHOP == "12")").empty());
  EXPECT_EQ(admitted("RECNO() = 5"), (std::vector<uint32_t>{5}));
  EXPECT_EQ(admitted("1=1"), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
}

TEST_F(ExpressionTest, FieldsReadFromTheirStoredBytes) {
  Row row;
  // Blank numbers read as 0 and blank dates as empty; y counts as true and ? as false, "  -7 "
  // still reads as -7, and the asterisk mark makes DELETED() true.
  row.summa = "          ";  // blank N is 0
  row.datr = "        ";
  row.priz = "y";
  row.deleted = true;
  EXPECT_TRUE(Holds("SUMMA = 0 .AND. EMPTY(DATR) .AND. PRIZ .AND. DELETED()", row));
  row.priz = "?";
  row.kol = "  -7 ";
  EXPECT_TRUE(Holds(".NOT. PRIZ .AND. KOL = -7", row));

  // A record shorter than the structure reads as the blank record instead of past its end.
  const Expression e = Expression::Compile("EMPTY(SHOP) .AND. KOL = 0", kStructure);
  EXPECT_TRUE(e.Evaluate(RecordRef{&kStructure, " 1", 1}).logical);
}

TEST_F(ExpressionTest, CompileErrorsNameTheExpressionAndPosition) {
  // Positions count from 1; position 8 is just past the end of the 7-character text, where a value
  // was expected.
  EXPECT_EQ(ErrorOf("SHOP = "), R"(Ошибка в выражении "SHOP = " в позиции 8: ожидается значение)");
  // Type errors point at the operator, here the + in position 6.
  EXPECT_EQ(ErrorOf("SHOP + 1"),
            R"(Ошибка в выражении "SHOP + 1" в позиции 6: оператор "+" неприменим к типам )"
            "«символьный» и «числовой»");

  const struct {
    const char* text;
    const char* expected;  // the message from the position on
  } cases[] = {
      {"", "в позиции 1: ожидается значение"},
      {".NOT. SHOP", "в позиции 1: оператор \".NOT.\" неприменим к типу «символьный»"},
      {"SHOP = 5", "в позиции 6: оператор \"=\" неприменим к типам «символьный» и «числовой»"},
      {"-SHOP", "в позиции 1: оператор \"-\" неприменим к типу «символьный»"},
      {"1 $ 2", "в позиции 3: оператор \"$\" неприменим к типам «числовой» и «числовой»"},
      {"DATR * 2", "в позиции 6: оператор \"*\" неприменим к типам «дата» и «числовой»"},
      {"KOL .and. .T.", "в позиции 5: оператор \".and.\" неприменим к типу «числовой»"},
      {".T. .OR. KOL", "в позиции 5: оператор \".OR.\" неприменим к типу «числовой»"},
      {R"(SHOPX = "1")", "в позиции 1: неизвестное поле SHOPX"},
      {"KOL = FOO(1)", "в позиции 7: неизвестная функция FOO()"},
      {"DATE()", "в позиции 1: неизвестная функция DATE()"},
      {"UPPER()", "в позиции 1: функция UPPER(): число аргументов должно быть 1, а не 0"},
      {"SUBSTR(SHOP)", "функция SUBSTR(): число аргументов должно быть от 2 до 3, а не 1"},
      {"UPPER(1)", "функция UPPER(): аргумент 1 должен иметь тип «символьный», а не «числовой»"},
      {R"(IIF(.T., 1, "a"))", "функция IIF(): аргумент 3 должен иметь тот же тип"},
      {R"(MAX("a", "b"))", "функция MAX(): аргумент 1 не может иметь тип «символьный»"},
      {R"("abc)", "в позиции 1: строка не закрыта"},
      {R"(SHOP = "12" ))", "в позиции 13: ожидается оператор или конец выражения"},
      {R"((SHOP = "12")", "в позиции 13: ожидается \")\""},
      {"SUBSTR(SHOP 1)", "в позиции 13: ожидается \",\" или \")\""},
      {"1 ^ 2", "в позиции 3: недопустимый символ \"^\""},
      {"Имя = 1", "в позиции 1: недопустимый символ \"И\""},
      {"KOL = \xFF", "в позиции 7: недопустимый байт 0xFF"},
      // Positions count characters, not UTF-8 bytes.
      {R"("Имя" = SHOP .AND. ^)", "в позиции 20: недопустимый символ \"^\""},
      {R"(X->SHOP = "1")", "в позиции 1: ссылка на другую таблицу (X->) не поддерживается"},
      {R"(NOTE = "x")", "в позиции 1: поле-примечание NOTE нельзя использовать в выражении"},
      {".X. = 1", "в позиции 1: неизвестное слово \".X.\""},
      {"KOL = 1e5", "в позиции 8: ожидается оператор или конец выражения"},
  };
  // Each message must contain the expected tail and start with the fixed prefix quoting the text;
  // rfind at 0 tests only the start.
  for (const auto& c : cases) {
    const std::string message = ErrorOf(c.text);
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.text << "\n" << message;
    EXPECT_EQ(message.rfind("Ошибка в выражении \"" + std::string(c.text) + "\"", 0), 0u)
        << message;
  }
  // Four hundred nines exceed the range of a double, reported at the literal's start.
  EXPECT_NE(
      ErrorOf(std::string(400, '9') + " = 1").find("в позиции 1: число вне допустимого диапазона"),
      std::string::npos);
}

TEST_F(ExpressionTest, RunTimeErrorsNameTheExpression) {
  // Run-time errors carry the position of the failing operator, here the / at position 5, since
  // KOL - 42 is 0.
  EXPECT_EQ(ErrorOf("KOL / (KOL - 42) > 1"),
            R"(Ошибка в выражении "KOL / (KOL - 42) > 1" в позиции 5: деление на ноль)");
  EXPECT_NE(ErrorOf("KOL % 0 = 1").find("в позиции 5: деление на ноль"), std::string::npos);
  // Strings built at run time are limited to 65535 characters; REPLICATE of 2 characters 40000
  // times would make 80000.
  EXPECT_NE(ErrorOf("LEN(SPACE(100000)) > 0").find("в позиции 5: строка длиннее 65535 символов"),
            std::string::npos);
  EXPECT_NE(ErrorOf(R"(LEN(REPLICATE("ab", 40000)) > 0)").find("строка длиннее"),
            std::string::npos);
  EXPECT_NE(ErrorOf("STR(KOL, 1000000)").find("строка длиннее"), std::string::npos);
  const std::string big = R"(VAL(REPLICATE("9", 300)))";
  // A value near 1e300 squared passes the largest double, giving an overflow error.
  EXPECT_NE(ErrorOf(big + " * " + big + " > 0").find("числовое переполнение"), std::string::npos);
}

TEST_F(ExpressionTest, NestingIsLimitedWithoutExhaustingTheStack) {
  auto nested = [](int levels) {
    return std::string(static_cast<size_t>(levels), '(') + "KOL" +
           std::string(static_cast<size_t>(levels), ')') + " = 42";
  };
  // The limit is 200 levels: 150 parentheses still compile.
  EXPECT_TRUE(Holds(nested(150)));
  const char* tooDeep = "больше 200 уровней вложенности";
  // Beyond that limit, deep parentheses, long runs of prefix ! or - and nested calls all fail with
  // this message instead of exhausting the stack.
  EXPECT_NE(ErrorOf(nested(100000)).find(tooDeep), std::string::npos);
  EXPECT_NE(ErrorOf(std::string(100000, '!') + ".T.").find(tooDeep), std::string::npos);
  EXPECT_NE(ErrorOf(std::string(100000, '-') + "1 = 1").find(tooDeep), std::string::npos);
  std::string sum = "1";
  for (int i = 0; i < 100000; ++i) sum += "+1";
  // A sum of 100001 ones reaches the limit too, unlike the 5001 .OR. alternatives below.
  EXPECT_NE(ErrorOf(sum + " = 1").find(tooDeep), std::string::npos);
  std::string calls = "KOL";
  for (int i = 0; i < 300; ++i) calls = "ABS(" + calls + ")";
  // 300 nested ABS calls exceed the 200 levels.
  EXPECT_NE(ErrorOf(calls + " = 42").find(tooDeep), std::string::npos);

  // A long list of alternatives is flat, not deep.
  std::string alternatives = "KOL = 0";
  for (int i = 1; i <= 5000; ++i) alternatives += " .OR. KOL = " + std::to_string(i);
  EXPECT_TRUE(Holds(alternatives));
}

TEST_F(ExpressionTest, HugeLiteralStaysALiteral) {
  const std::string text = "LEN(\"" + std::string(1000000, 'x') + "\") = 1000000";
  // A million-character literal is accepted and LEN counts it, while strings built at run time
  // stop at 65535.
  EXPECT_TRUE(Holds(text));
}

TEST_F(ExpressionTest, MovedExpressionKeepsWorking) {
  Expression first = Expression::Compile(R"(SHOP = "12")", kStructure);
  Expression second = std::move(first);
  const std::string bytes = RecordBytes(Row());
  EXPECT_TRUE(second.Evaluate(RecordRef{&kStructure, bytes, 1}).logical);
  // A moved-from expression can be assigned a newly compiled one and used again.
  first = Expression::Compile("KOL", kStructure);
  EXPECT_DOUBLE_EQ(first.Evaluate(RecordRef{&kStructure, bytes, 1}).number, 42);
}

}  // namespace
}  // namespace xbase
