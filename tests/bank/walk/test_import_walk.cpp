// An estimate made by an import plug-in, as a valuer gets it: the
// installation lists the test plug-in, the menu "Import" offers it, choosing
// it opens the estimate. The house the record brings (three built-up
// volumes, the unit price 6 200 Kč, wear 35 %, heating, state and
// construction) is on the page "Stavba", its three comparables on the page
// "Porovnávací metoda", and "Výstup do XML" sends both, also after the
// pages were opened.
#include <gtest/gtest.h>

#include <regex>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include <algorithm>

#include "BankWalkFixture.h"
#include "bank/model/QZVazby.h"
#include "StoredItems.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOutputView.h"
#include "bank/model/SuperData.h"
#include "bank/model/VecnaEdits.h"
#include "bank/model/VecnaTHU.h"
#include "bank/model/XmlExporter.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/FQZAdditional1Stavba.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FCenoveUkazatele.h"
#include "bank/pages/FQZOceneniPozemku.h"
#include "bank/pages/FQZRekapitulace.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "Kalix/controls/KaLabel.h"
#include "bank/pages/QZValuePages.h"
#include "shell/ObjectValuation.h"
#include "shell/FObjekt.h"
#include "shell/FTisk.h"
#include "frames/land/LandFrames.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/BuildingFrames.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FKatastrEval.h"
#include "bank/pages/FQZVynos.h"
#include "model/ReviewView.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Streams.h"
#include "platform/win/RegistryStore.h"
#include "shell/CodeBookProvider.h"
#include "shell/ImportPlugins.h"
#include "shell/Startup.h"
#include "support/RegistryTree.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"
#include "support/TestStrings.h"

