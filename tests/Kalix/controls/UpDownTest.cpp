// The up-down buttons: stepping an integer or decimal field within its type
// and its own range, unbound fields, the step rules, the buttons' drawing
// and undo of a step.
#include <cmath>

#include "EditFixture.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaUpDown.h"

namespace {

// Clicks the up-down buttons and checks what a step does to the associated field, its bound item
// and the undo stack. Make creates the field, ties new buttons to it and shows the form, so it
// runs before the first click. Up and Down then hit the top and the bottom half with simulated
// mouse clicks, so the tests go through the same path as a user. Drawing is checked by painting
// the buttons into a recording context and looking at the lines it collected.
struct UpDownTest : EditFixture {
    TKaUpDown* buttons = nullptr;

    template <class T>
    T* Make(const char* reference)
    {
        // A null reference gives a field with no data item, so a step can change only the text.
        T* field = Field<T>(reference, 10, 10, 80);
        buttons = new TKaUpDown(form);
        buttons->SetParent(form);
        buttons->SetAssociate(field);
        Show();
        return field;
    }
    void Up() { VclTest::Click(buttons, 2, 1); }
    // The point is counted from the bottom edge, so it stays in the lower button whatever height
    // the field gives the buttons.
    void Down() { VclTest::Click(buttons, 2, buttons->ClientHeight() - 2); }
};

TEST_F(UpDownTest, ItSitsAtTheRightEdgeOfItsField)
{
    auto* field = Make<TKaIntEdit>("Byte");
    EXPECT_EQ(buttons->Left(), field->Left() + field->Width());
    EXPECT_EQ(buttons->Top(), field->Top());
    EXPECT_EQ(buttons->Height(), field->Height());
    // Integer division: a height of 20 gives 13, the same proportions as the unattached default
    // below.
    EXPECT_EQ(buttons->Width(), field->Height() * 2 / 3);
    // Anything but an integer or decimal field is ignored.
    auto* other = new TKaUpDown(form);
    // A form is not an accepted field, so the buttons keep their own size and no association.
    other->SetAssociate(form);
    EXPECT_EQ(other->Associate(), nullptr);
    EXPECT_EQ(other->Width(), 13);
    EXPECT_EQ(other->Height(), 20);
    // A removed field is forgotten.
    delete field;
    EXPECT_EQ(buttons->Associate(), nullptr);
    Up();  // steps nothing
}

TEST_F(UpDownTest, AnIntegerStepsWithinItsTypeAndItsOwnRange)
{
    auto* field = Make<TKaIntEdit>("Byte");
    field->SetIntType(itByte);
    buttons->SetStep(1);
    // Equal limits of 0 mean no range of its own, so just the byte limits apply and 255 stays 255
    // instead of wrapping to 0. A value outside the range lands on the nearer limit: 25 stepped
    // down gives 24, then 20. Limits in the wrong order are ignored, so 5 becomes 6.
    struct Case {
        Byte before;
        int min, max;
        bool up;
        Byte after;
    } cases[] = {
        {254, 0, 0, true, 255}, {255, 0, 0, true, 255}, {5, 10, 20, true, 10},  {25, 10, 20, false, 20},
        {5, 20, 10, true, 6},   {0, 0, 0, false, 0},    {12, 10, 20, true, 13},
    };
    std::vector<int> announced;
    field->OnChangeData = [&](TObject*, int v, bool) { announced.push_back(v); };
    for (const Case& c : cases) {
        data->SetByte("Byte", c.before);
        field->SetMinValue(c.min);
        field->SetMaxValue(c.max);
        // Setting up a row may announce changes too, so the log is emptied just before the click.
        announced.clear();
        c.up ? Up() : Down();
        EXPECT_EQ(data->GetByte("Byte"), c.after) << int(c.before);
        EXPECT_EQ(field->Text(), AnsiString(static_cast<unsigned>(c.after))) << int(c.before);
        // One announcement is expected even where the value stays the same, as with 255 up and 0
        // down.
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced[0], c.after);
    }
}

TEST_F(UpDownTest, TheStepRules)
{
    auto* field = Make<TKaIntEdit>("Int32");
    field->SetIntType(itInt32);
    // For integers the step loses its fraction, so 2.7 moves by 2. A step that would be 0, such as
    // 0.3, or one that is not a number counts as 1, and a negative step reverses the buttons.
    struct Case {
        double step;
        bool up;
        int delta;
    } cases[] = {{0.3, true, 1}, {2.7, true, 2}, {-3, true, -3}, {2.7, false, -2}, {std::nan(""), true, 1}};
    for (const Case& c : cases) {
        data->SetInt32("Int32", 100);
        buttons->SetStep(c.step);
        c.up ? Up() : Down();
        EXPECT_EQ(data->GetInt32("Int32"), 100 + c.delta) << c.step;
    }
    // A double click steps twice.
    data->SetInt32("Int32", 0);
    buttons->SetStep(1);
    // The second press of a double click must step as well, and no button may stay pressed
    // afterwards.
    VclTest::DoubleClick(buttons, 2, 1);
    EXPECT_EQ(data->GetInt32("Int32"), 2);
    EXPECT_EQ(buttons->Pressed(), 0);
}

