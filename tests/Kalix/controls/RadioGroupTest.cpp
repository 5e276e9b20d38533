// The radio group: choosing by click and keys, clearing, read-only groups,
// validation, undo, groups without item and the buttons built from tables.
#include "ControlsFixture.h"

#include "Kalix/controls/KaRadioGroup.h"

namespace {

// The entry with a null name closes the list. Orientace is a single Byte, so the group's integer
// value is narrowed to one byte when it is stored.
DataItem radioItems[] = {
    {"Orientace", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Velky", DT_INT32, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_RADIO_TEST("DC_RADIO_TEST", 0, radioItems);

// Fixture that binds one data object to one form. Tests add a group with NewGroup, show the form
// where they need real clicks or keys, and call GetData to load the item into the buttons. The
// undo stack they inspect is inherited.
class RadioGroupTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        data = std::make_unique<TKaDataClassObject>(&DC_RADIO_TEST);
        form = NewForm();
        // The form receives a bare pointer; data keeps the ownership and holds the object for the
        // whole test body.
        TKaForm::SetDataObjects(form, data.get(), nullptr);
    }
    // A group with buttons of Index 1, 2, 3.
    TKaGroupBox* NewGroup(const char* reference)
    {
        // The group is 120 high and its last button ends at 20 + 25 * 2 + 20 = 90, so the three
        // buttons lie inside it and can be clicked.
        auto* g = Place<TKaGroupBox>(form, form, 10, 10, 180, 120);
        g->SetReference(reference);
        for (int i = 0; i < 3; ++i) {
            // The form owns the button while the group is only its parent, so the pointers kept in
            // buttons are not for deleting here.
            auto* b = new TKaRadioButton(form);
            // Index starts at 1 because the value 0 has to stay free for "nothing chosen", which
            // the clearing test expects in the item.
            b->Index = i + 1;
            b->SetText(("Možnost " + std::to_string(i + 1)).c_str());
            b->SetParent(g);
            b->SetBounds(8, 20 + 25 * i, 150, 20);
            // Creation order is kept, so buttons[i] is the button of Index i + 1.
            buttons.push_back(b);
        }
        return g;
    }
    // Takes the state of the three buttons at once, in creation order. Comparing the whole vector
    // also proves that the other buttons were switched off, not just that the right one is on.
    std::vector<bool> Checked() const
    {
        std::vector<bool> out;
        for (TKaRadioButton* b : buttons) out.push_back(b->IsChecked());
        return out;
    }

    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
    std::vector<TKaRadioButton*> buttons;
};

// Value 2 checks buttons[1], whose Index is 2. The click on buttons[2] then writes its Index 3 to
// the item and moves the check mark.
TEST_F(RadioGroupTest, TheButtonOfTheValueIsCheckedAndAClickWritesAnother)
{
    data->SetByte("Orientace", 2);
    TKaGroupBox* g = NewGroup("Orientace");
    std::vector<std::pair<std::int32_t, bool>> announced;
    g->OnChangeData = [&](TObject*, std::int32_t v, bool loaded) { announced.emplace_back(v, loaded); };
    VclTest::ShowAndActivate(form);
    g->GetData();
    EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(g->GetCurSel(), 2);
    VclTest::Click(buttons[2], 30, 10);
    EXPECT_EQ(data->GetByte("Orientace"), 3);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
    // One entry, although GetData ran as well: loading the value was not announced, and the click
    // is reported with loaded false.
    EXPECT_EQ(announced, (std::vector<std::pair<std::int32_t, bool>>{{3, false}}));
    // The key of a focused button chooses it too.
    buttons[0]->SetFocus();
    EXPECT_EQ(buttons[0]->Status(), msActive);
    EXPECT_EQ(buttons[0]->Color(), Globals->CheckActiveColor);
    // The space key goes to the focused buttons[0] and stores its Index 1 without any mouse
    // message.
    VclTest::PressKey(VK_SPACE);
    EXPECT_EQ(data->GetByte("Orientace"), 1);
    EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
}

TEST_F(RadioGroupTest, ChoosingTheCheckedButtonClearsOnlyWithAllowUncheck)
{
    data->SetByte("Orientace", 2);
    TKaGroupBox* g = NewGroup("Orientace");
    VclTest::ShowAndActivate(form);
    g->GetData();
    VclTest::Click(buttons[1], 30, 10);
    EXPECT_EQ(data->GetByte("Orientace"), 2);
    // The first click hit the button that was already checked. An empty undo list shows that it
    // did not count as an edit.
    EXPECT_TRUE(stack->UndoList().empty());
    g->AllowUncheck = true;
    VclTest::Click(buttons[1], 30, 10);
    // Clearing stores 0. No button has that Index, so none stays checked.
    EXPECT_EQ(data->GetByte("Orientace"), 0);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, false}));
}