namespace {

using bankwalk::Bound;
using bankwalk::WithoutTimeStamps;
using vestora_test::Utf8;

// A rich text of one paragraph.
void ImportWalkText(TKaDataObject* o, const char* item, const char* text)
{
    TKaRichTextStorage rich = QZPlainRichText(text);
    o->SetRichText(item, &rich);
}

// The record a survey application hands over: a family house valued as it
// stands, with its building and three comparables.
std::string ImportWalkRecord()
{
    TKaDataClassObject record(&DC_SUPER_DATA);
    record.SetDword("Metodika", 1025);
    record.SetDword("Predmet oceneni", 11);
    record.SetDword("Typ stavby", 0);
    record.SetByte("Vytapeni", 3);
    record.SetByte("Technicky stav", 2);
    record.SetByte("Konstrukce", 1);
    auto* deed = new TKaDataClassObject(&DC_SUPER_LV);
    deed->SetString("Název", "1234");
    record.GetList("Listy vlastnictvi")->Insert(deed);

    auto* house = new TKaDataClassObject(&DC_SUPER_OBJECT);
    house->SetByte("Typ", 0);
    house->SetString("Name", "Rodinný dům Polní 12");
    house->SetDouble("Jednotkova cena", 6200.0);
    house->SetByte("Opotrebeni typ", 0);
    house->SetDouble("Opotrebeni", 35.0);
    house->SetWord("Stari", 42);
    house->SetWord("Celkova zivotnost", 120);
    const struct {
        const char* name;
        const char* volume;
    } volumes[] = {{"1. PP", "10*8*2,8"}, {"1. NP", "10*12*3"}, {"podkroví", "10*12*2,5"}};
    for (const auto& v : volumes) {
        auto* row = new TKaDataClassObject(&DC_SUPER_OP);
        row->SetString("Nazev", v.name);
        row->SetExpression("OP", TKaExpression(v.volume));
        house->GetList("OP")->Insert(row);
    }
    record.GetList("Objects")->Insert(house);

    auto* comparison = new TKaDataClassObject(&DC_SUPER_OBJECT);
    comparison->SetByte("Typ", 5);
    ImportWalkText(comparison, "Description", "Domy téže velikosti v obci.");
    const struct {
        const char* name;
        const char* place;
        double price;
        const char* why;
    } comparables[] = {{"RD Luční 4", "Dolní Lhota", 4100000.0, "prodej 2025"},
                       {"RD Polní 7", "Dolní Lhota", 3850000.0, "nabídka realitní kanceláře"},
                       {"RD Na Vršku 2", "Horní Lhota", 4350000.0, "prodej 2026"}};
    for (const auto& c : comparables) {
        auto* row = new TKaDataClassObject(&DC_SUPER_POROV_TRH_ITEM);
        row->SetString("Nazev", c.name);
        row->SetString("Lokalita", c.place);
        row->SetDouble("Cena", c.price);
        row->SetDouble("Plocha", 150.0);
        ImportWalkText(row, "Popis", "přízemní dům");
        ImportWalkText(row, "Zduvodneni KC", c.why);
        comparison->GetList("Seznam porov")->Insert(row);
    }
    record.GetList("Objects")->Insert(comparison);

    TMemoryStream ms;
    record.Write(&ms);
    return std::string(ms.Bytes().begin(), ms.Bytes().end());
}

// A record read back, edited on its house (the first object) and written
// again; the bytes as they were if they cannot be read.
std::string EditedImportRecord(const std::string& bytes,
                               const std::function<void(TKaDataClassObject& record, TKaDataObject& house)>& edit)
{
    TMemoryStream in;
    in.Write(bytes.data(), static_cast<int>(bytes.size()));
    in.SetPosition(0);
    std::unique_ptr<TKaDataClassObject> record = ReadSuperData(&in);
    if (!record)
        return bytes;
    edit(*record, *record->GetList("Objects")->GetItem(0)->GetInternalData());
    TMemoryStream out;
    record->Write(&out);
    return std::string(out.Bytes().begin(), out.Bytes().end());
}

// The record with more of what a survey brings: the house's three floors
// (their built-up and usable areas and heights) and a yield (the rents of
// two flats, capitalised at 5 %).
std::string ImportWalkRecordWithFloorsAndYield()
{
    return EditedImportRecord(ImportWalkRecord(), [](TKaDataClassObject& record, TKaDataObject& house) {
        const struct {
            unsigned char type;
            const char* name;
            const char* area;
            const char* usable;
            double height;
        } floors[] = {{2, "1. PP", "10*8", "64,5", 2.8}, {0, "1. NP", "10*12", "98,2", 3.0},
                      {1, "podkroví", "10*12", "71,3", 2.5}};
        unsigned char idx = 0;
        for (const auto& f : floors) {
            auto* row = new TKaDataClassObject(&DC_SUPER_PODLAZI);
            row->SetByte("Typ", f.type);
            row->SetByte("Idx", idx++);
            row->SetString("Nazev", f.name);
            row->SetExpression("Plocha", TKaExpression(f.area));
            row->SetExpression("Uzitna_plocha", TKaExpression(f.usable));
            row->SetDouble("Vyska", f.height);
            house.GetList("Podlazi")->Insert(row);
        }
        auto* yield = new TKaDataClassObject(&DC_SUPER_OBJECT);
        yield->SetByte("Typ", 4);
        const struct {
            const char* name;
            double area, rent;
        } rents[] = {{"Byt 1", 98.2, 15000.0}, {"Byt 2", 71.3, 11000.0}};
        for (const auto& r : rents) {
            auto* row = new TKaDataClassObject(&DC_SUPER_VYNOS_ITEM);
            row->SetString("Nazev", r.name);
            row->SetDouble("Vymera", r.area);
            row->SetDouble("Najem", r.rent);
            row->SetDouble("Hodnota", r.rent * 12.0);
            yield->GetList("Seznam vynos")->Insert(row);
        }
        yield->SetDouble("Procento pronajmuti", 100.0);
        yield->SetDouble("Urok", 5.0);
        record.GetList("Objects")->Insert(yield);
    });
}

// The record whose house's floors list the rooms the survey measured, nine
// of them: the cellar's two (kind 9, a store room within the house), the
// ground floor's four (kind 4, living rooms, and 9) and the attic's three,
// one of them of a kind (77) no room list of the cost page offers.
std::string ImportWalkRecordWithRooms()
{
    return EditedImportRecord(ImportWalkRecordWithFloorsAndYield(), [](TKaDataClassObject&, TKaDataObject& house) {
        const struct {
            unsigned short floor;
            unsigned char type;
            const char* name;
            const char* area;
        } rooms[] = {{0, 9, "sklep", "20,5"},        {0, 9, "kotelna", "8"},     {1, 4, "obývací pokoj", "32,4"},
                     {1, 4, "kuchyň", "14,6"},       {1, 9, "koupelna", "7"},    {1, 4, "chodba", "9,5"},
                     {2, 4, "ložnice", "18"},        {2, 4, "pokoj", "15,5"},    {2, 77, "půda", "20"}};
        for (const auto& r : rooms) {
            auto* row = new TKaDataClassObject(&DC_SUPER_JEDNOTKA);
            row->SetByte("Typ", r.type);
            row->SetString("Nazev", r.name);
            row->SetExpression("Plocha", TKaExpression(r.area));
            house.GetList("Podlazi")->GetItem(r.floor)->GetInternalData()->GetList("Jednotky")->Insert(row);
        }
    });
}

// The record whose floors list rooms their room lists would refuse typed:
// the cellar's store room of -20,5 m2 (beside a boiler room of 8 m2), a
// bedroom of 0 m2 in the attic, and on the ground floor of 120 m2 (10 x 12)
// 130 rooms of 1 m2 each.
std::string ImportWalkRecordWithRoomsRefused()
{
    return EditedImportRecord(ImportWalkRecordWithFloorsAndYield(), [](TKaDataClassObject&, TKaDataObject& house) {
        const auto add = [&house](unsigned short floor, unsigned char type, const char* name, const char* area) {
            auto* row = new TKaDataClassObject(&DC_SUPER_JEDNOTKA);
            row->SetByte("Typ", type);
            row->SetString("Nazev", name);
            row->SetExpression("Plocha", TKaExpression(area));
            house.GetList("Podlazi")->GetItem(floor)->GetInternalData()->GetList("Jednotky")->Insert(row);
        };
        add(0, 9, "sklep", "-20,5");
        add(0, 9, "kotelna", "8");
        for (int i = 0; i < 130; ++i)
            add(1, 4, "pokoj", "1");
        add(2, 4, "ložnice", "0");
    });
}

// The record whose house is worn by the method of the record's kind, stating
// the wear given, at 25 years of a life of 100.
std::string ImportWalkRecordWithWear(unsigned char kind, double wear)
{
    return EditedImportRecord(ImportWalkRecord(), [&](TKaDataClassObject&, TKaDataObject& house) {
        house.SetByte("Opotrebeni typ", kind);
        house.SetDouble("Opotrebeni", wear);
        house.SetWord("Stari", 25);
        house.SetWord("Celkova zivotnost", 100);
    });
}

// The record whose house states a wear its method and ages contradict:
// 20 % by "Lineární metoda" at 25 years of a life of 100.
std::string ImportWalkRecordWithInconsistentWear() { return ImportWalkRecordWithWear(0, 20.0); }

// The record whose house is worn by "Semikvadratická metoda": 25 years of
// a life of 100.
std::string ImportWalkRecordSemiQuadratic() { return ImportWalkRecordWithWear(3, 15.625); }

class ImportWalk : public bankwalk::MainWindowWalk {
protected:
    ImportWalk() : MainWindowWalk("vestora_import_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallMainWindowHooks();
        WireXmlEvaluation();
        NameTheBankTechnician();
        startup = vestora_test::ScopedHook(StartupServices(), StartupServices());
        InstallImportPlugins();
        // The plug-in in a folder only its owner may change, listed by the
        // installation's machine.ini.
        vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Filtry");
        const std::filesystem::path plugins = dir / "plugins";
        std::filesystem::create_directories(plugins);
        chmod(plugins.c_str(), 0755);
        chmod(dir.c_str(), 0755);
        const std::filesystem::path plugin = plugins / "import.so";
        std::filesystem::copy_file(std::string(::vestora_test::TestProgramsDir()) + "/test_import_plugin.so", plugin);
        chmod(plugin.c_str(), 0755);
        const std::filesystem::path xdg = dir / "xdg" / "Tarnel-KVD";
        std::filesystem::create_directories(xdg);
        std::ofstream(xdg / "machine.ini", std::ios::binary)
            << "[Software\\TARNEL-KVD\\Filtry\\Teren]\r\nName=Import z terénu\r\nPath=" << plugin.string() << "\r\n";
        recordFile = dir / "record.bin";
        std::ofstream(recordFile, std::ios::binary) << ImportWalkRecord();
        // A copy beside the screenshots, for walks through the program.
        std::ofstream(vestora_test::ScreensDir() + "/import_record.bin", std::ios::binary) << ImportWalkRecord();
        std::ofstream(vestora_test::ScreensDir() + "/import_record_semiquadratic.bin", std::ios::binary)
            << ImportWalkRecordSemiQuadratic();
        env.push_back(std::make_unique<vestora_test::ScopedEnv>("XDG_CONFIG_DIRS", (dir / "xdg").string()));
        env.push_back(std::make_unique<vestora_test::ScopedEnv>("VESTORA_TEST_IMPORT_RECORD", recordFile.string()));
        env.push_back(std::make_unique<vestora_test::ScopedEnv>("VESTORA_TEST_IMPORT_RESULT", "0"));
    }
    void TearDown() override
    {
        env.clear();
        MainWindowWalk::TearDown();
        startup.Restore();
    }
    // "Import" → "Import z terénu", enabled and chosen: the estimate made.
    TKaReview* Import()
    {
        PrepareMainWindowCommands(main);
        main->MenuBar1->OpenMenu(main->BImportMain);
        EXPECT_TRUE(main->BImportMain->Enabled);
        EXPECT_NE(main->ImportItems[0], nullptr);
        if (!main->ImportItems[0])
            return nullptr;
        EXPECT_EQ(Utf8(main->ImportItems[0]->Caption), Utf8("Import z terénu"));
        EXPECT_TRUE(main->ImportItems[0]->Enabled);
        main->ImportItems[0]->Click();
        VclTest::ProcessMessages();
        return dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    }
    // The title deed's house no. 12, as the valuer enters it on
    // "Identifikace nemovitosti" (the record's deed brings no buildings).
    static TKaDataObject* EnterTheDeedsHouse(TKaReview* review)
    {
        TKaDataObject* building = Row(review->GetPart(0)->GetData(), "Stavby", &DC_LV_STAVBA);
        building->SetDword("Index", 1);
        building->SetByte("IsPomocnaIdent", 1);
        building->SetBool("IsManual", true);
        building->SetBool("IsUsed", true);
        building->SetDword("TypStavbyCode", 2);
        building->SetString("CP", "12");
        building->SetString("CPAll", "12");
        return building;
    }
    // "Výstup do XML" chosen in its menu, the file named in its dialog; the
    // export's list of what is missing is kept.
    std::string XmlOutput(TKaReview* review, const char* name)
    {
        const std::filesystem::path xml = dir / name, kept = dir / (std::string(name) + ".kept");
        XmlOutputServices().Finish = [this, kept](TKaXSDExporter& exporter, bool, const TKaString& checkText) {
            exportErrors = Utf8(exporter.GetErrors()) + Utf8(checkText);
            // The output as it was made (a refused one is written nowhere).
            std::ofstream(kept, std::ios::binary | std::ios::trunc) << exporter.GenerateBytes();
            return true;
        };
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        vestora_test::ScopedHook answer(SetFileDialogHandler, [xml](TOpenDialog* d) {
            d->FileName = AnsiString(Utf8ToCp1250(xml.string()).c_str());
            return true;
        });
        main->MenuBar1->OpenMenu(main->Vstup1);
        EXPECT_TRUE(main->VstupdoXML1->Enabled);
        main->VstupdoXML1->Click();
        VclTest::ProcessMessages();
        return vestora_test::WholeFile(kept);
    }
    std::filesystem::path recordFile;
    std::string exportErrors;
    std::vector<std::unique_ptr<vestora_test::ScopedEnv>> env;
    TEditorVybaveni store;
    vestora_test::ScopedHook startup;
};

TEST_F(ImportWalk, WhatTheImportBringsIsOnThePagesAndInTheXmlAndStaysThere)
{
    TKaReview* review = Import();
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->GetReviewType(), GetReviewTypeQuorvia());
    TKaDataObject* e = review->GetReviewData();
    EXPECT_EQ(e->GetWord("Typ nemovitosti"), 11);
    // The title deed's house, as the valuer enters it on "Identifikace
    // nemovitosti" (the record's deed brings no buildings).
    ASSERT_EQ(review->GetPartCount(), 1u);
    TKaDataObject* deed = review->GetPart(0)->GetData();
    TKaDataObject* building = Row(deed, "Stavby", &DC_LV_STAVBA);
    building->SetDword("Index", 1);
    building->SetByte("IsPomocnaIdent", 1);
    building->SetBool("IsManual", true);
    building->SetBool("IsUsed", true);
    building->SetDword("TypStavbyCode", 2);
    building->SetString("CastObce", "Dolní Lhota");
    building->SetString("CP", "12");
    building->SetString("CPAll", "12");

