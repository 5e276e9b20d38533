// Two reviews' object windows open, the house's annex dialog opened in the
// one in hand and ended by its close box (it has no OK) or by Escape: that
// window is in front
// again and the next keys go into it, never into the other review's window,
// also once the window system has handed the main window its focus back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FPristavbyFrame.h"
#include "frames/buildings/KindsFixture.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Testing.h"
#include "shell/FObjekt.h"

using kindstest::KindFrameTest;

namespace {

class DecreeDialogFocusTest : public KindFrameTest {
protected:
    void TearDown() override
    {
        // The first review's window, kept aside, goes as the fixture's own.
        if (otherWindow && KalixBasedApplication)
            KalixBasedApplication->DeleteWnd(otherWindow);
        delete otherWindow;
        otherWindow = nullptr;
        VclTest::ProcessMessages();
        otherReview.reset();
        KindFrameTest::TearDown();
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            VclTest::ProcessMessages();
    }
    // The dialog that stands modal now, or none.
    static TCustomForm* ModalDialog()
    {
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (TCustomForm* f = Screen->Forms(i); f->Visible() && f->FormState.Contains(fsModal))
                return f;
        return nullptr;
    }
    TFObjekt* otherWindow = nullptr;
    std::unique_ptr<TKaReview> otherReview;
};

TEST_F(DecreeDialogFocusTest, TheAnnexDialogGivesTheKeysBackToTheHouseItWasOpenedFrom)
{
    // The first review's house window, kept aside while the second opens.
    ASSERT_NE(Open<TFDomekFrame>("Domek ", 10), nullptr);
    otherWindow = window;
    otherReview = std::move(review);
    window = nullptr;
    TFDomekFrame* f = Open<TFDomekFrame>("Domek ", 10);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    f->PageControl1->SetActivePageIndex(0);
    Settle();
    ASSERT_NE(otherWindow, window);
    ASSERT_EQ(main->ActiveMDIChild(), window);

    TFPristavbyFrame* annexes = f->FPristavbyFrame1;
    f->KaScrollBox1->ScrollInView(annexes->KaCheckBox1);
    Settle();
    VclTest::Click(annexes->KaCheckBox1, 5, 5);
    Settle();
    ASSERT_TRUE(Input()->GetBool("Is pristavba"));

    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "close box");
        std::string caption;
        TTimer closer(nullptr);
        closer.SetInterval(20);
        closer.OnTimer = [&](TObject*) {
            TCustomForm* d = ModalDialog();
            if (!d)
                return;
            closer.SetEnabled(false);
            caption = d->Caption().c_str();
            if (byEscape) {
                VclTest::PressKey(VK_ESCAPE);
                return;
            }
            // The annex dialog has no button: its close box takes what was
            // typed, as its OK.
            for (int i = 0; i < d->ComponentCount(); ++i)
                if (auto* button = dynamic_cast<TKaButton*>(d->Components(i));
                    button && button->Visible() && button->Caption() == AnsiString("OK")) {
                    VclTest::Click(button, 5, 5);
                    return;
                }
            VclTest::CloseWindow(d);
        };
        closer.SetEnabled(true);
        // The button of the annex list's last row, clicked as the valuer
        // clicks it.
        TKaGrid* grid = annexes->KaGrid1;
        f->KaScrollBox1->ScrollInView(grid);
        Settle();
        const TRect cell = grid->CellRect(2, grid->RowCount() - 1);
        ASSERT_FALSE(cell.IsEmpty());
        VclTest::Click(grid, cell.left + 5, cell.top + 5);
        Settle();
        closer.SetEnabled(false);
        if (TCustomForm* d = ModalDialog()) {
            ADD_FAILURE() << caption << " still open";
            d->SetModalResult(mrCancel);
            Settle();
        }
        EXPECT_FALSE(caption.empty()) << "no dialog opened";

        // The window system gives the main window its focus back once a
        // dialog has gone.
        VclTest::ShowAndActivate(main);
        Settle();
        EXPECT_EQ(main->ActiveMDIChild(), window);
        TWinControl* focused = VclTest::FocusedControl();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(GetParentForm(focused), window) << "the keys go to " << focused->Name().c_str();
    }
}

}  // namespace
