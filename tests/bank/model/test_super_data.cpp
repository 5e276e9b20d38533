// The import exchange record: its 22 classes, the reading of a record from a
// stream, and the bank estimate built from it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/SuperData.h"
#include "model/Posudek.h"
#include "platform/vcl/Classes.h"
#include "support/TestPaths.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {
// The cast gives null for an item that is not a data object, and the callers use the result at
// once. They therefore assert the size of the list before asking for an index.
TKaDataObject* At(TKaDataObject* owner, const char* list, int i)
{
    return dynamic_cast<TKaDataObject*>(owner->GetList(list)->GetItem(static_cast<unsigned short>(i)));
}

// The row goes into the list while still empty and is filled afterwards through the returned
// pointer. That pointer is borrowed: it is good as long as the list keeps the row, and the callers
// do not delete it.
TKaDataObject* AddTo(TKaDataObject* owner, const char* list, TKaDataClass* c)
{
    auto* o = new TKaDataClassObject(c);
    owner->GetList(list)->Insert(o);
    return o;
}

// Wraps plain text as rich text, since the description items of the record are rich text and the
// tests compare them through GetPlainText after the build.
void SetText(TKaDataObject* o, const char* item, const char* text)
{
    TKaRichTextStorage t;
    t.SetPlainText(text);
    o->SetRichText(item, &t);
}

// Takes a record the whole way of an import: written to bytes, read back, turned into an estimate.
// A value that does not survive the stream therefore fails the tests too, and a refused record
// leaves here as an exception.
std::unique_ptr<TKaReview> Build(TKaDataClassObject& record)
{
    // Through the stream, as a plug-in hands it over.
    TMemoryStream ms;
    record.Write(&ms);
    // The position still stands behind the written bytes, so ReadSuperData has to go to the start
    // by itself; a caller need not rewind.
    std::unique_ptr<TKaDataClassObject> read = ReadSuperData(&ms);
    // The record that was read ends with this function while the estimate lives on, so the
    // estimate must not keep pointers into it.
    return BuildImportedEstimate(read.get());
}

TEST(SuperData, TheClassesAreRegisteredWithTheirNestedRecords)
{
    // The count is fixed: a class added to the exchange record or taken from it needs this number
    // changed as well.
    ASSERT_EQ(SuperDataClasses().size(), 22u);
    for (TKaDataClass* c : SuperDataClasses())
        EXPECT_EQ(TKaDataClass::FindDataClass(c->GetName()), c) << c->GetName();
    TKaDataClassObject record(&DC_SUPER_DATA);
    // The nested records are there as soon as the object is constructed; nobody has to create them
    // before setting their items.
    for (const char* nested : {"Objednatel", "Nemovitost", "Podklady"})
        EXPECT_NE(record.GetDataObject(nested), nullptr) << nested;
    TKaDataClassObject object(&DC_SUPER_OBJECT);
    EXPECT_NE(object.GetDataObject("Admin data"), nullptr);
    // TestData tells the type of an item. An item of another type here would change how the record
    // is read and which setter a sender has to use.
    EXPECT_EQ(record.TestData("Listy vlastnictvi"), DT_LIST);
    EXPECT_EQ(object.TestData("Plocha jednotky"), DT_LIST);
    EXPECT_EQ(TKaDataClassObject(&DC_SUPER_JEDNOTKA).TestData("Plocha"), DT_EXPRESSION);
    EXPECT_EQ(TKaDataClassObject(&DC_SUPER_POROV_ADMIN_ITEM).TestData("Korekce"), DT_INT8);
}

