// The multi-line edit: formulas divided after operators with the operator
// repeated on the next line (display only), the word-break rule, line
// breaks, the height that follows the lines, storing text and formulas, and
// undo of a stored change.
#include <cmath>
#include <cstring>

#include "EditFixture.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMultiLineEdit.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexpression.h"

namespace {

// Checks an edit whose shown text can differ from its content: a divided formula carries extra
// operators at the line starts, marked in ExtraChars, which GetContent leaves out and which must
// not reach the item. Make shows the form first and switches the division on or off afterwards, so
// it works on text already loaded. Since line breaks depend on the font, tests that need a certain
// division look for a fitting width with NarrowUntilFirstLine. The item behind the reference
// decides whether the content is treated as text or as a formula.
struct MultiLineEditTest : EditFixture {
    TKaMultiLineEdit* field = nullptr;
    TKaStringEdit* next = nullptr;

    void Make(const char* reference, bool divide)
    {
        field = Field<TKaMultiLineEdit>(reference, 10, 10, 300);
        field->SetHeight(60);
        next = Field<TKaStringEdit>("Text2", 10, 200);
        Show();
        field->SetExprAutoDivide(divide);
    }
    // Copied into standard strings so that whole sets of lines can be compared at once and are
    // readable when a check fails.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < field->Lines()->Count(); ++i) out.push_back(field->Lines()->Get(i).c_str());
        return out;
    }
    // Narrows the field until its first line is the one asked for.
    bool NarrowUntilFirstLine(const std::string& first)
    {
        // The width shrinks one pixel at a time, so the widest fit is found whatever the font's
        // metrics are. The field keeps that width when the answer is true.
        for (int w = 300; w > 10; --w) {
            field->SetWidth(w);
            if (field->Lines()->Count() > 1 && Lines()[0] == first) return true;
        }
        return false;
    }
};

TEST_F(MultiLineEditTest, TheFormulaRuleBreaksAfterAnOperatorNotAfterASign)
{
    struct Case {
        const char* text;
        // Positions are offsets from 0. In the first text the + stands at 6, so the break found by
        // searching left from 10 is 7, just behind it.
        int position;
        int code;
        int answer;
    } cases[] = {
        {"12,5*4+3,2*2", 10, WB_LEFT, 7},   // after the +
        {"12,5*4+3,2*2", 11, WB_LEFT, 11},  // right after the second *
        {"12,5*4+3,2*2", 3, WB_LEFT, 3},    // no operator before: the position
        {"2*-3", 3, WB_LEFT, 2},            // the minus stays with its number
        {"2* -3", 4, WB_LEFT, 2},           // also across a blank
        {"12,5*4", 1, WB_RIGHT, 0},         // an operator follows
        {"12,5", 1, WB_RIGHT, 1},
        {"1+2", 1, WB_ISDELIMITER, 0},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(TKaMultiLineEdit::FormulaWordBreak(text.data(), c.position, static_cast<int>(text.size()), c.code),
                  c.answer)
            << c.text << " " << c.position;
    }
}

TEST_F(MultiLineEditTest, ADividedFormulaRepeatsTheOperatorOnTheNextLine)
{
    data->SetExpression("Expr", TKaExpression("12,5*4+3,2*2"));
    Make("Expr", true);
    // The checks below rely on this very division, so the test ends here if no width produces it.
    ASSERT_TRUE(NarrowUntilFirstLine("12,5*4+"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"12,5*4+", "+3,2*2"}));
    EXPECT_EQ(field->Text(), "12,5*4++3,2*2");
    std::vector<Byte> marks(13, 0);
    // In the shown text "12,5*4++3,2*2" of 13 characters, offset 6 is the real + and offset 7 the
    // repeated one, so only 7 is marked.
    marks[7] = 1;
    EXPECT_EQ(field->ExtraChars(), marks);
    EXPECT_EQ(field->GetContent(), "12,5*4+3,2*2");
    int line, index;
    field->PosToIndexes(8, line, index);
    EXPECT_EQ(line, 1);
    // Lines count from 0 but the index within a line from 1. The second line starts at offset 7,
    // so offset 8 is its second character, and 7 + 2 - 1 leads back to 8.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(field->IndexesToPos(1, 2), 8);
    // The first line has seven characters, so index 8 does not exist there and the answer is -1.
    EXPECT_EQ(field->IndexesToPos(0, 8), -1);
    // The stored formula holds one operator.
    EXPECT_TRUE(field->SetData(nullptr, sopWrite));
    EXPECT_EQ(data->GetExpression("Expr"), "12,5*4+3,2*2");
    // Wide enough for one line: the repeated operator goes.
    field->SetWidth(300);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"12,5*4+3,2*2"}));
    EXPECT_EQ(field->Text(), "12,5*4+3,2*2");
    // Switching the division off removes every repeated operator.
    ASSERT_TRUE(NarrowUntilFirstLine("12,5*4+"));
    field->SetExprAutoDivide(false);
    EXPECT_EQ(field->Text(), "12,5*4+3,2*2");
}

