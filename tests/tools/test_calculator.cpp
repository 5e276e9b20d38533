// The calculator: keypad, solids, builder's list and the transfer.
#include <cmath>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Pictures.h"
#include "ToolsFixture.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NumberFormat.h"
#include "shell/ToolCommands.h"
#include "tools/FCalc.h"
#include "support/ScopedHook.h"

using vestora_test::Raw;
using vestora_test::Screenshot;
using toolstest::ToolsFixture;

namespace {

// Drives the calculator window by its keys, its table of solids and its list of expressions, and
// checks what it passes on to a field of another form. Key presses build the expression line; in
// the builder's mode a solid's dimensions become an expression in the list, and the list's sum
// takes the line's place in a transfer. The items here, closed by a null entry, give the receiving
// form a record with fields of several types. A form is created after SetPendingFormData and
// deleted before the record it uses goes out of scope.
DataItem kTargetItems[] = {
    {"D", DT_DOUBLE, 0, 0, 0, 1, nullptr},    {"E", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"B", DT_BYTE, 0, 0, 0, 1, nullptr},      {"S", DT_STRING, 0, 0, 0, 1, nullptr},
    {"W", DT_WORD, 0, 0, 0, 1, nullptr},      {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// The fields below find their items by the names in this table, and the item's type decides
// whether a number or the expression's text is stored.
TKaDataClass DC_CALC_TARGET("DC_CALC_TARGET_TEST", 0, kTargetItems, 0, nullptr, nullptr);

class Calculator : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        TNumberFormatSettings czech;
        czech.DecimalSeparator = ',';
        // Expected lines such as "0,5" need the decimal comma. The hook is a member, so it lasts
        // beyond SetUp.
        formatHook = vestora_test::ScopedHook(SetNumberFormatSettings, czech);
        SetToolProgramFolder(TKaString(VESTORA_PROGRAM_DIR) + "/");
        calc = CreateComponent<TFCalc>(nullptr);
        VclTest::ShowAndActivate(calc);
        // The keypad has the focus, as after the command.
        calc->Key("=")->SetFocus();
    }
    void TearDown() override
    {
        // The window goes before the base class resets the options and removes the folder.
        delete calc;
        VclTest::ProcessMessages();
        SetToolProgramFolder(TKaString());
        ToolsFixture::TearDown();
    }
    void Keys(std::initializer_list<const char*> keys)
    {
        for (const char* k : keys)
            calc->Press(k);
    }
    // Finds a solid by its exact name, so the tests do not depend on the table's order. An unknown
    // name gives -1, which is no valid row.
    int Row(const char* name) const
    {
        for (std::size_t i = 0; i < SolidTable().size(); ++i)
            if (std::string(SolidTable()[i].Name) == name)
                return static_cast<int>(i);
        return -1;
    }
    // Types the parameters and presses "Přidat".
    void Add(std::initializer_list<const char*> values)
    {
        // Fills the edits from the first one on and leaves the rest as they were, so the list must
        // cover all dimensions of the chosen solid.
        int k = 0;
        for (const char* v : values)
            calc->ParamEdits[k++]->SetText(v);
        calc->BPridat->Click();
    }
    TFCalc* calc = nullptr;
    vestora_test::ScopedHook formatHook;
};

}  // namespace

TEST_F(Calculator, KeypadSequences)
{
    struct Case {
        std::vector<const char*> keys;
        const char* line;
        const char* error;
    };
    // After "=" a digit starts a new line while an operator goes on from the result. A lone comma
    // gets its zero, "v" takes the root's degree on its left (2v9 is 3), and "Zpět" removes the 7
    // before the 8 is typed. A failed evaluation keeps the line and reports the error beside it.
    const std::vector<Case> cases = {
        {{"2", "+", "3", "="}, "5", ""},
        {{"2", "+", "3", "=", "4"}, "4", ""},
        {{"2", "+", "3", "=", "*"}, "5*", ""},
        {{","}, "0,", ""},
        {{"2", "v", "9", "="}, "3", ""},
        {{"5", "0", "%", "="}, "0,5", ""},
        {{"1", "/", "0", "="}, "1/0", "Error"},
        {{"(", "2", "+", "1", ")", "^", "2", "="}, "9", ""},
        {{"7", "Zpět", "8", "="}, "8", ""},
        {{"PI", "="}, "3,141592", ""},  // the evaluator's own π
    };
    for (const Case& c : cases) {
        calc->Press("Smaž");
        // Emptied by hand, so the error of the 1/0 case cannot carry over into the next one.
        calc->LError->SetText("");
        for (const char* k : c.keys)
            calc->Press(k);
        EXPECT_EQ(Raw(calc->Line()), c.line) << c.keys.size() << " " << c.line;
        EXPECT_EQ(Raw(calc->ErrorText()), c.error) << c.line;
    }
}