TEST(SuperData, HeaderPartsTypeAndRisksWithoutObjects)
{
    TKaDataClassObject record(&DC_SUPER_DATA);
    record.SetString("LV", "123");
    record.SetString("Část obce", "Lhota");
    record.SetByte("Druh casti", 1);
    // 0x30065 is 3 * 65536 + 101. "Typ nemovitosti" is a Word, so the upper 3 has to be cut off
    // and 101 is left.
    record.SetDword("Predmet oceneni", 0x30065);  // the low 16 bits: 101
    record.SetDword("Typ stavby", 2);
    record.SetByte("Rating rizika", 2);
    record.SetBool("Check zaplavova oblast", true);
    record.SetBool("Check hluk", true);
    record.SetBool("Check ostatni FP", true);
    record.SetBool("Check negativni vlivy", true);  // not used
    SetText(&record, "Zaplavova oblast", "Záplavové území Q100");
    SetText(&record, "Hluk vibrace", "Železnice");
    // "Check zanik stavby" is not set, so this text must stay behind, while the two texts above
    // belong to checked risks.
    SetText(&record, "Zanik stavby", "nezaškrtnuto");
    const struct {
        const char* name;
        std::uint32_t id, ku;
    } deeds[] = {{"LV 123", 7, 600001}, {"LV 456", 7, 600002}, {"LV 789", 0, 600003}};
    // The ids are 7, 7 and 0: one good, one repeated and one missing. Names and cadastral codes
    // differ, so the loop over the parts can tell that each deed became its own part, in the order
    // sent.
    for (const auto& d : deeds) {
        TKaDataObject* deed = AddTo(&record, "Listy vlastnictvi", &DC_SUPER_LV);
        deed->SetString("Název", d.name);
        deed->SetDword("Id", d.id);
        deed->SetDword("Kód KU", d.ku);
    }

    std::unique_ptr<TKaReview> review = Build(record);
    ASSERT_NE(review, nullptr);
    TKaDataObject* data = review->GetReviewData();
    EXPECT_EQ(Raw(data->GetString("LV")), "123");
    EXPECT_EQ(Raw(data->GetString("Část obce")), "Lhota");
    EXPECT_EQ(data->GetByte("Multi LV"), 1);
    EXPECT_EQ(data->GetWord("Typ nemovitosti"), 101);
    EXPECT_EQ(data->GetDword("Typ stavby"), 4u);
    ASSERT_EQ(review->GetPartCount(), 3u);
    std::vector<std::uint32_t> ids;
    for (unsigned short i = 0; i < 3; ++i) {
        TKaDataObject* part = review->GetPart(i)->GetData();
        EXPECT_EQ(Raw(part->GetString("Název")), deeds[i].name);
        EXPECT_EQ(part->GetDword("Kód KU"), deeds[i].ku);
        // Collected for the checks after the loop, since a new id can only be judged against the
        // others.
        ids.push_back(part->GetDword("Id"));
    }
    // The first deed keeps its id; a repeated or missing one gives way.
    EXPECT_EQ(ids[0], 7u);
    EXPECT_NE(ids[1], 7u);
    EXPECT_NE(ids[2], 0u);
    EXPECT_NE(ids[1], ids[2]);
    TKaDataObject* nalez = data->GetDataObject("Místopis a rizika");
    ASSERT_NE(nalez, nullptr);
    EXPECT_EQ(nalez->GetDword("Rating rizika"), 2u);
    // Each risk taken over sets one bit: flood area 0x1, noise 0x20, other 0x1000, together
    // 0x1021. "Check negativni vlivy" was set too and must add no bit, which the exact comparison
    // proves.
    EXPECT_EQ(nalez->GetDword("Druhy rizik"), 0x1u | 0x20u | 0x1000u);
    EXPECT_EQ(Raw(nalez->GetRichText("Záplavová oblast popis")->GetPlainText()), "Záplavové území Q100");
    EXPECT_EQ(Raw(nalez->GetRichText("Hluk popis")->GetPlainText()), "Železnice");
    // The item may have no storage at all or an empty one; both mean that no text was taken, so
    // the null test comes first.
    TKaRichTextStorage* untouched = nalez->GetRichText("Zánik stavby popis");
    EXPECT_TRUE(!untouched || untouched->IsEmpty()) << "an unchecked risk's text is not taken";
    // No objects: no valuation, comparison or income taken over.
    EXPECT_FALSE(data->GetBool("Is Výnosová metoda"));
    // The flags depend on entries in the "Objects" list, and this record has none.
    EXPECT_FALSE(data->GetDataObject("Rekapitulace")->GetBool("Is porovnávací hodnota"));
    EXPECT_EQ(data->GetDataObject("Ocenění")->GetList("Plocha")->GetSize(), 0);
}

