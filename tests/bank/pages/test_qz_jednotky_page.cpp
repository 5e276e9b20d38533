// Pages 10 and 19 "Přehled jednotek" in a bank estimate's review window: the
// units with their prices and totals, the unit dialog opened from a line
// (flat types, floor, copy from the unit above, the price on closing) and
// the copy of the current units into the future state.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZUnitTables.h"
#include "bank/model/RoomAreas.h"
#include "bank/model/VecnaEdits.h"
#include "bank/pages/FJednotkyFrame.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZJednotkyItem.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Threads.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include "bank/pages/MenuChoice.h"
#include "EditedEstimate.h"
#include "TypeInto.h"
#include "support/RecordedBoxes.h"
#include "support/ScopedHook.h"

using vestora_test::Boxes;
using vestora_test::Choose;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {


TEST(UnitTables, FlatTypesGiveRoomsAndKitchensAndFloorsTheirTexts)
{
    struct Case { std::uint32_t code; const char* text; unsigned short rooms, kitchens; bool kitchenette; };
    const Case cases[] = {
        {0, "1+0", 1, 0, false},  {1, "1+kk", 1, 0, true},  {2, "1+1", 1, 1, false}, {5, "3+kk", 3, 0, true},
        {6, "3+1", 3, 1, false},  {13, "7+kk", 7, 0, true}, {14, "7+1", 7, 1, false}, {15, "jiný", 1, 0, false},
    };
    for (const Case& c : cases) {
        const qzunits::FlatLayout l = qzunits::LayoutOfFlatType(c.code);
        EXPECT_STREQ(qzunits::FlatTypeText(c.code), c.text);
        EXPECT_EQ(l.rooms, c.rooms) << c.text;
        EXPECT_EQ(l.kitchens, c.kitchens) << c.text;
        EXPECT_EQ(l.kitchenette, c.kitchenette) << c.text;
    }
    EXPECT_EQ(qzunits::FlatTypeText(16), nullptr);
    const struct { std::uint32_t code; const char* text; } floors[] = {
        {105, "5. PP"}, {101, "1. PP"}, {1, "1. NP"}, {9, "9. NP"}, {10, "10. NP"}, {37, "37. NP"}, {59, "59. NP"}};
    for (const auto& f : floors)
        EXPECT_STREQ(qzunits::FloorText(f.code), f.text) << f.code;
    EXPECT_EQ(qzunits::FloorText(0), nullptr);
    EXPECT_EQ(qzunits::FloorText(60), nullptr);
    EXPECT_EQ(qzunits::FloorText(106), nullptr);
}

class UnitsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallQZJednotkyPages();
        InstallReviewWindowServices();
        review = new TKaReview(GetReviewTypeQuorvia());
        for (TKaReviewInterfaceItem* p : review->Pages)
            if (p->PageId == QZ_PAGE_JEDNOTKY || p->PageId == QZ_PAGE_JEDNOTKY_F)
                p->Visible = p->Enabled = true;
        TKaDataObject* estimate = review->GetReviewData();
        // A block of flats that lists its units.
        estimate->SetWord("Typ nemovitosti", 21);
        estimate->SetBool("Is Přehled jednotek", true);
        if (!estimate->GetDataObject("Tabulka jednotek"))
            estimate->CreateDataObject("Tabulka jednotek");
        table = estimate->GetDataObject("Tabulka jednotek");
        edits = std::make_unique<qzpagestest::ComputedEdits>(review);
    }
    void TearDown() override
    {
        edits.reset();
        runDialog.Restore();
        if (window) {
            review->Saved = true;
            delete window;
        }
        VclTest::ProcessMessages();
        delete review;
        VclTest::ProcessMessages();
    }
    TKaDataObject* AddUnit(const char* list, const char* number, double price)
    {
        auto* unit = new TKaDataClassObject(&DC_QZ_JEDNOTKY_ITEM);
        table->GetList(list)->Insert(unit);
        unit->SetString("Číslo", number);
        unit->SetDouble("Cena jednotky", price);
        unit->SetDword("Index", table->GetList(list)->GetSize() - 1);
        return unit;
    }
    // Opens the review window and the page with the caption in its side bar.
    TFQZJednotky* OpenPage(const char* caption)
    {
        if (!window) {
            // The estimate computed, as the program reads or makes it.
            ComputeEstimate(review);
            window = dynamic_cast<TFPosudekBar*>(review->CreateWindow());
            review->Window = window;
            EXPECT_NE(window, nullptr);
            VclTest::ShowAndActivate(window);
            window->SetBounds(0, 0, 1100, 760);
            VclTest::ProcessMessages();
        }
        TSideBarGroup* g = window->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i)
            if (g->Items(i)->Caption == caption) {
                const TRect r = window->dxSideBar1->ItemRect(g->Items(i));
                VclTest::Click(window->dxSideBar1, r.left + 20, r.top + 10);
                VclTest::ProcessMessages();
                return dynamic_cast<TFQZJednotky*>(window->CurrentPage());
            }
        ADD_FAILURE() << "no page " << caption;
        return nullptr;
    }
    TKaReview* review = nullptr;
    TKaDataObject* table = nullptr;
    TFPosudekBar* window = nullptr;
    Boxes boxes;
    vestora_test::ScopedHook runDialog;
    std::unique_ptr<qzpagestest::ComputedEdits> edits;
};

