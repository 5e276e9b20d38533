// A bank estimate of an apartment building in Praha-Nusle made on the
// program's pages from the main window ("Nový odhad QZ") and saved with
// "Uložit": the test document tests/data/pos/qz_bytovy_dum.pos
// (VESTORA_UPDATE_FIXTURES=1 stores the document made now in its place).
// Its four floors have the usable areas typed into the floors sheet (no
// room lists), its three units are numbered in their dialogs, three
// comparables priced by the usable area and the yield method value it.
// The stored document then goes to "Výstup do PDF" and to "Výstup do XML";
// the PDF's text and the XML are compared with figures worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZIdentificationCheck.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "bank/model/VecnaTHU.h"
#include "bank/model/test_qz_schema_support.h"
#include "bank/pages/FJednotkyFrame.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZJednotkyItem.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZOceneniPozemku.h"
#include "bank/pages/FQZRekapitulace.h"
#include "bank/pages/FQZSupervize.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/QZLVPlace.h"
#include "Kalix/controls/KaIntEdit.h"
#include "bank/pages/FQZVynos.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/FXSDEval.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "bank/pages/MenuChoice.h"
#include "bank/pages/QZValuePages.h"
#include "bank/pages/RoomListFrame.h"
#include "bank/pages/TypeInto.h"
#include "bank/pages/XmlExportFlow.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/Threads.h"
#include "reports/OfficeCheck.h"
#include "shell/CodeBookProvider.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include "shell/XmlOutput.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDocument = "qz_bytovy_dum.pos";
// The land's list: the column of the present state's unit price.
constexpr int kLandUnitPriceColumn = 7;
// The land's value and the cost value of the stored document.
constexpr double kLandValue = 3000000.0;
constexpr double kCostValue = 14520000.0;

using bankwalk::Bound;

// The floors of the building: name, kind (0 above ground, 1 attic, 2
// underground) and the usable area typed into the sheet.
struct Floor {
    const char* name;
    unsigned char type;
    const char* usable;
};
const Floor kFloors[] = {{"1. NP", 0, "68,5"}, {"2. NP", 0, "84"}, {"1. PP", 2, "40,5"}, {"podkroví", 1, "62"}};

// The units: the number typed in the dialog, the flat type, the floor, one
// main room of the area and the unit price of the countable area.
struct Unit {
    const char* number;
    const char* flatType;
    const char* floor;
    const char* area;
    const char* unitPrice;
};
const Unit kUnits[] = {{"101", "2+kk", "1. NP", "54.3", "82000"},
                       {"102", "3+1", "2. NP", "78.6", "79500"},
                       {"103", "1+kk", "3. NP", "31.25", "88000"}};

// The comparables: name, place, price and usable area.
struct Comparable {
    const char* name;
    const char* place;
    double price, area;
};
const Comparable kComparables[] = {{"Bytový dům Čiklova", "Praha-Nusle", 18750000.0, 250.0},
                                   {"Bytový dům Oldřichova", "Praha-Nusle", 20280000.0, 260.0},
                                   {"Bytový dům Jaromírova", "Praha-Vršovice", 17280000.0, 240.0}};

class ApartmentBuildingWalk : public bankwalk::MainWindowWalk {
protected:
    ApartmentBuildingWalk() : MainWindowWalk("vestora_apartment_building_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallMainWindowHooks();
        // The XML command as the program installs it; its evaluation
        // window, should it show, is read and answered NE.
        WireXmlEvaluation();
        NameTheBankTechnician();
    }
    void TearDown() override
    {
        runDialog.Restore();
        comparableDialog.Restore();
        MainWindowWalk::TearDown();
    }
    // The extra line clicked (or double-clicked, as its text asks): a line
    // added.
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
        // The sheet's own command of the extra line, should the clicks have
        // gone to a line's editor.
        if (sheet->GetLineCnt() == before) {
            sheet->AddLine();
            VclTest::ProcessMessages();
        }
        ASSERT_EQ(sheet->GetLineCnt(), before + 1);
    }
    static void ChooseRoomType(TKaSheet* sheet, int row, const char* name)
    {
        sheet->FocusOnColRow(TFRoomListFrame::colType, row);
        VclTest::ProcessMessages();
        auto* sel = dynamic_cast<TKaSelection*>(sheet->FocusedEditor());
        ASSERT_NE(sel, nullptr) << row;
        Choose(sel, name);
    }
    // A menu command of "Vstup" chosen (asserted enabled) on the estimate's
    // window, the file dialog answered with the path.
    void Output(TKaReview* review, TMenuItem* command, const fs::path& file)
    {
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        vestora_test::ScopedHook dialogs(SetFileDialogHandler, [&](TOpenDialog* d) {
            d->FileName = AnsiString(Utf8ToCp1250(file.string()).c_str());
            return true;
        });
        main->MenuBar1->OpenMenu(main->Vstup1);
        ASSERT_TRUE(command->Enabled);
        command->Click();
        VclTest::ProcessMessages();
    }
    std::string Shown() const
    {
        std::string shown;
        for (const auto& box : boxes.boxes)
            shown += shelltest::Utf8(box.Caption) + ": " + shelltest::Utf8(box.Text) + "\n";
        return shown;
    }
    TKaReview* OpenStored(const char* name)
    {
        const fs::path pos = dir / name;
        fs::copy_file(fs::path(VESTORA_TEST_DATA_DIR "/pos") / kDocument, pos, fs::copy_options::overwrite_existing);
        return Open(pos.string());
    }

    TKaReview* MakeApartmentBuilding();

    // The stored apartment building as a program that summed the floors only
    // on the page "Stavba" could leave it: the rooms of "1. NP" listed (30 +
    // 25,5 m2 of dwelling space) while the floor still holds the 68,5 m2
    // typed before them, and the building's usable area `kept` (stale, or
    // NaN: missing). Written by the model, as the file holds it.
    fs::path StaleCopy(const char* name, double kept)
    {
        TMemoryStream in;
        in.LoadFromFile(AnsiString(VESTORA_TEST_DATA_DIR "/pos/qz_bytovy_dum.pos"));
        in.SetPosition(0);
        TKaReview model(GetReviewTypeQuorvia());
        model.Read(&in);
        TKaDataObject* building = model.FindObjectMethodData("SG_OBJEKTY", false);
        EXPECT_NE(building, nullptr);
        if (!building)
            return {};
        auto* ground = dynamic_cast<TKaDataObject*>(building->GetList("Podlazi")->GetItem(0));
        EXPECT_NE(ground, nullptr);
        if (!ground)
            return {};
        EXPECT_EQ(Utf8(ground->GetString("Nazev")), "1. NP");
        for (const char* area : {"30", "25.5"}) {
            auto* room = new TKaDataClassObject(&DC_JEDNOTKA);
            room->SetByte("Typ_vymery", 100);
            room->SetString("Nazev", "pokoj");
            room->SetExpression("Plocha", TKaExpression(area));
            room->SetDouble("Koeficient", 1.0);
            room->SetDouble("Prepoctena_plocha", TKaExpression(area).Evaluate());
            ground->GetList("Jednotky")->Insert(room);
        }
        ground->SetDouble("UPlocha", 68.5);
        building->SetDouble("AdditionalQZ.UP celkem", kept);
        TMemoryStream out;
        model.Write(&out);
        const fs::path file = dir / name;
        out.SaveToFile(AnsiString(Utf8ToCp1250(file.string()).c_str()));
        return file;
    }
    // The review's body as a save would write it.
    static std::string Body(TKaReview* review)
    {
        TMemoryStream s;
        review->Write(&s);
        return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
    }

    vestora_test::ScopedHook runDialog, comparableDialog;
};

