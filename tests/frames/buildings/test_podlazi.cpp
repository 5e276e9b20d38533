// The storeys and built-up volume sub-frame on a building's data: the
// grids' texts, splitting a line, the volume from the storeys and the
// renumbering of the rows when an annex is removed.
#include "FramesFixture.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/NumberFormat.h"

using framestest::FramesFixture;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

// Tests put their rows into the fixture's data first and call Make afterwards, so the frame is
// built over storeys that are already there.
class PodlaziFrameTest : public FramesFixture {
protected:
    TFPodlaziFrame* Make()
    {
        auto* f = CreateComponent<TFPodlaziFrame>(form);
        f->SetParent(form);
        f->SetVisible(true);
        VclTest::ProcessMessages();
        return f;
    }
    // The annex is a position in the "Pristavba" list; the default 255 means the storey belongs to
    // no annex. The area is kept as a formula, so "10*12" can be shown as typed and still be
    // evaluated.
    TKaDataObject* AddStorey(const char* name, const char* area, double height, unsigned char idx,
                             unsigned char annex = 255)
    {
        auto* row = new TKaDataClassObject(&DC_PODLAZI);
        row->SetString("Nazev", name);
        row->SetExpression("Plocha", TKaExpression(area));
        row->SetDouble("Vyska", height);
        row->SetByte("Idx", idx);
        row->SetByte("Pristavba", annex);
        data->GetList("Podlazi")->Insert(row);
        return row;
    }
    TKaList* Storeys() { return data->GetList("Podlazi"); }
    TKaDataObject* Storey(int i) { return Storeys()->GetItem(static_cast<unsigned short>(i))->GetInternalData(); }
};

TEST_F(PodlaziFrameTest, GridShowsFormulasAndTheTrailingLine)
{
    AddStorey("1.NP", "10*12", 2.8, 0);
    TFPodlaziFrame* f = Make();
    f->PodlaziGrid->GetData();
    // One stored storey plus the empty trailing line.
    ASSERT_EQ(f->PodlaziGrid->RowCount(), 2);
    EXPECT_EQ(Raw(f->PodlaziGrid->Cells(1, 0)), "1.NP");
    // The cell holds the formula, a semicolon and the result. 10*12 gives 120, so the comparison
    // stops after the first digit and does not depend on how the rest is formatted.
    EXPECT_EQ(Raw(f->PodlaziGrid->Cells(6, 0)).substr(0, 9), "10*12;= 1");
    EXPECT_EQ(Raw(f->PodlaziGrid->Cells(6, 1)), ";= ??? m2");
    EXPECT_EQ(Raw(f->PodlaziGrid->Cells(9, 1)), "Původní část");
    Screenshot(f, "podlazi_frame");
}

TEST_F(PodlaziFrameTest, VolumeFromStoreys)
{
    AddStorey("1.NP", "10*12", 2.8, 0);
    AddStorey("2.NP", "8*12", 3.0, 1, 0);
    TFPodlaziFrame* f = Make();
    f->KaButton3->OnClick(f->KaButton3);
    TKaList* op = data->GetList("OP");
    ASSERT_EQ(op->GetSize(), 2);
    TKaDataObject* first = op->GetItem(0)->GetInternalData();
    // The height goes through FormatNumber, as its text depends on the number format in force. The
    // value is 10 * 12 * 2.8 = 336.
    EXPECT_EQ(Raw(first->GetExpression("OP")), "(10*12)*(" + Raw(FormatNumber(2.8, 2, 0, false)) + ")");
    EXPECT_NEAR(first->GetExpression("OP").Evaluate(), 336.0, 1e-9);
    EXPECT_EQ(Raw(first->GetString("Nazev")), "1.NP");
    EXPECT_EQ(op->GetItem(1)->GetInternalData()->GetByte("Pristavba"), 0);
    EXPECT_EQ(op->GetItem(1)->GetInternalData()->GetByte("Idx"), 1);
    // Pressed again, the list is rebuilt, not appended to.
    f->KaButton3->OnClick(f->KaButton3);
    EXPECT_EQ(op->GetSize(), 2);
}

TEST_F(PodlaziFrameTest, SplitKeepsTheStoreyAndOnlyItsFirstLineNamesIt)
{
    AddStorey("1.NP", "60", 2.8, 0);
    AddStorey("2.NP", "50", 2.8, 1);
    TFPodlaziFrame* f = Make();
    // Column 7 of row 0 splits "1.NP": the new line goes in at position 1 with the same Idx 0, and
    // "2.NP" moves to position 2 with its Idx 1 unchanged.
    f->PodlaziGrid->OnButtonClicked(f->PodlaziGrid, 7, 0);
    ASSERT_EQ(Storeys()->GetSize(), 3);
    EXPECT_EQ(Storey(1)->GetByte("Idx"), 0);
    EXPECT_EQ(Storey(2)->GetByte("Idx"), 1);
    eEnableCell e = ecEditable;
    // Row 1 repeats the Idx of the row above, so its name is locked. The handler also has to set e
    // back to editable for row 2, because the same variable is passed on.
    f->PodlaziGridEnableCell(f->PodlaziGrid, 1, 1, e);
    EXPECT_EQ(e, ecReadOnly);
    f->PodlaziGridEnableCell(f->PodlaziGrid, 1, 2, e);
    EXPECT_EQ(e, ecEditable);
    f->PodlaziGridEnableCell(f->PodlaziGrid, 1, 3, e);  // trailing line
    EXPECT_EQ(e, ecEditable);
    // The annex columns are hidden until annexes are on.
    f->PodlaziGridEnableCell(f->PodlaziGrid, 9, 0, e);
    EXPECT_EQ(e, ecHidden);
    data->SetBool("Is pristavba", true);
    f->PodlaziGridEnableCell(f->PodlaziGrid, 9, 0, e);
    EXPECT_EQ(e, ecEditable);
}

TEST_F(PodlaziFrameTest, RemovedAnnexRenumbersTheRows)
{
    for (int i = 0; i < 3; ++i) {
        auto* annex = new TKaDataClassObject(&DC_PRISTAVBA);
        annex->SetString("Nazev", i == 0 ? "A" : i == 1 ? "B" : "C");
        data->GetList("Pristavba")->Insert(annex);
    }
    AddStorey("a", "1", 1, 0, 0);
    AddStorey("b", "1", 1, 1, 1);
    AddStorey("c", "1", 1, 2, 2);
    AddStorey("d", "1", 1, 3, 255);
    TFPodlaziFrame* f = Make();
    EXPECT_EQ(Raw(f->ExtensionName(2)), "C");
    EXPECT_EQ(Raw(f->ExtensionName(7)), "");  // beyond the annexes: nothing
    // Reports annex 1 as removed. Rows of annex 0 stay, the row of annex 1 falls back to 255, and
    // annex 2 moves down to 1. The 255 of the last row is a marker, not a position, so it must not
    // be lowered to 254.
    f->FrameNotify(nullptr, 3, 1);
    EXPECT_EQ(Storey(0)->GetByte("Pristavba"), 0);
    EXPECT_EQ(Storey(1)->GetByte("Pristavba"), 255);
    EXPECT_EQ(Storey(2)->GetByte("Pristavba"), 1);
    EXPECT_EQ(Storey(3)->GetByte("Pristavba"), 255);
}

}  // namespace
