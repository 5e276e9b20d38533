// Input through the X server's test extension on a desktop of the test's
// own (support/XSession.h): a click reaches the control under the pointer
// and gives it the focus, typed text (Czech letters too) and named keys
// reach it as characters and key messages, a click and keys held while a
// command ran reach the control clicked once it has ended, and the window
// manager's close box closes the window whose box it is.
#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <thread>
#include <chrono>

#include "VclTestUtil.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/QtBridge.h"
#include "platform/win/Codepage.h"
#include "support/MainFormHook.h"
#include "support/XSession.h"

namespace {

class XInputHarness : public VclFixture {
protected:
    void SetUp() override
    {
        VclFixture::SetUp();
        x = vestora_test::ThisProgramsSession();
        ASSERT_NE(x, nullptr) << vestora_test::XSessionMissing();
    }
    // The form shown and given the input focus by the window manager.
    void ShowAndWait(TCustomForm* f)
    {
        f->Show();
        QWidget* w = PeerWidget(f);
        ASSERT_NE(w, nullptr);
        vestora_test::XSession::Frame frame;
        ASSERT_TRUE(x->WaitFor([&] { return x->FrameOf(static_cast<unsigned long>(w->winId()), frame); }, Pump))
            << "the window manager never framed the window";
    }
    TPoint Middle(TControl* c) { return c->ClientToScreen(TPoint{c->Width() / 2, c->Height() / 2}); }
    static void Pump() { VclTest::ProcessMessages(); }
    void HeldClickAndKeysAfterAWaitWindow(bool elsewhere);
    // A form of two fields that take every key, shown and framed; the right
    // one takes the focus from its press (as the program's edits do).
    void ShowTwoFields(TTestForm*& f, TProbe*& left, TProbe*& right)
    {
        f = NewForm();
        left = Add<TProbe>(f, 10, 10, 120, 24);
        right = Add<TProbe>(f, 200, 10, 120, 24);
        left->DlgCode = right->DlgCode = DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        ASSERT_NO_FATAL_FAILURE(ShowAndWait(f));
        TProbe* r = right;
        right->OnMouseDown = [r](TObject*, TMouseButton, TShiftState, int, int) { r->SetFocus(); };
    }
    // The characters a control was given, in their order.
    static std::string Typed(const TProbe* p)
    {
        std::string text;
        for (const TMessage& m : p->Log)
            if (m.Msg == WM_CHAR && m.WParam >= 0x20)
                text += static_cast<char>(m.WParam);
        return text;
    }

    vestora_test::XSession* x = nullptr;
    unsigned long other = 0;
};

TEST_F(XInputHarness, AClickFocusesTheControlUnderThePointerAndKeysReachIt)
{
    TTestForm* f = nullptr;
    TProbe *left = nullptr, *right = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowTwoFields(f, left, right));
    const TPoint at = Middle(right);
    x->Click(at.x, at.y);
    ASSERT_TRUE(x->WaitFor([&] { return right->Count(WM_LBUTTONDOWN) > 0; }, Pump))
        << "the click never reached the control under the pointer";
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == right; }, Pump))
        << "the control under the pointer has no focus";
    EXPECT_EQ(left->Count(WM_LBUTTONDOWN), 0);
    right->Log.clear();
    ASSERT_TRUE(x->Type("Praha 2 – ČŘŽ ěščřžýáíé"));
    ASSERT_TRUE(x->Key("Escape"));
    ASSERT_TRUE(x->Key("shift+Tab"));
    ASSERT_TRUE(x->WaitFor([&] { return right->Count(WM_KEYDOWN) >= 2 && right->Last(WM_KEYDOWN)->WParam == VK_TAB; },
                           Pump));
    EXPECT_EQ(Cp1250ToUtf8(Typed(right)), Cp1250ToUtf8("Praha 2 – ČŘŽ ěščřžýáíé"));
    bool escape = false;
    for (const TMessage& m : right->Log)
        escape = escape || (m.Msg == WM_KEYDOWN && m.WParam == VK_ESCAPE);
    EXPECT_TRUE(escape);
    EXPECT_TRUE(left->Log.empty() || left->Count(WM_CHAR) == 0) << "keys reached a control nobody aimed at";
}