    // "Stavba": the record's house.
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    TKaDataObject* in = cost->DataObject();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in, review->FindObjectMethodData("SG_OBJEKTY", false)) << "one house, the imported one";
    EXPECT_EQ(in->GetDouble("Jedn_cena"), 6200.0);
    EXPECT_EQ(in->GetDouble("Opotrebeni.Opotrebeni"), 35.0);
    ASSERT_EQ(in->GetList("OP")->GetSize(), 3u);
    EXPECT_EQ(Utf8(in->GetList("OP")->GetItem(1)->GetInternalData()->GetString("Nazev")), "1. NP");
    EXPECT_EQ(Utf8(in->GetBookCode("AdditionalQZ.Vytápění kód")), "03");
    EXPECT_EQ(Utf8(in->GetBookCode("AdditionalQZ.Stav stavby")), "02");
    EXPECT_EQ(Utf8(in->GetBookCode("AdditionalQZ.Typ konstrukce kód")), "01");
    // As the page shows them.
    EXPECT_EQ(Utf8(cost->FPodlaziFrameVecna1->KaDoubleEdit2->Text()), "6\xC2\xA0" "200");
    // The three volumes and the line for a new one.
    EXPECT_EQ(cost->FPodlaziFrameVecna1->KaSheet2->GetLineCnt(), 4);
    EXPECT_EQ(Utf8(cost->FQZAdditional1Stavba1->KaSelection6->Text()), Utf8("zděná"));
    shelltest::Screenshot(main, "bank_import_building");

    // "Porovnávací metoda": the three comparables.
    auto* comparisonPage = dynamic_cast<TFPorovTrh*>(ShowPage(review, "Porovnávací metoda"));
    ASSERT_NE(comparisonPage, nullptr);
    auto* comparison = dynamic_cast<TFPorovTrhFrame*>(comparisonPage->MethodFrame());
    ASSERT_NE(comparison, nullptr);
    EXPECT_EQ(comparison->KaSheet2->GetLineCnt(), 3);
    TKaDataObject* method = review->FindObjectMethodData("SG_POROVNANI", false);
    ASSERT_NE(method, nullptr);
    ASSERT_EQ(method->GetList("Seznam")->GetSize(), 3u);
    EXPECT_EQ(Utf8(method->GetList("Seznam")->GetItem(2)->GetInternalData()->GetString("Lokalita")), Utf8("Horní Lhota"));
    shelltest::Screenshot(main, "bank_import_comparison");

    // What the valuer completes on the other pages before the output (the
    // bank's check asks for it): the verification's mark, the order's
    // identification, the orderer, the flood insurance, the usable area.
    e->SetBool("IsValidated", true);
    e->SetString("ID Workflow", "0123456789abcdef0123456789abcdef01234567");
    e->SetString("Supervize.Číslo supervize", "15/02/2026");
    e->SetString("Objednatel.Jmeno", "Petr");
    e->SetString("Objednatel.Prijmeni", "Svoboda");
    e->SetByte("Místopis a rizika.Pojištění proti povodni", 1);
    // The usable area as typed for the building's one floor on "Stavba";
    // the building's total follows from it as after any edit.
    TKaList* floors = in->GetList("Podlazi");
    if (floors->GetSize() == 0)
        floors->Insert(new TKaDataClassObject(&DC_PODLAZI_VECNA));
    floors->GetItem(0)->GetInternalData()->SetDouble("UPlocha", 150.0);
    ComputeEstimate(review);
    EXPECT_EQ(in->GetDouble("AdditionalQZ.UP celkem"), 150.0);

    // "Výstup do XML" after both pages were opened, and again after the
    // comparison page was opened once more: its check names none of the
    // imported items, and the items the bank's file is written from (the
    // building's "JednCena" and "Opotrebeni", the list of comparables) hold
    // what the import brought. (The file itself waits for what the valuer
    // still has to fill: the parcels, the owners, the dates.)
    for (const char* name : {"import.xml", "import2.xml"}) {
        SCOPED_TRACE(name);
        boxes.boxes.clear();
        exportErrors.clear();
        XmlOutput(review, name);
        EXPECT_NE(exportErrors, "") << "the export ran";
        for (const char* item : {"Opotřebení", "Jednotková cena", "Přehled porovnatelných nemovitostí", "název",
                                 "Cena"})
            EXPECT_EQ(exportErrors.find(Utf8(item) + " - "), std::string::npos) << exportErrors;
        // The items as the export completes them, in a view of the review
        // (the document stays as it is).
        TReviewView view = TReviewView::Of(*review);
        TKaDataObject* output = nullptr;
        QZOutputViewSlot(&view.Review(), &output);
        TKaDataObject* sentData = view.Review().GetReviewData();
        TKaList* houses = sentData->GetList("Budovy");
        ASSERT_EQ(houses->GetSize(), 1u);
        TKaDataObject* house = houses->GetItem(0)->GetInternalData();
        EXPECT_EQ(house->GetDouble("JednCena"), 6200.0);
        EXPECT_EQ(house->GetDouble("Opotrebeni"), 35.0);
        EXPECT_EQ(Utf8(house->GetBookCode("TechnickyStav")), "02");
        EXPECT_EQ(Utf8(house->GetBookCode("Konstrukce")), "01");
        std::string sent;
        TKaList* comparables = sentData->GetList("Rekapitulace.Srovnatelné nemovitosti");
        for (unsigned short i = 0; i < comparables->GetSize(); ++i) {
            TKaDataObject* c = comparables->GetItem(i)->GetInternalData();
            char price[32];
            std::snprintf(price, sizeof price, "%.2f", c->GetDouble("Cena"));
            sent += Utf8(c->GetString("Název")) + "; " + Utf8(c->GetString("Popis")) + "; " + price + "; " +
                    Utf8(c->GetString("Poznámka")) + "\n";
        }
        EXPECT_EQ(sent, Utf8("RD Luční 4; Dolní Lhota; 4100000.00; prodej 2025\n"
                             "RD Polní 7; Dolní Lhota; 3850000.00; nabídka realitní kanceláře\n"
                             "RD Na Vršku 2; Horní Lhota; 4350000.00; prodej 2026\n"));
        ASSERT_NE(ShowPage(review, "Porovnávací metoda"), nullptr);
    }
}

// An imported estimate sent to "Výstup do PDF" and "Výstup do XML" at once,
// no page shown, sends what it sends after every page and every object
// window was shown once: the import computed what the pages show. The
// building's usable area, the comparison's value with its comparables and
// the yield's value go as the pages show them later.
TEST_F(ImportWalk, AnImportSentAtOnceSendsWhatItSendsAfterEveryPageWasShown)
{
    std::ofstream(recordFile, std::ios::binary | std::ios::trunc) << ImportWalkRecordWithFloorsAndYield();
    // A copy beside the screenshots, for walks through the program.
    std::ofstream(vestora_test::ScreensDir() + "/import_record_floors_yield.bin", std::ios::binary)
        << ImportWalkRecordWithFloorsAndYield();
    InstallObjectWindow();
    InstallBuildingFrames(&store);
    InstallLandFrames();
    TKaReview* review = Import();
    ASSERT_NE(review, nullptr);
    const bool saved = review->Saved;
    const storeditems::Items made = storeditems::Of(review);
    // What the XML is written from, in a view of the review.
    struct Figures {
        double usable = NAN, comparison = NAN, yield = NAN;
        std::vector<std::string> comparables;
        bool comparablesSent = false;
    };
    const auto figures = [review] {
        Figures f;
        TReviewView view = TReviewView::Of(*review);
        TKaDataObject* output = nullptr;
        QZOutputViewSlot(&view.Review(), &output);
        TKaDataObject* sentData = view.Review().GetReviewData();
        if (TKaDataObject* house = view.Review().FindObjectMethodData("SG_OBJEKTY", false))
            f.usable = house->GetDouble("AdditionalQZ.UP celkem");
        if (TKaDataObject* method = view.Review().FindObjectMethodData("SG_POROVNANI", false))
            f.comparison = method->GetDouble("Porovnavaci hodnota");
        f.yield = sentData->GetDouble("Rekapitulace.Výnosová hodnota");
        TKaList* comparables = sentData->GetList("Rekapitulace.Srovnatelné nemovitosti");
        for (unsigned short i = 0; i < comparables->GetSize(); ++i)
            f.comparables.push_back(Utf8(comparables->GetItem(i)->GetInternalData()->GetString("Název")));
        f.comparablesSent = sentData->GetBool("Rekapitulace.Is porovnávací hodnota");
        return f;
    };
    const Figures straightFigures = figures();
    const Sent straight = WhatIsSent(review, "import_straight");
    EXPECT_EQ(review->Saved, saved);

    LookThroughEverything(review, "import");
    // What the pages show: the building's usable area on "Stavba", the
    // comparison's value and its comparables on "Porovnávací metoda", the
    // yield's value on "Výnosová metoda".
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    const std::string usableShown = Utf8(cost->FPodlaziFrameVecna1->KaDoubleEditUP->Text());
    auto* comparisonPage = dynamic_cast<TFPorovTrh*>(ShowPage(review, "Porovnávací metoda"));
    ASSERT_NE(comparisonPage, nullptr);
    auto* comparison = dynamic_cast<TFPorovTrhFrame*>(comparisonPage->MethodFrame());
    ASSERT_NE(comparison, nullptr);
    EXPECT_EQ(comparison->KaSheet2->GetLineCnt(), 3);
    TKaDataObject* comparisonInput = comparison->DataObject();
    ASSERT_NE(comparisonInput, nullptr);
    const double comparisonShown = comparisonInput->GetDouble("Porovnavaci hodnota");
    auto* yieldPage = dynamic_cast<TFQZVynos*>(ShowPage(review, "Výnosová metoda"));
    ASSERT_NE(yieldPage, nullptr);
    const std::string yieldShown = Utf8(yieldPage->KaDoubleEditHodnota->Text());
    ASSERT_NE(ShowPage(review, "Titulní strana"), nullptr);
    const Sent looked = WhatIsSent(review, "import_looked");
    const Figures lookedFigures = figures();

    // Looking through it changed nothing, and sending it at once sent the same.
    EXPECT_EQ(review->Saved, saved);
    EXPECT_EQ(storeditems::Differences(made, storeditems::Of(review)), "");
    EXPECT_EQ(WithoutTimeStamps(straight.pdf), WithoutTimeStamps(looked.pdf));
    EXPECT_EQ(WithoutTimeStamps(straight.xml), WithoutTimeStamps(looked.xml));
    EXPECT_EQ(straightFigures.comparables, lookedFigures.comparables);
    EXPECT_EQ(straightFigures.comparablesSent, lookedFigures.comparablesSent);

    // What was sent at once is what the pages show.
    const auto shownAs = [](double v) {
        char b[64];
        std::snprintf(b, sizeof b, "%.2f", std::isnan(v) ? 0.0 : v);
        std::string s = b;
        std::replace(s.begin(), s.end(), '.', ',');
        return s;
    };
    EXPECT_EQ(shownAs(straightFigures.usable), usableShown);
    EXPECT_DOUBLE_EQ(straightFigures.comparison, comparisonShown);
    EXPECT_EQ(straightFigures.comparables,
              (std::vector<std::string>{Utf8("RD Luční 4"), Utf8("RD Polní 7"), Utf8("RD Na Vršku 2")}));
    // The record's floors give the house its usable area, 64,5 + 98,2 +
    // 71,3 m2, so the comparison values it and its comparables go.
    EXPECT_EQ(usableShown, "234,00");
    // Unit prices 4 100 000, 3 850 000 and 4 350 000 Kč over 150 m2 each,
    // rounded: 27 333, 25 667 and 29 000 Kč/m2; their average 27 333 Kč/m2
    // times 234 m2 is 6 395 922 Kč.
    EXPECT_DOUBLE_EQ(comparisonShown, 6395922.0);
    EXPECT_TRUE(straightFigures.comparablesSent);
    // The yield: (15 000 + 11 000) x 12 = 312 000 Kč a year, at 5 %:
    // 6 240 000 Kč.
    EXPECT_DOUBLE_EQ(straightFigures.yield, 6240000.0);
    EXPECT_EQ(yieldShown, "6\xC2\xA0" "240\xC2\xA0" "000");
    shelltest::Screenshot(main, "bank_import_sent_at_once");
}

