// The main window's editing commands on the active rich text of a text
// document window.
#include <fstream>
#include <iterator>

#include <QTimer>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/richtext/KaBordersDialog.h"
#include "Kalix/richtext/KaFormatDialog.h"
#include "Kalix/richtext/KaPageSetupDialog.h"
#include "Kalix/richtext/KaParagraphDialog.h"
#include "Kalix/richtext/KaRichText.h"
#include "Kalix/richtext/KaStylesDialog.h"
#include "Kalix/richtext/KaTableDialog.h"
#include "Kalix/richtext/KaTabsDialog.h"
#include "Kalix/richtext/Kastylecollection.h"
#include "platform/richedit/WPDialogs.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/Menus.h"
#include "shell/EditingCommands.h"
#include "shell/FTextEditor.h"
#include "shell/KaTextDocument.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ShellServices.h"
#include "shell/ZasobnikTextu.h"
#include "tests/shell/ShellFixture.h"
#include "support/ScopedHook.h"

using shelltest::Native;
using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// Clicks the main window's menu commands and compares the text, tables and formats of the active
// rich text before and after. The editor's own dialogs, such as find and font, are replaced by a
// recorder of their kinds, while the format dialogs really open and are operated by a driver
// hooked in just before they turn modal. Commands act on the rich text that has the focus, so a
// test opens a text window first and focuses it again after a dialog has closed. The replaced
// dialog function is global and is put back after each test.
class EditingCommandsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetSpelling();
        saved = RunEditorDialog;
        // Returning true without showing anything lets the command finish at once, and the
        // recorded kinds show which dialogs were asked for and in what order.
        RunEditorDialog = [this](int kind, richedit::TWPRichText*) {
            dialogs.push_back(kind);
            return true;
        };
    }
    void TearDown() override
    {
        // The hook and the replaced dialog function both capture this fixture, so both are taken
        // back before it goes away.
        beforeModal.Restore();
        RunEditorDialog = saved;
        ResetSpelling();
        ShellFixture::TearDown();
    }
    TKaDocument* Active() const { return KalixBasedApplication->GetActiveDocument(); }
    // Returns null when no document became active or its window is no text editor, so callers
    // assert on the result before using it. A window that is found gets the focus too, which makes
    // its rich text the target of the commands.
    TFTextEditor* NewTextWindow()
    {
        ShellMemoryOptions().SetBool("Program", "Required name", false);
        main->BNewDoc->Click();
        auto* w = Active() ? dynamic_cast<TFTextEditor*>(Active()->Window) : nullptr;
        if (w)
            Focus(w);
        return w;
    }
    void Focus(TFTextEditor* w)
    {
        // The main window is activated before the focus is set, because a closed dialog can leave
        // another window active.
        VclTest::ShowAndActivate(main);
        w->FTextEditorFrame1->KaRichText1->SetFocus();
        VclTest::ProcessMessages();
    }
    static richedit::TWPRichText* Ed(TFTextEditor* w) { return w->FTextEditorFrame1->KaRichText1->Editor(); }
    // Writes the same picture whatever the file is called, so a test can vary the extension alone.
    // Each row takes 2 x 3 = 6 bytes, padded to 8; two rows make 16 and, with 54 bytes of headers,
    // the file has 70.
    void WriteBmp(const TKaString& path)
    {
        // 2 x 2 pixels, 24 bits, rows padded to 4 bytes.
        const unsigned char bmp[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
                                     0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,
                                     0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255,
                                     0, 0};
        std::ofstream out(Native(path), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    }
    // The next format dialogs shown run `drive` once on screen; one the
    // driver leaves open is cancelled, so a failing test never hangs.
    void Drive(std::function<void(TKaDlgForm*)> drive)
    {
        // The hook stays in place until it is replaced or restored, so it also meets dialogs
        // opened from within a dialog. Each of them is counted and gets its own run of the driver.
        beforeModal = vestora_test::ScopedHook(TKaCustomDlg::BeforeModal, [this, drive](TKaForm* f) {
            ++formatDialogs;
            auto* form = dynamic_cast<TKaDlgForm*>(f);
            // The hook runs before the dialog's modal loop, when clicks would come too early. The
            // zero timer puts the driver off until that loop processes events. The driver is
            // captured by value, as the hook has returned by then.
            QTimer::singleShot(0, [form, drive] {
                VclTest::ShowAndActivate(form);
                VclTest::ProcessMessages();
                drive(form);
                VclTest::ProcessMessages();
                // mrNone means that the driver did not close the dialog; without this cancel the
                // modal loop would never return to the test.
                if (form->ModalResult() == mrNone)
                    form->SetModalResult(mrCancel);
            });
        });
    }
    static void TypeInto(TKaMainEdit* c, const AnsiString& text)
    {
        c->SetText(text);
        c->SetData(nullptr, sopWrite);
        VclTest::ProcessMessages();
    }
    static void ClickOn(TControl* c)
    {
        VclTest::Click(c, c->Width() / 2, c->Height() / 2);
        VclTest::ProcessMessages();
    }
    static void Choose(TKaSimpleComboBox* c, int index)
    {
        c->SelectItem(index);
        VclTest::ProcessMessages();
    }
    // The table dialog answered with its proposal (OK).
    void AcceptTable()
    {
        // Only a table dialog is confirmed. Any other one is left alone by this driver and so ends
        // cancelled.
        Drive([](TKaDlgForm* f) {
            if (auto* t = dynamic_cast<TFTableDlg*>(f))
                ClickOn(t->KaButton1);
        });
    }
    std::function<bool(int, richedit::TWPRichText*)> saved;
    std::vector<int> dialogs;
    int formatDialogs = 0;
    // Assigned anew by each Drive call, so only the latest driver is in force.
    vestora_test::ScopedHook beforeModal;
};

