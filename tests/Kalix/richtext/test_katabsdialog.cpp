/*
 * Checks the tab stop and table dialogs against the document they edit. A test prepares the text
 * through the editor, lets Drive operate the form while Execute runs, and afterwards compares
 * stored twips, not displayed centimetres. Both dialogs need their RichText set before Execute and
 * change the document only when accepted.
 */
#include "DialogFixture.h"

#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/lists/KaListBox.h"
#include "Kalix/richtext/KaTableDialog.h"
#include "Kalix/richtext/KaTabsDialog.h"

using kadlg::CmToTw;

class TabsDialogTest : public DialogFixture {
protected:
    // Returns a copy, so a result kept from before the dialog is not altered by it.
    std::vector<richedit::TTabStop> Stops() { return rt->Document().ParTabs(0); }
    TKaTabsDlg dlg{nullptr};
};

TEST_F(TabsDialogTest, StopsAreListedAndRemovedByTheirStoredTwips)
{
    rt->Editor()->SetCPPosition(0);
    rt->Editor()->SetTabPos(1134, richedit::tkLeft);
    // 2000 twips show as 3.53 cm, which would convert back to about 2001. Finding exactly 2000 at
    // the end proves that the stored value is kept, not one reread from the list text.
    rt->Editor()->SetTabPos(2000, richedit::tkRight);
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* f) {
        auto* tf = static_cast<TFTabsDlg*>(f);
        ASSERT_EQ(tf->KaListBox1->GetCount(), 2);
        EXPECT_EQ(tf->KaListBox1->GetItemText(0), TFTabsDlg::ItemText(2.0));
        // A decimal comma, and spaces that pad the number to eight characters.
        EXPECT_EQ(std::string(TFTabsDlg::ItemText(2.0).c_str()), "    2,00 cm");
        EXPECT_EQ(tf->SelectedKind(), 0);
        // The second stop's kind shows on selection.
        tf->KaListBox1->SetCurSel(1, false);
        tf->ListSelect();
        EXPECT_EQ(tf->SelectedKind(), 1);
        // A duplicate position and kind adds nothing.
        TypeInto(tf->KaDoubleEdit1, "2");
        // The kind still stands on the second stop's value, 1. Without this click the entry would
        // be a different stop at 2 cm and would be added.
        ClickOn(tf->KaRadioButton[0]);
        EXPECT_EQ(tf->SelectedKind(), 0);
        ClickOn(tf->KaButton1);
        EXPECT_EQ(tf->KaListBox1->GetCount(), 2);
        // A new centred stop at 5 cm, then removing the first.
        TypeInto(tf->KaDoubleEdit1, "5");
        ClickOn(tf->KaRadioButton[2]);
        ClickOn(tf->KaButton1);
        EXPECT_EQ(tf->KaListBox1->GetCount(), 3);
        tf->KaListBox1->SetCurSel(0, false);
        tf->ListSelect();
        Screen(f, "katabsdialog");
        // Removes the selected row, the stop at 1134 twips, leaving 2000 and the new one at 5 cm.
        ClickOn(tf->KaButton3);
        EXPECT_EQ(tf->KaListBox1->GetCount(), 2);
        ClickOn(tf->KaButton5);
    });
    EXPECT_TRUE(dlg.Execute());
    auto stops = Stops();
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].pos, 2000);
    EXPECT_EQ(stops[1].pos, CmToTw(5));
    EXPECT_EQ(stops[1].kind, richedit::tkCenter);
}

TEST_F(TabsDialogTest, RemovedAndAddedAgainOrAddedAndRemovedChangeNothing)
{
    rt->Editor()->SetCPPosition(0);
    rt->Editor()->SetTabPos(1134, richedit::tkLeft);
    auto before = Stops();
    // Accepting the dialog also covers the default step, so it is kept here to show that an
    // untouched field leaves it alone.
    int step = rt->Header().defaultTabstop;
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* f) {
        auto* tf = static_cast<TFTabsDlg*>(f);
        ClickOn(tf->KaButton4);
        EXPECT_EQ(tf->KaListBox1->GetCount(), 0);
        // With an empty list there is nothing to remove.
        EXPECT_FALSE(tf->KaButton3->Enabled());
        TypeInto(tf->KaDoubleEdit1, "2");
        ClickOn(tf->KaButton1);
        TypeInto(tf->KaDoubleEdit1, "7");
        ClickOn(tf->KaButton1);
        // No row is selected by the test: the stop just added at 7 cm is the current one and is
        // the one removed.
        ClickOn(tf->KaButton3);
        // The list shows one row, but both entries stay with a state. The stop at 2 cm was removed
        // and added again and is back at 0; the one at 7 cm was added and then removed and has 3.
        // Neither may lead to a change in the document.
        EXPECT_EQ(tf->TabEntries.size(), 2u);
        EXPECT_EQ(tf->TabEntries[0].state, 0);
        EXPECT_EQ(tf->TabEntries[1].state, 3);
        ClickOn(tf->KaButton5);
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(Stops(), before);
    EXPECT_EQ(rt->Header().defaultTabstop, step);
}

