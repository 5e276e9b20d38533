// The main window's child windows as a user meets them: a maximised window
// that closes leaves the others maximised and inside the client, and the
// output commands follow the active document whichever way it became active
// (opened, handed over by a second start, uncovered by a closing window).
#include <QApplication>
#include <QMdiSubWindow>

#include "Kalix/controls/KaForm.h"
#include "ShellFixture.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/FormIcon.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/QtBridge.h"
#include "shell/FPosudek.h"
#include "shell/ShellToolButton.h"
#include "shell/SingleInstance.h"
#include "shell/XmlOutput.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

class WindowHandlingTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallXmlOutput(main);
        // "Odeslat na Vuvivir" is wired by the bank's e-filing module; here
        // a handler that does nothing stands for it.
        main->InstallCommand(main->ExportdoXML1, nullptr, [](TObject*) {});
        ShellMemoryOptions().SetBool("Program", "Required name", false);
    }
    // The window system's word of the activation of the wait window, come
    // after the window was already hidden again (as it comes on a busy X
    // display after a file is loaded).
    void LateActivationOfTheWaitWindow()
    {
        VclTest::ProcessMessages();
        for (int i = 0; i < Screen->FormCount(); ++i) {
            TCustomForm* f = Screen->Forms(i);
            if (f->Caption() == "Zpráva programu Vestora" && !f->Visible() && PeerWidget(f))
                QApplication::setActiveWindow(PeerWidget(f));
        }
        VclTest::ProcessMessages();
    }
    // "Výstup do RTF/PDF", "Otevřít externě", "Prohlédnout/Upravit odhad"
    // (Shift+F9, Ctrl+F9), "Odeslat na Vuvivir" and their tool buttons: on
    // or off together, and the state of each.
    std::string OutputCommands() const
    {
        std::string s;
        for (TMenuItem* i : {main->MRTF, main->MPDF, main->MWord, main->MPreview, main->MEdit, main->ExportdoXML1})
            s += i->Enabled ? '1' : '0';
        s += ' ';
        for (TShellToolButton* b : {main->BPreview, main->BEdit, main->BWord})
            s += b->Enabled() ? '1' : '0';
        return s;
    }
    QWidget* FrameOf(TCustomForm* f) const { return MDIFrameOf(PeerWidget(f)); }
};

// A registered child window of a review, as the protocol editor is: an MDI
// child the review's window closes with.
class TChildEditor : public TKaForm {
public:
    explicit TChildEditor(TComponent* owner) : TKaForm(owner)
    {
        SetCaption("Protokol o stavu stavby");
        SetFormStyle(fsMDIChild);
        SetBounds(0, 0, 1022, 744);
    }
};

