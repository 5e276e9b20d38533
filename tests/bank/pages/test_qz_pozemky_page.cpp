// Page 7 "Pozemky, příslušenství" in the estimate's window and the detail
// dialog of an other structure: values from replacement value and wear,
// what the land register's accessories forbid, the choices per kind, the
// panels per property.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kalist.h"
#include "model/Posudek.h"
#include "bank/pages/FOstatniDetail.h"
#include "bank/pages/FQZOceneniPozemku.h"
#include "QZPageWindow.h"
#include "support/ScopedHook.h"

namespace {

using qzpages::EstimateWindow;
using vestora_test::Raw;

// Fixture for the page's tests. A test first fills the estimate's land object through the Add
// helpers, then shows the page with Open, drives its sheets or calls its handlers, and reads the
// result back from the same data objects.
class LandPage : public EstimateWindow {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since the next line already asks it for the estimate.
        EstimateWindow::SetUp();
        land = Estimate()->GetDataObject("Ocenění pozemku");
    }
    void TearDown() override
    {
        // The dialog's runner is put back before the base fixture takes down the window the test
        // worked in.
        modalRunner.Restore();
        EstimateWindow::TearDown();
    }
    TFQZOceneniPozemku* Open(int p1, int p2 = 0)
    {
        // The cast gives null when no page came or one of another class. A method that returns a
        // value cannot use ASSERT, so the callers check the pointer themselves before they go on.
        auto* page = dynamic_cast<TFQZOceneniPozemku*>(Show(QZ_PAGE_POZEMKY, p1, p2));
        EXPECT_NE(page, nullptr);
        return page;
    }
    // With the default kind 4 the replacement value and the wear can be typed straight into the
    // line. Kind 2 makes those two columns read-only and leaves them to the detail dialog.
    TKaDataObject* AddAccessory(const char* id, bool fromRegister, unsigned kind = 4)
    {
        // Nothing here deletes the object after it went into the list; the returned pointer serves
        // for setting and reading fields.
        auto* a = new TKaDataClassObject(&DC_QZ_PRISLUSENSTVI_ITEM);
        land->GetList("Příslušenství")->Insert(a);
        a->SetString("Identifikace", id);
        a->SetBool("IsKN", fromRegister);
        a->SetDword("Typ", kind);
        return a;
    }
    // The title deed of the valued house (Index 1, entered by hand) and of a
    // barn beside it (Index 2), both used: the barn is an other structure of
    // the land register, its line the estimate's.
    void AddDeedWithBarn()
    {
        // A failed ASSERT leaves just this helper, not the calling test, which then fails on the
        // missing barn line.
        TKaPart* part = review->AddPart();
        ASSERT_NE(part, nullptr);
        TKaDataObject* deed = part->GetData();
        deed->SetString("Název", "12");
        deed->SetString("LVStavba", "12");
        const struct {
            std::uint32_t index;
            bool manual;
            const char* number;
        } buildings[] = {{1, true, "5"}, {2, false, "7"}};
        // These fields make up the name of the barn's line: deed 12, part Lhota and number 7 give
        // "LV 12, Lhota, č.p. 7". The house differs in IsManual and gets no line.
        for (const auto& b : buildings) {
            auto* building = new TKaDataClassObject(&DC_LV_STAVBA);
            deed->GetList("Stavby")->Insert(building);
            building->SetDword("Index", b.index);
            building->SetBool("IsUsed", true);
            building->SetBool("IsManual", b.manual);
            building->SetDword("TypStavbyCode", 2);
            building->SetString("CastObce", "Lhota");
            building->SetString("CP", b.number);
        }
    }
    TKaDataObject* AddParcel(const char* kmen, double area, double price)
    {
        auto* p = new TKaDataClassObject(&DC_QZ_POZEMEK);
        land->GetList("Pozemky")->Insert(p);
        p->SetString("Název kú", "Kolín");
        p->SetString("Parcelní číslo.Kmen", kmen);
        p->SetString("Název", "zastavěná plocha a nádvoří");
        p->SetDouble("Rozloha", area);
        p->SetDouble("Jednotková cena", price);
        return p;
    }
    // Joins the names in list order, so that one comparison checks both content and order. A line
    // without a name leaves an empty piece: ",sklep" means a blank line followed by sklep.
    std::string Accessories()
    {
        std::string out;
        TKaList* list = land->GetList("Příslušenství");
        for (unsigned short i = 0; i < list->GetSize(); ++i)
            out += (i ? "," : "") + Raw(list->GetItem(i)->GetInternalData()->GetString("Identifikace"));
        return out;
    }
    // Borrowed from the estimate and fetched anew for each test; the fixture does not delete it.
    TKaDataObject* land = nullptr;
    vestora_test::ScopedHook modalRunner;
};

