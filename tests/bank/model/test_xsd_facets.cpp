// Restriction chains and the facets with their exact messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/model/XsdFacets.h"
#include "bank/model/XsdLog.h"

using XSD::AltRestrEvaluator;
using XSD::BasicType;
using XSD::BasicTypeEx;
using XSD::CompareAtDecimals;
using XSD::fracDigits;
using XSD::length;
using XSD::Log;
using XSD::maxExcl;
using XSD::maxIncl;
using XSD::maxLen;
using XSD::maxTextLen;
using XSD::minExcl;
using XSD::minIncl;
using XSD::minLen;
using XSD::noRestr;
using XSD::pnoRestr;
using XSD::PosInt;
using XSD::pPosInt;
using XSD::pPosLong;
using XSD::Restriction;
using XSD::tEnum;
using XSD::totalDgts;
using XSD::tPattern;
using XSD::ValuedRestriction;

namespace {

// The log and its terminate flag are static state shared by all facets. Clearing them on both
// sides of a test keeps messages from leaking into the next one.
class XsdFacetTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ReInit(); }
    void TearDown() override { Log::ReInit(); }
};

// One facet over one value: the result, the value's text afterwards, the log
// and the terminate flag.
struct FacetCase {
    const char* name;
    // Builds the facet when the case runs. The lambdas wrap it in std::cref because a plain return
    // would deduce a value type, and the reference handed out here would then point to a temporary
    // copy.
    std::function<const Restriction&()> facet;
    bool number;      // a number value (else a text)
    double start;     // the number
    const char* text; // the text
    // Decimals set on the value before the check. They decide how closely bounds are compared and
    // how the value is printed.
    int precision;
    bool passes;
    // Read after the check, since a facet may adjust the value in place.
    const char* after;
    const char* message;
    // Among the failing cases, maxLen, minIncl, minExcl and fracDigits leave the flag down; the
    // other facets raise it, even maxIncl and maxExcl, which adjust the value too.
    bool terminate;
};

const char Q = '"';

