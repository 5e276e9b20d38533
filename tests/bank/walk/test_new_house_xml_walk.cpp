// A new bank estimate of a family house made by the bank's own technician,
// from the main window as the program wires it: "Nový odhad QZ" chosen in
// the menu, the title page filled with its choices from the code books, the
// title deed as the cadastre's check fills it, the cost value of a house
// with a basement and two floors (a building type the share tables give no
// row of its own: the check notes it and the output goes on), the land, the
// recapitulation and the supervision approved by the technician himself;
// "Výstup do XML" then writes the bank's file, which xmllint accepts against
// the bank's schema.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZIdentificationCheck.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "bank/model/VecnaTHU.h"
#include "bank/model/test_qz_schema_support.h"
#include "bank/pages/FQZRekapitulace.h"
#include "bank/pages/FQZSupervize.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/FXSDEval.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "bank/pages/MenuChoice.h"
#include "bank/pages/QZValuePages.h"
#include "bank/pages/TypeInto.h"
#include "bank/pages/XmlExportFlow.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "shell/FCreateFileDialog.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include "shell/XmlOutput.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {
using bankwalk::Bound;

// How the valuer goes through the pages: whether he comes back to the title
// deed after the cost page, whether the options name the technician, and
// whether the title deed lists the house (or only its parcel).
struct WalkWay {
    bool DeedAgainAfterCost;
    bool TechnicianNamed;
    bool HouseOnTheDeed = true;
};

class NewHouseXmlWalk : public bankwalk::MainWindowWalk {
protected:
    NewHouseXmlWalk() : MainWindowWalk("vestora_new_house_xml_walk", 1200, 900) {}
    // "Výstup do XML" chosen from the menu, enabled, for the estimate in
    // front, which cannot be made: no file is asked for (the boxes and the
    // evaluation window's text are read afresh).
    void ChooseXmlOutputOfAnEstimateThatCannotBeMade(TKaReview* review)
    {
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        boxes.boxes.clear();
        evalShown.clear();
        bool asked = false;
        vestora_test::ScopedHook fileDialogs(SetFileDialogHandler, [&](TOpenDialog*) {
            asked = true;
            return false;
        });
        main->MenuBar1->OpenMenu(main->Vstup1);
        ASSERT_TRUE(main->VstupdoXML1->Enabled);
        main->VstupdoXML1->Click();
        VclTest::ProcessMessages();
        fileDialogs.Restore();
        EXPECT_FALSE(asked) << "no file is asked for an output that cannot be made";
    }
    // A new estimate with nothing typed but the kind of property, a house,
    // chosen on its title page; null when it cannot be made.
    TKaReview* NewHouseEstimate()
    {
        TKaReview* review = NewEstimate("dum");
        auto* title = review ? dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana")) : nullptr;
        if (!title)
            return nullptr;
        EXPECT_TRUE(Choose(title->KaSelection1, "1.1 bez nebytových prostor"));
        return review;
    }
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        // The page factories and the XML command as the program installs them.
        InstallBankPages();
        main->InstallConfigHooks();
        // "Výstup do XML" as the program wires it; the evaluation window,
        // should it show, is read, shot and answered NE.
        WireXmlEvaluation("bank_new_house_xml_errors");
        NameTheBankTechnician();
    }
    static TKaSelection* Selection(TComponent* page, const char* reference)
    {
        return dynamic_cast<TKaSelection*>(Bound(page, reference));
    }
    void WalkTheHouse(WalkWay way);
};