// The window manager holds a click on a window until it has looked at it
// (to raise or focus the window), then lets it through; keys given before
// pass it and go where the keyboard was. On a busy machine that look comes
// late: the session's click returns once the click is through, so that the
// keys typed after it reach the control clicked, not the one that had the
// focus (the window manager held back here for 300 ms).
TEST_F(XInputHarness, KeysTypedAfterAClickTheWindowManagerHeldBackReachTheControlClicked)
{
    TTestForm* f = nullptr;
    TProbe *left = nullptr, *right = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowTwoFields(f, left, right));
    const auto window = static_cast<unsigned long>(PeerWidget(f)->winId());
    left->SetFocus();
    ASSERT_TRUE(x->WaitFor([&] { return x->FocusWindow() == window && VclTest::FocusedControl() == left; }, Pump))
        << "the first field never had the keyboard";
    const TPoint at = Middle(right);
    ASSERT_TRUE(x->StopWindowManager());
    struct Continue {
        vestora_test::XSession* x;
        ~Continue() { x->ContinueWindowManager(); }
    } going{x};
    std::thread wake([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x->ContinueWindowManager();
    });
    x->Click(at.x, at.y);
    const bool typed = x->Type("42");
    // (Joined before an assertion can leave the test.)
    wake.join();
    ASSERT_TRUE(typed);
    ASSERT_TRUE(x->WaitFor([&] { return Typed(right).size() + Typed(left).size() >= 2; }, Pump))
        << "the keys reached no field";
    x->Settle(Pump, 100);
    EXPECT_EQ(Typed(right), "42") << "the field clicked";
    EXPECT_EQ(Typed(left), "") << "the field that had the focus before the click";
    EXPECT_EQ(VclTest::FocusedControl(), right);
}

// The toolkit's X plug-in takes a window for inactive a tenth of a second
// after a report that the keyboard left it, unless one that the keyboard
// came back follows. When the keyboard never left, none follows: the
// window stayed inactive (no focused field) with the keys still going to
// it. It is the active window again, its field focused, and what is typed
// reaches the field.
TEST_F(XInputHarness, AWindowThatKeptTheKeyboardStaysActiveAfterTheToolkitGaveItUp)
{
    TTestForm* f = NewForm();
    auto* field = Add<TProbe>(f, 10, 10, 120, 24);
    field->DlgCode = DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    ASSERT_NO_FATAL_FAILURE(ShowAndWait(f));
    QWidget* w = PeerWidget(f);
    const auto window = static_cast<unsigned long>(w->winId());
    ASSERT_TRUE(x->WaitFor([&] { return x->FocusWindow() == window && QApplication::activeWindow() == w; }, Pump))
        << "the window never had the keyboard";
    field->SetFocus();
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == field; }, Pump));

    ASSERT_TRUE(x->SendFocusOut(window));
    x->Settle(Pump, 600);
    EXPECT_EQ(x->FocusWindow(), window) << "the keyboard left the window";
    EXPECT_EQ(QApplication::activeWindow(), w) << "the window that has the keyboard is not the active one";
    EXPECT_EQ(VclTest::FocusedControl(), field) << "the window's field lost its focus";
    field->Log.clear();
    ASSERT_TRUE(x->Type("ok"));
    ASSERT_TRUE(x->WaitFor([&] { return field->Count(WM_CHAR) >= 2; }, Pump)) << "the keys never reached the field";
}