// The estimate sums the units' prices that have a value (as it does when it
// is read or edited); the page shows the sums as kept and sums nothing itself.
TEST_F(UnitsPage, ListsTheUnitsAndTotalsThePricesThatHaveAValue)
{
    review->GetReviewData()->SetWord("Typ nemovitosti", 21);
    review->GetReviewData()->SetBool("Is Přehled jednotek", true);
    AddUnit("Jednotky", "101", 1000000);
    AddUnit("Jednotky", "102", NAN);
    AddUnit("Jednotky", "103", 2000000);
    ComputeEstimate(review);
    EXPECT_DOUBLE_EQ(table->GetDouble("Cena celkem stávající"), 3000000.0);
    EXPECT_DOUBLE_EQ(table->GetDouble("Cena celkem budoucí"), 0.0);
    TFQZJednotky* page = OpenPage("Přehled jednotek");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Raw(page->KaDoubleEdit1->Text()), "3\xA0" "000\xA0" "000");
    // A sum kept otherwise stays as kept while the page is shown.
    table->SetDouble("Cena celkem stávající", 2500000.0);
    review->Saved = true;
    page->UpdateFrame(21, 0);
    EXPECT_TRUE(review->Saved);
    EXPECT_FALSE(page->BSPanel->Visible());
    EXPECT_FALSE(page->BSPanelCena->Visible());
    EXPECT_DOUBLE_EQ(table->GetDouble("Cena celkem stávající"), 2500000.0);
    EXPECT_EQ(Raw(page->KaDoubleEdit1->Text()), "2\xA0" "500\xA0" "000");
    EXPECT_EQ(page->KaSheet1->GetColCnt(), 7);
    EXPECT_EQ(Raw(page->KaSheet1->Columns()->GetItem(6)->StaticText), "upravit údaje ...");
    Screenshot(window, "qz_jednotky_page");
}