void NewHouseXmlWalk::WalkTheHouse(WalkWay way)
{
    if (!way.TechnicianNamed)
        GetOptionGroup(OG_QUORVIA)->SetString("Technik", "");
    const std::string xsd = qzschema::WriteSchemaFiles((dir / "schema").string());
    TKaReview* review = NewEstimate("dum");
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();
    // The options' version for the bank's technicians: an internal estimate.
    EXPECT_EQ(e->GetByte("Typ odhadu"), 0);

    // The title page: the kind of property and of valuation from their
    // lists, the number of the bank's pattern, the dates, the branch and
    // the orderer.
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(Choose(title->KaSelection1, "1.1 bez nebytových prostor"));
    EXPECT_EQ(e->GetWord("Typ nemovitosti"), 11);
    EXPECT_TRUE(Choose(title->KaSelection2, "stávající stav"));
    EXPECT_EQ(e->GetDword("Typ stavby"), 1u);
    Type(title->KaStringEdit16, "15/02/2026");
    EXPECT_EQ(Utf8(e->GetString("Číslo odhadu")), "15/02/2026");
    Type(title->KaStringEdit27, "1234567890ABCDE");
    Type(title->KaStringEdit6, "10.2.2026");
    Type(title->KaStringEdit13, "10.2.2026");
    // The first branch of the bank's list.
    EXPECT_TRUE(Choose(title->KaSelection11, BranchTable()->Name));
    EXPECT_EQ(Utf8(e->GetString("Pobočka")), Utf8(BranchTable()->P1));
    TypeItem(title, "Objednatel.Jmeno", "Petr");
    TypeItem(title, "Objednatel.Prijmeni", "Svoboda");
    EXPECT_EQ(Utf8(e->GetString("Objednatel.Prijmeni")), "Svoboda");
    shelltest::Screenshot(main, "bank_new_house_title");

    // The title deed with the house and its parcel, as the cadastre's check
    // fills it.
    TKaDataObject* deed = (review->GetPartCount() ? review->GetPart(0) : review->AddPart())->GetData();
    deed->SetString("Název", "1234");
    deed->SetDword("Kód KU", 738557);
    deed->SetString("Ulice", "Dlouhá");
    if (way.HouseOnTheDeed) {
        TKaDataObject* b = Row(deed, "Stavby", &DC_LV_STAVBA);
        b->SetDword("Index", 1);
        b->SetDword("TypStavbyCode", 2);
        b->SetString("CP", "15");
        b->SetString("CPAll", "č.p. 15");
        b->SetBool("IsUsed", true);
        b->SetBool("IsValidated", true);
    }
    TKaDataObject* p = Row(deed, "Pozemky", &DC_LV_POZEMEK);
    p->SetDword("Index", 10);
    p->SetDword("CislovaniCode", 1);
    p->SetString("PCKmen", "245");
    p->SetString("PCPoddeleni", "3");
    p->SetDword("Vymera", 650);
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
    o->SetString("Vlastnik.Mesto", "Radošovice");
    o->SetString("Vlastnik.PSC", "37001");
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
    if (way.HouseOnTheDeed)
        LinkParcelToBuilding(review, 1, 10, false);
    e->SetBool("IsValidated", true);
    ASSERT_NE(ShowPage(review, "Identifikace nemovitosti"), nullptr);

    // Location and risks.
    TControl* site = ShowPage(review, "Místopis a rizika");
    ASSERT_NE(site, nullptr);
    TKaSelection* position = Selection(dynamic_cast<TComponent*>(site), "Poloha v obci kód");
    ASSERT_NE(position, nullptr);
    EXPECT_TRUE(Choose(position, "okrajová část obce"));
    EXPECT_EQ(Utf8(e->GetString("Místopis a rizika.Poloha v obci kód")), "03");
    e->SetByte("Místopis a rizika.Pojištění proti povodni", 1);
    e->SetDword("Místopis a rizika.Okolí nemovitosti kód", 1);
    e->SetByte("Místopis a rizika.Vznikla věc", 1);

    // The cost value: the house with a basement and two floors.
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    boxes.boxes.clear();
    EXPECT_TRUE(Choose(cost->KaSelection8, "Rodinný dům - podsklepený s 2 NP"));
    // The house type's shares come from its kind's first row: the page says
    // so as the type is chosen.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(shelltest::Utf8(boxes.boxes[0].Text),
              Utf8("Zvolený typ stavby nemá v tabulce podílů konstrukcí vlastní řádek; podíly konstrukcí jsou "
                   "převzaty z prvního řádku druhu stavby. Zkontrolujte je v seznamu konstrukcí."));
    TKaDataObject* in = cost->DataObject();
    ASSERT_NE(in, nullptr);
    in->SetDouble("Jedn_cena", 5000.0);
    Row(in, "OP", &DC_OP)->SetExpression("OP", TKaExpression("600"));
    for (unsigned char floor : {1, 0, 0}) {
        TKaDataObject* f = Row(in, "Podlazi", &DC_PODLAZI_VECNA);
        f->SetByte("Typ", floor);
        f->SetExpression("Plocha", TKaExpression("80"));
        f->SetExpression("Uzitna_plocha", TKaExpression("60"));
    }
    in->SetDouble("Opotrebeni.Opotrebeni", 20.0);
    in->SetDword("IdStavbaLV", 1);
    for (const auto& [reference, entry] : {std::pair{"Stav stavby", "dobrý"}, std::pair{"Typ konstrukce kód", "zděná"},
                                           std::pair{"Vytápění kód", "ústřední plynové"}}) {
        TKaSelection* s = Selection(cost, reference);
        ASSERT_NE(s, nullptr) << reference;
        EXPECT_TRUE(Choose(s, entry)) << Utf8(entry);
    }
    EXPECT_EQ(Utf8(in->GetString("AdditionalQZ.Stav stavby")), "02");
    in->SetWord("AdditionalQZ.Počet PP podlaží", 1);
    in->SetWord("AdditionalQZ.Počet NP podlaží", 2);
    in->SetDouble("AdditionalQZ.OP celkem", 600.0);
    in->SetDouble("AdditionalQZ.ZP celkem", 80.0);
    in->SetDouble("AdditionalQZ.UP celkem", 180.0);
    in->SetByte("AdditionalQZ.Typ budovy", 0);
    in->SetDword("AdditionalQZ.Počet bytových jednotek RD", 1);
    in->SetDword("AdditionalQZ.Typ bytu1 kód", 8);
    shelltest::Screenshot(main, "bank_new_house_cost");

    // Back on the title deed: the house is the valued building now, not one
    // of the other structures.
    if (way.DeedAgainAfterCost)
        ASSERT_NE(ShowPage(review, "Identifikace nemovitosti"), nullptr);
    // The land: the house the estimate values is not among its other
    // structures, however the valuer came there.
    ASSERT_NE(ShowPage(review, "Pozemky, příslušenství"), nullptr);
    TKaList* others = e->GetList("Ocenění pozemku.Příslušenství");
    for (unsigned short i = 0; i < others->GetSize(); ++i) {
        TKaDataObject* other = others->GetItem(i)->GetInternalData();
        EXPECT_FALSE(other->GetBool("IsKN") && other->GetDword("StavbaIdx") == 1u)
            << Utf8(other->GetString("Identifikace"));
    }
    TKaDataObject* parcel = Row(e->GetDataObject("Ocenění pozemku"), "Pozemky", &DC_QZ_POZEMEK);
    parcel->SetString("Parcelní číslo.Kmen", "245");
    parcel->SetString("Parcelní číslo.PozDíl", "3");
    parcel->SetString("Parcelní číslo.PC", "245/3");
    parcel->SetString("Název kú", "Radošovice u Českých Budějovic");
    parcel->SetDouble("Rozloha", 650.0);
    parcel->SetDouble("Jednotková cena", 1200.0);

    // The recapitulation: the usual price.
    auto* recap = dynamic_cast<TFQZRekapitulace*>(ShowPage(review, "Rekapitulace, obvyklá cena"));
    ASSERT_NE(recap, nullptr);
    Type(recap->KaDoubleEdit5, "3400000");
    EXPECT_DOUBLE_EQ(e->GetDouble("Rekapitulace.Obvyklá cena stávající"), 3400000.0);

    // The supervision: the loan from its list, its purpose, the coefficient,
    // the number, approved by the technician who made it.
    auto* sup = dynamic_cast<TFQZSupervize*>(ShowPage(review, "Supervize"));
    ASSERT_NE(sup, nullptr);
    EXPECT_TRUE(Choose(sup->KaSelection1, "hypoteční úvěr"));
    EXPECT_EQ(Utf8(e->GetString("Supervize.Typ úvěru")), "01");
    Type(sup->KaDoubleEdit1, "2500000");
    e->SetDword("Supervize.Účel úvěru code", 0x2);
    Type(sup->KaDoubleEdit2, "0.85");
    TypeItem(sup, "Zdůvodnění koeficientu", "dobrá lokalita");
    TypeItem(sup, "Číslo supervize", "15/02/2026");
    // Sent for approval to another technician, chosen from the list.
    TKaRadioButton* toApprove = nullptr;
    for (int i = 0; i < sup->ComponentCount(); ++i)
        if (auto* r = dynamic_cast<TKaRadioButton*>(sup->Components(i));
            r && r->Caption() == AnsiString("Supervizi zaslat  ke schválení"))
            toApprove = r;
    ASSERT_NE(toApprove, nullptr);
    VclTest::Click(toApprove, 5, 5);
    VclTest::ProcessMessages();
    EXPECT_EQ(e->GetByte("Supervize.Supervizi schválí"), 1);
    EXPECT_TRUE(Choose(sup->KaSelection4, "Ing. Berta Příkladná"));
    EXPECT_EQ(Utf8(e->GetString("Supervize.Supervizi schválí ID")), "102");
    shelltest::Screenshot(main, "bank_new_house_supervision");

    // "Výstup do XML": enabled, chosen, the file named in its dialog.
    const std::filesystem::path xml = dir / "dum.xml";
    KalixBasedApplication->ChangeActiveWnd(review->Window);
    VclTest::ProcessMessages();
    boxes.boxes.clear();
    std::string dialogTitle;
    vestora_test::ScopedHook fileDialogs(SetFileDialogHandler, [&](TOpenDialog* d) {
        dialogTitle = Utf8(d->Title);
        d->FileName = AnsiString(Utf8ToCp1250(xml.string()).c_str());
        return true;
    });
    main->MenuBar1->OpenMenu(main->Vstup1);
    ASSERT_TRUE(main->VstupdoXML1->Enabled);
    main->VstupdoXML1->Click();
    VclTest::ProcessMessages();
    fileDialogs.Restore();

    std::string shown;
    for (const auto& box : boxes.boxes)
        shown += shelltest::Utf8(box.Caption) + ": " + shelltest::Utf8(box.Text) + "\n";
    if (!way.HouseOnTheDeed) {
        // The house's value would go with nothing it belongs to: the
        // evaluation window says which building is missing and where it is
        // added, before any file is asked for, and no file is left.
        EXPECT_EQ(dialogTitle, "");
        EXPECT_NE(evalShown.find(Utf8("Upozornění: Na záložce Identifikace nemovitosti chybí stavba, kterou odhad "
                                      "oceňuje: přidejte ji na listu vlastnictví v sekci STAVBY řádkem „Přidat další "
                                      "stavbu ...“, zaškrtněte u ní Použít a ověřte ji v katastru nemovitostí (nebo v "
                                      "jejím detailu zaškrtněte Zadat údaje manuálně). Bez ní nelze údaje budovy "
                                      "odeslat.")),
                  std::string::npos)
            << evalShown;
        for (const auto& box : boxes.boxes)
            EXPECT_NE(shelltest::Utf8(box.Text), Utf8("Výstup do XML byl úspěšně dokončen")) << shown;
        EXPECT_FALSE(std::filesystem::exists(xml));
        return;
    }
    // The chosen type's shares are not told again before the output; the
    // technician's missing name is a note shown first (the file is still
    // made). Then the file is asked for and written.
    const std::size_t notes = way.TechnicianNamed ? 0 : 1;
    ASSERT_EQ(boxes.boxes.size(), notes + 1) << shown << evalShown;
    if (!way.TechnicianNamed)
        EXPECT_EQ(shelltest::Utf8(boxes.boxes[0].Text), Utf8("Info: V nastavení programu chybí jméno technika banky: zvolte jej v "
                                                                    "nabídce Volby > Nastavení > Quorvia > Technik banky."));
    EXPECT_EQ(dialogTitle, Utf8("Výstup do XML"));
    EXPECT_EQ(evalShown, "");
    EXPECT_EQ(shelltest::Utf8(boxes.boxes[notes].Text),
              Utf8("Výstup do XML byl úspěšně dokončen\n\nXML odhadu byl zapsán do souboru ") + xml.string() + ".");
    ASSERT_TRUE(std::filesystem::exists(xml));
    std::string lint;
    EXPECT_TRUE(qzschema::XmllintValidates(xml.string(), xsd, &lint)) << lint;
    std::ifstream f(xml, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(f)), {});
    EXPECT_NE(written.find("<od:InterniOdhad>"), std::string::npos) << written.substr(0, 600);
    // The approver: the technician chosen on the supervision page.
    EXPECT_NE(written.find("<od:IdSchvalovatele>102</od:IdSchvalovatele>"), std::string::npos);
}

