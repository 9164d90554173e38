/*
 * Feeds short expression texts through a temporary file into an Operator, evaluates the result and
 * compares the value, the stored variable or the place where reading stopped. Later tests write
 * the parsed tree to a binary file, load it back and check both good and damaged forms. The tests
 * share the open file, the variable list and the random generator, so a case that assigns or draws
 * needs X and the seed put back first. Opening a new text replaces the file, so its errors and
 * next token must be checked before that.
 */
#include "engine/core/NamedReference.h"
#include "engine/script/Operator.h"
#include "engine/tests/ScriptFixture.h"

#include <climits>
#include <string>

namespace engine {
namespace {

class ScriptExpressionTest : public test::ScriptFixture {
protected:
    void SetUp() override
    {
        // The base set-up clears the variable list, so it has to come before the variables are
        // added. The tables below count on these values: "a + b * x" is 1 + 2 * 5 = 11.
        ScriptFixture::SetUp();
        Variable("A", 1);
        Variable("B", 2);
        Variable("X", 5);
    }

    // Parses the text in a fresh file and evaluates it once. The operator dies on return, but the
    // file member stays open just behind the expression, which lets callers ask for its syntax
    // errors and its next token.
    std::int32_t Evaluate(const std::string& text)
    {
        Operator expression;
        expression.ParseText(Open(text));
        return expression.Evaluate(nullptr);
    }
};

TEST_F(ScriptExpressionTest, ValuesPrecedenceAndGrouping)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Many rows give another value if the grouping is wrong: "7 % 4 * 2" is (7 % 4) * 2 = 6, while
    // 7 % (4 * 2) would be 7. Comparisons and logical words answer 1 or 0, so "2 == 2 == 1"
    // compares 1 with 1 and "2 XOR 3" sees two true operands. Division truncates toward zero and
    // the remainder follows the dividend: -3 * 2 + -1 = -7. The product 65536 * 65536 is 2^32,
    // which wraps to 0.
    const Case cases[] = {
        { "2 + 3 * 4", 14 },
        { "10 - 4 - 3", 3 }, // equal levels group from the left
        { "8 / 2 / 2", 2 },
        { "7 % 4 * 2", 6 },
        { "2 * 3 % 4", 2 },
        { "A == 1 AND B == 2", 1 }, // (A == 1) AND (B == 2)
        { "A == 1 AND B == 3", 0 },
        { "1 OR 0 AND 0", 1 }, // AND binds tighter than OR
        { "1 XOR 1 OR 1", 1 }, // XOR binds tighter than OR
        { "0 OR 1 XOR 1", 0 },
        { "1 + 2 < 4 AND 3", 1 },
        { "3 < 4", 1 },
        { "4 <= 4", 1 },
        { "5 >= 6", 0 },
        { "5 > 6", 0 },
        { "5 != 5", 0 },
        { "2 == 2 == 1", 1 },
        { "2 XOR 3", 0 },
        { "0 XOR -7", 1 },
        { "2 AND 3", 1 },
        { "0 OR 0", 0 },
        { "( 1 + 2 ) * 3", 9 },
        { "1.5", 1500 }, // reals are kept in thousandths
        { "-2.25", -2250 },
        { "0.0005", 1 }, // rounded to the nearest thousandth
        { "2.0004", 2000 },
        { "+3 - -4", 7 },
        { "nobody + 1", 1 }, // an unknown variable reads as 0
        { "a + b * x", 11 }, // names are found without regard to case
        { "7 / 0", 0 }, // division and remainder by zero give 0
        { "7 % 0", 0 },
        { "-7 / 2", -3 },
        { "-7 % 2", -1 },
        { "-2147483648 / -1", INT32_MIN }, // wraps instead of trapping
        { "-2147483648 % -1", 0 },
        { "2147483647 + 1", INT32_MIN },
        { "65536 * 65536", 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Evaluate(c.text), c.value) << c.text;
        // Unknown names, zero divisors and wrapped results are matters of evaluation, so they must
        // leave no syntax error behind.
        EXPECT_FALSE(file->HasSyntaxError()) << c.text;
    }
}

TEST_F(ScriptExpressionTest, AssignmentsStoreAndAnswerTheRightOperand)
{
    struct Case {
        const char* text;
        std::int32_t value;
        std::int32_t stored;
    };
    // The value column is what the expression answers and the stored column is what X holds
    // afterwards. They differ for compound forms: with X at 5, "X += 2" answers the right operand
    // 2 but stores 7.
    const Case cases[] = {
        { "X = 2 + 3 * 4", 14, 14 }, { "X = A + 1 == 2", 1, 1 }, // assignment binds loosest
        { "X += 2", 2, 7 }, { "X -= 2", 2, 3 }, { "X *= 3", 3, 15 }, { "X /= 2", 2, 2 }, { "X %= 3", 3, 2 },
        { "X /= 0", 0, 0 }, { "X %= 0", 0, 0 },
        { "X = RANDOM 1 TO 6", 6, 6 }, // the first number of seed 1 is 41: 41 % 6 + 1
    };
    for (const Case& c : cases) {
        SeedRandom(1);
        // The row before has stored into X, and the compound rows are worked out from 5.
        VariableList().Find("X")->SetValue(5);
        EXPECT_EQ(Evaluate(c.text), c.value) << c.text;
        EXPECT_EQ(Value("X"), c.stored) << c.text;
    }
    // Storing into anything but a variable stores nothing.
    EXPECT_EQ(Evaluate("3 = 4"), 4);
    EXPECT_EQ(Evaluate("nobody = 4"), 4);
}

TEST_F(ScriptExpressionTest, RandomDrawsFromTheProgramGenerator)
{
    // Seed 1 gives 41, 18467, 6334, 26500, 19169.
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // The range is low to high inclusive, so the draw is taken modulo high - low + 1 and then
    // moved up by low. The last row spans 2^32 values, a width that does not fit in 32 bits; it
    // must not be taken for an empty range, and 41 is simply added to the lowest number.
    const Case cases[] = {
        { "RANDOM 6", 5 },
        { "RANDOM 1 TO 6", 6 },
        { "RANDOM 6 + 1", 6 }, // the bound is a whole expression: 41 % 7
        { "RANDOM 10 TO 20 * 2", 20 }, // 41 % 31 + 10
        { "RANDOM -5 TO 5", 3 }, // 41 % 11 - 5
        { "RANDOM 5 TO 5", 5 },
        { "RANDOM 0", 0 }, // empty ranges give 0
        { "RANDOM -3", 0 },
        { "RANDOM 5 TO 4", 0 },
        { "RANDOM -2147483648 TO 2147483647", INT32_MIN + 41 },
    };
    for (const Case& c : cases) {
        SeedRandom(1);
        EXPECT_EQ(Evaluate(c.text), c.value) << c.text;
    }

    Operator dice;
    dice.ParseText(Open("RANDOM 1 TO 6"));
    // One parsed tree is evaluated again and again and draws anew each time. The fixed seed makes
    // the 600 draws the same on each run of the test.
    SeedRandom(1);
    bool seen[7] = {};
    for (int i = 0; i < 600; ++i) {
        const std::int32_t value = dice.Evaluate(nullptr);
        // The bounds are asserted, not just expected, because the value indexes the array on the
        // next lines. Slot 0 of the array stays unused.
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 6);
        seen[value] = true;
    }
    for (int face = 1; face <= 6; ++face)
        EXPECT_TRUE(seen[face]) << face;
}

