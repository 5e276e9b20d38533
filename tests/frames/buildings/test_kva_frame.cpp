// The cost-method frame through a minimal building kind: building the lists,
// converting between kinds, splitting, deleting, resetting, the analytic
// rows, the life buttons and the share modes.
#include "FramesFixture.h"
#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/Menus.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/FKVAMainFrame.h"
#include "frames/buildings/FVlozKonstr.h"
#include "methods/BudovyHalyTabulky.h"
#include "support/ScopedHook.h"

using framestest::FramesFixture;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

// A building kind made for the tests: kind 0 (building) or 1 (hall).
class TTestBuildingFrame : public TFKVAMainFrame {
public:
    explicit TTestBuildingFrame(TComponent* owner) : TFKVAMainFrame(owner) {}
    unsigned char Kind = 0;
    // Besides returning the kind, this sets FCount, the number of constructions that belongs to
    // it: 25 for kind 1, 12 for kind 4 and 26 otherwise. The two must stay in step, since the
    // tests expect lists of that length.
    unsigned char GetBuildingKind() override
    {
        FCount = Kind == 1 ? 25 : Kind == 4 ? 12 : 26;
        return Kind;
    }
    // The decree passed in is ignored; an update just builds the tables for the current kind.
    void UpdateFrame(Byte) override { InitTables(); }
};

// The tests act on the frame and read the outcome from data. Equipment() and Analytic() look their
// lists up on every call, so they show the state after a split, reset or conversion and not an
// earlier one.
class KvaFrameTest : public FramesFixture {
protected:
    void SetUp() override
    {
        FramesFixture::SetUp();
        // 255 stands in the data before the frame exists. The first test then expects 0, the kind
        // of the test frame, so building the lists must have replaced it.
        data->SetByte("Typ stavby", 255);
        // The form is tied to the data before the frame is created on it, so the frame finds the
        // data when it starts.
        TKaForm::PrepareFrame(form, form, data.get(), nullptr);
        frame = CreateComponent<TTestBuildingFrame>(form);
        frame->SetParent(form);
        frame->SetAlign(alClient);
        frame->SetVisible(true);
        form->SetVisible(false);
        VclTest::ShowAndActivate(form);
    }
    TKaList* Equipment() { return data->GetList("Vybaveni"); }
    TKaList* Analytic() { return data->GetList("Opotrebeni.Items"); }
    // The argument is a row position, not a construction number. The two agree in a fresh list and
    // drift apart after a split, so RowOf is used where the position may have moved.
    TKaDataObject* Eq(int i) { return Equipment()->GetItem(static_cast<unsigned short>(i))->GetInternalData(); }
    TKaDataObject* Amo(int i) { return Analytic()->GetItem(static_cast<unsigned short>(i))->GetInternalData(); }
    // Finds the first row that matches both the construction, counted from 0, and the part index,
    // where 0 is the original part. It returns -1 when there is none, which the tests use to prove
    // that a part is gone.
    int RowOf(TKaList* list, unsigned k, unsigned index = 0)
    {
        for (int i = 0; i < list->GetSize(); ++i) {
            TKaDataObject* r = list->GetItem(static_cast<unsigned short>(i))->GetInternalData();
            if (r->GetByte("Konstrukce") == k && r->GetByte("Index") == index)
                return i;
        }
        return -1;
    }
    // Created in SetUp with the form as its owner; the fixture does not delete it.
    TTestBuildingFrame* frame = nullptr;
};

