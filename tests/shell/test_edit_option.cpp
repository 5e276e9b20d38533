// "Smazat obsah jednořádkových editorů před začátkem editace" (Volby →
// Nastavení, page Program): on, a click into a number field selects the
// number and the number typed next replaces it; off, the caret stays where
// the mouse fell and the typed digits go in there. A change holds as soon as
// the options are confirmed.
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/core/Kadataobject.h"
#include "ShellFixture.h"
#include "platform/vcl/NumberFormat.h"
#include "shell/FOptions.h"
#include "shell/OptionGroups.h"
#include "shell/OptionPages.h"
#include "shell/Options.h"

using shelltest::ShellFixture;

namespace {

class EditOptionTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        FreeOptions();
        TNumberFormatSettings czech;
        czech.DecimalSeparator = ',';
        formatHook = vestora_test::ScopedHook(SetNumberFormatSettings, czech);
        // As the program does at start.
        InstallEditOptionSwitches();
    }
    void TearDown() override
    {
        if (KalixBasedApplication)
            for (TKaForm* f : KalixBasedApplication->GetPopupWindows())
                if (auto* o = dynamic_cast<TFOptions*>(f))
                    o->CancelButtonClick(o);
        VclTest::ProcessMessages();
        Globals->ClearOnTypeSource = nullptr;
        FreeOptions();
        ShellFixture::TearDown();
    }
    // Volby → Nastavení, the page "Program".
    TFOptions* Open()
    {
        EXPECT_TRUE(main->Options1->Enabled);
        main->Options1->Click();
        VclTest::ProcessMessages();
        TFOptions* found = nullptr;
        for (TKaForm* f : KalixBasedApplication->GetPopupWindows())
            if (auto* o = dynamic_cast<TFOptions*>(f))
                found = o;
        if (found) {
            found->PageControl1->SetActivePageIndex(1);
            VclTest::ProcessMessages();
        }
        return found;
    }
    // A real click before a character of the field (the point found by
    // asking the window), then the keys one by one, then Tab.
    static void ClickTypeTab(TKaMainEdit* e, int before, const char* keys)
    {
        int first = -1, last = -1;
        for (int x = 0; x < e->Width(); ++x) {
            LRESULT r = SendMessage(e->Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(x, e->Height() / 2));
            if (LOWORD(r) == before) {
                if (first < 0) first = x;
                last = x;
            }
        }
        ASSERT_GE(first, 0);
        VclTest::MouseDown(e, (first + last) / 2, e->Height() / 2);
        VclTest::MouseUp(e, (first + last) / 2, e->Height() / 2);
        VclTest::ProcessMessages();
        for (const char* k = keys; *k; ++k) {
            VclTest::TypeText(AnsiString(std::string(1, *k).c_str()));
            VclTest::ProcessMessages();
        }
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
    }
    static double Interval(TFOptions* w) { return w->WorkingCopy()->GetDataObject("Program")->GetDouble("Interval AS"); }
    // The switch's check box clicked, then "Ok".
    void Switch(bool expected)
    {
        TFOptions* w = Open();
        ASSERT_NE(w, nullptr);
        TKaCheckBox* box = w->ProgramPage->BeginOverwrite;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetChecked(), !expected);
        VclTest::Click(box, 6, box->Height() / 2);
        VclTest::ProcessMessages();
        EXPECT_EQ(w->WorkingCopy()->GetDataObject("Program")->GetBool("Begin overwrite"), expected);
        VclTest::Click(w->OkButton, 5, 5);
        VclTest::ProcessMessages();
        EXPECT_EQ(GetOptionGroup(OG_PROGRAM)->GetBool("Begin overwrite"), expected);
    }
    vestora_test::ScopedHook formatHook;
};

TEST_F(EditOptionTest, TheSwitchOfTheOptionsWindowHoldsAtOnce)
{
    // On by default: "1" typed after a click before the "5" of "5,00".
    TFOptions* w = Open();
    ASSERT_NE(w, nullptr);
    TKaDoubleEdit* interval = w->ProgramPage->IntervalAS;
    ASSERT_EQ(interval->Text(), "5,00");
    ClickTypeTab(interval, 0, "1");
    EXPECT_DOUBLE_EQ(Interval(w), 1.0);
    VclTest::Click(w->OkButton, 5, 5);
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(GetOptionGroup(OG_PROGRAM)->GetDouble("Interval AS"), 1.0);

    // Off: "2" goes in before the "1" of "1,00".
    Switch(false);
    w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->ProgramPage->IntervalAS->Text(), "1,00");
    ClickTypeTab(w->ProgramPage->IntervalAS, 0, "2");
    EXPECT_DOUBLE_EQ(Interval(w), 21.0);
    w->CancelButtonClick(w);
    VclTest::ProcessMessages();

    // On again.
    Switch(true);
    w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->ProgramPage->IntervalAS->Text(), "1,00");
    ClickTypeTab(w->ProgramPage->IntervalAS, 0, "3");
    EXPECT_DOUBLE_EQ(Interval(w), 3.0);
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
