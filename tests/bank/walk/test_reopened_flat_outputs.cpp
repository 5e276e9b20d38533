// A bank estimate of a flat valued in both states, made from the main window
// with the program's pages, its title deed as the cadastre's check leaves it
// (the verification itself is not stored with the file): its outputs before
// "Uložit" and after closing and "Otevřít" are the same. The page "Pozemky,
// příslušenství" lists no accessory, the report names the flat, its owners
// and its address, and the XML sends the flat as the valued unit with the
// usual price the estimate states.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZVazby.h"
#include "bank/model/test_qz_schema_support.h"
#include "bank/pages/FKatastrEval.h"
#include "bank/pages/FQZAdditional2Jednotka.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZOceneniPozemku.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FQZRekapitulace.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "bank/pages/MenuChoice.h"
#include "bank/pages/QZValuePages.h"
#include "frames/buildings/FPorovTrh.h"
#include "methods/BuildingElements.h"
#include "platform/richedit/RichDocument.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/MenuBar.h"
#include "platform/win/Codepage.h"
#include "reports/OfficeCheck.h"
#include "shell/CodeBookProvider.h"
#include "shell/FPosudek.h"
#include "shell/FTextEditor.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ShellOptions.h"
#include "shell/SideBar.h"
#include "support/ScopedHook.h"
#include "support/TestFiles.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;
using vestora_test::WholeFile;

