/*
 * Drives the style list dialog and the property, paragraph, tab and border dialogs opened from it,
 * without a user. The handler given to Drive is called for the forms as they open and tells them
 * apart by dynamic_cast, so a click that opens a nested form returns after that form was handled.
 * The list dialog edits its own KaStyleCollection1; the caller's collection, and the paragraphs
 * using its styles, change when the dialog is accepted.
 */
#include "DialogFixture.h"

#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaListBox.h"
#include "Kalix/richtext/KaBordersDialog.h"
#include "Kalix/richtext/KaParagraphDialog.h"
#include "Kalix/richtext/KaStylesDialog.h"
#include "Kalix/richtext/KaTabsDialog.h"
#include "platform/vcl/Menus.h"
#include "support/ScopedHook.h"

using richedit::brdOn;
using richedit::brdTop;
using richedit::TParFormat;

// Puts a three-style collection in place of the global one for the length of a test: Styl1 is a
// system style, Styl2 has no type, and Nadpis is based on Styl1. The tests depend on this order
// and on these types.
class StylesDialogTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        styles = new TKaStyleCollection(nullptr);
        TKaStyleCollection::SetStyleType(styles->Add("Styl1"), TKaStyleCollection::stSystem);
        styles->Add("Styl2");
        styles->Add("Nadpis").SetValue("StyleBaseOn", "Styl1");
        globalStyles = vestora_test::ScopedHook(TKaRichText::GlobalStyleCollection, styles);
    }
    void TearDown() override
    {
        // The global pointer is put back first, so that it does not point to the collection
        // deleted below.
        globalStyles.Restore();
        DialogFixture::TearDown();
        delete styles;
    }
    static std::vector<std::string> Names(TKaListBox* l)
    {
        std::vector<std::string> v;
        for (int i = 0; i < l->GetCount(); ++i) v.push_back(l->GetItemText(i).c_str());
        return v;
    }
    TKaStyleCollection* styles = nullptr;
    vestora_test::ScopedHook globalStyles;
    TKaStylesDlg dlg{nullptr};
};

TEST_F(StylesDialogTest, WithoutACollectionNothingIsShown)
{
    bool shown = false;
    // Set to notice a form about to be shown. The global collection exists here, but the dialog's
    // own StyleCollection is null, and that alone must stop Execute.
    TKaCustomDlg::BeforeModal = [&](TKaForm*) { shown = true; };
    EXPECT_FALSE(dlg.Execute());
    EXPECT_FALSE(shown);
}

TEST_F(StylesDialogTest, ListsAllAndUsedStylesAndProposesTheNextName)
{
    rt->Editor()->Clear();
    // \r ends a paragraph, so A to D are paragraphs 0 to 3; B gets no style.
    rt->Editor()->InsertTextAtCP("A\rB\rC\rD");
    rt->ApplyStyleToPar("Styl2", 0);
    rt->ApplyStyleToPar("Nadpis", 2);
    rt->ApplyStyleToPar("Styl2", 3);
    dlg.StyleCollection = styles;
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* f) {
        if (auto* l = dynamic_cast<TFStylesDlg*>(f)) {
            EXPECT_EQ(Names(l->KaListBox1), (std::vector<std::string>{"Styl1", "Styl2", "Nadpis"}));
            EXPECT_TRUE(l->KaSimpleComboBox1->Enabled());
            Choose(l->KaSimpleComboBox1, 1);
            // A used style is listed once, though Styl2 is on two paragraphs. The order follows
            // neither the collection nor the first use, since Styl2 comes before Nadpis in both.
            EXPECT_EQ(Names(l->KaListBox1), (std::vector<std::string>{"Nadpis", "Styl2"}));
            // Back to the full list, where index 0 is Styl1 again for the deletion below.
            Choose(l->KaSimpleComboBox1, 0);
            ClickOn(l->KaButton4);   // Nový
            // Styl1 and Styl2 are taken, so 3 is the next free number. The property dialog has
            // already been accepted in the branch below by the time this line runs.
            EXPECT_NE(l->KaStyleCollection1->Find("Styl3"), nullptr);
            EXPECT_EQ(TKaStyleCollection::GetStyleType(*l->KaStyleCollection1->Find("Styl3")),
                      TKaStyleCollection::stUser);
            // Deleting Styl1 re-bases Nadpis onto Styl1's own base (none).
            l->Select(0);
            ClickOn(l->KaButton5);
            EXPECT_EQ(l->KaStyleCollection1->Find("Styl1"), nullptr);
            EXPECT_FALSE(l->KaStyleCollection1->Find("Nadpis")->HasValue("StyleBaseOn"));
            Screen(f, "kastylesdialog");
            ClickOn(l->KaButton2);   // Zrušit
        } else if (auto* p = dynamic_cast<TFStylePropDlg*>(f)) {
            EXPECT_EQ(p->KaStringEdit1->Text(), "Styl3");
            EXPECT_EQ(p->Caption(), "Nový styl");
            ClickOn(p->KaButton1);
        }
    });
    EXPECT_FALSE(dlg.Execute());
    // Zrušit left the collection untouched.
    EXPECT_EQ(styles->Count(), 3u);
    EXPECT_NE(styles->Find("Styl1"), nullptr);
    EXPECT_EQ(styles->Find("Nadpis")->BasedOnStyle(), "Styl1");
}