// "Výstup do XML" on a new estimate: every finding the output can know
// before the file is named (the estimate's check, what the bank's XML
// lacks, the identification check) comes at once, in one window, each
// naming its page; no file is asked for and none is written.
TEST_F(NewHouseXmlWalk, ANewEstimatesFirstOutputListsEveryFindingBeforeAFileIsAskedFor)
{
    TKaReview* review = NewEstimate("dum");
    ASSERT_NE(review, nullptr);
    ChooseXmlOutputOfAnEstimateThatCannotBeMade(review);
    if (HasFatalFailure())
        return;
    std::string shown;
    for (const auto& box : boxes.boxes)
        shown += shelltest::Utf8(box.Caption) + ": " + shelltest::Utf8(box.Text) + "\n";
    EXPECT_EQ(shown, "") << "one window, no box before it";
    // The estimate's own findings, each with its page ...
    for (const char* finding :
         {"Soubor XML nelze vytvořit.",
          "Upozornění: Nemovitosti uvedené na záložce Identifikace nemovitosti nejsou ověřeny v katastru "
          "nemovitostí. Ověřte je tlačítkem „Ověřit v katastru nemovitostí“ dole na záložce Identifikace "
          "nemovitosti (ověření jednotlivých řádků nestačí). Ověření se s odhadem neukládá: po každém otevření "
          "odhadu je třeba je provést znovu.",
          "Upozornění: Na záložce Supervize musí být vyplněno číslo supervize.",
          "Upozornění: Na záložce Titulní strana musí být vyplněna položka Hash Id workflow.",
          "Upozornění: Na záložce Místopis a rizika musí být vyplněna položka Pojištění proti povodni."})
        EXPECT_NE(evalShown.find(Utf8(finding)), std::string::npos) << Utf8(finding) << "\n" << evalShown;
    // ... and what the bank's XML lacks, under the page it is entered on.
    EXPECT_NE(evalShown.find(Utf8("***Titulní strana***\n  #Odhad č. -  Chybí vyplněna povinná položka")),
              std::string::npos)
        << evalShown;
    shelltest::Screenshot(main, "bank_new_house_first_xml_refusal");
    review->Saved = true;
}