namespace {

namespace fs = std::filesystem;

// What the estimate puts out: the accessory rows of "Pozemky, příslušenství",
// the PDF's text and the XML file.
struct ReopenedFlatOutputs {
    std::vector<std::string> accessories;
    std::string pdf;
    std::string xml;
};

class ReopenedFlatWalk : public bankwalk::MainWindowWalk {
protected:
    ReopenedFlatWalk() : MainWindowWalk("vestora_reopened_flat_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallMainWindowHooks();
        NameTheBankTechnician();
        WireXmlEvaluation();
        GetOptionGroup(OG_QUORVIA)->SetBool("External", true);
        GetOptionGroup(OG_USER)->SetString("Os cislo", "17");
    }
    std::string Shown() const
    {
        std::string out;
        for (const auto& box : boxes.boxes)
            out += Utf8(box.Caption) + ": " + Utf8(box.Text) + "\n";
        return out;
    }
    // The page "Pozemky, příslušenství" shown, its accessory rows read; then
    // "Výstup do PDF" and "Výstup do XML".
    ReopenedFlatOutputs Outputs(TKaReview* review, const char* name)
    {
        ReopenedFlatOutputs out;
        // Every page of the side bar seen once, in its order, as a valuer
        // looks the estimate over.
        if (TFPosudekBar* w = Window(review)) {
            TSideBarGroup* g = w->dxSideBar1->Groups(0);
            std::vector<std::string> captions;
            for (int i = 0; i < g->ItemCount(); ++i)
                captions.push_back(Cp1250ToUtf8(g->Items(i)->Caption.c_str()));
            for (const std::string& caption : captions)
                EXPECT_NE(ShowPage(review, Utf8ToCp1250(caption).c_str()), nullptr) << caption;
        }
        auto* land = dynamic_cast<TFQZOceneniPozemku*>(ShowPage(review, "Pozemky, příslušenství"));
        EXPECT_NE(land, nullptr);
        TKaList* rows = review->GetReviewData()->GetList("Ocenění pozemku.Příslušenství");
        for (unsigned short i = 0; rows && i < rows->GetSize(); ++i)
            out.accessories.push_back(Utf8(rows->GetItem(i)->GetInternalData()->GetString("Identifikace")));
        shelltest::Screenshot(main, (std::string("bank_reopened_flat_land_") + name).c_str());
        ShowPage(review, "Titulní strana");
        // The PDF goes beside the estimate's file.
        const fs::path pdf = dir / "byt.pdf";
        fs::remove(pdf);
        Output(review, main->MPDF, pdf);
        EXPECT_TRUE(fs::exists(pdf)) << Shown();
        out.pdf = officecheck::Squeeze(officecheck::Capture("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"));
        fs::rename(pdf, dir / (std::string(name) + ".pdf"));
        // The deed verified in the cadastre in this session.
        review->GetReviewData()->SetBool("IsValidated", true);
        const fs::path xml = dir / (std::string(name) + ".xml");
        evalShown.clear();
        Output(review, main->VstupdoXML1, xml);
        out.xml = WholeFile(xml);
        EXPECT_FALSE(out.xml.empty()) << Shown() << evalShown;
        return out;
    }
    static TKaDataObject* Row(TKaDataObject* owner, const char* list, TKaDataClass* cls)
    {
        auto* row = new TKaDataClassObject(cls);
        owner->GetList(list)->Insert(row);
        return row;
    }
    TKaReview* NewFlat();
};

// "Nový odhad QZ": a flat valued in both states, its deed as the cadastre's
// check leaves it, both unit pages shown, the usual price entered.
TKaReview* ReopenedFlatWalk::NewFlat()
{
    TKaReview* review = NewEstimate("byt");
    EXPECT_NE(review, nullptr);
    if (!review)
        return nullptr;
    TKaDataObject* e = review->GetReviewData();
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    EXPECT_NE(title, nullptr);
    if (!title)
        return nullptr;
    EXPECT_TRUE(Choose(title->KaSelection1, "10.1 Byt"));
    EXPECT_EQ(e->GetWord("Typ nemovitosti"), 101);
    EXPECT_TRUE(Choose(title->KaSelection2, "rekonstrukce - stávající a budoucí stav"));
    Type(title->KaStringEdit16, "41/12/2026");
    Type(title->KaStringEdit6, "8.12.2026");
    Type(title->KaStringEdit13, "10.12.2026");

    // The title deed as the cadastre's check leaves it: the flat 15/3 in
    // the house č.p. 15 in Korunní 108, its parcel and its owner.
    TKaDataObject* deed = (review->GetPartCount() ? review->GetPart(0) : review->AddPart())->GetData();
    deed->SetString("Název", "2345");
    deed->SetString("LVStavba", "2345");
    deed->SetString("LVPozemek", "2345");
    deed->SetDword("KU", 727164);
    deed->SetDword("Kód KU", 727164);
    deed->SetString("Ulice", "Korunní");
    deed->SetString("ČO", "108");
    deed->SetBool("IsValidated", true);
    TKaDataObject* o = Row(deed, "Vlastnici", &DC_LV_VLASTNIK);
    o->SetDword("Index", 4);
    o->SetBool("IsManual", true);
    o->SetDword("TypVlastnictviCode", 0);
    o->SetString("Nazev", "Dvořák Jan");
    o->SetString("Vlastnik.Jmeno", "Jan");
    o->SetString("Vlastnik.Prijmeni", "Dvořák");
    o->SetString("Vlastnik.ICO", "800101/1234");
    o->SetString("Vlastnik.Mesto", "Praha");
    o->SetString("Vlastnik.PSC", "12000");
    o->SetString("Adresa", "Korunní 108, Praha");
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
    TKaDataObject* house = Row(deed, "Stavby", &DC_LV_STAVBA);
    house->SetDword("Index", 1);
    house->SetByte("IsPomocnaIdent", 1);
    house->SetDword("TypStavbyCode", 2);
    house->SetString("CastObce", "Vinohrady");
    house->SetString("CP", "15");
    house->SetString("CPAll", "15");
    house->SetString("Id", "5500");
    house->SetBool("IsUsed", true);
    house->SetBool("IsValidated", true);
    TKaDataObject* flat = Row(deed, "Jednotky", &DC_LV_JEDNOTKA);
    flat->SetDword("Index", 2);
    flat->SetByte("IsPomocnaIdent", 1);
    flat->SetDword("StavbaIdx", 1);
    flat->SetString("IdStavba", "5500");
    flat->SetString("Id", "9100");
    flat->SetString("CastObce", "Vinohrady");
    flat->SetString("CisloStavby", "15");
    flat->SetString("CisloJednotky", "3");
    flat->SetDword("SPodil 1", 6543);
    flat->SetDword("SPodil 2", 100000);
    flat->SetBool("IsUsed", true);
    flat->SetBool("IsValidated", true);
    TKaDataObject* parcel = Row(deed, "Pozemky", &DC_LV_POZEMEK);
    parcel->SetDword("Index", 3);
    parcel->SetByte("IsPomocnaIdent", 1);
    parcel->SetBool("IsUsed", true);
    parcel->SetBool("IsValidated", true);
    parcel->SetString("Id", "2450101");
    parcel->SetDword("CislovaniCode", 1);
    parcel->SetString("PCKmen", "245");
    parcel->SetString("PCPoddeleni", "3");
    parcel->SetDword("Vymera", 400);
    for (const char* code : {"TypParcelyCode", "DruhPozemkuCode", "UrceniVymeryCode"})
        parcel->SetDword(code, 0);
    LinkParcelToBuilding(review, 1, 3, false);
    // The check is an edit: the deed is copied into the valuation.
    Edit();
    EXPECT_NE(ShowPage(review, "Identifikace nemovitosti"), nullptr);

    // Both unit pages value the flat.
    for (const char* page : {"Jednotka -\nstávající stav", "Jednotka -\nbudoucí stav"}) {
        auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, page));
        EXPECT_NE(costPage, nullptr) << Utf8(page);
        auto* cost = costPage ? dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame()) : nullptr;
        EXPECT_NE(cost, nullptr);
        if (!cost)
            return nullptr;
        TKaString shown;
        cost->KaSelection11->GetText(shown);
        EXPECT_EQ(Utf8(shown), Utf8("LV 2345, Vinohrady, jednotka 15/3")) << Utf8(page);
        // The building's panel: its kind captioned "Druh stavby:".
        cost->KaScrollBox1->ScrollInView(cost->FQZAdditional2Jednotka1->KaPanel3);
        VclTest::ProcessMessages();
        shelltest::Screenshot(main, (std::string("bank_flat_building_kind_") + (page[11] == 's' ? "now" : "future")).c_str());
    }
    // What the bank asks of every estimate: the workflow, the supervision's
    // number, the orderer and the flood cover; of the flat, its floor and
    // its rooms (a main room of 64 m2) on both unit pages.
    e->SetString("ID Workflow", "1234567890ABCDE");
    e->SetString("Supervize.Číslo supervize", "41/12/2026");
    e->SetString("Objednatel.Jmeno", "Petr");
    e->SetString("Objednatel.Prijmeni", "Svoboda");
    e->SetByte("Místopis a rizika.Pojištění proti povodni", 2);
    e->SetBookCode("Místopis a rizika.Poloha v obci kód", "02");
    e->SetDword("Místopis a rizika.Okolí nemovitosti kód", 1);
    e->SetByte("Místopis a rizika.Vznikla věc", 1);
    for (bool future : {false, true}) {
        TKaDataObject* m = review->FindObjectMethodData("SG_OBJEKTY", future);
        EXPECT_NE(m, nullptr);
        if (!m)
            return nullptr;
        m->SetByte("AdditionalQZ.Podlaží", 2);
        m->SetByte("AdditionalQZ.Typ budovy", 1);
        m->SetBookCode("AdditionalQZ.Stav stavby", "02");
        m->SetBookCode("AdditionalQZ.Stav jednotky", "02");
        m->SetBookCode("AdditionalQZ.Typ konstrukce kód", "01");
        m->SetDword("AdditionalQZ.Typ bytu kód", 3);
        m->SetWord("AdditionalQZ.Počet NP podlaží", 5);
        m->SetWord("AdditionalQZ.Počet PP podlaží", 1);
        m->SetDword("AdditionalQZ.Orientace kód", 0);
        m->SetBookCode("AdditionalQZ.Vytápění kód", "01");
        TKaDataObject* room = Row(m, "Jednotky", &DC_JEDNOTKA);
        room->SetString("Nazev", "pokoj");
        room->SetByte("Typ_vymery", 4);
        room->SetExpression("Plocha", TKaExpression("64"));
        room->SetDouble("Koeficient", 1.0);
        room->SetDouble("Prepoctena_plocha", 64.0);
        m->SetDouble("Podlahova plocha", 64.0);
        m->SetDouble("Zapocitatelna plocha", 64.0);
    }
    // The usual prices of both states.
    auto* recap = dynamic_cast<TFQZRekapitulace*>(ShowPage(review, "Rekapitulace, obvyklá cena"));
    EXPECT_NE(recap, nullptr);
    if (!recap)
        return nullptr;
    Type(recap->KaDoubleEdit5, "3450000");
    EXPECT_DOUBLE_EQ(e->GetDouble("Rekapitulace.Obvyklá cena stávající"), 3450000.0);
    return review;
}


