// New bank estimates of flats as a new user makes them from the main window:
// "Nový odhad QZ" chosen in the menu, the title page filled; for a set of
// flats two units with their rooms entered through the unit dialog, a rented
// area on the yield page, the usual price, the consistency check shown by
// "Prohlédnout odhad", and the estimate saved, closed and opened again with
// its values kept and left unmodified by showing its pages; for a single
// flat the recapitulation's price indicators.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/pages/FCenoveUkazatele.h"
#include "bank/pages/FJednotkyFrame.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZJednotkyItem.h"
#include "bank/pages/FQZRekapitulace.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FQZVynos.h"
#include "bank/pages/MenuChoice.h"
#include "bank/pages/QZValuePages.h"
#include "bank/pages/RoomListFrame.h"
#include "bank/pages/TypeInto.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Threads.h"
#include "shell/FCreateFileDialog.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {

using vestora_test::Choose;
class NewFlatWalk : public bankwalk::MainWindowWalk {
protected:
    NewFlatWalk() : MainWindowWalk("vestora_new_flat_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        main->InstallConfigHooks();
        NameTheBankTechnician();
    }
    void TearDown() override
    {
        runDialog.Restore();
        MainWindowWalk::TearDown();
    }
    void Shot(TKaReview* review, const char* name)
    {
        VclTest::ProcessMessages();
        shelltest::Screenshot(main, name);
        (void)review;
    }
    // The extra line clicked (a click focuses the sheet, a click on its
    // extra line adds a line) or double-clicked as its text asks.
    static void AddLine(TKaSheet* sheet)
    {
        const int before = sheet->GetLineCnt();
        TGridLine* extra = sheet->GetLine(before - 1);
        ASSERT_TRUE(extra && extra->IsExtraLine());
        VclTest::Click(sheet, 40, extra->Top() + extra->Height() / 2);
        VclTest::ProcessMessages();
        if (sheet->GetLineCnt() == before) {
            VclTest::DoubleClick(sheet, 40, extra->Top() + extra->Height() / 2);
            VclTest::ProcessMessages();
        }
        ASSERT_EQ(sheet->GetLineCnt(), before + 1);
    }
    // A room's area type chosen in its row's menu by the type's name.
    static void ChooseRoomType(TKaSheet* sheet, int row, const char* name)
    {
        sheet->FocusOnColRow(TFRoomListFrame::colType, row);
        VclTest::ProcessMessages();
        auto* sel = dynamic_cast<TKaSelection*>(sheet->FocusedEditor());
        ASSERT_NE(sel, nullptr) << row;
        Choose(sel, name);
    }
    vestora_test::ScopedHook runDialog;
};

struct Room {
    const char* type;
    const char* area;
};

