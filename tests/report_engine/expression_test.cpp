/*
 * Tests the report engine's expression language through StoreContext, which resolves names from a
 * VariableStore, echoes each function call with its arguments and answers each aggregate with its
 * key text. The tests cover VariableStore naming and packing, precedence and logic, evaluation of
 * only the needed operands, field names, functions and aggregates, error messages, Memo templates
 * with bracketed expressions, script assignments and case folding.
 */
#include <gtest/gtest.h>

#include <map>

#include "report_engine/case_fold.h"
#include "report_engine/expression.h"
#include "report_engine/memo.h"
#include "report_engine/report_error.h"
#include "report_engine/variable_store.h"
#include "support/money.h"

namespace report {
namespace {

// Names from a store, functions counted, aggregates answered with a fixed total.
class StoreContext : public EvaluationContext {
 public:
  VariableStore store;
  int functionCalls = 0;

  Value Lookup(const std::string& name) override {
    if (auto value = store.Find(name)) return *value;
    // Throwing for an unknown name shows which operands get evaluated: an expression naming
    // Unknown fails only if that part is worked out.
    throw ReportError("unknown " + name);
  }
  // Returning the key text makes the normalized aggregate visible in the result, such as
  // SUM(INHAND) for sum([InHand]).
  Value Aggregate(const Expression& call) override { return Value::Text(AggregateKey(call)); }
  Value CallFunction(const std::string& upperName, const std::vector<Value>& args) override {
    ++functionCalls;
    std::string text = upperName;
    // Arguments arrive already evaluated, so sum_propis(2 + 3) is seen as SUM_PROPIS:5.
    for (const Value& arg : args) text += ":" + arg.AsText();
    return Value::Text(text);
  }
};

Value Eval(const std::string& text, StoreContext& context) {
  return Evaluate(*ParseExpression(text), context);
}

TEST(VariableStore, NamesInAnyLetterCaseAndLaterValuesWin) {
  VariableStore store;
  store.SetMoney("InHand", testsupport::TenThousandths(123));
  store.SetText("ФамИО", "Иванов И. И.");
  EXPECT_EQ(store.Find("INHAND"), Value::FromMoney(testsupport::TenThousandths(123)));
  EXPECT_EQ(store.Find("inhand"), Value::FromMoney(testsupport::TenThousandths(123)));
  EXPECT_EQ(store.Find("фамио"), Value::Text("Иванов И. И."));
  // Setting under another spelling replaces both the value and its type: the money value becomes a
  // Boolean.
  store.SetBoolean("inHAND", false);
  EXPECT_EQ(store.Find("InHand"), Value::Boolean(false));
  store.Remove("INHAND");
  EXPECT_FALSE(store.Contains("InHand"));
  EXPECT_FALSE(store.Find("nothing").has_value());
}

TEST(VariableStore, PackedValuesComeBackAsTheyWere) {
  VariableStore row;
  row.SetMoney("InHand", testsupport::TenThousandths(-1234567));
  row.SetText("SumPropis", std::string(300, 'x') + "Сто рублей");
  row.SetText("Empty", "");
  row.SetInteger("Count", -42);
  row.SetBoolean("bViewMan", true);
  row.SetBoolean("NotViewMan", false);
  VariableStore into;
  // SetAllPacked overwrites INHAND despite the other spelling, but keeps names absent from the
  // packed row, such as Other.
  into.SetText("INHAND", "replaced");
  into.SetText("Other", "kept");
  into.SetAllPacked(row.Packed());
  for (const char* name : {"InHand", "SumPropis", "Empty", "Count", "bViewMan", "NotViewMan"})
    EXPECT_EQ(into.Find(name), row.Find(name)) << name;
  EXPECT_EQ(into.Find("Other"), Value::Text("kept"));
  EXPECT_EQ(VariableStore().Packed(), "");
}

TEST(Expression, PrecedenceComparisonsAndLogic) {
  StoreContext context;
  context.store.SetInteger("RecCount", 10);
  context.store.SetBoolean("bViewMan", true);
  // 6.7 + 32.2 gives money of 389000 ten-thousandths, that is 38.9, so decimal literals are money;
  // [RecCount] brackets a name, and names match in any case.
  const std::pair<const char*, Value> cases[] = {
      {"1 + 2 * 3", Value::Integer(7)},
      {"(1 + 2) * 3", Value::Integer(9)},
      {"-2 + 5", Value::Integer(3)},
      {"6.7 + 32.2", Value::FromMoney(testsupport::TenThousandths(389000))},
      {"RecCount - 10 <= 0", Value::Boolean(true)},
      {"reccount <> 10 or bviewman", Value::Boolean(true)},
      {"not bViewMan and 1 = 1", Value::Boolean(false)},
      {"'Сумма' + ' ' + 'прописью'", Value::Text("Сумма прописью")},
      {"'It''s'", Value::Text("It's")},
      {"[RecCount] > 9", Value::Boolean(true)},
      {"IIF(RecCount > 5, 'много', 'мало')", Value::Text("много")},
      {"True", Value::Boolean(true)},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Eval(text, context), expected) << text;
}

TEST(Expression, IifWorksOutOnlyTheChosenBranch) {
  StoreContext context;
  EXPECT_EQ(Eval("IIF(1 = 1, 'да', Unknown)", context), Value::Text("да"));
  EXPECT_EQ(Eval("iif(1 = 2, Unknown, 5)", context), Value::Integer(5));
  // and stops at a false left operand, so Unknown is never looked up.
  EXPECT_EQ(Eval("1 = 2 and Unknown", context), Value::Boolean(false));
  // The condition is false, so the Unknown branch is chosen and its lookup throws.
  EXPECT_THROW(Eval("IIF(1 = 2, 1, Unknown)", context), ReportError);
}

TEST(Expression, FieldNamesFunctionsAndAggregates) {
  StoreContext context;
  context.store.SetText("DModSpis.ApTSpis.\"SURNAME\"", "Петров");
  EXPECT_EQ(Eval("DModSpis.ApTSpis.\"SURNAME\"", context), Value::Text("Петров"));
  EXPECT_EQ(Eval("sum_propis(2 + 3)", context), Value::Text("SUM_PROPIS:5"));
  // The aggregate inside the function is one of the running totals, named the same in any case.
  EXPECT_EQ(Eval("SUM_PROPIS(sum([InHand]))", context), Value::Text("SUM_PROPIS:SUM(INHAND)"));
  EXPECT_EQ(Eval("Sum( inhand )", context), Value::Text("SUM(INHAND)"));
  EXPECT_EQ(Eval("COUNT()", context), Value::Text("COUNT()"));
}

TEST(Expression, FaultsNameTheExpression) {
  // Each text must throw ReportError; SUM() with no argument and COUNT(1) with one are rejected,
  // while COUNT() is accepted elsewhere.
  const char* faulty[] = {"1 +", "(1", "'open", "SUM()", "COUNT(1)", "IIF(1, 2)", "1 2", "@", ""};
  StoreContext context;
  for (const char* text : faulty) {
    try {
      Eval(text, context);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const ReportError& e) {
      // The empty text is skipped, since an empty string is found in any message.
      if (*text) {
        EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_THROW(Eval("Missing", context), ReportError);
}

TEST(Memo, LiteralTextWithFormattedExpressions) {
  StoreContext context;
  context.store.SetMoney("InHand", testsupport::TenThousandths(12345000));
  context.store.SetText("SURNAME", "Иванов");
  Memo memo("[SURNAME]: [InHand] руб. [IIF(InHand > 0, '[да]', 'нет')]");
  DisplayFormat money{FormatKind::Number, "#,##0.00"};
  // #,##0.00 groups thousands with a no-break space (C2 A0) and uses a comma as the decimal mark,
  // so 12345000 ten-thousandths prints as 1 234,50; brackets inside a quoted string stay literal.
  EXPECT_EQ(memo.Print(context, money),
            "Иванов: 1\xC2\xA0"
            "234,50 руб. [да]");
  EXPECT_EQ(memo.Expressions().size(), 3u);
  EXPECT_THROW(Memo("[InHand"), ReportError);
}

TEST(Memo, ScriptAssignments) {
  Assignment line = ParseAssignment("SumInHand := SUM(InHand)");
  EXPECT_EQ(line.name, "SumInHand");
  EXPECT_EQ(line.expression->name, "SUM");
  // Only := makes an assignment, and a name is required before it.
  EXPECT_THROW(ParseAssignment("SumInHand = 1"), ReportError);
  EXPECT_THROW(ParseAssignment(" := 1"), ReportError);
}

TEST(CaseFold, CyrillicAndLatin) {
  EXPECT_EQ(FoldCase("Sum_Propis"), "SUM_PROPIS");
  EXPECT_EQ(FoldCase("фамИо"), "ФАМИО");
}

}  // namespace
}  // namespace report
