// The main window's tool buttons say what they do: the pointer resting on
// one shows its hint ("Nový odhad QZ", "Otevřít odhad", "Uložit odhad" …)
// as a tooltip, also on a button not available now.
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "shell/ShellToolButton.h"
#include "support/TestStrings.h"

using shelltest::ShellFixture;
using vestora_test::Raw;

namespace {

using ToolBarHintsTest = ShellFixture;

// Every tool button of a bar, in its order.
std::vector<TShellToolButton*> Buttons(TWinControl* bar)
{
    std::vector<TShellToolButton*> out;
    for (int i = 0; i < bar->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TShellToolButton*>(bar->Controls(i)))
            out.push_back(b);
    return out;
}

}  // namespace

TEST_F(ToolBarHintsTest, EveryToolButtonShowsItsHint)
{
    VclTest::ShowAndActivate(main);
    struct Expected {
        TShellToolButton* button;
        const char* hint;
    } expected[] = {
        {main->TNewQZ, "Nový odhad QZ"},        {main->TOpen, "Otevřít odhad"},
        {main->TSave, "Uložit odhad"},          {main->BPrint, "Tisk"},
        {main->BPreview, "Prohlédnout odhad"},  {main->BWord, "Otevřít externě"},
        {main->BCopy, "Kopírovat do schránky"}, {main->BPastez, "Vložit ze zásobníku"},
    };
    for (const Expected& e : expected) {
        ASSERT_NE(e.button, nullptr);
        ASSERT_TRUE(e.button->IsShowing()) << e.hint;
        VclTest::Hover(e.button, e.button->Width() / 2, e.button->Height() / 2);
        EXPECT_EQ(Raw(VclTest::ShownHint()), e.hint);
    }
    // The tip as the valuer sees it, over "Uložit odhad".
    VclTest::Hover(main->TSave, main->TSave->Width() / 2, main->TSave->Height() / 2);
    ASSERT_EQ(Raw(VclTest::ShownHint()), "Uložit odhad");
    EXPECT_TRUE(VclTest::SaveImageWithHint(
        main, AnsiString((vestora_test::ScreensDir() + "/main_toolbar_hint.png").c_str())));

    // Whatever button the bars show: its own hint.
    int shown = 0;
    for (TWinControl* bar : {static_cast<TWinControl*>(main->KaToolBar1), static_cast<TWinControl*>(main->KaToolBar2)})
        for (TShellToolButton* b : Buttons(bar)) {
            if (!b->IsShowing() || b->Hint.IsEmpty())
                continue;
            VclTest::Hover(b, b->Width() / 2, b->Height() / 2);
            EXPECT_EQ(Raw(VclTest::ShownHint()), Raw(b->Hint)) << Raw(b->Name());
            ++shown;
        }
    EXPECT_GE(shown, 20);
}
