// The copy of the title deeds into the estimate's land list, other
// structures and units tables.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "Kalix/core/Kalist.h"
#include "QZTestSupport.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZLVCopy.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "platform/lexicon/FixedLexikon.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {
class QZLVCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        review = qztest::NewEstimate();
        deed = review->AddPart()->GetData();
        deed->SetString("Název", "77");
        deed->SetDword("KU", 727181);
        deed->SetString("KU TXT", "Nusle");
    }
    TKaDataObject* Add(const char* list, TKaDataClass* cls, std::uint32_t index)
    {
        auto* e = new TKaDataClassObject(cls);
        e->SetDword("Index", index);
        e->SetBool("IsUsed", true);
        deed->GetList(list)->Insert(e);
        return e;
    }
    TKaDataObject* Data() { return review->GetReviewData(); }
    TKaList* Land() { return Data()->GetList("Ocenění pozemku.Pozemky"); }
    TKaList* Others() { return Data()->GetList("Ocenění pozemku.Příslušenství"); }
    static TKaDataObject* At(TKaList* l, unsigned short i) { return dynamic_cast<TKaDataObject*>(l->GetItem(i)); }

    std::unique_ptr<TKaReview> review;
    TKaDataObject* deed = nullptr;
};

TEST_F(QZLVCopy, LandListKeepsTypedPricesAndSumsTheAreas)
{
    TKaDataObject* a = Add("Pozemky", &DC_LV_POZEMEK, 1);
    a->SetString("PCKmen", "120");
    a->SetString("PCPoddeleni", "4");
    a->SetString("DruhPozemku", "zahrada");
    a->SetDword("Vymera", 500);
    TKaDataObject* b = Add("Pozemky", &DC_LV_POZEMEK, 2);
    b->SetDword("Vymera", NaN_DWORD);
    Add("Pozemky", &DC_LV_POZEMEK, 3)->SetBool("IsUsed", false);

    RebuildLandValuationFromLV(review.get());
    ASSERT_EQ(Land()->GetSize(), 2);
    EXPECT_EQ(Raw(At(Land(), 0)->GetString("Parcelní číslo.Kmen")), "120");
    EXPECT_EQ(Raw(At(Land(), 0)->GetString("Parcelní číslo.PozDíl")), "4");
    EXPECT_EQ(Raw(At(Land(), 0)->GetString("Název")), "zahrada");
    EXPECT_EQ(Raw(At(Land(), 0)->GetString("Název kú")), "Nusle");
    EXPECT_EQ(At(Land(), 0)->GetDword("Katastrální území"), 727181u);
    EXPECT_EQ(At(Land(), 1)->GetDouble("Rozloha"), 0.0) << "no area";
    EXPECT_EQ(Data()->GetDouble("Ocenění pozemku.Výměra celkem"), 500.0);

    At(Land(), 0)->SetDouble("Jednotková cena", 1250.0);
    At(Land(), 0)->SetString("Název", "typed over");
    RebuildLandValuationFromLV(review.get());
    EXPECT_EQ(At(Land(), 0)->GetDouble("Jednotková cena"), 1250.0);
    EXPECT_EQ(Raw(At(Land(), 0)->GetString("Název")), "zahrada") << "the rest comes from the deed again";

    a->SetBool("IsUsed", false);
    RebuildLandValuationFromLV(review.get());
    a->SetBool("IsUsed", true);
    RebuildLandValuationFromLV(review.get());
    EXPECT_TRUE(std::isnan(At(Land(), 0)->GetDouble("Jednotková cena"))) << "its price went with it";
}

// A deed whose area was chosen without its name (as the title page's town
// did) still names the area in its land rows: the lexicon names the code.
TEST_F(QZLVCopy, LandRowsNameTheAreaTheDeedLeftUnnamed)
{
    auto lexicon = std::make_shared<FixedLexikon>();
    lexicon->NazevKU = "Nusle";
    review->GetLexikon().Bind(lexicon);
    deed->SetString("KU TXT", "");
    deed->SetDword("Kód KU", 727181);
    Add("Pozemky", &DC_LV_POZEMEK, 1)->SetString("PCKmen", "120");
    RebuildLandValuationFromLV(review.get());
    ASSERT_EQ(Land()->GetSize(), 1);
    EXPECT_EQ(Raw(At(Land(), 0)->GetString("Název kú")), "Nusle");
    EXPECT_EQ(lexicon->SelectedCode, 727181u);
    // A named deed keeps its own name.
    deed->SetString("KU TXT", "Vinohrady");
    RebuildLandValuationFromLV(review.get());
    EXPECT_EQ(Raw(At(Land(), 0)->GetString("Název kú")), "Vinohrady");
}