TEST_F(XsdFacetTest, EachFacetChecksAdjustsAndExplains)
{
    // At 0 decimals, 0.5 counts as equal to the bound 1 and passes; at 2 decimals it fails and
    // becomes 1.00. Exclusive bounds adjust by one step, so minExcl(0) gives 1 and maxExcl(100)
    // gives 99. The bound 2147483647 comes out as 2147480000, with six significant digits. For
    // totalDgts, leading zeros are stripped, while the sign and trailing zeros count: "12.300" has
    // five digits, too many for four. An empty item inside an enumeration allows the empty text,
    // but a final bar does not. A pattern must match the whole text, so "123" fails two digits.
    const std::vector<FacetCase> cases = {
        {"maxLen", [] { return std::cref(maxLen(5)); }, false, 0, "abcdefg", 0, false, "abcde",
         "Řetězec musí být pro odeslání zarovnán na délku 5 znaků.Zarovnaný řetězec=\"abcde\"", false},
        {"maxLen fits", [] { return std::cref(maxLen(5)); }, false, 0, "abcde", 0, true, "abcde", "", false},
        {"maxTextLen", [] { return std::cref(maxTextLen(5)); }, false, 0, "abcdefg", 0, true, "abcde", "", false},
        {"minLen", [] { return std::cref(minLen(1)); }, false, 0, "", 0, false, "",
         "Řetězec musí mít minimální délku 1 znaků. Hodnota=\"\"", true},
        {"length", [] { return std::cref(length(1)); }, false, 0, "AB", 0, false, "AB",
         "Řetězec musí mít délku 1 znaků. Hodnota=AB", true},
        {"minIncl below", [] { return std::cref(minIncl(1)); }, true, 0, "", 0, false, "1",
         "Hodnota musí být pro odeslání upravena minimálně na 1. Hodnota=0", false},
        {"minIncl within tolerance", [] { return std::cref(minIncl(1)); }, true, 0.5, "", 0, true, "0", "", false},
        {"minIncl at 2 decimals", [] { return std::cref(minIncl(1)); }, true, 0.5, "", 2, false, "1.00",
         "Hodnota musí být pro odeslání upravena minimálně na 1.00. Hodnota=0.50", false},
        {"minExcl", [] { return std::cref(minExcl(0)); }, true, 0, "", 0, false, "1",
         "Hodnota musí být pro odeslání upravena minimálně na 1. Hodnota=0", false},
        {"minExcl passes", [] { return std::cref(minExcl(0)); }, true, 2, "", 0, true, "2", "", false},
        {"maxIncl", [] { return std::cref(maxIncl(2147483647.0)); }, true, 3e9, "", 0, false, "2147480000",
         "Hodnota musí být pro odeslání upravena maximálně na 2147480000. Hodnota=3000000000", true},
        {"maxExcl", [] { return std::cref(maxExcl(100)); }, true, 100, "", 0, false, "99",
         "Hodnota musí být pro odeslání upravena maximálně na 99. Hodnota=100", true},
        {"fracDigits number", [] { return std::cref(fracDigits(2)); }, true, 3.14159, "", 0, true, "3.14", "", false},
        {"fracDigits text", [] { return std::cref(fracDigits(2)); }, false, 0, "3.14159", 0, false, "3.14",
         "Hodnota musí být pro odeslání upravena na hodnotu s platným počtem 2 desetinných míst:3.14.Hodnota = 3.14159",
         false},
        {"fracDigits pads", [] { return std::cref(fracDigits(2)); }, false, 0, "7", 0, true, "7.00", "", false},
        {"fracDigits pads one", [] { return std::cref(fracDigits(2)); }, false, 0, "7.5", 0, true, "7.50", "", false},
        {"totalDgts leading zeros", [] { return std::cref(totalDgts(3)); }, false, 0, "0012", 0, true, "12", "", false},
        {"totalDgts sign counts", [] { return std::cref(totalDgts(4)); }, true, -1234, "", 0, false, "-1234",
         "Hodnota neobsahuje platný počet číslic:4. Hodnota=-1234", true},
        {"totalDgts trailing zeros", [] { return std::cref(totalDgts(4)); }, false, 0, "12.300", 0, false, "12.300",
         "Hodnota neobsahuje platný počet číslic:4. Hodnota=12.300", true},
        {"totalDgts zero stays", [] { return std::cref(totalDgts(3)); }, false, 0, "0", 0, true, "0", "", false},
        {"tEnum case", [] { return std::cref(tEnum("A|N")); }, false, 0, "a", 0, false, "a",
         "Povolený obsah: A,N,\n.Hodnota=a", true},
        {"tEnum passes", [] { return std::cref(tEnum("A|N")); }, false, 0, "N", 0, true, "N", "", false},
        {"tEnum inner empty", [] { return std::cref(tEnum("A||N")); }, false, 0, "", 0, true, "", "", false},
        {"tEnum final bar", [] { return std::cref(tEnum("A|")); }, false, 0, "", 0, false, "",
         "Povolený obsah: A,\n.Hodnota=", true},
        {"tEnum nothing", [] { return std::cref(tEnum("")); }, false, 0, "", 0, false, "",
         "Povolený obsah: \n.Hodnota=", true},
        {"tPattern prefix", [] { return std::cref(tPattern("\\d{2}")); }, false, 0, "123", 0, false, "123",
         "Hodnota nevyhovuje požadovanému vzoru. Hodnota=123", true},
        {"tPattern whole", [] { return std::cref(tPattern("\\d{2}(# komentář){0}")); }, false, 0, "12", 0, true, "12",
         "", false},
    };
    for (const FacetCase& c : cases) {
        // Messages add up in the log, so each case needs an empty one.
        Log::ReInit();
        std::unique_ptr<BasicType> v;
        if (c.number) {
            v = std::make_unique<BasicTypeEx<double>>(c.start);
        } else {
            v = std::make_unique<BasicTypeEx<std::string>>(c.text);
        }
        v->SetPrecision(c.precision);
        // Evaluate has to run first: the three checks below read what it left in the value and in
        // the log.
        EXPECT_EQ(c.facet().Evaluate(*v), c.passes) << c.name;
        EXPECT_EQ(v->GetString(), c.after) << c.name;
        EXPECT_EQ(Log::GetMessage(), c.message) << c.name;
        EXPECT_EQ(Log::IsTerminate(), c.terminate) << c.name;
    }
}

