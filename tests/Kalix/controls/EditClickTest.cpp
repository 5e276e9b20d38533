// A click into an edit field that is not being edited: a number field
// (integer, decimal, formula) selects its whole text while the configuration
// clears on typing, so the number typed next replaces the one shown; a
// second click or a caret key places the caret within it; a text field
// keeps the caret where the mouse fell; with the switch off a number field
// takes the caret where the mouse fell as well.
#include "EditFixture.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexpression.h"

namespace {

struct EditClickTest : EditFixture {
    TKaStringEdit* other = nullptr;

    // The fields of a test are made first; then the other field, which has
    // the focus before the click.
    void ShowWithOther()
    {
        other = Field<TKaStringEdit>("Text2", 10, 200);
        Show();
        Focus(other);
    }
    // A point of the field at which the window puts the caret before the
    // character at pos (found by asking the window, not the field).
    static int XBefore(TKaMainEdit* e, int pos)
    {
        int first = -1, last = -1;
        for (int x = 0; x < e->Width(); ++x) {
            LRESULT r = SendMessage(e->Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(x, e->Height() / 2));
            if (LOWORD(r) == pos) {
                if (first < 0) first = x;
                last = x;
            }
        }
        EXPECT_GE(first, 0) << "no point before character " << pos;
        return (first + last) / 2;
    }
    // A real press and release at the point.
    void ClickAt(TKaMainEdit* e, int pos)
    {
        int x = XBefore(e, pos);
        VclTest::MouseDown(e, x, e->Height() / 2);
        VclTest::MouseUp(e, x, e->Height() / 2);
        VclTest::ProcessMessages();
    }
    void TypeKeys(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            Type(AnsiString(std::string(1, *k).c_str()));
            VclTest::ProcessMessages();
        }
    }
};

TEST_F(EditClickTest, AClickIntoANumberFieldSelectsItAndTheTypedNumberReplacesIt)
{
    auto* dbl = Field<TKaDoubleEdit>("Double", 10, 10);
    dbl->SetDecimalPlaces(2);
    auto* word = Field<TKaIntEdit>("Word", 10, 40);
    word->SetIntType(itWord);
    auto* expr = new TKaExpEdit(form);
    expr->SetParent(form);
    expr->SetBounds(10, 70, 241, expr->Height());
    expr->SetReference("Expr");
    expr->SetResultText("= % m2");
    expr->SetDecimalPlaces(2);
    data->SetDouble("Double", 0.0);
    data->SetWord("Word", 7);
    data->SetExpression("Expr", TKaExpression("0"));
    ShowWithOther();
    expr->Edit()->SetReference(expr->Reference());
    expr->Edit()->GetData();
    ASSERT_EQ(dbl->Text(), "0,00");
    ASSERT_EQ(word->Text(), "7");
    ASSERT_EQ(expr->Edit()->Text(), "0");

    // The decimal field: clicked before its first character, "12" typed.
    ClickAt(dbl, 0);
    EXPECT_EQ(VclTest::FocusedControl(), dbl);
    EXPECT_EQ(dbl->Status(), msEdited);
    EXPECT_EQ(Selection(dbl), "0-4");
    TypeKeys("12");
    EXPECT_EQ(dbl->Text(), "12");
    Press(VK_TAB);
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 12.0);
    EXPECT_EQ(dbl->Text(), "12,00");

    // The integer field: clicked after its digit.
    Focus(other);
    ClickAt(word, 1);
    EXPECT_EQ(Selection(word), "0-1");
    TypeKeys("12");
    Press(VK_TAB);
    EXPECT_EQ(data->GetWord("Word"), 12);

    // The formula field.
    Focus(other);
    ClickAt(expr->Edit(), 1);
    EXPECT_EQ(Selection(expr->Edit()), "0-1");
    TypeKeys("12");
    EXPECT_EQ(expr->ResultLabel()->Text(), "= 12,00 m2");
    Press(VK_TAB);
    EXPECT_EQ(data->GetExpression("Expr"), "12");
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(EditClickTest, ASecondClickOrACaretKeyPlacesTheCaretWithinTheNumber)
{
    auto* dbl = Field<TKaDoubleEdit>("Double", 10, 10);
    dbl->SetDecimalPlaces(2);
    data->SetDouble("Double", 12.5);
    ShowWithOther();
    ASSERT_EQ(dbl->Text(), "12,50");

    // First click: the whole number; second click: the caret before ",".
    ClickAt(dbl, 1);
    EXPECT_EQ(Selection(dbl), "0-5");
    ClickAt(dbl, 2);
    EXPECT_EQ(Selection(dbl), "2-2");
    TypeKeys("3");
    EXPECT_EQ(dbl->Text(), "123,50");
    Press(VK_TAB);
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 123.5);

    // A click, then Left: the caret one place left of the end, within the
    // number.
    Focus(other);
    ClickAt(dbl, 3);
    EXPECT_EQ(Selection(dbl), "0-6");
    Press(VK_LEFT);
    EXPECT_EQ(Selection(dbl), "5-5");
    EXPECT_EQ(VclTest::FocusedControl(), dbl);
    TypeKeys("9");
    EXPECT_EQ(dbl->Text(), "123,590");
    Press(VK_TAB);
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 123.59);
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(EditClickTest, ATextFieldKeepsTheCaretWhereTheMouseFell)
{
    auto* text = Field<TKaStringEdit>("Text", 10, 10);
    data->SetString("Text", "abcdef");
    ShowWithOther();
    ASSERT_EQ(text->Text(), "abcdef");
    ClickAt(text, 3);
    EXPECT_EQ(text->Status(), msEdited);
    EXPECT_EQ(Selection(text), "3-3");
    TypeKeys("X");
    Press(VK_TAB);
    EXPECT_EQ(data->GetString("Text"), "abcXdef");
}