TEST(SuperData, BuildingTypeLocationAndAccessCodes)
{
    // One row tests three conversions that do not depend on each other. Building type: 0, 1 and 2
    // become 1, 2 and 4, while 3 and 99 fall back to 1. Location: 11, 25 and 36 have the codes 01,
    // 07 and 13, while 26 and 0 give an empty code.
    struct Case {
        std::uint32_t typStavby;
        std::uint32_t expectedTyp;
        std::uint32_t poloha;
        const char* code;
        unsigned char doprava;
        std::uint32_t pesky, autem;
    } cases[] = {
        {0, 1, 11, "01", 0x1B, 3, 3},  {1, 2, 36, "13", 0x08, 0, 1}, {2, 4, 26, "", 0x10, 0, 2},
        {3, 1, 25, "07", 0x07, 7, 0}, {99, 1, 0, "", 0x00, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typStavby);
        TKaDataClassObject record(&DC_SUPER_DATA);
        record.SetDword("Typ stavby", c.typStavby);
        record.SetDword("Poloha v obci", c.poloha);
        record.SetByte("Druh dopravy", c.doprava);
        std::unique_ptr<TKaReview> review = Build(record);
        ASSERT_NE(review, nullptr);
        TKaDataObject* data = review->GetReviewData();
        EXPECT_EQ(data->GetDword("Typ stavby"), c.expectedTyp);
        TKaDataObject* nalez = data->GetDataObject("Místopis a rizika");
        EXPECT_EQ(Raw(nalez->GetBookCode("Poloha v obci kód")), c.code);
        // The transport byte holds two sets of flags. The low three bits are the access on foot,
        // the two above them the access by car: 0x1B is 11 011 in binary, so 3 and 3; 0x07 gives 7
        // and 0, 0x10 gives 0 and 2.
        EXPECT_EQ(nalez->GetDword("DostupnostPesky"), c.pesky);
        EXPECT_EQ(nalez->GetDword("DostupnostAutem"), c.autem);
    }
}

// The wear kinds the bank's cost page offers are taken; the analytic method
// (which the page does not offer: its wear would count as none beside the
// figure sent), a record naming no kind and any other code refuse the
// record, each with its reason in words.
TEST(SuperData, AWearKindTheCostPageDoesNotOfferRefusesTheRecord)
{
    // The common ending of the refusals. It starts with a space because it is joined directly to
    // the full stop of the reason.
    const std::string offers = " Stránka Stavba nabízí: Lineární metoda, Semikvadratická metoda, Kvadratická "
                               "metoda, Kubická metoda, Odborný odhad opotřebení. Zvolte jeden z nich v programu, "
                               "ze kterého odhad importujete, a import opakujte.";
    struct Case {
        // Wider than the byte that is stored, so that a failure message prints a number and not a
        // character.
        unsigned kind;
        const char* refusal;  // none: taken
    } cases[] = {
        {0, nullptr},
        {1, nullptr},
        {3, nullptr},
        {4, nullptr},
        {5, nullptr},
        {2, "uvádí analytický způsob výpočtu opotřebení, který stránka Stavba odhadu nenabízí (opotřebení stavby "
            "by se nezapočetlo)."},
        {255, "neuvádí způsob výpočtu opotřebení."},
        {6, "uvádí způsob výpočtu opotřebení s kódem 6, který program nenabízí."},
        {9, "uvádí způsob výpočtu opotřebení s kódem 9, který program nenabízí."},
        {254, "uvádí způsob výpočtu opotřebení s kódem 254, který program nenabízí."},
    };
    for (const Case& c : cases) {
        TKaDataClassObject record(&DC_SUPER_DATA);
        TKaDataObject* building = AddTo(&record, "Objects", &DC_SUPER_OBJECT);
        // Typ 0 makes the object a building; the wear kind is checked on it.
        building->SetByte("Typ", 0);
        building->SetString("Name", "Dům");
        building->SetByte("Opotrebeni typ", static_cast<unsigned char>(c.kind));
        building->SetDouble("Opotrebeni", 30.0);
        // A taken kind just has to give an estimate. The rest of the loop body is for refusals,
        // hence the continue.
        if (!c.refusal) {
            std::unique_ptr<TKaReview> review = Build(record);
            ASSERT_NE(review, nullptr) << c.kind;
            continue;
        }
        try {
            Build(record);
            // Reached when Build returns, that is when the record was taken after all. An
            // exception of another type is not caught below and fails the test as well.
            ADD_FAILURE() << c.kind << " taken";
        } catch (const ESuperDataRefused& e) {
            // The message is compared whole: the opening words, the name of the building in Czech
            // quotes, the reason and the list of kinds offered. A change of wording in the program
            // needs the same change here.
            EXPECT_EQ(std::string(e.Message.c_str()), "Import se nezdařil: stavba „Dům“ " + std::string(c.refusal) + offers)
                << c.kind;
        }
    }
}

