// The conditions of the valuation templates, over the values of every type.
#include <cmath>

#include "ReportsFixture.h"

#include "Kalix/core/Kaexpression.h"

namespace reptests {
namespace {

// Tests the condition functions by calling them directly on a data stack, and at the end through
// hidden commands run by the engine. SetUp places one object of DC_REP_VALUES on the stack, the
// tests write its items, and Call passes an item's name and an optional argument to the condition.
// Items keep their values between the steps of one test, so later expectations may rest on earlier
// assignments. The name "chybí" stands for an item that does not exist.
class Conditions : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        values.reset(new TKaDataClassObject(&DC_REP_VALUES));
        // The stack gets the bare pointer while `values` stays the owner, so changes made through
        // `values` are seen by the next call.
        stack.InsertData(values.get());
    }
    bool Call(TKaIfFce f, const char* name, const char* argument = nullptr)
    {
        // The condition takes a writable char pointer, so the argument is copied into a local
        // string. No argument is passed on as null, which keeps it distinct from an empty one; the
        // CheckBit test uses both.
        std::string a = argument ? argument : "";
        return f(const_cast<char*>(name), &stack, argument ? a.data() : nullptr);
    }

    std::unique_ptr<TKaDataClassObject> values;
    // Declared after `values`, so it is destroyed first and does not outlive the object it points
    // to.
    TDataStack stack;
};

TEST_F(Conditions, MissingNameIsEmptyAndEvenButNotNaN)
{
    EXPECT_TRUE(Call(NotCond, "chybí"));
    EXPECT_TRUE(Call(OddCond, "chybí"));
    EXPECT_FALSE(Call(IsNANCond, "chybí"));
    EXPECT_FALSE(Call(IsExpressionCond, "chybí"));
    EXPECT_FALSE(Call(CheckBitCond, "chybí", "1"));
}

TEST_F(Conditions, NotTreatsTinyDoublesAsZero)
{
    // The limit lies at 0.00005 on both sides of zero, where a number stops rounding to 0.0000 at
    // four decimals: 0.00004 counts as empty, 0.00005 does not. NaN counts as empty as well.
    struct Case {
        double value;
        bool empty;
    } cases[] = {{0.0, true}, {0.00004, true}, {-0.00004, true}, {0.00005, false}, {-0.00005, false},
                 {NAN, true}, {12.5, false}};
    for (const Case& c : cases) {
        values->SetDouble("d", c.value);
        EXPECT_EQ(Call(NotCond, "d"), c.empty) << c.value;
    }
}

TEST_F(Conditions, NotOverOtherTypes)
{
    values->SetDword("u32", 0);
    EXPECT_TRUE(Call(NotCond, "u32"));
    values->SetDword("u32", 7);
    EXPECT_FALSE(Call(NotCond, "u32"));
    values->SetInt8("i8", -1);
    EXPECT_FALSE(Call(NotCond, "i8"));
    EXPECT_TRUE(Call(NotCond, "s"));
    values->SetString("s", "x");
    EXPECT_FALSE(Call(NotCond, "s"));
    EXPECT_TRUE(Call(NotCond, "l"));
    values->GetList("l")->Insert(new TKaDataClassObject(&DC_ITEM_HRBITOV));
    EXPECT_FALSE(Call(NotCond, "l"));
    // The value of the expression decides, not its text: 0.00001 lies under the limit for doubles,
    // while 2*3 gives 6.
    values->SetExpression("e", TKaExpression("0.00001"));
    EXPECT_TRUE(Call(NotCond, "e"));
    values->SetExpression("e", TKaExpression("2*3"));
    EXPECT_FALSE(Call(NotCond, "e"));
}

TEST_F(Conditions, IsNaNTestsTheNoValueMarkOfEachType)
{
    // The mark is the largest value of an unsigned type, the smallest of a signed one, and NaN for
    // a double.
    values->SetByte("u8", 255);
    values->SetWord("u16", 65535);
    values->SetDword("u32", 0xFFFFFFFFu);
    values->SetInt8("i8", -128);
    values->SetInt16("i16", -32768);
    values->SetInt32("i32", INT32_MIN);
    values->SetDouble("d", NAN);
    for (const char* n : {"u8", "u16", "u32", "i8", "i16", "i32", "d"})
        EXPECT_TRUE(Call(IsNANCond, n)) << n;
    // One step beside the mark is an ordinary value again. The bool and the string have no such
    // mark and are never NaN here.
    values->SetByte("u8", 254);
    values->SetInt8("i8", -127);
    values->SetDouble("d", 0);
    values->SetBool("b", true);
    for (const char* n : {"u8", "i8", "d", "b", "s"})
        EXPECT_FALSE(Call(IsNANCond, n)) << n;
    values->SetExpression("e", TKaExpression("1/0"));
    EXPECT_TRUE(Call(IsNANCond, "e"));
}