TEST_F(EditClickTest, WithTheSwitchOffANumberFieldTakesTheCaretWhereTheMouseFell)
{
    struct Case {
        bool clearOnType;
        const char* selection;
        double stored;
    } cases[] = {{true, "0-4", 12.0}, {false, "0-0", 120.0}};
    auto* dbl = Field<TKaDoubleEdit>("Double", 10, 10);
    dbl->SetDecimalPlaces(2);
    ShowWithOther();
    for (const Case& c : cases) {
        Globals->ClearOnType = c.clearOnType;
        data->SetDouble("Double", 0.0);
        dbl->GetData();
        Focus(other);
        ASSERT_EQ(dbl->Text(), "0,00");
        ClickAt(dbl, 0);
        EXPECT_EQ(Selection(dbl), c.selection) << c.clearOnType;
        TypeKeys("12");
        Press(VK_TAB);
        EXPECT_DOUBLE_EQ(data->GetDouble("Double"), c.stored) << c.clearOnType;
    }
}

TEST_F(EditClickTest, TheSwitchIsReadWhereTheProgramKeepsIt)
{
    static bool kept = false;
    Globals->ClearOnType = true;
    Globals->ClearOnTypeSource = [] { return kept; };
    auto* dbl = Field<TKaDoubleEdit>("Double", 10, 10);
    dbl->SetDecimalPlaces(2);
    data->SetDouble("Double", 0.0);
    ShowWithOther();
    ClickAt(dbl, 0);
    EXPECT_EQ(Selection(dbl), "0-0");
    Focus(other);
    kept = true;
    ClickAt(dbl, 0);
    EXPECT_EQ(Selection(dbl), "0-4");
}

TEST_F(EditClickTest, TabIntoAFormulaFieldSelectsTheFormulaAsInANumberField)
{
    auto* before = Field<TKaStringEdit>("Text", 10, 10);
    auto* expr = new TKaExpEdit(form);
    expr->SetParent(form);
    expr->SetBounds(10, 40, 241, expr->Height());
    expr->SetReference("Expr");
    expr->SetResultText("= % m2");
    expr->SetDecimalPlaces(2);
    data->SetExpression("Expr", TKaExpression("5"));
    ShowWithOther();
    expr->Edit()->SetReference(expr->Reference());
    expr->Edit()->GetData();
    ASSERT_EQ(expr->Edit()->Text(), "5");
    Focus(before);
    Press(VK_TAB);
    EXPECT_EQ(VclTest::FocusedControl(), expr->Edit());
    EXPECT_EQ(Selection(expr->Edit()), "0-1");
    TypeKeys("12");
    Press(VK_TAB);
    EXPECT_EQ(data->GetExpression("Expr"), "12");
}

// The switch decides only the click. A field reached with Tab is active (its
// whole value shown) and the first key replaces it with the switch on or off, as on
// any desktop; a click with the switch off places the caret. The switch is
// read in one place: the field the library keeps and the program's source
// give the same answers.
TEST_F(EditClickTest, TabSelectsTheValueWhateverTheSwitchAndTheSwitchDecidesTheClick)
{
    static bool kept = false;
    struct Case {
        bool field;
        bool (*source)();
        const char* clickSelection;
        double clickStored;
    } cases[] = {
        {false, nullptr, "0-0", 312.5},
        {true, nullptr, "0-5", 3.0},
        {true, [] { return kept; }, "0-0", 312.5},
    };
    auto* before = Field<TKaStringEdit>("Text", 10, 10);
    auto* dbl = Field<TKaDoubleEdit>("Double", 10, 40);
    dbl->SetDecimalPlaces(2);
    ShowWithOther();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field ? "field on" : "field off") + (c.source ? ", source off" : ""));
        Globals->ClearOnType = c.field;
        Globals->ClearOnTypeSource = c.source;
        // Tab: the whole number, replaced by the first key.
        data->SetDouble("Double", 12.5);
        dbl->GetData();
        Focus(before);
        Press(VK_TAB);
        ASSERT_EQ(VclTest::FocusedControl(), dbl);
        EXPECT_EQ(dbl->Status(), msActive);
        TypeKeys("3");
        EXPECT_EQ(dbl->Text(), "3");
        Press(VK_TAB);
        EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 3.0);
        // A click before the first digit: the switch decides.
        data->SetDouble("Double", 12.5);
        dbl->GetData();
        Focus(other);
        ClickAt(dbl, 0);
        EXPECT_EQ(Selection(dbl), c.clickSelection);
        TypeKeys("3");
        Press(VK_TAB);
        EXPECT_DOUBLE_EQ(data->GetDouble("Double"), c.clickStored);
    }
    Globals->ClearOnTypeSource = nullptr;
    Globals->ClearOnType = true;
}

}  // namespace