TEST_F(QZLVCopy, OtherStructuresKeepHandMadeEntriesLast)
{
    Data()->SetWord("Typ nemovitosti", 101);  // a flat: the unit's building is no other structure
    TKaDataObject* house = Add("Stavby", &DC_LV_STAVBA, 1);
    house->SetString("CastObce", "Nusle");
    house->SetDword("TypStavbyCode", 2);
    house->SetString("CP", "15");
    TKaDataObject* garage = Add("Stavby", &DC_LV_STAVBA, 2);
    garage->SetString("CastObce", "Nusle");
    garage->SetDword("TypStavbyCode", 0);
    deed->SetString("LVStavba", "78");
    TKaDataObject* unit = Add("Jednotky", &DC_LV_JEDNOTKA, 5);
    unit->SetDword("StavbaIdx", 1);
    unit->SetString("CisloStavby", "15");
    unit->SetString("CisloJednotky", "3");
    TKaDataObject* parcel = Add("Pozemky", &DC_LV_POZEMEK, 9);
    parcel->SetString("PCKmen", "120");
    LinkParcelToBuilding(review.get(), 2, 9, false);

    auto* hand = TKaDataClassObject::CreateDCO(&DC_QZ_PRISLUSENSTVI_ITEM);
    hand->SetBool("IsKN", false);
    hand->SetString("Název", "plot");
    Others()->Insert(hand);

    for (int run = 0; run < 2; ++run) {
        RebuildObjectsFromLV(review.get());
        ASSERT_EQ(Others()->GetSize(), 3) << "run " << run;
        EXPECT_EQ(At(Others(), 0)->GetDword("Index"), 5u);
        EXPECT_EQ(At(Others(), 0)->GetDword("DruhOstatniStavby"), 3u);
        EXPECT_EQ(Raw(At(Others(), 0)->GetString("Identifikace")), "LV 78, Nusle, jednotka 15/3");
        EXPECT_EQ(At(Others(), 1)->GetDword("Index"), 2u);
        EXPECT_EQ(At(Others(), 1)->GetDword("DruhOstatniStavby"), 1u);
        EXPECT_EQ(Raw(At(Others(), 1)->GetString("Identifikace")), "LV 78, Nusle, bez čísla");
        EXPECT_EQ(Raw(At(Others(), 1)->GetString("Parcelní číslo")), "120");
        EXPECT_EQ(Raw(At(Others(), 2)->GetString("Název")), "plot");
        At(Others(), 1)->SetBool("IsUsed", false);
    }
    EXPECT_FALSE(At(Others(), 1)->GetBool("IsUsed")) << "a cleared mark stays cleared";
}