TEST_F(KvaFrameTest, NewBuildingGetsOneEquipmentAndOneAnalyticRowPerConstruction)
{
    ASSERT_EQ(Equipment()->GetSize(), 26);
    ASSERT_EQ(Analytic()->GetSize(), 26);
    EXPECT_EQ(data->GetByte("Typ stavby"), 0);
    for (int k = 0; k < 26; ++k) {
        EXPECT_EQ(Eq(k)->GetByte("Konstrukce"), k);
        EXPECT_EQ(Amo(k)->GetByte("Konstrukce"), k);
        const std::string name = Raw(Eq(k)->GetString("Název konstrukce"));
        // A match at position 0 means the name starts with the prefix. Names count from 1, so
        // construction 0 begins with "1. ".
        EXPECT_EQ(name.rfind(std::to_string(k + 1) + ". ", 0), 0u) << name;
        // In a fresh list the adjusted share K4 equals the basic share ZP, and the analytic row
        // starts from the same figure.
        EXPECT_DOUBLE_EQ(Eq(k)->GetDouble("ZP"), Eq(k)->GetDouble("K4"));
        EXPECT_DOUBLE_EQ(Amo(k)->GetDouble("OP"), Eq(k)->GetDouble("ZP"));
    }
    EXPECT_EQ(frame->VSGrid1->RowCount(), 26);
    EXPECT_EQ(frame->AMOGrid1->RowCount(), 26);
    double total = 0.0;
    for (int k = 0; k < 26; ++k)
        total += Eq(k)->GetDouble("ZP");
    EXPECT_NEAR(total, 100.0, 0.5) << "the decree's basic shares";
    EXPECT_EQ(Raw(frame->VSGrid1->Cells(5, 0)), "100");
    EXPECT_EQ(Raw(frame->VSGrid1->Cells(1, 0)), Raw(Eq(0)->GetString("Název konstrukce")));
    frame->PageControl1->SetActivePageIndex(1);
    Screenshot(frame, "kva_equipment");
    frame->PageControl1->SetActivePageIndex(2);
    Screenshot(frame, "kva_analytic");
    // Building again changes nothing.
    frame->InitTables();
    EXPECT_EQ(Equipment()->GetSize(), 26);
}

TEST_F(KvaFrameTest, SplittingAnEquipmentRowHalvesItsShare)
{
    // A split of -1 marks a share that cannot be divided, for which no new row may appear.
    struct Case { int share, kept, split; };
    // The odd unit stays with the original row: 7 becomes 4 and 3, 5 becomes 3 and 2. A share of 1
    // stays whole.
    for (const Case& c : {Case{7, 4, 3}, Case{5, 3, 2}, Case{100, 50, 50}, Case{1, 1, -1}}) {
        const int row = RowOf(Equipment(), 3);
        Eq(row)->SetByte("Podil", static_cast<unsigned char>(c.share));
        const int before = Equipment()->GetSize();
        frame->VSGrid1ButtonClicked(frame->VSGrid1, 13, row);
        EXPECT_EQ(Eq(row)->GetByte("Podil"), c.kept) << c.share;
        if (c.split < 0) {
            EXPECT_EQ(Equipment()->GetSize(), before);
            // No row was added, so the checks on row + 1 would hit the next construction.
            continue;
        }
        ASSERT_EQ(Equipment()->GetSize(), before + 1);
        EXPECT_EQ(Eq(row + 1)->GetByte("Konstrukce"), 3);
        EXPECT_EQ(Eq(row + 1)->GetByte("Podil"), c.split);
        EXPECT_EQ(Eq(row + 1)->GetByte("Index"), 1);
        // The analytic list follows in share mode 1.
        EXPECT_GE(RowOf(Analytic(), 3, 1), 0);
        // Back to one part for the next case.
        frame->VSGrid1->DeleteLine(row + 1);
        // Deleting a part gives its share back to the remaining one, for example 4 + 3 = 7, and
        // takes the matching analytic row with it.
        EXPECT_EQ(Eq(row)->GetByte("Podil"), c.share);
        EXPECT_LT(RowOf(Analytic(), 3, 1), 0);
    }
}

TEST_F(KvaFrameTest, TheLastPartOfAConstructionCannotBeDeleted)
{
    const int before = Equipment()->GetSize();
    // Row 0 is the only part of its construction, so the deletion is refused with a message and
    // the list keeps its length.
    frame->VSGrid1->DeleteLine(0);
    EXPECT_EQ(Equipment()->GetSize(), before);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Poslední položku dané konstrukce nelze odstranit.");
    EXPECT_EQ(boxes.captions[0], "Chyba!!");
}