TEST_F(UnitsPage, TheUnitDialogSetsRoomsByFlatTypeAndPricesTheUnitOnClosing)
{
    TKaDataObject* unit = AddUnit("Jednotky", "7", NAN);
    auto* room = new TKaDataClassObject(&DC_JEDNOTKA);
    unit->GetList("Jednotky")->Insert(room);
    room->SetByte("Typ_vymery", 4);
    room->SetExpression("Plocha", TKaExpression("50"));
    room->SetDouble("Koeficient", 1.0);
    room->SetDouble("Prepoctena_plocha", 50.0);
    unit->SetDouble("Cena garáže", 150000);
    TFQZJednotky* page = OpenPage("Přehled jednotek");
    ASSERT_NE(page, nullptr);

    bool ran = false;
    runDialog = vestora_test::ScopedHook(TFQZJednotky::RunDialog(), [&](TFQZJednotkyItem* d) {
        TThread::Queue([&, d] {
            ran = true;
            VclTest::ProcessMessages();
            EXPECT_EQ(Raw(d->Caption()), "Informace o jednotce č. 7");
            EXPECT_FALSE(d->KaButton4->Visible());  // the first unit
            EXPECT_EQ(d->FJednotkyFrame1->Mode(), 1);
            EXPECT_TRUE(d->FJednotkyFrame1->KaPanel2->Visible());

            Choose(d->KaSelection3, "3+kk");
            EXPECT_EQ(unit->GetWord("Počet místností"), 3);
            EXPECT_EQ(unit->GetWord("Počet kuchyní"), 0);
            EXPECT_TRUE(unit->GetBool("Kuchyňský kout"));
            EXPECT_EQ(Raw(unit->GetString("Typ")), "3+kk");
            EXPECT_FALSE(d->KaIntEdit1->Visible());
            EXPECT_FALSE(d->KaCheckBox2->Visible());

            Choose(d->KaSelection3, "jiný");
            EXPECT_TRUE(d->KaIntEdit1->Visible());
            EXPECT_TRUE(d->KaLabel11->Visible());
            EXPECT_EQ(Raw(d->KaIntEdit1->Text()), "1");
            EXPECT_EQ(unit->GetWord("Počet místností"), 1);
            EXPECT_EQ(unit->GetWord("Počet kuchyní"), 0);
            EXPECT_FALSE(unit->GetBool("Kuchyňský kout"));

            Choose(d->KaSelection1, "3. NP");
            EXPECT_EQ(unit->GetByte("Podlaží kód"), 3);
            EXPECT_EQ(Raw(unit->GetString("Podlaží")), "3. NP");

            // The unit price prices the counted area at once.
            d->KaDoubleEdit9->SetFocus();
            VclTest::TypeText("40000");
            VclTest::PressKey(VK_TAB);
            VclTest::ProcessMessages();
            EXPECT_DOUBLE_EQ(unit->GetDouble("Cena plochy jednotky"), 2000000.0);
            // "pouze z" stands with its share beside it, greyed until chosen.
            EXPECT_TRUE(d->KaDoubleEdit10->Visible());
            EXPECT_FALSE(d->KaDoubleEdit10->Enabled());
            EXPECT_GE(d->KaDoubleEdit10->Left(), d->KaGroupBox2->Left() + d->KaGroupBox2->Width());
            Screenshot(d, "qz_jednotky_item");
            VclTest::Click(d->KaButton3, 10, 10);
            TThread::Queue([d] {
                if (d->Visible() && d->ModalResult() == mrNone)
                    d->SetModalResult(mrAbort);
            });
        });
        return d->ShowModal();
    });
    VclTest::Click(page->KaSheet1, page->KaSheet1->Columns()->GetItem(6)->Left() + 20,
                   page->KaSheet1->HeaderHeight() + 8);
    VclTest::ProcessMessages();
    if (!ran)  // the click did not reach the line's button
        page->SheetButtonClick(page->KaSheet1, 0);
    EXPECT_TRUE(ran);
    // Closed: 50 m2 x 40 000 + the garage 150 000.
    EXPECT_DOUBLE_EQ(unit->GetDouble("Cena jednotky"), 2150000.0);
    EXPECT_DOUBLE_EQ(table->GetDouble("Cena celkem stávající"), 2150000.0);
    EXPECT_TRUE(boxes.texts.empty());
}