TEST_F(XsdFacetTest, ChainRunsEveryLinkAndJoinsTheMessages)
{
    BasicTypeEx<std::string> v(std::string(300, 'x'));
    // The first link cuts 300 characters to 255 and still passes, because maxTextLen shortens
    // silently. The second link then sees the shortened text.
    EXPECT_TRUE((maxTextLen(255) | minLen(1)).Evaluate(v));
    EXPECT_EQ(v.GetTokensLen(), 255);

    // The first link fails, the second still runs and adjusts.
    BasicTypeEx<std::string> t("abcdefg");
    // The facets live on after this expression, and the operator returns its left operand, so the
    // reference to the chain stays usable.
    Restriction& chain = length(3) | maxLen(5);
    EXPECT_FALSE(chain.Evaluate(t));
    EXPECT_EQ(t.GetString(), "abcde");
    // The messages are joined without a separator. The first still shows all seven characters, as
    // it was logged before the second link cut the text.
    EXPECT_EQ(Log::GetMessage(),
              "Řetězec musí mít délku 3 znaků. Hodnota=abcdefg"
              "Řetězec musí být pro odeslání zarovnán na délku 5 znaků.Zarovnaný řetězec=\"abcde\"");
    // Raised by the length link; maxLen fails later but does not take the flag back.
    EXPECT_TRUE(Log::IsTerminate());
}

// Links pass the value on: fracDigits turns -12.345 into -12.35 at 2 decimals, totalDgts accepts
// it, and minIncl raises it to 0.00. Only the last link fails, so there is a single message, and
// it shows the already rounded value.
TEST_F(XsdFacetTest, ANumberThroughAPriceChain)
{
    Restriction& price = fracDigits(2) | totalDgts(15) | minIncl(0);
    BasicTypeEx<double> v(-12.345);
    EXPECT_FALSE(price.Evaluate(v));
    EXPECT_EQ(v.GetString(), "0.00");
    // The step follows the 2 decimals that fracDigits set on the value.
    EXPECT_EQ(v.GetStep(), "0.01");
    EXPECT_EQ(Log::GetMessage(), "Hodnota musí být pro odeslání upravena minimálně na 0.00. Hodnota=-12.35");

    Log::ReInit();
    BasicTypeEx<double> big(1234567.891);
    // Rounding to 1234567.89 is no failure, and its nine digits fit within fifteen.
    EXPECT_TRUE(price.Evaluate(big));
    EXPECT_EQ(big.GetString(), "1234567.89");
}

