// What the tests of the bank edition's report templates share: bank
// estimates made by the bank's model the way a valuer fills them in and kept
// as .pos files under tests/data/pos (written by the program's own writer;
// VESTORA_UPDATE_FIXTURES=1 writes them again), the report engine over the
// program folder's system profile with the report functions registered as
// the program's start registers them, the report built over the stack the
// main window pushes, and a structural dump of a finished report.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kastream.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/PrepareDataVecna.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZOutputView.h"
#include "bank/model/QZProtocolView.h"
#include "bank/model/QZRecapitulation.h"
#include "bank/model/QZVazby.h"
#include "bank/model/VecnaTHU.h"
#include "bank/model/test_qz_output_view_fixture.h"
#include "bank/pages/TestPictures.h"
#include "methods/BuildingElements.h"
#include "model/MethodPriceResult.h"
#include "platform/imaging/Imaging.h"
#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RichObject.h"
#include "platform/richedit/RtfReader.h"
#include "reports/ReportContext.h"
#include "reports/TemplateLint.h"
#include "support/TestStrings.h"
#include "support/ReportDump.h"

namespace bankreport {

using qzviewtest::AddRow;
using templatelint::ShippedProfiles;

using vestora_test::Utf8;
// "Posudek" as the main window's report puts it on the stack.
inline TKaDataClass& PosudekClass()
{
    static DataItem items[] = {
        {"Posudek", DT_POINTER, 0, 0, 0, 0, "Posudek"},
        {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
    };
    static TKaDataClass cls("DC_BANK_REPORT_POSUDEK", 0, items, 0, nullptr, nullptr, true);
    return cls;
}

inline std::string FixturePath(const std::string& name) { return std::string(VESTORA_TEST_DATA_DIR "/pos/") + name; }
inline std::string GoldenPath(const std::string& name)
{
    return std::string(VESTORA_TEST_DATA_DIR "/templates/") + name;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

using testpictures::Photo;

inline void SetFile(TKaDataObject* o, const char* item, const char* name, const std::string& bytes)
{
    TKaFile*& f = o->GetFile(item);
    if (!f)
        f = new TKaFile();
    f->ChangeName(name);
    if (!bytes.empty())
        f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    f->GetFile()->SetPosition(0);
}

// ---------------------------------------------------------------------------
// The estimates

inline TKaDataObject* AddDeed(TKaReview* review, const char* name, std::uint32_t ku)
{
    TKaDataObject* deed = review->AddPart()->GetData();
    deed->SetString("Název", name);
    deed->SetDword("Kód KU", ku);
    return deed;
}

inline void SetAddress(TKaDataObject* a, const char* name, const char* surname, const char* street, const char* no,
                       const char* psc, const char* town)
{
    a->SetString("Jmeno", name);
    a->SetString("Prijmeni", surname);
    a->SetString("Ulice", street);
    a->SetString("CP", no);
    a->SetString("PSC", psc);
    a->SetString("Mesto", town);
}

// A cost-value object of the bundle with a building of `volume` m3 at the
// unit price, three described constructions and the wear.
inline TKaObject* AddCostObject(TKaReview* review, bool future, const char* name, const char* volume, double price,
                                double wear)
{
    TKaObject* object = vecnatest::AddObject(review, "ObjektyQZ", future);
    object->GetData()->SetString("Name", name);
    object->GetData()->SetBool("Is used", true);
    TKaDataObject* in = object->GetMethod(0)->GetInputData();
    in->SetDouble("Jedn_cena", price);
    vecnatest::AddVolume(in, volume);
    vecnatest::AddFloor(in, 0, "120", "100");
    in->GetList("Vybaveni")->Clear();
    const struct {
        double share;
        const char* name;
        const char* description;
    } rows[] = {{50.0, "Základy", "betonové pasy"}, {30.0, "Svislé konstrukce", "zděné z keramických tvárnic"},
                {20.0, "Střecha", "sedlová, pálená krytina"}};
    for (const auto& r : rows)
        vecnatest::AddConstruction(in, r.share, r.name)->SetString("Popis", r.description);
    in->SetDouble("Opotrebeni.Opotrebeni", wear);
    in->SetDword("IdStavbaLV", 1);
    // The bank's building data, as the valuer enters them: state,
    // construction, heating, floors and the areas of the list of rooms.
    in->SetBookCode("AdditionalQZ.Stav stavby", "02");
    in->SetBookCode("AdditionalQZ.Typ konstrukce kód", "01");
    in->SetBookCode("AdditionalQZ.Vytápění kód", "01");
    in->SetWord("AdditionalQZ.Počet PP podlaží", 0);
    in->SetWord("AdditionalQZ.Počet NP podlaží", 1);
    in->SetDouble("AdditionalQZ.OP celkem", 600.0);
    in->SetDouble("AdditionalQZ.ZP celkem", 120.0);
    in->SetDouble("AdditionalQZ.UP celkem", 100.0);
    in->SetByte("AdditionalQZ.Typ budovy", 0);
    in->SetDword("AdditionalQZ.Počet bytových jednotek RD", 1);
    in->SetDword("AdditionalQZ.Typ bytu1 kód", 8);
    return object;
}

// An attachment with one sheet of photographs of the layout.
inline TKaDataObject* AddPhotoSheet(TKaDataObject* est, const char* text, unsigned layout, int photos,
                                    const char* title)
{
    TKaDataObject* doc = AddRow(est->GetDataObject("Podklady"), "Podklady", &DC_QZ_PODKLAD);
    doc->SetString("Text", text);
    doc->SetBool("Příloha", true);
    doc->SetDword("Počet stran", 1);
    doc->SetDword("Počet stran foto", 1);
    TKaDataObject* sheet = AddRow(doc, "Soubory", &DC_QZ_SOUBOR);
    sheet->SetString("Titulek", title);
    sheet->SetByte("Druh podkladu", static_cast<unsigned char>(layout));
    static const std::uint32_t colours[] = {0xFF2060C0u, 0xFFC06020u, 0xFF20A040u, 0xFFA020A0u};
    for (int i = 1; i <= photos; ++i) {
        const std::string item = "Soubor" + std::to_string(i);
        const std::string caption = "Popis" + std::to_string(i);
        SetFile(sheet, item.c_str(), ("foto" + std::to_string(i) + ".png").c_str(),
                Photo(160, 120, colours[(i - 1) % 4]));
        sheet->SetString(caption.c_str(), (std::string("Pohled ") + std::to_string(i)).c_str());
    }
    return sheet;
}

// The estimate's common header: number, dates, orderer, a title deed in
// Radošovice with a building, a parcel and an owner.
inline std::unique_ptr<TKaReview> NewEstimate(unsigned char kind, unsigned short propertyType, std::uint32_t build,
                                              const char* number)
{
    auto review = qztest::NewEstimate();
    TKaDataObject* est = review->GetReviewData();
    est->SetByte("Typ odhadu", kind);
    est->SetWord("Typ nemovitosti", propertyType);
    est->SetDword("Typ stavby", build);
    est->SetString("Číslo odhadu", number);
    est->SetString("Datum prohlídky", "10. 2. 2026");
    est->SetString("Datum vyhotovení", "12. 2. 2026");
    SetAddress(est->GetDataObject("Objednatel"), "Petr", "Svoboda", "Lidická", "12", "370 01", "České Budějovice");
    // The bank's branch and the flood insurance answered: what the export to
    // the bank asks for.
    est->SetBookCode("Pobočka", "P003");
    est->SetByte("Místopis a rizika.Pojištění proti povodni", 1);
    est->SetBookCode("Místopis a rizika.Poloha v obci kód", "03");
    est->SetDword("Místopis a rizika.Okolí nemovitosti kód", 1);
    est->SetByte("Místopis a rizika.Vznikla věc", 1);
    est->SetString("Datum započtení", "10.02.2026");
    // The bank's property-type codes the title page stores with the type:
    // the group (type / 10) and the detail code of the type.
    const struct {
        unsigned short type;
        const char *group, *detail;
    } kinds[] = {{11, "01", "01"}, {101, "10", "25"}};
    for (const auto& k : kinds)
        if (k.type == propertyType) {
            est->SetDword("Typ nemovitosti NemzKey", 14306);
            est->SetString("Typ nemovitosti NemzP1", k.group);
            est->SetDword("Typ nemovitosti NemdKey", 52631);
            est->SetString("Typ nemovitosti NemdP1", k.detail);
        }
    TKaDataObject* deed = AddDeed(review.get(), "1234", 738557);
    deed->SetString("Ulice", "Dlouhá");
    TKaDataObject* b = AddRow(deed, "Stavby", &DC_LV_STAVBA);
    b->SetDword("Index", 1);
    b->SetDword("TypStavbyCode", 2);
    b->SetString("CP", "15");
    b->SetString("CPAll", "č.p. 15");
    TKaDataObject* p = AddRow(deed, "Pozemky", &DC_LV_POZEMEK);
    p->SetDword("Index", 10);
    p->SetDword("CislovaniCode", 1);
    p->SetString("PCKmen", "245");
    p->SetString("PCPoddeleni", "3");
    p->SetDword("Vymera", 650);
    for (const char* code : {"TypParcelyCode", "DruhPozemkuCode", "UrceniVymeryCode"})
        p->SetDword(code, 0);
    TKaDataObject* o = AddRow(deed, "Vlastnici", &DC_LV_VLASTNIK);
    o->SetDword("TypVlastnictviCode", 0);
    o->SetString("Nazev", "Dvořák Jan");
    o->SetString("Vlastnik.Jmeno", "Jan");
    o->SetString("Vlastnik.Prijmeni", "Dvořák");
    o->SetString("Vlastnik.ICO", "800101/1234");
    o->SetString("Vlastnik.Mesto", "Radošovice");
    o->SetString("Vlastnik.PSC", "37001");
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
    // The house stands on the parcel.
    LinkParcelToBuilding(review.get(), 1, 10, false);
    return review;
}

// A family house of an outside valuer: cost value of the current and the
// future state, land, other structures and a market comparison of two
// comparables, with its usual prices.
inline std::unique_ptr<TKaReview> MakeHouseEstimate()
{
    auto review = NewEstimate(1, 11, 4, "015/02/2026");
    TKaDataObject* est = review->GetReviewData();
    est->SetBool("Budoucí stav", true);
    AddCostObject(review.get(), false, "Rodinný dům", "600", 5000.0, 20.0);
    AddCostObject(review.get(), true, "Rodinný dům po dokončení", "600", 5000.0, 0.0);
    TKaDataObject* land = est->GetDataObject("Ocenění pozemku");
    TKaDataObject* parcel = AddRow(land, "Pozemky", &DC_QZ_POZEMEK);
    parcel->SetString("Parcelní číslo.Kmen", "245");
    parcel->SetString("Parcelní číslo.PozDíl", "3");
    parcel->SetString("Parcelní číslo.PC", "245/3");
    parcel->SetString("Název kú", "Radošovice u Českých Budějovic");
    parcel->SetDouble("Rozloha", 650.0);
    parcel->SetDouble("Jednotková cena", 1200.0);
    TKaDataObject* fence = AddRow(land, "Příslušenství", &DC_QZ_PRISLUSENSTVI_ITEM);
    fence->SetString("Název", "Oplocení");
    fence->SetDouble("Množství", 40.0);
    fence->SetString("Jednotka", "bm");
    fence->SetDouble("Jednotková cena", 1500.0);
    fence->SetDouble("Reprodukční cena", 60000.0);
    fence->SetDouble("Opotřebení", 30.0);
    fence->SetDouble("Věcná hodnota", 42000.0);
    fence->SetBool("IsUsed", true);
    fence->SetDword("Typ", 8);  // the ninth row, "jiná stavba"

    TKaObject* comparison = vecnatest::AddObject(review.get(), "QZPorovnání");
    comparison->GetData()->SetString("Name", "Porovnání");
    comparison->GetData()->SetBool("Is used", true);
    TKaDataObject* in = comparison->GetMethod(0)->GetInputData();
    in->SetString("Lokalita", "České Budějovice, okrajová zástavba");
    // The area typed in, not taken from the cost value.
    in->SetBool("Plochy automaticky", false);
    in->SetDouble("Plocha", 120.0);
    const struct {
        const char* name;
        double area, price, kc;
    } comparables[] = {{"RD Branišovská", 110.0, 5500000.0, 1.0}, {"RD Husova", 130.0, 6800000.0, 0.95}};
    std::vector<TKaDataObject*> rows;
    for (const auto& c : comparables) {
        TKaDataObject* row = AddRow(in, "Seznam", in->GetListClass("Seznam"));
        row->SetString("Nazev", c.name);
        row->SetDouble("Plocha", c.area);
        row->SetDouble("Cena", c.price);
        rows.push_back(row);
    }
    // One coefficient, the location, as the comparable's dialog sets it; its
    // product is the comparable's "KC".
    AddComparisonCoefficient(in, "Poloha");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TKaDataObject* value = dynamic_cast<TKaDataObject*>(rows[i]->GetList("Koeficienty")->GetItem(0));
        value->SetDouble("Hodnota", comparables[i].kc);
        value->SetString("Popis", comparables[i].kc < 1.0 ? "horší poloha" : "srovnatelná poloha");
        rows[i]->SetDouble("KC", ComparableTotalCoefficient(rows[i]));
    }
    RecalculateRecapitulation(review.get());
    TKaDataObject* recap = est->GetDataObject("Rekapitulace");
    recap->SetDouble("Obvyklá cena stávající", 5900000.0);
    recap->SetDouble("Obvyklá cena budoucí", 6400000.0);
    recap->SetByte("Obchodovatelnost", 1);
    AddPhotoSheet(est, "Fotodokumentace nemovitosti", 6, 4, "Rodinný dům");
    // Two pages of an extract that the title page counts with the report's.
    TKaDataObject* extract = AddRow(est->GetDataObject("Podklady"), "Podklady", &DC_QZ_PODKLAD);
    extract->SetString("Text", "Výpis z katastru nemovitostí");
    extract->SetBool("Příloha", true);
    extract->SetDword("Počet stran", 2);
    // Its file goes to the bank's filing office with the XML.
    extract->SetBool("Podatelna", true);
    extract->SetDword("Počet souboru", 1);
    TKaDataObject* sheet = AddRow(extract, "Soubory", &DC_QZ_SOUBOR);
    sheet->SetString("Titulek", "Výpis LV 1234");
    sheet->SetByte("Druh podkladu", 22);  // a PDF document
    sheet->SetDword("Počet stran", 2);
    SetFile(sheet, "Soubor1", "vypis_lv.pdf", "%PDF-1.4\n");
    // Computed as the program computes every estimate it makes.
    ComputeEstimate(review.get());
    return review;
}

// A flat of an outside valuer: two units, the yield of their rent and a
// sheet of two photographs.
inline std::unique_ptr<TKaReview> MakeFlatEstimate()
{
    auto review = NewEstimate(1, 101, 1, "016/02/2026");
    TKaDataObject* est = review->GetReviewData();
    est->SetBool("Is Přehled jednotek", true);
    TKaDataObject* table = est->GetDataObject("Tabulka jednotek");
    const struct {
        const char* no;
        const char* type;
        const char* floor;
        double area, price;
    } units[] = {{"15/1", "byt 2+kk", "1. NP", 54.3, 3100000.0}, {"15/2", "byt 3+1", "2. NP", 78.6, 4200000.0}};
    for (const auto& u : units) {
        TKaDataObject* row = AddRow(table, "Jednotky", &DC_QZ_JEDNOTKY_ITEM);
        row->SetString("Číslo", u.no);
        row->SetString("Typ", u.type);
        row->SetString("Podlaží", u.floor);
        // The items the page "Přehled jednotek" shows: the countable area
        // and the unit's price.
        row->SetDouble("Zapocitatelna plocha", u.area);
        row->SetDouble("Cena jednotky", u.price);
    }
    // Their total, as the page keeps it: 3 100 000 + 4 200 000.
    table->SetDouble("Cena celkem stávající", 7300000.0);
    est->SetBool("Is Výnosová metoda", true);
    TKaDataObject* income = est->GetDataObject("Výnosová metoda");
    const struct {
        const char* name;
        const char* area;
        double month;
    } rents[] = {{"Byt 15/1", "54.3", 14000.0}, {"Byt 15/2", "78.6", 18500.0}};
    for (const auto& r : rents) {
        TKaDataObject* row = AddRow(income, "Výnosy", &DC_QZ_VYNOS_ITEM);
        row->SetString("Název", r.name);
        row->SetExpression("Plocha", TKaExpression(r.area));
        row->SetDouble("Měsíční nájem", r.month);
        row->SetDouble("Roční nájem", r.month * 12.0);
    }
    income->SetDouble("Kapitalizace", 5.0);
    RecalculateRecapitulation(review.get());
    TKaDataObject* recap = est->GetDataObject("Rekapitulace");
    recap->SetDouble("Obvyklá cena stávající", 7300000.0);
    AddPhotoSheet(est, "Fotodokumentace bytů", 2, 2, "Byty");
    // Computed as the program computes every estimate it makes.
    ComputeEstimate(review.get());
    return review;
}

// The bank's own estimate of a house with its supervision: the loan, the
// coefficient of the property and the pledge values the view derives.
inline std::unique_ptr<TKaReview> MakeSupervisedEstimate()
{
    auto review = NewEstimate(0, 11, 1, "17/2026");
    TKaDataObject* est = review->GetReviewData();
    AddCostObject(review.get(), false, "Rodinný dům", "500", 5200.0, 10.0);
    RecalculateRecapitulation(review.get());
    est->GetDataObject("Rekapitulace")->SetDouble("Obvyklá cena stávající", 3456789.0);
    TKaDataObject* sup = est->GetDataObject("Supervize");
    sup->SetString("Číslo supervize", "S-17/2026");
    sup->SetDouble("Výše úvěru", 2500000.0);
    sup->SetDword("Účel úvěru code", 0x2);
    sup->SetDouble("Koeficient nemovitosti", 0.85);
    sup->SetString("Zdůvodnění koeficientu", "dobrá lokalita, běžná prodejnost");
    // Computed as the program computes every estimate it makes.
    ComputeEstimate(review.get());
    return review;
}

// An estimate of a house under construction with one protocol of three
// constructions and two photographs.
inline std::unique_ptr<TKaReview> MakeProtocolEstimate()
{
    auto review = NewEstimate(1, 11, 4, "18/2026");
    TKaDataObject* est = review->GetReviewData();
    est->SetString("ČP", "15");
    AddCostObject(review.get(), false, "Rodinný dům", "600", 5000.0, 0.0);
    TKaDataObject* p = AddRow(est, "Protokoly", &DC_QZ_PROTOKOLY_ITEM);
    p->SetString("Číslo protokolu", "P1");
    p->SetString("Datum prohlídky", "3. 3. 2026");
    p->SetString("Datum vyhotovení", "4. 3. 2026");
    p->SetString("Datum zahájení", "1. 6. 2025");
    p->SetString("Datum dokončení", "30. 9. 2026");
    p->SetDouble("Náklady", 4500000.0);
    p->SetDouble("Prostavěno", 2900000.0);
    p->SetDouble("Obvyklá cena", 6400000.0);
    p->SetByte("Rozestavěnost typ", 0);
    p->GetList("Konstrukce")->Clear();
    const struct {
        const char* name;
        double share, done;
    } rows[] = {{"Základy", 20.0, 100.0}, {"Hrubá stavba", 50.0, 80.0}, {"Dokončovací práce", 30.0, 9.6}};
    for (const auto& r : rows) {
        TKaDataObject* c = AddRow(p, "Konstrukce", &DC_QZ_KONSTRUKCE);
        c->SetString("Název", r.name);
        c->SetDouble("Podíl", r.share);
        c->SetDouble("Rozestavěnost", r.done);
    }
    SetFile(p, "Foto 1", "ulice.png", Photo(160, 120, 0xFF2060C0u));
    SetFile(p, "Foto 2", "zahrada.png", Photo(160, 120, 0xFF20A040u));
    p->SetString("PPopis1", "Pohled z ulice");
    p->SetString("PPopis2", "Pohled ze zahrady");
    // Computed as the program computes every estimate it makes.
    ComputeEstimate(review.get());
    return review;
}

// The estimate stored by the program's writer, and read back as "Otevřít"
// reads the file's body.
inline void Store(TKaReview* review, const std::string& path)
{
    TMemoryStream body;
    review->Write(&body);
    body.SaveToFile(AnsiString(path.c_str()));
}
inline std::unique_ptr<TKaReview> Load(const std::string& path)
{
    TMemoryStream body;
    body.LoadFromFile(AnsiString(path.c_str()));
    body.SetPosition(0);
    auto review = std::make_unique<TKaReview>();
    review->Read(&body);
    return review;
}

// The stored fixture of the name (made now and stored first when
// VESTORA_UPDATE_FIXTURES is set).
inline std::unique_ptr<TKaReview> Fixture(const std::string& name, std::unique_ptr<TKaReview> (*make)())
{
    if (std::getenv("VESTORA_UPDATE_FIXTURES"))
        Store(make().get(), FixturePath(name));
    return Load(FixturePath(name));
}

// ---------------------------------------------------------------------------
// The reports

// The report engine of the main window: the system profile of the program
// folder, profile 1, the report functions with the bank's preparation.
struct BankReporter {
    ShippedProfiles profiles;
    BankReporter()
    {
        // The program's start installs the bank's preparation before it
        // registers the report functions.
        RegisterQZReportPreparation(&InstallReviewReportFunction, nullptr);
        RegisterReportFunctions(R());
    }
    TKaReporter& R() { return profiles.reporter; }

    // The report of the estimate as the main window builds it: "Posudek",
    // the estimate, its static data and the output view on top.
    std::string Estimate(TKaReview* review, const char* templateName)
    {
        TKaDataObject* view = nullptr;
        BuildQZOutputView(review, &view);
        std::unique_ptr<TKaDataObject> owned(view);
        TKaDataClassObject posudek(&PosudekClass());
        posudek.SetPointer("Posudek", review);
        TDataStack& stack = R().DataStack();
        const std::size_t depth = stack.Depth();
        R().InsertDataObj(&posudek);
        R().InsertDataObj(review->GetReviewData());
        R().InsertDataObj(review->GetStaticData());
        R().InsertDataObj(view);
        std::string rtf = Run(templateName);
        stack.UnwindTo(depth);
        return rtf;
    }
    // The protocol text: the estimate, the protocol item and its view.
    std::string Protocol(TKaReview* review, TKaDataObject* item)
    {
        std::unique_ptr<TKaDataClassObject> view = BuildProtocolOutputView(review, item);
        TDataStack& stack = R().DataStack();
        const std::size_t depth = stack.Depth();
        R().InsertDataObj(review->GetReviewData());
        R().InsertDataObj(item);
        R().InsertDataObj(view.get());
        std::string rtf = Run("QZ Protokol");
        stack.UnwindTo(depth);
        return rtf;
    }
    // A method's report as F9 in its object window builds it.
    std::string Method(TKaMethod* method)
    {
        TKaMVariant* variant = method->GetVariant();
        std::unique_ptr<TKaDataClassObject> result(new TKaDataClassObject(variant->ResultClass));
        MethodPriceResult record;
        variant->Calculation(method, record, result.get());
        TKaDataClassObject tmp(&DC_OBJ_TMP);
        tmp.SetBasic("Object", method->GetObject());
        tmp.SetBasic("Method", method);
        TDataStack& stack = R().DataStack();
        const std::size_t depth = stack.Depth();
        R().InsertDataObj(&tmp);
        R().InsertDataObj(method->GetObject()->GetData());
        R().InsertDataObj(method->GetInputData());
        R().InsertDataObj(result.get());
        std::string rtf = Run(variant->TemplateName);
        stack.UnwindTo(depth);
        tmp.SetBasic("Object", nullptr);
        tmp.SetBasic("Method", nullptr);
        return rtf;
    }
    std::string Run(const char* name)
    {
        std::unique_ptr<TMemoryStream> out(RunReport(R(), name));
        if (!out)
            return {};
        return std::string(static_cast<const char*>(out->Memory()), static_cast<std::size_t>(out->Size()));
    }
};

// One line a paragraph (see support/ReportDump.h), with fields as {NAME}
// and pictures as {pic W x H}.
inline std::string Dump(const std::string& rtf)
{
    return vestora_test::DumpParagraphs(richedit::TRichDocument::FromRtf(rtf),
                                        {.fieldNames = true, .pictureSizes = true});
}

// The golden of the name compared with the text (written instead with
// VESTORA_UPDATE_GOLDENS=1 after a reviewed change).
inline void ExpectGolden(const std::string& name, const std::string& text)
{
    if (std::getenv("VESTORA_UPDATE_GOLDENS"))
        WriteFile(GoldenPath(name), text);
    EXPECT_EQ(text, ReadFile(GoldenPath(name))) << name;
}

}  // namespace bankreport