TEST_F(LandPage, ReplacementValueAndWearGiveTheValue)
{
    // Added before the page opens, so the shed is row 0 of the sheet below.
    TKaDataObject* shed = AddAccessory("kolna", false);
    AddParcel("120", 500, 800);
    TFQZOceneniPozemku* page = Open(5);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->KaSheet3->Visible());
    // TypeCell and FocusOnColRow take the column before the row, while the sheet's handlers called
    // in the other tests take the row before the column. This is column 6 of row 0.
    TypeCell(page->KaSheet3, 6, 0, "100000");
    EXPECT_DOUBLE_EQ(shed->GetDouble("Věcná hodnota"), 100000.0) << "no wear entered yet";
    // (100 - 25) / 100 x 100 000 = 75 000; the replacement value itself must stay as typed.
    TypeCell(page->KaSheet3, 7, 0, "25");
    EXPECT_DOUBLE_EQ(shed->GetDouble("Reprodukční cena"), 100000.0);
    EXPECT_DOUBLE_EQ(shed->GetDouble("Opotřebení"), 25.0);
    EXPECT_DOUBLE_EQ(shed->GetDouble("Věcná hodnota"), 75000.0);
    // The recapitulation takes the other structures at once.
    EXPECT_DOUBLE_EQ(Estimate()->GetDouble("Rekapitulace.VH ostatní"), 75000.0);
    // The upper limit itself is allowed and gives zero. It is also the value that must survive the
    // refused 150 below.
    TypeCell(page->KaSheet3, 7, 0, "100");
    EXPECT_DOUBLE_EQ(shed->GetDouble("Věcná hodnota"), 0.0);
    // A wear above 100 % is refused: the value would turn negative.
    TypeCell(page->KaSheet3, 7, 0, "150");
    EXPECT_DOUBLE_EQ(shed->GetDouble("Opotřebení"), 100.0);
    ASSERT_FALSE(refusals.Boxes.empty());
    EXPECT_NE(Raw(refusals.Boxes.back().Text).find("mimo povolené meze"), std::string::npos);
    // Escape gives up the refused entry before the picture is taken.
    VclTest::PressKey(VK_ESCAPE);
    VclTest::ProcessMessages();
    Shot("qz_pozemky_page");
}