// A usual price typed on the list is the unit's own: an edit of the unit's
// rooms in its dialog leaves it, while a unit priced by its unit price
// follows its rooms.
TEST_F(UnitsPage, APriceTypedOnTheListStaysThroughAnEditOfTheRooms)
{
    TKaDataObject* units[2];
    for (int i = 0; i < 2; ++i) {
        units[i] = AddUnit("Jednotky", i == 0 ? "1" : "2", NAN);
        auto* room = new TKaDataClassObject(&DC_JEDNOTKA);
        units[i]->GetList("Jednotky")->Insert(room);
        room->SetByte("Typ_vymery", 4);
        room->SetExpression("Plocha", TKaExpression("50"));
        room->SetDouble("Koeficient", 1.0);
        room->SetDouble("Prepoctena_plocha", 50.0);
        units[i]->SetDouble("JC jednotka", 40000.0);
    }
    TFQZJednotky* page = OpenPage("Přehled jednotek");
    ASSERT_NE(page, nullptr);
    // 50 m2 x 40 000 Kč each, as computed.
    EXPECT_DOUBLE_EQ(units[0]->GetDouble("Cena jednotky"), 2000000.0);
    EXPECT_DOUBLE_EQ(units[1]->GetDouble("Cena jednotky"), 2000000.0);
    vestora_test::TypeIntoCell(page->KaSheet1, 5, 0, "2300000");
    EXPECT_TRUE(units[0]->GetBool("IsCenaJednotkyMan"));
    EXPECT_DOUBLE_EQ(units[0]->GetDouble("Cena jednotky"), 2300000.0);
    EXPECT_DOUBLE_EQ(table->GetDouble("Cena celkem stávající"), 4300000.0);

    // Each unit's room grows to 60 m2 in its dialog.
    runDialog = vestora_test::ScopedHook(TFQZJednotky::RunDialog(), [&](TFQZJednotkyItem* d) {
        TThread::Queue([d] {
            VclTest::ProcessMessages();
            vestora_test::TypeIntoCell(d->FJednotkyFrame1->JednotkySheet, TFRoomListFrame::colArea, 0, "60");
            VclTest::Click(d->KaButton3, 10, 10);
            TThread::Queue([d] {
                if (d->Visible() && d->ModalResult() == mrNone)
                    d->SetModalResult(mrAbort);
            });
        });
        return d->ShowModal();
    });
    page->SheetButtonClick(page->KaSheet1, 0);
    page->SheetButtonClick(page->KaSheet1, 1);
    for (TKaDataObject* unit : units)
        EXPECT_DOUBLE_EQ(unit->GetDouble("Zapocitatelna plocha"), 60.0);
    EXPECT_DOUBLE_EQ(units[0]->GetDouble("Cena jednotky"), 2300000.0) << "typed, kept";
    EXPECT_DOUBLE_EQ(units[1]->GetDouble("Cena jednotky"), 2400000.0) << "60 m2 x 40 000 Kč";
    EXPECT_DOUBLE_EQ(table->GetDouble("Cena celkem stávající"), 4700000.0);
    EXPECT_EQ(Raw(page->KaDoubleEdit1->Text()), "4\xA0" "700\xA0" "000");
    Screenshot(page, "qz_jednotky_typed_price");

    // A unit price typed in the first unit's dialog prices it by its rooms
    // again: 60 m2 x 45 000 Kč.
    runDialog = vestora_test::ScopedHook(TFQZJednotky::RunDialog(), [&](TFQZJednotkyItem* d) {
        TThread::Queue([d] {
            VclTest::ProcessMessages();
            d->KaDoubleEdit9->SetFocus();
            VclTest::TypeText("45000");
            VclTest::PressKey(VK_TAB);
            VclTest::ProcessMessages();
            VclTest::Click(d->KaButton3, 10, 10);
            TThread::Queue([d] {
                if (d->Visible() && d->ModalResult() == mrNone)
                    d->SetModalResult(mrAbort);
            });
        });
        return d->ShowModal();
    });
    page->SheetButtonClick(page->KaSheet1, 0);
    EXPECT_FALSE(units[0]->GetBool("IsCenaJednotkyMan"));
    EXPECT_DOUBLE_EQ(units[0]->GetDouble("Cena jednotky"), 2700000.0);
    EXPECT_DOUBLE_EQ(table->GetDouble("Cena celkem stávající"), 5100000.0);
}

