// The format dialogs tried as a new user would: opened from the buttons of
// the editor's window, a paragraph formatted, a table and a bordered style
// added, and the text exported as PDF.
#include "DialogFixture.h"

#include <QFile>

#include "Kalix/richtext/KaBordersDialog.h"
#include "Kalix/richtext/KaColorPickButton.h"
#include "Kalix/richtext/KaPageSetupDialog.h"
#include "Kalix/richtext/KaParagraphDialog.h"
#include "Kalix/richtext/KaStylesDialog.h"
#include "Kalix/richtext/KaTableDialog.h"
#include "Kalix/richtext/KaTabsDialog.h"
#include "Kalix/controls/KaStringEdit.h"
#include "platform/richedit/WPEditorForm.h"
#include "platform/vcl/Menus.h"
#include "support/ScopedHook.h"

using richedit::brdOn;
using richedit::TPdfInfo;
using richedit::TWPEditorForm;
using richedit::TWPRichText;

// Runs one text through all six dialogs in a row, each step building on the text the earlier ones
// left. Every step installs a driver first and then clicks the window's button, because the click
// returns only when the dialog has closed; the document is checked after that.
TEST_F(DialogFixture, EditorWindowOpensEveryDialogFromItsButtons)
{
    TKaStyleCollection styles(nullptr);
    vestora_test::ScopedHook globalStyles(TKaRichText::GlobalStyleCollection, &styles);
    TKaRichText* text = nullptr;
    // The window asks this factory for its editor. It gets the inner editor of a hidden rich-text
    // control, so the dialogs, which need the control, and the window, which shows the editor,
    // work on the same document.
    vestora_test::ScopedHook editorFactory(TWPEditorForm::EditorFactory, [&](TWPEditorForm* f) {
        text = new TKaRichText(f);
        text->SetParent(f);
        text->SetBounds(0, 0, 10, 10);
        text->SetVisible(false);
        return static_cast<TWPRichText*>(text->Editor());
    });
    auto* window = CreateComponent<TWPEditorForm>(nullptr);
    // The factory is needed for this one window only; it is taken back before anything else can
    // create an editor window through it.
    editorFactory.Restore();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(window->Editor(), text->Editor());
    TKaPageDlg page(nullptr);
    TKaParDlg par(nullptr);
    TKaTabsDlg tabs(nullptr);
    TKaTableDlg table(nullptr);
    TKaBorderDlg borders(nullptr);
    TKaStylesDlg stylesDlg(nullptr);
    page.UsePrinterPapers = false;
    int opened = 0;
    // The dialog is pointed at the text at the moment of the click, just before Execute. The count
    // goes up after Execute returns, whether it was confirmed or cancelled. The buttons keep
    // references to locals of this test, so the window must not be clicked after they are gone.
    auto add = [&](const char* name, const char* caption, TKaCustomDlg* d, std::function<void()> point) {
        window->AddButton(name, caption, [d, point, &opened] {
            point();
            d->Execute();
            ++opened;
        });
    };
    add("dlgPage", "Stránka...", &page, [&] { page.RichText = text; });
    add("dlgPar", "Odstavec...", &par, [&] { par.RichText = text; });
    add("dlgTabs", "Tabelátory...", &tabs, [&] { tabs.RichText = text; });
    add("dlgTable", "Tabulka...", &table, [&] { table.RichText = text; });
    add("dlgBorders", "Ohraničení...", &borders, [&] { borders.RichText = text; });
    add("dlgStyles", "Styl...", &stylesDlg, [&] {
        stylesDlg.RichText = text;
        stylesDlg.StyleCollection = &styles;
    });
    VclTest::ShowAndActivate(window);
    VclTest::ProcessMessages();
    auto* ed = window->Editor();
    // Each \r starts a new paragraph, so the text has paragraphs 0 to 2, and the steps below
    // address them by these numbers.
    ed->InsertTextAtCP("Posudek o ceně nemovitosti\rPředmětem ocenění je rodinný dům.\rZávěr");

    // Page: A4 with 2 cm margins left and right.
    Drive([&](TKaDlgForm* f) {
        auto* pf = static_cast<TFPagePropDlg*>(f);
        TypeInto(pf->KaDoubleEdit3, "2");
        TypeInto(pf->KaDoubleEdit4, "2");
        ClickOn(pf->KaButton2);
    });
    ASSERT_TRUE(window->ClickButton("dlgPage"));
    EXPECT_EQ(text->Header().marginLeft, kadlg::CmToTw(2));

    // The title centred with space after.
    ed->SetCPPosition(0);
    Drive([&](TKaDlgForm* f) {
        auto* pf = static_cast<TFParPropDlg*>(f);
        Choose(pf->KaSimpleComboBox1, 1);
        TypeInto(pf->KaDoubleEdit5, "0,5");
        ClickOn(pf->KaButton1);
    });
    ASSERT_TRUE(window->ClickButton("dlgPar"));
    EXPECT_EQ(text->Document().Par(0).fmt.align, richedit::paCenter);
    // The comma is the decimal separator set by the fixture. 0.5 cm is 283.46 twips, stored as
    // 283.
    EXPECT_EQ(text->Document().Par(0).fmt.spaceAfter, 283);

    // A tab stop on the second paragraph.
    ed->SetCPPosition(text->GetParStart(1));
    Drive([&](TKaDlgForm* f) {
        auto* tf = static_cast<TFTabsDlg*>(f);
        TypeInto(tf->KaDoubleEdit1, "4");
        ClickOn(tf->KaButton1);
        ClickOn(tf->KaButton5);
    });
    ASSERT_TRUE(window->ClickButton("dlgTabs"));
    EXPECT_EQ(text->Document().ParTabs(1).size(), 1u);

    // A bordered style "Rámeček", then applied to the last paragraph.
    Drive([&](TKaDlgForm* f) {
        if (auto* l = dynamic_cast<TFStylesDlg*>(f)) {
            ClickOn(l->KaButton4);
            ClickOn(l->KaButton1);
        } else if (auto* p = dynamic_cast<TFStylePropDlg*>(f)) {
            p->KaStringEdit1->SetText("Rámeček");
            p->Ohranien1->Click();
            ClickOn(p->KaButton1);
        } else if (auto* b = dynamic_cast<TFBorderDlg*>(f)) {
            ClickOn(b->SpeedButton1);
            TypeInto(b->KaIntEdit2, "2");
            TypeInto(b->KaIntEdit1, "20");
            // Setting the colour from code does not pass through a click on the button, so the
            // changed flag is set by hand; OK writes only flagged values.
            b->Changed[TFBorderDlg::chShadeColor] = true;
            b->KaColorPick1->SetPickedColor(RGB(200, 220, 255));
            ClickOn(b->KaButton1);
        }
    });
    ASSERT_TRUE(window->ClickButton("dlgStyles"));
    ASSERT_NE(styles.Find("Rámeček"), nullptr);
    // Confirming the dialogs only stored the style in the collection. The paragraph gets its
    // border here, with 2 points kept as 40 twips.
    text->ApplyStyleToPar("Rámeček", 2);
    EXPECT_TRUE(text->Document().Par(2).fmt.border.flags & brdOn);
    EXPECT_EQ(text->Document().Par(2).fmt.border.width, 40);

    // A 3 × 2 table, 60 % wide and centred, at the end.
    ed->SetCPPosition(text->GetCharCount(true) - 1);
    ed->InputParagraph();
    Drive([&](TKaDlgForm* f) {
        auto* tf = static_cast<TFTableDlg*>(f);
        TypeInto(tf->KaIntEdit1, "3");
        Choose(tf->KaSimpleComboBox1, 1);
        TypeInto(tf->KaDoubleEdit1, "60");
        ClickOn(tf->KaButton1);
    });
    ASSERT_TRUE(window->ClickButton("dlgTable"));
    ASSERT_TRUE(ed->InTable());
    ed->InsertTextAtCP("Pozemek");
    // The borders dialog on the table's cell paragraph.
    Drive([&](TKaDlgForm* f) { ClickOn(static_cast<TFBorderDlg*>(f)->KaButton2); });
    ASSERT_TRUE(window->ClickButton("dlgBorders"));
    EXPECT_EQ(opened, 6);

    VclTest::ProcessMessages();
    window->Realign();
    VclTest::ProcessMessages();
    EXPECT_TRUE(rttest::SaveScreen(window->Peer(), "kadialogs_demo_window"));
    std::string pdf = rttest::ScreensDir() + "/kadialogs_demo.pdf";
    TPdfInfo info;
    std::string error;
    EXPECT_TRUE(ed->ExportPdf(pdf.c_str(), info, &error)) << error;
    // The size is a rough check that pages were written and not just an empty shell.
    QFile file(QString::fromStdString(pdf));
    EXPECT_GT(file.size(), 1000);
    // The window takes the hidden control and its editor with it while the dialogs and the style
    // collection, which are locals, still exist.
    delete window;
    VclTest::ProcessMessages();
    // The static points at the local collection, so it is put back before that collection is
    // destroyed.
    globalStyles.Restore();
}
