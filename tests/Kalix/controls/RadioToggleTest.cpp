// The radio toggle: Byte and Bool items, its Index, unchecking, showing
// without writing, and the grid's cell editor.
#include "ControlsFixture.h"

#include "Kalix/controls/KaRadioToggle.h"

namespace {

DataItem toggleItems[] = {
    {"Volba", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Ano", DT_BOOL, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_TOGGLE_TEST("DC_TOGGLE_TEST", 0, toggleItems);

// A global, because the hook is a plain function and cannot capture the fixture. SetUp zeroes it
// before every test.
int g_radioHooks = 0;
// Counts radio toggles alone, so changes reported for other kinds of control do not disturb the
// totals.
void CountRadioHook(TWinControl* c)
{
    if (dynamic_cast<TKaRadioButtonG*>(c)) ++g_radioHooks;
}

class RadioToggleTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        data = std::make_unique<TKaDataClassObject>(&DC_TOGGLE_TEST);
        form = NewForm();
        TKaForm::SetDataObjects(form, data.get(), nullptr);
        g_radioHooks = 0;
        Globals->OnControlDataChanged = CountRadioHook;
    }
    // Places a toggle and binds it. The type and Index are set before the reference, so they are
    // already known when the item is bound.
    TKaRadioButtonG* NewToggle(const char* reference, TKaRadioButtonG::eIntType type, int index = 0)
    {
        auto* t = Place<TKaRadioButtonG>(form, form, 10, 10, 120, 20);
        t->IntType = type;
        t->SetIndex(index);
        t->SetReference(reference);
        t->SetText("Přepínač");
        // A test may create a second toggle, and both report into the same vector, so it starts
        // empty for the new one.
        announced.clear();
        t->OnChangeData = [this](TObject*, bool v, bool loaded) { announced.emplace_back(v, loaded); };
        return t;
    }

    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
    std::vector<std::pair<bool, bool>> announced;
};

// Index 0 could not be told from "unchecked" in the item, so a checked toggle stores 1 instead.
// The first click gives 1, the second gives 0, and both are announced and reach the global hook.
TEST_F(RadioToggleTest, IndexZeroStoresOneAndUncheckingStoresZero)
{
    TKaRadioButtonG* t = NewToggle("Volba", TKaRadioButtonG::itByte);
    t->AllowUncheck = true;
    VclTest::ShowAndActivate(form);
    VclTest::Click(t, 10, 10);
    EXPECT_TRUE(t->GetChecked());
    EXPECT_EQ(data->GetByte("Volba"), 1);
    VclTest::Click(t, 10, 10);
    EXPECT_FALSE(t->GetChecked());
    EXPECT_EQ(data->GetByte("Volba"), 0);
    EXPECT_EQ(announced, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}}));
    EXPECT_EQ(g_radioHooks, 2);
    EXPECT_EQ(t->Status(), msActive);  // the press took the focus
}

TEST_F(RadioToggleTest, AnotherIndexIsStoredAndReadBackAsChecked)
{
    // Index 3 is stored as it is. On reading, the toggle is checked because the stored 3 matches
    // its Index.
    TKaRadioButtonG* t = NewToggle("Volba", TKaRadioButtonG::itByte, 3);
    VclTest::ShowAndActivate(form);
    t->SetFocus();
    VclTest::PressKey(VK_SPACE);
    EXPECT_EQ(data->GetByte("Volba"), 3);
    EXPECT_EQ(announced, (std::vector<std::pair<bool, bool>>{{true, false}}));
    t->GetData();
    EXPECT_TRUE(t->GetChecked());
    EXPECT_EQ(data->GetByte("Volba"), 3);
}

TEST_F(RadioToggleTest, ShowingTheItemNeverWritesItOrAnnouncesIt)
{
    TKaRadioButtonG* t = NewToggle("Volba", TKaRadioButtonG::itByte);
    // With Index 0 the checked value is 1, so 2 shows as unchecked. It must stay 2: showing a
    // foreign value must not reset it to 0.
    data->SetByte("Volba", 2);
    t->GetData();
    EXPECT_FALSE(t->GetChecked());
    EXPECT_EQ(data->GetByte("Volba"), 2);
    data->SetByte("Volba", 1);
    t->GetData();
    EXPECT_TRUE(t->GetChecked());
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(g_radioHooks, 0);
    // Loading shows the item the same way.
    TKaRadioButtonG* b = NewToggle("Ano", TKaRadioButtonG::itBool);
    // The Bool item goes through the same reading path, and here too the load must not be
    // announced.
    data->SetBool("Ano", true);
    b->GetData();
    EXPECT_TRUE(b->GetChecked());
    EXPECT_TRUE(data->GetBool("Ano"));
    EXPECT_TRUE(announced.empty());
}

TEST_F(RadioToggleTest, WithoutAllowUncheckAClickKeepsItChecked)
{
    TKaRadioButtonG* t = NewToggle("Ano", TKaRadioButtonG::itBool);
    int clicks = 0;
    t->OnClick = [&](TObject*) { ++clicks; };
    VclTest::ShowAndActivate(form);
    VclTest::Click(t, 10, 10);
    VclTest::Click(t, 10, 10);
    EXPECT_TRUE(t->GetChecked());
    EXPECT_TRUE(data->GetBool("Ano"));
    // The second click leaves the state as it was but still announces true, so a handler must
    // expect repeated reports of the same state.
    EXPECT_EQ(announced, (std::vector<std::pair<bool, bool>>{{true, false}, {true, false}}));
    EXPECT_EQ(clicks, 2);
    VclTest::PressKey('X');
    VclTest::PressKey(VK_RETURN);
    EXPECT_TRUE(t->GetChecked());
    // Two mouse clicks plus the letter and Return, each of which raises OnClick once.
    EXPECT_EQ(clicks, 4);
}

TEST_F(RadioToggleTest, AGridCopyStoresAndAsksTheGridToStoreTheCell)
{
    auto* grid = new TMessageSink(form);
    grid->SetParent(form);
    // Watch selects the messages the sink logs, so the log can be compared by its exact size.
    grid->Watch = {WM_GRID_COMMAND};
    TKaRadioButtonG* t = NewToggle("Volba", TKaRadioButtonG::itByte);
    t->SetControlMaster(grid);
    t->SetControlFunction(cfGridControl);
    VclTest::ShowAndActivate(form);
    VclTest::Click(t, 10, 10);
    EXPECT_EQ(data->GetByte("Volba"), 1);
    // As a grid's cell editor the toggle writes the item but runs neither its own change event nor
    // the global hook; the grid is told by message instead.
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(g_radioHooks, 0);
    ASSERT_EQ(grid->Log.size(), 1u);
    EXPECT_EQ(grid->Log[0].WParam, 7u);
}

TEST_F(RadioToggleTest, WithoutAnItemOnlyTheWindowChanges)
{
    TKaRadioButtonG* t = NewToggle("", TKaRadioButtonG::itByte);
    VclTest::ShowAndActivate(form);
    VclTest::Click(t, 10, 10);
    // The click still toggles the window, yet nothing is announced and SetData answers false
    // because nothing was stored.
    EXPECT_TRUE(t->GetChecked());
    EXPECT_FALSE(t->SetData(nullptr, sopWrite));
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(t->Tag, KIND_RADIO_TOGGLE);
}

}  // namespace