TEST(SuperData, TheFirstBuildingFillsTheValuation)
{
    TKaDataClassObject record(&DC_SUPER_DATA);
    record.SetByte("Vytapeni", 3);
    record.SetByte("Technicky stav", 10);
    record.SetByte("Konstrukce", 11);
    // The income object comes before the building, so the valuation has to pick its object by
    // "Typ" and not by its place in the list.
    TKaDataObject* other = AddTo(&record, "Objects", &DC_SUPER_OBJECT);
    other->SetByte("Typ", 4);
    TKaDataObject* building = AddTo(&record, "Objects", &DC_SUPER_OBJECT);
    building->SetByte("Typ", 0);
    building->SetString("Name", "Hlavní stavba");
    building->SetDouble("Jednotkova cena", 5400);
    SetText(building, "Description", "Zděný dům");
    building->SetByte("Opotrebeni typ", 1);
    building->SetDouble("Opotrebeni", 22.5);
    building->SetWord("Stari", 30);
    building->SetWord("Rok v", 1995);
    building->SetWord("Dalsi zivotnost", 70);
    building->SetWord("Celkova zivotnost", 100);
    TKaDataObject* second = AddTo(&record, "Objects", &DC_SUPER_OBJECT);  // only the first of a kind counts
    second->SetByte("Typ", 0);
    second->SetString("Name", "Druhá");
    TKaDataObject* op = AddTo(building, "OP", &DC_SUPER_OP);
    op->SetString("Nazev", "1. NP");
    // The volume is sent as a formula, not as a finished number.
    op->SetExpression("OP", TKaExpression("10*12*2.8"));
    // The kind of an area decides its list: 0 goes to "Plocha", 2 to "Plocha B", 1 and the unknown
    // 7 to "Plocha T". An unknown kind is thus kept and not dropped.
    const struct {
        unsigned char druh;
        const char* name;
    } areas[] = {{0, "Obytná"}, {1, "Terasa"}, {2, "Balkon"}, {7, "Jiná"}};
    for (const auto& a : areas) {
        TKaDataObject* area = AddTo(building, "Plocha jednotky", &DC_SUPER_JEDNOTKA);
        area->SetByte("Druh", a.druh);
        area->SetString("Nazev", a.name);
        area->SetExpression("Plocha", TKaExpression("12.5"));
    }

    std::unique_ptr<TKaReview> review = Build(record);
    ASSERT_NE(review, nullptr);
    TKaDataObject* v = review->GetReviewData()->GetDataObject("Ocenění");
    // The name shows which building was used: a later one overwriting the first would leave
    // "Druhá" here.
    EXPECT_EQ(Raw(v->GetString("Název")), "Hlavní stavba");
    EXPECT_EQ(Raw(v->GetRichText("Popis")->GetPlainText()), "Zděný dům");
    EXPECT_DOUBLE_EQ(v->GetDouble("Jednotková cena"), 5400);
    ASSERT_EQ(v->GetList("Obestavěný prostor")->GetSize(), 1);
    EXPECT_EQ(Raw(At(v, "Obestavěný prostor", 0)->GetString("Nazev")), "1. NP");
    ASSERT_EQ(v->GetList("Plocha")->GetSize(), 1);
    EXPECT_EQ(Raw(At(v, "Plocha", 0)->GetString("Nazev")), "Obytná");
    ASSERT_EQ(v->GetList("Plocha B")->GetSize(), 1);
    EXPECT_EQ(Raw(At(v, "Plocha B", 0)->GetString("Nazev")), "Balkon");
    ASSERT_EQ(v->GetList("Plocha T")->GetSize(), 2) << "kind 1 and any other kind";
    // Within one list the order of sending is kept, so the terrace comes before the unknown kind.
    EXPECT_EQ(Raw(At(v, "Plocha T", 0)->GetString("Nazev")), "Terasa");
    EXPECT_EQ(Raw(At(v, "Plocha T", 1)->GetString("Nazev")), "Jiná");
    // Numbers become two-digit codes: 3 turns into "03" and 10 stays "10". The construction number
    // 11 has no code and leaves its item empty.
    EXPECT_EQ(Raw(v->GetBookCode("Vytápění kód")), "03");
    EXPECT_EQ(Raw(v->GetBookCode("Stav stavby")), "10");
    EXPECT_EQ(Raw(v->GetBookCode("Typ konstrukce kód")), "");
    // The wear stands in flat items of the sent building but in a nested record of the valuation;
    // kind, percentage, age, year and lifetimes go over unchanged.
    TKaDataObject* wear = v->GetDataObject("Opotrebeni");
    ASSERT_NE(wear, nullptr);
    EXPECT_EQ(wear->GetByte("Opotrebeni typ"), 1);
    EXPECT_DOUBLE_EQ(wear->GetDouble("Opotrebeni"), 22.5);
    EXPECT_EQ(wear->GetWord("Stari"), 30);
    EXPECT_EQ(wear->GetWord("Rok v"), 1995);
    EXPECT_EQ(wear->GetWord("Dalsi zivotnost"), 70);
    EXPECT_EQ(wear->GetWord("Celkova zivotnost"), 100);
    // The income object (kind 4) was there too.
    EXPECT_TRUE(review->GetReviewData()->GetBool("Is Výnosová metoda"));
}

