/*
 * Checks how the paragraph dialog shows a paragraph's format and what it writes back. The dialog
 * keeps a changed flag per group of values, and OK writes only the flagged groups to the selected
 * paragraphs, so the tests give the paragraphs different indents and look for those that must
 * survive. Other tests cover the kinds of line spacing, the limits of the stored numbers, text
 * that is no number, and leaving without OK.
 */
#include "DialogFixture.h"

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/richtext/KaParagraphDialog.h"

using kadlg::CmToTw;
using kadlg::NumberOr;
using kadlg::Round2;
using kadlg::TwToCm;

class ParagraphDialogTest : public DialogFixture {
protected:
    void ThreePars()
    {
        auto* ed = rt->Editor();
        ed->Clear();
        ed->InsertTextAtCP("První odstavec\rDruhý odstavec\rTřetí odstavec");
        auto& d = rt->DocumentMutable();
        // The right indents become 100, 200 and 300 and the left ones 0, 50 and 100. Because they
        // differ, a value copied from one paragraph to the others is noticed.
        for (size_t i = 0; i < 3; ++i) {
            d.ParMutable(i).fmt.indentRight = static_cast<int16_t>(100 * (i + 1));
            d.ParMutable(i).fmt.indentLeft = static_cast<int16_t>(50 * i);
        }
        // The formats were changed directly in the document, so the editor has to lay the text out
        // again.
        ed->ReformatAll();
    }
    TKaParDlg dlg{nullptr};
};

TEST_F(ParagraphDialogTest, LineSpacingOpensAsItsKind)
{
    struct Case {
        int16_t value;
        bool multiple;
        int kind;
        // With the multiple flag 240 is one line: 240, 360 and 480 open as the fixed kinds 0, 1
        // and 2, and 300 as a multiple of 1.25. Without the flag the value is a height in twips,
        // exact when negative (-567 is 1 cm) and a minimum when positive (283 is 0.5 cm). Zero
        // opens as single spacing.
        const char* height;
    } cases[] = {{300, true, 3, "1,25"}, {360, true, 1, ""}, {-567, false, 5, "1,00"},
                 {240, true, 0, ""},     {0, false, 0, ""},  {480, true, 2, ""}, {283, false, 4, "0,50"}};
    dlg.RichText = rt;
    for (const Case& c : cases) {
        auto& f = rt->DocumentMutable().ParMutable(0).fmt;
        f.lineSpacing = c.value;
        f.Set(richedit::paprMultSpacing, c.multiple);
        Drive([&](TKaDlgForm* form) {
            auto* pf = static_cast<TFParPropDlg*>(form);
            EXPECT_EQ(pf->KaSimpleComboBox2->ItemIndex(), c.kind) << c.value;
            AnsiString h = pf->KaDoubleEdit6->Text();
            // The expected height goes through the field's own formatting, so the check does not
            // depend on how many decimals the field shows. An empty one must stay empty.
            EXPECT_EQ(std::string(h.c_str()), std::string(c.height) == "" ? "" : std::string(pf->KaDoubleEdit6->FormatValue(NumberOr(c.height, 0)).c_str())) << c.value;
        });
        EXPECT_FALSE(dlg.Execute());
    }
}

