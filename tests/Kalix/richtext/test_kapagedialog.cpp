/*
 * Checks how the page setup dialog converts units, recognises paper sizes and keeps the margins
 * inside the page. Drivers type into the open form and read its preview, which follows each
 * change. The rich text's header is compared only after Execute returns, since it is written on OK
 * and must stay as it was on Cancel or Escape.
 */
#include "DialogFixture.h"

#include "Kalix/richtext/KaPageSetupDialog.h"

using kadlg::CmToTw;
using kadlg::Round2;
using kadlg::TwToCm;

class PageDialogTest : public DialogFixture {};

TEST(PageDialogUnits, CentimetresAndTwips)
{
    // Twips are rounded to the nearest whole number: 0.5 cm is 283.46 and gives 283, 18 cm is
    // 10204.72 and gives 10205.
    EXPECT_EQ(CmToTw(0.5), 283);
    EXPECT_EQ(CmToTw(18), 10205);
    EXPECT_DOUBLE_EQ(Round2(TwToCm(11906)), 21.0);
    richedit::TWPPaperDefinitionCollection papers;
    papers.InitBuiltIn();
    int a4 = papers.FindWH(11906, 16838);
    ASSERT_GE(a4, 0);
    EXPECT_EQ(papers.At(a4).name, "A4");
    // A size still counts as A4 when each side is off by up to 13 twips, in either direction; 14
    // on one side is too much.
    EXPECT_EQ(papers.FindWH(papers.At(a4).width + 13, papers.At(a4).height - 13), a4);
    EXPECT_EQ(papers.FindWH(papers.At(a4).width + 14, papers.At(a4).height), -1);
}

TEST_F(PageDialogTest, WithoutRichTextNothingIsShown)
{
    TKaPageDlg dlg(nullptr);
    bool shown = false;
    TKaCustomDlg::BeforeModal = [&](TKaForm*) { shown = true; };
    EXPECT_FALSE(dlg.Execute());
    EXPECT_FALSE(shown);
}

TEST_F(PageDialogTest, MarginsAreFittedIntoThePageAndOkWritesThem)
{
    auto& h = rt->Header();
    h.pageWidth = 11906;
    h.pageHeight = 16838;
    // The margins are 10205 and 2835 twips, 13040 together, but the page leaves only 11906 - 283 =
    // 11623. The dialog opens with them scaled down: the right one becomes 2835 * 11623 / 13040 =
    // 2526.9, cut to 2526, and the left one takes the remaining 9097.
    h.marginLeft = CmToTw(18);
    h.marginRight = CmToTw(5);
    TKaPageDlg dlg(nullptr);
    dlg.UsePrinterPapers = false;
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* f) {
        auto* pf = static_cast<TFPagePropDlg*>(f);
        // A4 is found and its size cannot be typed over.
        EXPECT_EQ(pf->KaSimpleComboBox1->ItemIndex(), dlg.Papers.FindWH(11906, 16838) + 1);
        EXPECT_FALSE(pf->KaDoubleEdit1->Enabled());
        EXPECT_EQ(pf->Preview().marginLeft, 9097);
        EXPECT_EQ(pf->Preview().marginRight, 2526);
        Screen(f, "kapagedialog");
        // A left margin that leaves too little room shrinks the right one only.
        TypeInto(pf->KaDoubleEdit3, "20");
        EXPECT_EQ(pf->KaDoubleEdit3->Text(), pf->KaDoubleEdit3->FormatValue(20));
        EXPECT_EQ(pf->Preview().marginLeft, CmToTw(20));
        // 20 cm is 11339 twips, which leaves 284 for the right margin.
        EXPECT_EQ(pf->Preview().marginRight, 11906 - 283 - CmToTw(20));
        // Landscape keeps the margins inside the (same) page.
        Choose(pf->KaSimpleComboBox2, 1);
        EXPECT_TRUE(pf->Preview().landscape);
        // "Vlastní" then a narrower page: the margins keep their proportion.
        Choose(pf->KaSimpleComboBox1, 0);
        EXPECT_TRUE(pf->KaDoubleEdit1->Enabled());
        TypeInto(pf->KaDoubleEdit1, "10");
        const auto& p = pf->Preview();
        EXPECT_EQ(p.pageWidth, CmToTw(10));
        // 10 cm is 5669 twips, so the margins must now fill exactly 5386.
        EXPECT_EQ(p.marginLeft + p.marginRight, p.pageWidth - 283);
        ClickOn(pf->KaButton2);
    });
    EXPECT_TRUE(dlg.Execute());
    // h refers to the live header of the rich text, so it shows what OK has written.
    EXPECT_EQ(h.pageWidth, CmToTw(10));
    EXPECT_TRUE(h.landscape);
    EXPECT_EQ(h.marginLeft + h.marginRight, h.pageWidth - 283);
}

TEST_F(PageDialogTest, EscapeAndCancelChangeNothing)
{
    auto before = rt->Header();
    TKaPageDlg dlg(nullptr);
    dlg.UsePrinterPapers = false;
    dlg.RichText = rt;
    for (int way = 0; way < 2; ++way) {
        Drive([&](TKaDlgForm* f) {
            auto* pf = static_cast<TFPagePropDlg*>(f);
            Choose(pf->KaSimpleComboBox2, 1);
            TypeInto(pf->KaDoubleEdit5, "4");
            if (way == 0) ClickOn(pf->KaButton3);
            else {
                // The focus is moved from the field to the form, so the form itself receives the
                // key.
                f->SetFocus();
                VclTest::PressKey(VK_ESCAPE);
            }
        });
        EXPECT_FALSE(dlg.Execute());
        EXPECT_EQ(rt->Header().landscape, before.landscape);
        EXPECT_EQ(rt->Header().marginTop, before.marginTop);
    }
}

TEST_F(PageDialogTest, AnUnlistedSizeOpensAsCustom)
{
    rt->Header().pageWidth = 9000;
    rt->Header().pageHeight = 9000;
    TKaPageDlg dlg(nullptr);
    dlg.UsePrinterPapers = false;
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* f) {
        auto* pf = static_cast<TFPagePropDlg*>(f);
        EXPECT_EQ(pf->KaSimpleComboBox1->ItemIndex(), 0);
        EXPECT_TRUE(pf->KaDoubleEdit1->Enabled());
        // 9000 twips are 15.875 cm, shown rounded to two places.
        EXPECT_EQ(pf->KaDoubleEdit1->Text(), pf->KaDoubleEdit1->FormatValue(15.88));
    });
    // The driver clicks no button, so the fixture cancels the dialog.
    EXPECT_FALSE(dlg.Execute());
}
