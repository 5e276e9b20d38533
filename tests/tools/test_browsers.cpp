// The ÚRS and RTS browsers over fixture catalogues.
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaTreeView.h"
#include "ToolsFixture.h"
#include "bank/model/VecnaTHU.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/vcl/TreeView.h"
#include "tools/FRTS.h"
#include "tools/FURS.h"

using catalogue_fixture::RtsFile;
using catalogue_fixture::RtsRecord;
using catalogue_fixture::Save;
using catalogue_fixture::UrsFile;
using catalogue_fixture::UrsRecord;
using catalogue_fixture::WriteRts;
using catalogue_fixture::WriteUrs;
using vestora_test::Raw;
using vestora_test::Screenshot;
using toolstest::ToolsFixture;

namespace {

// Opens the two catalogue browsers on files with a few known records and checks what the windows
// show, compute and hand over. SetUp writes both catalogues before a test opens a window, and the
// tests then reach the windows through the globals WURS and WRTS. Most steps select a tree node by
// its record index, call the change handler directly and read the result from the window's data
// object, whose items also feed the grid and the status texts. TearDown deletes the windows before
// the folders go.
class Browsers : public ToolsFixture {
protected:
    void SetUp() override
    {
        // Comes first because Urs() and Rts() below build their paths from root.
        ToolsFixture::SetUp();
        RegisterVecnaTHUDataClasses();
        UrsFile f;
        UrsRecord hidden;  // MN.#0 0
        hidden.name = "Bez množství";
        // Slot 0 is zero and slot 1 is not, so the browser must hide the first quantity, show the
        // second and leave the unit price at 0.
        hidden.quantities = {0, 40, 0, 0, 0, 0};
        hidden.units = {0, 20, 0, 0, 0, 0};
        hidden.parts[0] = 400, hidden.parts[1] = 600;
        UrsRecord shown;
        shown.name = "Rodinný dům";
        shown.jkso1 = 803, shown.jkso2 = 61;
        shown.zrn = 2000;
        shown.quantities = {1000, 0, 0, 0, 0, 0};
        // The parts add up to zrn: 500 of 2000 is 25 %, 1500 of 2000 is 75 %. The status test
        // expects a sum of 100 %, so a change here needs both numbers kept in step.
        shown.parts[0] = 500, shown.parts[3] = 1500;
        f.records = {hidden, shown};
        Save(Urs("URS.dat"), WriteUrs(f));

        RtsFile r;
        RtsRecord node;
        node.level = 0;
        node.name = "Budovy";
        RtsRecord leaf;
        leaf.level = 1;
        leaf.name = "Dům";
        // Prices stand at characteristics 0, 2 and 9, which matches the names given to 0 and 2
        // below; characteristic 9 has no place in a name row. The other radio buttons must come
        // out disabled.
        leaf.prices = {123456, 0, 99999, 0, 0, 0, 0, 0, 0, 70000};
        leaf.shareTable = 0;
        leaf.nameRow = 0;
        leaf.unit = 0;
        RtsRecord bare;
        // This record keeps the default shareTable and has its single price at 9, the case of a
        // price without shares.
        bare.level = 1;
        bare.name = "Bez charakteristik";
        bare.prices[9] = 500;
        r.records = {node, leaf, bare};
        std::array<std::array<std::uint16_t, 59>, 10> t{};
        // In tenths of a percent: 250 is 25 % and 750 is 75 % for characteristic 0, and 1000 gives
        // part 0 the whole of characteristic 9.
        t[0][0] = 250, t[0][1] = 750, t[9][0] = 1000;
        r.tables.push_back(t);
        r.nameRows = {{"zděná", "", "dřevěná", "", "", "", "", "", ""}};
        Save(Rts("RTSBrno.dat"), WriteRts(r));
    }
    void TearDown() override
    {
        // A global is null when its window was never opened or is already deleted, and deleting
        // null does nothing.
        delete WURS;
        delete WRTS;
        VclTest::ProcessMessages();
        ToolsFixture::TearDown();
    }
    // The data value is the record's index in the file, so 1 is the second record written in
    // SetUp. Tests with a group node take it from the tree's root instead.
    TTreeNode* Node(TKaTreeView* tree, std::uint32_t data) { return FindNodeWithData(tree->Items(), data); }
};

}  // namespace

