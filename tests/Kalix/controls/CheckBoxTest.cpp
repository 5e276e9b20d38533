// The check box: Bool, whole-integer and bit items, the user's changes by
// mouse and keys, read-only boxes, grid editors, undo and its failures.
#include "ControlsFixture.h"

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"

namespace {

// One item for each kind of storage a check box can stand for: a Bool, and integers of 8, 16 and
// 32 bits. The entry with a null name ends the table.
DataItem cbItems[] = {
    {"Ano", DT_BOOL, 0, 0, 0, 1, nullptr},   {"Bajt", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Slovo", DT_WORD, 0, 0, 0, 1, nullptr}, {"Rizika", DT_DWORD, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_CB_TEST("DC_CB_TEST", 0, cbItems);

// A sheet that counts what its cell editors tell it.
class TCountingSheet : public TFakeSheet {
public:
    using TFakeSheet::TFakeSheet;
    int Changed = 0;
    void DataChanged(TKaWinControl*) override { ++Changed; }
};

// Data-changed hooks called for check boxes (forms call it too when they
// become active).
int g_hookCalls = 0;
void CountHook(TWinControl* c)
{
    // Forms and other controls come through the same hook; the cast leaves them out, so the tests
    // can expect exact counts.
    if (dynamic_cast<TKaCheckBox*>(c)) ++g_hookCalls;
}

// Each test gets a form bound to fresh data and a hook that counts the announced changes. The
// tests then compare three things: what the box shows, what the item holds and who was told.
class CheckBoxTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        data = std::make_unique<TKaDataClassObject>(&DC_CB_TEST);
        form = NewForm();
        TKaForm::SetDataObjects(form, data.get(), nullptr);
        // The counter is global and outlives a test, so it starts from zero here.
        g_hookCalls = 0;
        Globals->OnControlDataChanged = CountHook;
    }
    // A bit of -1 means that the box stands for the whole item. The type has to match the item
    // named by the reference; top lets a second box stand below the first.
    TKaCheckBox* NewBox(const char* reference, TKaCheckBox::eIntType type, int bit = -1, int top = 10)
    {
        auto* c = Place<TKaCheckBox>(form, form, 10, top, 120, 20);
        c->IntType = type;
        c->BitNr = bit;
        c->SetReference(reference);
        c->SetText("Volba");
        return c;
    }

    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
};

TEST_F(CheckBoxTest, AWholeByteIsCheckedWhenNonZeroAndStoresZeroOrOne)
{
    data->SetByte("Bajt", 5);
    TKaCheckBox* c = NewBox("Bajt", TKaCheckBox::itByte);
    c->GetData();
    EXPECT_TRUE(c->GetChecked());
    // A whole item does not get its old value back: 5 is shown as checked, unchecking stores 0,
    // and checking again stores 1, not 5.
    c->SetChecked(false);
    EXPECT_EQ(data->GetByte("Bajt"), 0);
    c->SetChecked(true);
    EXPECT_EQ(data->GetByte("Bajt"), 1);
}

TEST_F(CheckBoxTest, BitsOfIntegerItemsKeepTheOtherBits)
{
    // Each row loads an item, compares the box with shown, sets the box to set and compares the
    // item with expected. With 0x0A (binary 1010), clearing bit 1 leaves 1000, which is 0x08, and
    // setting bit 2 gives 1110, which is 0x0E.
    struct TCase {
        const char* path;
        TKaCheckBox::eIntType type;
        std::uint32_t stored;
        int bit;
        bool shown;
        bool set;
        std::uint32_t expected;
    } cases[] = {
        {"Rizika", TKaCheckBox::itDword, 0x0A, 1, true, false, 0x08},
        {"Rizika", TKaCheckBox::itDword, 0x0A, 2, false, true, 0x0E},
        {"Slovo", TKaCheckBox::itWord, 0x0102, 1, true, false, 0x0100},
        {"Rizika", TKaCheckBox::itDword, 0x80000000u, 31, true, false, 0},
        // A bit beyond the item's width is never set and changes nothing.
        {"Bajt", TKaCheckBox::itByte, 0x05, 9, false, true, 0x05},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.bit);
        // All three items are cleared first, so that nothing of the row before is left; then the
        // item of this row gets its value through the setter of its own width.
        data->SetDword("Rizika", 0);
        data->SetWord("Slovo", 0);
        data->SetByte("Bajt", 0);
        if (t.type == TKaCheckBox::itDword) data->SetDword(t.path, t.stored);
        if (t.type == TKaCheckBox::itWord) data->SetWord(t.path, static_cast<std::uint16_t>(t.stored));
        if (t.type == TKaCheckBox::itByte) data->SetByte(t.path, static_cast<std::uint8_t>(t.stored));
        TKaCheckBox* c = NewBox(t.path, t.type, t.bit);
        c->GetData();
        EXPECT_EQ(c->GetChecked(), t.shown);
        c->SetChecked(t.set);
        // Read back through the getter that matches the item's type, widened to 32 bits for the
        // comparison.
        std::uint32_t now = t.type == TKaCheckBox::itDword  ? data->GetDword(t.path)
                            : t.type == TKaCheckBox::itWord ? data->GetWord(t.path)
                                                            : data->GetByte(t.path);
        EXPECT_EQ(now, t.expected);
        // Every row makes its box in the same place, so the box goes before the next one comes.
        delete c;
    }
}

