// A bank estimate's title page in the main window on a desktop of the
// test's own, driven by keys given through the X server as a keyboard gives
// them: the menu keys over the refusal box of "Hash Id workflow", and Tab
// from the estimate's number into the orderer's block and back.
#include "QZPagesFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <filesystem>

#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaUiServices.h"
#include "platform/vcl/QtBridge.h"
#include "support/XKeyScript.h"
#include "support/XSession.h"

using qzpagestest::QZPages;
using vestora_test::Raw;

namespace {

class XKeys : public QZPages {
protected:
    void SetUp() override
    {
        QZPages::SetUp();
        x = vestora_test::ThisProgramsSession();
        ASSERT_NE(x, nullptr) << vestora_test::XSessionMissing();
        // The boxes are the real ones, on the screen.
        recording = SetMessageBoxUI(nullptr);
        sink = SetKaMessageSink(nullptr);
        InstallKalixUiServices();
        QWidget* top = PeerWidget(main);
        ASSERT_NE(top, nullptr);
        vestora_test::XSession::Frame frame;
        ASSERT_TRUE(x->WaitFor([&] { return x->FrameOf(static_cast<unsigned long>(top->winId()), frame); }, Pump))
            << "the window manager never framed the main window";
    }
    void TearDown() override
    {
        auto answer = vestora_test::XKeyScript::Start(x, {"boxes!"});
        x->WaitFor([&] { return answer->Done(); }, Pump, 10000);
        SetKaMessageSink(sink);
        SetMessageBoxUI(recording);
        QZPages::TearDown();
    }
    static void Pump() { VclTest::ProcessMessages(); }
    static bool BoxShown() { return vestora_test::XKeyScript::BoxShown(); }
    // The estimate's title page shown, and the field clicked as a mouse clicks it.
    TFQZTitulniStrana* TitlePage(TKaReview* review)
    {
        TFPosudekBar* w = Show(review);
        if (!w) return nullptr;
        w->SetBounds(0, 0, 1150, 820);
        x->Settle(Pump);
        return Title(w);
    }
    bool ClickInto(TWinControl* field)
    {
        const TPoint at = field->ClientToScreen(TPoint{8, field->Height() / 2});
        x->Click(at.x, at.y);
        return x->WaitFor([&] { return VclTest::FocusedControl() == field; }, Pump);
    }
    void Shot(const char* name)
    {
        const std::string screens = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
        std::filesystem::create_directories(screens);
        x->Screenshot(screens + "/" + name + ".png");
    }

    vestora_test::XSession* x = nullptr;
    TMessageBoxUI* recording = nullptr;
    IKaMessageSink* sink = nullptr;
};

// The walk that ended the program: the estimate's number typed, Tab, a
// workflow id the bank refuses, Tab (its box), then Alt+V, Up, Escape,
// Alt+V, F10, Escape. "Výstup" and "Nápověda" share the V: Alt+V opens one
// or the other, and no key ends the program; the number typed is stored.
TEST_F(XKeys, MenuKeysOverTheRefusalBoxNeverEndTheProgram)
{
    TKaReview* review = NewEstimate(101);
    TFQZTitulniStrana* page = TitlePage(review);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ClickInto(page->KaStringEdit16)) << "the estimate's number took no focus from a click";
    ASSERT_TRUE(x->Type("12/34/56"));
    ASSERT_TRUE(x->Key("Tab"));
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == page->KaStringEdit27; }, Pump))
        << "Tab did not go from the number to the workflow id";
    ASSERT_TRUE(x->Type("HASH1"));
    // Tab: the refusal box; then the menu keys while it is up and after it.
    auto keys = vestora_test::XKeyScript::Start(
        x, {"Tab", "box?", "alt+v", "Up", "Escape", "alt+v", "F10", "Escape", "boxes!"});
    ASSERT_TRUE(x->WaitFor([&] { return keys->Done(); }, Pump, 60000)) << "the keys never ended";
    EXPECT_TRUE(keys->Failed().empty()) << keys->Failed().front();
    x->Settle(Pump);
    Shot("x-keys-after-menu-keys");
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(Raw(review->GetReviewData()->GetString("Číslo odhadu")), "12/34/56");
    // The page still takes the keys: a click and a value typed are stored.
    ASSERT_TRUE(ClickInto(page->KaStringEdit16));
    ASSERT_TRUE(x->Key("ctrl+a"));
    ASSERT_TRUE(x->Type("12/34/57"));
    ASSERT_TRUE(x->Key("shift+Tab"));
    ASSERT_TRUE(x->WaitFor(
        [&] { return Raw(review->GetReviewData()->GetString("Číslo odhadu")) == "12/34/57"; }, Pump));
}

// Tab from the estimate's number reaches the orderer's block beside it (the
// first field of the panel after the subject's), what is typed there is
// stored, and Shift+Tab walks back to the number.
TEST_F(XKeys, TabGoesFromTheNumberIntoTheOrderersBlockAndShiftTabBack)
{
    TKaReview* review = NewEstimate(101);
    TFQZTitulniStrana* page = TitlePage(review);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ClickInto(page->KaStringEdit16));
    int presses = 0;
    while (presses < 6 && !page->KaPanel3->ContainsControl(VclTest::FocusedControl())) {
        ASSERT_TRUE(x->Key("Tab"));
        ++presses;
        x->Settle(Pump);
        ASSERT_FALSE(BoxShown()) << "a box after Tab " << presses;
    }
    ASSERT_TRUE(page->KaPanel3->ContainsControl(VclTest::FocusedControl()))
        << "six Tabs from the number never reached the orderer's block";
    ASSERT_TRUE(x->Type("Ing."));
    ASSERT_TRUE(x->Key("Tab"));
    ASSERT_TRUE(x->Type("Jana"));
    ASSERT_TRUE(x->Key("Tab"));
    ASSERT_TRUE(x->WaitFor(
        [&] { return Raw(review->GetReviewData()->GetString("Objednatel.Jmeno")) == "Jana"; }, Pump));
    EXPECT_EQ(Raw(review->GetReviewData()->GetString("Objednatel.Titul pred")), "Ing.");
    Shot("x-keys-orderer");
    for (int i = 0; i < presses + 2; ++i) {
        ASSERT_TRUE(x->Key("shift+Tab"));
        x->Settle(Pump);
    }
    EXPECT_EQ(VclTest::FocusedControl(), page->KaStringEdit16);
}

}  // namespace