TEST_F(Browsers, UrsOpensOnTheFirstRecordAndHidesAnEmptyQuantity)
{
    ShowUrsBrowser();
    TFURS* w = WURS;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Raw(w->DataObject()->GetString("NAZEV")), "Bez množství");
    EXPECT_FALSE(w->Quantities[0]->Visible());
    EXPECT_TRUE(w->Quantities[1]->Visible());
    EXPECT_EQ(Raw(w->QuantityLabels[1]->Caption()), "Podlahová plocha:");
    // No division by the zero quantity takes place; the price stays 0.
    EXPECT_EQ(w->DataObject()->GetDouble("U CENA"), 0.0);
    // The button adds a property to a caller's list, and this way of opening has no such list.
    EXPECT_FALSE(w->KaButton1->Visible());
    // A second command brings the same window forward; no second record is read.
    w->DataObject()->SetString("NAZEV", "upraveno");
    ShowUrsBrowser();
    EXPECT_EQ(WURS, w);
    EXPECT_EQ(Raw(w->DataObject()->GetString("NAZEV")), "upraveno");
}

TEST_F(Browsers, UrsRecordIndicesAndStatus)
{
    // The grid texts below depend on the separators, so the test sets them itself and puts the
    // earlier ones back at its end.
    const TNumberFormatSettings before = SetNumberFormatSettings({',', AnsiString("\xA0")});
    ShowUrsBrowser();
    TFURS* w = WURS;
    ASSERT_NE(w, nullptr);
    TTreeNode* node = Node(w->KaTreeViewObjekty, 1);
    ASSERT_NE(node, nullptr);
    w->KaTreeViewObjekty->SetSelected(node);
    // Called directly, so the check does not depend on the selection raising the event.
    w->KaTreeViewObjektyChange(node);
    EXPECT_EQ(Raw(w->DataObject()->GetString("NAZEV")), "Rodinný dům");
    // 2000 thousand Kč divided by 1000 units is 2000 Kč a unit.
    EXPECT_DOUBLE_EQ(w->DataObject()->GetDouble("JC.#0"), 2000.0);
    EXPECT_DOUBLE_EQ(w->DataObject()->GetDouble("U CENA"), 2000.0);
    // C INDEX 1.1, P INDEX 0.9, VRN 5 and JC.#0 1000: 1039.5.
    TKaDataObject* d = w->DataObject();
    d->SetDouble("JC.#0", 1000);
    d->SetDouble("C INDEX", 1.1);
    d->SetDouble("P INDEX", 0.9);
    // VRN is a percentage: 1000 × 1.1 × 0.9 is 990, and 990 × 1.05 is 1039.5.
    d->SetDouble("VRN", 5);
    w->RecalcAdjustedPrice();
    EXPECT_NEAR(d->GetDouble("U CENA"), 1039.5, 1e-9);
    // The status follows the shown record.
    EXPECT_EQ(Raw(w->StatusText(1)), " Součet objemových podílů: 100 %");
    EXPECT_NE(Raw(w->StatusText(2)).find("2"), std::string::npos);
    EXPECT_EQ(Raw(w->StatusText(2)).rfind(" Celková cena: ", 0), 0u);
    EXPECT_EQ(Raw(w->StatusText(0)), "Katalog ÚRS 2004");
    // A group node does nothing.
    TTreeNode* group = w->KaTreeViewObjekty->Items()->Root(0);
    w->KaTreeViewObjektyChange(group);
    EXPECT_EQ(Raw(d->GetString("NAZEV")), "Rodinný dům");
    // One row for each of the 59 parts, also for those with a zero share.
    ASSERT_EQ(w->KaGrid1->RowCount(), 59);
    EXPECT_EQ(Raw(w->KaGrid1->Cells(0, 3)), "Vodorovné konstrukce");
    // Row 3 shows parts[3]: 1500 of 2000 thousand is 75 %, and the price column turns the
    // thousands into 1500000 whole Kč.
    EXPECT_EQ(Raw(w->KaGrid1->Cells(1, 3)), "75,0000");
    EXPECT_EQ(Raw(w->KaGrid1->Cells(3, 3)), "1500000");
    EXPECT_EQ(Raw(w->KaGrid1->Cells(4, 3)), "Kč");
    VclTest::ShowAndActivate(w);
    Screenshot(w, "urs_browser");
    SetNumberFormatSettings(before);
}