TEST_F(ReopenedFlatWalk, AReopenedFlatEstimatePutsOutWhatItPutOutBeforeSaving)
{
    TKaReview* review = NewFlat();
    ASSERT_NE(review, nullptr);
    const ReopenedFlatOutputs before = Outputs(review, "before");
    // The flat is the valued unit, not an accessory of itself; its land,
    // without prices of its own, is listed with the title deed only.
    EXPECT_EQ(before.pdf.find(Utf8("Katastrální území Výměra (m2) Kč/m2")), std::string::npos) << before.pdf;
    EXPECT_TRUE(before.accessories.empty()) << before.accessories.front();
    for (const char* part : {"Adresa: Korunní 15/108", "Vlastníci staveb:", "Dvořák Jan, Korunní 108, Praha, 1 / 1",
                             "Vlastníci pozemků:"})
        EXPECT_NE(before.pdf.find(Utf8(part)), std::string::npos) << Utf8(part) << "\n" << before.pdf;
    EXPECT_EQ(before.pdf.find(Utf8("Příslušenství a ostatní stavby")), std::string::npos) << before.pdf;
    EXPECT_EQ(before.xml.find("OstatniStavba>"), std::string::npos) << before.xml;

    // "Uložit", the close box, "Otevřít": nothing verified again.
    EXPECT_TRUE(SaveWithTheMenu(review));
    const fs::path file = dir / "byt.pos";
    VclTest::CloseWindow(Window(review));
    VclTest::ProcessMessages();
    ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
    const std::string stored = WholeFile(file);
    review = Open(file.string());
    ASSERT_NE(review, nullptr);
    EXPECT_FALSE(review->GetPart(0)->GetData()->GetBool("IsValidated"));

    const ReopenedFlatOutputs after = Outputs(review, "after");
    EXPECT_EQ(after.accessories, before.accessories);
    EXPECT_EQ(after.pdf, before.pdf);
    EXPECT_EQ(after.xml, before.xml);
    // The outputs changed nothing of the file: saved, the same bytes.
    EXPECT_TRUE(review->Saved);
    EXPECT_TRUE(SaveWithTheMenu(review));
    EXPECT_TRUE(WholeFile(file) == stored) << "the reopened estimate's outputs changed the file";
}


