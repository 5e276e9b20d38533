// A family house with an annex, valued with the analytic depreciation after
// a construction was divided between the original house and the annex from
// the analytic grid's context menu ("Rozdělit podle obest. prostoru",
// "Rozdělit podle zastavěné plochy"): the parts keep the construction's
// volume share, their shares sum to the share the row had, the grid names
// the part of each row, and F9 values the object without an error.
#include <string>
#include <vector>

#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "Kalix/controls/KaIntEdit.h"
#include "frames/buildings/KindsFixture.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/Menus.h"

using vestora_test::Raw;
using valuetest::ActiveTextWindow;
using valuetest::PressF9;
using valuetest::TextOf;
using valuetest::U;
using valuetest::ValueWalkTest;

namespace {

class ValueHousePartsTest : public ValueWalkTest {
protected:
    // F9 in the object window: the report window opens and no box shows.
    void ValueWithoutError()
    {
        boxes.Clear();
        const TKaForm* before = KalixBasedApplication->GetActiveWindow();
        PressF9(window);
        for (const std::string& t : boxes.texts)
            ADD_FAILURE() << U(t);
        TFTextEditor* shown = ActiveTextWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(static_cast<const TKaForm*>(shown), before);
        EXPECT_NE(TextOf(shown).find("Opotřebení je stanoveno analytickou metodou."), std::string::npos) << U(TextOf(shown));
        KalixBasedApplication->ChangeActiveWnd(window);
        Settle();
    }
};

TEST_F(ValueHousePartsTest, DividedByVolumeAndByAreaTheHouseIsValued)
{
    TFDomekFrame* f = Open<TFDomekFrame>("Domek ", 10);
    ASSERT_NE(f, nullptr);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
    VclTest::ShowAndActivate(window);
    // The house and its garage annex: 336 m3 + 60 m3 of volume, 120 m2 +
    // 24 m2 of built-up area.
    Input()->SetBool("Is pristavba", true);
    auto* annex = new TKaDataClassObject(&DC_PRISTAVBA);
    annex->SetString("Nazev", "Přístavba garáže");
    List("Pristavba")->Insert(annex);
    AddRow(&DC_OP, "OP", "1.NP", "OP", "12*10*2,8", 255);
    AddRow(&DC_OP, "OP", "Garáž", "OP", "4*6*2,5", 0);
    AddRow(&DC_PODLAZI, "Podlazi", "1.NP", "Plocha", "12*10", 255, 2.8);
    AddRow(&DC_PODLAZI, "Podlazi", "Garáž", "Plocha", "4*6", 0, 2.5);
    f->FPodlaziFrame1->PodlaziGrid->GetData();
    f->FPodlaziFrame1->OPGrid->GetData();
    f->PageControl1->SetActivePageIndex(0);
    Settle();
    // The analytic depreciation of a house 10 years old with a total life
    // of 100 years.
    TKaDataObject* wear = Input()->GetDataObject("Opotrebeni");
    wear->SetByte("Opotrebeni typ", 2);
    wear->SetByte("Opotrebeni met", 4);
    wear->SetWord("Stari", 10);
    wear->SetWord("Celkova zivotnost", 100);
    wear->SetWord("Dalsi zivotnost", 90);
    // The analytic method values the constructions by their own ages and
    // lives: every row 10 of 100 years.
    TKaList* rows = List("Opotrebeni.Items");
    ASSERT_GT(rows->GetSize(), 0);
    for (unsigned short i = 0; i < rows->GetSize(); ++i) {
        TKaDataObject* row = rows->GetItem(i)->GetInternalData();
        row->SetWord("Stari", 10);
        row->SetWord("Ziv", 90);
        row->SetWord("Celk ziv", 100);
    }
    ValueWithoutError();

    f->PageControl1->SetActivePageIndex(2);
    f->AMOGrid1->GetData();
    Settle();
    TKaList* amo = List("Opotrebeni.Items");
    struct Case {
        const char* command;
        int row;
        double kept, added;
        const char* name;
    };
    for (const Case& c : {Case{"Rozdělit podle obest. prostoru", 0, 84.85, 15.15, "1. Základy"},
                          Case{"Rozdělit podle zastavěné plochy", 3, 83.33, 16.67, "3. Stropy"}}) {
        SCOPED_TRACE(c.command);
        const int size = amo->GetSize();
        TKaDataObject* current = amo->GetItem(static_cast<unsigned short>(c.row))->GetInternalData();
        const double share = current->GetDouble("OP");
        ASSERT_GE(share, 0.005);
        ASSERT_DOUBLE_EQ(current->GetDouble("Podil"), 100.0);
        ASSERT_TRUE(SplitFromMenu(f, c.row, c.command));
        ASSERT_EQ(amo->GetSize(), size + 1);
        TKaDataObject* kept = amo->GetItem(static_cast<unsigned short>(c.row))->GetInternalData();
        TKaDataObject* added = amo->GetItem(static_cast<unsigned short>(c.row + 1))->GetInternalData();
        EXPECT_EQ(kept, current);
        EXPECT_NEAR(kept->GetDouble("Podil"), c.kept, 1e-9);
        EXPECT_NEAR(added->GetDouble("Podil"), c.added, 1e-9);
        EXPECT_NEAR(kept->GetDouble("Podil") + added->GetDouble("Podil"), 100.0, 1e-9);
        // The annex's part counts with the construction's volume share.
        EXPECT_DOUBLE_EQ(added->GetDouble("OP"), share);
        EXPECT_DOUBLE_EQ(kept->GetDouble("OP"), share);
        EXPECT_EQ(added->GetByte("Konstrukce"), kept->GetByte("Konstrukce"));
        // The grid names the part of the building each row stands for.
        EXPECT_EQ(Raw(f->AMOGrid1->Cells(1, c.row)), std::string(c.name) + " – Původní část");
        EXPECT_EQ(Raw(f->AMOGrid1->Cells(1, c.row + 1)), std::string(c.name) + " – Přístavba garáže");
        ValueWithoutError();
        f->PageControl1->SetActivePageIndex(2);
        Settle();
    }
    shelltest::Screenshot(f, "house_analytic_parts");
}

}  // namespace