TEST_F(NewFlatWalk, ASetOfFlatsFromTheMenuToTheReopenedFile)
{
    // "Nový odhad QZ": enabled in the menu, chosen, named in its dialog.
    const std::filesystem::path pos = dir / "byt.pos";
    TKaReview* review = NewEstimate("byt");
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(std::filesystem::exists(pos));
    TKaDataObject* e = review->GetReviewData();

    // The title page: a flat, the number, the orderer and the inspection.
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    Choose(title->KaSelection1, "10.2 Soubor bytů");
    EXPECT_EQ(e->GetWord("Typ nemovitosti"), 102);
    // The units overview and the yield method chosen.
    for (TKaCheckBox* box : {title->UsedPrehledJednotek, title->UsedVynosovaMetoda}) {
        ASSERT_TRUE(box->Visible());
        VclTest::Click(box, 5, 5);
        VclTest::ProcessMessages();
    }
    EXPECT_TRUE(e->GetBool("Is Přehled jednotek"));
    EXPECT_TRUE(e->GetBool("Is Výnosová metoda"));
    Type(title->KaStringEdit16, "12/34/5678");
    EXPECT_EQ(Utf8(e->GetString("Číslo odhadu")), "12/34/5678");
    Type(title->KaStringEdit6, "5.2.2024");
    EXPECT_EQ(Utf8(e->GetString("Datum prohlídky")), "5.2.2024");
    EXPECT_TRUE(boxes.boxes.empty());
    Shot(review, "bank_new_flat_title");

    // The title deed with the set's two flats, as the cadastre's check on
    // "Identifikace nemovitosti" fills it (an edit): the units overview
    // lists them.
    TKaDataObject* deed = (review->GetPartCount() ? review->GetPart(0) : review->AddPart())->GetData();
    deed->SetString("Název", "2817");
    for (int i = 1; i <= 2; ++i) {
        auto* flat = new TKaDataClassObject(&DC_LV_JEDNOTKA);
        deed->GetList("Jednotky")->Insert(flat);
        flat->SetDword("Index", static_cast<std::uint32_t>(i));
        flat->SetString("CisloStavby", "1520");
        flat->SetString("CisloJednotky", std::to_string(i).c_str());
        flat->SetBool("IsUsed", true);
        flat->SetBool("IsValidated", true);
    }
    Edit();
    ASSERT_NE(ShowPage(review, "Identifikace nemovitosti"), nullptr);

    // Two units, each with its rooms in the unit dialog.
    auto* units = dynamic_cast<TFQZJednotky*>(ShowPage(review, "Přehled jednotek"));
    ASSERT_NE(units, nullptr);
    struct Unit {
        const char* flatType;
        std::vector<Room> rooms;
        const char* unitPrice;
    };
    const Unit entered[] = {
        {"3+kk", {{"obytná/hlavní místnost", "35+25"}, {"balkon, lodžie, terasa", "8"}}, "50000"},
        {"1+kk", {{"obytná/hlavní místnost", "30"}}, "40000"},
    };
    int dialogs = 0;
    ASSERT_EQ(units->KaSheet1->BoundList()->GetSize(), 2u);
    EXPECT_EQ(Utf8(units->KaSheet1->BoundList()->GetItem(0)->GetInternalData()->GetString("Číslo")), "1520/1");
    EXPECT_EQ(Utf8(units->KaSheet1->BoundList()->GetItem(1)->GetInternalData()->GetString("Číslo")), "1520/2");
    for (int u = 0; u < 2; ++u) {
        const Unit& unit = entered[u];
        runDialog = vestora_test::ScopedHook(TFQZJednotky::RunDialog(), [&, u](TFQZJednotkyItem* d) {
            TThread::Queue([&, d, u] {
                ++dialogs;
                VclTest::ProcessMessages();
                Choose(d->KaSelection3, unit.flatType);
                Type(d->KaDoubleEdit9, unit.unitPrice);
                TKaSheet* rooms = d->FJednotkyFrame1->JednotkySheet;
                for (std::size_t r = 0; r < unit.rooms.size(); ++r) {
                    if (r >= rooms->BoundList()->GetSize())
                        AddLine(rooms);
                    ChooseRoomType(rooms, static_cast<int>(r), unit.rooms[r].type);
                    TypeCell(rooms, TFRoomListFrame::colArea, static_cast<int>(r), unit.rooms[r].area);
                }
                if (u == 0)
                    shelltest::Screenshot(d, "bank_new_flat_unit");
                VclTest::Click(d->KaButton3, 10, 10);
                TThread::Queue([d] {
                    if (d->Visible() && d->ModalResult() == mrNone)
                        d->SetModalResult(mrAbort);
                });
            });
            return d->ShowModal();
        });
        units->SheetButtonClick(units->KaSheet1, u);
        VclTest::ProcessMessages();
    }
    EXPECT_EQ(dialogs, 2);
    TKaList* list = e->GetDataObject("Tabulka jednotek")->GetList("Jednotky");
    ASSERT_EQ(list->GetSize(), 2u);
    TKaDataObject* first = list->GetItem(0)->GetInternalData();
    TKaDataObject* second = list->GetItem(1)->GetInternalData();
    // First: 60 m2 of rooms and a terrace of 8 m2 (within 20 % of 60 = 12)
    // counted at half, 4: 64 m2 x 50 000 = 3 200 000. Second: 30 m2 x
    // 40 000 = 1 200 000. Together 4 400 000.
    EXPECT_EQ(Utf8(first->GetString("Typ")), "3+kk");
    EXPECT_DOUBLE_EQ(first->GetDouble("Zapocitatelna plocha"), 64.0);
    EXPECT_DOUBLE_EQ(first->GetDouble("Cena jednotky"), 3200000.0);
    EXPECT_EQ(Utf8(second->GetString("Typ")), "1+kk");
    EXPECT_DOUBLE_EQ(second->GetDouble("Zapocitatelna plocha"), 30.0);
    EXPECT_DOUBLE_EQ(second->GetDouble("Cena jednotky"), 1200000.0);
    EXPECT_DOUBLE_EQ(e->GetDouble("Tabulka jednotek.Cena celkem stávající"), 4400000.0);
    Shot(review, "bank_new_flat_units");

    // The yield: a rented flat of 64 m2 at 2 400 Kč/m2 a year: 153 600.
    auto* yield = dynamic_cast<TFQZVynos*>(ShowPage(review, "Výnosová metoda"));
    ASSERT_NE(yield, nullptr);
    AddLine(yield->KaSheet1);
    TypeCell(yield->KaSheet1, 2, 0, "64");
    TypeCell(yield->KaSheet1, 6, 0, "2400");
    EXPECT_DOUBLE_EQ(e->GetDouble("Výnosová metoda.Hrubý výnos"), 153600.0);
    Shot(review, "bank_new_flat_yield");

    // The recapitulation: the usual price and the flat's price indicators.
    auto* recap = dynamic_cast<TFQZRekapitulace*>(ShowPage(review, "Rekapitulace, obvyklá cena"));
    ASSERT_NE(recap, nullptr);
    Type(recap->KaDoubleEdit5, "4400000");
    EXPECT_DOUBLE_EQ(e->GetDouble("Rekapitulace.Obvyklá cena stávající"), 4400000.0);
    // A set of flats has no price indicators (a single flat has them).
    EXPECT_FALSE(recap->FCenoveUkazatele1->Visible());
    Shot(review, "bank_new_flat_recapitulation");

    // The check, as "Prohlédnout odhad" shows it before the report.
    boxes.boxes.clear();
    main->MenuBar1->OpenMenu(main->Vstup1);
    ASSERT_TRUE(main->MPreview->Enabled);
    main->MPreview->Click();
    VclTest::ProcessMessages();
    // What the new estimate still lacks: the cadastre's check of the deed,
    // the bank's order, the supervision, the orderer and the flood cover.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()),
              "Upozornění: Nemovitosti uvedené na záložce Identifikace nemovitosti nejsou ověřeny v katastru "
              "nemovitostí. Ověřte je tlačítkem „Ověřit v katastru nemovitostí“ dole na záložce Identifikace "
              "nemovitosti (ověření jednotlivých řádků nestačí). Ověření se s odhadem neukládá: po každém "
              "otevření odhadu je třeba je provést znovu.\n"
              "Upozornění: Na záložce Titulní strana musí být vyplněna položka Hash Id workflow.\n"
              "Upozornění: Na záložce Supervize musí být vyplněno číslo supervize.\n"
              "Upozornění: Na záložce Titulní strana musí být vyplněno jméno objednatele.\n"
              "Upozornění: Na záložce Titulní strana musí být vyplněno příjmení objednatele.\n"
              "Upozornění: Na záložce Místopis a rizika musí být vyplněna položka Pojištění proti povodni.");
    // The recapitulation's figures reach the check: no finding about the
    // usual price or the units' prices.
    EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()).find("Obvyklá cena"), std::string::npos);

    // Saved with "Uložit", closed, opened again: the values are kept.
    ASSERT_NE(ShowPage(review, "Titulní strana"), nullptr);
    main->MenuBar1->OpenMenu(main->BSoubor);
    ASSERT_TRUE(main->BSave->Enabled);
    main->BSave->Click();
    VclTest::ProcessMessages();
    EXPECT_TRUE(review->Saved);
    boxes.boxes.clear();
    VclTest::CloseWindow(review->Window);
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty());
    TKaReview* again = Open(pos.string());
    ASSERT_NE(again, nullptr);
    TKaDataObject* r = again->GetReviewData();
    EXPECT_EQ(r->GetWord("Typ nemovitosti"), 102);
    EXPECT_EQ(Utf8(r->GetString("Číslo odhadu")), "12/34/5678");
    EXPECT_EQ(Utf8(r->GetString("Datum prohlídky")), "5.2.2024");
    EXPECT_DOUBLE_EQ(r->GetDouble("Tabulka jednotek.Cena celkem stávající"), 4400000.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("Výnosová metoda.Hrubý výnos"), 153600.0);
    EXPECT_DOUBLE_EQ(r->GetDouble("Rekapitulace.Obvyklá cena stávající"), 4400000.0);
    for (const char* page : {"Titulní strana", "Přehled jednotek", "Výnosová metoda", "Rekapitulace, obvyklá cena"})
    {
        EXPECT_NE(ShowPage(again, page), nullptr) << page;
        EXPECT_TRUE(again->Saved) << "showing " << page << " edited the estimate";
    }
    // Visited, not edited: closing asks nothing.
    EXPECT_TRUE(again->Saved);
    boxes.boxes.clear();
    VclTest::CloseWindow(again->Window);
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty());
}