TEST_F(LandPage, TheDetailDialogComputesAnOtherStructure)
{
    TKaDataObject* garage = AddAccessory("garáž", false, 2);
    TFQZOceneniPozemku* page = Open(5);
    ASSERT_NE(page, nullptr);
    // Kind 2: value and wear come from the detail, whose button is usable.
    int enabled = -1;
    // Column 6 holds the replacement value and column 7 the wear, both typed into the line in the
    // test before, where the kind is 4.
    for (int col : {6, 7}) {
        page->KaSheet1EditControlEnable(page->KaSheet3, 0, col, "", enabled);
        EXPECT_EQ(enabled, ecReadOnly) << col;
    }
    page->KaSheet1EditControlEnable(page->KaSheet3, 0, 8, "", enabled);
    EXPECT_EQ(enabled, ecEditable);

    // Filled inside the dialog's runner alone, so the comparison at the end also fails when the
    // dialog was never opened.
    std::string caption;
    // The runner takes the place of the modal loop. The checks in it run while the dialog is open,
    // which shows that the data follows the typing and does not wait for the closing.
    modalRunner = vestora_test::ScopedHook(TFOstatniDetail::ModalRunner, [&](TFOstatniDetail* d) {
        caption = Raw(d->Caption());
        VclTest::ShowAndActivate(d);
        Type(d->KaDoubleEdit1, "3000");
        Type(d->KaDoubleEdit2, "25.5");
        // 25.5 m3 x 3 000 Kč/m3 = 76 500.00 Kč.
        EXPECT_DOUBLE_EQ(garage->GetDouble("Reprodukční cena"), 76500.0);
        // A500 would be read as one long hexadecimal escape, hence the literal in two pieces. The
        // byte A0 is the no-break space between the thousands.
        EXPECT_EQ(Shown(d->KaDoubleEdit3), "76\xA0" "500,00");
        EXPECT_DOUBLE_EQ(garage->GetDouble("Věcná hodnota"), 76500.0) << "no wear entered yet";
        Type(d->KaDoubleEdit4, "40");
        // (100 - 40) x 76 500 x 0.01 = 45 900 Kč.
        EXPECT_DOUBLE_EQ(garage->GetDouble("Věcná hodnota"), 45900.0);
        // The value is shown in whole crowns, whereas the replacement value above has two
        // decimals.
        EXPECT_EQ(Shown(d->KaDoubleEdit5), "45\xA0" "900");
        // Both results are computed from the other fields, so they cannot be typed over.
        EXPECT_FALSE(d->KaDoubleEdit3->Enabled());
        EXPECT_FALSE(d->KaDoubleEdit5->Enabled());
        vestora_test::Screenshot(d, "qz_ostatni_detail");
        // Full wear is the last thing typed, so the structure is worth zero when the dialog closes
        // and the recapitulation after it must show zero too.
        Type(d->KaDoubleEdit4, "100");
        EXPECT_DOUBLE_EQ(garage->GetDouble("Věcná hodnota"), 0.0);
        VclTest::Click(d->KaButton1, 10, 10);
        VclTest::ProcessMessages();
    });
    // The valuer presses the line's "Detail".
    page->KaSheet3->FocusOnColRow(8, 0);
    VclTest::ProcessMessages();
    page->KaSheet3ButtonClick(page->KaSheet3, 0, 8, "Detail");
    EXPECT_EQ(caption, "Detail ocenění ostatní stavby");
    EXPECT_DOUBLE_EQ(Estimate()->GetDouble("Rekapitulace.VH ostatní"), 0.0);
}