TEST_F(XsdFacetTest, ChainBuildingAndCopies)
{
    Restriction& a = maxLen(3);
    // Joining a facet to itself must not link it, or evaluation would run round in a circle.
    EXPECT_EQ(&(a | a), &a);
    EXPECT_EQ(a.Next(), nullptr);

    Restriction& b = minLen(1);
    Restriction& c = tEnum("x|y");
    // Evaluated from the left: a | b gives a back, and c is then appended at the end of that
    // chain, behind b.
    Restriction& chain = a | b | c;
    EXPECT_EQ(&chain, &a);
    EXPECT_EQ(a.Next(), &b);
    EXPECT_EQ(b.Next(), &c);
    // Appending b again at the end would make c point back to b.
    a | b;  // already linked: no cycle
    EXPECT_EQ(c.Next(), nullptr);

    // Each call makes a separate object, so one facet can be linked or given a limit without
    // changing another.
    auto& one = static_cast<ValuedRestriction&>(maxLen(5));
    auto& two = static_cast<ValuedRestriction&>(maxLen(7));
    EXPECT_NE(&one, &two);
    EXPECT_EQ(one.GetValue(), 5);
    EXPECT_EQ(two.GetValue(), 7);
    // maxLen itself is an object that serves as the factory; the calls above left its own value
    // alone.
    EXPECT_EQ(maxLen.GetValue(), 0);

    // A copied chain evaluates copies of every link and owns them.
    {
        // The copy has the plain base type, so the checks it makes come from the copied links
        // behind it and not from its own class.
        Restriction head(a);
        EXPECT_TRUE(head.OwnsChain());
        EXPECT_NE(head.Next(), &a);
        BasicTypeEx<std::string> v("yy");
        EXPECT_FALSE(head.Evaluate(v));  // "yy" is cut to "yy" (fits 3), but is not x or y
        EXPECT_TRUE(Log::IsTerminate());
        // Clears the flag and the message left by the failed enumeration before the next value.
        Log::ReInit();
        BasicTypeEx<std::string> w("yyyy");
        head.Evaluate(w);
        // Cut to 3 although head is a plain Restriction: the copy of the first link did it.
        EXPECT_EQ(w.GetString(), "yyy");
    }
    // The head and its copies were destroyed at the end of the block.
    EXPECT_EQ(a.Next(), &b);  // the original chain is untouched
}

TEST_F(XsdFacetTest, NoRestrAcceptsAndLeavesEverything)
{
    BasicTypeEx<std::string> v("cokoli");
    EXPECT_TRUE(noRestr.Evaluate(v));
    EXPECT_EQ(v.GetString(), "cokoli");
    EXPECT_TRUE(Log::IsEmpty());
    EXPECT_EQ(pnoRestr, &noRestr);
}

TEST_F(XsdFacetTest, PredefinedChains)
{
    ASSERT_NE(pPosInt(), nullptr);
    // Repeated calls return the same chain, so callers can compare the pointers.
    EXPECT_EQ(pPosInt(), pPosInt());
    BasicTypeEx<double> zero(0);
    EXPECT_FALSE(pPosInt()->Evaluate(zero));
    // Zero is not positive, and the chain adjusts it to the smallest allowed number.
    EXPECT_EQ(zero.GetString(), "1");
    Log::ReInit();
    BasicTypeEx<double> big(1e12);
    // The wide range goes first because a failing upper bound can lower the value, and the second
    // check needs the full 1e12.
    EXPECT_TRUE(pPosLong()->Evaluate(big));
    EXPECT_FALSE(PosInt().Evaluate(big));
}

TEST_F(XsdFacetTest, CustomMessageReplacesTheOwnOnce)
{
    BasicTypeEx<std::string> v("q");
    // The second argument is the evaluator, here none; the third takes the place of the whole
    // message, so neither the list nor the value is added.
    EXPECT_FALSE(tEnum("A|N", nullptr, "Jen A nebo N.").Evaluate(v));
    EXPECT_EQ(Log::GetMessage(), "Jen A nebo N.");
    Log::ReInit();
    // Zero is a real limit: one character is already too long.
    EXPECT_FALSE(maxLen(0, nullptr, "Příliš dlouhé.").Evaluate(v));
    EXPECT_EQ(Log::GetMessage(), "Příliš dlouhé.");
}

// The result is 0 for values that count as equal, 1 when the first is greater and -1 when it is
// smaller. A gap of 0.5 vanishes at 0 decimals but counts at 1, and a gap of 0.004 vanishes at 2.
TEST(XsdCompareAtDecimals, ToleranceFollowsThePrecision)
{
    EXPECT_EQ(CompareAtDecimals(1, 0.5, 0), 0);
    EXPECT_EQ(CompareAtDecimals(1, 0.5, 1), 1);
    EXPECT_EQ(CompareAtDecimals(1, 1.5, 1), -1);
    EXPECT_EQ(CompareAtDecimals(1, 1.004, 2), 0);
}