// A click into a field of one child window and keys typed after it, held
// while a command ran, reach that field when the command has ended, also
// when the command's wait window had the activation and went: the toolkit
// then has no window active, the click gave the field no focus and the keys
// went to the gone wait window.
// With `elsewhere` the valuer has gone to another program before the
// command ended: the keys still reach the field clicked, and the keyboard
// stays with the other program.
void XInputHarness::HeldClickAndKeysAfterAWaitWindow(bool elsewhere)
{
    TForm* main = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    vestora_test::ScopedHook mainForm = vestora_test::ScopedMainForm(main);
    main->SetBounds(0, 0, 820, 420);
    main->SetFormStyle(fsMDIForm);
    auto* client = new TMDIClient(main);
    client->SetParent(main);
    auto child = [&](const char* caption, int left) {
        TForm* f = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
        f->SetFormStyle(fsMDIChild);
        f->SetCaption(caption);
        f->SetBounds(left, 0, 380, 300);
        auto* field = Add<TProbe>(f, 20, 20, 160, 24);
        field->DlgCode = DLGC_WANTALLKEYS | DLGC_WANTCHARS;
        // (The program's edits take the focus from their press.)
        field->OnMouseDown = [field](TObject*, TMouseButton, TShiftState, int, int) { field->SetFocus(); };
        f->Show();
        VclTest::ProcessMessages();
        return std::make_pair(f, field);
    };
    auto [b, bField] = child("B", 400);
    auto [a, aField] = child("A", 0);
    ASSERT_NO_FATAL_FAILURE(ShowAndWait(main));
    client->Tile();
    VclTest::ProcessMessages();
    QWidget* mainPeer = PeerWidget(main);
    const auto mainWindow = static_cast<unsigned long>(mainPeer->winId());
    ASSERT_TRUE(x->WaitFor([&] { return x->FocusWindow() == mainWindow && QApplication::activeWindow() == mainPeer; },
                           Pump))
        << "the main window never had the keyboard";
    a->BringToFront();
    aField->SetFocus();
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == aField; }, Pump));
    ASSERT_EQ(client->ActiveChild(), a);
    aField->Log.clear();
    bField->Log.clear();
    TForm* wait = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    wait->SetBorderStyle(bsToolWindow);
    wait->SetBounds(300, 340, 200, 40);
    const int bells = x->BellsRung();
    {
        std::optional<vcl::TInputHeld> held;
        held.emplace();
        // The wait window comes up and takes the activation (the window
        // manager may give it the keyboard or not).
        wait->Show();
        VclTest::ProcessMessages();
        QApplication::setActiveWindow(PeerWidget(wait));
        // The valuer clicks the second child's field and types.
        QWidget* bPeer = bField->Peer();
        const QPoint at = bPeer->mapToGlobal(QPoint(bPeer->width() / 2, bPeer->height() / 2));
        ASSERT_EQ(QApplication::widgetAt(at), bPeer) << "the field is hidden";
        x->Click(at.x(), at.y());
        ASSERT_TRUE(x->Type("42"));
        ASSERT_TRUE(x->Key("Tab"));
        x->Settle(Pump, 300);
        EXPECT_EQ(bField->Count(WM_CHAR), 0) << "the keys were not held";
        if (elsewhere) {
            other = x->OpenOtherProgramsWindow();
            ASSERT_NE(other, 0ul);
            ASSERT_TRUE(x->WaitFor([&] { return x->FocusWindow() == other; }, Pump)) << "the other program never had the keyboard";
        }
        // The command ends: its wait window, still the active one, goes.
        QApplication::setActiveWindow(PeerWidget(wait));
        wait->Hide();
        held.reset();
    }
    x->Settle(Pump, 600);
    delete wait;
    if (elsewhere) {
        EXPECT_EQ(x->FocusWindow(), other) << "the program took the keyboard back from the other program";
        x->CloseOtherProgramsWindow(other);
    }
    EXPECT_EQ(Typed(bField), "42") << "the keys never reached the field clicked";
    EXPECT_EQ(aField->Count(WM_CHAR), 0) << "the keys went into the other child window";
    EXPECT_EQ(x->BellsRung(), bells) << "input was dropped";
    delete main;
    mainForm.Restore();
    VclTest::ProcessMessages();
}

TEST_F(XInputHarness, HeldClickAndKeysReachTheChildWindowClickedAfterAWaitWindowWent)
{
    HeldClickAndKeysAfterAWaitWindow(false);
}

TEST_F(XInputHarness, HeldKeysReachTheFieldClickedWhileAnotherProgramKeepsTheKeyboard)
{
    HeldClickAndKeysAfterAWaitWindow(true);
}

TEST_F(XInputHarness, TheWindowManagersCloseBoxClosesItsWindow)
{
    TTestForm* first = NewForm();
    TTestForm* second = NewForm();
    second->SetBounds(600, 300, 400, 300);
    int firstClosed = 0, secondClosed = 0;
    first->OnClose = [&](TObject*, TCloseAction& a) {
        ++firstClosed;
        a = caHide;
    };
    second->OnClose = [&](TObject*, TCloseAction& a) {
        ++secondClosed;
        a = caHide;
    };
    ASSERT_NO_FATAL_FAILURE(ShowAndWait(first));
    ASSERT_NO_FATAL_FAILURE(ShowAndWait(second));
    ASSERT_TRUE(x->PressCloseBox(static_cast<unsigned long>(PeerWidget(first)->winId())));
    ASSERT_TRUE(x->WaitFor([&] { return firstClosed > 0; }, Pump)) << "the close box closed nothing";
    x->Settle(Pump);
    EXPECT_EQ(firstClosed, 1);
    EXPECT_EQ(secondClosed, 0);
    EXPECT_FALSE(first->Visible());
    EXPECT_TRUE(second->Visible());
    const std::string screens = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
    std::filesystem::create_directories(screens);
    x->Screenshot(screens + "/x-input-harness.png");
}

}  // namespace