TEST_F(KvaFrameTest, ConvertingABuildingToAHallKeepsCorrespondingRowsAndRenumbersAddedOnes)
{
    // The levels are separate flags, so the old one is cleared before another is set.
    Eq(2)->SetBool("S2", false);
    Eq(2)->SetBool("S3", true);
    Eq(2)->SetString("Popis", "Cihelné zdivo");
    auto* added = new TKaDataClassObject(&DC_VYBAVENI_ITEM);
    added->SetString("Název konstrukce", "Přístřešek");
    added->SetDouble("ZP", 2.5);
    frame->AddConstruction(added);
    ASSERT_EQ(Equipment()->GetSize(), 27);
    // The number in front of the name is added by the frame: after 26 built-in rows the new one
    // becomes the 27th.
    EXPECT_EQ(Raw(Eq(26)->GetString("Název konstrukce")), "27. Přístřešek");
    EXPECT_EQ(Eq(26)->GetInt8("Image idx"), 4);
    // S5 marks an added construction. Counted from 0 that level is 4, which is the image index
    // above and the Typ its analytic row gets in AddedConstructionThroughItsDialog.
    EXPECT_TRUE(Eq(26)->GetBool("S5"));

    frame->Kind = 1;
    // Changing Kind converts nothing by itself; InitTables asks for the kind again and then brings
    // the lists over.
    frame->InitTables();
    EXPECT_EQ(data->GetByte("Typ stavby"), 1);
    ASSERT_EQ(Equipment()->GetSize(), 26) << "25 hall constructions and the added one";
    // Building construction 3 is hall construction 3: its level and text stay.
    const int row = RowOf(Equipment(), 2);
    EXPECT_TRUE(Eq(row)->GetBool("S3"));
    EXPECT_EQ(Raw(Eq(row)->GetString("Popis")), "Cihelné zdivo");
    // The hall has one construction fewer, so the added row moves from number 26 to 25, counted
    // from 0, and its name from "27." to "26.".
    const int addedRow = RowOf(Equipment(), 25);
    ASSERT_GE(addedRow, 0);
    EXPECT_EQ(Raw(Eq(addedRow)->GetString("Název konstrukce")), "26. Přístřešek");
    EXPECT_EQ(Analytic()->GetSize(), 26);
}

TEST_F(KvaFrameTest, AFailedConversionLeavesBothListsAsTheyWere)
{
    // The numbers here count from 1. A number outside the tables throws, while 0 is the answer for
    // a construction without a counterpart.
    EXPECT_THROW(TFKVAMainFrame::MapConstruction(0, 1, 27), EKaException);
    EXPECT_EQ(TFKVAMainFrame::MapConstruction(0, 1, 25), 25);
    EXPECT_EQ(TFKVAMainFrame::MapConstruction(1, 0, 26), 0) << "the building's 26th has no hall counterpart";
    const int equipment = Equipment()->GetSize();
    TKaBasic* first = Equipment()->GetItem(0);
    // An unknown kind on either side is reported by false and not by an exception.
    EXPECT_FALSE(frame->ConvertTables(0, 77));
    EXPECT_FALSE(frame->ConvertTables(77, 1));
    EXPECT_EQ(Equipment()->GetSize(), equipment);
    // Comparing the pointer proves that the very same row object is still there; a list rebuilt
    // with equal contents would fail.
    EXPECT_EQ(Equipment()->GetItem(0), first);
    EXPECT_EQ(data->GetByte("Typ stavby"), 0);
}

TEST_F(KvaFrameTest, ResetOnlyAfterYes)
{
    Eq(0)->SetString("Popis", "Betonové pasy");
    // The answer is queued before the click, because the question is asked inside the handler.
    boxes.answers = {KaBox::IdNo};
    frame->ResetButtonClick(frame->KaButton9);
    EXPECT_EQ(Raw(Eq(0)->GetString("Popis")), "Betonové pasy");
    boxes.answers = {KaBox::IdYes};
    frame->ResetButtonClick(frame->KaButton9);
    // The text is gone after Yes because the rows are back in their initial state.
    EXPECT_EQ(Raw(Eq(0)->GetString("Popis")), "");
    EXPECT_EQ(Equipment()->GetSize(), 26);
    EXPECT_EQ(boxes.captions.back(), "Varování!");
}