// A wear prints with the decimals the window and the status bar show it
// with: three where the third counts, else two.
TEST_F(Conditions, IsWearThousandthsWhereTheThirdDecimalCounts)
{
    // The value is rounded to three decimals before the third is looked at: 12.3449 becomes 12.345
    // and needs it, while 12.34999 becomes 12.350 and does not.
    const struct {
        double wear;
        bool three;
    } cases[] = {{25.0, false}, {33.333, true}, {12.5, false}, {77.778, true}, {0.0, false}, {12.3449, true},
                 {12.34999, false}, {NAN, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wear);
        values->SetDouble("d", c.wear);
        EXPECT_EQ(Call(IsWearThousandthsCond, "d"), c.three);
    }
    EXPECT_FALSE(Call(IsWearThousandthsCond, "chybí"));
}

// A count of pieces prints without decimals when it is whole at the two
// decimals it would otherwise print with.
TEST_F(Conditions, IsWholeForCountsThatPrintWithoutDecimals)
{
    values->SetDouble("d", 3.0);
    EXPECT_TRUE(Call(IsWholeCond, "d"));
    // At two decimals 2.999 gives 3.00 and counts as whole, whereas 0.01 further down keeps its
    // decimals.
    values->SetDouble("d", 2.999);
    EXPECT_TRUE(Call(IsWholeCond, "d"));
    values->SetDouble("d", 2.5);
    EXPECT_FALSE(Call(IsWholeCond, "d"));
    values->SetDouble("d", 0.01);
    EXPECT_FALSE(Call(IsWholeCond, "d"));
    values->SetDouble("d", NAN);
    EXPECT_FALSE(Call(IsWholeCond, "d"));
    values->SetWord("u16", 7);
    EXPECT_TRUE(Call(IsWholeCond, "u16"));
    values->SetExpression("e", TKaExpression("2*3"));
    EXPECT_TRUE(Call(IsWholeCond, "e"));
    EXPECT_FALSE(Call(IsWholeCond, "chybí"));
}

TEST_F(Conditions, OddIsTrueForEvenIntegers)
{
    // Each row names the item of the type to test, and the chain below picks the setter for it.
    // Negative numbers are included because their remainder can be negative: -3 must still come
    // out as not even.
    struct Case {
        const char* name;
        long value;
        bool even;
    } cases[] = {{"u8", 0, true}, {"u8", 3, false}, {"u16", 10, true}, {"u32", 7, false},
                 {"i8", -4, true}, {"i16", -3, false}, {"i32", 2, true}};
    for (const Case& c : cases) {
        if (!std::strcmp(c.name, "u8"))
            values->SetByte("u8", static_cast<unsigned char>(c.value));
        else if (!std::strcmp(c.name, "u16"))
            values->SetWord("u16", static_cast<unsigned short>(c.value));
        else if (!std::strcmp(c.name, "u32"))
            values->SetDword("u32", static_cast<std::uint32_t>(c.value));
        else if (!std::strcmp(c.name, "i8"))
            values->SetInt8("i8", static_cast<signed char>(c.value));
        else if (!std::strcmp(c.name, "i16"))
            values->SetInt16("i16", static_cast<short>(c.value));
        else
            values->SetInt32("i32", static_cast<std::int32_t>(c.value));
        EXPECT_EQ(Call(OddCond, c.name), c.even) << c.name << " " << c.value;
    }
    values->SetDouble("d", 2);
    // Only integer types qualify; a double is refused even when its value is 2.
    EXPECT_FALSE(Call(OddCond, "d"));
}

