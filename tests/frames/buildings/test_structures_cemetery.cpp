// The cemetery-structure frame in a real object window: a row added by
// typing gets the table's first price, a change of kind brings the
// material and the price into the kind's table, the fixed texts of the
// grid, and the price the method computes from the edited rows.
#include "KindsFixture.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FHrbitovFrame.h"
#include "methods/Depreciation.h"
#include "methods/HrbitovniStavby.h"
#include "model/MethodPriceResult.h"
#include "platform/vcl/NumberFormat.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

class CemeteryFrameTest : public KindFrameTest {
protected:
    TFHrbitovFrame* OpenCemetery(unsigned char d)
    {
        auto* f = Open<TFHrbitovFrame>("Hrbitov ", d);
        if (f) {
            f->KaGrid1->SetFocus();
            VclTest::ProcessMessages();
        }
        return f;
    }
    // Chooses a key in the selection column of a row as the user does: the
    // cell's editor stores it and the grid takes the edit.
    void Choose(TFHrbitovFrame* f, int col, int row, int key)
    {
        ASSERT_TRUE(f->KaGrid1->NewSelection(col, row));
        VclTest::ProcessMessages();
        auto* editor = dynamic_cast<TKaSelection*>(f->KaGrid1->Editor());
        ASSERT_NE(editor, nullptr);
        editor->SetData(&key, sopWrite);
        f->KaGrid1->SetData(col, row);
        VclTest::ProcessMessages();
    }
    TKaDataObject* Row(int i)
    {
        TKaList* l = Input()->GetList("H konstrukce");
        return l && i < l->GetSize() ? l->GetItem(static_cast<unsigned short>(i))->GetInternalData() : nullptr;
    }
};

TEST_F(CemeteryFrameTest, EmptyGridShowsTheTrailingRow)
{
    auto* f = OpenCemetery(10);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->KaGrid1->RowCount(), 1);
    const char* expected[11] = {"konstrukce:", "", "materiál:", "", "popis:", "", "množství:", ";= ??? m",
                                "j. cena:",    "", "Kč/m"};
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(Raw(f->KaGrid1->Cells(c, 0)), expected[c]) << c;
    for (int c = 0; c < 11; ++c) {
        eEnableCell e = ecEditable;
        f->KaGrid1->OnEnableCell(f->KaGrid1, c, 0, e);
        EXPECT_EQ(e, c % 2 ? ecEditable : ecReadOnly) << c;
    }
}