TEST_F(KvaFrameTest, UnfinishedFlagOffResetsCompletion)
{
    data->SetBool("Is nedostavba", true);
    Eq(4)->SetDouble("Rozestavenost", 40.0);
    data->SetBool("Is nedostavba", false);
    // Writing the flag into the data does not run the handler here, so it is called by hand. The
    // 40 percent must go back to 100, as a finished building has no partly completed elements.
    frame->KaCheckBox1ChangeData(frame->KaCheckBox1, false, false);
    EXPECT_DOUBLE_EQ(Eq(4)->GetDouble("Rozestavenost"), 100.0);
}

// A share of 0.1 is still divided, into 0.05 and 0.05; 0.09 is left whole and the list stays at 27
// rows.
TEST_F(KvaFrameTest, AnalyticSplitHalvesFromATenthOn)
{
    Amo(5)->SetDouble("Podil", 0.1);
    frame->RozdelitAMOClicked(frame->AMOGrid1, 12, 5);
    ASSERT_EQ(Analytic()->GetSize(), 27);
    EXPECT_DOUBLE_EQ(Amo(5)->GetDouble("Podil"), 0.05);
    EXPECT_DOUBLE_EQ(Amo(6)->GetDouble("Podil"), 0.05);
    EXPECT_EQ(Amo(6)->GetByte("Konstrukce"), 5);
    Amo(7)->SetDouble("Podil", 0.09);
    frame->RozdelitAMOClicked(frame->AMOGrid1, 12, 7);
    EXPECT_EQ(Analytic()->GetSize(), 27);
    // The last row: the new half goes in front of it.
    const int last = Analytic()->GetSize() - 1;
    // Both halves carry the same construction and share, so only the pointer tells the original
    // row from the new one.
    TKaBasic* lastRow = Analytic()->GetItem(static_cast<unsigned short>(last));
    frame->RozdelitAMOClicked(frame->AMOGrid1, 12, last);
    EXPECT_EQ(Analytic()->GetItem(static_cast<unsigned short>(last + 1)), lastRow);
    // The context menu offers the split commands.
    ASSERT_NE(frame->AMOGrid1->PopupMenu(), nullptr);
    EXPECT_NE(frame->KaPopupMenu1->Items()->Find("Rozdělit podle obest. prostoru"), nullptr);
    EXPECT_NE(frame->KaPopupMenu1->Items()->Find("Odstranit konstrukci"), nullptr);
}

TEST_F(KvaFrameTest, SplitByVolumeWithNoVolumeChangesNothing)
{
    // The commands take their row from the grid's selection, not from an argument.
    frame->AMOGrid1->SetRow(3);
    const double before = Amo(3)->GetDouble("Podil");
    frame->Rozdelit_OPClick(nullptr);
    frame->Rozdelit_ZPClick(nullptr);
    EXPECT_EQ(Analytic()->GetSize(), 26);
    EXPECT_DOUBLE_EQ(Amo(3)->GetDouble("Podil"), before);
}

TEST_F(KvaFrameTest, LifeButtonsUseTheTableAndNeverGoBelowTheAge)
{
    // The element lives of a building: row 13 lives 15 to 80 years, row 12
    // 50 to 80, row 24 10 to 100.
    frame->PrumerButtonClick(frame->PrumerButton);
    // The mean is cut to whole years: (15 + 80) / 2 = 47.5 gives 47. For row 24, (10 + 100) / 2 is
    // exactly 55.
    EXPECT_EQ(Amo(13)->GetWord("Celk ziv"), 47);
    EXPECT_EQ(Amo(24)->GetWord("Celk ziv"), 55);
    frame->MinButtonClick(frame->MinButton);
    EXPECT_EQ(Amo(13)->GetWord("Celk ziv"), 15);
    EXPECT_EQ(Amo(0)->GetWord("Celk ziv"), 150);
    Amo(13)->SetWord("Stari", 600);
    frame->MaxButtonClick(frame->MaxButton);
    // The table's maximum for this row is 80, but the age of 600 wins; row 12, which was given no
    // age, gets its plain 80.
    EXPECT_EQ(Amo(13)->GetWord("Celk ziv"), 600);
    EXPECT_EQ(Amo(12)->GetWord("Celk ziv"), 80);
    EXPECT_EQ(Amo(0)->GetWord("Celk ziv"), 200);
}

