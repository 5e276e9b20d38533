// Two estimates open, a dialog opened on a page of the one in hand and
// ended by its OK or by Escape: that estimate's window is in front again
// and the next keys go into it, never into the other estimate, also once
// the window system has handed the main window its focus back.
#include <gtest/gtest.h>

#include "BankWalkFixture.h"

#include <filesystem>
#include <functional>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/pages/FMistnostiForm.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZJednotkyItem.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Testing.h"
#include "support/TestStrings.h"

namespace {

using vestora_test::Utf8;

class DialogFocusWalk : public bankwalk::MainWindowWalk {
protected:
    DialogFocusWalk() : MainWindowWalk("vestora_dialog_focus", 1100, 800) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        for (const char* name : {"a.pos", "b.pos"})
            std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_bytovy_dum.pos", dir / name);
        a = Open((dir / "a.pos").string());
        b = Open((dir / "b.pos").string());
    }

    // Opens the dialog with `open` and ends it, once it shows, by its button
    // captioned `ok` or by Escape; answers the dialog's caption.
    std::string RunDialog(const std::function<void()>& open, const char* ok, bool byEscape)
    {
        std::string caption;
        TTimer closer(nullptr);
        closer.SetInterval(20);
        closer.OnTimer = [&](TObject*) {
            TCustomForm* d = ModalDialog();
            if (!d)
                return;
            closer.SetEnabled(false);
            caption = Utf8(d->Caption());
            if (byEscape) {
                VclTest::PressKey(VK_ESCAPE);
                return;
            }
            for (int i = 0; i < d->ComponentCount(); ++i)
                if (auto* button = dynamic_cast<TKaButton*>(d->Components(i));
                    button && button->Visible() && button->Caption() == AnsiString(ok)) {
                    VclTest::Click(button, 5, 5);
                    return;
                }
            ADD_FAILURE() << "no button " << ok << " in " << caption;
            d->SetModalResult(mrCancel);
        };
        closer.SetEnabled(true);
        open();
        closer.SetEnabled(false);
        // Should the dialog still stand (Escape not taken), it is ended.
        if (TCustomForm* d = ModalDialog()) {
            ADD_FAILURE() << caption << " still open";
            d->SetModalResult(mrCancel);
            VclTest::ProcessMessages();
        }
        return caption;
    }

    // Where the next keys go, and which estimate is in front.
    void ExpectTheEstimateInHand(const std::string& what)
    {
        // The window system gives the main window its focus back once a
        // dialog has gone.
        VclTest::ShowAndActivate(main);
        VclTest::ProcessMessages();
        EXPECT_EQ(KalixBasedApplication->GetActiveDocument(), b) << what;
        EXPECT_EQ(main->ActiveMDIChild(), b->Window) << what;
        TWinControl* focused = VclTest::FocusedControl();
        ASSERT_NE(focused, nullptr) << what;
        EXPECT_EQ(GetParentForm(focused), b->Window) << what << ": the keys go to " << Utf8(focused->Name());
    }

    TKaReview* a = nullptr;
    TKaReview* b = nullptr;
};

TEST_F(DialogFocusWalk, AClosedDialogGivesTheKeysBackToTheEstimateItWasOpenedFrom)
{
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(KalixBasedApplication->GetActiveDocument(), b);
    struct Case {
        const char* what;
        const char* ok;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"Přehled jednotek, upravit údaje", "OK",
         [this] {
             auto* units = dynamic_cast<TFQZJednotky*>(ShowPage(b, "Přehled jednotek"));
             ASSERT_NE(units, nullptr);
             ClickSheetButton(units->KaSheet1, units->KaSheet1->Columns()->Count() - 1, 0);
         }},
        {"Stavba, Výčet místností", "Ok",
         [this] { ClickRoomsOfFloor(b, 0); }},
    };
    for (const Case& c : cases)
        for (const bool byEscape : {false, true}) {
            const std::string what = Utf8(c.what) + (byEscape ? ", Escape" : ", OK");
            SCOPED_TRACE(what);
            const std::string caption = RunDialog(c.open, c.ok, byEscape);
            EXPECT_FALSE(caption.empty()) << "no dialog opened";
            ExpectTheEstimateInHand(what + " (" + caption + ")");
        }
    shelltest::Screenshot(main, "dialog_focus_two_estimates");
}

}  // namespace