// An evaluator that records its calls and answers as told.
class Recorder : public AltRestrEvaluator {
public:
    // In the initializer the outer name is the member and the one in parentheses is the parameter.
    Recorder(std::uint16_t modifiers, bool answer) : AltRestrEvaluator(modifiers), answer(answer) {}
    bool operator()(BasicType&) override
    {
        // Counts the call and leaves the value alone, so a changed text in the test comes from the
        // facet.
        ++calls;
        return answer;
    }
    bool answer;
    int calls = 0;
};

// With a limit of 3, "abcdefg" fails and "ab" passes. By default the answer is ignored: the
// failing text is cut to "abc", logged and refused even though the evaluator says true.
// ReturnResult makes the answer the result, NotChangeData keeps the text, and BlockLog keeps the
// log empty. ByPass passes with the text uncut and nothing logged.
TEST_F(XsdFacetTest, EvaluatorModifiers)
{
    struct Case {
        const char* name;
        // Bit flags, so they can be combined: CallOnValid alone calls the evaluator but drops its
        // answer, and with ReturnResult a false answer refuses a valid text.
        std::uint16_t modifiers;
        bool answer;
        const char* text;
        bool result;
        int calls;
        const char* after;
        bool logged;
        bool terminate;
    } cases[] = {
        // A failing value: the evaluator is always called after logging.
        {"fail plain", 0, true, "abcdefg", false, 1, "abc", true, false},
        {"fail return result", AltRestrEvaluator::ReturnResult, true, "abcdefg", true, 1, "abc", true, false},
        {"fail not change data", AltRestrEvaluator::NotChangeData, true, "abcdefg", false, 1, "abcdefg", true, false},
        {"fail block log", AltRestrEvaluator::BlockLog, true, "abcdefg", false, 1, "abc", false, false},
        {"fail by pass", AltRestrEvaluator::ByPass, true, "abcdefg", true, 1, "abcdefg", false, false},
        // A passing value: called only with CallOnValid.
        {"pass", 0, false, "ab", true, 0, "ab", false, false},
        {"pass call on valid", AltRestrEvaluator::CallOnValid, false, "ab", true, 1, "ab", false, false},
        {"pass call on valid return", AltRestrEvaluator::CallOnValid | AltRestrEvaluator::ReturnResult, false, "ab",
         false, 1, "ab", false, false},
    };
    for (const Case& c : cases) {
        Log::ReInit();
        // The facet gets the address of the recorder, which therefore has to live until Evaluate
        // returns.
        Recorder r(c.modifiers, c.answer);
        BasicTypeEx<std::string> v(c.text);
        EXPECT_EQ(maxLen(3, &r).Evaluate(v), c.result) << c.name;
        EXPECT_EQ(r.calls, c.calls) << c.name;
        EXPECT_EQ(v.GetString(), c.after) << c.name;
        EXPECT_EQ(!Log::IsEmpty(), c.logged) << c.name;
    }
    // Block log keeps the flag of the facets whose flag goes with the entry,
    // but minLen raises it on every failure.
    Log::ReInit();
    Recorder block(AltRestrEvaluator::BlockLog, false);
    BasicTypeEx<std::string> e("");
    // This goes before minLen because the flag is not cleared in between. The failing pattern
    // would normally raise it, but with the entry blocked it stays down.
    EXPECT_FALSE(tPattern("x", &block).Evaluate(e));
    EXPECT_FALSE(Log::IsTerminate());
    EXPECT_FALSE(minLen(1, &block).Evaluate(e));
    EXPECT_TRUE(Log::IsTerminate());
    // Covers both failures: minLen raised the flag, yet neither facet wrote a message.
    EXPECT_TRUE(Log::IsEmpty());
}

}  // namespace