TEST_F(Browsers, PickingComparablePropertiesIntoTheCallersList)
{
    TURS* urs = GetURSDatabase();
    ASSERT_NE(urs, nullptr);
    TKaList list;
    // The record is handed over before the window is created, the order used at each creation of a
    // form here.
    SetPendingFormData(urs->ReadItem(255, -1), nullptr);
    auto* w = CreateComponent<TFURS>(nullptr);
    // Mode 1 picks into the caller's list; the last argument preselects record 1, which must win
    // over the record handed over above.
    w->Open(1, &list, 1);
    EXPECT_TRUE(w->KaButton1->Visible());
    ASSERT_NE(w->KaTreeViewObjekty->Selected(), nullptr);
    EXPECT_EQ(w->KaTreeViewObjekty->Selected()->Text, AnsiString("Rodinný dům"));
    // The preselected record is the one shown (not the first record handed
    // over): 2 000 000 Kč for 1 000 m3.
    EXPECT_EQ(Raw(w->DataObject()->GetString("NAZEV")), "Rodinný dům");
    EXPECT_DOUBLE_EQ(w->DataObject()->GetDouble("U CENA"), 2000.0);
    // One answer for each of the two clicks. After Yes the window stays open, so the same record
    // can be added a second time.
    boxes.answers = {KaBox::IdYes, KaBox::IdYes};
    w->KaButton1->Click();
    w->KaButton1->Click();
    EXPECT_EQ(list.GetSize(), 2);
    for (unsigned short i = 0; i < 2; ++i)
        EXPECT_EQ(Raw(dynamic_cast<TKaDataObject*>(list.GetItem(i))->GetString("NAZEV")), "Rodinný dům") << i;
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0],
              "Nemovitost byla přidána do seznamu porovnatelných nemovitostí.\nChcete přidat další nemovitost ze seznamu "
              "URS Praha?");
    EXPECT_EQ(boxes.captions[0], "Zpráva - dotaz");
    EXPECT_EQ(WURS, w);
    delete w;
    // The destructor clears the global. TearDown relies on this, or it would delete the window
    // twice.
    EXPECT_EQ(WURS, nullptr);
    // Mode 2: the tree and the database choice cannot be used.
    SetPendingFormData(urs->ReadItem(0, 1), nullptr);
    w = CreateComponent<TFURS>(nullptr);
    // With no list and no preselection the window shows the record handed over, here record 1.
    w->Open(2, nullptr, -1);
    EXPECT_FALSE(w->KaTreeViewObjekty->Enabled());
    EXPECT_EQ(Raw(w->DataObject()->GetString("NAZEV")), "Rodinný dům");
}