TEST_F(LandPage, AccessoriesFromTheLandRegisterStay)
{
    // No line is added for the barn here. By the time the page is open the deed has supplied one,
    // and it stands ahead of sklep although sklep was inserted by hand.
    AddDeedWithBarn();
    AddAccessory("sklep", false);
    TFQZOceneniPozemku* page = Open(5);
    ASSERT_NE(page, nullptr);
    // The barn's line, from the deed, before the one the valuer added.
    const std::string barn = "LV 12, Lhota, č.p. 7";
    ASSERT_EQ(Accessories(), barn + ",sklep");
    TKaSheet* sheet = page->KaSheet3;
    bool can = true;
    // The flag goes in as true, so the false must come from the handler; the call for row 1 then
    // has to turn it back.
    page->KaSheet1CanDeleteLine(sheet, 0, can);
    EXPECT_FALSE(can);
    page->KaSheet1CanDeleteLine(sheet, 1, can);
    EXPECT_TRUE(can);
    // Positions out of the list's range are refused, not read.
    for (int row : {-1, 2, 70000}) {
        page->KaSheet1CanDeleteLine(sheet, row, can);
        EXPECT_FALSE(can) << row;
    }
    int enabled = -1;
    page->KaSheet1EditControlEnable(sheet, 0, 5, "", enabled);
    EXPECT_EQ(enabled, ecReadOnly) << "the register's parcel number";
    page->KaSheet1EditControlEnable(sheet, 1, 5, "", enabled);
    EXPECT_EQ(enabled, ecEditable);
    // Row 5 does not exist in a list of two, and a missing line counts as read-only.
    page->KaSheet1EditControlEnable(sheet, 5, 0, "", enabled);
    EXPECT_EQ(enabled, ecReadOnly);

    // Not right after the register's accessory; before the first line and
    // at the end yes.
    EXPECT_EQ(sheet->InsertLine(1), nullptr);
    EXPECT_EQ(Accessories(), barn + ",sklep");
    // A line inserted is an edit: the estimate keeps the lines where they
    // are.
    review->Saved = true;
    // A place before row 0 has no register line ahead of it, so it is free. The list is then
    // blank, barn, sklep, and the barn has moved to row 1.
    ASSERT_NE(sheet->InsertLine(0), nullptr);
    EXPECT_FALSE(review->Saved);
    EXPECT_EQ(land->GetList("Příslušenství")->GetSize(), 3u);
    EXPECT_EQ(Accessories(), "," + barn + ",sklep");
    // Row 3 equals the size of the list, which means appending after sklep, a line the valuer
    // added.
    ASSERT_NE(sheet->InsertLine(3), nullptr);
    EXPECT_EQ(Accessories(), "," + barn + ",sklep,");
    // The register's line is not deleted.
    sheet->DeleteLine(1);
    EXPECT_EQ(Accessories(), "," + barn + ",sklep,");
    // A line deleted is an edit.
    review->Saved = true;
    // Row 2 is sklep by now, because of the blank line inserted ahead of the barn.
    sheet->DeleteLine(2);
    EXPECT_FALSE(review->Saved);
    EXPECT_EQ(Accessories(), "," + barn + ",");
}