TEST(SuperData, ComparisonAndIncome)
{
    TKaDataClassObject record(&DC_SUPER_DATA);
    TKaDataObject* comparison = AddTo(&record, "Objects", &DC_SUPER_OBJECT);
    // Kind 5 is a comparison and kind 4 an income object; each fills its own part of the estimate
    // and switches on its own flag.
    comparison->SetByte("Typ", 5);
    SetText(comparison, "Description", "Tři prodeje v obci");
    TKaDataObject* sale = AddTo(comparison, "Seznam porov", &DC_SUPER_POROV_TRH_ITEM);
    sale->SetString("Nazev", "RD Lhota 12");
    sale->SetDouble("Cena", 2000000);
    SetText(sale, "Popis", "Dům po rekonstrukci");
    SetText(sale, "Zduvodneni KC", "Lepší poloha");

    TKaDataObject* income = AddTo(&record, "Objects", &DC_SUPER_OBJECT);
    income->SetByte("Typ", 4);
    SetText(income, "Description", "Pronájem bytů");
    income->SetDouble("Procento pronajmuti", 92);
    income->SetDouble("Urok", 5.5);
    income->SetDouble("Udrzba H", 12000);
    // Insurance and depreciation come as a percentage (P) and an amount (H), and one of them is
    // chosen. 0.0005 is too small to count, so insurance gives type 0 with 3500. Depreciation has
    // 1.5 percent, which wins over its 9000 and gives type 1.
    income->SetDouble("Pojisteni P", 0.0005);  // not above: the amount counts
    income->SetDouble("Pojisteni H", 3500);
    income->SetDouble("Odpisy P", 1.5);
    income->SetDouble("Odpisy H", 9000);
    income->SetDouble("Dan H", 800);
    income->SetDouble("Ostatni H", 1200);
    TKaDataObject* rent = AddTo(income, "Seznam vynos", &DC_SUPER_VYNOS_ITEM);
    rent->SetString("Nazev", "Byt 1");
    rent->SetDouble("Vymera", 54.256);
    rent->SetDouble("Najem", 9000);
    rent->SetDouble("JCena", 1990.5);
    rent->SetDouble("Hodnota", 108000);
    TKaDataObject* shop = AddTo(income, "Seznam vynos", &DC_SUPER_VYNOS_ITEM);
    shop->SetString("Nazev", "Obchod");
    shop->SetDouble("Vymera", 234.0);

    std::unique_ptr<TKaReview> review = Build(record);
    ASSERT_NE(review, nullptr);
    TKaDataObject* data = review->GetReviewData();
    TKaDataObject* recap = data->GetDataObject("Rekapitulace");
    // The flag is not sent: the comparison object being there is what sets it.
    EXPECT_TRUE(recap->GetBool("Is porovnávací hodnota"));
    ASSERT_EQ(recap->GetList("Srovnatelné nemovitosti")->GetSize(), 1);
    TKaDataObject* sn = At(recap, "Srovnatelné nemovitosti", 0);
    EXPECT_EQ(Raw(sn->GetString("Název")), "RD Lhota 12");
    EXPECT_EQ(Raw(sn->GetString("Popis")), "Dům po rekonstrukci");
    // The reasons for the coefficient end up in the plain note of the row, so rich text becomes a
    // simple string here, as it does for "Popis".
    EXPECT_EQ(Raw(sn->GetString("Poznámka")), "Lepší poloha");
    EXPECT_DOUBLE_EQ(sn->GetDouble("Cena"), 2000000);
    EXPECT_EQ(Raw(recap->GetRichText("Popis srovnatelných nemovitostí")->GetPlainText()), "Tři prodeje v obci");

    EXPECT_TRUE(data->GetBool("Is Výnosová metoda"));
    TKaDataObject* v = data->GetDataObject("Výnosová metoda");
    ASSERT_EQ(v->GetList("Výnosy")->GetSize(), 2);
    TKaDataObject* r = At(v, "Výnosy", 0);
    EXPECT_EQ(Raw(r->GetString("Název")), "Byt 1");
    // The areas as the valuer types them on the yield page.
    EXPECT_EQ(Raw(TKaString(r->GetExpression("Plocha").c_str())), "54,26");
    // Evaluating gives the rounded 54.26, so the text is the value from here on and the third
    // decimal is gone.
    EXPECT_DOUBLE_EQ(r->GetExpression("Plocha").Evaluate(), 54.26);
    EXPECT_EQ(Raw(TKaString(At(v, "Výnosy", 1)->GetExpression("Plocha").c_str())), "234");
    EXPECT_DOUBLE_EQ(r->GetDouble("Měsíční nájem"), 9000);
    // Rents are copied as sent, not worked out again: 108000 / 54.256 would be about 1990.56, but
    // the 1990.5 of the record has to stay.
    EXPECT_DOUBLE_EQ(r->GetDouble("Roční nájem m2"), 1990.5);
    EXPECT_DOUBLE_EQ(r->GetDouble("Roční nájem"), 108000);
    EXPECT_EQ(Raw(v->GetRichText("Popis")->GetPlainText()), "Pronájem bytů");
    // The record tells how much is let, the estimate how much rent is lost: 100 - 92 = 8.
    EXPECT_DOUBLE_EQ(v->GetDouble("Ztráta nájemného"), 8);
    EXPECT_DOUBLE_EQ(v->GetDouble("Kapitalizace"), 5.5);
    EXPECT_DOUBLE_EQ(v->GetDouble("Údržba"), 12000);
    EXPECT_EQ(v->GetByte("Pojištění typ"), 0);
    EXPECT_DOUBLE_EQ(v->GetDouble("Pojištění"), 3500);
    EXPECT_EQ(v->GetByte("Odpisy typ"), 1);
    EXPECT_DOUBLE_EQ(v->GetDouble("Odpisy"), 1.5);
    EXPECT_DOUBLE_EQ(v->GetDouble("Daň"), 800);
    EXPECT_DOUBLE_EQ(v->GetDouble("Ostatní výdaje"), 1200);
}