TKaReview* ApartmentBuildingWalk::MakeApartmentBuilding()
{
    TKaReview* review = NewEstimate("bytovy_dum");
    EXPECT_NE(review, nullptr);
    if (!review)
        return nullptr;
    TKaDataObject* e = review->GetReviewData();

    // The title page: an apartment building in its present state, with the
    // units overview and the yield method.
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    EXPECT_NE(title, nullptr);
    if (!title)
        return nullptr;
    EXPECT_TRUE(Choose(title->KaSelection1, "2.1 bez nebytových prostor"));
    EXPECT_EQ(e->GetWord("Typ nemovitosti"), 21);
    EXPECT_TRUE(Choose(title->KaSelection2, "stávající stav"));
    for (TKaCheckBox* box : {title->UsedPrehledJednotek, title->UsedVynosovaMetoda}) {
        EXPECT_TRUE(box->Visible());
        VclTest::Click(box, 5, 5);
        VclTest::ProcessMessages();
    }
    EXPECT_TRUE(e->GetBool("Is Přehled jednotek"));
    EXPECT_TRUE(e->GetBool("Is Výnosová metoda"));
    Type(title->KaStringEdit16, "41/12/2026");
    Type(title->KaStringEdit27, "1234567890ABCDE");
    Type(title->KaStringEdit6, "8.12.2026");
    Type(title->KaStringEdit13, "10.12.2026");
    EXPECT_TRUE(Choose(title->KaSelection11, BranchTable()->Name));
    TypeItem(title, "Objednatel.Jmeno", "Petr");
    TypeItem(title, "Objednatel.Prijmeni", "Svoboda");

    // The title deed: its place by the code of its cadastral area, typed as
    // the valuer types it (the lexicon names the region, district,
    // municipality and area, so that the deed can be verified as stored);
    // then as the cadastre's check fills it: the building in Táborská 15 of
    // the part Nusle, its parcel and its owner.
    auto* deedPage = dynamic_cast<TFQZLVFrame*>(ShowPage(review, "Identifikace nemovitosti"));
    EXPECT_NE(deedPage, nullptr);
    if (!deedPage)
        return nullptr;
    Type(deedPage->Place->KaIntEdit3, "728161");
    TKaDataObject* deed = review->GetPart(0)->GetData();
    EXPECT_EQ(deed->GetDword("KU"), 728161u);
    EXPECT_EQ(deed->GetDword("Obec"), 554782u);
    EXPECT_EQ(Utf8(deed->GetString("KU TXT")), "Nusle");
    deed->SetString("Název", "3120");
    deed->SetString("Ulice", "Táborská");
    TKaDataObject* b = Row(deed, "Stavby", &DC_LV_STAVBA);
    b->SetDword("Index", 1);
    b->SetDword("CastObceCode", 490156);
    b->SetString("CastObce", "Nusle");
    b->SetDword("TypStavbyCode", 2);
    b->SetString("CP", "1520");
    b->SetString("CPAll", "č.p. 1520");
    b->SetBool("IsUsed", true);
    b->SetBool("IsValidated", true);
    TKaDataObject* p = Row(deed, "Pozemky", &DC_LV_POZEMEK);
    p->SetDword("Index", 10);
    p->SetDword("CislovaniCode", 1);
    p->SetString("PCKmen", "1517");
    p->SetDword("Vymera", 600);
    for (const char* code : {"TypParcelyCode", "DruhPozemkuCode", "UrceniVymeryCode"})
        p->SetDword(code, 0);
    p->SetBool("IsUsed", true);
    p->SetBool("IsValidated", true);
    TKaDataObject* o = Row(deed, "Vlastnici", &DC_LV_VLASTNIK);
    o->SetDword("TypVlastnictviCode", 0);
    o->SetString("Nazev", "Dvořák Jan");
    o->SetString("Vlastnik.Jmeno", "Jan");
    o->SetString("Vlastnik.Prijmeni", "Dvořák");
    o->SetString("Vlastnik.ICO", "800101/1234");
    o->SetString("Vlastnik.Mesto", "Praha");
    o->SetString("Vlastnik.PSC", "14000");
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
    LinkParcelToBuilding(review, 1, 10, false);
    e->SetBool("IsValidated", true);
    EXPECT_NE(ShowPage(review, "Identifikace nemovitosti"), nullptr);

    // Location and risks.
    TControl* site = ShowPage(review, "Místopis a rizika");
    EXPECT_NE(site, nullptr);
    if (auto* position = dynamic_cast<TKaSelection*>(Bound(dynamic_cast<TComponent*>(site), "Poloha v obci kód")))
        EXPECT_TRUE(Choose(position, "okrajová část obce"));
    e->SetByte("Místopis a rizika.Pojištění proti povodni", 1);
    e->SetDword("Místopis a rizika.Okolí nemovitosti kód", 1);
    e->SetByte("Místopis a rizika.Vznikla věc", 1);

    // The building: its kind, volume and price; the four floors, their
    // usable areas typed into the floors sheet.
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    EXPECT_NE(costPage, nullptr);
    if (!costPage)
        return nullptr;
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    EXPECT_NE(cost, nullptr);
    if (!cost)
        return nullptr;
    EXPECT_TRUE(Choose(cost->KaSelection8, "Domy vícebytové netypové"));
    TKaDataObject* in = cost->DataObject();
    in->SetDouble("Jedn_cena", 6000.0);
    Row(in, "OP", &DC_OP)->SetExpression("OP", TKaExpression("2400"));
    in->SetDouble("Opotrebeni.Opotrebeni", 20.0);
    in->SetDword("IdStavbaLV", 1);
    for (const auto& [reference, entry] : {std::pair{"Stav stavby", "dobrý"}, std::pair{"Typ konstrukce kód", "zděná"},
                                           std::pair{"Vytápění kód", "ústřední plynové"}})
        if (auto* s = dynamic_cast<TKaSelection*>(Bound(cost, reference)))
            EXPECT_TRUE(Choose(s, entry)) << Utf8(entry);
    in->SetByte("AdditionalQZ.Typ budovy", 0);
    in->SetDword("AdditionalQZ.Počet bytových jednotek", 3);
    TFPodlaziFrameVecna* floors = cost->FPodlaziFrameVecna1;
    EXPECT_EQ(floors->Mode(), 0);
    TKaList* lines = in->GetList("Podlazi");
    for (const Floor& f : kFloors) {
        TKaDataObject* line = Row(in, "Podlazi", &DC_PODLAZI_VECNA);
        line->SetByte("Idx", static_cast<unsigned char>(lines->GetSize() - 1));
        line->SetString("Nazev", f.name);
        line->SetByte("Typ", f.type);
        line->SetExpression("Plocha", TKaExpression("190"));
        line->SetDouble("Vyska", 3.0);
    }
    floors->Refresh();
    VclTest::ProcessMessages();
    for (int i = 0; i < 4; ++i) {
        cost->KaScrollBox1->ScrollInView(floors->KaSheet1);
        TypeCell(floors->KaSheet1, 5, i, kFloors[i].usable);
    }
    // 68,5 + 84 + 40,5 + 62 = 255 m2, of which the floors above ground and
    // the attic, 68,5 + 84 + 62 = 214,5 m2, are residential.
    EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.UP celkem"), 255.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.Plocha bytových jednotek"), 214.5);
    EXPECT_EQ(Utf8(floors->KaDoubleEditUP->Text()), "255,00");
    shelltest::Screenshot(main, "bank_apartment_building_floors");

    // The land: the deed's parcel, listed from the deed, at 5 000 Kč/m2
    // typed into its row: 600 x 5 000 = 3 000 000 Kč. With the building's
    // 2 400 m3 x 6 000 x (100 - 20) % = 11 520 000 Kč the cost value is
    // 14 520 000 Kč.
    auto* land = dynamic_cast<TFQZOceneniPozemku*>(ShowPage(review, "Pozemky, příslušenství"));
    EXPECT_NE(land, nullptr);
    if (!land)
        return nullptr;
    TKaList* parcels = e->GetList("Ocenění pozemku.Pozemky");
    EXPECT_EQ(parcels->GetSize(), 1u);
    EXPECT_EQ(Utf8(dynamic_cast<TKaDataObject*>(parcels->GetItem(0))->GetString("Parcelní číslo.Kmen")), "1517");
    TypeCell(land->KaSheet2, kLandUnitPriceColumn, 0, "5000");
    EXPECT_EQ(parcels->GetSize(), 1u);
    EXPECT_DOUBLE_EQ(e->GetDouble("Rekapitulace.VH pozemku"), kLandValue);
    EXPECT_DOUBLE_EQ(e->GetDouble("Rekapitulace.Věcná hodnota"), kCostValue);

    // The three units, each added on the list's extra line and numbered,
    // typed and priced in its dialog.
    auto* units = dynamic_cast<TFQZJednotky*>(ShowPage(review, "Přehled jednotek"));
    EXPECT_NE(units, nullptr);
    if (!units)
        return nullptr;
    int dialogs = 0;
    for (int u = 0; u < 3; ++u) {
        AddLine(units->KaSheet1);
        const Unit& unit = kUnits[u];
        runDialog = vestora_test::ScopedHook(TFQZJednotky::RunDialog(), [&, u](TFQZJednotkyItem* d) {
            TThread::Queue([&, d, u] {
                ++dialogs;
                VclTest::ProcessMessages();
                // The number the list offered (1 for the first unit, then
                // one above the number typed for the one before), the one
                // typed over it.
                EXPECT_EQ(std::string(d->Caption().c_str()),
                          std::string("Informace o jednotce č. ") + (u == 0 ? "1" : u == 1 ? "102" : "103"));
                d->KaStringEditCislo->SetFocus();
                VclTest::PressKey(VK_END);
                for (int k = 0; k < 8; ++k)
                    VclTest::PressKey(VK_BACK);
                VclTest::TypeText(unit.number);
                VclTest::PressKey(VK_TAB);
                VclTest::ProcessMessages();
                EXPECT_EQ(std::string(d->Caption().c_str()), std::string("Informace o jednotce č. ") + unit.number);
                Choose(d->KaSelection3, unit.flatType);
                Choose(d->KaSelection1, unit.floor);
                Type(d->KaDoubleEdit9, unit.unitPrice);
                TKaSheet* rooms = d->FJednotkyFrame1->JednotkySheet;
                if (rooms->BoundList()->GetSize() == 0)
                    AddLine(rooms);
                ChooseRoomType(rooms, 0, "obytná/hlavní místnost");
                TypeCell(rooms, TFRoomListFrame::colArea, 0, unit.area);
                if (u == 0)
                    shelltest::Screenshot(d, "bank_apartment_building_unit");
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
    EXPECT_EQ(dialogs, 3);
    // 54,30 x 82 000 = 4 452 600; 78,60 x 79 500 = 6 248 700; 31,25 x
    // 88 000 = 2 750 000; together 13 451 300 Kč.
    EXPECT_DOUBLE_EQ(e->GetDouble("Tabulka jednotek.Cena celkem stávající"), 13451300.0);
    shelltest::Screenshot(main, "bank_apartment_building_units");

    // The comparison by usable area, the areas taken from the building:
    // three comparables added with the page's button, each filled in its
    // dialog.
    auto* comparisonPage = dynamic_cast<TFPorovTrh*>(ShowPage(review, "Porovnávací metoda"));
    EXPECT_NE(comparisonPage, nullptr);
    if (!comparisonPage)
        return nullptr;
    auto* comparison = dynamic_cast<TFPorovTrhFrame*>(comparisonPage->MethodFrame());
    EXPECT_NE(comparison, nullptr);
    if (!comparison)
        return nullptr;
    EXPECT_TRUE(Choose(comparison->KaSelection1, "na základě užitné plochy"));
    if (!comparison->KaCheckBox2->GetChecked()) {
        VclTest::Click(comparison->KaCheckBox2, 5, 5);
        VclTest::ProcessMessages();
    }
    int filled = 0;
    comparableDialog = vestora_test::ScopedHook(
        TFPorovTrhFrame::ComparableDialogOpener(),
        [&](TKaDataObject* row, unsigned char, unsigned char, TFPorovTrhFrame*) {
            const Comparable& c = kComparables[filled++];
            row->SetString("Nazev", c.name);
            row->SetString("Lokalita", c.place);
            row->SetDouble("Cena", c.price);
            row->SetDouble("Plocha", c.area);
        });
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(comparison->AddButton->Visible() && comparison->AddButton->Enabled());
        VclTest::Click(comparison->AddButton, 5, 5);
        VclTest::ProcessMessages();
    }
    comparableDialog.Restore();
    EXPECT_EQ(filled, 3);
    // 18 750 000 / 250 = 75 000, 20 280 000 / 260 = 78 000, 17 280 000 /
    // 240 = 72 000 Kč/m2: on average 75 000 Kč/m2 over the building's 255 m2,
    // 19 125 000 Kč.
    EXPECT_DOUBLE_EQ(e->GetDouble("Rekapitulace.Porovnávací hodnota"), 19125000.0);
    shelltest::Screenshot(main, "bank_apartment_building_comparison");

    // The yield: the three flats' 164,15 m2 (54,3 + 78,6 + 31,25) at
    // 3 000 Kč/m2 a year.
    auto* yield = dynamic_cast<TFQZVynos*>(ShowPage(review, "Výnosová metoda"));
    EXPECT_NE(yield, nullptr);
    if (!yield)
        return nullptr;
    AddLine(yield->KaSheet1);
    TypeCell(yield->KaSheet1, 2, 0, "164.15");
    TypeCell(yield->KaSheet1, 6, 0, "3000");
    EXPECT_DOUBLE_EQ(e->GetDouble("Výnosová metoda.Hrubý výnos"), 492450.0);

    // The recapitulation: the usual price.
    auto* recap = dynamic_cast<TFQZRekapitulace*>(ShowPage(review, "Rekapitulace, obvyklá cena"));
    EXPECT_NE(recap, nullptr);
    if (!recap)
        return nullptr;
    Type(recap->KaDoubleEdit5, "13450000");

    // The supervision, approved by another technician.
    auto* sup = dynamic_cast<TFQZSupervize*>(ShowPage(review, "Supervize"));
    EXPECT_NE(sup, nullptr);
    if (sup) {
        EXPECT_TRUE(Choose(sup->KaSelection1, "hypoteční úvěr"));
        Type(sup->KaDoubleEdit1, "9000000");
        e->SetDword("Supervize.Účel úvěru code", 0x2);
        Type(sup->KaDoubleEdit2, "0.85");
        TypeItem(sup, "Zdůvodnění koeficientu", "dobrá lokalita");
        TypeItem(sup, "Číslo supervize", "41/12/2026");
        for (int i = 0; i < sup->ComponentCount(); ++i)
            if (auto* r = dynamic_cast<TKaRadioButton*>(sup->Components(i));
                r && r->Caption() == AnsiString("Supervizi zaslat  ke schválení")) {
                VclTest::Click(r, 5, 5);
                VclTest::ProcessMessages();
            }
        EXPECT_TRUE(Choose(sup->KaSelection4, "Ing. Berta Příkladná"));
    }
    ShowPage(review, "Titulní strana");

    // "Uložit" of the menu "Soubor".
    EXPECT_TRUE(SaveWithTheMenu(review));
    return review;
}

TEST_F(ApartmentBuildingWalk, TheApartmentBuildingIsMadeOnItsPages)
{
    TKaReview* review = MakeApartmentBuilding();
    ASSERT_NE(review, nullptr);
    const fs::path made = dir / "bytovy_dum.pos";
    ASSERT_TRUE(fs::exists(made));
    if (std::getenv("VESTORA_UPDATE_FIXTURES"))
        fs::copy_file(made, fs::path(VESTORA_TEST_DATA_DIR "/pos") / kDocument, fs::copy_options::overwrite_existing);
}

// The stored apartment building to "Výstup do PDF": the units overview
// prints each unit's number, kind, floor, countable area and price as the
// page shows them, and their total.
TEST_F(ApartmentBuildingWalk, ThePdfListsTheNumberedUnitsWithTheirAreasPricesAndTotal)
{
    TKaReview* review = OpenStored("bytovy_dum.pos");
    ASSERT_NE(review, nullptr);
    Output(review, main->MPDF, dir / "bytovy_dum.pdf");
    const fs::path pdf = dir / "bytovy_dum.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << Shown();
    const std::string text =
        officecheck::Squeeze(officecheck::Capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"));
    ASSERT_FALSE(text.empty());
    // Worked out by hand: 54,30 m2 x 82 000 = 4 452 600 Kč, 78,60 m2 x
    // 79 500 = 6 248 700 Kč, 31,25 m2 x 88 000 = 2 750 000 Kč; together
    // 13 451 300 Kč.
    const char* const printed[] = {
        "Přehled jednotek Jednotka Typ Podlaží Plocha (m2) Obvyklá cena",
        "101 2+kk 1. NP 54,30 4 452 600,-",
        "102 3+1 2. NP 78,60 6 248 700,-",
        "103 1+kk 3. NP 31,25 2 750 000,-",
        "Obvyklá cena jednotek celkem: 13 451 300,- Kč",
    };
    for (const char* part : printed)
        EXPECT_NE(text.find(Utf8(part)), std::string::npos) << Utf8(part) << "\n" << text;
    EXPECT_EQ(text.find(Utf8(" 0,00 0,-")), std::string::npos) << text;
    // The deed's cadastral area, known to the program's list by its code.
    EXPECT_NE(text.find(Utf8("Katastrální území: Nusle")), std::string::npos) << text;
}

// The stored apartment building to "Výstup do XML": the bank's schema
// accepts the file; the building's usable area is the floors' 255 m2 and
// the three comparables of the comparison value go with their prices.
TEST_F(ApartmentBuildingWalk, TheXmlSendsTheUsableAreaAndTheComparables)
{
    const std::string xsd = qzschema::WriteSchemaFiles((dir / "schema").string());
    TKaReview* review = OpenStored("bytovy_dum.pos");
    ASSERT_NE(review, nullptr);
    // The title deeds verified in the cadastre in this session (not stored
    // with the file).
    review->GetReviewData()->SetBool("IsValidated", true);
    const fs::path xml = dir / "bytovy_dum.xml";
    boxes.boxes.clear();
    Output(review, main->VstupdoXML1, xml);
    ASSERT_FALSE(boxes.boxes.empty()) << evalShown;
    EXPECT_EQ(shelltest::Utf8(boxes.boxes.back().Text),
              Utf8("Výstup do XML byl úspěšně dokončen\n\nXML odhadu byl zapsán do souboru ") + xml.string() + ".")
        << Shown() << evalShown;
    ASSERT_TRUE(fs::exists(xml)) << Shown() << evalShown;
    std::string lint;
    EXPECT_TRUE(qzschema::XmllintValidates(xml.string(), xsd, &lint)) << lint;
    std::ifstream f(xml, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(written.find("<od:UzitnaPlocha>255.00</od:UzitnaPlocha>"), std::string::npos) << written;
    // The comparables in their order, each with its price.
    const std::string comparables = Utf8(
        "<od:PorovNemovitosti>"
        "<od:PorovNemovitost><od:Nazev>Bytový dům Čiklova</od:Nazev><od:Popis>Praha-Nusle</od:Popis>"
        "<od:Cena>18750000.00</od:Cena></od:PorovNemovitost>"
        "<od:PorovNemovitost><od:Nazev>Bytový dům Oldřichova</od:Nazev><od:Popis>Praha-Nusle</od:Popis>"
        "<od:Cena>20280000.00</od:Cena></od:PorovNemovitost>"
        "<od:PorovNemovitost><od:Nazev>Bytový dům Jaromírova</od:Nazev><od:Popis>Praha-Vršovice</od:Popis>"
        "<od:Cena>17280000.00</od:Cena></od:PorovNemovitost>"
        "</od:PorovNemovitosti>");
    std::string squeezed;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The file's indentation between elements left out.
        if ((written[i] == '\n' || written[i] == '\r' || written[i] == ' ' || written[i] == '\t') &&
            (squeezed.empty() || squeezed.back() == '>')) {
            std::size_t j = i;
            while (j < written.size() && (written[j] == '\n' || written[j] == '\r' || written[j] == ' ' ||
                                          written[j] == '\t'))
                ++j;
            if (j < written.size() && written[j] == '<') {
                i = j - 1;
                continue;
            }
        }
        squeezed += written[i];
    }
    EXPECT_NE(squeezed.find(comparables), std::string::npos) << squeezed;
}

// An estimate whose stored usable area is stale or missing, opened and sent
// to "Výstup do XML" without any page shown: reading it sums the floors
// (55,5 + 84 + 40,5 + 62 = 242 m2, the rooms of "1. NP" counted, not the
// 68,5 m2 typed before them) and the XML sends the area the price uses. The
// correction marks nothing changed.
TEST_F(ApartmentBuildingWalk, AnEstimateReadWithAStaleUsableAreaSendsTheAreaItsPriceUses)
{
    struct Case {
        const char* name;
        double kept;
    } cases[] = {{"stale.pos", 100.0}, {"missing.pos", NAN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = StaleCopy(c.name, c.kept);
        ASSERT_FALSE(file.empty());
        TKaReview* review = Open(file.string());
        ASSERT_NE(review, nullptr);
        EXPECT_TRUE(review->Saved);
        TKaDataObject* building = review->FindObjectMethodData("SG_OBJEKTY", false);
        ASSERT_NE(building, nullptr);
        EXPECT_DOUBLE_EQ(building->GetDouble("AdditionalQZ.UP celkem"), 242.0);
        review->GetReviewData()->SetBool("IsValidated", true);
        const fs::path xml = dir / (std::string(c.name) + ".xml");
        boxes.boxes.clear();
        Output(review, main->VstupdoXML1, xml);
        ASSERT_FALSE(boxes.boxes.empty()) << evalShown;
        EXPECT_EQ(shelltest::Utf8(boxes.boxes.back().Text),
              Utf8("Výstup do XML byl úspěšně dokončen\n\nXML odhadu byl zapsán do souboru ") + xml.string() + ".")
            << Shown() << evalShown;
        std::ifstream f(xml, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(f)), {});
        EXPECT_NE(written.find("<od:UzitnaPlocha>242.00</od:UzitnaPlocha>"), std::string::npos) << written;
        // The area the cost calculation priced.
        EXPECT_DOUBLE_EQ(building->GetDouble("Plocha"), 242.0);
        EXPECT_DOUBLE_EQ(building->GetDouble("AdditionalQZ.UP celkem"), 242.0);
    }
}

// The same estimate opened and its page "Stavba" shown, then left for
// another page: the page shows the usable area the estimate was read with
// (242,00 m2, two decimals) and changes nothing: the body a save would write
// stays byte for byte, and the estimate stays unmodified, so closing it
// asks nothing.
TEST_F(ApartmentBuildingWalk, ShowingStavbaLeavesTheOpenedEstimateAsRead)
{
    const fs::path file = StaleCopy("shown.pos", 100.0);
    ASSERT_FALSE(file.empty());
    TKaReview* review = Open(file.string());
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(review->Saved);
    const std::string read = Body(review);
    auto* cost = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(cost, nullptr);
    auto* frame = dynamic_cast<TFQZVecnaFrame*>(cost->MethodFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Utf8(frame->FPodlaziFrameVecna1->KaDoubleEditUP->Text()), "242,00");
    EXPECT_TRUE(review->Saved);
    EXPECT_TRUE(Body(review) == read) << "showing Stavba changed the estimate";
    ASSERT_NE(ShowPage(review, "Titulní strana"), nullptr);
    EXPECT_TRUE(review->Saved);
    EXPECT_TRUE(Body(review) == read) << "leaving Stavba changed the estimate";
    // The figures too: the land's value and the cost value the file states.
    TKaDataObject* e = review->GetReviewData();
    EXPECT_DOUBLE_EQ(e->GetDouble("Rekapitulace.VH pozemku"), kLandValue);
    EXPECT_DOUBLE_EQ(e->GetDouble("Rekapitulace.Věcná hodnota"), kCostValue);
    EXPECT_EQ(e->GetList("Ocenění pozemku.Pozemky")->GetSize(), 1u);
}

// The stored apartment building with its three units typed on "Přehled
// jednotek", switched to "10.2 Soubor bytů" on the title page: a set's
// overview lists only the units used on the title deed (this deed lists
// none), so the switch would take the three away; the valuer is asked
// first. "Ne" keeps the type, the three units and the estimate as read;
// "Ano" changes the type.
TEST_F(ApartmentBuildingWalk, SwitchingToASetOfFlatsAsksBeforeTheTypedUnitsGo)
{
    TKaReview* review = OpenStored("bytovy_dum.pos");
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    ASSERT_EQ(e->GetWord("Typ nemovitosti"), 21);
    TKaList* typed = e->GetList("Tabulka jednotek.Jednotky");
    ASSERT_EQ(typed->GetSize(), 3u);
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    const std::string read = Body(review);
    const char* const question =
        "Změnou typu nemovitosti na „10.2 Soubor bytů“ se odstraní 3 jednotky z přehledu jednotek i s jejich "
        "místnostmi a cenami: přehled jednotek souboru obsahuje jen jednotky použité na listu vlastnictví. Chcete typ "
        "nemovitosti přesto změnit?";

    boxes.boxes.clear();
    boxes.answers = {KaBox::IdNo};
    EXPECT_TRUE(Choose(title->KaSelection1, "10.2 Soubor bytů"));
    ASSERT_EQ(boxes.boxes.size(), 1u) << Shown();
    EXPECT_EQ(Utf8(boxes.boxes[0].Text), Utf8(question));
    EXPECT_EQ(boxes.boxes[0].Flags & 0xFu, static_cast<unsigned>(KaBox::YesNo));
    SaveMessageBoxImage(AnsiString(boxes.boxes[0].Text.c_str()), AnsiString(boxes.boxes[0].Caption.c_str()),
                        MB_YESNO | MB_ICONQUESTION,
                        AnsiString((vestora_test::ScreensDir() + "/bank_type_switch_question.png").c_str()));
    EXPECT_EQ(e->GetWord("Typ nemovitosti"), 21);
    EXPECT_EQ(Utf8(title->KaSelection1->Text()), Utf8("2.1 Bytový dům - bez nebytových prostor"));
    EXPECT_EQ(typed->GetSize(), 3u);
    EXPECT_TRUE(review->Saved) << "Ne changed nothing";
    EXPECT_TRUE(Body(review) == read) << "Ne changed the estimate";
    auto* units = dynamic_cast<TFQZJednotky*>(ShowPage(review, "Přehled jednotek"));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->KaSheet1->GetLineCnt(), 4) << "the three units and the line for a new one";

    title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    boxes.boxes.clear();
    boxes.answers = {KaBox::IdYes};
    EXPECT_TRUE(Choose(title->KaSelection1, "10.2 Soubor bytů"));
    ASSERT_EQ(boxes.boxes.size(), 1u) << Shown();
    EXPECT_EQ(Utf8(boxes.boxes[0].Text), Utf8(question));
    EXPECT_EQ(e->GetWord("Typ nemovitosti"), 102);
    EXPECT_EQ(e->GetList("Tabulka jednotek.Jednotky")->GetSize(), 0u);
    EXPECT_FALSE(review->Saved);
}

// A set of flats whose three units, typed with their prices, are the
// units used on the title deed: unticking "Použít přehled jednotek" would
// empty the overview, so the valuer is asked first, with the three named.
// "Ne" keeps the box ticked, the units and their prices and the estimate as
// it was; "Ano" unticks it and the overview goes.
TEST_F(ApartmentBuildingWalk, UntickingTheUnitsOverviewAsksBeforeTheTypedUnitsGo)
{
    TKaReview* review = OpenStored("soubor_bytu.pos");
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    TKaList* typed = e->GetList("Tabulka jednotek.Jednotky");
    ASSERT_EQ(typed->GetSize(), 3u);
    TKaDataObject* deed = review->GetPart(0)->GetData();
    for (unsigned short i = 0; i < 3; ++i) {
        auto* row = dynamic_cast<TKaDataObject*>(typed->GetItem(i));
        ASSERT_NE(row, nullptr);
        row->SetDword("Index", 20u + i);
        TKaDataObject* unit = Row(deed, "Jednotky", &DC_LV_JEDNOTKA);
        unit->SetDword("Index", 20u + i);
        unit->SetString("CisloStavby", "1520");
        unit->SetString("CisloJednotky", kUnits[i].number);
        unit->SetBool("IsUsed", true);
        unit->SetBool("IsValidated", true);
    }
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    boxes.boxes.clear();
    EXPECT_TRUE(Choose(title->KaSelection1, "10.2 Soubor bytů"));
    EXPECT_TRUE(boxes.boxes.empty()) << Shown();
    ASSERT_EQ(e->GetWord("Typ nemovitosti"), 102);
    ASSERT_EQ(typed->GetSize(), 3u);
    // 54,30 x 82 000 + 78,60 x 79 500 + 31,25 x 88 000 Kč.
    ASSERT_DOUBLE_EQ(e->GetDouble("Tabulka jednotek.Cena celkem stávající"), 13451300.0);
    ASSERT_TRUE(title->UsedPrehledJednotek->Visible());
    ASSERT_TRUE(title->UsedPrehledJednotek->GetChecked());
    const std::string before = Body(review);
    // The estimate as it is now, beside the screenshots, for walks through
    // the program.
    std::ofstream(vestora_test::ScreensDir() + "/walk_units_overview.pos", std::ios::binary) << before;
    const char* const question =
        "Zrušením přehledu jednotek se odstraní 3 jednotky z přehledu jednotek i s jejich místnostmi a cenami. "
        "Chcete přehled jednotek přesto zrušit?";

    boxes.answers = {KaBox::IdNo};
    VclTest::Click(title->UsedPrehledJednotek, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_EQ(boxes.boxes.size(), 1u) << Shown();
    EXPECT_EQ(Utf8(boxes.boxes[0].Text), Utf8(question));
    EXPECT_EQ(boxes.boxes[0].Flags & 0xFu, static_cast<unsigned>(KaBox::YesNo));
    SaveMessageBoxImage(AnsiString(boxes.boxes[0].Text.c_str()), AnsiString(boxes.boxes[0].Caption.c_str()),
                        MB_YESNO | MB_ICONQUESTION,
                        AnsiString((vestora_test::ScreensDir() + "/bank_units_overview_question.png").c_str()));
    EXPECT_TRUE(title->UsedPrehledJednotek->GetChecked());
    EXPECT_TRUE(e->GetBool("Is Přehled jednotek"));
    EXPECT_EQ(typed->GetSize(), 3u);
    EXPECT_DOUBLE_EQ(e->GetDouble("Tabulka jednotek.Cena celkem stávající"), 13451300.0);
    EXPECT_TRUE(Body(review) == before) << "Ne changed the estimate";
    auto* units = dynamic_cast<TFQZJednotky*>(ShowPage(review, "Přehled jednotek"));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->KaSheet1->GetLineCnt(), 3) << "the three units";

    title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    boxes.boxes.clear();
    boxes.answers = {KaBox::IdYes};
    VclTest::Click(title->UsedPrehledJednotek, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_EQ(boxes.boxes.size(), 1u) << Shown();
    EXPECT_EQ(Utf8(boxes.boxes[0].Text), Utf8(question));
    EXPECT_FALSE(title->UsedPrehledJednotek->GetChecked());
    EXPECT_FALSE(e->GetBool("Is Přehled jednotek"));
    EXPECT_EQ(e->GetList("Tabulka jednotek.Jednotky")->GetSize(), 0u);
}

// A building of 60 units entered through the list as the valuer does with
// the keys: Down from the last unit reaches "Vložte další jednotku ...",
// Enter there adds a unit (offered the next number), Down again, and so on
// to the sixtieth. The list grows with its units, the page with it: the
// unit the keys went to (and the line for a new one) is in view of the
// estimate's window every time, the window scrolls as far as the last
// unit, and every unit can be reached again with Up.
TEST_F(ApartmentBuildingWalk, SixtyUnitsAreEnteredThroughTheListAndEachIsInView)
{
    TKaReview* review = OpenStored("dum_60.pos");
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    auto* units = dynamic_cast<TFQZJednotky*>(ShowPage(review, "Přehled jednotek"));
    ASSERT_NE(units, nullptr);
    TKaSheet* sheet = units->KaSheet1;
    ASSERT_EQ(sheet->GetLineCnt(), 4);
    TKaScrollBox* box = Window(review)->KaScrollBox1;
    ASSERT_NE(box, nullptr);
    // Where rows from..to of the sheet lie in the window's box.
    const auto inView = [&](int top, int bottom) {
        const int at = box->ScreenToClient(sheet->ClientToScreen(TPoint(0, top))).y;
        return at >= 0 && at + (bottom - top) <= box->ClientHeight();
    };
    const auto editorInView = [&](int row) {
        TKaWinControl* editor = sheet->FocusedEditor();
        if (!editor)
            return ::testing::AssertionFailure() << "no editor on row " << row;
        if (!inView(editor->Top(), editor->Top() + editor->Height()))
            return ::testing::AssertionFailure() << "row " << row << " out of view";
        // Not cut off by the panel that holds the list either.
        if (sheet->Top() + editor->Top() + editor->Height() > units->SSPanel->Height())
            return ::testing::AssertionFailure() << "row " << row << " below the list's panel";
        return ::testing::AssertionSuccess();
    };
    sheet->FocusOnColRow(0, 0);
    VclTest::ProcessMessages();
    ASSERT_NE(sheet->FocusedEditor(), nullptr);
    TKaList* list = e->GetList("Tabulka jednotek.Jednotky");
    int row = 0;
    while (list->GetSize() < 60) {
        VclTest::PressKey(VK_DOWN);
        VclTest::ProcessMessages();
        ++row;
        TGridLine* line = sheet->GetLine(row);
        ASSERT_NE(line, nullptr) << row;
        if (line->IsExtraLine()) {
            ASSERT_TRUE(inView(line->Top(), line->Top() + line->Height()))
                << "\"Vložte další jednotku ...\" out of view below unit " << row;
            const unsigned short before = list->GetSize();
            VclTest::PressKey(VK_RETURN);
            VclTest::ProcessMessages();
            ASSERT_EQ(list->GetSize(), before + 1) << row;
        }
        ASSERT_TRUE(editorInView(row));
    }
    ASSERT_EQ(list->GetSize(), 60u);
    ASSERT_EQ(sheet->GetLineCnt(), 61);
    // The numbers offered: 104 after the stored 101 to 103, then on.
    EXPECT_EQ(Utf8(dynamic_cast<TKaDataObject*>(list->GetItem(3))->GetString("Číslo")), "104");
    EXPECT_EQ(Utf8(dynamic_cast<TKaDataObject*>(list->GetItem(59))->GetString("Číslo")), "160");
    // The sheet shows every line: the page holds it whole, and the window
    // scrolls to its end.
    EXPECT_GE(units->SSPanel->Height(), sheet->Top() + sheet->Height());
    EXPECT_TRUE(box->VertScrollBar()->Position() > 0);
    shelltest::Screenshot(Window(review), "bank_units_list_sixty");
    const int atTheEnd = box->VertScrollBar()->Position();
    for (int r = 58; r >= 0; --r) {
        VclTest::PressKey(VK_UP);
        VclTest::ProcessMessages();
        ASSERT_TRUE(editorInView(r));
    }
    EXPECT_LT(box->VertScrollBar()->Position(), atTheEnd);
}

}  // namespace