TEST_F(CemeteryFrameTest, RowsFollowTheirKindAndMaterial)
{
    auto* f = OpenCemetery(10);
    ASSERT_NE(f, nullptr);
    // Typing a description on the trailing row adds a construction.
    ASSERT_TRUE(f->KaGrid1->NewSelection(5, 0));
    VclTest::ProcessMessages();
    VclTest::TypeText("rám");
    VclTest::ProcessMessages();
    ASSERT_NE(Row(0), nullptr);
    EXPECT_EQ(Row(0)->GetByte("Typ"), 0);
    EXPECT_EQ(Row(0)->GetByte("Material"), 0);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Jed cena"), 1019.0);
    f->KaGrid1->GetData();
    EXPECT_EQ(Raw(f->KaGrid1->Cells(1, 0)), "rámy 25/25 hrobové");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(10, 0)), "Kč/m");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(9, 0)), "1\xA0" "019,00");
    // The kind's choice keeps to its cell: "materiál:" beside stays in view.
    ASSERT_TRUE(f->KaGrid1->NewSelection(1, 0));
    VclTest::ProcessMessages();
    auto* kindEditor = dynamic_cast<TKaSelection*>(f->KaGrid1->Editor());
    ASSERT_NE(kindEditor, nullptr);
    const TRect materialCaption = f->KaGrid1->CellRect(2, 0);
    EXPECT_LE(kindEditor->Left() + kindEditor->Width(), materialCaption.left);
    Screenshot(window, "structure_hrbitov_kind_editor");

    // A cover slab of artificial stone turned into an urn becomes marble.
    Choose(f, 1, 0, 2);
    Choose(f, 3, 0, 4);
    EXPECT_EQ(Row(0)->GetByte("Material"), 4);
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Jed cena"), CemeteryUnitPrice(2, 4));
    EXPECT_EQ(Raw(f->KaGrid1->Cells(10, 0)), "Kč/m2");
    Choose(f, 1, 0, 4);
    EXPECT_EQ(Row(0)->GetByte("Material"), 0);
    EXPECT_EQ(Raw(f->KaGrid1->Cells(3, 0)), "mramory, travertiny");
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Jed cena"), CemeteryUnitPrice(4, 0));
    EXPECT_EQ(Raw(f->KaGrid1->Cells(10, 0)), "Kč/ks");
    // The material editor of an urn offers the four stones only.
    ASSERT_TRUE(f->KaGrid1->NewSelection(3, 0));
    auto* material = dynamic_cast<TKaSelection*>(f->KaGrid1->Editor());
    ASSERT_NE(material, nullptr);
    material->UpdateParams();
    EXPECT_EQ(material->Params(), CemeteryMaterials4());
    // A tomb: every material, 1800 Kč.
    Choose(f, 1, 0, 7);
    EXPECT_EQ(Raw(f->KaGrid1->Cells(3, 0)), "všechny typy");
    EXPECT_DOUBLE_EQ(Row(0)->GetDouble("Jed cena"), 1800.0);
    EXPECT_EQ(Raw(f->KaGrid1->Cells(10, 0)), "Kč/m3");
    const char* pattern = nullptr;
    f->KaGrid1->OnGetExprLabelText(f->KaGrid1, 7, 0, pattern);
    EXPECT_STREQ(pattern, "= % m3");
    // The new row's quantity reads in metres while it is typed, as its
    // cell reads ";= ??? m".
    f->KaGrid1->OnGetExprLabelText(f->KaGrid1, 7, 5, pattern);
    EXPECT_STREQ(pattern, "= % m");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(7, f->KaGrid1->RowCount() - 1)), ";= ??? m");
    Screenshot(window, "structure_hrbitov_640");
}

TEST_F(CemeteryFrameTest, MaterialListOfTheEditorsRow)
{
    EXPECT_EQ(TFHrbitovFrame::RowOfPath("H konstrukce.#3.Material"), 3);
    EXPECT_EQ(TFHrbitovFrame::RowOfPath("H konstrukce.#12"), 12);
    EXPECT_EQ(TFHrbitovFrame::RowOfPath("Material"), -1);
    EXPECT_EQ(TFHrbitovFrame::RowOfPath("H konstrukce.#x.Material"), -1);
    EXPECT_EQ(TFHrbitovFrame::RowOfPath("H konstrukce.#99999999999.Material"), -1);
}

TEST_F(CemeteryFrameTest, TheMethodPricesTheEditedRows)
{
    auto* f = OpenCemetery(2);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->KaGrid1->NewSelection(5, 0));
    VclTest::ProcessMessages();
    VclTest::TypeText("x");
    VclTest::ProcessMessages();
    ASSERT_NE(Row(0), nullptr);
    Choose(f, 1, 0, 7);
    Row(0)->SetExpression("Mnozstvi", TKaExpression("2.5"));
    Input()->SetByte("Opotrebeni.Opotrebeni typ", 1);
    Input()->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
    Input()->SetDouble("Opotrebeni.Opotrebeni", 0.0);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
    // A tomb of 2.5 m3 at 1800 Kč under 295/1995: 4500 Kč.
    EXPECT_DOUBLE_EQ(CemeteryItemPrice(Row(0)), 4500.0);
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(object->GetMethod(0)->Calculate(r), 4500.0);
    // The installation surcharge re-reads the grid.
    Byte on = 1;
    f->KaCheckBox1->SetData(&on, sopWrite);
    EXPECT_TRUE(Input()->GetBool("Pripocist montaz"));
    // Grouped by thousands as every other figure.
    EXPECT_EQ(Raw(f->KaGrid1->Cells(9, 0)), "1\xA0" "800,00");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(7, 0)), Raw(AnsiString("2.5;= ") + FormatNumber(2.5, 1, 0, false) + " m3"));
}

}  // namespace