TEST_F(EditingCommandsTest, CommandsActOnTheActiveRichTextOnly)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(EditingTarget(), w->FTextEditorFrame1->KaRichText1);

    // Tables: "Vytvořit tabulku" asks for the new table's shape.
    AcceptTable();
    main->TableCreate->Click();
    ASSERT_TRUE(Ed(w)->InTable());
    EXPECT_EQ(formatDialogs, 1);
    // The main window is active again once the dialog is closed.
    Focus(w);
    // The shape is read from the table instead of being assumed, so the checks below hold whatever
    // size the dialog proposes.
    const int rows = Ed(w)->GetTableRowCount();
    const int cols = Ed(w)->GetTableColCount();
    main->TableInsertRow->Click();
    EXPECT_EQ(Ed(w)->GetTableRowCount(), rows + 1);
    main->TableInsertColumn->Click();
    EXPECT_EQ(Ed(w)->GetTableColCount(), cols + 1);
    main->TableDeleteColumn->Click();
    EXPECT_EQ(Ed(w)->GetTableColCount(), cols);
    main->TableDeleteRow->Click();
    EXPECT_EQ(Ed(w)->GetTableRowCount(), rows);
    main->TableSelectRow->Click();
    EXPECT_FALSE(Ed(w)->SelectionEmpty());

    // Dialogs.
    main->MFind->Click();
    main->MReplace->Click();
    main->Font->Click();
    main->Symbol1->Click();
    main->Numbering->Click();
    // The exact order is compared, so a command that asked for two dialogs or for the wrong one
    // would show here.
    EXPECT_EQ(dialogs, (std::vector<int>{richedit::wpdFind, richedit::wpdReplace, richedit::wpdFont,
                                         richedit::wpdSymbol, richedit::wpdBullets}));

    // Undo takes back the editor's last step.
    const std::string before = Ed(w)->RtfText();
    // Putting the caret at the start drops the row selection left by the select command, and the
    // caret is still inside the table, so a row can be inserted.
    Ed(w)->SetCPPosition(0);
    main->TableInsertRow->Click();
    ASSERT_NE(Ed(w)->RtfText(), before);
    main->MUndo->Click();
    // One undo takes back the whole inserted row, from rows + 1 to rows, and one redo brings it
    // back.
    EXPECT_EQ(Ed(w)->GetTableRowCount(), rows);
    main->MRedo->Click();
    EXPECT_EQ(Ed(w)->GetTableRowCount(), rows + 1);

    // Without a rich text every command does nothing.
    TFMainWindow::DisableRichTextTools(main, w->FTextEditorFrame1->KaRichText1);
    ASSERT_EQ(EditingTarget(), nullptr);
    dialogs.clear();
    formatDialogs = 0;
    const std::string now = Ed(w)->RtfText();
    // The handlers are called directly, so each has to cope with the missing target itself,
    // whether or not its menu item is enabled. Items without a handler are passed over.
    for (TMenuItem* item : {main->Paragraph, main->Page, main->Borders, main->Tabelators, main->EditStyle,
                            main->TableCreate, main->TableInsertRow, main->TableDeleteRow, main->TableInsertColumn,
                            main->TableDeleteColumn, main->TableSplitCells, main->TableCombineCells, main->MUndo,
                            main->MRedo, main->MFind, main->MFindNext, main->MReplace, main->Font, main->Symbol1,
                            main->Numbering, main->InsertPic})
        if (item->OnClick)
            item->OnClick(item);
    EXPECT_EQ(Ed(w)->RtfText(), now);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(formatDialogs, 0);
    Screenshot(main, "editing_commands_table");
}