TEST_F(Browsers, RtsCharacteristicsPricesAndShares)
{
    ShowRtsBrowser();
    TFRTS* w = WRTS;
    ASSERT_NE(w, nullptr);
    TTreeNode* leaf = Node(w->KaTV, 1);
    ASSERT_NE(leaf, nullptr);
    w->KaTVChange(leaf);
    TKaDataObject* d = w->DataObject();
    EXPECT_EQ(Raw(d->GetString("NAZEV")), "Dům");
    // Characteristic 9 is the one chosen when a record is first shown.
    EXPECT_EQ(d->GetByte("KMCH"), 9);
    EXPECT_TRUE(w->Radio[0]->Enabled());
    EXPECT_EQ(Raw(w->Radio[0]->Caption()), "zděná");
    EXPECT_TRUE(w->Radio[2]->Enabled());
    EXPECT_FALSE(w->Radio[1]->Enabled());
    // Characteristic 1 has neither a price nor a name, so its button gets this caption in place of
    // an empty one.
    EXPECT_EQ(Raw(w->Radio[1]->Caption()), "Nepoužito");
    EXPECT_EQ(Raw(w->PriceTexts[0]->Caption()), "Kč/m3");
    // Characteristic 0: OP = share × 0.1, PC = trunc(round2(price) × OP × 0.01).
    d->SetByte("KMCH", 0);
    // The handler works from KMCH, so the item has to be set before the call.
    w->KaGroupBox1ChangeData();
    EXPECT_DOUBLE_EQ(d->GetDouble("JC.#0"), 123456.0);
    EXPECT_DOUBLE_EQ(d->GetDouble("OP.#0"), 25.0);
    EXPECT_DOUBLE_EQ(d->GetDouble("OP.#1"), 75.0);
    // 123456 × 25 × 0.01 is 30864, and 75 % gives 92592; the two make up the whole price again.
    EXPECT_EQ(d->GetDword("PC.#0"), 30864u);
    EXPECT_EQ(d->GetDword("PC.#1"), 92592u);
    EXPECT_DOUBLE_EQ(d->GetDouble("U CENA"), 123456.0);
    VclTest::ShowAndActivate(w);
    Screenshot(w, "rts_browser");
    // A record without available characteristics.
    w->KaTVChange(Node(w->KaTV, 2));
    for (int j = 0; j < 9; ++j) {
        EXPECT_FALSE(w->Radio[j]->Enabled()) << j;
        EXPECT_EQ(Raw(w->Radio[j]->Caption()), "Nepoužito");
    }
    EXPECT_TRUE(w->Radio[9]->Enabled());
    // Its characteristic 9 without a share table: OP and PC become 0.
    d->SetByte("KMCH", 9);
    w->KaGroupBox1ChangeData();
    EXPECT_DOUBLE_EQ(d->GetDouble("OP.#0"), 0.0);
    EXPECT_EQ(d->GetDword("PC.#0"), 0u);
    // The missing share table clears the shares and part prices but not the unit price, which
    // comes from the record itself.
    EXPECT_DOUBLE_EQ(d->GetDouble("JC.#0"), 500.0);
}