TEST_F(Conditions, CheckBitTakesTheBitModulo32)
{
    values->SetDword("u32", 0x2);  // bit 1
    EXPECT_TRUE(Call(CheckBitCond, "u32", "1"));
    // 33 modulo 32 is 1, the bit that is set; 32 further down becomes 0, which is clear. Spaces
    // around the number are accepted, other characters after it are not.
    EXPECT_TRUE(Call(CheckBitCond, "u32", "33"));
    EXPECT_TRUE(Call(CheckBitCond, "u32", " 33 "));
    EXPECT_FALSE(Call(CheckBitCond, "u32", "0"));
    EXPECT_FALSE(Call(CheckBitCond, "u32", "32"));
    EXPECT_FALSE(Call(CheckBitCond, "u32", "x"));
    EXPECT_FALSE(Call(CheckBitCond, "u32", "1x"));
    EXPECT_FALSE(Call(CheckBitCond, "u32", ""));
    EXPECT_FALSE(Call(CheckBitCond, "u32"));
    // The top bit must work without being taken for a sign.
    values->SetDword("u32", 0x80000000u);
    EXPECT_TRUE(Call(CheckBitCond, "u32", "31"));
    values->SetByte("u8", 0x10);
    EXPECT_TRUE(Call(CheckBitCond, "u8", "4"));
    EXPECT_FALSE(Call(CheckBitCond, "s", "0"));
}

TEST_F(Conditions, IsExpressionWantsAFormula)
{
    values->SetExpression("e", TKaExpression("2*3"));
    EXPECT_TRUE(Call(IsExpressionCond, "e"));
    values->SetExpression("e", TKaExpression("-6"));
    // A signed number alone is a plain value; it takes an operation such as 2*3 to make a formula.
    EXPECT_FALSE(Call(IsExpressionCond, "e"));
    EXPECT_FALSE(Call(IsExpressionCond, "d"));
}

TEST_F(Conditions, IsPorovPresentWantsAUsedComparisonObjectWithAMethod)
{
    Catalogue& c = Catalogue::Get();
    stack.InsertData(posudek.get());
    EXPECT_FALSE(Call(IsPorovPresentCond, ""));
    TKaObject* o = AddBundleObject("Objects", c.Porov, "porovnání", false);
    EXPECT_FALSE(Call(IsPorovPresentCond, ""));
    // Having the object in the review is not enough: the same object that was passed over a moment
    // ago counts once it is marked as used.
    o->GetData()->SetBool("Is used", true);
    EXPECT_TRUE(Call(IsPorovPresentCond, ""));
    o->GetMethod(0)->GetInputData()->SetDouble("Cena", 40);
    EXPECT_EQ(FirstPorovDataFce(&stack), o->GetMethod(0)->GetInputData());
    TKaDataObject* out = FirstPorovOutputFce(&stack);
    // Fatal on purpose, because the next line reads through `out`. The value follows from the
    // fixture's price of 5 * "Cena": 5 * 40 = 200.
    ASSERT_EQ(out, o->GetMethod(0)->GetResultData());
    EXPECT_DOUBLE_EQ(out->GetDouble("Vysledek"), 200.0);
}

// The conditions through the engine's condition command.
TEST_F(Conditions, ThroughTheEngine)
{
    AddObject(Catalogue::Get().Objects, "a", 0.00004);
    AddObject(Catalogue::Get().Objects, "b", 0.00005);
    // The part before the semicolon uses a missing name: not and Odd hold for it and print N and
    // O, IsNAN does not, so no X appears. In the loops both objects print e, because INDEX belongs
    // to the innermost loop over methods and is even for both. CheckBit with 33 tests bit 1 of the
    // object's number, which is clear in 1 and set in 2, so only the second object prints a final
    // b.
    const std::string out = RunBody(
        H("if(not(chybí))") + "N" + H("endif") + H("if(Odd(chybí))") + "O" + H("endif") + H("if(IsNAN(chybí))") +
        "X" + H("endif") + ";" + H("for(s, SECTION, x)") + H("for(o, OBJECT, y)") + H("for(m, METHOD, z)") +
        H("[OBJECT_NAME]") + H("if(not(Cena))") + "0" + H("else") + "1" + H("endif") + H("if(Odd(INDEX))") + "e" +
        H("endif") + H("if(CheckBit(o, 33))") + "b" + H("endif") + H("endfor") + H("endfor") + H("endfor"));
    // a: Cena 0.00004 counts as zero, o = 1 has no bit 1; b: o = 2 has it.
    EXPECT_EQ(out, "NO;a0eb1eb");
}

}  // namespace
}  // namespace reptests