TEST_F(Calculator, MemoryKeys)
{
    // Storing an empty line puts 0 in the memory, and the indicator stays blank.
    Keys({"Smaž", "MS"});
    EXPECT_EQ(calc->Memory(), 0.0);
    EXPECT_EQ(Raw(calc->MemoryText()), "");
    // "Smaž" clears the line but not the memory: 4 stored, then 6 added, makes 10.
    Keys({"4", "MS", "Smaž", "6", "M+"});
    EXPECT_EQ(calc->Memory(), 10.0);
    EXPECT_EQ(Raw(calc->MemoryText()), "M");
    Keys({"Smaž", "MR"});
    EXPECT_EQ(Raw(calc->Line()), "10");
    Keys({"MC"});
    EXPECT_EQ(calc->Memory(), 0.0);
    EXPECT_EQ(Raw(calc->MemoryText()), "");
}

TEST_F(Calculator, KeyboardReachesTheKeypad)
{
    Word keys[] = {98, 107, 99, 13};  // numeric 2, +, numeric 3, Enter
    // The handler is called directly; Enter acts as "=" and yields the result.
    for (Word k : keys)
        calc->BKeyDown(k, TShiftState());
    EXPECT_EQ(Raw(calc->Line()), "5");
}

// The expression line is white while the keypad has the focus and grey
// otherwise; a click on an indicator gives the keypad the focus back.
TEST_F(Calculator, TheLineShowsWhereTheFocusIsAndTheIndicatorsReturnIt)
{
    VclTest::ProcessMessages();
    ASSERT_TRUE(calc->Key("=")->Focused());
    EXPECT_EQ(calc->KaStringEdit1->Color(), clWindow);
    // In the builder's mode the expressions list takes the focus: grey.
    calc->SetMode(true);
    VclTest::ProcessMessages();
    // Switching the mode leaves the line white; it turns grey once the list is given the focus
    // below.
    EXPECT_EQ(calc->KaStringEdit1->Color(), clWindow);
    calc->Vyrazy->SetFocus();
    VclTest::ProcessMessages();
    EXPECT_EQ(calc->KaStringEdit1->Color(), clBtnFace);
    for (TKaStringEdit* indicator : {calc->LError, calc->LMemory}) {
        // Each round starts from the list again, so the returned focus must come from this round's
        // click.
        calc->Vyrazy->SetFocus();
        VclTest::ProcessMessages();
        EXPECT_EQ(calc->KaStringEdit1->Color(), clBtnFace);
        VclTest::Click(indicator, 4, 4);
        VclTest::ProcessMessages();
        EXPECT_TRUE(calc->Key("=")->Focused());
        EXPECT_EQ(calc->KaStringEdit1->Color(), clWindow);
    }
    // Another key keeps the line white.
    calc->Key("7")->SetFocus();
    VclTest::ProcessMessages();
    EXPECT_EQ(calc->KaStringEdit1->Color(), clWindow);
}