TEST_F(ParagraphDialogTest, OnlyChangedGroupsAreWrittenToEverySelectedParagraph)
{
    ThreePars();
    rt->Editor()->SetSelection(0, rt->GetCharCount(true) - 1);
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* form) {
        auto* pf = static_cast<TFParPropDlg*>(form);
        EXPECT_EQ(pf->SelectedPars.size(), 3u);
        TypeInto(pf->KaDoubleEdit1, "2");
        // The preview follows.
        EXPECT_EQ(pf->KaRichText1->Document().Par(pf->SamplePar).fmt.indentLeft, CmToTw(2));
        Choose(pf->KaSimpleComboBox1, 3);
        Screen(form, "kaparagraphdialog");
        ClickOn(pf->KaButton1);
    });
    EXPECT_TRUE(dlg.Execute());
    for (size_t i = 0; i < 3; ++i) {
        const auto& f = rt->Document().Par(i).fmt;
        EXPECT_EQ(f.indentLeft, CmToTw(2));
        // The right indent was not touched, so each paragraph keeps its own.
        EXPECT_EQ(f.indentRight, 100 * (int)(i + 1));
        EXPECT_EQ(f.align, richedit::paJustify);
    }
    // One undo step brings the paragraphs back.
    EXPECT_TRUE(rt->Editor()->Undo());
    // Paragraph 2 is back at its first left indent, 50 * 2.
    EXPECT_EQ(rt->Document().Par(2).fmt.indentLeft, 100);
}

TEST_F(ParagraphDialogTest, HangingIndentSpacingAndLimits)
{
    ThreePars();
    rt->Editor()->SetCPPosition(0);
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* form) {
        auto* pf = static_cast<TFParPropDlg*>(form);
        Choose(pf->KaSimpleComboBox3, 2);
        // A hanging indent of 1 cm is stored as two values: the left indent moves in by 567 twips
        // and the first line goes back by the same amount.
        TypeInto(pf->KaDoubleEdit3, "1");
        // Exactly 100 cm is more than a paragraph holds: kept at its maximum.
        Choose(pf->KaSimpleComboBox2, 5);
        // 100 cm would be 56693 twips, but the spacing is a 16-bit number. It stops at 32767,
        // about 57.8 cm, and is stored negative because the height is exact.
        TypeInto(pf->KaDoubleEdit6, "100");
        EXPECT_EQ(pf->KaDoubleEdit6->Text(), pf->KaDoubleEdit6->FormatValue(Round2(TwToCm(32767))));
        // Switching to "Násobky" after "Přesně" shows the last multiple.
        pf->KaCheckBox2->SetChecked(true);
        ClickOn(pf->KaButton1);
    });
    EXPECT_TRUE(dlg.Execute());
    const auto& f = rt->Document().Par(0).fmt;
    EXPECT_EQ(f.indentFirst, -CmToTw(1));
    EXPECT_EQ(f.indentLeft, CmToTw(1));
    EXPECT_EQ(f.lineSpacing, -32767);
    EXPECT_FALSE(f.Has(richedit::paprMultSpacing));
    EXPECT_TRUE(f.Has(richedit::paprKeep));
    EXPECT_FALSE(f.Has(richedit::paprNewPage));
    // The other paragraphs are untouched.
    EXPECT_EQ(rt->Document().Par(1).fmt.indentLeft, 50);
}

TEST_F(ParagraphDialogTest, AnIndentThatIsNoNumberKeepsTheParagraphsValue)
{
    ThreePars();
    rt->Editor()->SetCPPosition(rt->GetParStart(1));
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* form) {
        auto* pf = static_cast<TFParPropDlg*>(form);
        pf->KaDoubleEdit2->SetText("abc");
        // SetText alone does not announce a change, so the flag is set by hand. OK then does try
        // to write the right indent, finds no number and falls back to the paragraph's 200.
        pf->Changed[TFParPropDlg::chRight] = true;
        ClickOn(pf->KaButton1);
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(rt->Document().Par(1).fmt.indentRight, 200);
}

TEST_F(ParagraphDialogTest, CancelAndEscapeChangeNothing)
{
    ThreePars();
    auto before = rt->Document().Par(0).fmt;
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* form) {
        auto* pf = static_cast<TFParPropDlg*>(form);
        TypeInto(pf->KaDoubleEdit1, "3");
        ClickOn(pf->KaButton2);
    });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(rt->Document().Par(0).fmt, before);
    // A dialog without a rich text returns false at once; no driver is needed.
    TKaParDlg none(nullptr);
    EXPECT_FALSE(none.Execute());
}