// An imported family house whose floors bring their usable areas and no
// rooms: "Výstup do XML" sends the area the valuer sees on "Stavba"
// (64,50 + 98,20 + 71,30 = 234,00 m2) as the house's floor areas, one row
// a floor under the floor's name: the living floors as living area, the
// cellar floor as a cellar within the house, each counted whole.
TEST_F(ImportWalk, AnImportedHouseSendsTheAreaOfItsFloors)
{
    std::ofstream(recordFile, std::ios::binary | std::ios::trunc) << ImportWalkRecordWithFloorsAndYield();
    TKaReview* review = Import();
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    // What the valuer completes before the output, as in the walk above.
    ASSERT_EQ(review->GetPartCount(), 1u);
    TKaDataObject* building = EnterTheDeedsHouse(review);
    building->SetString("CastObce", "Dolní Lhota");
    // The deed's parcel under the house, its owner and cadastral area.
    TKaDataObject* deed = review->GetPart(0)->GetData();
    deed->SetString("Název", "2345");
    deed->SetDword("Kód KU", 715174);
    TKaDataObject* parcel = Row(deed, "Pozemky", &DC_LV_POZEMEK);
    parcel->SetDword("Index", 10);
    parcel->SetDword("CislovaniCode", 1);
    parcel->SetString("PCKmen", "1517");
    parcel->SetDword("Vymera", 812);
    for (const char* code : {"TypParcelyCode", "DruhPozemkuCode", "UrceniVymeryCode"})
        parcel->SetDword(code, 0);
    parcel->SetBool("IsUsed", true);
    parcel->SetBool("IsValidated", true);
    TKaDataObject* owner = Row(deed, "Vlastnici", &DC_LV_VLASTNIK);
    owner->SetDword("TypVlastnictviCode", 0);
    owner->SetString("Nazev", "Svoboda Petr");
    owner->SetString("Vlastnik.Jmeno", "Petr");
    owner->SetString("Vlastnik.Prijmeni", "Svoboda");
    owner->SetString("Vlastnik.ICO", "800101/1234");
    owner->SetString("Vlastnik.Mesto", "Dolní Lhota");
    owner->SetString("Vlastnik.PSC", "37001");
    owner->SetDword("Podil 1", 1);
    owner->SetDword("Podil 2", 1);
    LinkParcelToBuilding(review, 1, 10, false);
    e->SetBool("IsValidated", true);
    e->SetString("ID Workflow", "0123456789abcde");
    e->SetString("Číslo odhadu", "83/12/2026");
    e->SetString("Datum započtení", "12.12.2026");
    e->SetString("Datum vyhotovení", "15.12.2026");
    e->SetString("Datum prohlídky", "10.12.2026");
    e->SetString("Objednatel.Jmeno", "Petr");
    e->SetString("Objednatel.Prijmeni", "Svoboda");
    e->SetString("Supervize.Číslo supervize", "15/02/2026");
    e->SetByte("Místopis a rizika.Pojištění proti povodni", 1);
    e->SetBookCode("Místopis a rizika.Poloha v obci kód", "03");
    e->SetDword("Místopis a rizika.Okolí nemovitosti kód", 1);
    e->SetByte("Místopis a rizika.Vznikla věc", 1);
    if (TKaDataObject* house = review->FindObjectMethodData("SG_OBJEKTY", false)) {
        house->SetDword("AdditionalQZ.Počet bytových jednotek RD", 1);
        house->SetDword("AdditionalQZ.Typ bytu1 kód", 8);
    }
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(Utf8(cost->FPodlaziFrameVecna1->KaDoubleEditUP->Text()), "234,00");
    Edit();

    {
        TReviewView view = TReviewView::Of(*review);
        TKaDataObject* output = nullptr;
        QZOutputViewSlot(&view.Review(), &output);
        TKaList* houses = view.Review().GetReviewData()->GetList("Budovy");
        ASSERT_EQ(houses->GetSize(), 1u);
        TKaDataObject* sentHouse = houses->GetItem(0)->GetInternalData();
        TKaList* rooms = sentHouse->GetList("Mistnosti");
        std::string listed;
        for (unsigned short i = 0; rooms && i < rooms->GetSize(); ++i) {
            TKaDataObject* r = rooms->GetItem(i)->GetInternalData();
            char line[160];
            std::snprintf(line, sizeof line, "%s %s %.2f\n", Utf8(r->GetString("Nazev")).c_str(),
                          Utf8(r->GetBookCode("Typ_vymery_code")).c_str(), r->GetDouble("Plocha numeric"));
            listed += line;
        }
        EXPECT_EQ(listed, Utf8("1. PP TECH_VNITR 64.50\n1. NP OBYT 98.20\npodkroví OBYT 71.30\n"));
        TKaDataObject* in = view.Review().FindObjectMethodData("SG_OBJEKTY", false);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->GetList("Podlazi")->GetSize(), 3u);
    }
    const std::string xml = XmlOutput(review, "import_area.xml");
    // The house's floor areas as the XML carries them.
    const std::size_t house = xml.find("<od:RodinnyDum>");
    std::string shownBoxes;
    for (const auto& b : boxes.boxes)
        shownBoxes += Utf8(b.Caption) + ": " + Utf8(b.Text) + "\n";
    ASSERT_NE(house, std::string::npos) << xml.substr(0, 3000) << "\n" << exportErrors << "\n" << shownBoxes;
    const std::size_t begin = xml.find("<od:PodlahovePlochy>", house);
    const std::size_t end = xml.find("</od:PodlahovePlochy>", house);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string areas = xml.substr(begin, end - begin);
    // Each row's name, kind (its code) and area, in order.
    static const std::regex row(
        R"re(<od:PodlahovaPlocha>\s*<od:Nazev>([^<]*)</od:Nazev>\s*<od:Typ [^>]*cis_p1="([^"]*)"[^>]*>\s*)re"
        R"re(<od:Plocha>([^<]*)</od:Plocha>\s*</od:PodlahovaPlocha>)re");
    std::string rows;
    for (std::sregex_iterator it(areas.begin(), areas.end(), row), none; it != none; ++it)
        rows += (*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + "\n";
    EXPECT_EQ(rows, Utf8("1. PP TECH_VNITR 64.50\n1. NP OBYT 98.20\npodkroví OBYT 71.30\n")) << areas;
}

// A record whose house brings three floors with their built-up and usable
// areas and heights: "Stavba" lists the three floors as the record gives
// them, the counted area is their sum, and the totals follow from them
// (reached through "Import" as the valuer reaches it).
TEST_F(ImportWalk, TheHousesFloorsComeWithTheirAreasAndHeights)
{
    std::ofstream(recordFile, std::ios::binary | std::ios::trunc) << ImportWalkRecordWithFloorsAndYield();
    TKaReview* review = Import();
    ASSERT_NE(review, nullptr);
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    TKaDataObject* in = cost->DataObject();
    ASSERT_NE(in, nullptr);
    TKaList* floors = in->GetList("Podlazi");
    std::string listed;
    for (unsigned short i = 0; i < floors->GetSize(); ++i) {
        TKaDataObject* f = floors->GetItem(i)->GetInternalData();
        char line[160];
        std::snprintf(line, sizeof line, "%u %s %.2f %.2f %.2f\n", f->GetByte("Typ"),
                      Utf8(f->GetString("Nazev")).c_str(), f->GetExpression("Plocha").Evaluate(),
                      f->GetDouble("UPlocha"), f->GetDouble("Vyska"));
        listed += line;
    }
    EXPECT_EQ(listed, Utf8("2 1. PP 80.00 64.50 2.80\n0 1. NP 120.00 98.20 3.00\n1 podkroví 120.00 71.30 2.50\n"));
    // The sheet shows the three floors and the line for a new one.
    EXPECT_EQ(cost->FPodlaziFrameVecna1->KaSheet1->GetLineCnt(), 4);
    // The totals: the built-up area of the first floor above ground, the
    // usable area of all three, the floor counts.
    EXPECT_DOUBLE_EQ(in->GetDouble("AdditionalQZ.ZP celkem"), 120.0);
    EXPECT_NEAR(in->GetDouble("AdditionalQZ.UP celkem"), 234.0, 1e-9);
    EXPECT_EQ(in->GetWord("AdditionalQZ.Počet PP podlaží"), 1);
    EXPECT_EQ(in->GetWord("AdditionalQZ.Počet NP podlaží"), 2);
    shelltest::Screenshot(main, "bank_import_floors");
}

// An imported house whose stored wear (20 %) its method and ages (linear,
// 25 of 100 years) contradict: the estimate takes the wear they give, so
// that "Stavba", the recapitulation, the PDF and the XML give one figure,
// 25 %, straight after the import and after the page was shown.
TEST_F(ImportWalk, AnImportedWearThatItsAgesContradictIsTheWearTheyGive)
{
    std::ofstream(recordFile, std::ios::binary | std::ios::trunc) << ImportWalkRecordWithInconsistentWear();
    TKaReview* review = Import();
    ASSERT_NE(review, nullptr);
    TKaDataObject* house = review->FindObjectMethodData("SG_OBJEKTY", false);
    ASSERT_NE(house, nullptr);
    EXPECT_DOUBLE_EQ(house->GetDouble("Opotrebeni.Opotrebeni"), 25.0);
    // The title deed's house, as the valuer enters it on "Identifikace
    // nemovitosti" (the record's deed brings no buildings).
    ASSERT_EQ(review->GetPartCount(), 1u);
    EnterTheDeedsHouse(review);
    Edit();
    // 6 200 Kč/m3 for 224 + 360 + 300 m3: 5 480 800 Kč, less 25 %.
    TKaDataObject* recap = review->GetReviewData()->GetDataObject("Rekapitulace");
    EXPECT_DOUBLE_EQ(recap->GetDouble("Reprodukční hodnota"), 5480800.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("VH stavby"), 4110600.0);
    const storeditems::Items made = storeditems::Of(review);
    // The building's wear the XML's od:Opotrebeni is written from, in a view
    // of the review as the export builds it.
    const auto sentWear = [review] {
        TReviewView view = TReviewView::Of(*review);
        TKaDataObject* output = nullptr;
        QZOutputViewSlot(&view.Review(), &output);
        TKaList* houses = view.Review().GetReviewData()->GetList("Budovy");
        return houses && houses->GetSize() == 1 ? houses->GetItem(0)->GetInternalData()->GetDouble("Opotrebeni")
                                                : -1.0;
    };
    EXPECT_DOUBLE_EQ(sentWear(), 25.0);
    const Sent straight = WhatIsSent(review, "wear_straight");
    EXPECT_NE(straight.pdf.find("4 110 600"), std::string::npos) << straight.pdf.substr(0, 2000);
    EXPECT_EQ(straight.pdf.find("4 384 640"), std::string::npos);

    // "Stavba" shows the same figure, and showing it changes nothing.
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(Utf8(cost->FOpotrebeniFrame1->ResultLabel->Caption()), "25,00 %");
    shelltest::Screenshot(cost->FOpotrebeniFrame1, "bank_import_wear");
    ASSERT_NE(ShowPage(review, "Titulní strana"), nullptr);
    EXPECT_EQ(storeditems::Differences(made, storeditems::Of(review)), "");
    EXPECT_DOUBLE_EQ(sentWear(), 25.0);
    const Sent looked = WhatIsSent(review, "wear_looked");
    EXPECT_EQ(WithoutTimeStamps(straight.pdf), WithoutTimeStamps(looked.pdf));
    EXPECT_EQ(WithoutTimeStamps(straight.xml), WithoutTimeStamps(looked.xml));
}

// A record whose floors list their rooms: "Import" takes the rooms whose
// kinds the floors' room lists offer (a family house's floors count the
// counted area, so the bank's kinds), with their names, areas and the kind's
// coefficient, and tells the valuer over the estimate which floor's rooms it
// did not take (the attic's "půda" is of a kind no list offers; its floor
// keeps the usable area the record gives and none of its rooms, so that its
// area is not a part of it). The page and the XML then count the rooms.
TEST_F(ImportWalk, AnImportedHouseBringsTheRoomsOfItsFloorsOrSaysWhichItLeftOut)
{
    std::ofstream(recordFile, std::ios::binary | std::ios::trunc) << ImportWalkRecordWithRooms();
    // A copy beside the screenshots, for walks through the program.
    std::ofstream(vestora_test::ScreensDir() + "/import_record_rooms.bin", std::ios::binary)
        << ImportWalkRecordWithRooms();
    boxes.boxes.clear();
    TKaReview* review = Import();
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const std::string told = Utf8(boxes.boxes[0].Text);
    EXPECT_EQ(told, Utf8("Místnosti podlaží „podkroví“ nebyly z importu převzaty: místnost „půda“ má typ plochy, "
                         "který výčet místností podlaží nenabízí. Podlaží má užitnou plochu z importu; místnosti "
                         "doplňte v seznamu podlaží tlačítkem Výčet místností."));
    EXPECT_EQ(Utf8(boxes.boxes[0].Caption), Utf8("Upozornění"));
    SaveMessageBoxImage(AnsiString(boxes.boxes[0].Text.c_str()), AnsiString(boxes.boxes[0].Caption.c_str()),
                        MB_OK | MB_ICONINFORMATION,
                        AnsiString((vestora_test::ScreensDir() + "/bank_import_rooms_not_taken.png").c_str()));

    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    TKaDataObject* in = cost->DataObject();
    ASSERT_NE(in, nullptr);
    // Each floor's rooms as its "Výčet místností" lists them: name, kind,
    // area, coefficient, counted area.
    std::string listed;
    TKaList* floors = in->GetList("Podlazi");
    ASSERT_EQ(floors->GetSize(), 3u);
    for (unsigned short i = 0; i < floors->GetSize(); ++i) {
        TKaDataObject* f = floors->GetItem(i)->GetInternalData();
        listed += Utf8(f->GetString("Nazev")) + ":";
        TKaList* rooms = f->GetList("Jednotky");
        for (unsigned short j = 0; j < rooms->GetSize(); ++j) {
            TKaDataObject* r = rooms->GetItem(j)->GetInternalData();
            char line[160];
            std::snprintf(line, sizeof line, " %s %u %.2f %.1f %.2f;", Utf8(r->GetString("Nazev")).c_str(),
                          r->GetByte("Typ_vymery"), r->GetExpression("Plocha").Evaluate(), r->GetDouble("Koeficient"),
                          r->GetDouble("Prepoctena_plocha"));
            listed += line;
        }
        listed += "\n";
    }
    EXPECT_EQ(listed, Utf8("1. PP: sklep 9 20.50 1.0 20.50; kotelna 9 8.00 1.0 8.00;\n"
                           "1. NP: obývací pokoj 4 32.40 1.0 32.40; kuchyň 4 14.60 1.0 14.60; koupelna 9 7.00 1.0 "
                           "7.00; chodba 4 9.50 1.0 9.50;\n"
                           "podkroví:\n"));
    // The floors' usable areas: the rooms' 20,5 + 8 = 28,5 and 32,4 + 14,6 +
    // 7 + 9,5 = 63,5 m2, the attic's 71,3 m2 of the record; together
    // 163,3 m2, as "Stavba" shows.
    EXPECT_DOUBLE_EQ(floors->GetItem(0)->GetInternalData()->GetDouble("UPlocha"), 28.5);
    EXPECT_DOUBLE_EQ(floors->GetItem(1)->GetInternalData()->GetDouble("UPlocha"), 63.5);
    EXPECT_DOUBLE_EQ(floors->GetItem(2)->GetInternalData()->GetDouble("UPlocha"), 71.3);
    EXPECT_EQ(Utf8(cost->FPodlaziFrameVecna1->KaDoubleEditUP->Text()), "163,30");
    shelltest::Screenshot(main, "bank_import_rooms");

    // What the XML sends of the house's floor areas, once the valuer has
    // put the house on the title deed: the rooms taken, and the attic's one
    // row of its usable area.
    EnterTheDeedsHouse(review);
    Edit();
    TReviewView view = TReviewView::Of(*review);
    TKaDataObject* output = nullptr;
    QZOutputViewSlot(&view.Review(), &output);
    TKaList* houses = view.Review().GetReviewData()->GetList("Budovy");
    ASSERT_EQ(houses->GetSize(), 1u);
    TKaList* sent = houses->GetItem(0)->GetInternalData()->GetList("Mistnosti");
    std::string rows;
    for (unsigned short i = 0; sent && i < sent->GetSize(); ++i) {
        TKaDataObject* r = sent->GetItem(i)->GetInternalData();
        char line[160];
        std::snprintf(line, sizeof line, "%s %s %.2f\n", Utf8(r->GetString("Nazev")).c_str(),
                      Utf8(r->GetBookCode("Typ_vymery_code")).c_str(), r->GetDouble("Plocha numeric"));
        rows += line;
    }
    EXPECT_EQ(rows, Utf8("sklep TECH_VNITR 20.50\nkotelna TECH_VNITR 8.00\nobývací pokoj OBYT 32.40\n"
                         "kuchyň OBYT 14.60\nkoupelna TECH_VNITR 7.00\nchodba OBYT 9.50\npodkroví OBYT 71.30\n"));
}

// Rooms the floor's "Výčet místností" would refuse typed are refused when
// imported: a room of a negative area, one of none, and rooms whose areas
// add up to more than their floor's area. Each floor keeps the usable area
// the record gives (64,5 + 98,2 + 71,3 = 234 m2, as "Stavba" shows) and
// none of its rooms, and the box over the estimate names every floor with
// the room or the sum that kept its rooms out.
TEST_F(ImportWalk, ImportedRoomsTheListWouldRefuseAreRefusedAndNamed)
{
    std::ofstream(recordFile, std::ios::binary | std::ios::trunc) << ImportWalkRecordWithRoomsRefused();
    std::ofstream(vestora_test::ScreensDir() + "/import_record_rooms_refused.bin", std::ios::binary)
        << ImportWalkRecordWithRoomsRefused();
    boxes.boxes.clear();
    TKaReview* review = Import();
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Utf8(boxes.boxes[0].Caption), Utf8("Upozornění"));
    EXPECT_EQ(Utf8(boxes.boxes[0].Text),
              Utf8("Místnosti podlaží „1. PP“ nebyly z importu převzaty: místnost „sklep“ má plochu -20,50 m2, plocha "
                   "místnosti musí být větší než nula. Místnosti podlaží „1. NP“ nebyly z importu převzaty: součet "
                   "ploch 130 místností, 130,00 m2, je větší než plocha podlaží 120,00 m2. Místnosti podlaží "
                   "„podkroví“ nebyly z importu převzaty: místnost „ložnice“ má plochu 0,00 m2, plocha místnosti "
                   "musí být větší než nula. Podlaží mají užitnou plochu z importu; místnosti doplňte v seznamu "
                   "podlaží tlačítkem Výčet místností."));
    SaveMessageBoxImage(AnsiString(boxes.boxes[0].Text.c_str()), AnsiString(boxes.boxes[0].Caption.c_str()),
                        MB_OK | MB_ICONINFORMATION,
                        AnsiString((vestora_test::ScreensDir() + "/bank_import_rooms_refused.png").c_str()));
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    TKaDataObject* in = cost->DataObject();
    TKaList* floors = in->GetList("Podlazi");
    ASSERT_EQ(floors->GetSize(), 3u);
    for (unsigned short i = 0; i < 3; ++i)
        EXPECT_EQ(floors->GetItem(i)->GetInternalData()->GetList("Jednotky")->GetSize(), 0u) << i;
    EXPECT_DOUBLE_EQ(floors->GetItem(0)->GetInternalData()->GetDouble("UPlocha"), 64.5);
    EXPECT_DOUBLE_EQ(floors->GetItem(1)->GetInternalData()->GetDouble("UPlocha"), 98.2);
    EXPECT_DOUBLE_EQ(floors->GetItem(2)->GetInternalData()->GetDouble("UPlocha"), 71.3);
    EXPECT_EQ(Utf8(cost->FPodlaziFrameVecna1->KaDoubleEditUP->Text()), "234,00");
}