TEST_F(ScriptExpressionTest, TheExpressionEndsAtTheFirstTokenThatIsNoOperator)
{
    Operator expression;
    expression.ParseText(Open("X = 1 + 2 {\nSET"));
    // Assignment binds loosest, so it ends up at the root with the sum below it. The brace is left
    // for the next reader, and the line count of 0 shows that reading has not passed the line
    // break.
    EXPECT_EQ(expression.kind, Operator::kAssign);
    EXPECT_EQ(NextToken(), "{");
    EXPECT_EQ(file->LineCount(), 0u);

    // A lone operand takes the node over; a lone RANDOM is held as a sub-expression.
    Operator constant;
    constant.ParseText(Open("42 TO"));
    EXPECT_EQ(constant.kind, Operator::kConstant);
    EXPECT_EQ(constant.value, 42);
    Operator variable;
    variable.ParseText(Open("b"));
    EXPECT_EQ(variable.kind, Operator::kVariable);
    Operator random;
    random.ParseText(Open("RANDOM 3\n"));
    EXPECT_EQ(random.kind, Operator::kGroup);
    // The assertion guards the dereference below. The group node holds the RANDOM as its first
    // operand, and the class id tells that operand from a plain Operator.
    ASSERT_NE(random.first, nullptr);
    EXPECT_EQ(random.first->GetClassId(), Random::kClassId);
}

