// The combo box: the two items it writes, the list's size, the keys of its
// text part, grid editing, validation, owner drawing and the simple combo.
#include "ControlsFixture.h"

#include "Kalix/controls/KaComboBox.h"

namespace {

// The entry with a null name ends the table. The two numeric items differ in width, byte and
// double word, so the tests can see how one value is narrowed or widened on its way into the data.
DataItem comboItems[] = {
    {"Text", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Hodnota", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Slovo", DT_DWORD, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_COMBO_TEST("DC_COMBO_TEST", 0, comboItems);

// Gives the tests a fresh data object and a form bound to it, so a value stored by one test can't
// be seen by the next. The fixture keeps ownership of the data; the form gets the bare pointer.
class ComboBoxTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        data = std::make_unique<TKaDataClassObject>(&DC_COMBO_TEST);
        form = NewForm();
        TKaForm::SetDataObjects(form, data.get(), nullptr);
    }
    // The text goes to "Text" and the entry's number to "Hodnota", names that must match the item
    // table. Pass true for writeInEdit where a test types into the box. The form is both owner and
    // parent.
    TKaComboBox* NewBox(bool writeInEdit, int left = 100, int top = 50)
    {
        auto* c = new TKaComboBox(form);
        c->SetWriteInEdit(writeInEdit);
        c->SetParent(form);
        c->SetBounds(left, top, 100, 20);
        c->SetReference("Text");
        c->SetReferenceInt("Hodnota");
        return c;
    }
    // A field left of the box, for focus moves.
    TStateControl* LeftNeighbour()
    {
        auto* n = Place<TStateControl>(form, form, 10, 50, 60, 20);
        // The neighbour spans x 10 to 70 on the same row as a default box at x 100, so it is what
        // lies to the left when the arrow key leaves the box.
        n->SetWindowUserData(NAV_BOTH);
        return n;
    }

    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
};

TEST_F(ComboBoxTest, AnEntrysValueGoesIntoTheIntegerItem)
{
    TKaComboBox* c = NewBox(false);
    c->AddString("první");
    int i = c->AddItem("sedmička", 7, 2);
    // The value sits in the low word and the third argument in the high word: 2 * 65536 + 7 =
    // 0x00020007.
    EXPECT_EQ(c->GetItemData(i), 0x00020007u);
    std::vector<std::int32_t> ints;
    std::vector<AnsiString> texts;
    c->OnChangeDataInt = [&](TObject*, std::int32_t v, bool loaded) {
        EXPECT_FALSE(loaded);
        ints.push_back(v);
    };
    c->OnChangeData = [&](TObject*, const AnsiString& v, bool) { texts.push_back(v); };
    c->SetCurSel(i);
    EXPECT_EQ(c->GetCurSelText(), "sedmička");
    // The result is the entry's own value, 7, not its place in a list of two entries.
    EXPECT_EQ(c->GetSelIndex(), 7);
    // With a null text the box stores its current entry: the number and the text go to their
    // items, and the handlers run once for each item.
    EXPECT_TRUE(c->SetData(nullptr, sopWrite));
    EXPECT_EQ(data->GetByte("Hodnota"), 7);
    EXPECT_EQ(data->GetString("Text"), "sedmička");
    EXPECT_EQ(ints, (std::vector<std::int32_t>{7}));
    EXPECT_EQ(texts, (std::vector<AnsiString>{"sedmička"}));
    // Without a current entry: the low 16 bits of -1, narrowed to the item.
    // (Re-reading the text item selects the entry of that text again.)
    data->SetString("Text", "");
    c->SetCurSel(-1);
    c->SetDataInt();
    // -1 cut to 16 bits is 0xFFFF, and the byte item keeps 0xFF of it.
    EXPECT_EQ(data->GetByte("Hodnota"), 0xFF);
    c->SetReferenceInt("Slovo");
    c->SetIntType(TKaComboBox::itDWord);
    c->SetDataInt();
    // The cut to 16 bits comes before the widening, so the double word holds 0x0000FFFF and not
    // 0xFFFFFFFF.
    EXPECT_EQ(data->GetDword("Slovo"), 0xFFFFu);
}

TEST_F(ComboBoxTest, TheDroppedListShowsEveryEntry)
{
    TKaComboBox* c = NewBox(false);
    for (const char* t : {"a", "b", "c"}) c->AddString(t);
    c->AdjustDropDown();
    EXPECT_EQ(c->DroppedWindowHeight(), 82);
    c->SetDroppedWidth(250);
    EXPECT_EQ(c->GetDroppedWidth(), 250);
    c->SetDroppedWidth(10);
    // A width below the box's own, here 10 against 100, is raised to the width of the box.
    EXPECT_EQ(c->GetDroppedWidth(), c->Width());
}

TEST_F(ComboBoxTest, ResizingScalesFromTheDesignAndSizesTheList)
{
    TKaComboBox* c = NewBox(false, 10, 20);
    VclTest::ShowAndActivate(form);
    for (const char* t : {"a", "b", "c", "d"}) c->AddString(t);
    // The arguments are percentages of the design bounds, across and down: left 10 becomes 15, top
    // 20 becomes 40, width 100 becomes 150 and height 20 becomes 40.
    c->ResizeControl(150, 200);
    EXPECT_EQ(c->Left(), 15);
    EXPECT_EQ(c->Top(), 40);
    EXPECT_EQ(c->Width(), 150);
    EXPECT_EQ(c->Height(), 40);
    // Four entries 40 high: the list is 160 wide, the window that high.
    EXPECT_EQ(c->GetDroppedWidth(), 160);
    EXPECT_EQ(c->DroppedWindowHeight(), 160);
}

TEST_F(ComboBoxTest, LeftInTheTextPartMovesTheCaretThenTheFocus)
{
    TStateControl* left = LeftNeighbour();
    TKaComboBox* c = NewBox(true);
    VclTest::ShowAndActivate(form);
    c->SetFocus();
    EXPECT_EQ(c->Status(), msActive);
    VclTest::TypeText("ab");
    EXPECT_EQ(c->Status(), msEdited);
    EXPECT_EQ(c->Text(), "ab");
    // The caret stands at 2 after "ab". Two presses take it to 1 and then 0 with the focus staying
    // put; the third finds it at the beginning and moves the focus.
    VclTest::PressKey(VK_LEFT);
    EXPECT_EQ(VclTest::FocusedControl(), c);
    VclTest::PressKey(VK_LEFT);
    EXPECT_EQ(VclTest::FocusedControl(), c);
    EXPECT_TRUE(c->CursorOnBegin());
    VclTest::PressKey(VK_LEFT);
    EXPECT_EQ(VclTest::FocusedControl(), left);
    // Leaving the edited box stored its text.
    EXPECT_EQ(data->GetString("Text"), "ab");
}

TEST_F(ComboBoxTest, UpMovesInAnOpenListAndOtherwiseTheFocus)
{
    auto* above = Place<TStateControl>(form, form, 100, 10, 60, 20);
    above->SetWindowUserData(NAV_BOTH);
    TKaComboBox* c = NewBox(true);
    for (const char* t : {"a", "b"}) c->AddString(t);
    VclTest::ShowAndActivate(form);
    c->SetFocus();
    c->SetDroppedDown(true);
    EXPECT_TRUE(c->DroppedDown());
    // The result tells what became of the key: 0 with the list open, where the focus stays, and 1
    // with it closed, where the focus went to the control above.
    EXPECT_EQ(c->Perform(WM_EDITKEYDOWN, VK_UP, 0), 0);
    EXPECT_EQ(VclTest::FocusedControl(), c);
    c->SetDroppedDown(false);
    EXPECT_EQ(c->Perform(WM_EDITKEYDOWN, VK_UP, 0), 1);
    EXPECT_EQ(VclTest::FocusedControl(), above);
}

TEST_F(ComboBoxTest, CtrlDeleteDeletesOnlyAnExistingGridLine)
{
    auto* grid = new TMessageSink(form);
    grid->SetParent(form);
    TKaComboBox* c = NewBox(true);
    c->SetControlMaster(grid);
    c->SetControlFunction(cfGridControl);
    VclTest::ShowAndActivate(form);
    c->SetFocus();
    VclTest::PressKey(VK_DELETE, TShiftState{ssCtrl});
    // The messages are processed before the log is read, so a command that was posted rather than
    // sent is counted too.
    VclTest::ProcessMessages();
    ASSERT_EQ(grid->Log.size(), 1u);
    EXPECT_EQ(grid->Log[0].Msg, WM_GRID_COMMAND);
    EXPECT_EQ(grid->Log[0].WParam, GC_CTRL_DELETE);
    // The command carries the handle of the box, which tells the grid where it came from.
    EXPECT_EQ(reinterpret_cast<HWND>(grid->Log[0].LParam), c->Handle());
    // The grid handles this key, so it must not also put the box into editing, as Delete alone
    // does below.
    EXPECT_NE(c->Status(), msEdited);
    // The grid's empty new line (its pattern) has nothing to delete.
    grid->Log.clear();
    c->SetControlFunction(cfGridPattern);
    VclTest::PressKey(VK_DELETE, TShiftState{ssCtrl});
    VclTest::ProcessMessages();
    EXPECT_TRUE(grid->Log.empty());
    // Delete alone starts editing.
    VclTest::PressKey(VK_DELETE);
    EXPECT_EQ(c->Status(), msEdited);
}

TEST_F(ComboBoxTest, LeavingWithoutTypingStoresNothing)
{
    TStateControl* left = LeftNeighbour();
    data->SetString("Text", "původní");
    TKaComboBox* c = NewBox(true);
    int stores = 0;
    // Counts a call whatever its last argument says, so neither loading the text nor leaving the
    // box may report a change.
    c->OnChangeData = [&](TObject*, const AnsiString&, bool) { ++stores; };
    VclTest::ShowAndActivate(form);
    c->GetData();
    EXPECT_EQ(c->Text(), "původní");
    c->SetFocus();
    left->SetFocus();
    EXPECT_EQ(stores, 0);
    EXPECT_EQ(data->GetString("Text"), "původní");
}

TEST_F(ComboBoxTest, ARefusedTextIsReportedAndNotStored)
{
    data->SetString("Text", "staré");
    TKaComboBox* c = NewBox(true);
    c->OnValidate = [](TObject*, const AnsiString& text, AnsiString& msg, bool& ok) {
        ok = text != "špatně";
        // The message is set for accepted texts as well; what decides is the flag. Its 300
        // characters are longer than the box will show, which is cut to 199.
        msg = AnsiString(std::string(300, 'x'));
    };
    VclTest::ShowAndActivate(form);
    AnsiString bad = "špatně";
    // A refusal returns false and leaves the old text in the item, so a caller can tell that
    // nothing was stored.
    EXPECT_FALSE(c->SetData(&bad, sopWrite));
    EXPECT_EQ(data->GetString("Text"), "staré");
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text.Length(), 199);
    EXPECT_EQ(boxes.Boxes[0].Flags & MB_ICONWARNING, MB_ICONWARNING);
    EXPECT_EQ(boxes.Boxes[0].Flags & MB_TASKMODAL, MB_TASKMODAL);
    AnsiString good = "nové";
    EXPECT_TRUE(c->SetData(&good, sopWrite));
    EXPECT_EQ(data->GetString("Text"), "nové");
}