// An imported house worn by "Kubická metoda" at 25 years of a life of 100,
// the record stating no remaining life: the estimate takes it from the
// total life and the age (75 years), as the cubic rule reads it. "Stavba"
// shows the cubic fields (the age, the basic life and the state of the
// long-life constructions); with 20 % typed there the wear is 71,43 %
// (25 < 75: 25³ / (2 x 75²) = 1,39, whole 1; 1 + 75 - 25 = 51; Z' = whole
// part of (20 % x 51 + 25) = 35; 25 / 35 = 71,429 %), and the age and the
// basic life typed there carry the remaining life with them: age 40 (60
// left; 40³ / 7 200 = 8,9, whole 8; 8 + 60 - 40 = 28; Z' = 45; 88,89 %),
// then a life of 120 (80 left; 40³ / 12 800 = 5; 5 + 80 - 40 = 45; Z' =
// 49; 81,63 %). The PDF and the XML send that figure.
TEST_F(ImportWalk, AnImportedCubicWearTakesItsRemainingLifeAndEveryFieldItNeeds)
{
    std::ofstream(recordFile, std::ios::binary | std::ios::trunc) << ImportWalkRecordWithWear(5, std::nan(""));
    std::ofstream(vestora_test::ScreensDir() + "/import_record_cubic.bin", std::ios::binary)
        << ImportWalkRecordWithWear(5, std::nan(""));
    TKaReview* review = Import();
    ASSERT_NE(review, nullptr);
    TKaDataObject* house = review->FindObjectMethodData("SG_OBJEKTY", false);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->GetByte("Opotrebeni.Opotrebeni met"), 7);
    EXPECT_EQ(house->GetWord("Opotrebeni.Stari"), 25);
    EXPECT_EQ(house->GetWord("Opotrebeni.Celkova zivotnost"), 100);
    EXPECT_EQ(house->GetWord("Opotrebeni.Dalsi zivotnost"), 75);

    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    TFOpotrebeniFrame* wear = cost->FOpotrebeniFrame1;
    EXPECT_EQ(Utf8(wear->KaSelection1->Text()), Utf8("Kubická metoda"));
    for (TWinControl* field : std::initializer_list<TWinControl*>{wear->KaIntEdit1, wear->KaIntEdit4, wear->KaDoubleEdit2})
        EXPECT_TRUE(field->Visible() && field->Parent()->Visible() && field->Enabled()) << field->Name().c_str();
    EXPECT_EQ(Utf8(wear->KaIntEdit1->Text()), "25");
    EXPECT_EQ(Utf8(wear->KaIntEdit4->Text()), "100");
    Type(wear->KaDoubleEdit2, "20");
    EXPECT_EQ(Utf8(wear->ResultLabel->Caption()), "71,43 %");
    EXPECT_DOUBLE_EQ(house->GetDouble("Opotrebeni.Opotrebeni"), 71.43);
    shelltest::Screenshot(wear, "bank_import_cubic_wear");

    // The title deed's house, as the valuer enters it.
    EnterTheDeedsHouse(review);
    Edit();
    // 6 200 Kč/m3 for 884 m3: 5 480 800 Kč, less 71,43 %: 0,2857 x
    // 5 480 800 = 1 565 864,56, in whole crowns 1 565 865.
    TKaDataObject* recap = review->GetReviewData()->GetDataObject("Rekapitulace");
    EXPECT_DOUBLE_EQ(recap->GetDouble("Reprodukční hodnota"), 5480800.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("VH stavby"), 1565865.0);
    const Sent sent = WhatIsSent(review, "wear_cubic");
    EXPECT_NE(sent.pdf.find(Utf8("Opotřebení: 71,43 %")), std::string::npos) << sent.pdf.substr(0, 3000);
    EXPECT_EQ(sent.pdf.find(Utf8("Opotřebení: 0,00 %")), std::string::npos);
    EXPECT_NE(sent.pdf.find(Utf8("Věcná hodnota: 1 565 865,- Kč")), std::string::npos);
    // The building's wear the XML's od:Opotrebeni is written from, in a view
    // of the review as the export builds it.
    {
        TReviewView view = TReviewView::Of(*review);
        TKaDataObject* output = nullptr;
        QZOutputViewSlot(&view.Review(), &output);
        TKaList* houses = view.Review().GetReviewData()->GetList("Budovy");
        ASSERT_TRUE(houses && houses->GetSize() == 1);
        EXPECT_DOUBLE_EQ(houses->GetItem(0)->GetInternalData()->GetDouble("Opotrebeni"), 71.43);
    }

    // The age and the basic life typed on the cubic panel.
    costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    wear = cost->FOpotrebeniFrame1;
    Type(wear->KaIntEdit1, "40");
    EXPECT_EQ(house->GetWord("Opotrebeni.Dalsi zivotnost"), 60);
    EXPECT_EQ(Utf8(wear->ResultLabel->Caption()), "88,89 %");
    Type(wear->KaIntEdit4, "120");
    EXPECT_EQ(house->GetWord("Opotrebeni.Dalsi zivotnost"), 80);
    EXPECT_EQ(Utf8(wear->ResultLabel->Caption()), "81,63 %");
    EXPECT_DOUBLE_EQ(house->GetDouble("Opotrebeni.Opotrebeni"), 81.63);
}