TEST_F(StylesDialogTest, AStyleFormattedThroughTheMenuIsAppliedToEveryOpenText)
{
    rt->Editor()->Clear();
    rt->Editor()->InsertTextAtCP("Nadpis zprávy\rText");
    rt->ApplyStyleToPar("Styl2", 0);
    dlg.StyleCollection = styles;
    dlg.RichText = rt;
    std::string description;
    Drive([&](TKaDlgForm* f) {
        if (auto* l = dynamic_cast<TFStylesDlg*>(f)) {
            l->Select(l->IndexOf("Styl2"));
            ClickOn(l->KaButton3);   // Upravit
            // A style of no type keeps it when changed.
            EXPECT_EQ(TKaStyleCollection::GetStyleType(*l->KaStyleCollection1->Find("Styl2")),
                      TKaStyleCollection::stNone);
            ClickOn(l->KaButton1);
        } else if (auto* p = dynamic_cast<TFStylePropDlg*>(f)) {
            EXPECT_EQ(p->Caption(), "Úprava stylu");
            // The three menu items open their dialogs one after another, handled by the last three
            // branches, so the memo read below already describes their combined result.
            p->Odstavec1->Click();
            p->Tabultory1->Click();
            p->Ohranien1->Click();
            // Copied while the form is open, for checking after Execute has returned.
            description = p->KaMemo1->Text().c_str();
            Screen(f, "kastylepropdialog");
            ClickOn(p->KaButton1);
        } else if (auto* pp = dynamic_cast<TFParPropDlg*>(f)) {
            Choose(pp->KaSimpleComboBox1, 1);
            TypeInto(pp->KaDoubleEdit1, "1");
            ClickOn(pp->KaButton1);
        } else if (auto* tp = dynamic_cast<TFTabsDlg*>(f)) {
            TypeInto(tp->KaDoubleEdit1, "3");
            // KaButton1 only adds the typed stop to the list; KaButton5 is what accepts this
            // dialog.
            ClickOn(tp->KaButton1);
            ClickOn(tp->KaButton5);
        } else if (auto* bp = dynamic_cast<TFBorderDlg*>(f)) {
            ClickOn(bp->SpeedButton1);
            ClickOn(bp->KaButton1);
        }
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_NE(description.find("zarovnání"), std::string::npos) << description;
    EXPECT_NE(description.find("odsazení zleva"), std::string::npos) << description;
    // Paragraph 0 was given Styl2 before the dialog opened and is not formatted again by the test,
    // so these values can only have come through the changed style.
    const TParFormat& f = rt->Document().Par(0).fmt;
    EXPECT_EQ(f.align, richedit::paCenter);
    EXPECT_EQ(f.indentLeft, kadlg::CmToTw(1));
    EXPECT_TRUE(f.border.flags & brdOn);
    EXPECT_TRUE(f.border.flags & brdTop);
    ASSERT_EQ(rt->Document().ParTabs(0).size(), 1u);
    EXPECT_EQ(rt->Document().ParTabs(0)[0].pos, kadlg::CmToTw(3));
    // The paragraph without the style is unchanged.
    EXPECT_EQ(rt->Document().Par(1).fmt.align, richedit::paLeft);
}

TEST_F(StylesDialogTest, ChangedSystemStyleBecomesModified)
{
    dlg.StyleCollection = styles;
    Drive([&](TKaDlgForm* f) {
        if (auto* l = dynamic_cast<TFStylesDlg*>(f)) {
            // Without a RichText there is no text to look for used styles in, so the choice
            // between all and used styles is disabled.
            EXPECT_FALSE(l->KaSimpleComboBox1->Enabled());
            l->Select(l->IndexOf("Styl1"));
            ClickOn(l->KaButton3);
            ClickOn(l->KaButton1);
        } else if (auto* p = dynamic_cast<TFStylePropDlg*>(f)) {
            // Accepting the properties is enough to turn a system style into a modified one, even
            // with no value edited.
            ClickOn(p->KaButton1);
        }
    });
    EXPECT_TRUE(dlg.Execute());
    // Read from the caller's collection, to show that the new type is carried back on acceptance.
    EXPECT_EQ(TKaStyleCollection::GetStyleType(*styles->Find("Styl1")), TKaStyleCollection::stModified);
}