TEST_F(RadioGroupTest, AReadOnlyGroupShowsTheValueAndIgnoresChoices)
{
    data->SetByte("Orientace", 1);
    TKaGroupBox* g = NewGroup("Orientace");
    // Read-only is set before the load, which proves that it blocks choices but not GetData.
    g->SetReadOnly(true);
    VclTest::ShowAndActivate(form);
    g->GetData();
    VclTest::Click(buttons[2], 30, 10);
    // Focus comes first so that the keys reach the third button. The letter and Return are worth
    // trying because the radio toggle takes both of them as a click.
    buttons[2]->SetFocus();
    VclTest::PressKey('X');
    VclTest::PressKey(VK_RETURN);
    EXPECT_EQ(data->GetByte("Orientace"), 1);
    EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
}

TEST_F(RadioGroupTest, ARefusedValueChangesNothingAndLeavesNoUndo)
{
    data->SetByte("Orientace", 1);
    TKaGroupBox* g = NewGroup("Orientace");
    // The handler turns down the value 3 alone. The item already holds 1, so any trace of 3
    // afterwards would come from the refused write.
    g->OnValidate = [](TObject*, std::int32_t v, bool& can) { can = v != 3; };
    VclTest::ShowAndActivate(form);
    g->GetData();
    std::int32_t three = 3;
    // SetData is called directly, without a click, because its result is what tells the caller of
    // the refusal.
    EXPECT_FALSE(g->SetData(&three, sopWrite));
    EXPECT_EQ(data->GetByte("Orientace"), 1);
    EXPECT_EQ(g->CurrentValue(), 1);
    EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(stack->UndoList().empty());
    // A refusal must not leave the group registered as the control that has an undo group open.
    EXPECT_EQ(stack->GroupControl(), nullptr);
}

TEST_F(RadioGroupTest, UndoPutsTheFormerValueBack)
{
    data->SetByte("Orientace", 1);
    TKaGroupBox* g = NewGroup("Orientace");
    VclTest::ShowAndActivate(form);
    g->GetData();
    VclTest::Click(buttons[2], 30, 10);
    // An assertion rather than an expectation, because the next lines index the first element.
    ASSERT_EQ(stack->UndoList().size(), 1u);
    EXPECT_STREQ(stack->UndoList()[0].Description, "Změna zaškrtávacího políčka");
    EXPECT_EQ(stack->UndoList()[0].ValueKind, 2);
    // No GetData follows, so the undo itself has to bring both the item and the buttons back to 1.
    stack->Undo();
    EXPECT_EQ(data->GetByte("Orientace"), 1);
    EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
}

TEST_F(RadioGroupTest, AFailingWriteClosesTheUndoGroup)
{
    TKaGroupBox* g = NewGroup("Orientace");
    VclTest::ShowAndActivate(form);
    // The exception comes out of the change notification, in the middle of the write, while the
    // undo group still has to be closed.
    g->OnChangeData = [](TObject*, std::int32_t, bool) { throw Exception("selhání"); };
    std::int32_t two = 2;
    EXPECT_THROW(g->SetData(&two, sopWrite), Exception);
    // The control and the counter are checked separately, since either one left set would mean
    // that the group outlived the exception.
    EXPECT_EQ(stack->GroupControl(), nullptr);
    EXPECT_EQ(stack->GroupOpen, 0);
}