TEST_F(EditingCommandsTest, FindNextGoesOnFromTheFoundText)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    Ed(w)->InsertTextAtCP("dum a dum a dum");
    // The second argument is a length: this selects the first "dum", and the selected text is what
    // gets searched for. The words start at 0, 6 and 12, and each find selects its match, so the
    // second click goes on from 6 to 12.
    Ed(w)->SetSelection(0, 3);
    main->MFindNext->Click();
    EXPECT_EQ(Ed(w)->Selection().start, 6u);
    main->MFindNext->Click();
    EXPECT_EQ(Ed(w)->Selection().start, 12u);
    // Nothing selected: the find dialog.
    Ed(w)->SetCPPosition(0);
    main->MFindNext->Click();
    // A single entry also proves that the two earlier searches opened no dialog.
    EXPECT_EQ(dialogs, std::vector<int>{richedit::wpdFind});
}

TEST_F(EditingCommandsTest, PicturesByExtension)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        bool inserted;
    } cases[] = {{"obr.bmp", true}, {"obr.BMP", true}, {"obr.png", false}, {"obr.txt", false}};
    // All four files hold the same bitmap bytes, so the name alone decides: the extension counts
    // in either letter case, and .png and .txt are turned down.
    for (const Case& c : cases) {
        const TKaString file = folder->File(c.name);
        WriteBmp(file);
        // Emptied each time, so that characters found afterwards can only come from this
        // insertion.
        Ed(w)->Clear();
        // The answer is laid ready before the click, because the click itself opens the file
        // dialog.
        AnswerFileDialog(file, 1);
        main->InsertPic->Click();
        EXPECT_EQ(Ed(w)->Document().CharCount(false) > 0, c.inserted) << c.name;
    }
    // A damaged picture inserts nothing and raises nothing.
    const TKaString bad = folder->File("vadny.jpg");
    {
        std::ofstream out(Native(bad), std::ios::binary);
        // Begins with the start bytes of a JPEG and then breaks off into plain text, so the name
        // fits but the content cannot be decoded.
        out << "\xFF\xD8\xFF garbage";
    }
    Ed(w)->Clear();
    AnswerFileDialog(bad, 1);
    EXPECT_NO_THROW(main->InsertPic->Click());
}

TEST_F(EditingCommandsTest, ClipboardCommandsGoToTheEditedControl)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    Ed(w)->InsertTextAtCP("Parcela");
    Ed(w)->SelectAll();
    // The clipboard commands go by this pointer, which the test sets by hand.
    TFMainWindow::ActiveEditControl = w->FTextEditorFrame1->KaRichText1;
    // The hooks enable cut and copy with a selection; the handlers are the
    // same either way.
    main->MCopy->OnClick(main->MCopy);
    // Moves the caret behind the seven letters of "Parcela" and drops the selection; with
    // everything still selected, the paste would replace the word instead of doubling it.
    Ed(w)->SetCPPosition(7);
    main->MPaste->OnClick(main->MPaste);
    EXPECT_EQ(Ed(w)->PlainText(), "ParcelaParcela");
    TFMainWindow::ActiveEditControl = nullptr;
    if (main->MPaste->OnClick)
        main->MPaste->OnClick(main->MPaste);
    // The clipboard still holds the word, so an unchanged text shows that nothing was pasted once
    // the control was cleared.
    EXPECT_EQ(Ed(w)->PlainText(), "ParcelaParcela");
}

