// The keys of a main menu's items, pressed on the form with the focus in a
// control of a child window: the item is taken as it is when the key is
// pressed (enabled, disabled, hidden), two items with one key do not block
// each other, the modifiers tell keys apart and the menus above the item get
// their opening event first.
#include <gtest/gtest.h>

#include "VclTestUtil.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "support/MainFormHook.h"

namespace {

class MenuBarKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
        mainForm = vestora_test::ScopedMainForm(form);
        form->SetBounds(0, 0, 600, 400);
        form->SetFormStyle(fsMDIForm);
        menu = new TMainMenu(form);
        top = item(menu->Items(), "&Výstup", 0);
        print1 = item(top, "&Tisk ...", ::ShortCut('P', ctrl()));
        preview = item(top, "&Prohlédnout", ::ShortCut(VK_F9, shift()));
        object = item(top, "&Ocenit", ::ShortCut(VK_F9, TShiftState()));
        edit = item(top, "&Upravit", ::ShortCut(VK_F9, ctrl()));
        other = item(menu->Items(), "&Soubor", 0);
        print2 = item(other, "&Tisk ...", ::ShortCut('P', ctrl()));
        hidden = item(other, "Skrytý", ::ShortCut('E', TShiftState() << ssCtrl << ssAlt));
        hidden->Visible = false;
        bar = new TMenuBar(form);
        bar->SetParent(form);
        bar->SetMenu(menu);
        client = new TMDIClient(form);
        client->SetParent(form);
        client->SetAlign(alClient);
        VclTest::ShowAndActivate(form);
        // A child window with a field that has the focus.
        child = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
        child->SetFormStyle(fsMDIChild);
        child->SetBounds(0, 0, 300, 200);
        field = new TProbe(child);
        field->SetParent(child);
        field->SetBounds(10, 10, 120, 22);
        child->Show();
        VclTest::ProcessMessages();
        field->SetFocus();
        VclTest::ProcessMessages();
    }
    void TearDown() override
    {
        delete child;
        delete form;
        mainForm.Restore();
        VclTest::ProcessMessages();
    }
    static TShiftState ctrl() { return TShiftState() << ssCtrl; }
    static TShiftState shift() { return TShiftState() << ssShift; }
    TMenuItem* item(TMenuItem* parent, const char* caption, TShortCut key)
    {
        auto* i = new TMenuItem(form);
        i->Caption = caption;
        i->ShortCut = key;
        i->OnClick = [this, i](TObject*) { clicked.push_back(i); };
        parent->Add(i);
        return i;
    }
    std::vector<TMenuItem*> Press(Word key, TShiftState shift = TShiftState())
    {
        clicked.clear();
        VclTest::PressKey(key, shift);
        VclTest::ProcessMessages();
        return clicked;
    }

    vestora_test::ScopedHook mainForm;
    TForm* form = nullptr;
    TForm* child = nullptr;
    TProbe* field = nullptr;
    TMainMenu* menu = nullptr;
    TMenuBar* bar = nullptr;
    TMDIClient* client = nullptr;
    TMenuItem *top = nullptr, *other = nullptr, *print1 = nullptr, *print2 = nullptr, *preview = nullptr,
              *object = nullptr, *edit = nullptr, *hidden = nullptr;
    std::vector<TMenuItem*> clicked;
};

TEST_F(MenuBarKeysTest, ModifiersTellTheKeysApartWithTheFocusInAChildWindow)
{
    ASSERT_TRUE(field->Focused());
    using V = std::vector<TMenuItem*>;
    struct Case {
        Word key;
        TShiftState shift;
        V expected;
    } cases[] = {{VK_F9, shift(), V{top, preview}},
                 {VK_F9, TShiftState(), V{top, object}},
                 {VK_F9, ctrl(), V{top, edit}},
                 // One key on two items: the first in menu order, once.
                 {'P', ctrl(), V{top, print1}},
                 // A hidden item keeps its key.
                 {'E', TShiftState() << ssCtrl << ssAlt, V{other, hidden}}};
    for (const Case& c : cases)
        EXPECT_EQ(Press(c.key, c.shift), c.expected) << c.key;
    EXPECT_EQ(Press(VK_F8), V{});
}

TEST_F(MenuBarKeysTest, AltAndTheUnderlinedLettersOpenTheMenuAndChooseTheItem)
{
    using V = std::vector<TMenuItem*>;
    clicked.clear();
    VclTest::PressKey('V', TShiftState() << ssAlt);
    VclTest::ProcessMessages();
    // The opened menu takes the next key.
    EXPECT_EQ(Press('P'), V{preview});
}

TEST_F(MenuBarKeysTest, TheItemIsTakenAsItIsWhenTheKeyIsPressed)
{
    using V = std::vector<TMenuItem*>;
    // Disabled after the bar was built: nothing runs.
    preview->Enabled = false;
    EXPECT_EQ(Press(VK_F9, shift()), V{top});
    // Enabled again by the menu's own opening event: it runs.
    top->OnClick = [this](TObject*) {
        clicked.push_back(top);
        preview->Enabled = true;
    };
    EXPECT_EQ(Press(VK_F9, shift()), (V{top, preview}));
    // A disabled menu keeps its items' keys from running.
    top->OnClick = nullptr;
    top->Enabled = false;
    EXPECT_EQ(Press(VK_F9, shift()), V{});
    // The first of two items with one key is off: the key does nothing.
    top->Enabled = true;
    print1->Enabled = false;
    EXPECT_EQ(Press('P', ctrl()), V{});
    // The key moved to an item of another menu after the bar was built.
    print2->ShortCut = ::ShortCut(VK_F9, shift());
    preview->ShortCut = 0;
    EXPECT_EQ(Press(VK_F9, shift()), (V{other, print2}));
    // A new key works once the bar is built again (a menu opened), and the
    // keys it had still run once.
    object->ShortCut = ::ShortCut(VK_F8, TShiftState());
    bar->OpenMenu(other);
    bar->OpenMenu(top);
    EXPECT_EQ(Press(VK_F8), V{object});
    EXPECT_EQ(Press(VK_F9, shift()), (V{other, print2}));
}

}  // namespace