TEST(SuperData, DamagedStreamsRaiseTheEnginesErrors)
{
    TKaDataClassObject record(&DC_SUPER_DATA);
    // Three deeds give the stream nested rows, so that a cut can fall inside a list and not just
    // in the header items.
    for (int i = 0; i < 3; ++i)
        AddTo(&record, "Listy vlastnictvi", &DC_SUPER_LV)->SetString("LV", "1");
    TMemoryStream whole;
    record.Write(&whole);
    const std::string bytes(whole.Bytes().begin(), whole.Bytes().end());
    // Makes sure that the cuts below are four different lengths and that the middle one lies well
    // inside the data.
    ASSERT_GT(bytes.size(), 40u);
    // Cut anywhere, or with garbage: an error, never a crash.
    for (std::size_t cut : {std::size_t(0), std::size_t(3), bytes.size() / 2, bytes.size() - 1}) {
        TMemoryStream ms;
        // For a cut of 0 the stream stays empty and must be refused as well.
        if (cut)
            ms.WriteBuffer(bytes.data(), static_cast<int>(cut));
        // The type of the exception is left open, because the error depends on what the reader was
        // expecting where the bytes end.
        EXPECT_ANY_THROW(ReadSuperData(&ms)) << cut;
    }
    TMemoryStream garbage;
    // Round brackets matter: they mean 300 times the byte 0xFF, while braces would make a string
    // of two characters.
    const std::string junk(300, '\xFF');
    garbage.WriteBuffer(junk.data(), static_cast<int>(junk.size()));
    EXPECT_ANY_THROW(ReadSuperData(&garbage));
}