TEST_F(ScriptExpressionTest, BadTextIsASyntaxErrorNeverACrash)
{
    // The parentheses stand in one unbroken run here, so the loop below puts a blank after each
    // character to make them separate tokens.
    const std::string deep = std::string(400, '(') + " 1";
    std::string spaced;
    for (char c : deep)
        spaced += std::string(1, c) + " ";
    std::string randoms;
    // The bound of a RANDOM is a whole expression, so each word nests one level deeper than the
    // one before, without any parentheses.
    for (int i = 0; i < 300; ++i)
        randoms += "RANDOM ";
    std::string longSum = "1";
    for (int i = 0; i < 500; ++i)
        longSum += " + 1";
    struct Case {
        std::string text;
        std::string message;
        std::int32_t value;
        const char* next; // the token left for the next reader
    };
    // An empty message means that no error is expected. A bad operand counts as 0 and reading goes
    // on where it can, so "12AB + 1" gives 1. "2147483.648" becomes 2147483648 thousandths, one
    // more than fits. The long sum stops after kMaxOperators additions, which leaves kMaxOperators
    // + 1 ones added up and the next "+" unread.
    const Case cases[] = {
        { "( 1 + 2 }", "Missing \")\".", 3, "}" },
        { "1 + 2 )", "", 3, ")" },
        { "( )", "Expected a number", 0, "" },
        { "99999999999", "Number is too large", 0, "" },
        { "2147483648", "Number is too large", 0, "" },
        { "-2147483648", "", INT32_MIN, "" },
        { "2147483.648", "Number is too large", 0, "" },
        { "12AB + 1", "Expected a number", 1, "" },
        { "1.2.3", "Expected a number", 0, "" },
        { "", "Expected a number", 0, "" },
        { "1 +", "Expected a number", 1, "" },
        { "- 1", "Expected a number", 0, "1" },
        { "}", "Expected a number", 0, "}" },
        { spaced, "Missing \")\".", 0, "(" }, // too deep, then each open group misses its ")"
        { randoms + "6", Operator::kTooDeep, 0, "RANDOM" },
        { longSum, Operator::kTooLong, Operator::kMaxOperators + 1, "+" },
    };
    for (const Case& c : cases) {
        const std::string label = c.text.substr(0, 24);
        // Evaluating opens the file that the following checks look at, and taking the next token
        // comes last because it reads on in that file.
        EXPECT_EQ(Evaluate(c.text), c.value) << label;
        EXPECT_EQ(file->HasSyntaxError(), !c.message.empty()) << label;
        EXPECT_EQ(file->LastSyntaxError(), c.message) << label;
        EXPECT_EQ(NextToken(), c.next) << label;
    }
}

