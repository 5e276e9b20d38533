// The integer edit field: typed expressions rounded half up, the type and
// own ranges with their Czech messages, no value, the display with
// separators and leading zeros, and undo of a stored change.
#include <climits>

#include "EditFixture.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaStringEdit.h"

namespace {

// Takes an integer field through typing, storing, display and undo, with the integer type and the
// bound item chosen per test. Make creates the field and a text field to its right, then shows the
// form so that the bound items are read. Enter is the usual way in: it goes through the field's
// parsing, rounding and range checks, and its answer tells whether the entry was accepted. Tests
// that change the type, the reference or the item afterwards call GetData to bring the field in
// step.
struct IntEditTest : EditFixture {
    TKaIntEdit* field = nullptr;
    TKaStringEdit* next = nullptr;

    void Make(eIntType type, const char* reference)
    {
        field = Field<TKaIntEdit>(reference);
        // The type is set before Show, so the first reading of the item already happens with the
        // right integer type.
        field->SetIntType(type);
        next = Field<TKaStringEdit>("Text2", 200);
        Show();
    }
    // Types the text into the field and leaves it with Tab; answers whether
    // the focus went on.
    bool Enter(const AnsiString& text)
    {
        Focus(field);
        // Delete empties an active field; Ctrl+Delete an edited one.
        if (field->Status() == msEdited)
            Press(VK_DELETE, TShiftState{ssCtrl});
        else
            Press(VK_DELETE);
        Type(text);
        Press(VK_TAB);
        return VclTest::FocusedControl() == next;
    }
};

TEST_F(IntEditTest, TypedExpressionsAreRoundedHalfUp)
{
    Make(itInt32, "Int32");
    struct Case {
        const char* typed;
        // A tie goes to the next higher integer: 2.5 gives 3, -2.5 gives -2, and 7/2 = 3.5 gives
        // 4. The expression is worked out first and rounded once at the end, so 2*3+0.6 = 6.6
        // gives 7.
        int stored;
    } cases[] = {{"2*3+0.6", 7}, {"2.5", 3}, {"-2.5", -2}, {"1 234", 1234}, {"[2+3]*4", 20}, {"7/2", 4}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Enter(c.typed)) << c.typed;
        EXPECT_EQ(data->GetInt32("Int32"), c.stored) << c.typed;
    }
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_EQ(field->Text(), "4");
}

TEST_F(IntEditTest, AMalformedEntryNamesTheErrorAndItsPosition)
{
    data->SetInt32("Int32", 3);
    Make(itInt32, "Int32");
    EXPECT_FALSE(Enter("12a"));
    EXPECT_EQ(LastBox(), "Zapsaný údaj není platné číslo\n - Výraz je chybně zadán na pozici 3.");
    // The message counts characters from 1 and names the a as the third, while the selection
    // counts from 0, so 3-3 is the caret behind the last character.
    EXPECT_EQ(Selection(field), "3-3");
    EXPECT_FALSE(Enter("5/0"));
    // Pos counts from 1 and gives 0 when the text is not found. Only the reason is checked here,
    // not the position in the message.
    EXPECT_GT(LastBox().Pos("Nelze dělit nulou."), 0);
    EXPECT_EQ(data->GetInt32("Int32"), 3);
    // A refused entry stays in the edited state, which is why Enter has to look at the status
    // before it empties the field.
    EXPECT_EQ(field->Status(), msEdited);
}

TEST_F(IntEditTest, ValuesOutsideTheTypeAreRefusedWithItsBounds)
{
    struct Case {
        eIntType type;
        const char* path;
        // Each text lies exactly one step beyond a bound of its type, such as 255 + 1 for a byte
        // or -128 - 1 for Int8, so a bound that is off by one would be noticed.
        const char* typed;
        const char* message;
    } cases[] = {
        {itByte, "Byte", "256",
         "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od 0 do 255.\n"},
        {itWord, "Word", "-1",
         "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od 0 do 65535.\n"},
        {itDWord, "DWord", "4294967296",
         "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od 0 do 4294967295.\n"},
        {itInt8, "Int8", "-129",
         "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od -128 do 127.\n"},
        {itInt16, "Int16", "32768",
         "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od -32768 do 32767.\n"},
        {itInt32, "Int32", "2147483648",
         "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od -2147483648 do "
         "2147483647.\n"},
    };
    Make(itByte, "Byte");
    for (const Case& c : cases) {
        // One field serves all the types. The type and the reference change together, and GetData
        // must follow so that the field no longer holds the previous item's value.
        field->SetIntType(c.type);
        field->SetReference(c.path);
        field->GetData();
        // Without this, a case that showed no box would be compared with the message of the case
        // before it.
        boxes.Boxes.clear();
        EXPECT_FALSE(Enter(c.typed)) << c.typed;
        EXPECT_EQ(LastBox(), c.message) << c.typed;
        Press(VK_ESCAPE);
    }
    // The bounds themselves go in.
    field->SetIntType(itDWord);
    field->SetReference("DWord");
    // The largest DWord does not fit a signed 32-bit integer, so the way from text to item has to
    // be wider than that.
    EXPECT_TRUE(Enter("4294967295"));
    EXPECT_EQ(data->GetDword("DWord"), 4294967295u);
}