TEST_F(Calculator, SolidVolumesAndTheirExpressions)
{
    struct Case {
        const char* solid;
        int variant;
        std::vector<double> p;
        const char* text;
        double value;
    };
    // The angles are 45 degrees, whose tangent is 1, so each height can be read off a dimension.
    // "Jehlan" takes half of 10, giving 60 × 5 / 3 = 100, and "Stanová střecha" half of 6, giving
    // 60 × 3 / 3 = 60. For "Komolý jehlan" the root of 4 × 4 × 1 × 1 is 4, so 16 + 4 + 1 is 21.
    // The last case has no text, and its value alone is compared.
    const std::vector<Case> cases = {
        {"Hranol", 1, {2, 3, 4}, "2.00*3.00*4.00", 24},
        {"Koule", 2, {1}, "(1/6)*PI*1.00*1.00*1.00", 0.5235987755982983},
        {"Jehlan", 2, {10, 6, 45}, "(1/3)*10.00*6.00*5.00", 100},
        {"Stanová střecha", 3, {10, 6, 45}, "(1/3)*10.00*6.00*3.00", 60},
        // The angle variants of the cone and the lean-to roof take the full height.
        {"Kužel", 2, {2, 45}, "(1/3)*PI*2.00*2.00*2.00", 8.377580409572772},
        {"Pultová střecha", 2, {2, 4, 45}, "0.5*2.00*4.00*4.00", 16},
        {"Sedlová střecha", 2, {3, 4, 45}, "(1/2)*3.00*4.00*2.00", 12},
        {"Komolý jehlan", 1, {4, 4, 1, 1, 3}, "(1/3)*3.00*(4.00*4.00 + 2v(4.00*4.00*1.00*1.00) + 1.00*1.00)", 21},
        {"2x sedlo různá v.", 1, {2, 3, 4, 1, 2, 2}, nullptr, 12 + 2 + 3 * 2 * 4 / 32.0},
    };
    for (const Case& c : cases) {
        double value;
        std::string text;
        ASSERT_TRUE(SolidVolumeFunction(Row(c.solid), c.variant, c.p.data(), value, text)) << c.solid;
        EXPECT_NEAR(value, c.value, 1e-9) << c.solid;
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.solid;
        }
    }
    // Every variant's text gives its value through the evaluator.
    const double p[6] = {2.5, 33.25, 35.5, 1.75, 2.25, 1.25};
    // Variants count from 1, unlike rows. The function gets a bare pointer without a length, so
    // the array must hold as many values as the largest solid reads.
    for (int row = 0; row < static_cast<int>(SolidTable().size()); ++row)
        for (int v = 1; v <= static_cast<int>(SolidTable()[row].Variants.size()); ++v) {
            double value;
            std::string text;
            ASSERT_TRUE(SolidVolumeFunction(row, v, p, value, text)) << SolidTable()[row].Name << v;
            const char* error = nullptr;
            const double evaluated = Evaluate(text.c_str(), nullptr, &error);
            EXPECT_EQ(error, nullptr) << text;
            // The text carries dimensions rounded to two decimals and the evaluator has its own
            // shorter π, so one percent of difference is allowed; the small constant serves values
            // near zero.
            EXPECT_NEAR(evaluated, value, std::fabs(value) * 1e-2 + 1e-6) << SolidTable()[row].Name << v << " " << text;
        }
    double value;
    std::string text;
    // The third dimension is zero, and the function reports this by returning false.
    const double zero[6] = {2, 3, 0, 1, 2, 2};
    EXPECT_FALSE(SolidVolumeFunction(Row("2x sedlo různá v."), 1, zero, value, text));
    // The dimensions are good here; the variant number alone causes the refusal.
    EXPECT_FALSE(SolidVolumeFunction(Row("Hranol"), 2, p, value, text));
}

TEST_F(Calculator, BuilderListsSumsAndTransfersToADoubleAndAnExpression)
{
    // The mode is remembered: the click also writes the option checked two lines below.
    calc->Stavarska->Click();
    EXPECT_TRUE(calc->Builder());
    EXPECT_TRUE(ShellOptions().GetBool("Program", "Calc special"));
    calc->ChooseSolid(Row("Hranol"));
    EXPECT_FALSE(calc->Picture->Picture()->Empty());
    // "Hranol" has three dimensions, so the third edit shows and the fourth stays hidden.
    EXPECT_TRUE(calc->ParamEdits[2]->Visible());
    EXPECT_FALSE(calc->ParamEdits[3]->Visible());
    Add({"2", "3", "4"});
    Add({"1", "2", "5"});
    // The list holds 2 × 3 × 4 = 24 and 1 × 2 × 5 = 10, so the sum is 34. Its texts use a decimal
    // point although the keypad works with a comma.
    ASSERT_EQ(calc->Vyrazy->Items()->Count(), 2);
    EXPECT_EQ(Raw(calc->Vyrazy->Items()->Item(0)->Caption), "2.00*3.00*4.00");
    EXPECT_EQ(Raw(calc->Vyrazy->Items()->Item(0)->SubItems()->Strings(0)), "24.00");
    EXPECT_EQ(Raw(calc->LSoucet->Caption()), "34.00");
    Screenshot(calc, "calculator_builder");

    TKaDataClassObject data(&DC_CALC_TARGET);
    SetPendingFormData(&data, nullptr);
    auto* form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    auto* dbl = new TKaDoubleEdit(form);
    dbl->SetParent(form);
    dbl->SetReference("D");
    auto* exp = new TKaExpEdit(form);
    exp->SetParent(form);
    exp->SetReference("E");
    exp->SetTop(40);
    calc->SetTarget(dbl);
    EXPECT_TRUE(calc->BPrenesClick());
    EXPECT_DOUBLE_EQ(data.GetDouble("D"), 34.0);
    EXPECT_FALSE(calc->Visible());
    // A successful transfer hides the window, so it is shown again before the next one.
    calc->Show();
    // The target is the inner edit of the expression field, not the field itself. It receives the
    // text of the rows joined by " + ", where the number field got their sum.
    calc->SetTarget(exp->Edit());
    EXPECT_TRUE(calc->BPrenesClick());
    EXPECT_EQ(Raw(data.GetExpression("E")), "2.00*3.00*4.00 + 1.00*2.00*5.00");
    // In the standard mode the line's own expression goes over.
    calc->Show();
    calc->Standardni->Click();
    // The leading "=" makes the 7 start a new line. The transfer evaluates 7+1 by itself, without
    // a closing "=", and ignores the list.
    Keys({"=", "7", "+", "1"});
    calc->SetTarget(dbl);
    EXPECT_TRUE(calc->BPrenesClick());
    EXPECT_DOUBLE_EQ(data.GetDouble("D"), 8.0);
    delete form;
}