TEST_F(WindowHandlingTest, OutputCommandsFollowTheActiveDocumentHoweverItBecameActive)
{
    const TKaString estimate = WriteReviewFile("odhad.pos", GetReviewTypeQuorvia());
    const TKaString text = folder->File("text.rtf");
    const char* const reviewActive = "111111 111";
    const char* const noReview = "000000 000";
    struct Case {
        const char* way;
        std::function<void()> act;
        const char* expected;
    } cases[] = {
        {"Otevřít (F3) of an estimate",
         [&] {
             AnswerFileDialog(estimate, 1);
             ASSERT_TRUE(main->BOpen->Enabled);
             main->BOpen->Click();
             LateActivationOfTheWaitWindow();
         },
         reviewActive},
        {"Otevřít (F3) of a text document",
         [&] {
             AnswerFileDialog(text, 2);
             main->BOpen->Click();
             LateActivationOfTheWaitWindow();
         },
         noReview},
        {"a second start hands the estimate over while another program is active",
         [&] {
             QApplication::setActiveWindow(nullptr);
             OpenMessageHandler(TKaString("\"") + estimate + "\"");
             LateActivationOfTheWaitWindow();
         },
         reviewActive},
        {"the child window of the estimate closes with its close box",
         [&] {
             main->BNewQZ->Click();
             TKaForm* review = KalixBasedApplication->GetActiveWindow();
             ASSERT_NE(dynamic_cast<TFPosudek*>(review), nullptr);
             auto* editor = CreateComponent<TChildEditor>(static_cast<TComponent*>(Application));
             KalixBasedApplication->InsertChildWnd(editor, review);
             editor->Show();
             VclTest::ProcessMessages();
             ASSERT_EQ(OutputCommands(), noReview) << "the editor is active";
             ASSERT_NE(FrameOf(editor), nullptr);
             FrameOf(editor)->close();
             VclTest::ProcessMessages();
         },
         reviewActive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Every way starts from a text window in front.
        AnswerFileDialog(folder->File("jiny.rtf"), 2);
        main->BOpen->Click();
        VclTest::ProcessMessages();
        ASSERT_EQ(OutputCommands(), noReview);
        c.act();
        EXPECT_EQ(OutputCommands(), c.expected);
        TKaForm* active = KalixBasedApplication->GetActiveWindow();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(main->MDIClient->ActiveChild(), active);
        EXPECT_EQ(main->MDIClient->TopChild(), active);
    }
}

// Windows open maximised, as the estimate and text windows do; closing the
// one in front leaves the next one maximised, and a window restored by the
// user comes back inside the client.
TEST_F(WindowHandlingTest, ClosingTheMaximisedWindowKeepsTheOthersMaximisedInsideTheClient)
{
    main->BNewQZ->Click();
    TKaForm* first = KalixBasedApplication->GetActiveWindow();
    auto* editor = CreateComponent<TChildEditor>(static_cast<TComponent*>(Application));
    KalixBasedApplication->InsertChildWnd(editor, first);
    editor->Show();
    main->BNewQZ->Click();
    TKaForm* second = KalixBasedApplication->GetActiveWindow();
    AnswerFileDialog(folder->File("text.rtf"), 2);
    main->BOpen->Click();
    TKaForm* textWindow = KalixBasedApplication->GetActiveWindow();
    VclTest::ProcessMessages();
    TMDIClient* client = main->MDIClient;
    ASSERT_EQ(client->ChildCount(), 4);
    const TRect area = client->ChildArea();
    ASSERT_GT(area.Width(), 500);
    auto inside = [&](TCustomForm* f) {
        const TRect r = client->ChildFrameRect(f);
        return r.left >= 0 && r.top >= 0 && r.right <= area.right && r.bottom <= area.bottom;
    };
    ASSERT_TRUE(FrameOf(textWindow)->isMaximized());
    // Closed with their close boxes, one after another.
    for (TCustomForm* closing : {static_cast<TCustomForm*>(textWindow), static_cast<TCustomForm*>(second),
                                 static_cast<TCustomForm*>(editor)}) {
        const std::string name = closing->Caption().c_str();
        SCOPED_TRACE(name);
        FrameOf(closing)->close();
        VclTest::ProcessMessages();
        TCustomForm* next = client->ActiveChild();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(client->TopChild(), next);
        EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), next);
        EXPECT_TRUE(FrameOf(next)->isMaximized()) << next->Caption().c_str();
        const TRect r = client->ChildFrameRect(next);
        EXPECT_EQ(r.Width(), area.Width());
        EXPECT_EQ(r.Height(), area.Height());
        for (int i = 0; i < client->ChildCount(); ++i)
            EXPECT_TRUE(inside(client->Children(i))) << client->Children(i)->Caption().c_str();
    }
    ASSERT_EQ(client->ChildCount(), 1);
    EXPECT_EQ(client->ActiveChild(), first);
    // Restored by the user: inside the client, the close box in reach.
    static_cast<QMdiSubWindow*>(FrameOf(first))->showNormal();
    VclTest::ProcessMessages();
    EXPECT_FALSE(FrameOf(first)->isMaximized());
    EXPECT_TRUE(inside(first));
    Screenshot(main, "main_window_restored_after_closing");
}

// The title bar of every child window shows the program's icon (the house on
// a coin of Graphics/Vestora.ico), not the toolkit's; a window whose kind has
// an icon of its own keeps it.
TEST_F(WindowHandlingTest, ChildWindowsShowTheProgramsIcon)
{
    ASSERT_TRUE(SetProgramIcon(AnsiString(VESTORA_PROGRAM_DIR "/Graphics/Vestora.ico")));
    main->BNewQZ->Click();
    TKaForm* estimate = KalixBasedApplication->GetActiveWindow();
    AnswerFileDialog(folder->File("text.rtf"), 2);
    main->BOpen->Click();
    TKaForm* textWindow = KalixBasedApplication->GetActiveWindow();
    auto* own = CreateComponent<TChildEditor>(static_cast<TComponent*>(Application));
    TBitmap red;
    red.SetSize(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 16, 16));
    SetFormIcon(own, red);
    own->Show();
    VclTest::ProcessMessages();
    struct Case {
        const char* window;
        TCustomForm* form;
        QColor door;
    } cases[] = {{"estimate", estimate, QColor(60, 110, 190)},
                 {"text document", textWindow, QColor(60, 110, 190)},
                 {"a window with its own icon", own, QColor(255, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_NE(c.form, nullptr);
        QWidget* frame = FrameOf(c.form);
        ASSERT_NE(frame, nullptr);
        const QImage shown = frame->windowIcon().pixmap(QSize(32, 32)).toImage();
        ASSERT_FALSE(shown.isNull());
        // The door, at (16, 22) of the 32 x 32 picture.
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() * 11 / 16), c.door);
    }
    Screenshot(main, "main_window_child_icons");
    delete own;
}

}  // namespace
