// A flat valued by the decree comparison method in its object window, as a
// new user does it: the window opened the way the program opens it, the
// floor area typed into the frame, a criterion set in its dialog, the price
// of the object; and the frame's pages and embedded sub-frames by decree.
#include <cmath>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/richtext/KaRichText.h"
#include "KindsFixture.h"
#include "frames/buildings/FBytPodlaziFrame.h"
#include "frames/buildings/FNedostavbaFrame.h"
#include "frames/buildings/FPorovAdminFrame.h"
#include "frames/buildings/FPorovAdminItem.h"
#include "frames/buildings/FVPodilFrame.h"
#include "methods/PorovnavaciMetoda.h"
#include "platform/vcl/ComCtrls.h"
#include "shell/MTextEditorFrame.h"
#include "support/ScopedHook.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

class ComparisonWindowTest : public KindFrameTest {
protected:
    void TearDown() override
    {
        modalRunner.Restore();
        KindFrameTest::TearDown();
    }
    vestora_test::ScopedHook modalRunner;
};

TEST_F(ComparisonWindowTest, PagesAndSubFramesFollowTheDecreeAndKind)
{
    struct Case {
        const char* stem;
        unsigned char decree;
        bool floors, unfinished;
    } cases[] = {
        {"PorovAdminByt ", 8, true, true},
        {"PorovAdminByt ", 10, true, false},
        {"PorovAdminGaraz ", 9, false, false},
        {"PorovAdminChata ", 8 + 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stem) + DecreeShortNumber(c.decree));
        auto* f = Open<TFPorovAdminFrame>(c.stem, c.decree);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Method(), object->GetMethod(0)) << "the window's method";
        ASSERT_EQ(f->PageControl1->PageCount(), 3);
        EXPECT_EQ(Raw(f->TabSheet1->Caption()), "Zatřídění");
        EXPECT_EQ(Raw(f->TabSheet2->Caption()), "Porovnání");
        EXPECT_EQ(Raw(f->TabSheet3->Caption()), "Popis");
        EXPECT_EQ(f->KaGrid1->Parent(), f->TabSheet2);
        EXPECT_EQ(f->FBytPodlaziFrame1->Visible(), c.floors);
        EXPECT_EQ(f->FNedostavbaFrame1->Visible(), c.unfinished);
        EXPECT_TRUE(f->FVPodilFrame1->Visible());
        // Each sub-frame edits its part of the method's input.
        EXPECT_EQ(f->FBytPodlaziFrame1->DataObject(), Input());
        EXPECT_EQ(f->FNedostavbaFrame1->DataObject(), Input()->GetDataObject("Nedostavba"));
        EXPECT_EQ(f->FVPodilFrame1->DataObject(), Input()->GetDataObject("VPodil"));
        // The description is the object's.
        EXPECT_EQ(f->KaRichText1, f->FTextEditorFrame1->KaRichText1);
        EXPECT_EQ(f->KaRichText1->GetContext(), TFPorovAdminFrame::DescriptionContext(Input()->GetByte("Typ porov")));
        // The classification page stacks what it shows from the top.
        int top = -1;
        for (TControl* part : std::initializer_list<TControl*>{f->KaPanel6, f->KaPanel4, f->KaPanel5, f->KaPanel1,
                                                               f->KaPanel2, f->FBytPodlaziFrame1, f->KaPanel3,
                                                               f->SPPanel, f->FNedostavbaFrame1, f->FVPodilFrame1})
            if (part->Visible()) {
                EXPECT_GT(part->Top(), top) << part->Name().c_str();
                top = part->Top();
            }
        if (c.floors && c.unfinished)
            Screenshot(window, "porov_admin_window_flat_540");
        CloseWindow();
    }
}

TEST_F(ComparisonWindowTest, TheOwnershipShareIsTickedInItsSubFrame)
{
    auto* f = Open<TFPorovAdminFrame>("PorovAdminByt ", 10);
    ASSERT_NE(f, nullptr);
    TKaCheckBox* share = f->FVPodilFrame1->KaCheckBox1;
    ASSERT_FALSE(share->GetChecked());
    VclTest::Click(share, 5, 5);
    VclTest::ProcessMessages();
    EXPECT_TRUE(share->GetChecked());
    EXPECT_TRUE(Input()->GetDataObject("VPodil")->GetBool(share->Reference().c_str()));
    EXPECT_TRUE(f->FVPodilFrame1->KaPanel2->Visible()) << "the share's fraction is offered";
}

TEST_F(ComparisonWindowTest, FlatValuedInItsObjectWindow)
{
    auto* f = Open<TFPorovAdminFrame>("PorovAdminByt ", 10);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(Input()->GetList("Porovnani")->GetSize(), 22);
    // The rows are the method's criteria with their weights.
    for (unsigned short i = 0; i < 22; ++i)
        EXPECT_EQ(Input()->GetList("Porovnani")->GetItem(i)->GetInternalData()->GetByte("Vaha"),
                  ComparisonCriterionWeight(object->GetMethod(0), i))
            << i;

    // The floor area of the flat, typed into the first floor-area list.
    TKaGrid* rooms = f->FBytPodlaziFrame1->KaGrid1;
    VclTest::ShowAndActivate(window);
    rooms->SetFocus();
    VclTest::ProcessMessages();
    // The room's name on the trailing line makes the line; its area formula
    // is written in the area cell.
    ASSERT_TRUE(rooms->NewSelection(1, 0));
    VclTest::ProcessMessages();
    VclTest::TypeText("Pokoj");
    VclTest::ProcessMessages();
    ASSERT_TRUE(rooms->NewSelection(3, 0));
    VclTest::ProcessMessages();
    ASSERT_NE(rooms->Editor(), nullptr);
    VclTest::TypeText("60+2,5");
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    TKaList* areas = Input()->GetList("Plocha");
    ASSERT_EQ(areas->GetSize(), 1);
    EXPECT_DOUBLE_EQ(areas->GetItem(0)->GetInternalData()->GetExpression("Plocha").Evaluate(), 62.5);

    // The first criterion at its best option, chosen in the criterion dialog.
    f->PageControl1->SetActivePage(f->TabSheet2);
    VclTest::ProcessMessages();
    Screenshot(window, "porov_admin_window_criteria");
    modalRunner = vestora_test::ScopedHook(TFPorovAdminItem::ModalRunner, [](TFPorovAdminItem* d) {
        std::int32_t option = 4;
        d->KaGroupBox1->SetData(&option, sopWrite);
        return mrOk;
    });
    f->KaGrid1->OnButtonClick(f->KaGrid1, 0, 1, "");
    TKaDataObject* first = Input()->GetList("Porovnani")->GetItem(0)->GetInternalData();
    EXPECT_EQ(first->GetByte("Hodnota"), 4);
    AnsiString shown;
    f->KaGrid1->OnCellSetText(f->KaGrid1, 0, 2, "", shown);
    EXPECT_EQ(Raw(shown), "V");

    // The object's price is the method's, and the method prices the typed
    // area.
    MethodPriceResult record;
    const double price = object->GetPrice(record);
    EXPECT_GT(price, 0.0);
    EXPECT_DOUBLE_EQ(object->GetMethod(0)->GetResultData()->GetDouble("PP C"), 62.5);
    MethodPriceResult again;
    EXPECT_DOUBLE_EQ(object->GetMethod(0)->Calculate(again), price);
}

}  // namespace
