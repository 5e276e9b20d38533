// The decimal edit field: typed expressions rounded to the decimal places,
// numbers too long to show, the own range with its message in the number
// format, no value, the display, and undo of a stored change.
#include <cmath>
#include <limits>

#include "EditFixture.h"
#include "Kalix/controls/KaDoubleEdit.h"

namespace {

// Drives a decimal field with simulated key presses and checks what reaches the "Double" item, the
// field's text and the message boxes. Make must run first, since it creates both fields and then
// shows the form, which loads the item into the bound field. Enter replaces the old text, types
// and presses Tab; its answer is true when the focus reached the second field, so a refused entry
// shows up as false. Values put directly into the data object appear in the field only after
// GetData.
struct DoubleEditTest : EditFixture {
    TKaDoubleEdit* field = nullptr;
    TKaDoubleEdit* next = nullptr;

    void Make(int places)
    {
        field = Field<TKaDoubleEdit>("Double");
        field->SetDecimalPlaces(places);
        next = Field<TKaDoubleEdit>(nullptr, 200);
        Show();
    }
    bool Enter(const AnsiString& text)
    {
        Focus(field);
        if (field->Status() == msEdited)
            Press(VK_DELETE, TShiftState{ssCtrl});
        else
            Press(VK_DELETE);
        Type(text);
        Press(VK_TAB);
        return VclTest::FocusedControl() == next;
    }
};

TEST_F(DoubleEditTest, TypedValuesAreRoundedToTheDecimalPlaces)
{
    Make(2);
    struct Case {
        const char* typed;
        // Ties go upward, not away from zero: 2.125 scales to 212.5 and becomes 2.13, while -2.125
        // scales to -212.5 and becomes -2.12. Both numbers are exact in binary, so they are real
        // ties.
        double stored;
    } cases[] = {{"1 234,5", 1234.5}, {"1/3", 0.33}, {"2.125", 2.13}, {"-2.125", -2.12}, {"12,5*4", 50.0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Enter(c.typed)) << c.typed;
        EXPECT_DOUBLE_EQ(data->GetDouble("Double"), c.stored) << c.typed;
    }
    EXPECT_EQ(field->Text(), "50,00");
    data->SetDouble("Double", 1234.5);
    field->GetData();
    EXPECT_EQ(field->Text(), AnsiString("1") + NBSP + "234,50");
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(DoubleEditTest, NumbersTooLongToShowAreRefused)
{
    Make(2);
    EXPECT_TRUE(Enter("123456789012,5"));  // 15 characters with the point
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 123456789012.5);
    // Thirteen digits, the point and two decimals make 16 characters, one more than the 15 that
    // the previous entry used up.
    EXPECT_FALSE(Enter("1234567890123"));
    EXPECT_EQ(LastBox(), "Zapsaný údaj je příliš velký. Číslo může mít nejvýše 15 platných číslic.");
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 123456789012.5);
}

TEST_F(DoubleEditTest, TheOwnRangeIsReportedInTheNumberFormat)
{
    // Three places keep 1.001 apart from the maximum of 1, and they also give the bounds in the
    // message their three decimals.
    Make(3);
    field->SetMinValue(0.01);
    field->SetMaxValue(1);
    EXPECT_FALSE(Enter("1.001"));
    EXPECT_EQ(LastBox(), "Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n0,010 - 1,000");
    Press(VK_ESCAPE);
    EXPECT_TRUE(Enter("1"));
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 1.0);
    // A minimum alone (above 0.0001) is a range too.
    field->SetMinValue(2);
    // With a minimum of 2 and a maximum of 0, even 5 is refused, because the maximum counts as
    // soon as the minimum makes this a range. Once both are 0 there is no range and the same 5
    // goes in.
    field->SetMaxValue(0);
    EXPECT_FALSE(Enter("5"));
    Press(VK_ESCAPE);
    field->SetMinValue(0);
    EXPECT_TRUE(Enter("5"));
    // The handler replaces it.
    field->OnValidate = [](TObject*, double v, TKaString& msg, bool& ok) {
        ok = v < 100;
        if (!ok) msg = "Příliš mnoho.";
    };
    EXPECT_FALSE(Enter("150"));
    EXPECT_EQ(LastBox(), "Příliš mnoho.");
}

TEST_F(DoubleEditTest, NoValueShowsAnEmptyField)
{
    // The item is set before Make because showing the form is what reads it into the field.
    data->SetDouble("Double", std::numeric_limits<double>::quiet_NaN());
    Make(2);
    EXPECT_EQ(field->Text(), "");
    Focus(field);
    Press(VK_RETURN);
    Press(VK_RETURN);
    EXPECT_EQ(LastBox(), "Hodnota musí být zadána.");
    Press(VK_ESCAPE);

    field->allowedNaN = true;
    std::vector<double> announced;
    field->OnChangeData = [&](TObject*, double v, bool) { announced.push_back(v); };
    data->SetDouble("Double", 3.5);
    field->GetData();
    EXPECT_TRUE(Enter(""));
    // NaN compares unequal even to itself, so an equality check would fail here; isnan is needed.
    EXPECT_TRUE(std::isnan(data->GetDouble("Double")));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_TRUE(std::isnan(announced[0]));
    // Clearing a field without a value writes nothing and tells nobody.
    struct TSheet : TFakeSheet {
        using TFakeSheet::TFakeSheet;
        int changes = 0;
        void DataChanged(TKaWinControl*) override { ++changes; }
    } sheet(nullptr);
    // The sheet is a local object while the field lives on until the form goes, so the field is
    // detached again before the test ends.
    field->SetOwningSheet(&sheet);
    announced.clear();
    EXPECT_TRUE(field->SetData(nullptr, sopWrite));
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(sheet.changes, 0);
    // A pointer hands SetData the value itself, while null makes it take the field's own content.
    // Going from no value to 2 is a real change, so the sheet hears of it once.
    double v = 2;
    EXPECT_TRUE(field->SetData(&v, sopWrite));
    EXPECT_EQ(sheet.changes, 1);
    field->SetOwningSheet(nullptr);
}

TEST_F(DoubleEditTest, HugeValuesAreShownInFixedNotation)
{
    Make(2);
    double huge = 1e16;
    EXPECT_TRUE(field->SetData(&huge, sopWrite));
    // At this size the text has a decimal point and no thousands separators, unlike the regional
    // format used for 1234.5.
    EXPECT_EQ(field->Text(), "10000000000000000.00");
    field->UseNrSeparator = false;
    EXPECT_EQ(field->FormatValue(1234.5), "1234,50");
    field->SetDecimalPlaces(0);
    EXPECT_EQ(field->FormatValue(2.5), "3");
}

TEST_F(DoubleEditTest, AStoredChangeCanBeUndoneEvenBackToNoValue)
{
    data->SetDouble("Double", std::numeric_limits<double>::quiet_NaN());
    Make(1);
    EXPECT_TRUE(Enter("1 234,5"));
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 1234.5);
    EXPECT_TRUE(Enter("7"));
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 7.0);
    stack->Undo();
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 1234.5);
    // The first undo takes 7 back to 1234.5, the second goes back to the NaN set at the start. No
    // box appears, although allowedNaN was not set.
    stack->Undo();
    EXPECT_TRUE(std::isnan(data->GetDouble("Double")));
    EXPECT_EQ(field->Text(), "");
    EXPECT_TRUE(boxes.Boxes.empty());
    // One redo repeats only the first of the two changes, so 1234.5 comes back and not 7.
    stack->Redo();
    EXPECT_DOUBLE_EQ(data->GetDouble("Double"), 1234.5);
}

}  // namespace
