// The expression edit: the result label that follows every keystroke, the
// formula stored as typed, a refused formula, a paste stored at once, and
// undo of a stored formula.
#include <cmath>

#include "EditFixture.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexpression.h"
#include "platform/vcl/Clipbrd.h"

namespace {

// Exercises a composite control: an inner edit takes the keys and the focus, and a label beside it
// shows the formula's value through a pattern in which the percent sign stands for the number.
// Make builds and shows it, then binds the inner edit by hand, so tests that start from a stored
// formula call GetData once more. From there a formula travels from the keys to the label at once,
// and to the "Expr" item on leaving, on a paste or through SetData.
struct ExpressionEditTest : EditFixture {
    TKaExpEdit* field = nullptr;
    TKaStringEdit* next = nullptr;

    void Make(const char* pattern = "= % m2", int places = 2)
    {
        field = new TKaExpEdit(form);
        field->SetParent(form);
        // The width of 241 is what the geometry test counts with: after the edit is set to 200,
        // the label is left with 241 - 200 = 41.
        field->SetBounds(10, 10, 241, field->Height());
        field->SetReference("Expr");
        field->SetResultText(pattern);
        field->SetDecimalPlaces(places);
        next = Field<TKaStringEdit>("Text2", 10, 60);
        Show();
        // What loading does: the inner field takes the binding.
        field->Edit()->SetReference(field->Reference());
    }
    AnsiString Label() const { return field->ResultLabel()->Text(); }
};

TEST_F(ExpressionEditTest, TheLabelFollowsTheFormulaAsItIsTyped)
{
    Make();
    Focus(field);
    EXPECT_EQ(VclTest::FocusedControl(), field->Edit());
    // Focus alone puts the inner edit into the edited state, so these tests type straight away
    // without a Delete first.
    EXPECT_EQ(field->Edit()->Status(), msEdited);
    Type("12,5*4");
    EXPECT_EQ(Label(), "= 50,00 m2");
    Press(VK_END);
    Press(VK_BACK);
    // Back has removed the 4, so the text is now "12,5*(4". The open bracket makes it incomplete
    // and the label shows question marks until the closing one arrives.
    Type("(4");
    EXPECT_EQ(Label(), "= ??? m2");
    Type(")");
    EXPECT_EQ(Label(), "= 50,00 m2");
    Press(VK_DELETE);  // nothing after the caret: unchanged
    EXPECT_EQ(Label(), "= 50,00 m2");
    Press(VK_HOME);
    // Removing the leading 1 leaves 2,5*(4), which is 10.
    Press(VK_DELETE);
    EXPECT_EQ(field->Edit()->Text(), "2,5*(4)");
    EXPECT_EQ(Label(), "= 10,00 m2");
}

TEST_F(ExpressionEditTest, TheFormulaIsStoredAsTypedAndAnnounced)
{
    Make();
    std::vector<double> announced;
    field->OnChangeData = [&](TObject*, double v, bool) { announced.push_back(v); };
    Focus(field);
    Type("12,5*4+3,2*2");
    Press(VK_RETURN);
    EXPECT_EQ(VclTest::FocusedControl(), next);
    // The item keeps the text with its decimal commas, not the result; Evaluate works the value
    // out when asked: 50 + 6,4 = 56,4.
    EXPECT_EQ(data->GetExpression("Expr"), "12,5*4+3,2*2");
    EXPECT_DOUBLE_EQ(data->GetExpression("Expr").Evaluate(), 56.4);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_DOUBLE_EQ(announced[0], 56.4);
    EXPECT_EQ(Label(), "= 56,40 m2");
    // An unchanged formula is written and announced all the same.
    EXPECT_TRUE(field->SetData(nullptr, sopWrite));
    EXPECT_EQ(announced.size(), 2u);
    // An empty formula is stored empty; the label shows "???".
    EXPECT_TRUE(field->SetData(const_cast<char*>(""), sopWrite));
    EXPECT_EQ(data->GetExpression("Expr"), "");
    field->GetData();
    EXPECT_EQ(Label(), "= ??? m2");
    EXPECT_TRUE(std::isnan(announced.back()));
}

TEST_F(ExpressionEditTest, AnInvalidFormulaIsRefusedAndKeepsTheFocus)
{
    data->SetExpression("Expr", TKaExpression("2*3"));
    Make();
    // Needed after Make, because the form read its fields before the inner edit had its reference.
    field->GetData();
    EXPECT_EQ(field->Edit()->Text(), "2*3");
    EXPECT_EQ(Label(), "= 6,00 m2");
    Focus(field);
    Press(VK_END);
    Type("+x");
    Press(VK_TAB);
    // The position counts from 1: in "2*3+x" the x is the fifth character.
    EXPECT_EQ(LastBox(), "Zapsaný údaj není platné číslo\n - Výraz je chybně zadán na pozici 5.");
    EXPECT_EQ(VclTest::FocusedControl(), field->Edit());
    EXPECT_EQ(field->Edit()->Status(), msEdited);
    EXPECT_EQ(data->GetExpression("Expr"), "2*3");
}

TEST_F(ExpressionEditTest, APastedFormulaIsStoredAtOnce)
{
    Make();
    Clipboard()->SetAsText("3*[2+1]");
    Focus(field);
    Press('V', TShiftState{ssCtrl});
    EXPECT_EQ(field->Edit()->Text(), "3*[2+1]");
    // No Tab or Return was pressed, so the paste itself did the storing. Square brackets group
    // like round ones: 3 * 3 = 9.
    EXPECT_EQ(data->GetExpression("Expr"), "3*[2+1]");
    EXPECT_EQ(Label(), "= 9,00 m2");
}

TEST_F(ExpressionEditTest, APatternWithoutPercentLeavesTheLabel)
{
    Make("Výsledek");
    // The text serves as a marker: if typing touched the label at all, it would be gone.
    field->ResultLabel()->SetText("před");
    Focus(field);
    Type("1+1");
    EXPECT_EQ(Label(), "před");
    EXPECT_EQ(FormatExprResult("1+1", "Výsledek", 2), "");
    EXPECT_EQ(FormatExprResult("1+1", nullptr, 2), "");
    EXPECT_EQ(FormatExprResult("10/4", "% ks", 0), "3 ks");  // half away from zero, as the fields round
    EXPECT_EQ(FormatExprResult("1/0", "(%)", 1), "(\?\?\?)");
}

TEST_F(ExpressionEditTest, GeometryAndKindCode)
{
    Make();
    EXPECT_EQ(field->Tag, KIND_EXPRESSION_EDIT);
    EXPECT_EQ(field->WindowUserData(), NAV_BOTH);
    EXPECT_EQ(field->GetEditWidth(), 120);
    EXPECT_EQ(field->ResultLabel()->Left(), 121);
    field->SetEditWidth(200);
    EXPECT_EQ(field->Edit()->Width(), 200);
    EXPECT_EQ(field->ResultLabel()->Left(), 200);
    EXPECT_EQ(field->ResultLabel()->Width(), 41);
}

TEST_F(ExpressionEditTest, AStoredFormulaCanBeUndone)
{
    data->SetExpression("Expr", TKaExpression("2*3"));
    Make();
    field->GetData();
    Focus(field);
    Press(VK_END);
    Type("+4");
    Press(VK_TAB);
    EXPECT_EQ(data->GetExpression("Expr"), "2*3+4");
    int announced = 0;
    // Attached only after the edit was stored, so the counter sees nothing but what the undo does.
    field->OnChangeData = [&](TObject*, double, bool) { ++announced; };
    stack->Undo();
    EXPECT_EQ(data->GetExpression("Expr"), "2*3");
    EXPECT_EQ(field->Edit()->Text(), "2*3");
    // Undo has to refresh the inner edit and the label as well as the item: 2*3 shows 6,00 again.
    EXPECT_EQ(Label(), "= 6,00 m2");
    EXPECT_EQ(announced, 0);  // a value put back is announced to nobody
    stack->Redo();
    EXPECT_EQ(data->GetExpression("Expr"), "2*3+4");
}

TEST_F(ExpressionEditTest, AnUnboundExpressionEditStoresNothingAndLetsTheFocusGo)
{
    Make();
    field->SetReference("");
    Focus(field);
    Type("1+2");
    // SetData answers false because nothing was stored, yet Tab still moves the focus on and no
    // message appears.
    EXPECT_FALSE(field->SetData(nullptr, sopWrite));
    Press(VK_TAB);
    EXPECT_EQ(VclTest::FocusedControl(), next);
    EXPECT_TRUE(boxes.Boxes.empty());
}

}  // namespace