// A deed unit or building among the other structures is named by what is
// known of it: a deed without its number, a unit without its building's
// part or numbers leave no empty piece ("LV , , jednotka /3"), and a unit
// of which nothing is known is named by nothing.
TEST_F(QZLVCopy, AnOtherStructureIsNamedByWhatIsKnownOfIt)
{
    Data()->SetWord("Typ nemovitosti", 101);
    struct Case {
        const char* deed;
        const char* part;
        const char* building;
        const char* unit;
        const char* expected;
    } cases[] = {
        {"78", "Nusle", "15", "3", "LV 78, Nusle, jednotka 15/3"},
        {"", "", "", "3", "jednotka 3"},
        {"", "Nusle", "15", "", "Nusle, jednotka 15"},
        {"78", "", "", "", "LV 78"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        deed->GetList("Jednotky")->Clear(true);
        deed->SetString("LVStavba", c.deed);
        TKaDataObject* unit = Add("Jednotky", &DC_LV_JEDNOTKA, 5);
        unit->SetString("CastObce", c.part);
        unit->SetString("CisloStavby", c.building);
        unit->SetString("CisloJednotky", c.unit);
        RebuildObjectsFromLV(review.get());
        ASSERT_EQ(Others()->GetSize(), 1) << c.expected;
        EXPECT_EQ(Raw(At(Others(), 0)->GetString("Identifikace")), c.expected);
    }
}

// Before the cost page has made the main object, the deed building it will
// value (the verified or hand-entered used one) is the valued building, not
// an other structure; a used building that is neither stays one.
TEST_F(QZLVCopy, TheHouseIsNoOtherStructureBeforeTheCostPageExists)
{
    Data()->SetWord("Typ nemovitosti", 11);
    ASSERT_EQ(review->FindObjectMethodData("SG_OBJEKTY", false), nullptr);
    TKaDataObject* house = Add("Stavby", &DC_LV_STAVBA, 1);
    house->SetString("CastObce", "Nusle");
    house->SetDword("TypStavbyCode", 2);
    house->SetString("CP", "15");
    house->SetBool("IsValidated", true);
    TKaDataObject* shed = Add("Stavby", &DC_LV_STAVBA, 2);
    shed->SetString("CastObce", "Nusle");
    shed->SetDword("TypStavbyCode", 0);

    RebuildAllFromLV(review.get());
    ASSERT_EQ(Others()->GetSize(), 1);
    EXPECT_EQ(At(Others(), 0)->GetDword("StavbaIdx"), 2u);
    EXPECT_EQ(Raw(At(Others(), 0)->GetString("Identifikace")), "LV 77, Nusle, bez čísla");

    // Entered by hand, the house counts the same.
    house->SetBool("IsValidated", false);
    house->SetBool("IsManual", true);
    RebuildObjectsFromLV(review.get());
    ASSERT_EQ(Others()->GetSize(), 1);
    EXPECT_EQ(At(Others(), 0)->GetDword("StavbaIdx"), 2u);
}

TEST_F(QZLVCopy, UnitTablesOnlyWhenTheOverviewIsOn)
{
    Data()->SetWord("Typ nemovitosti", 102);
    TKaDataObject* unit = Add("Jednotky", &DC_LV_JEDNOTKA, 5);
    unit->SetString("CisloStavby", "15");
    unit->SetString("CisloJednotky", "3");
    auto* stale = TKaDataClassObject::CreateDCO(&DC_QZ_JEDNOTKY_ITEM);
    Data()->GetList("Tabulka jednotek.Jednotky")->Insert(stale);
    auto* future = TKaDataClassObject::CreateDCO(&DC_QZ_JEDNOTKY_ITEM);
    future->SetString("Číslo", "by hand");
    Data()->GetList("Tabulka jednotek.Jednotky B")->Insert(future);

    RebuildUnitTableFromLV(review.get());
    EXPECT_EQ(Data()->GetList("Tabulka jednotek.Jednotky")->GetSize(), 0);
    ASSERT_EQ(Data()->GetList("Tabulka jednotek.Jednotky B")->GetSize(), 1);
    EXPECT_EQ(Raw(At(Data()->GetList("Tabulka jednotek.Jednotky B"), 0)->GetString("Číslo")), "by hand");

    Data()->SetBool("Is Přehled jednotek", true);
    RebuildUnitTableFromLV(review.get());
    ASSERT_EQ(Data()->GetList("Tabulka jednotek.Jednotky")->GetSize(), 1);
    EXPECT_EQ(Raw(At(Data()->GetList("Tabulka jednotek.Jednotky"), 0)->GetString("Číslo")), "15/3");
    EXPECT_EQ(Raw(At(Data()->GetList("Tabulka jednotek.Jednotky B"), 0)->GetString("Číslo")), "15/3");
}

// Three deeds counted together, their parcels linked to buildings on other
// deeds, a parcel whose first link names a building no deed holds, an unused
// building: the copy of every item as the deeds and links give it.
class QZLVCopyOfSeveralDeeds : public QZLVCopy {
protected:
    void SetUp() override
    {
        QZLVCopy::SetUp();
        Data()->SetByte("Multi LV", 1);
        deed->SetString("Název", "10");
        b1 = Add("Stavby", &DC_LV_STAVBA, 1);
        b1->SetString("CastObce", "Nusle");
        b1->SetDword("TypStavbyCode", 2);
        b1->SetString("CP", "15");
        TKaDataObject* b2 = Add("Stavby", &DC_LV_STAVBA, 2);
        b2->SetString("CastObce", "Nusle");
        b2->SetDword("TypStavbyCode", 0);
        Parcel(11, "12", "", 300);
        Parcel(12, "13", "2", 200);
        Unit(21, 1, "1")->SetBool("IsManual", true);
        Unit(22, 1, "2");

        deed = review->AddPart()->GetData();
        deed->SetString("Název", "20");
        deed->SetDword("KU", 727182);
        deed->SetString("KU TXT", "Michle");
        b3 = Add("Stavby", &DC_LV_STAVBA, 3);
        b3->SetString("CastObce", "Michle");
        b3->SetDword("TypStavbyCode", 1);
        b3->SetString("CP", "7");
        Parcel(13, "40", "", 500);
        Parcel(14, "41", "", 50);
        TKaDataObject* u23 = Add("Jednotky", &DC_LV_JEDNOTKA, 23);
        u23->SetDword("StavbaIdx", 3);
        u23->SetBool("IsStavbaRozestav", true);
        u23->SetString("PomocnaIdent", "rozestavěná 1");

        deed = review->AddPart()->GetData();
        deed->SetString("Název", "30");
        deed->SetDword("KU", 727183);
        deed->SetString("KU TXT", "Krč");
        TKaDataObject* b4 = Add("Stavby", &DC_LV_STAVBA, 4);
        b4->SetString("CastObce", "Krč");
        b4->SetBool("IsUsed", false);
        Parcel(15, "77", "", 10);

        for (auto [building, parcel] : {std::pair{1u, 11u}, {9u, 12u}, {1u, 12u}, {3u, 13u}, {1u, 13u}, {2u, 14u},
                                        {4u, 15u}}) {
            auto* link = new TKaDataClassObject(&DC_QZ_LV_VAZBA);
            link->SetDword("IdxStavba", building);
            link->SetDword("IdxParcela", parcel);
            Data()->GetList("Vazby")->Insert(link);
        }
    }
    void Parcel(std::uint32_t index, const char* stem, const char* sub, std::uint32_t area)
    {
        TKaDataObject* p = Add("Pozemky", &DC_LV_POZEMEK, index);
        p->SetString("PCKmen", stem);
        p->SetString("PCPoddeleni", sub);
        p->SetDword("Vymera", area);
    }
    TKaDataObject* Unit(std::uint32_t index, std::uint32_t building, const char* number)
    {
        TKaDataObject* u = Add("Jednotky", &DC_LV_JEDNOTKA, index);
        u->SetDword("StavbaIdx", building);
        u->SetString("CisloStavby", "15");
        u->SetString("CisloJednotky", number);
        return u;
    }
    struct Other {
        std::uint32_t index, building, kind;
        const char* ident;
        const char* parcels;
    };
    void ExpectOthers(const std::vector<Other>& expected)
    {
        ASSERT_EQ(Others()->GetSize(), expected.size());
        for (unsigned short i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(At(Others(), i)->GetDword("Index"), expected[i].index);
            EXPECT_EQ(At(Others(), i)->GetDword("StavbaIdx"), expected[i].building);
            EXPECT_EQ(At(Others(), i)->GetDword("DruhOstatniStavby"), expected[i].kind);
            EXPECT_EQ(Raw(At(Others(), i)->GetString("Identifikace")), expected[i].ident);
            EXPECT_EQ(Raw(At(Others(), i)->GetString("Parcelní číslo")), expected[i].parcels);
        }
    }

    TKaDataObject* b1 = nullptr;
    TKaDataObject* b3 = nullptr;
};

// A set of flats: the units other than the valued one (the last ready one,
// the unit under construction on the second deed) are other structures, a
// building with a unit is none.
TEST_F(QZLVCopyOfSeveralDeeds, UnitsAndBuildingsOfAFlat)
{
    Data()->SetWord("Typ nemovitosti", 101);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        RebuildAllFromLV(review.get());
        ExpectOthers({{21, 1, 3, "LV 10, Nusle, jednotka 15/1", "12, 13/2"},
                      {22, 1, 3, "LV 10, Nusle, jednotka 15/2", "12, 13/2"},
                      {2, 2, 1, "LV 10, Nusle, bez čísla", "41"}});
    }
    EXPECT_EQ(Raw(LVParcelNumbersOfBuilding(review.get(), 1)), "12, 13/2");
    EXPECT_EQ(Raw(LVParcelNumbersOfBuilding(review.get(), 3)), "40");
    EXPECT_EQ(Raw(LVParcelNumbersOfBuilding(review.get(), 4)), "77") << "an unused building still has its parcel";
    EXPECT_EQ(Raw(LVParcelNumbersOfBuilding(review.get(), 9)), "") << "no deed holds building 9";

    // The land rows: every used parcel in deed order with its deed's area.
    struct Row {
        std::uint32_t index;
        const char* stem;
        const char* sub;
        double area;
        std::uint32_t ku;
        const char* kuName;
    };
    const Row rows[] = {{11, "12", "", 300, 727181, "Nusle"},  {12, "13", "2", 200, 727181, "Nusle"},
                        {13, "40", "", 500, 727182, "Michle"}, {14, "41", "", 50, 727182, "Michle"},
                        {15, "77", "", 10, 727183, "Krč"}};
    ASSERT_EQ(Land()->GetSize(), 5);
    for (unsigned short i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(Land(), i)->GetDword("Index"), rows[i].index);
        EXPECT_EQ(Raw(At(Land(), i)->GetString("Parcelní číslo.Kmen")), rows[i].stem);
        EXPECT_EQ(Raw(At(Land(), i)->GetString("Parcelní číslo.PozDíl")), rows[i].sub);
        EXPECT_EQ(At(Land(), i)->GetDouble("Rozloha"), rows[i].area);
        EXPECT_EQ(At(Land(), i)->GetDword("Katastrální území"), rows[i].ku);
        EXPECT_EQ(Raw(At(Land(), i)->GetString("Název kú")), rows[i].kuName);
        EXPECT_EQ(At(Land(), i)->GetDword("Podil 1"), 1u);
        EXPECT_EQ(At(Land(), i)->GetDword("Podil 2"), 1u);
    }
    EXPECT_EQ(Data()->GetDouble("Ocenění pozemku.Výměra celkem"), 1060.0);
}