TEST_F(KvaFrameTest, DefaultAgeForAllRows)
{
    frame->MaxButtonClick(frame->MaxButton);
    frame->KaIntEdit1->SetText("abc");
    frame->SetStariButtonClick(frame->SetStariButton);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Chybni zadané výchozí stáří.");
    // The bad text leaves the age at 0xFFFF, the value of an age not yet entered. The life buttons
    // do not count it as an age, or row 0 could not get 200 in the test above.
    EXPECT_EQ(Amo(0)->GetWord("Stari"), 0xFFFF);
    frame->KaIntEdit1->SetText("300");
    frame->SetStariButtonClick(frame->SetStariButton);
    EXPECT_EQ(Amo(1)->GetWord("Stari"), 300);
    EXPECT_EQ(Amo(1)->GetWord("Celk ziv"), 300) << "an age above the total life (200) raises it";
    // What remains is the total life less the age: 300 - 300 = 0.
    EXPECT_EQ(Amo(1)->GetWord("Ziv"), 0);
    EXPECT_EQ(Amo(0)->GetWord("Ziv"), 0);
    // An age below the total life leaves the rest of it.
    frame->KaIntEdit1->SetText("30");
    frame->SetStariButtonClick(frame->SetStariButton);
    // The earlier age had raised the total life to 300. Max takes it back to the table's 200,
    // which leaves 200 - 30 = 170.
    frame->MaxButtonClick(frame->MaxButton);
    EXPECT_EQ(Amo(0)->GetWord("Celk ziv"), 200);
    EXPECT_EQ(Amo(0)->GetWord("Ziv"), 170);
}

TEST_F(KvaFrameTest, SharesFollowK4OrAreManual)
{
    Eq(0)->SetBool("S2", false);
    Eq(0)->SetBool("S3", true);
    // The flags were set in the data, past the grid, so its change handler is called to carry the
    // new level into the analytic row.
    frame->VSGrid1DataChanged(frame->VSGrid1, 9, 0);
    EXPECT_EQ(Amo(0)->GetByte("Typ"), 2);
    // In mode 1 level S3 weighs K4 by 1.54, so a K4 of 10 would give an OP of 15.4. Mode 2 below
    // takes K4 without the factor.
    EXPECT_NEAR(Amo(0)->GetDouble("OP"), Eq(0)->GetDouble("K4") * 1.54, 1e-9);
    // The shares are copied before the mode changes, to show that going to mode 2 and back loses
    // nothing.
    const std::vector<double> before = [&] {
        std::vector<double> v;
        for (int i = 0; i < Analytic()->GetSize(); ++i)
            v.push_back(Amo(i)->GetDouble("Podil"));
        return v;
    }();
    frame->KaGroupBox1ChangeData(frame->KaGroupBox1, 2, false);
    EXPECT_EQ(frame->ShareMode(), 2);
    EXPECT_DOUBLE_EQ(Amo(0)->GetDouble("OP"), Eq(0)->GetDouble("K4"));
    frame->KaGroupBox1ChangeData(frame->KaGroupBox1, 1, false);
    EXPECT_EQ(frame->ShareMode(), 1);
    // The sizes must match before the loop, which indexes the copied shares by analytic row.
    ASSERT_EQ(Analytic()->GetSize(), static_cast<int>(before.size()));
    for (int i = 0; i < Analytic()->GetSize(); ++i)
        EXPECT_NEAR(Amo(i)->GetDouble("Podil"), before[i], 1e-9) << i;
}