TEST_F(IntEditTest, TheOwnRangeAndTheValidationHandler)
{
    Make(itInt32, "Int32");
    field->SetMinValue(1);
    field->SetMaxValue(30);
    const char* outside = "Zadaná hodnota je mimo povolené meze!\nSprávná hodnota musí být v rozsahu od 1 do 30.\n";
    EXPECT_FALSE(Enter("31"));
    EXPECT_EQ(LastBox(), outside);
    EXPECT_FALSE(Enter("0"));
    // Both bounds belong to the range: 30 and 1 go in, 31 and 0 do not.
    EXPECT_TRUE(Enter("30"));
    EXPECT_TRUE(Enter("1"));
    EXPECT_EQ(data->GetInt32("Int32"), 1);
    // A minimum above the maximum refuses everything.
    field->SetMaxValue(0);
    EXPECT_FALSE(Enter("1"));
    Press(VK_ESCAPE);
    // The handler replaces the own range.
    int seen = 0;
    // The handler receives the value already worked out, answers through ok and supplies the text
    // of the box in msg.
    field->OnValidate = [&](TObject*, int v, TKaString& msg, bool& ok) {
        seen = v;
        ok = v % 2 == 0;
        if (!ok) msg = "Zadejte sudé číslo.";
    };
    EXPECT_FALSE(Enter("3"));
    EXPECT_EQ(LastBox(), "Zadejte sudé číslo.");
    EXPECT_EQ(seen, 3);
    // The own range is still 1 to 0, which let nothing through before, so 40 can only pass because
    // the handler is asked instead.
    EXPECT_TRUE(Enter("40"));
    EXPECT_EQ(data->GetInt32("Int32"), 40);
    // A value put back from the undo stack skips both.
    int restored = 999;
    // 999 is odd, so the handler would turn it down in a normal write.
    EXPECT_TRUE(field->SetData(&restored, sopRestore));
    EXPECT_EQ(data->GetInt32("Int32"), 999);
}

TEST_F(IntEditTest, NoValueWithAndWithoutAllowedNaN)
{
    // 255, the largest byte, doubles as the mark for no value, so a byte field cannot tell a real
    // 255 from a missing one.
    data->SetByte("Byte", 255);
    Make(itByte, "Byte");
    EXPECT_EQ(field->Text(), "255");  // the sentinel shown as its number
    EXPECT_FALSE(Enter(""));
    EXPECT_EQ(LastBox(), "Hodnota musí být zadána.");
    Press(VK_ESCAPE);

    field->allowedNaN = true;
    std::vector<int> announced;
    field->OnChangeData = [&](TObject*, int v, bool) { announced.push_back(v); };
    struct Case {
        Byte before;
        bool fires;
    } cases[] = {{5, true}, {255, false}, {0, true}};
    for (const Case& c : cases) {
        data->SetByte("Byte", c.before);
        // The field must read the new start value first; otherwise it would still work from the
        // previous round.
        field->GetData();
        announced.clear();
        EXPECT_TRUE(Enter("")) << int(c.before);
        EXPECT_EQ(data->GetByte("Byte"), 255);
        EXPECT_EQ(field->Text(), "");
        EXPECT_EQ(announced.size(), c.fires ? 1u : 0u) << int(c.before);
        if (c.fires) {
            EXPECT_EQ(announced[0], 255);
        }
    }
}

