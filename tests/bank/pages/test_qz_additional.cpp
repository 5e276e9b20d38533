// The additional building and unit data frames of the bank's cost value:
// their panels by mode, the family house's flats and their types, the
// reconstructions, the use and the defects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FQZAdditional1Jednotka.h"
#include "bank/pages/FQZAdditional1Stavba.h"
#include "bank/pages/FQZAdditional2Jednotka.h"
#include "bank/pages/FQZAdditional2Stavba.h"
#include "platform/vcl/Menus.h"
#include "bank/pages/MenuChoice.h"
#include "bank/pages/QZControls.h"
#include "Kalix/controls/KaControlMake.h"
#include "platform/vcl/Graphics.h"
#include "support/RecordedBoxes.h"
#include "support/TestStrings.h"

using vestora_test::Boxes;
using vestora_test::Choose;
using vestora_test::Screenshot;
using vestora_test::Utf8;

namespace {


// Opens one frame at a time on a form bound to a fresh cost value. The tests work the controls and
// then read the "AdditionalQZ" object, or write that object and look at the controls, so both
// directions of the binding are covered.
class AdditionalFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        cost = std::make_unique<TKaDataClassObject>(&DC_VECNA_THU);
        // Borrowed from cost, which owns it; the pointer is good only as long as cost lives.
        additional = cost->GetDataObject("AdditionalQZ");
        // If this fails, GoogleTest skips the test body but still runs TearDown, where deleting
        // the null form does nothing.
        ASSERT_NE(additional, nullptr);
        form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 840, 720);
        TKaForm::SetDataObjects(form, cost.get(), nullptr);
    }
    void TearDown() override
    {
        // Deleting the form also deletes the frames it owns. It happens here and not in a
        // destructor, so the controls are gone before cost, the data they are bound to, is
        // destroyed with the fixture.
        delete form;
        VclTest::ProcessMessages();
    }
    // Creates a frame of the given type on the form and shows it. PrepareFrame comes before the
    // construction so that the new frame can find its data; the check of DataObject confirms that
    // it took the "AdditionalQZ" part and not the whole cost value. Data a test wants to see on
    // opening must be set before this call. The form owns the result, but a test may delete it
    // earlier to make room for another.
    template <class T>
    T* Open()
    {
        TKaForm::PrepareFrame(form, form, cost.get(), nullptr);
        T* frame = CreateComponent<T>(static_cast<TComponent*>(form));
        frame->SetParent(form);
        // The form has to be on screen and active, as the tests check visibility, click and type.
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
        EXPECT_EQ(frame->DataObject(), additional);
        return frame;
    }
    std::unique_ptr<TKaDataClassObject> cost;
    TKaDataObject* additional = nullptr;
    TKaForm* form = nullptr;
    Boxes boxes;
};