TEST_F(UnitsPage, TheCopyButtonOfTheSecondUnitTakesTheDataOfTheFirst)
{
    TKaDataObject* first = AddUnit("Jednotky", "1", 900000);
    first->SetDword("Typ bytu kód", 4);
    first->SetString("Typ", "2+1");
    first->SetDouble("JC jednotka", 30000);
    TKaDataObject* second = AddUnit("Jednotky", "2", NAN);
    TFQZJednotky* page = OpenPage("Přehled jednotek");
    ASSERT_NE(page, nullptr);
    runDialog = vestora_test::ScopedHook(TFQZJednotky::RunDialog(), [&](TFQZJednotkyItem* d) {
        EXPECT_TRUE(d->KaButton4->Visible());
        d->KaButton4Click(d->KaButton4);
        EXPECT_EQ(Raw(second->GetString("Číslo")), "2");
        EXPECT_EQ(second->GetDword("Index"), 1u);
        EXPECT_EQ(Raw(second->GetString("Typ")), "2+1");
        EXPECT_DOUBLE_EQ(second->GetDouble("JC jednotka"), 30000.0);
        EXPECT_EQ(Raw(d->KaDoubleEdit9->Text()).find("30"), 0u);
        return mrOk;
    });
    page->SheetButtonClick(page->KaSheet1, 1);
}

TEST_F(UnitsPage, TheFuturePageCopiesTheCurrentUnits)
{
    AddUnit("Jednotky", "1", 1000000)->SetString("Typ", "1+kk");
    AddUnit("Jednotky", "2", 1500000);
    AddUnit("Jednotky", "3", 2500000);
    AddUnit("Jednotky B", "old", 99);
    TFQZJednotky* page = OpenPage("Přehled jednotek - \n\rbudoucí stav");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->SSPanel->Visible());
    EXPECT_FALSE(page->KaPanel1->Visible());
    EXPECT_TRUE(page->KaButton1->Visible());
    VclTest::Click(page->KaButton1, 10, 10);
    VclTest::ProcessMessages();
    TKaList* future = table->GetList("Jednotky B");
    ASSERT_EQ(future->GetSize(), 3u);
    const char* numbers[] = {"1", "2", "3"};
    for (unsigned short i = 0; i < 3; ++i) {
        TKaDataObject* copy = future->GetItem(i)->GetInternalData();
        EXPECT_EQ(Raw(copy->GetString("Číslo")), numbers[i]);
        EXPECT_NE(copy, table->GetList("Jednotky")->GetItem(i)->GetInternalData());
    }
    EXPECT_EQ(Raw(future->GetItem(0)->GetInternalData()->GetString("Typ")), "1+kk");
    EXPECT_DOUBLE_EQ(table->GetDouble("Cena celkem budoucí"), 5000000.0);
    Screenshot(window, "qz_jednotky_future_page");

    // A set of flats: the units are entered by hand only when ticked.
    page->UpdateFrame(102, 0);
    EXPECT_TRUE(page->KaCheckBox1->Visible());
    EXPECT_FALSE(page->KaSheet2->ShowExtraLine());
    page->KaCheckBox1->SetChecked(true);
    VclTest::ProcessMessages();
    EXPECT_TRUE(table->GetBool("Jednotky manuálně"));
    EXPECT_TRUE(page->KaSheet2->ShowExtraLine());
    EXPECT_TRUE(page->KaButton1->Visible());
}