// "Výstup do XML" of an estimate that has no file yet offers its dialog
// where "Uložit" would, in the folder for estimates of the options, not in
// the folder the program runs from.
TEST_F(ReopenedFlatWalk, TheXmlOfAnEstimateWithoutAFileIsOfferedInTheEstimatesFolder)
{
    TKaReview* review = NewFlat();
    ASSERT_NE(review, nullptr);
    // Not yet saved under a name, as a new estimate is while names are not
    // required.
    review->FileName = TKaString();
    const fs::path estimates = dir / "odhady";
    fs::create_directories(estimates);
    // The folder for estimates of the options, which "Uložit" offers too.
    ShellOptions().SetString("Adresar", "Adresar", TKaString(Utf8ToCp1250(estimates.string()).c_str()));
    review->GetReviewData()->SetBool("IsValidated", true);
    std::string initialDir, title;
    const fs::path xml = estimates / "byt.xml";
    {
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        vestora_test::ScopedHook dialogs(SetFileDialogHandler, [&](TOpenDialog* d) {
            initialDir = Cp1250ToUtf8(d->InitialDir.c_str());
            title = Cp1250ToUtf8(d->Title.c_str());
            d->FileName = AnsiString(Utf8ToCp1250(xml.string()).c_str());
            return true;
        });
        boxes.boxes.clear();
        boxes.answers = {KaBox::IdYes};
        main->MenuBar1->OpenMenu(main->Vstup1);
        ASSERT_TRUE(main->VstupdoXML1->Enabled);
        main->VstupdoXML1->Click();
        VclTest::ProcessMessages();
    }
    EXPECT_EQ(title, Utf8("Výstup do XML"));
    EXPECT_EQ(initialDir, estimates.string()) << Shown() << evalShown;
    EXPECT_TRUE(fs::exists(xml)) << Shown() << evalShown;
}