TEST_F(AdditionalFrames, TheModesOfTheBuildingFrameChooseItsPanels)
{
    auto* f = Open<TFQZAdditional1Stavba>();
    // One row for a mode, with the panels expected in it. The modes run one after another on the
    // same frame, so a panel shown by one must be hidden again by the next that does not want it:
    // the flats' panel appears in mode 3, stays in 4 and must go in 5.
    struct Case { Byte mode; bool flats, unusual, nonResidential, both, flatCount; };
    const Case cases[] = {
        {0, false, false, false, false, true}, {1, false, false, false, true, false},
        {2, false, false, true, false, false}, {3, true, true, false, false, false},
        {4, true, true, true, false, false},   {5, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        // The mode is printed as an int in the messages below, because a Byte would come out as a
        // character.
        f->SetMode(c.mode);
        EXPECT_EQ(f->KaPanel2->Visible(), c.flats) << int(c.mode);
        EXPECT_EQ(f->KaPanel3->Visible(), c.unusual) << int(c.mode);
        EXPECT_EQ(f->KaPanel5->Visible(), c.nonResidential) << int(c.mode);
        EXPECT_EQ(f->KaPanel6->Visible(), c.both) << int(c.mode);
        EXPECT_EQ(f->KaPanel7->Visible(), c.flatCount) << int(c.mode);
        // These two panels do not depend on the mode.
        EXPECT_TRUE(f->KaPanel4->Visible());
        EXPECT_TRUE(f->KaPanel1->Visible());
    }
}

// The arrays count flats from 0 and the data names from 1: FlatType[2] edits "Typ bytu3 kód" and
// Rooms[2] "Počet místností bytu3".
TEST_F(AdditionalFrames, FewerFlatsHideTheirFieldsButKeepTheirData)
{
    auto* f = Open<TFQZAdditional1Stavba>();
    f->SetMode(3);
    Choose(f->KaSelection1, "3 byty");
    EXPECT_TRUE(f->FlatType[1]->Visible());
    EXPECT_TRUE(f->FlatType[2]->Visible());
    Choose(f->FlatType[2], "jiný");
    EXPECT_TRUE(f->Rooms[2]->Visible());
    // Choosing "jiný" starts the flat with one room and opens the field, since such a type does
    // not tell the number.
    EXPECT_EQ(additional->GetWord("Počet místností bytu3"), 1);
    f->Rooms[2]->SetFocus();
    VclTest::TypeText("4");
    // Leaving the field with Tab hands the typed number over to the data.
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_EQ(additional->GetWord("Počet místností bytu3"), 4);
    Choose(f->FlatType[1], "2+1");
    // "2+1" tells the layout by itself, two rooms and one kitchen, so the room field is hidden.
    EXPECT_EQ(additional->GetWord("Počet místností bytu2"), 2);
    EXPECT_EQ(additional->GetWord("Počet kuchyní bytu2"), 1);
    EXPECT_FALSE(f->Rooms[1]->Visible());
    Screenshot(form, "qz_additional1_stavba");

    Choose(f->KaSelection1, "1 byt");
    // Flats 2 and 3, at indexes 1 and 2, lose their fields; flat 1 stays.
    for (int flat = 1; flat < 3; ++flat) {
        EXPECT_FALSE(f->FlatLabel[flat]->Visible());
        EXPECT_FALSE(f->FlatType[flat]->Visible());
        EXPECT_FALSE(f->Rooms[flat]->Visible());
        EXPECT_FALSE(f->Kitchenette[flat]->Visible());
    }
    // Hiding must not clear: code 15, "jiný", and the four typed rooms are still there, which lets
    // the return to three flats bring them back.
    EXPECT_EQ(additional->GetDword("Typ bytu3 kód"), 15u);
    EXPECT_EQ(additional->GetWord("Počet místností bytu3"), 4);
    EXPECT_EQ(additional->GetWord("Počet místností bytu2"), 2);

    // Back to three: flat 3 is "jiný" again with its four rooms.
    Choose(f->KaSelection1, "3 byty");
    EXPECT_TRUE(f->Rooms[2]->Visible());
    EXPECT_EQ(additional->GetWord("Počet místností bytu3"), 4);
}

TEST_F(AdditionalFrames, UntickingThePartialReconstructionClearsItsBitsAndYear)
{
    // Both kinds of reconstruction are set, 1 for the partial one and 2 for the other. Unticking
    // the partial one takes out its bit: 3 becomes 2. The data is written before the frame opens,
    // so the frame has to show it from the start.
    additional->SetDword("Druh rekonstrukce", 3);
    additional->SetDword("Rekonstrukce stavby", 0xF);
    additional->SetDword("Dílčí rekonstrukce rok", 2015);
    additional->SetDword("Rekonstrukce stavby rok", 2010);
    auto* f = Open<TFQZAdditional2Stavba>();
    EXPECT_TRUE(f->Parts[0]->Enabled());
    EXPECT_TRUE(f->Parts[0]->GetChecked());
    Screenshot(form, "qz_additional2_stavba");
    VclTest::Click(f->KaCheckBox6, 6, 10);
    VclTest::ProcessMessages();
    EXPECT_EQ(additional->GetDword("Druh rekonstrukce"), 2u);
    EXPECT_EQ(additional->GetDword("Rekonstrukce stavby"), 0u);
    // All bits set stands for a year not filled in, as 0 would be a number.
    EXPECT_EQ(additional->GetDword("Dílčí rekonstrukce rok"), 0xFFFFFFFFu);
    // The other reconstruction is still ticked, so its year must survive.
    EXPECT_EQ(additional->GetDword("Rekonstrukce stavby rok"), 2010u);
    for (TKaCheckBox* c : f->Parts) {
        EXPECT_FALSE(c->GetChecked());
        EXPECT_FALSE(c->Enabled());
    }
    EXPECT_FALSE(f->KaIntEdit2->Enabled());
    // Now the second kind is unticked as well; its year is cleared and its field disabled in the
    // same way.
    VclTest::Click(f->KaCheckBox5, 6, 10);
    VclTest::ProcessMessages();
    EXPECT_EQ(additional->GetDword("Rekonstrukce stavby rok"), 0xFFFFFFFFu);
    EXPECT_FALSE(f->KaIntEdit1->Enabled());
}

TEST_F(AdditionalFrames, TheBuildingFramesParameterPlacesReApprovalAndPermanentLiving)
{
    auto* f = Open<TFQZAdditional2Stavba>();
    EXPECT_FALSE(f->KaPanel7->Visible());
    EXPECT_FALSE(f->KaPanel11->Visible());
    f->UpdateFrame(2, 0);
    EXPECT_TRUE(f->KaPanel11->Visible());
    EXPECT_EQ(f->KaPanel11->Top(), 0);
    EXPECT_TRUE(f->KaPanel7->Visible());
    // The panel must follow directly under KaPanel6, without a gap or an overlap.
    EXPECT_EQ(f->KaPanel7->Top(), f->KaPanel6->Top() + f->KaPanel6->Height());
    // A parameter the frame does not react to leaves the panels as the last call set them; they do
    // not fall back to hidden.
    f->UpdateFrame(7, 0);  // no change
    EXPECT_TRUE(f->KaPanel7->Visible());
    f->UpdateFrame(1, 0);
    EXPECT_FALSE(f->KaPanel7->Visible());
    EXPECT_FALSE(f->KaPanel11->Visible());

    // Defects show their text; "pouze z" takes its percentage.
    VclTest::Click(f->KaCheckBox7, 6, 10);
    VclTest::ProcessMessages();
    EXPECT_TRUE(f->KaRichText1->Visible());
    EXPECT_FALSE(f->KaDoubleEdit1->Enabled());
    // Writing the data does not touch the control, so GetData loads the value 3, "pouze z", into
    // the row and ChangeData then runs what follows a change, which enables the percentage.
    additional->SetByte("Užívání nemovitosti", 3);
    f->KaGroupBox1->GetData();
    f->KaGroupBox1->ChangeData(true);
    EXPECT_TRUE(f->KaDoubleEdit1->Enabled());
}

// "Nemovitost je běžně užívána:" reads whole on the building's and the
// unit's frame: the third choice, "pouze z", stands with its share and "%"
// right beside it, greyed until it is chosen; chosen by a click, the share
// is typed into it.
TEST_F(AdditionalFrames, PouzeZStandsWithItsShareBesideIt)
{
    // The two frames name their controls differently, so the check gets them through this row and
    // stays the same for both.
    struct Row {
        TKaGroupBox* row;
        TKaDoubleEdit* share;
        TKaLabel* percent;
    };
    auto check = [this](const Row& r, const char* shot) {
        TKaRadioButton* last = nullptr;
        // The button has no member of its own in the frame, so it is found by its caption among
        // the row's controls.
        for (int i = 0; i < r.row->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TKaRadioButton*>(r.row->Controls(i)); b && Utf8(b->Text()) == "pouze z")
                last = b;
        // Inside the lambda this leaves just the lambda, so a failure on the building's frame
        // still lets the unit's frame be checked.
        ASSERT_NE(last, nullptr);
        // Seen beside the choice, on its line, before anything is chosen.
        EXPECT_TRUE(r.share->Visible());
        EXPECT_TRUE(r.percent->Visible());
        EXPECT_FALSE(r.share->Enabled());
        // The button's position counts from the row and the share's from the row's parent, so the
        // row's own offset is added before they are compared.
        const int rightOfChoice = r.row->Left() + last->Left() + last->Width();
        EXPECT_GE(r.share->Left(), rightOfChoice);
        EXPECT_LE(r.share->Left() - rightOfChoice, 24) << "the share stands apart from its choice";
        // The tops may differ by up to 7 pixels, as an edit field and a radio button on one line
        // need not start at the same height.
        EXPECT_LT(std::abs(r.share->Top() - r.row->Top() - last->Top()), 8);
        EXPECT_EQ(r.percent->Left(), r.share->Left() + r.share->Width() + 4);
        Screenshot(form, shot);
        VclTest::Click(last, 6, last->Height() / 2);
        VclTest::ProcessMessages();
        EXPECT_EQ(additional->GetByte("Užívání nemovitosti"), 3);
        EXPECT_TRUE(r.share->Enabled());
        r.share->SetFocus();
        VclTest::TypeText("40");
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
        EXPECT_DOUBLE_EQ(additional->GetDouble("Procento užívání nemovitosti"), 40.0);
    };
    auto* building = Open<TFQZAdditional2Stavba>();
    {
        SCOPED_TRACE("Stavba");
        check({building->KaGroupBox1, building->KaDoubleEdit1, building->KaLabel6}, "qz_additional2_stavba_use");
    }
    // The first frame has to go before the second opens on the same form.
    delete building;
    // Both frames share this data, where the first check left the choice 3 and the share 40.
    // Without the reset the unit's share would be enabled from the start and the check for a
    // greyed field would fail.
    additional->SetByte("Užívání nemovitosti", 0xFF);
    additional->SetDouble("Procento užívání nemovitosti", std::nan(""));
    auto* unit = Open<TFQZAdditional2Jednotka>();
    {
        SCOPED_TRACE("Jednotka");
        check({unit->KaGroupBox1, unit->KaDoubleEdit1, unit->KaLabel2}, "qz_additional2_jednotka_use");
    }
}

TEST_F(AdditionalFrames, TheUnitFramesSetTheFlatLayoutAndHideByMode)
{
    auto* f = Open<TFQZAdditional1Jednotka>();
    Choose(f->KaSelection1, "2+kk");
    // "2+kk" means two rooms and a kitchenette in place of a kitchen, so the kitchens are 0 and
    // the flag is set. Choosing "jiný" afterwards must clear the flag again.
    EXPECT_EQ(additional->GetWord("Počet místností bytu1"), 2);
    EXPECT_EQ(additional->GetWord("Počet kuchyní bytu1"), 0);
    EXPECT_TRUE(additional->GetBool("Kuchyňský kout bytu1"));
    EXPECT_FALSE(f->KaIntEdit1->Visible());
    Choose(f->KaSelection1, "jiný");
    EXPECT_TRUE(f->KaIntEdit1->Visible());
    EXPECT_FALSE(additional->GetBool("Kuchyňský kout bytu1"));
    EXPECT_FALSE(f->KaIntEdit3->Visible());
    Screenshot(form, "qz_additional1_jednotka");
    delete f;

    auto* g = Open<TFQZAdditional2Jednotka>();
    EXPECT_TRUE(g->KaPanel12->Visible());
    EXPECT_TRUE(g->KaPanel10->Visible());
    Screenshot(form, "qz_additional2_jednotka");
    additional->SetDword("Druh rekonstrukce J", 1);
    additional->SetDword("Rekonstrukce jednotky", 0x1F);
    additional->SetDword("Dílčí rekonstrukce jednotky rok", 2019);
    // The frame is already open, so the values written above reach its controls only when the data
    // is bound again. Without this the click below would tick the box instead of unticking it.
    TKaForm::SetDataObjects(form, cost.get(), nullptr);
    VclTest::ProcessMessages();
    VclTest::Click(g->KaCheckBox8, 6, 10);
    VclTest::ProcessMessages();
    EXPECT_EQ(additional->GetDword("Rekonstrukce jednotky"), 0u);
    EXPECT_EQ(additional->GetDword("Dílčí rekonstrukce jednotky rok"), 0xFFFFFFFFu);
    EXPECT_FALSE(g->KaStringEdit1->Enabled());
    g->SetMode(1);
    EXPECT_FALSE(g->KaPanel12->Visible());
    EXPECT_FALSE(g->KaPanel10->Visible());
    // With the panels above it hidden, this one moves up to the top edge.
    EXPECT_EQ(g->KaPanel3->Top(), 0);
}

// A row of choices reads whole: each button as wide as its caption needs in
// its font (a caption longer than the row's width for one choice too), side
// by side within the row; on the frame the share's field stands right of the
// last choice, "pouze z".
TEST_F(AdditionalFrames, ARowOfChoicesReadsWholeAndTheShareFollowsIt)
{
    // A table with a long third caption, for which an even share of the row's width would be too
    // narrow. SEL_END closes the table.
    SelItem table[] = {{1, "ano", nullptr, 0xFFFF},
                       {2, "ne", nullptr, 0xFFFF},
                       {3, "pouze z (část roku, sezónně)", nullptr, 0xFFFF},
                       {SEL_END, nullptr, nullptr, 0xFFFF}};
    int rows = 0;
    for (const SelItem* choices : {static_cast<const SelItem*>(qzcontrols::UseChoices()),
                                   static_cast<const SelItem*>(table)}) {
        SCOPED_TRACE(Utf8(choices[2].text));
        // The number keeps the component names apart: both rows belong to the same form, and an
        // owner may not hold two components of one name.
        const std::string n = std::to_string(++rows);
        TKaPanel* panel = kacontrols::Make<TKaPanel>(form, form, ("Panel" + n).c_str(), 0, 0, 800, 40);
        TKaGroupBox* row = qzcontrols::RadioRow(form, panel, ("Row" + n).c_str(), choices, 260, 3, 80);
        TBitmap measure;
        int right = 0;
        ASSERT_EQ(row->ControlCount(), 3);
        for (int i = 0; i < row->ControlCount(); ++i) {
            auto* button = dynamic_cast<TKaRadioButton*>(row->Controls(i));
            ASSERT_NE(button, nullptr);
            // Text is measured in the button's own font; the bitmap's default one would give a
            // different width.
            measure.Canvas()->SetFont(button->Font());
            // The mark and its gap take 19 pixels of the button.
            EXPECT_GE(button->Width() - 19, measure.Canvas()->TextWidth(button->Text()))
                << Utf8(button->Text()) << " is cut";
            // Each button must start at or after the right edge of the one before: if the first
            // ends at 60, the second may start at 60 but not at 59.
            EXPECT_GE(button->Left(), right) << "the buttons overlap";
            right = button->Left() + button->Width();
        }
        EXPECT_LE(right, row->Width()) << "the last button is cut by its row";
    }
    auto* frame = Open<TFQZAdditional2Stavba>();
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(frame->KaDoubleEdit1->Left(), frame->KaGroupBox1->Left() + frame->KaGroupBox1->Width());
}

}  // namespace