TEST_F(MultiLineEditTest, ASignAfterAnOperatorIsNeverABreakPoint)
{
    data->SetExpression("Expr", TKaExpression("123456789*-3"));
    Make("Expr", true);
    int divided = 0;
    // Until a number itself no longer fits on a line.
    for (int w = 300; w > 10; --w) {
        field->SetWidth(w);
        std::vector<std::string> lines = Lines();
        // From three lines on, the digits themselves get split, and then the rule about the sign
        // no longer decides where a line ends.
        if (lines.size() > 2) break;
        EXPECT_EQ(field->GetContent(), "123456789*-3") << w;
        // The sign is never parted from its number.
        for (const std::string& line : lines) EXPECT_NE(line.back(), '-') << w;
        if (lines == std::vector<std::string>{"123456789*", "*-3"}) ++divided;
    }
    // Without this the loop would also pass if the formula were never divided in the expected way.
    EXPECT_GT(divided, 0);
}

TEST_F(MultiLineEditTest, TypingBeforeARepeatedOperatorTypesAfterTheRealOne)
{
    data->SetExpression("Expr", TKaExpression("12,5*4+3,2*2"));
    Make("Expr", true);
    ASSERT_TRUE(NarrowUntilFirstLine("12,5*4+"));
    Focus(field);
    Press(VK_END);  // edits
    // The caret is now between the real + and the repeated one. The 5 has to land behind the
    // operator as the content sees it, giving 53,2 and not a digit between two plus signs.
    field->SetSelStart(7);  // the start of the second line, before the repeated +
    Type("5");
    EXPECT_EQ(field->GetContent(), "12,5*4+53,2*2");
    // The second line is read next, so it has to exist.
    ASSERT_GE(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1].substr(0, 1), "+");
    Press(VK_TAB);
    EXPECT_EQ(data->GetExpression("Expr"), "12,5*4+53,2*2");
}

TEST_F(MultiLineEditTest, AnInvalidFormulaIsRefusedWithTheOffsetOfItsError)
{
    data->SetExpression("Expr", TKaExpression("1"));
    Make("Expr", false);
    Focus(field);
    Press(VK_END);
    Type("+x");
    Press(VK_TAB);
    // Here the number is an offset from 0: the x in "1+x" stands at 2, which is also where the
    // caret is put. The single-line fields count the same place from 1.
    EXPECT_EQ(LastBox(), "Zapsaný údaj není platné číslo\n - Výraz je chybně zadán na pozici 2.");
    EXPECT_EQ(VclTest::FocusedControl(), field);
    EXPECT_EQ(field->GetSelStart(), 2);  // before the x
    EXPECT_EQ(data->GetExpression("Expr"), "1");
}

TEST_F(MultiLineEditTest, EnterBreaksTheLineOfATextButNotOfADividedFormula)
{
    data->SetString("Text", "první");
    Make("Text", false);
    EXPECT_EQ(field->DetermineContentType(), mctString);
    Focus(field);
    Press(VK_END);
    Press(VK_RETURN);
    Type("druhý");
    // Return puts a carriage return and a line feed into the text, and both are stored with it.
    EXPECT_EQ(field->Text(), "první\r\ndruhý");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"první", "druhý"}));
    Press(VK_TAB);
    EXPECT_EQ(data->GetString("Text"), "první\r\ndruhý");
    // A divided formula takes no line break.
    field->SetReference("Expr");
    field->GetData();
    field->SetExprAutoDivide(true);
    // The kind of content follows the reference: the same field was mctString while bound to
    // "Text".
    EXPECT_EQ(field->DetermineContentType(), mctExpression);
    Focus(field);
    Type("1+2");
    Press(VK_RETURN);
    EXPECT_EQ(field->Text(), "1+2");
}

