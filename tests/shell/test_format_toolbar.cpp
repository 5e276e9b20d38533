// The formatting tool bar: zoom box, colour and border buttons with their
// picker, style box.
#include <QTimer>

#include "Kalix/controls/KaButton.h"
#include "Kalix/richtext/KaFormatDialog.h"
#include "Kalix/richtext/KaRichText.h"
#include "Kalix/richtext/KaTableDialog.h"
#include "platform/richedit/RichDocument.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/ExtCtrls.h"
#include "shell/EditingCommands.h"
#include "shell/FTextEditor.h"
#include "shell/FormatToolBar.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ShellComboBox.h"
#include "shell/ShellToolButton.h"
#include "tests/shell/ShellFixture.h"
#include "support/ScopedHook.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;
using vestora_test::Utf8;

namespace {

// RunToolWin is the function that runs the picker. Tests put lambdas there that click a choice
// button and return the window's result, so no picker waits for a user.
class FormatToolBarTest : public ShellFixture {
protected:
    // The choices are shared by the whole program; without fresh ones a colour picked in one test
    // would be the starting choice of the next.
    void SetUp() override
    {
        ShellFixture::SetUp();
        FormatChoices() = TFormatChoices();
        saved = RunToolWin;
    }
    // Tests leave their own lambdas in RunToolWin, so the function saved in SetUp is put back
    // before the base class closes the shell.
    void TearDown() override
    {
        beforeModal.Restore();
        RunToolWin = saved;
        ShellFixture::TearDown();
    }
    // Gives null when no document became active or its window is not a text editor; callers assert
    // on it before they use Ed, which checks nothing.
    TFTextEditor* NewTextWindow()
    {
        ShellMemoryOptions().SetBool("Program", "Required name", false);
        main->BNewDoc->Click();
        TKaDocument* d = KalixBasedApplication->GetActiveDocument();
        auto* w = d ? dynamic_cast<TFTextEditor*>(d->Window) : nullptr;
        if (w) {
            // The main window is activated before the editor takes the focus, and the pending
            // messages are handled so that the tools have settled when the caller uses them.
            VclTest::ShowAndActivate(main);
            w->FTextEditorFrame1->KaRichText1->SetFocus();
            VclTest::ProcessMessages();
        }
        return w;
    }
    static richedit::TWPRichText* Ed(TFTextEditor* w) { return w->FTextEditorFrame1->KaRichText1->Editor(); }
    std::function<int(TToolWin*)> saved;
    vestora_test::ScopedHook beforeModal;
};

TEST_F(FormatToolBarTest, ZoomFromTheListAndFromEnter)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    main->ComboBox1->Choose(6);  // "  90 %"
    EXPECT_EQ(Ed(w)->Zooming(), 90);
    // The limits differ in effect: "10 %" brings a message but is still applied as 10, while "900
    // %" brings one and ends at 500. A text without a number gives 100 and no message.
    struct Case {
        const char* text;
        int zoom;
        const char* message;
    } cases[] = {
        {"  80 %", 80, nullptr},
        {"150 %", 150, nullptr},
        {"abc", 100, nullptr},
        {"10 %", 10, "Měřítko může být nejméně 20%."},
        {"900 %", 500, "Měřítko může být nejvíce 500%."},  // the editor's largest zoom
    };
    for (const Case& c : cases) {
        // The list is replaced by the one text and that item selected, so the box holds just what
        // the case would have typed.
        main->ComboBox1->Items = {c.text};
        main->ComboBox1->SetItemIndex(0);
        // Emptied for each case, so that the count of 1 below belongs to this text alone.
        boxes.boxes.clear();
        char key = '\r';
        main->ComboBox1->OnKeyPress(main->ComboBox1, key);
        EXPECT_EQ(Ed(w)->Zooming(), c.zoom) << c.text;
        if (c.message) {
            ASSERT_EQ(boxes.boxes.size(), 1u) << c.text;
            EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()), c.message);
            EXPECT_EQ(std::string(boxes.boxes[0].Caption.c_str()), "Upozornění");
        } else {
            EXPECT_TRUE(boxes.boxes.empty()) << c.text;
        }
    }
    // Without a rich text the message still comes, nothing is zoomed.
    TFMainWindow::DisableRichTextTools(main, w->FTextEditorFrame1->KaRichText1);
    main->ComboBox1->Items = {"5 %"};
    main->ComboBox1->SetItemIndex(0);
    boxes.boxes.clear();
    ZoomBoxEnter(main);
    // The 500 was left by the last case of the loop, "900 %"; had "5 %" reached the editor, the
    // zoom would differ.
    EXPECT_EQ(Ed(w)->Zooming(), 500);
    EXPECT_TRUE(boxes.Has("nejméně 20%"));
}

