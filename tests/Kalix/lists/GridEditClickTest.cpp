// A click into a cell of the grid puts the live editor there: a number cell
// selects its number (the number typed next replaces it), a text cell keeps
// the caret where the mouse fell.
#include "GridFixture.h"

namespace {

class GridEditClickTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        AddRow("Sklep", 1, false);
        AddRow("Patro", 2, false);
        g = MakeGrid(rtSeqEditor);
        VclTest::ShowAndActivate(form);
        g->SetFocus();
        VclTest::ProcessMessages();
    }
    static AnsiString Selection(TKaMainEdit* e)
    {
        unsigned s, t;
        e->GetSelStartEnd(s, t);
        return AnsiString::Format("%u-%u", s, t);
    }
    // A real click into the cell, 3 points from its left edge, then the
    // keys one by one and Enter.
    TKaMainEdit* ClickCell(int col, int row)
    {
        TRect cell = g->CellRect(col, row);
        VclTest::Click(g, cell.left + 3, (cell.top + cell.bottom) / 2);
        VclTest::ProcessMessages();
        return dynamic_cast<TKaMainEdit*>(g->Editor());
    }
    static void TypeAndEnter(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            VclTest::TypeText(AnsiString(std::string(1, *k).c_str()));
            VclTest::ProcessMessages();
        }
        VclTest::PressKey(VK_RETURN);
        VclTest::ProcessMessages();
    }
    TKaGrid* g = nullptr;
};

TEST_F(GridEditClickTest, ANumberCellClickedTakesTheTypedNumberInPlaceOfItsOwn)
{
    TKaMainEdit* e = ClickCell(2, 1);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Text(), "2");
    EXPECT_EQ(e->Status(), msEdited);
    EXPECT_EQ(Selection(e), "0-1");
    TypeAndEnter("12");
    EXPECT_DOUBLE_EQ(Element(1)->GetDouble("Plocha"), 12.0);
    EXPECT_EQ(g->Cells(2, 1), "12");
}

TEST_F(GridEditClickTest, ATextCellClickedKeepsTheCaretWhereTheMouseFell)
{
    TKaMainEdit* e = ClickCell(1, 1);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Text(), "Patro");
    EXPECT_EQ(Selection(e), "0-0");
    TypeAndEnter("X");
    EXPECT_EQ(AnsiString(Element(1)->GetString("Nazev").c_str()), "XPatro");
}

}  // namespace