// A single flat: its recapitulation shows the price indicators of a flat
// (mode 1), without the outdoor works and with the front garden's line.
TEST_F(NewFlatWalk, AFlatsRecapitulationShowsTheFlatsPriceIndicators)
{
    TKaReview* review = NewEstimate("byt1");
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    Choose(title->KaSelection1, "10.1 Byt");
    ASSERT_EQ(e->GetWord("Typ nemovitosti"), 101);
    auto* recap = dynamic_cast<TFQZRekapitulace*>(ShowPage(review, "Rekapitulace, obvyklá cena"));
    ASSERT_NE(recap, nullptr);
    Type(recap->KaDoubleEdit5, "3450000");
    TFCenoveUkazatele* pi = recap->FCenoveUkazatele1;
    ASSERT_TRUE(pi->Visible());
    EXPECT_EQ(pi->Mode(), 1);
    EXPECT_FALSE(pi->KaDoubleEdit2->Visible());
    EXPECT_FALSE(pi->KaDoubleEdit3->Visible());
    EXPECT_EQ(std::string(pi->KaLabel6->Caption().c_str()), "Obvyklá cena předzahrádek:");
    // No garages and no front garden yet: the whole 3 450 000 is the flat's;
    // its counted area is not entered yet, so no unit price.
    TKaDataObject* r = e->GetDataObject("Rekapitulace");
    EXPECT_DOUBLE_EQ(r->GetDouble("JCZP Cena"), 3450000.0);
    EXPECT_TRUE(std::isnan(r->GetDouble("JCZP Jednotkova cena")) || r->GetDouble("JCZP Jednotkova cena") == 0.0);
    EXPECT_EQ(std::string(pi->KaDoubleEdit7->Text().c_str()), "");
    Shot(review, "bank_new_flat_single_recapitulation");
}

}  // namespace