TEST_F(FormatToolBarTest, FontColourPickedAndAppliedAgain)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    Ed(w)->InsertTextAtCP("cerna modra");
    // The selection is a start and a length: 0 and 5 cover "cerna", and 6 and 5 further down cover
    // "modra". Positions 1 and 7, read back below, lie inside these words.
    Ed(w)->SetSelection(0, 5);
    int mode = -1;
    // The window arrives already prepared, so the visible panel tells which kind of picker was
    // asked for: 3 stands for borders, 0 for colours.
    RunToolWin = [&](TToolWin* t) {
        mode = t->BorderPanel->Visible() ? 3 : 0;
        t->ChoiceButton(9)->Click();
        Screenshot(t, "format_picker_colours");
        return t->ModalResult();
    };
    DropDownPicker(main, 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(FormatChoices().FontColor, 9);
    // A reference to the live document, so the checks after the later click read its new state. An
    // attribute holds a colour's number in the document, which NrToColor turns into the colour to
    // compare.
    const richedit::TRichDocument& d = Ed(w)->Document();
    EXPECT_EQ(d.NrToColor(d.GetAttr(1).color), PaletteColor(9));
    // A plain click applies colour 9 to a new selection.
    Ed(w)->SetSelection(6, 5);
    main->BFontColor->Click();
    EXPECT_EQ(d.NrToColor(d.GetAttr(7).color), PaletteColor(9));
    // Closed without a choice: nothing changes.
    RunToolWin = [](TToolWin*) { return 2; };
    DropDownPicker(main, 0);
    EXPECT_EQ(FormatChoices().FontColor, 9);
}

TEST_F(FormatToolBarTest, HighlightParagraphColourAndBorders)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    Ed(w)->InsertTextAtCP("odstavec");
    Ed(w)->SetSelection(0, 3);
    RunToolWin = [](TToolWin* t) {
        t->ChoiceButton(6)->Click();
        return t->ModalResult();
    };
    DropDownPicker(main, 2);
    // The kept number depends on the picker as well as on the button. Button 6 is kept as 36 for
    // the highlight and as 21 for the paragraph below, yet both give palette colour 6.
    EXPECT_EQ(FormatChoices().Highlight, 36);
    const richedit::TRichDocument& d = Ed(w)->Document();
    EXPECT_EQ(d.NrToColor(d.GetAttr(1).bgColor), PaletteColor(6));
    // RunToolWin still holds the lambda from above, so button 6 is clicked again, now for the
    // paragraph's colour.
    DropDownPicker(main, 1);
    EXPECT_EQ(FormatChoices().ParColor, 21);
    EXPECT_EQ(d.NrToColor(d.Par(0).fmt.color), PaletteColor(6));

    // Borders: "all" then a click on another cell.
    Ed(w)->SetCPPosition(static_cast<uint32_t>(Ed(w)->PlainText().size()));
    // The caret went to the end of the text first, so the table is created in a new paragraph and
    // "odstavec" stays outside it.
    Ed(w)->InputParagraph();
    // The table dialog's proposal taken with OK.
    beforeModal = vestora_test::ScopedHook(TKaCustomDlg::BeforeModal, [](TKaForm* f) {
        QTimer::singleShot(0, [f] {
            if (auto* t = dynamic_cast<TFTableDlg*>(f))
                t->KaButton1->Click();
            if (f->ModalResult() == mrNone)
                f->SetModalResult(mrCancel);
        });
    });
    main->TableCreate->Click();
    // Taken out at once, so that no later dialog of this test is answered by it.
    TKaCustomDlg::BeforeModal = nullptr;
    // The main window is active again once the dialog is closed.
    VclTest::ShowAndActivate(main);
    w->FTextEditorFrame1->KaRichText1->SetFocus();
    VclTest::ProcessMessages();
    // The checks below read cell borders, which mean something only when the caret stands in a
    // table.
    ASSERT_TRUE(Ed(w)->InTable());
    RunToolWin = [](TToolWin* t) {
        Screenshot(t, "format_picker_borders");
        t->ChoiceButton(49)->Click();
        return t->ModalResult();
    };
    DropDownPicker(main, 3);
    EXPECT_EQ(FormatChoices().Outline, 49);
    const int par = Ed(w)->GetCPPar();
    EXPECT_TRUE(d.Par(static_cast<size_t>(par)).cell.def.border.flags & richedit::brdLeft);
    // One position further should be the next cell. The assertion on the paragraph makes sure of
    // it; otherwise the border set in the first cell would pass for the second one's.
    Ed(w)->SetCPPosition(Ed(w)->GetCPPosition() + 1);
    const int next = Ed(w)->GetCPPar();
    ASSERT_NE(next, par);
    // No picker opens here: the plain click applies the kept choice 49 to the cell that now has
    // the caret.
    main->BOutline->Click();
    EXPECT_TRUE(d.Par(static_cast<size_t>(next)).cell.def.border.flags & richedit::brdBottom);
    // "none" clears them.
    RunToolWin = [](TToolWin* t) {
        t->ChoiceButton(50)->Click();
        return t->ModalResult();
    };
    DropDownPicker(main, 3);
    // Only the cell with the caret is checked; the test says nothing about the first one's
    // borders.
    EXPECT_EQ(d.Par(static_cast<size_t>(next)).cell.def.border.flags, 0);
}