TEST_F(MultiLineEditTest, TheHeightFollowsTheLines)
{
    Make("Text", false);
    field->SetAutoHeight(true);
    // The height of one line has a base of 20 pixels at 96 dpi and grows with the screen; at 120
    // dpi it is 20 * 120 / 96 = 25.
    EXPECT_EQ(field->Height(), Screen->PixelsPerInch() * 20 / 96);
    // The canvas has to carry the field's font before measuring, or th would belong to another
    // font.
    field->Canvas()->SetFont(field->Font());
    int th = field->Canvas()->TextHeight("Ag");
    field->SetText("a\r\nb\r\nc");
    ASSERT_EQ(field->Lines()->Count(), 3);
    // Three lines get one pixel more than their text and the border of 5, a single line does not.
    // With a text height of 13 that is 45 and 18.
    EXPECT_EQ(field->Height(), 3 * th + 5 + 1);
    field->SetText("a");
    EXPECT_EQ(field->Height(), th + 5);
}

TEST_F(MultiLineEditTest, ATextIsWrittenOnlyWhenChangedButTheSheetIsAlwaysTold)
{
    data->SetString("Text", "stejný");
    Make("Text", false);
    struct TSheet : TFakeSheet {
        using TFakeSheet::TFakeSheet;
        int changes = 0;
        void DataChanged(TKaWinControl*) override { ++changes; }
    } sheet(nullptr);
    field->SetOwningSheet(&sheet);
    int hooks = 0;
    static int* counter = nullptr;
    // The handler below captures nothing, so it reaches the local count through this static
    // pointer.
    counter = &hooks;
    Globals->OnControlDataChanged = [](TWinControl*) { ++*counter; };
    // The text is the same as the stored one, yet the sheet counts a change. The next call passes
    // a new text by pointer, which changes both the item and the field.
    EXPECT_TRUE(field->SetData(nullptr, sopWrite));
    EXPECT_EQ(sheet.changes, 1);
    EXPECT_TRUE(field->SetData(const_cast<char*>("jiný"), sopWrite));
    EXPECT_EQ(data->GetString("Text"), "jiný");
    EXPECT_EQ(field->Text(), "jiný");
    EXPECT_EQ(sheet.changes, 2);
    EXPECT_EQ(hooks, 0);  // a text announces nothing
    field->SetOwningSheet(nullptr);
    // Unbound: nothing is stored and the caller learns it.
    field->SetReference("");
    EXPECT_FALSE(field->SetData(const_cast<char*>("x"), sopWrite));
}

TEST_F(MultiLineEditTest, TheResultLabelShowsTheFormulasValue)
{
    data->SetExpression("Expr", TKaExpression("1,5*2"));
    auto* label = new TKaLabel(form);
    label->SetParent(form);
    label->SetBounds(10, 100, 100, 20);
    Make("Expr", true);
    field->ResultText = "= % m3";
    // The label is filled as soon as it is attached and the decimals are set: 1,5*2 is 3, shown as
    // 3,0 with one place.
    field->SetResultLabel(label);
    field->SetResultDecPlaces(1);
    EXPECT_EQ(label->Text(), "= 3,0 m3");
    // SetText alone renews the label; the open bracket makes the formula incomplete, so question
    // marks take the place of the number.
    field->SetText("1,5*(2");
    EXPECT_EQ(label->Text(), "= ??? m3");
}

TEST_F(MultiLineEditTest, AStoredChangeCanBeUndone)
{
    data->SetExpression("Expr", TKaExpression("2*3"));
    Make("Expr", true);
    Focus(field);
    Press(VK_END);
    Type("+1");
    Press(VK_TAB);
    EXPECT_EQ(data->GetExpression("Expr"), "2*3+1");
    stack->Undo();
    EXPECT_EQ(data->GetExpression("Expr"), "2*3");
    // The content is compared rather than the text, because with the division on the text may hold
    // repeated operators.
    EXPECT_EQ(field->GetContent(), "2*3");
    EXPECT_EQ(field->Tag, KIND_MULTILINE_EDIT);
}

}  // namespace