// An imported house whose wear cannot be worked out ("Stavba" shows
// "??? %"): a typed wear that states no figure, a linear wear of 25 years
// that states no life. "Výstup do PDF" is refused before anything is
// written, the box naming the house and the field to fill in, as the XML's
// check refuses it; where it printed the house unworn at its full
// 5 480 800 Kč. The field filled in on "Stavba", the PDF is written with the
// wear: 30 % typed, 0,7 x 5 480 800 = 3 836 560 Kč; a life of 100 for 25
// years, 25 %, 0,75 x 5 480 800 = 4 110 600 Kč.
TEST_F(ImportWalk, AWearThatCannotBeWorkedOutStopsThePdfUntilItsFieldIsFilledIn)
{
    struct Case {
        const char* name;
        unsigned char kind;      // "Opotrebeni typ" of the record
        bool life;               // whether the record states the total life
        const char* missing;     // what the box asks for
        const char* kindShown;   // the method the frame shows
        const char* field;       // which field the valuer fills in: "typed" or "life"
        const char* text;
        const char* printed;     // the wear the PDF prints
        const char* value;       // the house's value the PDF prints
    };
    const Case cases[] = {
        {"typed", 1, true, "„Odhadnuté opotřebení“", "Odborný odhad opotřebení", "typed", "30", "30,00",
         "3 836 560"},
        {"linear", 0, false, "„Celková životnost“ (nebo „Předpokládaná další životnost“)", "Lineární metoda", "life",
         "100", "25,00", "4 110 600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(recordFile, std::ios::binary | std::ios::trunc)
            << EditedImportRecord(ImportWalkRecord(), [&](TKaDataClassObject&, TKaDataObject& house) {
                   house.SetByte("Opotrebeni typ", c.kind);
                   house.SetDouble("Opotrebeni", std::nan(""));
                   house.SetWord("Stari", 25);
                   house.SetWord("Celkova zivotnost", c.life ? 100 : 0xFFFF);
               });
        TKaReview* review = Import();
        ASSERT_NE(review, nullptr);
        TKaDataObject* house = review->FindObjectMethodData("SG_OBJEKTY", false);
        ASSERT_NE(house, nullptr);
        ASSERT_TRUE(std::isnan(house->GetDouble("Opotrebeni.Opotrebeni")));
        // The title deed's house, as the valuer enters it.
        EnterTheDeedsHouse(review);
        Edit();
        auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
        ASSERT_NE(costPage, nullptr);
        auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
        ASSERT_NE(cost, nullptr);
        TFOpotrebeniFrame* wear = cost->FOpotrebeniFrame1;
        EXPECT_EQ(Utf8(wear->KaSelection1->Text()), Utf8(c.kindShown));
        if (std::string(c.field) == "life") {
            EXPECT_EQ(Utf8(wear->ResultLabel->Caption()), "??? %");
            // A copy beside the screenshots, for walks through the program.
            const std::string kept = vestora_test::ScreensDir() + "/unknown_wear_linear.pos";
            std::filesystem::remove(kept);
            vestora_test::ScopedHook dialogs(SetFileDialogHandler, [&kept](TOpenDialog* d) {
                d->FileName = AnsiString(Utf8ToCp1250(kept).c_str());
                return true;
            });
            EXPECT_TRUE(SaveWithTheMenu(review));
        }

        const std::string finding =
            Utf8("Na záložce Stavba musí být vyplněny údaje pro výpočet opotřebení. Opotřebení stavby „Rodinný dům "
                 "Polní 12“ nelze určit: na této záložce v části Opotřebení doplňte ") +
            Utf8(c.missing) + ".";
        // "Výstup do RTF" and "Tisk ..." of the same report say the same.
        const struct {
            TMenuItem* command;
            const char* refused;
        } others[] = {{main->MRTF, "Soubor RTF nelze vytvořit. "}, {main->MPrint, "Odhad nelze vytisknout. "}};
        for (const auto& other : others) {
            const std::filesystem::path rtf = dir / (std::string("unknown_wear_") + c.name + ".rtf");
            int dialogs = 0;
            vestora_test::ScopedHook printDialog(SetPrintDialogRunner, [&dialogs](TFTisk*) {
                ++dialogs;
                return static_cast<int>(mrCancel);
            });
            Output(review, other.command, rtf);
            EXPECT_FALSE(std::filesystem::exists(rtf));
            EXPECT_EQ(dialogs, 0);
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(Utf8(boxes.boxes[0].Text), Utf8(other.refused) + finding);
        }
        // The PDF of a named estimate goes beside its file.
        const std::filesystem::path pdf =
            review->FileName.IsEmpty()
                ? dir / (std::string("unknown_wear_") + c.name + ".pdf")
                : std::filesystem::path(Cp1250ToUtf8(review->FileName.c_str())).replace_extension(".pdf");
        std::filesystem::remove(pdf);
        Output(review, main->MPDF, pdf);
        EXPECT_FALSE(std::filesystem::exists(pdf));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(Utf8(boxes.boxes[0].Caption), Utf8("Upozornění"));
        EXPECT_EQ(Utf8(boxes.boxes[0].Text), Utf8("Soubor PDF nelze vytvořit. ") + finding);
        if (std::string(c.name) == "linear")
            SaveMessageBoxImage(AnsiString(boxes.boxes[0].Text.c_str()), AnsiString(boxes.boxes[0].Caption.c_str()),
                                MB_OK | MB_ICONWARNING,
                                AnsiString((vestora_test::ScreensDir() + "/bank_pdf_unknown_wear.png").c_str()));

        // The field filled in on "Stavba": the PDF is written with the wear.
        costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
        ASSERT_NE(costPage, nullptr);
        cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
        ASSERT_NE(cost, nullptr);
        wear = cost->FOpotrebeniFrame1;
        Type(std::string(c.field) == "typed" ? static_cast<TWinControl*>(wear->KaDoubleEdit1)
                                             : static_cast<TWinControl*>(wear->KaIntEdit3),
             c.text);
        Output(review, main->MPDF, pdf);
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_EQ(Utf8(boxes.boxes.back().Caption), Utf8("Informace"));
        const std::string text =
            officecheck::Squeeze(officecheck::Capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"));
        EXPECT_NE(text.find(Utf8("Opotřebení: ") + c.printed + " %"), std::string::npos) << text.substr(0, 3000);
        EXPECT_EQ(text.find(Utf8("Opotřebení: 0,00 %")), std::string::npos);
        EXPECT_NE(text.find(Utf8("Věcná hodnota: ") + c.value + Utf8(",- Kč")), std::string::npos);
    }
}

// "Cenové ukazatele" of an imported house whose attic keeps its usable area
// (163,30 m2 counted), after the usual price 4 100 000 typed and then the
// unit price 1 500 Kč/m2 of its 900 m2 parcel on "Pozemky, příslušenství":
// 4 100 000 - 1 350 000 = 2 750 000, over 163,30 m2 16 840,17 Kč/m2
// (163,3 x 16 840,17 = 2 750 000). The page and the PDF show one area and
// the unit price that area gives, at every step.
TEST_F(ImportWalk, ThePriceIndicatorsUnitPriceIsOfTheAreaShownBesideIt)
{
    std::ofstream(recordFile, std::ios::binary | std::ios::trunc) << ImportWalkRecordWithRooms();
    TKaReview* review = Import();
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    TKaDataObject* parcel = Row(review->GetPart(0)->GetData(), "Pozemky", &DC_LV_POZEMEK);
    parcel->SetDword("Index", 10);
    parcel->SetDword("CislovaniCode", 1);
    parcel->SetString("PCKmen", "1517");
    parcel->SetDword("Vymera", 900);
    for (const char* code : {"TypParcelyCode", "DruhPozemkuCode", "UrceniVymeryCode"})
        parcel->SetDword(code, 0);
    parcel->SetBool("IsUsed", true);
    parcel->SetBool("IsValidated", true);
    Edit();
    const auto shown = [](TKaDoubleEdit* edit) {
        std::string t = Utf8(TKaString(edit->Text().c_str()));
        for (std::size_t at; (at = t.find("\xC2\xA0")) != std::string::npos;)
            t.replace(at, 2, " ");
        return t;
    };
    auto* recap = dynamic_cast<TFQZRekapitulace*>(ShowPage(review, "Rekapitulace, obvyklá cena"));
    ASSERT_NE(recap, nullptr);
    Type(recap->KaDoubleEdit5, "4100000");
    TFCenoveUkazatele* indicators = recap->FCenoveUkazatele1;
    EXPECT_EQ(shown(indicators->KaDoubleEdit5), "4 100 000");
    EXPECT_EQ(shown(indicators->KaDoubleEdit6), "163,30");
    // 4 100 000 / 163,3 = 25 107,16.
    EXPECT_EQ(shown(indicators->KaDoubleEdit7), "25 107,16");
    auto* land = dynamic_cast<TFQZOceneniPozemku*>(ShowPage(review, "Pozemky, příslušenství"));
    ASSERT_NE(land, nullptr);
    ASSERT_EQ(e->GetList("Ocenění pozemku.Pozemky")->GetSize(), 1u);
    TypeCell(land->KaSheet2, 7, 0, "1500");
    recap = dynamic_cast<TFQZRekapitulace*>(ShowPage(review, "Rekapitulace, obvyklá cena"));
    ASSERT_NE(recap, nullptr);
    indicators = recap->FCenoveUkazatele1;
    EXPECT_EQ(shown(indicators->KaDoubleEdit4), "1 350 000");
    EXPECT_EQ(shown(indicators->KaDoubleEdit5), "2 750 000");
    EXPECT_EQ(shown(indicators->KaDoubleEdit6), "163,30");
    EXPECT_EQ(shown(indicators->KaDoubleEdit7), "16 840,17");
    const Sent sent = WhatIsSent(review, "price_indicators");
    const std::size_t at = sent.pdf.find(Utf8("Cenové ukazatele"));
    ASSERT_NE(at, std::string::npos) << sent.pdf.substr(0, 3000);
    EXPECT_NE(sent.pdf.find(Utf8("– obvyklá cena pozemků: 1 350 000,- Kč Upravená obvyklá cena: 2 750 000,- Kč "
                                 "Započitatelná plocha: 163,30 m2 Jednotková cena započitatelné plochy: 16 840,17 "
                                 "Kč/m2"),
                            at),
              std::string::npos)
        << sent.pdf.substr(at, 600);
}

// Every wear kind the bank's pages offer, chosen and typed on "Stavba" as
// the valuer does, is one figure, rounded once to two decimals: the wear
// frame shows the figure the estimate stores, the building section and the
// recapitulation of the PDF count with it, and the XML sends it beside the
// value it gives. The stored house estimate's house costs 3 000 000 Kč
// (5 000 Kč/m3 for 600 m3).
TEST_F(ImportWalk, EveryWearKindIsOneFigureOnThePageInThePdfAndInTheXml)
{
    const std::filesystem::path pos = dir / "dum.pos";
    std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", pos);
    TKaReview* review = Open(pos.string());
    ASSERT_NE(review, nullptr);
    // An outside valuer's estimate, as the stored one is.
    GetOptionGroup(OG_QUORVIA)->SetBool("External", true);
    GetOptionGroup(OG_USER)->SetString("Os cislo", "17");
    // The house valued as it stands (the stored estimate values its
    // future state too).
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(Choose(title->KaSelection2, "stávající stav"));
    TKaDataObject* house = review->FindObjectMethodData("SG_OBJEKTY", false);
    ASSERT_NE(house, nullptr);
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    TFOpotrebeniFrame* wear = cost->FOpotrebeniFrame1;
    struct Typed {
        TWinControl* field;
        const char* text;
    };
    struct Case {
        const char* kind;        // the entry of the frame's list, or none to keep the kind
        std::vector<Typed> typed;
        const char* shown;       // the frame's label ("" when the kind shows none)
        double stored;           // "Opotrebeni" the estimate keeps
        const char* printed;     // the wear the building section prints
        const char* value;       // the building's value, as the PDF prints it
        const char* sentWear;    // od:Opotrebeni
        const char* sentValue;   // od:VecnaHodnotaHSStav
    };
    const Case cases[] = {
        // 25 / 100 = 25 %: 0.75 x 3 000 000 = 2 250 000.
        {"Lineární metoda", {{wear->KaIntEdit3, "100"}, {wear->KaIntEdit1, "25"}}, "25,00 %", 25.0, "25,00",
         "2 250 000", "25.00", "2250000.00"},
        // 90 / 100 = 90 %, capped at 85 %: 0.15 x 3 000 000 = 450 000.
        {nullptr, {{wear->KaIntEdit1, "90"}}, "85,00 %", 85.0, "85,00", "450 000", "85.00", "450000.00"},
        // 50 x (25² / 100² + 25 / 100) = 15.625, kept as 15.63:
        // 0.8437 x 3 000 000 = 2 531 100 (15.625 % would give 2 531 250).
        {"Semikvadratická metoda", {{wear->KaIntEdit1, "25"}}, "15,63 %", 15.63, "15,63", "2 531 100", "15.63",
         "2531100.00"},
        // 100 x 25² / 60² = 17.361, kept as 17.36: 0.8264 x 3 000 000 =
        // 2 479 200.
        {"Kvadratická metoda", {{wear->KaIntEdit3, "60"}}, "17,36 %", 17.36, "17,36", "2 479 200", "17.36",
         "2479200.00"},
        // Age 60 of a total life of 60 (none remaining): Z' = whole part of
        // (20 % x 60 x 0.5 + 60) = 66, 60 / 66 = 90.909, kept as 90.91:
        // 0.0909 x 3 000 000 = 272 700.
        {"Kubická metoda", {{wear->KaDoubleEdit2, "20"}, {wear->KaIntEdit1, "60"}}, "90,91 %", 90.91, "90,91",
         "272 700", "90.91", "272700.00"},
        // Typed: 33.3 %: 0.667 x 3 000 000 = 2 001 000.
        {"Odborný odhad opotřebení", {{wear->KaDoubleEdit1, "33.3"}}, "", 33.3, "33,30", "2 001 000", "33.30",
         "2001000.00"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        if (c.kind)
            EXPECT_TRUE(Choose(wear->KaSelection1, c.kind)) << Utf8(c.kind);
        for (const Typed& t : c.typed)
            Type(t.field, t.text);
        if (*c.shown)
            EXPECT_EQ(Utf8(wear->ResultLabel->Caption()), c.shown);
        EXPECT_DOUBLE_EQ(house->GetDouble("Opotrebeni.Opotrebeni"), c.stored);
        if (n == 2)
            shelltest::Screenshot(wear, "bank_wear_semiquadratic");
        const Sent sent = WhatIsSent(review, "wear_kind_" + std::to_string(n++));
        EXPECT_NE(sent.pdf.find(Utf8("Opotřebení: ") + c.printed + " %"), std::string::npos);
        EXPECT_NE(sent.pdf.find(Utf8("Věcná hodnota: ") + c.value + Utf8(",- Kč")), std::string::npos)
            << sent.pdf.substr(0, 3000);
        EXPECT_NE(sent.pdf.find(Utf8("– stavba: ") + c.value + Utf8(",- Kč")), std::string::npos);
        EXPECT_NE(sent.xml.find(std::string("<od:Opotrebeni>") + c.sentWear + "</od:Opotrebeni>"), std::string::npos)
            << sent.xml.substr(0, 3000);
        EXPECT_NE(sent.xml.find(std::string("<od:VecnaHodnotaHSStav>") + c.sentValue + "</od:VecnaHodnotaHSStav>"),
                  std::string::npos);
        // The page shows the same figure after the outputs.
        if (*c.shown)
            EXPECT_EQ(Utf8(wear->ResultLabel->Caption()), c.shown);
    }
}

}  // namespace