TEST_F(FormatToolBarTest, PickerModes)
{
    // One window is prepared for all the modes in turn, so each Prepare must also undo the panel
    // and the width of the one before.
    TToolWin t(nullptr);
    struct Case {
        int mode;
        const char* caption;
        bool colours;
    } cases[] = {{0, "Barva písma", true}, {1, "Barva odstavce", true}, {2, "Barva zvýraznění", true},
                 {3, "Obrysy", false}};
    for (const Case& c : cases) {
        t.Prepare(c.mode, main->BFontColor);
        EXPECT_EQ(std::string(t.Caption().c_str()), c.caption);
        EXPECT_EQ(t.ColorPanel->Visible(), c.colours);
        EXPECT_EQ(t.BorderPanel->Visible(), !c.colours);
        EXPECT_EQ(t.ClientWidth(), c.colours ? 132 : 81);
    }
    // Mode 9 is none of the four. As mode 3 was prepared last, "Obrysy" here may be a caption kept
    // or one set again.
    t.Prepare(9, nullptr);
    EXPECT_EQ(std::string(t.Caption().c_str()), "Obrysy");
}

}  // namespace


namespace {

// The tools follow the active window: the last document closed with its
// window's close button, no tool of its text (undo, redo, paste, the
// colours) stays enabled, as "Uložit" does not; a document opened again
// brings them back.
TEST_F(FormatToolBarTest, ClosingTheLastDocumentDisablesItsTools)
{
    // The names go with the tools by index and serve only the failure messages.
    TShellToolButton* tools[] = {main->BUndo, main->BRedo, main->BPaste, main->BFontColor, main->BParColor};
    const char* names[] = {"Zpět", "Znovu", "Vložit", "Barva písma", "Barva odstavce"};
    // The second round shows that a new document enables the tools again after the first round
    // disabled them all.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TFTextEditor* w = NewTextWindow();
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(tools[i]->Enabled()) << names[i];
        // Asserted while the document is open, since a tool that was disabled all along would make
        // the checks after the closing pass for nothing.
        ASSERT_TRUE(main->BSave->Enabled);
        ASSERT_TRUE(main->MUndo->Enabled);
        ASSERT_TRUE(main->MPaste->Enabled);
        // A new text is not saved: closing asks, and "Ne" drops it (a save
        // dialog, should one come, is cancelled).
        boxes.boxes.clear();
        // The answer is set before the window closes, as the question comes during CloseWindow.
        boxes.answers = {KaBox::IdNo};
        vestora_test::ScopedHook cancelSave(SetFileDialogHandler, [](TOpenDialog*) { return false; });
        VclTest::CloseWindow(w);
        VclTest::ProcessMessages();
        cancelSave.Restore();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(Utf8(boxes.boxes[0].Text).find(Utf8("chcete jej před zavřením okna uložit?")), std::string::npos);
        // With another document still open the tools could rightly stay enabled, so the count must
        // be 0 before they are checked.
        ASSERT_EQ(DocumentCount(), 0);
        EXPECT_FALSE(main->BSave->Enabled);
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE(tools[i]->Enabled()) << names[i];
        EXPECT_FALSE(main->MUndo->Enabled);
        EXPECT_FALSE(main->MPaste->Enabled);
    }
}

}  // namespace