TEST_F(KvaFrameTest, AddedConstructionThroughItsDialog)
{
    // The hook takes the place of showing the dialog: it fills in the dialog's data as a user
    // would and returns OK.
    vestora_test::ScopedHook runDialog(TFKVAMainFrame::RunDialog(), [](TFVlozKonstr* d) {
        d->DataObject()->SetString("Název konstrukce", "Pergola");
        d->DataObject()->SetDouble("ZP", 1.5);
        return static_cast<int>(mrOk);
    });
    frame->AddConstButtonClick(frame->AddConstButton);
    ASSERT_EQ(Equipment()->GetSize(), 27);
    EXPECT_EQ(Raw(Eq(26)->GetString("Název konstrukce")), "27. Pergola");
    EXPECT_EQ(Amo(26)->GetByte("Typ"), 4);
    // The edit and delete buttons appear on the added row only.
    frame->VSGrid1SelectCell(frame->VSGrid1, 4, 26);
    EXPECT_TRUE(frame->DelConstButton->Visible());
    frame->VSGrid1SelectCell(frame->VSGrid1, 4, 0);
    EXPECT_FALSE(frame->DelConstButton->Visible());
    // The hook is set directly to answer Cancel, after which no row may be added.
    TFKVAMainFrame::RunDialog() = [](TFVlozKonstr*) { return static_cast<int>(mrCancel); };
    frame->AddConstButtonClick(frame->AddConstButton);
    EXPECT_EQ(Equipment()->GetSize(), 27);
    // Deleting works on the selected row. An added construction may go completely, although a
    // built-in one must keep its last part.
    frame->VSGrid1->SetRow(26);
    frame->DelConstButtonClick(frame->DelConstButton);
    EXPECT_EQ(Equipment()->GetSize(), 26);
    EXPECT_EQ(Analytic()->GetSize(), 26);
    runDialog.Restore();
}

TEST_F(KvaFrameTest, DescriptionsFromTheEquipmentStore)
{
    // The store is declared before the hook and so outlives it, which keeps the hooked pointer
    // valid to the end of the test.
    TEditorVybaveni store;
    vestora_test::ScopedHook equipmentStore(TFKVAMainFrame::EquipmentStore(), &store);
    auto* text = new TKaDataClassObject(&DC_EDITOR_ITEM);
    text->SetString("Nazev", "Kamenné základy");
    // Construction 1 in the store is offered for grid row 0, so the store counts from 1 here.
    text->SetByte("Konstrukce", 1);
    text->SetByte("Stav.%", 4, static_cast<unsigned short>(0));
    store.AddItem(text, 0);
    TKaComboBox* combo = frame->VSComboBox1;
    combo->ResetContent();
    frame->VSGrid1ComboDropDown(frame->VSGrid1, 4, 0, combo);
    ASSERT_EQ(combo->GetCount(), 1);
    // Only the low 16 bits of the item data are compared; the mask drops the rest.
    EXPECT_EQ(combo->GetItemData(0) & 0xFFFF, 2u);
    // A typed text is recorded, a chosen one sets the level.
    Eq(0)->SetString("Popis", "Vlastní text");
    // With 0xFFFF in Select the text counts as typed and goes into the store, which then holds two
    // entries for this construction. With 0, further down, it counts as chosen from the list.
    Eq(0)->SetWord("Select", 0xFFFF);
    frame->VSGrid1DataChanged(frame->VSGrid1, 4, 0);
    EXPECT_EQ(store.CountOf(0), 2u);
    // ... and offered again in the same construction's list.
    combo->ResetContent();
    frame->VSGrid1ComboDropDown(frame->VSGrid1, 4, 0, combo);
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetItemData(1) & 0xFFFF, 8u);
    Eq(0)->SetWord("Select", 0);
    frame->VSGrid1DataChanged(frame->VSGrid1, 4, 0);
    // Choosing an entry moves the row to S1 and clears S2, and the analytic row follows with Typ
    // 0.
    EXPECT_TRUE(Eq(0)->GetBool("S1"));
    EXPECT_FALSE(Eq(0)->GetBool("S2"));
    EXPECT_EQ(Amo(0)->GetByte("Typ"), 0);
    equipmentStore.Restore();
}

}  // namespace