TEST_F(CheckBoxTest, AClickWritesAnnouncesAndFiresCheckChangedTwice)
{
    TKaCheckBox* c = NewBox("Ano", TKaCheckBox::itBool);
    int checkChanged = 0;
    std::vector<std::pair<bool, bool>> announced;
    c->OnCheckChanged = [&](TObject*) { ++checkChanged; };
    c->OnChangeData = [&](TObject*, bool v, bool loaded) { announced.emplace_back(v, loaded); };
    VclTest::ShowAndActivate(form);
    // The point is the middle of the 120 by 20 box, on the caption side of things rather than at
    // an edge: a click there counts as well.
    VclTest::Click(c, 60, 10);
    EXPECT_TRUE(data->GetBool("Ano"));
    EXPECT_TRUE(c->GetChecked());
    EXPECT_EQ(checkChanged, 2);
    // The pair is the new state and the loaded flag, which is false because the change came from
    // the user and not from reading the item.
    EXPECT_EQ(announced, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(c->Status(), msActive);  // the click focused it
    EXPECT_EQ(c->Color(), Globals->CheckActiveColor);
    // A change made by reading the item fires it once and writes nothing.
    data->SetBool("Ano", false);
    // Counting starts again, so that the single firing of a load is not mixed with the two of the
    // click.
    checkChanged = 0;
    c->GetData();
    EXPECT_EQ(checkChanged, 1);
    EXPECT_FALSE(c->GetChecked());
    // Still the one entry from the click: loading the item changes the box without announcing it.
    EXPECT_EQ(announced.size(), 1u);
}

// A clicked box shows the focus colour with text that can be read on it, and
// gives it back when the focus moves on, whatever it stands on: a form, a
// plain panel or a group box of the toolkit.
TEST_F(CheckBoxTest, TheFocusColourGoesWithTheFocusOnAnyParent)
{
    // The colours as the options set them from the desktop's: the focus text
    // colour is the window text, dark like the blue.
    Globals->CheckActiveFontColor = clWindowText;
    auto* panel = Place<TPanel>(form, form, 10, 40, 200, 60);
    panel->SetColor(clBtnFace);
    auto* onPanel = Place<TKaCheckBox>(panel, form, 10, 10, 150, 20);
    onPanel->SetText("Na panelu");
    auto* kaPanel = Place<TKaPanel>(form, form, 220, 40, 200, 60);
    auto* onKaPanel = Place<TKaCheckBox>(kaPanel, form, 10, 10, 150, 20);
    onKaPanel->SetReference("Ano");
    onKaPanel->SetText("Na panelu knihovny");
    auto* otherPanel = Place<TKaPanel>(form, form, 220, 110, 200, 60);
    auto* edit = Place<TKaStringEdit>(otherPanel, form, 10, 10, 150, 20);
    TKaCheckBox* onForm = NewBox("Bajt", TKaCheckBox::itByte);
    VclTest::ShowAndActivate(form);
    // One box for each kind of parent. The edit stands on a panel of its own, so the focus leaves
    // the box and its parent as well.
    for (TKaCheckBox* box : {onPanel, onForm, onKaPanel}) {
        box->SetFocus();
        // Pending messages are handled before the colours are compared, so that whatever the focus
        // change set off has been done.
        VclTest::ProcessMessages();
        ASSERT_EQ(box->Status(), msActive);
        EXPECT_EQ(box->Color(), Globals->CheckActiveColor);
        // The wanted text colour is the dark window text, which cannot be read on the focus
        // colour, so the box has to show white instead.
        EXPECT_EQ(ColorToRGB(box->Font()->Color()), ColorToRGB(clWhite)) << "dark text on the blue";
        // The focus goes on to an edit elsewhere.
        edit->SetFocus();
        VclTest::ProcessMessages();
        ASSERT_EQ(VclTest::FocusedControl(), edit);
        EXPECT_EQ(box->Status(), msInactive);
        // Without the focus the box takes the colour of whatever it stands on, compared as RGB
        // because either side may be a system colour.
        EXPECT_EQ(ColorToRGB(box->Color()), ColorToRGB(box->Parent()->Color())) << box->Text().c_str();
        EXPECT_NE(ColorToRGB(box->Color()), ColorToRGB(Globals->CheckActiveColor));
    }
}

TEST(ReadableTextColor, KeepsAReadableColourElseTakesBlackOrWhite)
{
    // A TColor has blue in the high byte and red in the low one: 0xFF0000 is blue, 0x00FFFF yellow
    // and 0x000080 dark red. A wanted colour that stands out enough is kept as it is; otherwise
    // the result is black or white, whichever suits the background.
    const struct {
        TColor background, wanted, expected;
    } cases[] = {
        {0xFF0000, 0x000000, 0xFFFFFF},  // black on blue: white
        {0xFF0000, 0xFFFFFF, 0xFFFFFF},  // white on blue stays
        {0xFFFFFF, 0x000000, 0x000000},  // black on white stays
        {0xFFFFFF, 0xF0F0F0, 0x000000},  // light grey on white: black
        {0x808080, 0x000000, 0x000000},  // black on mid grey stays
        {0x00FFFF, 0x0000FF, 0x0000FF},  // red on yellow stays
        {0x000080, 0x400000, 0xFFFFFF},  // dark blue on dark red: white
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadableTextColor(c.background, c.wanted), c.expected) << std::hex << c.background << " " << c.wanted;
}

TEST_F(CheckBoxTest, KeysToggleCheckAndUncheck)
{
    TKaCheckBox* c = NewBox("Ano", TKaCheckBox::itBool);
    VclTest::ShowAndActivate(form);
    c->SetFocus();
    // Each key starts from the state the one before left: Space and Enter toggle, X checks and
    // Delete unchecks. X is pressed twice to show that it sets the state and does not toggle it.
    VclTest::PressKey(VK_SPACE);
    EXPECT_TRUE(data->GetBool("Ano"));
    VclTest::PressKey(VK_RETURN);
    EXPECT_FALSE(data->GetBool("Ano"));
    VclTest::PressKey('X');
    EXPECT_TRUE(data->GetBool("Ano"));
    VclTest::PressKey('X');
    EXPECT_TRUE(data->GetBool("Ano"));
    VclTest::PressKey(VK_DELETE);
    EXPECT_FALSE(data->GetBool("Ano"));
    // With these flags the box asks for the arrows, Tab and all other keys itself, so that dialog
    // navigation does not take them before the box sees them.
    EXPECT_EQ(c->Perform(WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS);
}

TEST_F(CheckBoxTest, AReadOnlyBoxShowsTheItemButRefusesTheUser)
{
    data->SetBool("Ano", true);
    TKaCheckBox* c = NewBox("Ano", TKaCheckBox::itBool);
    c->SetReadOnly(true);
    c->GetData();
    EXPECT_TRUE(c->GetChecked());
    VclTest::ShowAndActivate(form);
    c->SetFocus();
    VclTest::Click(c, 60, 10);
    VclTest::PressKey(VK_RETURN);
    VclTest::PressKey(VK_DELETE);
    VclTest::PressKey(VK_SPACE);
    EXPECT_TRUE(c->GetChecked());
    EXPECT_TRUE(data->GetBool("Ano"));
    // X can only check a box, so its refusal shows only on an unchecked one. The item is cleared
    // directly and loaded, which a read-only box still allows.
    data->SetBool("Ano", false);
    c->GetData();
    VclTest::PressKey('X');
    EXPECT_FALSE(c->GetChecked());
    EXPECT_FALSE(data->GetBool("Ano"));
    EXPECT_TRUE(stack->UndoList().empty());
}

TEST_F(CheckBoxTest, ABoolAlreadyHoldingTheStateIsNotWrittenAndTheSheetNotTold)
{
    auto* window = new TMessageSink(form);
    window->SetParent(form);
    TCountingSheet sheet(window);
    TKaCheckBox* c = NewBox("Ano", TKaCheckBox::itBool);
    c->SetOwningSheet(&sheet);
    Byte on = 1;
    // The item starts as false, so the first write is a change and the sheet hears of it. The
    // second finds true already stored and is skipped, which leaves the count at 1.
    c->SetData(&on, sopWrite);
    EXPECT_EQ(sheet.Changed, 1);
    c->SetData(&on, sopWrite);
    EXPECT_EQ(sheet.Changed, 1);
    // Integer items do not tell the sheet.
    TKaCheckBox* b = NewBox("Bajt", TKaCheckBox::itByte, -1, 40);
    b->SetOwningSheet(&sheet);
    // This write does change the byte from 0 to 1, and still the count stays: the sheet hears of
    // Bool items here, not of integer ones.
    b->SetData(&on, sopWrite);
    EXPECT_EQ(sheet.Changed, 1);
    // The sheet is a local object, and the boxes belong to the form, so both must let go of it
    // before it ends.
    c->SetOwningSheet(nullptr);
    b->SetOwningSheet(nullptr);
}

TEST_F(CheckBoxTest, AGridEditorWritesWithoutAnnouncing)
{
    auto* grid = new TMessageSink(form);
    grid->SetParent(form);
    TKaCheckBox* c = NewBox("Ano", TKaCheckBox::itBool);
    c->SetControlMaster(grid);
    // As a grid's editor the box still stores the click in the item, but neither its own event nor
    // the global hook is called.
    c->SetControlFunction(cfGridControl);
    int announced = 0;
    c->OnChangeData = [&](TObject*, bool, bool) { ++announced; };
    VclTest::ShowAndActivate(form);
    VclTest::Click(c, 60, 10);
    EXPECT_TRUE(data->GetBool("Ano"));
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(g_hookCalls, 0);
    // The grid's new-line pattern neither reads nor writes.
    c->SetControlFunction(cfGridPattern);
    Byte off = 0;
    // The refused write returns false, and the item keeps the true that the click stored.
    EXPECT_FALSE(c->SetData(&off, sopWrite));
    EXPECT_TRUE(data->GetBool("Ano"));
}

TEST_F(CheckBoxTest, UndoRestoresTheStateBeforeTheClick)
{
    // 0x0A has bit 1 set, so the box starts checked. The click clears that bit and leaves 0x08;
    // Undo brings back the whole byte and Redo clears the bit again.
    data->SetByte("Bajt", 0x0A);
    TKaCheckBox* c = NewBox("Bajt", TKaCheckBox::itByte, 1);
    VclTest::ShowAndActivate(form);
    c->GetData();
    VclTest::Click(c, 60, 10);
    EXPECT_EQ(data->GetByte("Bajt"), 0x08);
    ASSERT_EQ(stack->UndoList().size(), 1u);
    EXPECT_EQ(stack->UndoList()[0].Kind, uikValue);
    EXPECT_EQ(stack->UndoList()[0].ValueKind, 2);
    EXPECT_STREQ(stack->UndoList()[0].Description, "Změna zaškrtávacího políčka");
    stack->Undo();
    EXPECT_EQ(data->GetByte("Bajt"), 0x0A);
    // Undo has to bring the box up to date too, not just the item behind it.
    EXPECT_TRUE(c->GetChecked());
    stack->Redo();
    EXPECT_EQ(data->GetByte("Bajt"), 0x08);
}

TEST_F(CheckBoxTest, AFailingWriteClosesTheUndoGroup)
{
    TKaCheckBox* c = NewBox("Ano", TKaCheckBox::itBool);
    VclTest::ShowAndActivate(form);
    // The handler throws in the middle of the write. The group must be closed all the same, and
    // the one entry left in the list shows that the change was recorded before the handler ran.
    c->OnChangeData = [](TObject*, bool, bool) { throw Exception("selhání"); };
    Byte on = 1;
    EXPECT_THROW(c->SetData(&on, sopWrite), Exception);
    EXPECT_EQ(stack->GroupControl(), nullptr);
    EXPECT_EQ(stack->GroupOpen, 0);
    EXPECT_EQ(stack->UndoList().size(), 1u);
}

TEST_F(CheckBoxTest, WithoutAnItemTheBoxOnlyAnnounces)
{
    // An empty reference names no item. The box still changes its state and fires its event, but
    // SetData returns false, the global hook is not called and there is nothing to undo.
    TKaCheckBox* c = NewBox("", TKaCheckBox::itBool);
    std::vector<std::pair<bool, bool>> announced;
    c->OnChangeData = [&](TObject*, bool v, bool loaded) { announced.emplace_back(v, loaded); };
    Byte on = 1;
    EXPECT_FALSE(c->SetData(&on, sopWrite));
    EXPECT_TRUE(c->GetChecked());
    EXPECT_EQ(announced, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(g_hookCalls, 0);
    EXPECT_TRUE(stack->UndoList().empty());
}

TEST_F(CheckBoxTest, ANewWindowShowsTheStoredState)
{
    data->SetBool("Ano", true);
    TKaCheckBox* c = NewBox("Ano", TKaCheckBox::itBool);
    VclTest::ShowAndActivate(form);
    c->GetData();
    // The item is changed behind the box's back; nothing tells the box, which goes on showing true
    // until it reads the item again.
    data->SetBool("Ano", false);
    // Changing the alignment makes the window again: it reads the item.
    c->SetTextAlignment(taRight);
    EXPECT_FALSE(c->GetChecked());
    // The window itself is asked as well, since the control's own state and the mark that Windows
    // keeps could differ after the window was made anew.
    EXPECT_EQ(c->Perform(BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    EXPECT_EQ(c->Tag, KIND_CHECK_BOX);
    EXPECT_EQ(c->WindowUserData(), NAV_BOTH);
    // BS_LEFTTEXT puts the text to the left of the mark. It belongs to taLeft, so it is absent
    // after taRight and comes back with the next change.
    EXPECT_FALSE(c->WindowStyle() & BS_LEFTTEXT);
    c->SetTextAlignment(taLeft);
    EXPECT_TRUE(c->WindowStyle() & BS_LEFTTEXT);
}

}  // namespace