// An input the fuzzing found: a record that reads writes bytes that read
// back and write again to the same bytes. It holds a nested record without
// class name whose entries are all dropped, which wrote its version ("DC")
// the first time and none the second.
TEST(SuperData, FuzzRegressionWritesTheSameBytesTwice)
{
    std::ifstream file(std::string(VESTORA_TEST_DATA_DIR "/superdata/fuzz/regression-1.bin"), std::ios::binary);
    // The extra brackets around the first iterator keep the compiler from taking this line for the
    // declaration of a function.
    const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty string, so this stops the test before an empty
    // input is read.
    ASSERT_EQ(input.size(), 9601u);
    TMemoryStream in;
    in.WriteBuffer(input.data(), static_cast<int>(input.size()));
    std::unique_ptr<TKaDataClassObject> record = ReadSuperData(&in);
    TMemoryStream once;
    record->Write(&once);
    std::unique_ptr<TKaDataClassObject> back = ReadSuperData(&once);
    TMemoryStream twice;
    back->Write(&twice);
    // The first output is compared with the second, not with the input: reading may drop entries,
    // so the input need not come back byte for byte.
    EXPECT_EQ(std::string(twice.Bytes().begin(), twice.Bytes().end()),
              std::string(once.Bytes().begin(), once.Bytes().end()));
    // The record as first read must also be good enough to build an estimate from.
    EXPECT_NE(BuildImportedEstimate(record.get()), nullptr);
}

}  // namespace