// The shares grid: the share and price cells edit OP.i and PC.i of the shown
// record, and an edit writes only its item (the status, the adjusted price
// and the other rows stay); a text the field cannot read is refused and the
// item keeps its value. The names and units are not edited.
TEST_F(Browsers, SharesGridCellsWriteTheirItems)
{
    // The Czech separators; a refused value's box is the platform's.
    const TNumberFormatSettings before = SetNumberFormatSettings({',', AnsiString("\xA0")});
    // Hides the fixture's member of the same name; the checks in this test read this one.
    vestora_test::Boxes boxes(KaBox::IdOk, true);
    // Both windows derive from TThuBrowser and share the grid, so one set of cases runs over each
    // of them.
    for (bool urs : {true, false}) {
        SCOPED_TRACE(urs ? "URS" : "RTS");
        TThuBrowser* w = nullptr;
        TKaPageControl* pages = nullptr;
        if (urs) {
            ShowUrsBrowser();
            ASSERT_NE(WURS, nullptr);
            WURS->KaTreeViewObjektyChange(Node(WURS->KaTreeViewObjekty, 1));
            w = WURS;
            pages = WURS->Pages;
        } else {
            ShowRtsBrowser();
            ASSERT_NE(WRTS, nullptr);
            WRTS->KaTVChange(Node(WRTS->KaTV, 1));
            // Characteristic 0 has a price and shares, so PC.#0 is 30864 and a wrong overwrite of
            // it would show.
            WRTS->DataObject()->SetByte("KMCH", 0);
            WRTS->KaGroupBox1ChangeData();
            w = WRTS;
            pages = WRTS->Pages;
        }
        TKaDataObject* d = w->DataObject();
        VclTest::ShowAndActivate(w);
        // The grid's page must be the active one, since a control on a hidden page cannot take the
        // focus.
        pages->SetActivePageIndex(1);
        VclTest::ProcessMessages();
        TKaGrid* g = w->KaGrid1;
        // Kept from before the edits, to prove afterwards that typing into one cell leaves these
        // alone.
        const double uCena = d->GetDouble("U CENA");
        const std::uint32_t pc0 = d->GetDword("PC.#0");
        const AnsiString status = urs ? WURS->StatusText(1) : AnsiString();
        // Types into the cell as the user does: the cell's editor takes the
        // text, and leaving the cell stores it.
        const auto type = [&](int col, int row, const char* text) {
            g->SetFocus();
            ASSERT_TRUE(g->NewSelection(col, row));
            VclTest::ProcessMessages();
            ASSERT_NE(g->Editor(), nullptr);
            g->Editor()->SetFocus();
            // With the old text selected, the typed text replaces it and is not added to it.
            if (auto* edit = dynamic_cast<TKaMainEdit*>(g->Editor()))
                edit->SelectAll();
            VclTest::TypeText(text);
            VclTest::PressKey(VK_RETURN);
            VclTest::ProcessMessages();
            // Moves to the other editable column and another row, so the cell is left whatever it
            // was: from (1, 3) to (3, 0), from (3, 58) to (1, 0).
            g->NewSelection(col == 1 ? 3 : 1, row == 0 ? 1 : 0);
            VclTest::ProcessMessages();
        };
        const struct {
            int col, row;
            const char* typed;
            const char* item;
            double value;
            const char* cell;
        } cases[] = {
            {1, 3, "60,5", "OP.#3", 60.5, "60,5000"},
            {1, 10, "2.125", "OP.#10", 2.125, "2,1250"},
            {3, 3, "1200000", "PC.#3", 1200000, urs ? "1200000" : "1200000,00"},
            {3, 58, "12 345", "PC.#58", 12345, urs ? "12345" : "12345,00"},
        };
        // A point is read like the decimal comma ("2.125" shows as "2,1250"), and a space between
        // digits is skipped ("12 345" is 12345). The RTS price cells show two decimals, the URS
        // ones none.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.item);
            // Cleared for each case, so a box raised by one is not blamed on the next.
            boxes.Clear();
            type(c.col, c.row, c.typed);
            if (c.col == 1) {
                EXPECT_DOUBLE_EQ(d->GetDouble(c.item), c.value);
            } else {
                EXPECT_EQ(d->GetDword(c.item), static_cast<std::uint32_t>(c.value));
            }
            EXPECT_EQ(Raw(g->Cells(c.col, c.row)), c.cell);
            EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
        }
        // Only the items changed.
        EXPECT_DOUBLE_EQ(d->GetDouble("U CENA"), uCena);
        EXPECT_EQ(d->GetDword("PC.#0"), pc0);
        if (urs) {
            EXPECT_EQ(Raw(WURS->StatusText(1)), Raw(status));
        }
        // A text the field cannot read: refused, the item keeps its value.
        boxes.Clear();
        g->SetFocus();
        ASSERT_TRUE(g->NewSelection(1, 3));
        VclTest::ProcessMessages();
        g->Editor()->SetFocus();
        if (auto* edit = dynamic_cast<TKaMainEdit*>(g->Editor()))
            edit->SelectAll();
        // Starts with a valid digit on purpose: the text must be refused as a whole and not stored
        // as 6. The 60.5 expected below was written by the first case.
        VclTest::TypeText("6x");
        VclTest::PressKey(VK_RETURN);
        VclTest::ProcessMessages();
        EXPECT_FALSE(boxes.texts.empty());
        EXPECT_DOUBLE_EQ(d->GetDouble("OP.#3"), 60.5);
        // Drops the refused text from the editor before the moves below.
        VclTest::PressKey(VK_ESCAPE);
        VclTest::ProcessMessages();
        // The names and the units cannot be edited; the moves skip them.
        EXPECT_FALSE(g->NewSelection(0, 3));
        EXPECT_TRUE(g->GoRight(1, 5));
        // Right of column 1 comes column 3, as column 2 is skipped.
        EXPECT_EQ(g->Col(), 3);
        Screenshot(w, urs ? "urs_browser_shares" : "rts_browser_shares");
        // Closed inside the loop, so the second browser starts without the first one's window.
        delete w;
        VclTest::ProcessMessages();
    }
    SetNumberFormatSettings(before);
}
