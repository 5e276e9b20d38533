// What the tests of the shipped court valuation report share: a main window
// whose report engine reads the program folder's system profile with the
// report functions registered as start-up does it, the decree reviews kept
// as .pos files under tests/data/pos (written by the program itself), and a
// dump of a finished report for the goldens.
#pragma once

#include <string>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "ShellFixture.h"
#include "methods/BuildingElements.h"
#include "methods/PorovnavaciMetoda.h"
#include "methods/RDDomky.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "model/ReviewView.h"
#include "platform/richedit/RichDocument.h"
#include "platform/win/Codepage.h"
#include "shell/Options.h"
#include "shell/PageFields.h"
#include "shell/ReportBuild.h"
#include "shell/StartupMainWindow.h"
#include "support/ReportDump.h"
#include "support/StandardBuilding.h"
#include "support/TestStrings.h"

namespace decreereport {

using vestora_test::Utf8;
// The stored review of the decree (1 = 178/1994, 10 = 640/2004).
inline std::string FixturePath(unsigned char decree)
{
    return std::string(VESTORA_TEST_DATA_DIR "/pos/report") + DecreeShortNumber(decree) + ".pos";
}

// A review of the decree as a valuer fills it in: title data with the dates
// of the inspection and of the valuation, a part with its title deed and
// owners, and the objects of the report: a family house valued as a family
// house (one storey of 100 m2 at 3 m, 300 m3, standard equipment, 20 years
// of its 100), a garden, ornamental growths and a right of way under every
// decree, and from 540/2002 on a rented building priced by its income.
inline TKaReview* MakeDecreeReview(unsigned char decree)
{
    RegisterReviewTypes();
    TKaMReview* type = GetDecreeReviewType(decree);
    auto* review = new TKaReview(type);
    TKaDataClassObject* data = review->GetReviewData();
    data->SetString("Číslo odhadu", decree == 1 ? "17/1995" : "123/2026");
    data->SetString("Datum vyhotovení", "1. 3. 2026");
    data->SetString("Datum zaměření", "16. 2. 2026");
    data->SetString("Datum započtení", "16. 2. 2026");
    data->SetString("Za přítomnosti", "vlastníka Jana Dvořáka");
    data->SetByte("Počet vyhotovení", 2);
    data->SetDouble("Koeficient K5", 1.0);
    data->SetDouble("Cena SPoz", 100.0);
    data->SetDouble("Cena ZPoz", 5.0);
    TKaDataObject* place = data->GetDataObject("Nemovitost");
    place->SetString("Ulice", "Lipová");
    place->SetString("CP", "7");
    place->SetString("PSC", "602 00");
    place->SetString("Mesto", "Brno");
    TKaDataObject* orderer = data->GetDataObject("Objednatel");
    orderer->SetString("Jmeno", "Petr");
    orderer->SetString("Prijmeni", "Svoboda");
    orderer->SetString("Ulice", "Lidická");
    orderer->SetString("CP", "12");
    orderer->SetString("Mesto", "Brno");
    TKaPart* part = review->GetPartCount() > 0 ? review->GetPart(0) : review->AddPart();
    part->GetData()->SetString("Název", "Rodinný dům s pozemkem");
    part->GetData()->SetString("LVStavba", "1234");
    auto* owner = new TKaDataClassObject(&DC_LV_VLASTNIK);
    owner->SetString("Nazev", "Jan Dvořák");
    owner->SetString("Podil", "1/1");
    part->GetData()->GetList("Vlastnici")->Insert(owner);

    TKaAlternative* alt = review->GetAlternative(0);
    auto add = [&](const char* group, const std::string& variant, const char* name) -> TKaMethod* {
        TKaMSection* section = type->FindSectionByGroup(group);
        if (!section)
            return nullptr;
        TKaObject* o = alt->AddObject(section);
        if (!o || o->GetMethodCount() == 0)
            return nullptr;
        o->GetData()->SetString("Name", name);
        TKaMethod* m = o->GetMethod(0);
        if (!variant.empty()) {
            // The section's own variant of that id (the shell's tests register
            // variants of their own under other sections).
            TKaMVariant* v = nullptr;
            for (TKaMethodDesc* desc : section->Descriptors)
                for (TKaMVariant* candidate : desc->Variants)
                    if (!v && candidate->Id && variant == candidate->Id)
                        v = candidate;
            EXPECT_NE(v, nullptr) << variant;
            if (!v)
                return nullptr;
            m->SetVariant(v);
        }
        // Manual KP with no ticked category and KI 1.0.
        TKaDataObject* in = m->GetInputData();
        if (in->TestData("KP") == DT_DATA_OBJECT) {
            in->SetBool("KP.No automaticky KP", true);
            in->SetDouble("KP.Val Ki", 1.0);
        }
        return m;
    };
    const std::string d = DecreeShortNumber(decree);
    if (TKaMethod* m = add("SG_OBJEKTY", "Domek " + d, "Rodinný dům")) {
        TKaDataObject* in = m->GetInputData();
        // The family house's own method (this also links it into the tests).
        EXPECT_EQ(static_cast<TKaDataClassObject*>(in)->GetDataClass(), &DC_DOMKY);
        vestora_test::FillStandardBuilding(in, "100", "300");
        in->SetWord("Opotrebeni.Stari", 20);
        in->SetWord("Opotrebeni.Dalsi zivotnost", 80);
        in->SetWord("Opotrebeni.Celkova zivotnost", 100);
    }
    if (TKaMethod* m = add("SG_POZEMKY", "Pozemky " + d, "Zahrada")) {
        TKaDataObject* in = m->GetInputData();
        auto* row = new TKaDataClassObject(in->GetListClass("Stav1"));
        row->SetByte("Typ", 0);
        row->SetString("Parcela", "125/3");
        row->SetDouble("Rozloha", 100.0);
        in->GetList("Stav1")->Insert(row);
    }
    if (TKaMethod* m = add("SG_POROSTY", "Porosty " + d, "Ovocné stromy")) {
        TKaDataObject* in = m->GetInputData();
        auto* row = new TKaDataClassObject(in->GetListClass("Ovocne"));
        row->SetByte("Typ", 0);
        row->SetDouble("Mnozstvi", 3.0);
        row->SetWord("Stari", 10);
        in->GetList("Ovocne")->Insert(row);
    }
    if (decree == 10) {
        if (TKaMethod* m = add("SG_POROSTY", "Porosty " + d, "Okrasné porosty")) {
            TKaDataObject* in = m->GetInputData();
            in->SetByte("Druh okr", 6);
            auto* row = new TKaDataClassObject(in->GetListClass("Okrasne"));
            row->SetByte("Typ", 15);
            row->SetString("Jmeno", "Skalka");
            row->SetDouble("Mnozstvi", 2.0);
            row->SetWord("Stari", 3);
            in->GetList("Okrasne")->Insert(row);
        }
    }
    if (TKaMethod* m = add("SG_BREMENA", "Věcná břemena", "Právo cesty")) {
        m->GetInputData()->SetByte("Druh", 2);
        m->GetInputData()->SetDouble("Uzitek", 1234.5);
    }
    if (decree >= 8) {
        if (TKaMethod* m = add("SG_OBJEKTY", "Výnosová metoda " + d, "Nájemní dům")) {
            TKaDataObject* in = m->GetInputData();
            auto* row = new TKaDataClassObject(in->GetListClass("Vynosy"));
            row->SetDouble("Hodnota", 120000.0);
            in->GetList("Vynosy")->Insert(row);
            in->SetDouble("Sprava", 30000.0);
            in->SetByte("Druh kap", 8);
            in->SetBool("Is auto stavba", false);
            in->SetBool("Is auto poz", false);
        }
    }
    return review;
}

// Every easement of the review counted as added ("Věcné břemeno přičíst k
// ocenění"): how the stored reviews' right of way reads, stored while an
// easement left at "ocenit samostatně" still counted into the total.
inline void SetEasementsAdded(TKaReview* review)
{
    for (unsigned short a = 0; a < review->GetAlternativeCount(); ++a) {
        TKaAlternative* alt = review->GetAlternative(a);
        for (unsigned short i = 0; i < alt->GetObjectCount(); ++i) {
            TKaDataClassObject* in = alt->GetObject(i)->GetMethod(0)->GetInputData();
            if (std::string(in->GetDataClass()->GetName()) == "DC_VECNA_BREMENA")
                in->SetByte("Typ", 1);
        }
    }
}

// The stored review of the objects valued by the decree's comparison.
inline std::string ComparisonFixturePath() { return VESTORA_TEST_DATA_DIR "/pos/porovnani640.pos"; }

// The review of 640/2004 above with three objects more, valued by the
// decree's comparison as a valuer enters them, each in Praha 1 (class 0,
// chosen by hand; the chalet in class 28, the largest towns of the Central
// Bohemian Region), depreciation class 1, every criterion at step III:
// - "Byt 3+1", 60 m² with a balcony of 10 m² and a cellar of 10 m², and
//   its co-ownership share of the land, 45/1000, ticked;
// - "Garáž", 3 × 6 × 2,5 = 45 m³;
// - "Chata" (type A, B), 6 × 5 × 3 = 90 m³, its first criterion at step V
//   with a correction of +10 %.
// The garden is the co-owner's half (its own share 1/2 ticked), so that the
// flat's share of it counts no part of the parcel twice.
inline TKaReview* MakeComparisonReview()
{
    TKaReview* review = MakeDecreeReview(10);
    TKaMReview* type = review->GetReviewType();
    TKaAlternative* alt = review->GetAlternative(0);
    for (unsigned short i = 0; i < alt->GetObjectCount(); ++i)
        if (std::string(alt->GetObject(i)->GetData()->GetString("Name").c_str()) == "Zahrada") {
            TKaDataObject* in = alt->GetObject(i)->GetMethod(0)->GetInputData();
            in->SetBool("VPodil.Is vpodil", true);
            in->SetDword("VPodil.Podil 1", 1);
            in->SetDword("VPodil.Podil 2", 2);
        }
    auto add = [&](const char* variant, const char* name) -> TKaDataObject* {
        TKaMSection* section = type->FindSectionByGroup("SG_OBJEKTY");
        for (TKaMethodDesc* desc : section->Descriptors)
            for (TKaMVariant* v : desc->Variants)
                if (v && v->Id && std::string(v->Id) == variant) {
                    TKaObject* o = alt->AddObject(section);
                    o->GetData()->SetString("Name", name);
                    TKaMethod* m = o->GetMethod(0);
                    m->SetDescriptor(desc);
                    m->SetVariant(v);
                    // The method chosen: its criteria, each at its middle step.
                    FillComparisonCriteria(m);
                    TKaDataObject* in = m->GetInputData();
                    in->SetBool("Take zatrideni", false);
                    in->SetWord("Zatrideni", 0);
                    in->SetByte("Opotrebeni ID", 1);
                    return in;
                }
        ADD_FAILURE() << variant;
        return nullptr;
    };
    auto row = [](TKaDataObject* in, const char* list, TKaDataClass* cls, const char* item, const char* formula) {
        auto* r = new TKaDataClassObject(cls);
        r->SetExpression(item, TKaExpression(formula));
        in->GetList(list)->Insert(r);
        return r;
    };
    if (TKaDataObject* flat = add("PorovAdminByt 640", "Byt 3+1")) {
        row(flat, "Plocha", &DC_PLOCHA, "Plocha", "35+25")->SetString("Nazev", "Pokoje");
        row(flat, "Plocha B", &DC_PLOCHA, "Plocha", "10")->SetString("Nazev", "Balkon");
        row(flat, "Plocha T", &DC_PLOCHA, "Plocha", "10")->SetString("Nazev", "Sklep");
        flat->SetBool("SPodil.Is vpodil", true);
        flat->SetDword("SPodil.Podil 1", 45);
        flat->SetDword("SPodil.Podil 2", 1000);
    }
    if (TKaDataObject* garage = add("PorovAdminGaraz 640", "Garáž")) {
        TKaDataClassObject* space = row(garage, "OP", &DC_OP, "OP", "3*6*2,5");
        space->SetString("Nazev", "garáž");
        space->SetByte("Pristavba", 255);
    }
    if (TKaDataObject* chalet = add("PorovAdminChata 640", "Chata")) {
        chalet->SetWord("Zatrideni", 28);
        TKaDataClassObject* space = row(chalet, "OP", &DC_OP, "OP", "6*5*3");
        space->SetString("Nazev", "chata");
        space->SetByte("Pristavba", 255);
        TKaDataObject* first = chalet->GetList("Porovnani")->GetItem(0)->GetInternalData();
        first->SetByte("Hodnota", 4);
        first->SetInt8("Korekce", 10);
    }
    return review;
}

// One line a paragraph (see support/ReportDump.h), with fields as {NAME}
// and raised characters after "^".
inline std::string Dump(const richedit::TRichDocument& doc)
{
    return vestora_test::DumpParagraphs(doc, {.fieldNames = true, .raisedMarks = true});
}

// The report's text, its footers and its page: what the golden holds.
inline std::string DumpReport(const richedit::TRichDocument& doc)
{
    std::string out = Dump(doc);
    const struct {
        const char* name;
        richedit::THeaderFooterKind kind;
    } footers[] = {{"first", richedit::hfFirstPage}, {"odd", richedit::hfOddPages}, {"even", richedit::hfEvenPages}};
    for (const auto& f : footers)
        if (const richedit::TRichDocument* footer = doc.PageFooter(f.kind))
            out += std::string("== footer ") + f.name + "\n" + Dump(*footer);
    return out;
}

class DecreeReportFixture : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        FreeOptions();
        GetOptionGroup(OG_ADRESAR)->SetString("Adresar", folder->Path());
        TKaDataObject* user = GetOptionGroup(OG_USER);
        user->SetString("Znalec.Titul pred", "Ing.");
        user->SetString("Znalec.Jmeno", "Jan");
        user->SetString("Znalec.Prijmeni", "Novák");
        user->SetString("Město v 6 pádě", "Brně");
        GetOptionGroup(OG_COUNT)->SetDouble("Zaokr R", 10.0);
        // The engine reads the program folder's system profile, as at start-up.
        main->KaReporter1->ProgramDir = VESTORA_PROGRAM_DIR "/";
        InitMainWindowReportProfiles(main);
        GetOptionGroup(OG_PRINT)->SetInt32("Profil", 1);
        RegisterMainWindowReportFunctions(main);
        InstallPageFieldHook();
        CopyNumberText.clear();
        ReviewNumberText.clear();
        AttachmentPageCount = 0;
    }
    void TearDown() override
    {
        UninstallPageFieldHook();
        ShellFixture::TearDown();
        FreeOptions();
    }
    // "Otevřít" of a review file (a name in UTF-8): the review opened.
    TKaReview* OpenFile(const std::string& target)
    {
        AnswerFileDialog(TKaString(Utf8ToCp1250(target).c_str()));
        main->BOpen->Click();
        VclTest::ProcessMessages();
        fileDialogs.Restore();
        for (TKaDocument* d : KalixBasedApplication->GetDocuments())
            if (auto* r = dynamic_cast<TKaReview*>(d))
                if (Utf8(r->GetFileName()) == target)
                    return r;
        return nullptr;
    }
    // The report the main window builds of the review, dumped as the
    // goldens hold it; every diagnostic of the engine fails the test.
    std::string ReportOf(TKaReview* review)
    {
        main->KaReporter1->ClearDiagnostics();
        TKaRichText* text = BuildReportText(main, TReviewView::Of(*review));
        for (const TKaString& diag : main->KaReporter1->Diagnostics())
            ADD_FAILURE() << Cp1250ToUtf8(diag.c_str());
        return text ? DumpReport(text->Document()) : std::string();
    }
};

}  // namespace decreereport