TEST_F(TabsDialogTest, ChangingTheKindAndTheDefaultStep)
{
    rt->Editor()->SetCPPosition(0);
    rt->Editor()->SetTabPos(1134, richedit::tkLeft);
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* f) {
        auto* tf = static_cast<TFTabsDlg*>(f);
        ClickOn(tf->KaRadioButton[3]);
        // Applies the chosen kind to the current stop, which is the first one when the dialog
        // opens. The position stays 1134.
        ClickOn(tf->KaButton2);
        TypeInto(tf->KaDoubleEdit2, "2");
        ClickOn(tf->KaButton5);
    });
    EXPECT_TRUE(dlg.Execute());
    auto stops = Stops();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].pos, 1134);
    EXPECT_EQ(stops[0].kind, richedit::tkDecimal);
    EXPECT_EQ(rt->Header().defaultTabstop, CmToTw(2));
    TKaTabsDlg none(nullptr);
    EXPECT_FALSE(none.Execute());
}

class TableDialogTest : public DialogFixture {
protected:
    TKaTableDlg dlg{nullptr};
};

TEST_F(TableDialogTest, AHalfWidthCentredTableGetsAQuarterOnEachSide)
{
    // Moves the cursor to the end of the text, where the table is to be inserted.
    rt->Editor()->SetCPPosition(rt->GetCharCount(true) - 1);
    dlg.RichText = rt;
    Drive([&](TKaDlgForm* f) {
        auto* tf = static_cast<TFTableDlg*>(f);
        EXPECT_EQ(f->Caption(), "Nová tabulka");
        TypeInto(tf->KaIntEdit1, "3");
        TypeInto(tf->KaIntEdit2, "2");
        Choose(tf->KaSimpleComboBox1, 1);
        TypeInto(tf->KaDoubleEdit1, "50");
        Screen(f, "katabledialog");
        ClickOn(tf->KaButton1);
    });
    ASSERT_TRUE(dlg.Execute());
    ASSERT_TRUE(rt->Editor()->InTable());
    EXPECT_EQ(rt->Editor()->GetTableColCount(), 3);
    EXPECT_EQ(rt->Editor()->GetTableRowCount(), 2);
    int W = TKaTableDlg::TextWidth(rt), left = 0, right = 0;
    TKaTableDlg::GetOffsets(rt, left, right);
    // Half of the width W is free and centring splits it in two, W / 4 a side. The tolerance of
    // one twip allows for whole-number rounding.
    EXPECT_NEAR(left, W / 4, 1);
    EXPECT_NEAR(right, W / 4, 1);
    // Opened again inside the table: "Na střed" and 50 %, counts fixed.
    Drive([&](TKaDlgForm* f) {
        auto* tf = static_cast<TFTableDlg*>(f);
        EXPECT_EQ(f->Caption(), "Vlastnosti tabulky");
        EXPECT_EQ(tf->KaSimpleComboBox1->ItemIndex(), 1);
        // The percentage is worked out again from the table's offsets. FormatValue gives the
        // expected text in the field's own format.
        EXPECT_EQ(tf->KaDoubleEdit1->Text(), tf->KaDoubleEdit1->FormatValue(50));
        EXPECT_FALSE(tf->KaIntEdit1->Enabled());
        Choose(tf->KaSimpleComboBox1, 2);
        ClickOn(tf->KaButton1);
    });
    ASSERT_TRUE(dlg.Execute());
    TKaTableDlg::GetOffsets(rt, left, right);
    // Aligned right at an unchanged 50 %, the whole free half lies on the left.
    EXPECT_NEAR(left, W / 2, 1);
    EXPECT_NEAR(right, 0, 1);
    // Cancel leaves the table.
    Drive([&](TKaDlgForm* f) {
        Choose(static_cast<TFTableDlg*>(f)->KaSimpleComboBox1, 0);
        ClickOn(static_cast<TFTableDlg*>(f)->KaButton2);
    });
    EXPECT_FALSE(dlg.Execute());
    TKaTableDlg::GetOffsets(rt, left, right);
    EXPECT_NEAR(left, W / 2, 1);
}