// "Výstup do XML" chosen again on the same new estimate, nothing changed
// between: the second window lists what the first listed, no finding more
// (the first output leaves nothing behind that the second finds).
TEST_F(NewHouseXmlWalk, ASecondOutputOfAnUnchangedEstimateListsWhatTheFirstListed)
{
    TKaReview* review = NewEstimate("dum");
    ASSERT_NE(review, nullptr);
    ChooseXmlOutputOfAnEstimateThatCannotBeMade(review);
    if (HasFatalFailure())
        return;
    const std::string first = evalShown;
    ASSERT_FALSE(first.empty());
    ChooseXmlOutputOfAnEstimateThatCannotBeMade(review);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(evalShown, first);
    review->Saved = true;
}

// "Výstup do XML" on a new estimate with only its kind typed, then every
// page of the side bar looked at, then "Výstup do XML" again: looking
// changes nothing, so the second window lists what the first listed (the
// first listed every finding the estimate had, none waited for a page).
TEST_F(NewHouseXmlWalk, LookingAtThePagesBetweenTwoOutputsAddsNoFinding)
{
    TKaReview* review = NewHouseEstimate();
    ASSERT_NE(review, nullptr);
    ChooseXmlOutputOfAnEstimateThatCannotBeMade(review);
    if (HasFatalFailure())
        return;
    const std::string first = evalShown;
    ASSERT_FALSE(first.empty());
    // The estimate's one title deed is there before its page is shown: what
    // it lacks is asked for.
    EXPECT_NE(first.find(Utf8("***Identifikace nemovitosti***\n  #Vlastníci -  Chybí vyplněna povinná položka\n"
                               "  #Kód kú -  Chybí vyplněna povinná položka")),
              std::string::npos)
        << first;
    TSideBarGroup* bar = Window(review)->dxSideBar1->Groups(0);
    std::vector<AnsiString> pages;
    for (int i = 0; i < bar->ItemCount(); ++i)
        pages.push_back(AnsiString(bar->Items(i)->Caption));
    for (const AnsiString& page : pages)
        ASSERT_NE(ShowPage(review, page.c_str()), nullptr) << Utf8(page);
    ChooseXmlOutputOfAnEstimateThatCannotBeMade(review);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(evalShown, first);
    review->Saved = true;
}