TEST_F(RadioGroupTest, AGroupWithoutItemShowsItsDefault)
{
    TKaGroupBox* g = NewGroup("");
    // The default is compared with the buttons' Index, so 3 checks the last button. The later
    // announcement list holds just the click's 1, so showing the default was not announced.
    g->NoDataDefault = 3;
    std::vector<std::int32_t> announced;
    g->OnChangeData = [&](TObject*, std::int32_t v, bool) { announced.push_back(v); };
    VclTest::ShowAndActivate(form);
    g->GetData();
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
    // The buttons follow a choice, nothing is stored.
    VclTest::Click(buttons[0], 30, 10);
    EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(announced, (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(stack->UndoList().empty());
}

TEST_F(RadioGroupTest, ButtonsBuiltFromATableAreStackedAndTheGroupFitsThem)
{
    // Two of the five entries before SEL_END are group marks. They produce no buttons, so the
    // table yields three.
    SelItem table[] = {
        {SEL_GROUP, "skupina", nullptr, 0xFFFF}, {5, "sever", nullptr, 0xFFFF}, {6, "jih", nullptr, 0xFFFF},
        {SEL_GROUP_END, nullptr, nullptr, 0xFFFF}, {7, "východ", nullptr, 0xFFFF}, {SEL_END, nullptr, nullptr, 0xFFFF},
    };
    data->SetByte("Orientace", 6);
    auto* g = Place<TKaGroupBoxEx>(form, form, 10, 10, 200, 40);
    g->SetReference("Orientace");
    std::vector<SelItem*> erased;
    g->OnEraseData = [&](TObject*, SelItem* t) { erased.push_back(t); };
    VclTest::ShowAndActivate(form);
    // The table is set after the form is shown and GetData is not called. The button for 6 must
    // still end up checked, so SetItems has to show the item's value itself.
    g->SetItems(table);
    std::vector<TKaRadioButton*> made;
    for (int i = 0; i < g->ControlCount(); ++i)
        if (auto* r = dynamic_cast<TKaRadioButton*>(g->Controls(i))) made.push_back(r);
    ASSERT_EQ(made.size(), 3u);
    // Buttons follow each other by 22: 10, 32, 54. The group's height is 3 * 22 + 12 = 78 and
    // replaces the initial 40.
    EXPECT_EQ(made[0]->Top(), 10);
    EXPECT_EQ(made[1]->Top(), 32);
    EXPECT_EQ(made[2]->Top(), 54);
    EXPECT_EQ(made[0]->Left(), 8);
    // The group's width 200 less a margin of 8 on both sides.
    EXPECT_EQ(made[0]->Width(), 184);
    // Index is the key from the table, not the position of the button, which is what lets the item
    // hold the key directly.
    EXPECT_EQ(made[2]->Index, 7);
    EXPECT_EQ(made[1]->Text(), "jih");
    EXPECT_EQ(g->Height(), 78);
    EXPECT_TRUE(made[1]->IsChecked());
    EXPECT_EQ(made[0]->Owner(), form);
    // A new table hands the old one to OnEraseData and replaces the buttons.
    SelItem two[] = {{1, "a", nullptr, 0xFFFF}, {2, "b", nullptr, 0xFFFF}, {SEL_END, nullptr, nullptr, 0xFFFF}};
    g->SetItems(two);
    // Two calls are recorded by now, so the first SetItems also ran the handler. What it passed
    // then is not checked; the second call must pass the replaced table.
    ASSERT_EQ(erased.size(), 2u);
    EXPECT_EQ(erased[1], table);
    EXPECT_EQ(g->ControlCount(), 2);
    EXPECT_EQ(g->Height(), 2 * 22 + 12);
    // The handler refers to the local erased vector, while the group lives on with the form after
    // this function returns, so the handler has to go first.
    g->OnEraseData = nullptr;
}

TEST_F(RadioGroupTest, RecordsOfImprovementsAreNumberedWhileTheirKindIsSeven)
{
    TUpravyItem records[] = {{7, "plot"}, {7, "vrata"}, {3, "jiné"}, {7, "nedosažitelné"}};
    auto* g = Place<TKaGroupBoxEx>(form, form, 10, 10, 200, 40);
    g->AllowUncheck = true;
    // Reading stops at the first record whose kind is not 7. The fourth record has kind 7 again
    // but lies behind the stop, so the result is 2.
    EXPECT_EQ(g->SetItems(records), 2);
    ASSERT_EQ(g->ControlCount(), 2);
    auto* first = dynamic_cast<TKaRadioButton*>(g->Controls(0));
    auto* second = dynamic_cast<TKaRadioButton*>(g->Controls(1));
    EXPECT_EQ(first->Index, 1);
    EXPECT_EQ(second->Index, 2);
    // Buttons made from records are spaced by 20, not 22: the second is at 10 + 20 = 30 and the
    // group is 2 * 20 + 12 = 52 high.
    EXPECT_EQ(second->Top(), 30);
    EXPECT_EQ(g->Height(), 2 * 20 + 12);
}

TEST_F(RadioGroupTest, AutomaticHeightsStackTheButtonsByTheirText)
{
    auto* g = Place<TKaGroupBoxEx>(form, form, 10, 10, 120, 40);
    SelItem table[] = {
        {1, "krátký", nullptr, 0xFFFF},
        {2, "velmi dlouhý text, který se do šířky tlačítka nevejde na jeden řádek", nullptr, 0xFFFF},
        {SEL_END, nullptr, nullptr, 0xFFFF},
    };
    g->SetItems(table);
    // Switched on after the buttons exist, so the setter has to measure and stack them again.
    g->SetAutoRadioHeight(true);
    auto* first = dynamic_cast<TKaRadioButton*>(g->Controls(0));
    auto* second = dynamic_cast<TKaRadioButton*>(g->Controls(1));
    EXPECT_EQ(first->Top(), 20);
    EXPECT_EQ(first->Height(), first->computeAutoHeight());
    EXPECT_GT(second->Height(), first->Height());
    // The second button starts 8 below the first one, and the group ends 8 below the last. The
    // positions derive from the measured heights, so the test does not depend on the font.
    EXPECT_EQ(second->Top(), 20 + first->Height() + 8);
    EXPECT_EQ(g->Height(), second->Top() + second->Height() + 8);
    // Turning on the group's own automatic height must arrive at the same result, not add a margin
    // twice.
    g->SetAutoHeight(true);
    EXPECT_EQ(g->Height(), second->Top() + second->Height() + 8);
}

TEST_F(RadioGroupTest, AHiddenBorderRecreatesTheWindowAndReadsTheItemAgain)
{
    data->SetByte("Orientace", 1);
    TKaGroupBox* g = NewGroup("Orientace");
    VclTest::ShowAndActivate(form);
    g->GetData();
    // The item is changed behind the group's back and GetData is not called. The third button can
    // become checked only if recreating the window reads the item again.
    data->SetByte("Orientace", 3);
    g->SetHideBorder(true);
    // The mask isolates the button type bits, because the window style carries many other flags.
    EXPECT_EQ(g->WindowStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
    // The kind marks and the window's user data must hold for the new window too; user data
    // belongs to a window handle and is lost with the old one.
    EXPECT_EQ(g->Tag, KIND_GROUP_BOX);
    EXPECT_EQ(g->WindowUserData(), NAV_CONTAINER);
    EXPECT_EQ(buttons[0]->Tag, KIND_RADIO_BUTTON);
}

}  // namespace
