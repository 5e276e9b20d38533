// The regional number format of the edit fields: grouping, decimals rounded
// half away from zero after 15 significant digits, and separators that the
// evaluator reads back.
#include "EditFixture.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/core/Kaexpression.h"

namespace {

using EditNumberFormatTest = EditFixture;

TEST_F(EditNumberFormatTest, NumbersAreGroupedAndRounded)
{
    const AnsiString nb(NBSP);
    struct Case {
        double value;
        int decimals;
        bool thousands;
        AnsiString shown;
    } cases[] = {
        {1234.5, 2, true, "1" + nb + "234,50"},
        {1234567.891, 2, true, "1" + nb + "234" + nb + "567,89"},
        {1234567.891, 2, false, "1234567,89"},
        {2.5, 0, true, "3"},
        {-2.5, 0, true, "-3"},
        {0.5, 0, true, "1"},
        {0.05, 0, true, "0"},
        {-0.004, 2, true, "0,00"},
        {1e-7, 3, true, "0,000"},
        {999.995, 2, true, "1" + nb + "000,00"},
        {0.0, 1, true, "0,0"},
        {123456789012345.678, 2, true, "123" + nb + "456" + nb + "789" + nb + "012" + nb + "346,00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.decimals, 15, c.thousands), c.shown) << c.value;
    EXPECT_EQ(FormatInteger(-1234567, true), "-1" + nb + "234" + nb + "567");
    EXPECT_EQ(FormatInteger(999, true), "999");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), 2, 15, true), "");
}

TEST_F(EditNumberFormatTest, SeparatorsTheEvaluatorWouldMisreadAreReplaced)
{
    TNumberFormatSettings english;
    english.DecimalSeparator = '.';
    english.ThousandSeparator = ",";
    SetNumberFormatSettings(english);
    EXPECT_EQ(NumberFormatSettings().DecimalSeparator, '.');
    EXPECT_EQ(NumberFormatSettings().ThousandSeparator, NBSP);
    AnsiString shown = FormatNumber(1234.5, 2, 15, true);
    EXPECT_EQ(shown, AnsiString("1") + NBSP + "234.50");
    EXPECT_DOUBLE_EQ(Evaluate(shown.c_str(), nullptr, nullptr), 1234.5);
    TNumberFormatSettings odd;
    odd.DecimalSeparator = ';';
    odd.ThousandSeparator = " ";
    SetNumberFormatSettings(odd);
    EXPECT_EQ(NumberFormatSettings().DecimalSeparator, ',');
    EXPECT_EQ(FormatNumber(-1234.25, 1, 15, true), "-1 234,3");
    EXPECT_DOUBLE_EQ(Evaluate(FormatNumber(-1234.25, 1, 15, true).c_str(), nullptr, nullptr), -1234.3);
}

}  // namespace

namespace {

// The program's own format is Czech whatever the desktop's locale (the
// tests run under C.UTF-8): a decimal comma in a field, in a formula's
// result and in a bound label.
TEST_F(EditNumberFormatTest, TheProgramShowsTheDecimalCommaWhateverTheDesktop)
{
    const TNumberFormatSettings before = NumberFormatSettings();
    ResetNumberFormatSettings();
    EXPECT_EQ(NumberFormatSettings().DecimalSeparator, ',');
    EXPECT_EQ(FormatNumber(2.8, 2, 15, false), "2,80");
    EXPECT_EQ(FormatNumber(0.01, 2, 15, false), "0,01");
    EXPECT_EQ(FormatExprResult("10*12", "= % m2", 2), "= 120,00 m2");
    EXPECT_EQ(FormatExprResult("40", "= % jednotek", 2), "= 40,00 jednotek");
    SetNumberFormatSettings(before);
}

// A formula's result is grouped by thousands as every other figure of the
// program ("12 000,00"), in the program's own thousands separator.
TEST_F(EditNumberFormatTest, AFormulasResultGroupsThousands)
{
    const TNumberFormatSettings before = NumberFormatSettings();
    SetNumberFormatSettings(TNumberFormatSettings{',', AnsiString(" ")});
    EXPECT_EQ(FormatExprResult("100*120", "= % m2", 2), "= 12 000,00 m2");
    EXPECT_EQ(FormatExprResult("1019", "= % m", 1), "= 1 019,0 m");
    EXPECT_EQ(FormatExprResult("999,5", "= % m3", 2), "= 999,50 m3");
    EXPECT_EQ(FormatExprResult("-1234567", "= % Kč", 0), "= -1 234 567 Kč");
    SetNumberFormatSettings(before);
}

}  // namespace