// A house: the valued building (the last one entered by hand, on the second
// deed) is no other structure; the others are, each with the parcels linked
// to it over every deed, and the structures a valuer added stay last.
TEST_F(QZLVCopyOfSeveralDeeds, BuildingsOfAHouse)
{
    Data()->SetWord("Typ nemovitosti", 11);
    b3->SetBool("IsManual", true);
    auto* hand = TKaDataClassObject::CreateDCO(&DC_QZ_PRISLUSENSTVI_ITEM);
    hand->SetBool("IsKN", false);
    hand->SetString("Název", "plot");
    Others()->Insert(hand);
    RebuildObjectsFromLV(review.get());
    ASSERT_EQ(Others()->GetSize(), 3);
    EXPECT_EQ(Raw(At(Others(), 2)->GetString("Název")), "plot");
    Others()->Remove(hand);
    ExpectOthers({{1, 1, 1, "LV 10, Nusle, č.p. 15", "12, 13/2"}, {2, 2, 1, "LV 10, Nusle, bez čísla", "41"}});

    // The valued building made manual no more: the first deed's building 1
    // is not ready either, so none is valued and building 3 joins them.
    b3->SetBool("IsManual", false);
    RebuildObjectsFromLV(review.get());
    ExpectOthers({{1, 1, 1, "LV 10, Nusle, č.p. 15", "12, 13/2"},
                  {2, 2, 1, "LV 10, Nusle, bez čísla", "41"},
                  {3, 3, 1, "LV 20, Michle, č.e. 7", "40"}});
}

}  // namespace