// "Výstup do XML" refused: the evaluation window says that no file was
// written, and every finding its list gives stands under a page named as
// the estimate's side bar captions it (the valuer's number, kept in the
// options, under where it is set).
TEST_F(NewHouseXmlWalk, ARefusedOutputSaysNoFileWasWrittenAndNamesThePagesAsTheSideBarDoes)
{
    TKaReview* review = NewHouseEstimate();
    ASSERT_NE(review, nullptr);
    GetOptionGroup(OG_QUORVIA)->SetDword("IdOdh", 0xFFFFFFFFu);
    ChooseXmlOutputOfAnEstimateThatCannotBeMade(review);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(evalCaption, Utf8("Chybná Data"));
    EXPECT_EQ(evalHeadline, Utf8("Výstup do XML nebyl vytvořen: žádný soubor XML nebyl zapsán ani změněn.\n"
                                 "Následující položky jsou špatně vyplněny nebo chybějí:"));
    EXPECT_EQ(evalShown.find(Utf8("vymazán")), std::string::npos) << evalShown;

    // The pages as the side bar shows them, each on one line.
    std::vector<std::string> captions = {Utf8("Volby > Nastavení")};
    TSideBarGroup* bar = Window(review)->dxSideBar1->Groups(0);
    for (int i = 0; i < bar->ItemCount(); ++i)
        captions.push_back(std::regex_replace(Utf8(AnsiString(bar->Items(i)->Caption)),
                                              std::regex("\\s*[\\r\\n]+\\s*"), " "));
    // The list: every finding under a page, every page one of those.
    std::vector<std::string> named;
    std::istringstream lines(evalShown);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 6 && line.rfind("***", 0) == 0 && line.compare(line.size() - 3, 3, "***") == 0)
            named.push_back(line.substr(3, line.size() - 6));
        else if (line.rfind("  #", 0) == 0)
            EXPECT_FALSE(named.empty()) << "a finding under no page: " << line;
        else if (line.empty())
            break;  // the list of what the bank's XML lacks ends; the check's findings follow
    }
    for (const std::string& page : named)
        EXPECT_NE(std::find(captions.begin(), captions.end(), page), captions.end())
            << "the list names \"" << page << "\", no page of the side bar\n"
            << evalShown;
    // Among them the pages the bank's schema calls otherwise.
    for (const char* page : {"Titulní strana", "Identifikace nemovitosti", "Místopis a rizika", "Supervize",
                             "Volby > Nastavení"})
        EXPECT_NE(std::find(named.begin(), named.end(), Utf8(page)), named.end()) << Utf8(page) << "\n" << evalShown;
    review->Saved = true;
}

TEST_F(NewHouseXmlWalk, TheTechniciansHouseEstimateGoesToTheBanksXml) { WalkTheHouse({true, true}); }

// The title deed left before the cost page exists: the deed's house is the
// building the estimate values, never an other structure without a kind
// that would stop the XML.
TEST_F(NewHouseXmlWalk, TheDeedLeftBeforeTheCostPageKeepsTheHouseOffTheOtherStructures)
{
    WalkTheHouse({false, true});
}

// A house whose title deed lists only its parcel: the XML, which would send
// the house's value with no building, is refused with where to add it.
TEST_F(NewHouseXmlWalk, AHouseWithoutItsBuildingOnTheDeedIsNotSent) { WalkTheHouse({true, true, false}); }

// Options without the technician's name: the check names it and the XML is
// made all the same.
TEST_F(NewHouseXmlWalk, TheTechniciansMissingNameIsANoteAndTheXmlIsMade) { WalkTheHouse({true, false}); }

}  // namespace