TEST_F(IntEditTest, TheDisplayUsesSeparatorsAndLeadingZeros)
{
    Make(itInt32, "Int32");
    // An AnsiString is needed for the sums below, since two plain character pointers cannot be
    // added.
    const AnsiString nb(NBSP);
    struct Case {
        long long value;
        // The leading zeros are filled in before the grouping: 100 with five digits becomes 00100
        // and is then split before the last three.
        int digits;
        bool separators;
        AnsiString shown;
    } cases[] = {
        {100, 5, false, "00100"},
        {100, 5, true, "00 100"},
        {1234567, 0, false, "1234567"},
        {1234567, 0, true, "1" + nb + "234" + nb + "567"},
        {-32768, 0, true, "-32" + nb + "768"},
        {INT_MIN, 0, true, "-2" + nb + "147" + nb + "483" + nb + "648"},
    };
    for (const Case& c : cases) {
        field->FixedDigits = c.digits;
        field->UseNrSeparator = c.separators;
        EXPECT_EQ(field->FormatValue(c.value), c.shown) << c.value;
    }
    // The configuration's switch turns separators off everywhere.
    field->UseNrSeparator = true;
    field->FixedDigits = 0;
    // The field's own switch is on at this point, so the missing separators come from the global
    // one. It is shared state and has to be turned on again for the round trip below.
    Globals->UseNrSeparator = false;
    EXPECT_EQ(field->FormatValue(1234567), "1234567");
    Globals->UseNrSeparator = true;
    // A shown value reads back unchanged.
    data->SetInt32("Int32", 1234567);
    field->GetData();
    Focus(field);
    Press(VK_RETURN);
    Press(VK_RETURN);
    // The shown text contains non-breaking spaces, so the parser must skip them for the number to
    // survive.
    EXPECT_EQ(data->GetInt32("Int32"), 1234567);
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(IntEditTest, ChangeDataAnnouncesTheShownValue)
{
    Make(itWord, "Word");
    std::vector<std::pair<int, bool>> got;
    field->OnChangeData = [&](TObject*, int v, bool loaded) { got.emplace_back(v, loaded); };
    // ChangeData reads the text on its own path: 12,7 is announced as 12, whereas typing it and
    // leaving the field would round to 13.
    field->SetText("12,7");
    field->ChangeData(true);
    field->SetText("");
    field->ChangeData(false);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(12, true));  // cut toward zero
    // For a Word the mark for no value is 65535, its largest number. The flag given to ChangeData
    // reaches the handler as it was passed.
    EXPECT_EQ(got[1], std::make_pair(65535, false));
}

TEST_F(IntEditTest, AStoredChangeCanBeUndoneAndRedone)
{
    data->SetInt16("Int16", 5);
    Make(itInt16, "Int16");
    EXPECT_TRUE(Enter("2*3+0.6"));
    EXPECT_EQ(data->GetInt16("Int16"), 7);
    // Must stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(stack->UndoList().size(), 1u);
    EXPECT_EQ(stack->UndoList()[0].Kind, uikValue);
    stack->Undo();
    EXPECT_EQ(data->GetInt16("Int16"), 5);
    EXPECT_EQ(field->Text(), "5");
    EXPECT_FALSE(stack->IsUndo());
    stack->Redo();
    EXPECT_EQ(data->GetInt16("Int16"), 7);
    EXPECT_EQ(field->Text(), "7");
    // Undo with restore puts back a value outside the own range silently.
    field->SetMinValue(6);
    field->SetMaxValue(10);
    // The redo has put 7 back, so there is something to undo again. The new range of 6 to 10 holds
    // 7 but not the 5 that returns.
    stack->Undo();
    EXPECT_EQ(data->GetInt16("Int16"), 5);
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(IntEditTest, CopyFromPatternTakesTheNumberProperties)
{
    Make(itByte, "Byte");
    auto* pattern = new TKaIntEdit(form);
    pattern->SetName("Vzor");
    pattern->SetIntType(itInt16);
    pattern->SetMinValue(-5);
    pattern->SetMaxValue(5);
    pattern->FixedDigits = 3;
    pattern->UseNrSeparator = false;
    pattern->allowedNaN = true;
    pattern->OnValidate = [](TObject*, int, TKaString&, bool&) {};
    int fired = 0;
    pattern->OnChangeData = [&](TObject*, int, bool) { ++fired; };
    auto* copy = new TKaIntEdit(form);
    copy->SetName("Kopie");
    copy->CopyFromPattern(pattern, 0, false);
    EXPECT_EQ(copy->IntType(), itInt16);
    EXPECT_EQ(copy->MinValue(), -5);
    EXPECT_EQ(copy->MaxValue(), 5);
    EXPECT_EQ(copy->FixedDigits, 3);
    EXPECT_FALSE(copy->UseNrSeparator);
    EXPECT_TRUE(copy->allowedNaN);
    // The validation handler stays with the pattern, while the change handler is copied.
    EXPECT_FALSE(copy->OnValidate);
    // With false as the last argument the text remains the copy's own name and does not become the
    // pattern's; the later call with true changes it.
    EXPECT_EQ(copy->Text(), "Kopie");
    // Calling the copy's handler raises the pattern's counter, which shows that both run the same
    // code.
    copy->OnChangeData(copy, 1, false);
    EXPECT_EQ(fired, 1);
    copy->CopyFromPattern(pattern, 0, true);
    EXPECT_EQ(copy->Text(), "");
}

}  // namespace
