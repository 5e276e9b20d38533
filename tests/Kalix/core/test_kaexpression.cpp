// The formula evaluator, its Czech errors and the formula value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "platform/vcl/Classes.h"

namespace {

// Checks formula evaluation from text to number, first through tables of cases and then through
// the TKaExpression object. Evaluate returns the value and reports an error text and its place
// through two optional pointers, both null on success. TKaExpression wraps the same evaluation,
// turns errors into NaN and carries a block of raw bytes that is joined and streamed along with
// the text.
struct ValueCase {
    const char* text;
    double value;
};

class EvaluateValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(EvaluateValue, GivesTheValue)
{
    // Starts as non-null so that the checks below prove Evaluate clears both pointers and does not
    // merely leave them alone.
    const char* pos = "unset";
    const char* err = "unset";
    const double v = Evaluate(GetParam().text, &pos, &err);
    EXPECT_EQ(err, nullptr) << GetParam().text << ": " << (err ? err : "");
    EXPECT_EQ(pos, nullptr);
    EXPECT_NEAR(v, GetParam().value, 1e-9) << GetParam().text;
}

// Powers group from the left: 2^3^2 is 8^2 = 64. A leading minus binds tighter than a power, so
// -2^2 is 4. In 2v9 the left number is the degree of the root, giving 3. Spaces inside a number
// are dropped ("2 3" is 23), and bracket kinds may be mixed. PI is 3.141592; a more exact constant
// would miss the 1e-9 tolerance. The literals around \xA0 are split because the hex escape would
// otherwise swallow the digits that follow.
INSTANTIATE_TEST_SUITE_P(
    KaExpression, EvaluateValue,
    ::testing::Values(ValueCase{"12,5*3+2", 39.5}, ValueCase{"2+3*4", 14}, ValueCase{"2*3^2", 18},
                      ValueCase{"2^3^2", 64}, ValueCase{"10-4-3", 3}, ValueCase{"1+2+3*4^2", 51},
                      ValueCase{"1+2*3-4*5", -13}, ValueCase{"2v9", 3}, ValueCase{"-2^2", 4},
                      ValueCase{"--2", 2}, ValueCase{"2*-3", -6}, ValueCase{"PI*2", 6.283184},
                      ValueCase{"-PI", -3.141592}, ValueCase{"1 000,5", 1000.5}, ValueCase{"2 3", 23},
                      ValueCase{"1, 5", 1.5}, ValueCase{"[4,2+3,8]*2,75", 22}, ValueCase{"(1+2]", 3},
                      ValueCase{"1\xA0" "250\xA0" "000", 1250000}, ValueCase{"  7 ", 7},
                      ValueCase{"100/8/5", 2.5}, ValueCase{"2*3*4*5*6", 720},
                      ValueCase{"1-2-3-4-5-6", -19}, ValueCase{"1+2*3*4+5", 30},
                      ValueCase{"2*3+4*5+6*7", 68}, ValueCase{"1+2^2*3-4/2+1", 12},
                      ValueCase{"((2+3)*(4-1))/3", 5}, ValueCase{"2*(3+[4*(1+1)])", 22},
                      ValueCase{"8-2*3^2+1", -9}, ValueCase{"3v-8", -2}, ValueCase{".5", 0.5},
                      ValueCase{"999999999999999", 999999999999999.0}));

TEST(KaExpression, MinusNothingIsNegativeZero)
{
    const char* err = "unset";
    // The minus with nothing after it counts as -0, so 5*-0 is -0.0. That compares equal to 0.0,
    // hence the separate sign check.
    const double v = Evaluate("5*-", nullptr, &err);
    EXPECT_EQ(err, nullptr);
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(std::signbit(v));
}

struct ErrorCase {
    const char* text;
    const char* error;
    int position;  // index of the character the error points at
};

class EvaluateError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(EvaluateError, ReportsTheCzechErrorAndItsPlace)
{
    const ErrorCase& c = GetParam();
    const char* pos = nullptr;
    const char* err = nullptr;
    const double v = Evaluate(c.text, &pos, &err);
    ASSERT_NE(err, nullptr) << c.text;
    EXPECT_STREQ(err, c.error) << c.text;
    // The position must point into the caller's own text, or this subtraction has no meaning.
    EXPECT_EQ(pos - c.text, c.position) << c.text;
    EXPECT_EQ(v, 0.0);
}

// The place is where reading stood when the error was noticed, which can be past its cause:
// 1/0*2+3+4 reports index 7, the second plus. A character that cannot be read, such as x or a tab,
// gives the text without the final full stop. Sixteen digits are too many and the error points at
// the last, index 15, while fifteen still pass in the value table.
INSTANTIATE_TEST_SUITE_P(
    KaExpression, EvaluateError,
    ::testing::Values(ErrorCase{"0v9", "Nelze použít nultou odmocninu.", 3},
                      ErrorCase{"1/0", "Nelze dělit nulou.", 3},
                      ErrorCase{"1/0*2+3+4", "Nelze dělit nulou.", 7},
                      ErrorCase{"5*", "Výraz je chybně zadán.", 2},
                      ErrorCase{"(1+2", "Příliš mnoho otevíracich závorek.", 4},
                      ErrorCase{"1+2)", "Příliš mnoho uzavíracích závorek.", 3},
                      ErrorCase{"()", "Výraz je chybně zadán.", 1},
                      ErrorCase{"2(3)", "Výraz je chybně zadán.", 1},
                      ErrorCase{"-(2)", "Výraz je chybně zadán.", 1},
                      ErrorCase{"1+x", "Výraz je chybně zadán", 2},
                      ErrorCase{"1+\t2", "Výraz je chybně zadán", 2},
                      ErrorCase{"9999999999999999", "číslo je příliš velké", 15},
                      ErrorCase{"   ", "Výraz je chybně zadán.", 3},
                      ErrorCase{"(-1)^0,5", "Nedefinovaná matematická operace", 8}));

TEST(KaExpression, EmptyTextIsNaNWithoutError)
{
    const char* pos = "unset";
    const char* err = "unset";
    // Empty and null text give NaN with no error, whereas a real error returns 0.0. A caller has
    // to check both the error pointer and NaN.
    EXPECT_TRUE(std::isnan(Evaluate("", &pos, &err)));
    EXPECT_EQ(err, nullptr);
    EXPECT_EQ(pos, nullptr);
    EXPECT_TRUE(std::isnan(Evaluate(nullptr, &pos, &err)));
    EXPECT_EQ(err, nullptr);
}

TEST(KaExpression, DeepNestingIsRefusedNotACrash)
{
    // The depth limit reports the same error as an unclosed bracket, so 100000 levels end in a
    // message and not in an exhausted stack.
    const std::string deep(100000, '(');
    const char* err = nullptr;
    Evaluate(deep.c_str(), nullptr, &err);
    EXPECT_STREQ(err, "Příliš mnoho otevíracich závorek.");
    // Reasonable nesting still works.
    const std::string fine = std::string(50, '(') + "2" + std::string(50, ')');
    EXPECT_EQ(Evaluate(fine.c_str(), nullptr, &err), 2.0);
    EXPECT_EQ(err, nullptr);
}

TEST(KaExpression, EvaluatesOnSeveralThreads)
{
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it. Each thread writes just its
        // own element of failures, so no lock is needed before the joins.
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 2000; ++i) {
                const char* err = nullptr;
                const double v = Evaluate("((1+2)*[3+(4-1)])/2", nullptr, &err);
                if (err || v != 9.0)
                    ++failures[t];
                // Failing calls are mixed with good ones so that parser or error state shared
                // between threads would show up as a wrong result.
                Evaluate("(1+2", nullptr, &err);
                if (!err)
                    ++failures[t];
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

TEST(KaExpression, ValueOfTheFormula)
{
    TKaExpression e("12,5*3+2");
    EXPECT_DOUBLE_EQ(static_cast<double>(e), 39.5);
    EXPECT_DOUBLE_EQ(e.Evaluate(), 39.5);
    // The object gives NaN for a division by zero, where the plain function returns 0.0 and an
    // error text.
    EXPECT_TRUE(std::isnan(TKaExpression("1/0").Evaluate()));
    EXPECT_TRUE(std::isnan(TKaExpression().Evaluate()));
    e = "2*3";
    EXPECT_DOUBLE_EQ(e.Evaluate(), 6.0);
}

TEST(KaExpression, IsTrueExpression)
{
    // A sign before the number does not make a formula, and neither do ^ and v. An operator after
    // the first number does, as in -5+3.
    for (const char* plain : {"-5", "  +7", "2^3", "", "+-", "\t-3", "2v9"})
        EXPECT_FALSE(TKaExpression(plain).IsTrueExpression()) << plain;
    for (const char* formula : {"2*3", "-5+3", "1/2", "3-1"})
        EXPECT_TRUE(TKaExpression(formula).IsTrueExpression()) << formula;
}

TEST(KaExpression, JoiningAppendsTextAndBlock)
{
    TKaExpression a("1+");
    a.SetDataBlock("ab", 2);
    TKaExpression b("2");
    b.SetDataBlock("cd", 2);
    TKaExpression c = a + b;
    EXPECT_EQ(c, "1+2");
    EXPECT_EQ(std::string(c.DataBlock().begin(), c.DataBlock().end()), "abcd");
    // Appending to itself must not read text or bytes it has just added: "1+" becomes "1+1+" and
    // "ab" becomes "abab". It also shows that a + b left a unchanged.
    a += a;
    EXPECT_EQ(a, "1+1+");
    EXPECT_EQ(std::string(a.DataBlock().begin(), a.DataBlock().end()), "abab");
    TKaExpression copy(c);
    EXPECT_EQ(copy, "1+2");
    EXPECT_EQ(copy.DataBlock(), c.DataBlock());
}

TEST(KaExpression, StreamRoundTrip)
{
    TKaExpression e("2*[3+4]");
    // Contains a zero byte and 0xFF, so the block has to travel by its count and not as a
    // terminated string.
    const char block[] = {'\x01', '\0', '\xFF', 'z'};
    e.SetDataBlock(block, 4);
    TMemoryStream m;
    e.Write(&m);
    // Text length 4, text 7, block count 4, block 4: 19 bytes.
    EXPECT_EQ(m.Size(), 4 + 7 + 4 + 4);
    m.SetPosition(0);
    TKaExpression r;
    r.Read(&m);
    EXPECT_EQ(r, "2*[3+4]");
    ASSERT_TRUE(r.HasDataBlock());
    EXPECT_EQ(r.DataBlock(), std::vector<char>(block, block + 4));

    TMemoryStream plain;
    TKaExpression("5").Write(&plain);
    ASSERT_EQ(plain.Size(), 4 + 1 + 4);
    const char* bytes = static_cast<const char*>(plain.Memory());
    EXPECT_EQ(std::string(bytes + 5, 4), std::string(4, '\0'));
    // A count of 0 leaves the reader's block as it was.
    plain.SetPosition(0);
    r.Read(&plain);
    EXPECT_EQ(r, "5");
    EXPECT_EQ(r.DataBlock(), std::vector<char>(block, block + 4));
}

TEST(KaExpression, DamagedBlockCountIsRefused)
{
    TMemoryStream m;
    TKaExpression("1").Write(&m);
    // Offset 5 is the block count, after 4 bytes of length and the one character "1". The stream
    // ends right after the count, so the bytes it now promises are not there.
    m.SetPosition(5);
    const unsigned char huge[4] = {0xFF, 0xFF, 0xFF, 0x7F};
    m.Write(huge, 4);
    m.SetPosition(0);
    TKaExpression r;
    EXPECT_THROW(r.Read(&m), EReadError);
}

}  // namespace