TEST_F(LandPage, ChoicesFollowTheKind)
{
    TKaDataObject* a = AddAccessory("x", false, 0);
    TFQZOceneniPozemku* page = Open(5);
    ASSERT_NE(page, nullptr);
    // Asks the page for the choices of one cell and collects their keys. The table ends with
    // SEL_END; when the handler sets no table, the result is empty.
    auto keys = [&](int col, int row) {
        SelItem* t = nullptr;
        page->KaSheet1SelectionSetParams(page->KaSheet3, row, col, "", t);
        std::vector<unsigned> out;
        for (int i = 0; t && t[i].key != SEL_END; ++i)
            out.push_back(t[i].key);
        return out;
    };
    using K = std::vector<unsigned>;
    // Kinds 1 and 2 share the names 1 to 3, kinds 4 and 9 the names 4 to 9, and kinds 3 and 7 have
    // the single name 10.
    const struct {
        unsigned kind;
        K names;
    } byKind[] = {{0, {0}}, {1, {1, 2, 3}}, {2, {1, 2, 3}}, {4, {4, 5, 6, 7, 8, 9}}, {9, {4, 5, 6, 7, 8, 9}},
                  {3, {10}}, {7, {10}}};
    for (const auto& c : byKind) {
        a->SetDword("Typ", c.kind);
        EXPECT_EQ(keys(3, 0), c.names) << c.kind;
    }
    // Without a line there is no kind to narrow the choice, so all the names come: 1 + 3 + 6 + 1 =
    // 11 for the keys 0 to 10.
    EXPECT_EQ(keys(3, 5).size(), 11u) << "a line not there yet";
    // Structure 1 offers the first five kinds, 3 the last five and 2 all ten.
    const struct {
        unsigned structure;
        K kinds;
    } byStructure[] = {{1, {0, 1, 2, 3, 4}}, {3, {5, 6, 7, 8, 9}}, {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
    for (const auto& c : byStructure) {
        a->SetDword("DruhOstatniStavby", c.structure);
        EXPECT_EQ(keys(2, 0), c.kinds) << c.structure;
    }

    // A chosen name is written as the accessory's name.
    a->SetDword("Typ", 4);
    // Setting the code in the data does not write the name; the handler called next looks it up.
    // Code 5 is among the names of kind 4.
    a->SetDword("NázevCode", 5);
    page->KaSheet3DataChanged(page->KaSheet3, 0, 3, "Název");
    EXPECT_EQ(Raw(a->GetString("Název")), "studna");
}

TEST_F(LandPage, PanelsByPropertyAndFutureState)
{
    AddParcel("120", 500, 800);
    AddParcel("121", 250, 800);
    // The second argument 1 asks for the future state; the other calls leave it at 0.
    TFQZOceneniPozemku* page = Open(4, 1);
    ASSERT_NE(page, nullptr);
    std::vector<TKaPanel*> shown = page->ShownPanels();
    // Gives a panel's position in the shown order, or -1 when it is not shown. It refers to the
    // variable shown, so it answers for another page as soon as that list is fetched again.
    auto at = [&](TKaPanel* p) {
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == p)
                return static_cast<int>(i);
        return -1;
    };
    // Land: the building-law status right below the networks, no valued accessories.
    ASSERT_GE(at(page->KaPanel3), 0);
    // Were KaPanel3 missing, -1 + 1 would match a KaPanel4 at the very top, which is why its
    // presence is asserted first.
    EXPECT_EQ(at(page->KaPanel4), at(page->KaPanel3) + 1);
    EXPECT_EQ(at(page->KaPanel7), -1);
    EXPECT_GE(at(page->KaPanel1), 0);
    EXPECT_GE(at(page->KaPanel12), 0);
    // The future state shows its column everywhere.
    EXPECT_TRUE(page->KaLabelFuture->Visible());
    // Asserting the count keeps the loop below from passing on an empty list.
    ASSERT_EQ(page->FutureBoxes.size(), 9u);
    for (TKaCheckBox* b : page->FutureBoxes)
        EXPECT_TRUE(b->Visible()) << Raw(b->Reference());
    bool visible = false;
    page->KaSheet2ColumnShow(page->KaSheet2, 8, "", visible);
    EXPECT_TRUE(visible);
    int enabled = -1;
    // Of the parcel columns 0 to 8 the valuer may write in the last two; the handler has to refuse
    // the rest.
    for (int col = 0; col < 9; ++col) {
        page->KaSheet2EditControlEnable(page->KaSheet2, 0, col, "", enabled);
        EXPECT_EQ(enabled, col == 7 || col == 8 ? ecEditable : ecReadOnly) << col;
    }
    EXPECT_EQ(page->KaSheet2->InsertLine(0), nullptr);
    Shot("qz_pozemky_land");

    // A flat: only the simple accessories.
    page = Open(3, 0);
    ASSERT_NE(page, nullptr);
    // Must be fetched again for the new page, or the positions below would still be those of the
    // land.
    shown = page->ShownPanels();
    EXPECT_EQ(at(page->KaPanel1), -1);
    EXPECT_EQ(at(page->KaPanel2), -1);
    EXPECT_EQ(at(page->KaPanel4), -1);
    EXPECT_EQ(at(page->KaPanel7), -1);
    EXPECT_GE(at(page->KaPanel12), 0);
    EXPECT_FALSE(page->KaLabelFuture->Visible());
    for (TKaCheckBox* b : page->FutureBoxes)
        EXPECT_FALSE(b->Visible()) << Raw(b->Reference());
    // The flag is still true from the land part, so the false has to come from the handler.
    page->KaSheet2ColumnShow(page->KaSheet2, 8, "", visible);
    EXPECT_FALSE(visible);
}

}  // namespace