TEST_F(ScriptExpressionTest, BinaryFormRoundTrips)
{
    const char* const texts[] = { "X = 2 + 3 * 4", "A == 1 AND B == 2 OR X XOR 0", "X -= RANDOM 2 TO 9 / 3",
        "( X + 1 ) * RANDOM 4", "1.5 - -2", "nobody % 7" };
    for (const char* text : texts) {
        Operator parsed;
        parsed.ParseText(Open(text));
        BinaryFile& in = Stored([&](BinaryFile& out) { SaveExpression(out, &parsed); });
        std::unique_ptr<Operator> loaded = LoadExpression(in);
        ASSERT_NE(loaded, nullptr) << text;
        EXPECT_FALSE(in.HasError()) << text;
        // The texts may change X and draw numbers, so both trees must start from the same X and
        // the same seed. The stored value of X is compared as well as the answer, since an
        // assignment can answer correctly and still store the wrong thing.
        VariableList().Find("X")->SetValue(5);
        SeedRandom(3);
        const std::int32_t want = parsed.Evaluate(nullptr);
        const std::int32_t wantX = Value("X");
        VariableList().Find("X")->SetValue(5);
        SeedRandom(3);
        EXPECT_EQ(loaded->Evaluate(nullptr), want) << text;
        EXPECT_EQ(Value("X"), wantX) << text;
    }
}

TEST_F(ScriptExpressionTest, BinaryOperatorsStoreTheSecondOperandFirst)
{
    Operator parsed;
    parsed.ParseText(Open("A - 3"));
    Stored([&](BinaryFile& out) { SaveExpression(out, &parsed); });
    // The body starts 128 bytes into the file; what stands before it is not compared.
    const std::string bytes = env.folder.ReadAll("script.bin").substr(128);
    // The constant 3 comes ahead of the variable A although A is the left operand. The length 18
    // is given because the text holds zero bytes, at the first of which it would otherwise end.
    // "A" is a literal of its own since it would be read as a further hex digit of \x01.
    std::string expected("\x11\0\0\0"
                         "\x01\0\0\0"
                         "\x03\0\0\0"
                         "\x02\0\0\0"
                         "\x01"
                         "A",
        18);
    // Together with the "A" these zeros fill a name field of 32 bytes.
    expected += std::string(31, '\0');
    EXPECT_EQ(bytes, expected);
}

TEST_F(ScriptExpressionTest, StoredExpressionsThatCannotBeRead)
{
    // An unknown kind, a variable that is not in the list, and a chain nested past the limit.
    BinaryFile& unknown = Stored([](BinaryFile& out) { out.PutU32(4); });
    EXPECT_EQ(LoadExpression(unknown), nullptr);
    EXPECT_EQ(unknown.GetError(), kErrorFileInvalid);

    // Stored replaces the file behind the earlier reference, so that one must not be used from
    // here on.
    BinaryFile& missing = Stored([](BinaryFile& out) {
        out.PutU32(Operator::kVariable);
        Named gone("GONE");
        SaveNamedReference(out, &gone);
    });
    std::unique_ptr<Operator> empty = LoadExpression(missing);
    ASSERT_NE(empty, nullptr);
    // The operand survives without its variable and reads as 0, just as an unknown name in text
    // does.
    EXPECT_EQ(empty->variable, nullptr);
    EXPECT_EQ(empty->Evaluate(nullptr), 0);

    BinaryFile& deep = Stored([](BinaryFile& out) {
        // The chain is properly ended by a constant, so its depth is the only thing that can be
        // refused.
        for (int i = 0; i < Operator::kMaxStoredDepth + 10; ++i)
            out.PutU32(Operator::kGroup);
        out.PutU32(Operator::kConstant);
        out.PutU32(1);
    });
    LoadExpression(deep);
    EXPECT_EQ(deep.GetError(), kErrorFileInvalid);

    BinaryFile& cut = Stored([](BinaryFile& out) { out.PutU32(Operator::kAdd); });
    std::unique_ptr<Operator> half = LoadExpression(cut);
    EXPECT_TRUE(cut.HasError());
    // A null result and a node without its operands are both accepted here, but such a node must
    // evaluate to 0.
    if (half) {
        EXPECT_EQ(half->Evaluate(nullptr), 0);
    }
}

} // namespace
} // namespace engine