TEST_F(Calculator, RefusedTransfersLeaveTheFieldAndTheWindow)
{
    TKaDataClassObject data(&DC_CALC_TARGET);
    // The value that must survive the refusals; a case that stored anything would change the 7.
    data.SetByte("B", 7);
    SetPendingFormData(&data, nullptr);
    auto* form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    auto* byteField = new TKaIntEdit(form);  // a Byte, as it reads it
    byteField->SetParent(form);
    byteField->SetReference("B");
    calc->SetTarget(byteField);
    struct Case {
        std::vector<const char*> keys;
        bool taken;
        int stored;
    };
    // 255,9 is cut to 255, not rounded; rounding would give 256, which a Byte cannot hold. Refused
    // results do not wrap round: 300 would otherwise leave 44.
    const std::vector<Case> cases = {
        {{"3", "0", "0"}, false, 7},       // above a Byte
        {{"0", "-", "4"}, false, 7},       // below zero
        {{"1", "/", "0"}, false, 7},       // invalid
        {{"2", "5", "5", ",", "9"}, true, 255},
    };
    for (const Case& c : cases) {
        // Shown again for each case, because the window hides after an accepted transfer and its
        // visibility is checked below.
        calc->Show();
        calc->Press("Smaž");
        for (const char* k : c.keys)
            calc->Press(k);
        EXPECT_EQ(calc->BPrenesClick(), c.taken) << c.keys.size();
        EXPECT_EQ(data.GetByte("B"), c.stored);
        EXPECT_EQ(calc->Visible(), !c.taken);
    }
    calc->Show();
    // With no field chosen the transfer returns false.
    calc->SetTarget(nullptr);
    EXPECT_FALSE(calc->BPrenesClick());
    delete form;
}

TEST_F(Calculator, VariantsAndRefusedDimensions)
{
    calc->SetMode(true);
    calc->ChooseSolid(Row("Koule"));
    ASSERT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    // Two variants: slots 1 and 3; "Přidat" before a variant does nothing.
    EXPECT_TRUE(calc->Switches[0]->Visible());
    EXPECT_FALSE(calc->Switches[1]->Visible());
    EXPECT_TRUE(calc->Switches[2]->Visible());
    calc->BPridat->Click();
    EXPECT_EQ(calc->Vyrazy->Items()->Count(), 0);
    // The third switch means variant 2 here, since a solid with two variants leaves the middle
    // switch unused.
    calc->Switches[2]->Click();
    EXPECT_EQ(calc->Variant(), 2);
    Add({"1"});
    ASSERT_EQ(calc->Vyrazy->Items()->Count(), 1);
    // Variant 2 with dimension 1 is PI / 6, about 0.5236, shown with two decimals.
    EXPECT_EQ(Raw(calc->Vyrazy->Items()->Item(0)->SubItems()->Strings(0)), "0.52");

    calc->ChooseSolid(Row("2x sedlo různá v."));
    // The zero dimension makes the volume function refuse, so a box appears and the list keeps its
    // single row.
    Add({"2", "3", "0", "1", "2", "2"});
    EXPECT_EQ(calc->Vyrazy->Items()->Count(), 1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Chybně zadaný výraz");
    EXPECT_EQ(boxes.captions[0], "Chyba");
    // A parameter that is no expression counts as 0, with the box.
    calc->ChooseSolid(Row("Hranol"));
    // Unlike the refusal above, the row is still added, with a product of 0.
    Add({"2", "x", "4"});
    EXPECT_EQ(boxes.texts.size(), 2u);
    ASSERT_EQ(calc->Vyrazy->Items()->Count(), 2);
    EXPECT_EQ(Raw(calc->Vyrazy->Items()->Item(1)->Caption), "2.00*0.00*4.00");
    // "Smaž" empties the list and the sum but keeps the memory.
    Keys({"=", "9", "MS", "Smaž"});
    EXPECT_EQ(calc->Vyrazy->Items()->Count(), 0);
    EXPECT_EQ(Raw(calc->LSoucet->Caption()), "0.0");
    EXPECT_EQ(calc->Memory(), 9.0);
}

TEST_F(Calculator, StandardModeScreenshot)
{
    calc->SetMode(false);
    EXPECT_FALSE(calc->Group1->Visible());
    EXPECT_FALSE(ShellOptions().GetBool("Program", "Calc special"));
    // No closing "=", so the picture shows the expression as typed and not its result.
    Keys({"1", "2", ",", "5", "*", "2"});
    Screenshot(calc, "calculator_standard");
}