// The XML of a flat valued by comparison (no cost value, no unit price)
// sends as its unit's usual price the one the estimate states.
TEST_F(ReopenedFlatWalk, TheFlatsUnitGoesWithTheUsualPriceTheEstimateStates)
{
    TKaReview* review = NewFlat();
    ASSERT_NE(review, nullptr);
    review->GetReviewData()->SetBool("IsValidated", true);
    const fs::path xml = dir / "byt.xml";
    Output(review, main->VstupdoXML1, xml);
    const std::string written = WholeFile(xml);
    ASSERT_FALSE(written.empty()) << Shown() << evalShown;
    const std::size_t unit = written.find("<od:Jednotka IdLVRef=\"1\">");
    ASSERT_NE(unit, std::string::npos) << written;
    const std::size_t end = written.find("</od:Jednotka>", unit);
    ASSERT_NE(end, std::string::npos);
    const std::string element = written.substr(unit, end - unit);
    EXPECT_NE(element.find("<od:IdJedKN>9100</od:IdJedKN>"), std::string::npos) << element;
    EXPECT_NE(element.find("<od:ObvCenaStav>3450000.00</od:ObvCenaStav>"), std::string::npos) << element;
}

// The XML check names the kind of the building where the valuer sets it:
// on a flat's unit page (both states valued: the future one) and on a
// house's page, of the future state when both are valued.
TEST_F(ReopenedFlatWalk, TheXmlCheckNamesThePageOfTheBuildingsKind)
{
    const struct {
        const char* name;
        bool flat;
        std::uint32_t state;  // "Typ stavby"
        const char* page;
        const char* other;
    } cases[] = {
        {"a flat valued in both states", true, 5, "***Jednotka - budoucí stav***\n", "***Stavba***\n"},
        {"a house valued in both states", false, 4, "***Stavba - budoucí stav***\n", "***Jednotka"},
        {"a house valued as it stands", false, 1, "***Stavba***\n", "***Jednotka"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKaReview* review = nullptr;
        if (c.flat) {
            review = NewFlat();
        } else {
            const fs::path pos = dir / "dum.pos";
            fs::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", pos, fs::copy_options::overwrite_existing);
            review = Open(pos.string());
        }
        ASSERT_NE(review, nullptr);
        TKaDataObject* e = review->GetReviewData();
        e->SetDword("Typ stavby", c.state);
        e->SetBool("IsValidated", true);
        // The kind of the building not chosen where the XML takes it from.
        TKaDataObject* m = review->FindObjectMethodData("SG_OBJEKTY", c.state == 4 || c.state == 5);
        ASSERT_NE(m, nullptr);
        m->SetByte("AdditionalQZ.Typ budovy", 255);
        evalShown.clear();
        Output(review, main->VstupdoXML1, dir / "check.xml");
        const std::string page = Utf8(c.page);
        const std::size_t header = evalShown.find(page);
        ASSERT_NE(header, std::string::npos) << evalShown;
        // The page's lines end at the next page's header.
        const std::size_t next = evalShown.find("***", header + page.size());
        const std::size_t line = evalShown.find(Utf8("  #Druh stavby -  Chybí vyplněna povinná položka\n"), header);
        EXPECT_TRUE(line != std::string::npos && line < next) << evalShown;
        EXPECT_EQ(evalShown.find(Utf8(c.other)), std::string::npos) << evalShown;
        review->Saved = true;
        VclTest::CloseWindow(Window(review));
        VclTest::ProcessMessages();
        fs::remove(dir / "byt.pos");
    }
}

}  // namespace