TEST_F(ComboBoxTest, EnterOnTheBoxReportsTheSelection)
{
    TKaComboBox* c = NewBox(false);
    for (const char* t : {"a", "b"}) c->AddString(t);
    c->SetCurSel(1);
    std::vector<int> selected;
    int enters = 0;
    c->OnEnterDown = [&](TObject*) { ++enters; };
    VclTest::ShowAndActivate(form);
    c->SetFocus();
    VclTest::PressKey(VK_RETURN);
    EXPECT_EQ(enters, 1);
    // From here on the selection handler takes Enter in place of OnEnterDown: it receives the
    // current index, 1, and the count of enters stays at 1.
    c->OnSelected = [&](TObject*, int cur) { selected.push_back(cur); };
    VclTest::PressKey(VK_RETURN);
    EXPECT_EQ(selected, (std::vector<int>{1}));
    EXPECT_EQ(enters, 1);
}

TEST_F(ComboBoxTest, ListNotificationsReachTheBoxAndItsGrid)
{
    auto* grid = new TMessageSink(form);
    grid->SetParent(form);
    grid->Watch = {WM_GRID_COMMAND};
    TKaComboBox* c = NewBox(false);
    c->SetControlMaster(grid);
    int drops = 0, changes = 0;
    c->OnDropDown = [&](TObject* s) {
        ++drops;
        // The entry is added while the list is opening, which is how a list can be filled on
        // demand. The cast relies on the sender being the box itself.
        static_cast<TKaComboBox*>(s)->AddString("doplněno");
    };
    c->OnSelChange = [&](TObject*) { ++changes; };
    VclTest::ShowAndActivate(form);
    c->SetDroppedDown(true);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(c->GetCount(), 1);
    c->SetDroppedDown(false);
    ASSERT_EQ(grid->Log.size(), 1u);
    EXPECT_EQ(grid->Log[0].WParam, 7u);
    // The notification code travels in the high word of WParam. Performing the message directly
    // stands for a choice in the list, without needing a mouse or keys.
    c->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboBoxTest, OwnerDrawnEntriesShowTheirPictureBesideTheText)
{
    auto* images = new TImageList(form);
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap strip;
    // At 16 pixels a picture, the strip of 48 yields three pictures, numbered 0 to 2.
    strip.SetSize(48, 16);
    images->AddMasked(&strip, clWhite);
    TKaComboBox* c = NewBox(false);
    c->SetType(TKaComboBox::tImageList);
    c->SetImages(images);
    VclTest::ShowAndActivate(form);
    int i = c->AddItem("s obrázkem", 4, 2);
    TRecordingDC dc;
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_SELECTED;
    dis.hDC = dc.Handle();
    dis.rcItem = TRect(0, 0, 100, 16);
    dis.itemData = c->GetItemData(i);
    // The box is handed the draw request directly and paints into the recording context, so the
    // result can be checked without a screen.
    c->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    const TRecordingDC::TOp* text = dc.FindText("s obrázkem");
    ASSERT_NE(text, nullptr);
    // The text starts after the picture's width of 16 and a gap of 2.
    EXPECT_EQ(text->Rect.left, 16 + 2);
    EXPECT_EQ(text->TextColor, Globals->ListSelectedFontColor);
    EXPECT_EQ(dc.Count(TRecordingDC::opBitmap), 1);
    // In the box's own text part the picture is left out.
    TRecordingDC dc2;
    dis.hDC = dc2.Handle();
    // The state is replaced, not added to, so the entry is no longer drawn as selected either.
    dis.itemState = ODS_COMBOBOXEDIT;
    c->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    EXPECT_EQ(dc2.Count(TRecordingDC::opBitmap), 0);
    EXPECT_NE(dc2.FindText("s obrázkem"), nullptr);
}

TEST_F(ComboBoxTest, TheSimpleComboSelectsAndTellsTheEndOfASelection)
{
    auto* s = new TKaSimpleComboBox(form);
    s->SetParent(form);
    s->AddItem("jedna");
    s->AddItem("dvě");
    int changes = 0, ends = 0;
    s->OnChange = [&](TObject*) { ++changes; };
    s->OnSelectionEnd = [&](TObject*) { ++ends; };
    // Selecting from code runs OnChange too, although Windows sends no CBN_SELCHANGE for a
    // selection set by CB_SETCURSEL.
    s->SelectItem(1);
    EXPECT_EQ(s->ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
    // The end of a selection is told by the closing of the list, separately from the change
    // itself.
    s->Perform(CN_COMMAND, MAKEWPARAM(0, CBN_CLOSEUP), 0);
    EXPECT_EQ(ends, 1);
}

}  // namespace