TEST_F(UpDownTest, ADecimalStepsByItsStep)
{
    data->SetDouble("Double", 1.25);
    auto* field = Make<TKaDoubleEdit>("Double");
    field->SetDecimalPlaces(2);
    buttons->SetStep(0.1);
    Up();
    EXPECT_NEAR(data->GetDouble("Double"), 1.35, 1e-12);
    EXPECT_EQ(field->Text(), "1,35");
    // A step of 0.001 vanishes at two decimal places and counts as 1, so 1.35 goes down to 0.35.
    buttons->SetStep(0.001);
    Down();
    EXPECT_NEAR(data->GetDouble("Double"), 0.35, 1e-12);
    field->SetMinValue(0);
    field->SetMaxValue(1);
    // 0.35 - 1 is -0.65, which the field's own minimum raises to 0.
    Down();
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 0.0);
    // An item without a value steps from 0.
    data->SetDouble("Double", std::nan(""));
    buttons->SetStep(0.5);
    Up();
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 0.5);
}

TEST_F(UpDownTest, AnUnboundFieldChangesOnlyItsText)
{
    auto* field = Make<TKaIntEdit>(nullptr);
    field->SetIntType(itInt16);
    field->SetText("abc");
    // Text that is not a number counts as 0, so the first step gives 1.
    Up();
    EXPECT_EQ(field->Text(), "1");
    Up();
    EXPECT_EQ(field->Text(), "2");
    auto* decimal = Field<TKaDoubleEdit>(nullptr, 10, 60, 80);
    decimal->SetDecimalPlaces(1);
    buttons->SetAssociate(decimal);
    decimal->SetText("2,5");
    buttons->SetStep(0.25);
    // 2.5 - 0.25 is 2.25. The step is used in full and only the result is rounded to one place,
    // giving 2,3.
    Down();
    EXPECT_EQ(decimal->Text(), "2,3");
}

TEST_F(UpDownTest, AHandlerReplacesTheStepping)
{
    data->SetByte("Byte", 7);
    Make<TKaIntEdit>("Byte");
    std::vector<int> got;
    buttons->OnUpDown = [&](TObject*, Byte b) { got.push_back(b); };
    Up();
    Down();
    // The handler receives 1 for up and 2 for down. While it is set the field is not stepped, so
    // the item keeps its 7.
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    EXPECT_EQ(data->GetByte("Byte"), 7);
}

TEST_F(UpDownTest, AStepCanBeUndone)
{
    data->SetWord("Word", 41);
    auto* field = Make<TKaIntEdit>("Word");
    field->SetIntType(itWord);
    Up();
    Up();
    EXPECT_EQ(data->GetWord("Word"), 43);
    // Each click is an undo entry of its own, so two undos lead from 43 through 42 to 41 and leave
    // the list empty.
    stack->Undo();
    EXPECT_EQ(data->GetWord("Word"), 42);
    stack->Undo();
    EXPECT_EQ(data->GetWord("Word"), 41);
    EXPECT_EQ(field->Text(), "41");
    EXPECT_FALSE(stack->IsUndo());
}

TEST_F(UpDownTest, TheButtonsAreDrawnRaisedOrSunken)
{
    Make<TKaIntEdit>("Byte");
    // Paints again on each call, so the count reflects the current pressed state. Only black
    // horizontal lines that start at the left edge count, which leaves out the arrows.
    auto blackTop = [&](int row) {
        TRecordingDC dc;
        buttons->PaintTo(dc.Handle(), 0, 0);
        int black = 0;
        for (const TRecordingDC::TOp& op : dc.Ops())
            if (op.Kind == TRecordingDC::opLine && op.From.y == row && op.To.y == row && op.Pen.Color == clBlack &&
                op.From.x == 0)
                ++black;
        return black;
    };
    // The row that divides the two buttons: a client height of 20 gives 9.
    int m = (buttons->ClientHeight() - 1) / 2;
    EXPECT_EQ(blackTop(0), 0);  // raised: white on top
    VclTest::MouseDown(buttons, 2, 1);
    EXPECT_EQ(buttons->Pressed(), 1);
    EXPECT_EQ(blackTop(0), 1);  // sunken: black on top
    // The top row of the lower button stays without black, so only the pressed half is drawn
    // sunken.
    EXPECT_EQ(blackTop(m + 1), 0);
    VclTest::MouseUp(buttons, 2, 1);
    EXPECT_EQ(buttons->Pressed(), 0);
    // The arrows: the widest line nearest the middle.
    TRecordingDC dc;
    buttons->PaintTo(dc.Handle(), 0, 0);
    int widestUp = 0, rowUp = -1;
    for (const TRecordingDC::TOp& op : dc.Ops()) {
        if (op.Kind != TRecordingDC::opLine || op.Pen.Color != clBlack || op.From.y != op.To.y) continue;
        // The limits keep the search inside the upper button and away from its left edge lines.
        // The strict comparison keeps the first of equally wide lines.
        if (op.From.y > 0 && op.From.y < m && op.From.x > 1 && op.To.x - op.From.x > widestUp) {
            widestUp = op.To.x - op.From.x;
            rowUp = op.From.y;
        }
    }
    EXPECT_EQ(rowUp, m - 3);
}

}  // namespace