// A unit added on the extra line of the list is offered the next number
// (one above the highest of the list: "4" after "1", "2", "3"; "1" in an
// empty list); the unit's dialog edits it, and its caption follows it.
TEST_F(UnitsPage, ANewUnitIsOfferedTheNextNumberWhichItsDialogEdits)
{
    struct Case {
        std::vector<const char*> numbers;
        const char* offered;
    };
    const Case cases[] = {{{"1", "2", "3"}, "4"}, {{}, "1"}, {{"7", "byt A", "12"}, "13"}};
    TFQZJednotky* page = nullptr;
    for (const Case& c : cases) {
        table->GetList("Jednotky")->Clear();
        for (const char* n : c.numbers)
            AddUnit("Jednotky", n, 1000000)->SetDouble("Zapocitatelna plocha", 54.3);
        page = OpenPage("Přehled jednotek");
        ASSERT_NE(page, nullptr);
        TKaSheet* sheet = page->KaSheet1;
        sheet->GetData();
        VclTest::ProcessMessages();
        const int before = sheet->GetLineCnt();
        TGridLine* extra = sheet->GetLine(before - 1);
        ASSERT_TRUE(extra && extra->IsExtraLine());
        // A click focuses the sheet, one on its extra line adds a unit (or a
        // double click, as its text asks).
        VclTest::Click(sheet, 40, extra->Top() + extra->Height() / 2);
        VclTest::ProcessMessages();
        if (sheet->GetLineCnt() == before) {
            VclTest::DoubleClick(sheet, 40, extra->Top() + extra->Height() / 2);
            VclTest::ProcessMessages();
        }
        TKaList* units = table->GetList("Jednotky");
        ASSERT_EQ(units->GetSize(), c.numbers.size() + 1);
        TKaDataObject* added = units->GetItem(static_cast<unsigned short>(c.numbers.size()))->GetInternalData();
        EXPECT_EQ(Raw(added->GetString("Číslo")), c.offered);
        // The new line's area in the same Czech format as the filled ones.
        const auto areaShown = [&](int line) {
            TGridCell* cell = sheet->GetLine(line)->Cell(3);
            return Raw(cell->Editor() ? cell->Editor()->Text() : cell->Text());
        };
        if (!c.numbers.empty())
            EXPECT_EQ(areaShown(0), "54,30");
        EXPECT_EQ(areaShown(static_cast<int>(c.numbers.size())), "0,00");
    }
    // The dialog of the new unit: its number in the caption and in its
    // field; a number typed there is the unit's, and the caption's.
    TKaDataObject* unit = table->GetList("Jednotky")->GetItem(3)->GetInternalData();
    bool ran = false;
    runDialog = vestora_test::ScopedHook(TFQZJednotky::RunDialog(), [&](TFQZJednotkyItem* d) {
        TThread::Queue([&, d] {
            ran = true;
            VclTest::ProcessMessages();
            EXPECT_EQ(Raw(d->Caption()), "Informace o jednotce č. 13");
            ASSERT_NE(d->KaStringEditCislo, nullptr);
            EXPECT_TRUE(d->KaStringEditCislo->Visible());
            EXPECT_EQ(Raw(d->KaStringEditCislo->Text()), "13");
            d->KaStringEditCislo->SetFocus();
            VclTest::PressKey(VK_END);
            for (int k = 0; k < 4; ++k)
                VclTest::PressKey(VK_BACK);
            VclTest::TypeText("12/B");
            VclTest::PressKey(VK_TAB);
            VclTest::ProcessMessages();
            EXPECT_EQ(Raw(unit->GetString("Číslo")), "12/B");
            EXPECT_EQ(Raw(d->Caption()), "Informace o jednotce č. 12/B");
            Screenshot(d, "qz_jednotky_item_number");
            VclTest::Click(d->KaButton3, 10, 10);
            TThread::Queue([d] {
                if (d->Visible() && d->ModalResult() == mrNone)
                    d->SetModalResult(mrAbort);
            });
        });
        return d->ShowModal();
    });
    page->SheetButtonClick(page->KaSheet1, 3);
    EXPECT_TRUE(ran);
    // The line shows the number typed: in its cell, or in its cell's editor
    // when the line is in editing again (the focus back in the list that
    // opened the dialog).
    TGridCell* number = page->KaSheet1->GetLine(3)->Cell(0);
    EXPECT_EQ(Raw(number->Editor() ? number->Editor()->Text() : number->Text()), "12/B");
}

}  // namespace