// As a new user would: open an RTF, correct a word from the suggestions,
// add a table, save, reopen.
TEST_F(EditingCommandsTest, OpenCorrectAddTableSaveReopen)
{
    const TKaString file = folder->File("posudek.rtf");
    {
        std::ofstream out(Native(file), std::ios::binary);
        // The misspelt word is bold and the rest is not, so the test can see whether a correction
        // keeps the formatting of the word it replaces.
        out << "{\\rtf1\\ansi\\ansicpg1250 {\\b strecha} je nova\\par}";
    }
    AnswerFileDialog(file, 2);
    main->BOpen->Click();
    ASSERT_EQ(DocumentCount(), 1);
    auto* w = dynamic_cast<TFTextEditor*>(Active()->Window);
    ASSERT_NE(w, nullptr);
    Focus(w);
    // Position 2 lies inside "strecha", the word whose suggestions the popup menu is to offer.
    Ed(w)->SetCPPosition(2);
    ASSERT_TRUE(Ed(w)->Document().GetAttr(0).style & richedit::afsBold);
    TFTextEditorFrame* frame = w->FTextEditorFrame1;
    // Stands in for the menu on screen: the item returned is the one the user is taken to have
    // chosen. If the suggestion is missing, null chooses nothing and the text check below fails.
    vestora_test::ScopedHook popups(SetPopupTracker, [](TPopupMenu* m, int, int) -> TMenuItem* {
        for (int i = 0; i < m->Items()->Count(); ++i)
            if (m->Items()->Items(i)->Caption == "střecha")
                return m->Items()->Items(i);
        return nullptr;
    });
    frame->KaPopupMenu1->Popup(5, 5);
    popups.Restore();
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with the corrected words.
    ASSERT_EQ(Ed(w)->PlainText().rfind("střecha je nova", 0), 0u);
    EXPECT_TRUE(Ed(w)->Document().GetAttr(0).style & richedit::afsBold);

    Ed(w)->SetCPPosition(static_cast<uint32_t>(Ed(w)->PlainText().size()));
    // Starts a paragraph of its own for the table, so it does not land in the corrected line.
    Ed(w)->InputParagraph();
    AcceptTable();
    main->TableCreate->Click();
    ASSERT_TRUE(Ed(w)->InTable());
    Ed(w)->InsertTextAtCP("Cena");
    Screenshot(main, "text_document_corrected");
    main->BSave->Click();
    EXPECT_TRUE(Active()->Saved);

    // Set even if the check above failed, so that the close below meets a document marked as
    // saved.
    Active()->Saved = true;
    VclTest::CloseWindow(w);
    VclTest::ProcessMessages();
    // With no document left open, the text checked below has to come from the file.
    ASSERT_EQ(DocumentCount(), 0);
    AnswerFileDialog(file, 2);
    main->BOpen->Click();
    ASSERT_EQ(DocumentCount(), 1);
    auto* again = dynamic_cast<TFTextEditor*>(Active()->Window);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Ed(again)->PlainText().rfind("střecha je nova", 0), 0u);
    EXPECT_NE(Ed(again)->PlainText().find("Cena"), std::string::npos);
    const std::string rtf = Ed(again)->RtfText();
    // \trowd opens a table row in RTF. Finding it shows that "Cena" came back inside a table and
    // not just as loose text.
    EXPECT_NE(rtf.find("\\trowd"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(EditingCommandsTest, SpellingCommandMarksTheWholeText)
{
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(main->Kontrolapravopisu1->Enabled);
    Ed(w)->InsertTextAtCP("Pozemek strecha");
    // Marks made while the text went in are dropped, so what is found below is the work of the
    // command.
    Ed(w)->ClearSpellMarks();
    main->Kontrolapravopisu1->Click();
    EXPECT_TRUE(Ed(w)->IsMisspelled("strecha"));
    EXPECT_FALSE(Ed(w)->IsMisspelled("Pozemek"));
}

TEST_F(EditingCommandsTest, TextStoreEntriesEnableInsertFromTheStore)
{
    TZasobnikTextu store;
    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    // The rich text reports context 17 and the stored item is of kind 17, so a query for 17 finds
    // an entry and one for 19 does not.
    w->FTextEditorFrame1->KaRichText1->OnGetContext = [](TObject*, unsigned short& c) { c = 17; };
    auto item = std::make_unique<ZasobnikItem>();
    item->Kind = 17;
    store.AddItem(std::move(item));
    // This is a callable that may be unset, and calling it then would throw, so the test stops
    // here first.
    ASSERT_TRUE(ShellServices().TextStoreHasEntries);
    EXPECT_TRUE(ShellServices().TextStoreHasEntries(17));
    EXPECT_FALSE(ShellServices().TextStoreHasEntries(19));
    EXPECT_EQ(ShellServices().RichTextContext(w->FTextEditorFrame1->KaRichText1), 17);
}

// Every format command of the main window opens its dialog on the active
// text, and what the user sets there lands in the text after OK.
TEST_F(EditingCommandsTest, FormatDialogsFromTheMainWindowChangeTheText)
{
    TKaStyleCollection styles(nullptr);
    styles.Add("Nadpis");
    // The global pointer leads to a local collection. The hook is declared after the collection,
    // so it is destroyed first even when an assertion leaves the test early.
    vestora_test::ScopedHook globalStyles(TKaRichText::GlobalStyleCollection, &styles);

    TFTextEditor* w = NewTextWindow();
    ASSERT_NE(w, nullptr);
    TKaRichText* rt = w->FTextEditorFrame1->KaRichText1;
    // The two \r characters split the text into paragraphs 0, 1 and 2, the numbers the cases below
    // refer to.
    Ed(w)->InsertTextAtCP("Ocenění pozemku\rText zprávy\rZávěr");
    // Only the last paragraph gets the style, so a later change of the style can be told from a
    // change of the paragraphs.
    rt->ApplyStyleToPar("Nadpis", 2);
    auto toPar = [&](size_t par) {
        // Setting a selection of length 0 at the caret makes sure that no earlier selection widens
        // what the command acts on.
        Ed(w)->SetCPPosition(static_cast<uint32_t>(Ed(w)->Document().ParStart(par)));
        Ed(w)->SetSelection(Ed(w)->GetCPPosition(), 0);
    };
    const auto& doc = [&]() -> const richedit::TRichDocument& { return Ed(w)->Document(); };

    // Each case names the command, the paragraph the caret goes to, a driver for its dialogs and a
    // check made after they close. All cases work on the same text, and the table comes last
    // because it changes the paragraphs the others count on.
    struct Case {
        TMenuItem* item;
        size_t par;
        const char* screen;
        std::function<void(TKaDlgForm*)> drive;
        std::function<void()> check;
    } cases[] = {
        {main->Paragraph, 0, "main_paragraph_dialog",
         [](TKaDlgForm* f) {
             auto* pp = dynamic_cast<TFParPropDlg*>(f);
             ASSERT_NE(pp, nullptr);
             Choose(pp->KaSimpleComboBox1, 1);
             TypeInto(pp->KaDoubleEdit1, "1");
             ClickOn(pp->KaButton1);
         },
         [&] {
             EXPECT_EQ(doc().Par(0).fmt.align, richedit::paCenter);
             // The dialog takes centimetres and the text stores twips: 1 cm is 1440 / 2.54, about
             // 567. The next line checks that paragraph 1 was left alone.
             EXPECT_EQ(doc().Par(0).fmt.indentLeft, kadlg::CmToTw(1));
             EXPECT_EQ(doc().Par(1).fmt.align, richedit::paLeft);
         }},
        {main->Tabelators, 1, "main_tabs_dialog",
         [](TKaDlgForm* f) {
             auto* tp = dynamic_cast<TFTabsDlg*>(f);
             ASSERT_NE(tp, nullptr);
             TypeInto(tp->KaDoubleEdit1, "3");
             // The typed position becomes a tab stop only when it is added to the list, so this
             // click has to come before OK.
             ClickOn(tp->KaButton1);  // Přidat
             ClickOn(tp->KaButton5);  // OK
         },
         [&] {
             ASSERT_EQ(doc().ParTabs(1).size(), 1u);
             EXPECT_EQ(doc().ParTabs(1)[0].pos, kadlg::CmToTw(3));
             EXPECT_TRUE(doc().ParTabs(0).empty());
         }},
        {main->Borders, 1, "main_borders_dialog",
         [](TKaDlgForm* f) {
             auto* bp = dynamic_cast<TFBorderDlg*>(f);
             ASSERT_NE(bp, nullptr);
             ClickOn(bp->SpeedButton1);  // box
             ClickOn(bp->KaButton1);
         },
         [&] {
             EXPECT_TRUE(doc().Par(1).fmt.border.flags & richedit::brdOn);
             EXPECT_TRUE(doc().Par(1).fmt.border.flags & richedit::brdTop);
             EXPECT_FALSE(doc().Par(0).fmt.border.flags & richedit::brdOn);
         }},
        {main->Page, 0, "main_page_dialog",
         [](TKaDlgForm* f) {
             auto* pf = dynamic_cast<TFPagePropDlg*>(f);
             ASSERT_NE(pf, nullptr);
             // The margin belongs to the whole text, so the check reads it from the header and not
             // from a paragraph.
             TypeInto(pf->KaDoubleEdit5, "4");
             ClickOn(pf->KaButton2);
         },
         [&] { EXPECT_EQ(rt->Header().marginTop, kadlg::CmToTw(4)); }},
        {main->EditStyle, 2, "main_styles_dialog",
         [](TKaDlgForm* f) {
             // This driver runs once for each of three nested dialogs and picks its branch by
             // type: the style list opens the style's properties, and those open the paragraph
             // dialog.
             if (auto* l = dynamic_cast<TFStylesDlg*>(f)) {
                 l->Select(l->IndexOf("Nadpis"));
                 ClickOn(l->KaButton3);  // Upravit
                 // Reached only after the dialogs opened by the click above have closed, so it
                 // confirms the list with the edited style.
                 ClickOn(l->KaButton1);
             } else if (auto* p = dynamic_cast<TFStylePropDlg*>(f)) {
                 p->Odstavec1->Click();
                 ClickOn(p->KaButton1);
             } else if (auto* pp = dynamic_cast<TFParPropDlg*>(f)) {
                 Choose(pp->KaSimpleComboBox1, 2);
                 ClickOn(pp->KaButton1);
             }
         },
         [&] {
             EXPECT_EQ(doc().Par(2).fmt.align, richedit::paRight);
             // Paragraph 1 does not carry the style and must keep its alignment, which shows that
             // the change went through the style.
             EXPECT_NE(doc().Par(1).fmt.align, richedit::paRight);
         }},
        {main->TableCreate, 2, "main_table_dialog",
         [](TKaDlgForm* f) {
             auto* tf = dynamic_cast<TFTableDlg*>(f);
             ASSERT_NE(tf, nullptr);
             // This caption belongs to a caret outside any table; inside one, the same command
             // shows the properties instead, as checked after the loop.
             EXPECT_EQ(f->Caption(), "Nová tabulka");
             TypeInto(tf->KaIntEdit1, "4");
             TypeInto(tf->KaIntEdit2, "3");
             ClickOn(tf->KaButton1);
         },
         [&] {
             ASSERT_TRUE(Ed(w)->InTable());
             EXPECT_EQ(Ed(w)->GetTableColCount(), 4);
             EXPECT_EQ(Ed(w)->GetTableRowCount(), 3);
         }},
    };
    for (Case& c : cases) {
        Focus(w);
        toPar(c.par);
        ASSERT_TRUE(c.item->Enabled) << c.screen;
        formatDialogs = 0;
        // The driver runs again for nested dialogs, so this flag keeps the picture of the first
        // one from being overwritten.
        bool screened = false;
        Drive([&](TKaDlgForm* f) {
            if (!screened) {
                Screenshot(f, c.screen);
                screened = true;
            }
            c.drive(f);
        });
        // Taken after the caret is placed and just before the click, so any difference found
        // afterwards comes from the dialog.
        const std::string before = Ed(w)->RtfText();
        c.item->Click();
        VclTest::ProcessMessages();
        // At least one, not exactly one, because the style case goes through three dialogs.
        EXPECT_GE(formatDialogs, 1) << c.screen;
        EXPECT_NE(Ed(w)->RtfText(), before) << c.screen;
        c.check();
    }
    // "Vytvořit tabulku" inside a table shows the table's properties.
    Focus(w);
    std::string caption;
    // The caret is still in the table made by the last case. The driver only reads the caption and
    // leaves the dialog open, so Drive cancels it and the table stays as it is.
    Drive([&](TKaDlgForm* f) { caption = f->Caption().c_str(); });
    main->TableCreate->Click();
    EXPECT_EQ(caption, "Vlastnosti tabulky");
    // Cancelled dialogs change nothing.
    const std::string before = Ed(w)->RtfText();
    // An empty driver leaves each dialog open, which makes Drive cancel it.
    Drive([](TKaDlgForm*) {});
    formatDialogs = 0;
    for (TMenuItem* item : {main->Paragraph, main->Page, main->Borders, main->Tabelators, main->EditStyle}) {
        Focus(w);
        item->Click();
    }
    // Five commands make five dialogs: a style list that is cancelled straight away opens no
    // further ones.
    EXPECT_EQ(formatDialogs, 5);
    EXPECT_EQ(Ed(w)->RtfText(), before);
    Screenshot(main, "main_format_commands");
    globalStyles.Restore();
}

}  // namespace
