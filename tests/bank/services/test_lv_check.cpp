// The whole-deed check of the title deeds: duplicates, share sums, the LV
// numbers the cadastre gives against those entered, the owners a deed needs,
// the cadastre registration of a deed and the units a unit valuation needs.
// Items are entered by hand or already verified, so no cadastre is asked.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZVazby.h"
#include "bank/services/QZLVCheck.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {
// A review under construction: deeds and their items.
class Deeds {
public:
    // Each Deeds owns a fresh review, so a case starts without deeds and nothing carries over from
    // one case to the next.
    Deeds() : review(std::make_unique<TKaReview>(GetReviewTypeQuorvia())) {}

    // Returns the object itself, so that it chains with Units, as in d.Units().Multi(). Without
    // this flag a repeated deed number brings no message, as one of the cases shows.
    Deeds& Multi()
    {
        Data()->SetByte("Multi LV", 1);
        return *this;
    }
    // A unit valuation (a flat).
    Deeds& Units()
    {
        Data()->SetWord("Typ nemovitosti", 101);
        return *this;
    }
    TKaDataObject* Data() { return review->GetReviewData(); }

    // Adds a part to the review and returns its data, to which the other builders attach items. An
    // empty number is allowed and stands for a deed without one. The area matters to the parcel
    // cases: the same parcel number in another area is no duplicate.
    TKaDataObject* Deed(const char* number, std::uint32_t area = 727181)
    {
        TKaDataObject* d = review->AddPart()->GetData();
        d->SetString("Název", number);
        d->SetDword("KU", area);
        d->SetDword("Kód KU", area);
        return d;
    }
    // The defaults describe a sole owner holding 1/1, which fills the deed exactly. A case with
    // several owners on one deed has to pass shares itself, or their sum would exceed 1/1 and add
    // a message the case is not about. The second identifier, ico2, is for joint property.
    TKaDataObject* Owner(TKaDataObject* deed, const char* ico, std::uint32_t type = 1, std::uint32_t p1 = 1,
                         std::uint32_t p2 = 1, const char* ico2 = "")
    {
        TKaDataObject* o = Add(deed, "Vlastnici", &DC_LV_VLASTNIK);
        o->SetBool("IsManual", true);
        o->SetString("Vlastnik.ICO", ico);
        o->SetString("Vlastnik 2.ICO", ico2);
        o->SetDword("TypVlastnictviCode", type);
        o->SetDword("Podil 1", p1);
        o->SetDword("Podil 2", p2);
        return o;
    }
    // A building entered by hand, registered in the cadastre and used,
    // standing on a parcel entered by hand.
    TKaDataObject* Building(TKaDataObject* deed, const char* number, std::uint32_t part = 400441)
    {
        TKaDataObject* b = Add(deed, "Stavby", &DC_LV_STAVBA);
        // The index is what links and units refer to, so it has to be set before the parcel is
        // linked or a unit is added to this building.
        b->SetDword("Index", ++lastIndex);
        // The value 1 makes the item count as registered in the cadastre. Cases that need an item
        // outside it set 0 on the returned object afterwards.
        b->SetByte("IsPomocnaIdent", 1);
        b->SetBool("IsManual", true);
        b->SetBool("IsUsed", true);
        b->SetDword("TypStavbyCode", 2);
        b->SetDword("CastObceCode", part);
        b->SetString("CP", number);
        // The parcel number is built from the building's index before Parcel advances the counter.
        // The first building gets index 1 and parcel "st. 1" with index 2, the next building index
        // 3 and parcel "st. 3". The numbers therefore differ within a review, and these helper
        // parcels cause no duplicate parcel message.
        TKaDataObject* p = Parcel(deed, (std::string("st. ") + std::to_string(lastIndex)).c_str());
        LinkParcelToBuilding(review.get(), b->GetDword("Index"), p->GetDword("Index"), false);
        return b;
    }
    TKaDataObject* Parcel(TKaDataObject* deed, const char* number)
    {
        TKaDataObject* p = Add(deed, "Pozemky", &DC_LV_POZEMEK);
        p->SetDword("Index", ++lastIndex);
        p->SetByte("IsPomocnaIdent", 1);
        p->SetBool("IsManual", true);
        p->SetBool("IsUsed", true);
        p->SetDword("TypParcelyCode", 0);
        p->SetDword("CislovaniCode", 0);
        p->SetString("PCKmen", number);
        return p;
    }
    // A unit entered by hand in a building, with its common-part share.
    TKaDataObject* Unit(TKaDataObject* deed, TKaDataObject* building, const char* number, std::uint32_t s1,
                        std::uint32_t s2)
    {
        TKaDataObject* u = Add(deed, "Jednotky", &DC_LV_JEDNOTKA);
        u->SetDword("Index", ++lastIndex);
        u->SetByte("IsPomocnaIdent", 1);
        u->SetBool("IsManual", true);
        u->SetBool("IsUsed", true);
        // The building is referred to by index, not by deed, so a unit on one deed can belong to a
        // building on another. A null building is stored as NaN_DWORD, meaning that no building is
        // given.
        u->SetDword("StavbaIdx", building ? building->GetDword("Index") : NaN_DWORD);
        u->SetString("CisloJednotky", number);
        u->SetDword("SPodil 1", s1);
        u->SetDword("SPodil 2", s2);
        return u;
    }
    // An item the cadastre verified: registered on the LV "lv".
    static TKaDataObject* Verified(TKaDataObject* item, const char* id, const char* lv)
    {
        item->SetBool("IsManual", false);
        item->SetBool("IsValidated", true);
        item->SetString("Id", id);
        item->SetString("IdLV", lv);
        return item;
    }

    // Declared public because the tests pass it to the check. The pointers the builders return
    // lead into this review and are used only while the Deeds object lives.
    std::unique_ptr<TKaReview> review;

private:
    // The object is put into the list while still empty, and the caller fills it through the
    // returned pointer. The list name and the class have to belong together, as in the four
    // builders.
    static TKaDataObject* Add(TKaDataObject* deed, const char* list, TKaDataClass* cls)
    {
        auto* o = new TKaDataClassObject(cls);
        deed->GetList(list)->Insert(o);
        return o;
    }
    // One counter serves buildings, parcels and units on all deeds of the review. It is raised
    // before use, so the first index is 1 and no two items share one.
    std::uint32_t lastIndex = 0;
};

struct CheckCase {
    const char* what;
    std::function<void(Deeds&)> build;
    // The complete expected output in order: a missing, extra or swapped message fails the case.
    std::vector<std::string> messages;
    bool result;
    // Kept apart from result because the two can differ: duplicate owners make the check return
    // false, yet the review is still expected to be marked validated.
    bool reviewValidated;
};

class WholeDeedCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(WholeDeedCheck, GivesTheMessagesOfThePart)
{
    const CheckCase& c = GetParam();
    Deeds deeds;
    c.build(deeds);
    std::vector<TKaString> messages;
    // The check has to run first, since it fills the messages and the review state compared below.
    // The expectations do not stop the test, so one run shows every mismatch of a case.
    EXPECT_EQ(CheckLVDeeds(deeds.review.get(), messages), c.result);
    std::vector<std::string> got;
    for (const TKaString& m : messages)
        got.push_back(Raw(m));
    EXPECT_EQ(got, c.messages);
    EXPECT_EQ(deeds.Data()->GetBool("IsValidated"), c.reviewValidated);
}

// Each row is written to break one rule and satisfy the others, which is why most deeds have an
// owner and a number even where the case is about something else. A changed helper default can
// therefore bring unexpected messages into many rows.
const CheckCase kCases[] = {
    {"two owners of one deed with the same birth number and type",
     [](Deeds& d) {
         TKaDataObject* deed = d.Deed("123");
         d.Owner(deed, "7001011234", 1, 1, 2);
         d.Owner(deed, "7001011234", 1, 1, 2);
         // The share 0/0 keeps the sum at 1/2 + 1/2 = 1, so the duplicate is the only thing left
         // to report.
         d.Owner(deed, "7001011234", 1, 0, 0);  // reported once only
     },
     {"Duplicitní výskyt vlastníků podle RČ/IČO a typu osoby"},
     false,
     true},
    {"the same owner on two deeds, and one birth number of two person types",
     [](Deeds& d) {
         d.Multi();
         d.Owner(d.Deed("123"), "7001011234");
         TKaDataObject* second = d.Deed("456");
         d.Owner(second, "7001011234", 1, 1, 2);
         d.Owner(second, "7001011234", 3, 1, 2);
     },
     {},
     true,
     true},
    {"the second spouse of joint property is an owner of the deed too",
     [](Deeds& d) {
         TKaDataObject* deed = d.Deed("123");
         // The second identifier here equals the first identifier of the next row, and both rows
         // have type 2. That single match makes the duplicate.
         d.Owner(deed, "7001011234", 2, 1, 2, "7552011234");
         d.Owner(deed, "7552011234", 2, 1, 2, "6501011234");
     },
     {"Duplicitní výskyt vlastníků podle RČ/IČO a typu osoby"},
     false,
     true},
    {"owner shares of 1/2 and 1/2 pass, a denominator of 0 adds nothing",
     [](Deeds& d) {
         TKaDataObject* deed = d.Deed("123");
         d.Owner(deed, "1", 1, 1, 2);
         d.Owner(deed, "2", 1, 1, 2);
         // The sum stays at exactly 1/1, which passes; only a larger sum is reported.
         d.Owner(deed, "3", 1, 5, 0);
     },
     {},
     true,
     true},
    {"owner shares of 1/2 and 2/3",
     [](Deeds& d) {
         TKaDataObject* deed = d.Deed("123");
         d.Owner(deed, "1", 1, 1, 2);
         // 1/2 + 2/3 = 7/6, which is over 1/1.
         d.Owner(deed, "2", 1, 2, 3);
     },
     {"123: Součet vlastnických podílů je větší než 1/1."},
     false,
     false},
    {"three buildings of one number on three deeds; buildings without a number are not compared",
     [](Deeds& d) {
         d.Multi();
         for (const char* n : {"1", "2", "3"}) {
             TKaDataObject* deed = d.Deed(n);
             d.Owner(deed, n);
             d.Building(deed, "15");
             // Three buildings with an empty number would match one another if empty numbers were
             // compared.
             d.Building(deed, "");
         }
     },
     {"Duplicitní výskyt budov"},
     false,
     false},
    {"verified buildings of one number and one cadastre identifier on three deeds",
     [](Deeds& d) {
         d.Multi();
         for (const char* n : {"1", "2", "3"}) {
             TKaDataObject* deed = d.Deed(n);
             d.Owner(deed, n);
             // Only the building becomes verified; the parcel that Building created with it stays
             // entered by hand.
             Deeds::Verified(d.Building(deed, "15"), "X", n);
         }
     },
     // The first is counted among the cadastre's items, the second repeats
     // its number, the third (a repeat already reported) is counted again.
     {"Duplicitní výskyt nemovitostí na LV 3", "Duplicitní výskyt budov", "Duplicitní výskyt nemovitostí na LV 3"},
     false,
     false},
    {"buildings of one number in different parts of the municipality",
     [](Deeds& d) {
         d.Multi();
         TKaDataObject* first = d.Deed("1");
         d.Owner(first, "a");
         d.Building(first, "15", 400441);
         TKaDataObject* second = d.Deed("2");
         d.Owner(second, "b");
         d.Building(second, "15", 400442);
     },
     {},
     true,
     true},
    {"one parcel number twice in one cadastral area, once in another",
     [](Deeds& d) {
         d.Multi();
         TKaDataObject* first = d.Deed("1");
         d.Owner(first, "a");
         d.Parcel(first, "120");
         TKaDataObject* second = d.Deed("2");
         d.Owner(second, "b");
         d.Parcel(second, "120");
         TKaDataObject* third = d.Deed("3", 600001);
         d.Owner(third, "c");
         d.Parcel(third, "120");
     },
     {"Duplicitní výskyt parcel"},
     false,
     false},
    {"one deed number twice, reported once however many pairs",
     [](Deeds& d) {
         d.Multi();
         // Three equal numbers form three pairs, but one message is expected. The common owner "a"
         // adds none, because owners are compared within one deed.
         for (int i = 0; i < 3; ++i)
             d.Owner(d.Deed("77"), "a");
     },
     {"Duplicitní výskyt čísel listu vlastnictví"},
     false,
     false},
    {"one deed number twice without several deeds",
     [](Deeds& d) {
         d.Owner(d.Deed("77"), "a");
         d.Deed("77");
     },
     {},
     true,
     true},
    {"a used building needs an owner",
     [](Deeds& d) { d.Building(d.Deed("123"), "15"); },
     {"123: List vlastnictví musí mít uvedeného alespoň jednoho správně vyplněného vlastníka (ověřeného nebo "
      "zadaného v manuálním režimu)."},
     false,
     false},
    {"a deed of registered items needs its number",
     [](Deeds& d) {
         TKaDataObject* deed = d.Deed("");
         d.Owner(deed, "a");
         d.Parcel(deed, "120");
     },
     {"LV bez čísla: Na listu vlastnictví musí být vyplněno číslo LV."},
     false,
     false},
    {"a deed of items outside the cadastre has no number",
     [](Deeds& d) {
         TKaDataObject* deed = d.Deed("123");
         d.Owner(deed, "a");
         d.Parcel(deed, "120")->SetByte("IsPomocnaIdent", 0);
     },
     {"123: Na LV obsahujícím nemovitosti neevidované v KN nemůže být vyplněno číslo LV."},
     false,
     false},
    {"registered items and items outside the cadastre on one deed",
     [](Deeds& d) {
         TKaDataObject* deed = d.Deed("123");
         d.Owner(deed, "a");
         d.Parcel(deed, "120");
         // Only the mixture is expected here; the filled-in deed number is not reported as well,
         // unlike in the case before.
         d.Parcel(deed, "121")->SetByte("IsPomocnaIdent", 0);
     },
     {"123: Na jednom listě vlastnictví nemohou být zároveň uvedeny nemovitosti ověřené v KN a nemovitosti KN "
      "neevidované."},
     false,
     false},
    {"units of one building with 3/5 each on two deeds",
     [](Deeds& d) {
         d.Units().Multi();
         TKaDataObject* first = d.Deed("1");
         d.Owner(first, "a");
         TKaDataObject* house = d.Building(first, "15");
         d.Unit(first, house, "1", 3, 5);
         TKaDataObject* second = d.Deed("2");
         d.Owner(second, "b");
         // The unit refers to the house on the first deed. Each deed alone holds 3/5 and passes,
         // but the building's units add up to 6/5, so the messages carry no deed number.
         d.Unit(second, house, "2", 3, 5);
     },
     // The land shares are "dtto" (the unit's default): 3/5 each too.
     {"Součet spoluvlastnických podílů jednotek na společných částech domu je větší než 1/1.",
      "Součet spoluvlastnických podílů jednotek na pozemcích větší než 1/1."},
     false,
     false},
    {"units of 3/5 and 3/5 on one deed, land shares of 1/5 and \"dtto\" 3/5",
     [](Deeds& d) {
         d.Units();
         TKaDataObject* deed = d.Deed("1");
         d.Owner(deed, "a");
         TKaDataObject* house = d.Building(deed, "15");
         TKaDataObject* first = d.Unit(deed, house, "1", 3, 5);
         first->SetBool("SPodil dtto", false);
         // The land shares add up to 1/5 + 3/5 = 4/5 and pass. The common parts reach 3/5 + 3/5 =
         // 6/5 on a single deed, which brings both the message of the deed and that of the
         // building.
         first->SetDword("SPodil P1", 1);
         first->SetDword("SPodil P2", 5);
         d.Unit(deed, house, "2", 3, 5)->SetBool("SPodil dtto", true);
     },
     {"1: Součet spoluvlastnických podílů jednotek na společných částech a příslušenství je větší než 1/1.",
      "Součet spoluvlastnických podílů jednotek na společných částech domu je větší než 1/1."},
     false,
     false},
    {"one unit twice",
     [](Deeds& d) {
         d.Units().Multi();
         TKaDataObject* first = d.Deed("1");
         d.Owner(first, "a");
         TKaDataObject* house = d.Building(first, "15");
         d.Unit(first, house, "1", 1, 5);
         TKaDataObject* second = d.Deed("2");
         d.Owner(second, "b");
         // The shares add up to only 2/5, so the repeated unit number in the same house is all
         // there is to report.
         d.Unit(second, house, "1", 1, 5);
     },
     {"Duplicitní výskyt jednotek"},
     false,
     false},
    {"a unit valuation without a unit that counts",
     [](Deeds& d) {
         d.Units();
         TKaDataObject* deed = d.Deed("");
         d.Owner(deed, "a");
         TKaDataObject* unit = d.Unit(deed, nullptr, "1", 1, 5);
         unit->SetByte("IsPomocnaIdent", 0);
         // The unit is now neither entered by hand nor marked as validated, so it does not count
         // as correctly filled in.
         unit->SetBool("IsManual", false);
     },
     {"Musí být správně vyplněna alespoň jedna jednotka"},
     false,
     false},
    {"a unit of a building outside the cadastre must be outside too",
     [](Deeds& d) {
         d.Units();
         TKaDataObject* deed = d.Deed("1");
         d.Owner(deed, "a");
         TKaDataObject* house = d.Building(deed, "15");
         // Only the house is moved outside; its parcel and the unit stay registered. Hence two
         // messages: one for the unit against its building, one for the mixture on the deed.
         house->SetByte("IsPomocnaIdent", 0);
         d.Unit(deed, house, "1", 1, 5);
     },
     {"1: Pokud je budova ve které se jednotka nachází v režimu pomocné identifikace musí být jednotka také v "
      "režimu pomocné identifikace.",
      "1: Na jednom listě vlastnictví nemohou být zároveň uvedeny nemovitosti ověřené v KN a nemovitosti KN "
      "neevidované."},
     false,
     false},
};

INSTANTIATE_TEST_SUITE_P(Rules, WholeDeedCheck, ::testing::ValuesIn(kCases));

// The LV numbers of a single-deed unit valuation: what the cadastre gives
// for buildings, parcels and units against the numbers entered.
struct LVCase {
    // The first three fields are the LVs the cadastre gives, the next two the numbers entered.
    // Units have no entered field of their own: the deed number, "7" in the test, stands for them.
    // A pair of sections is reported when its cadastre LVs are equal but its entered numbers
    // differ, or the other way round.
    const char* buildingLV;
    const char* parcelLV;
    const char* unitLV;
    const char* enteredBuildings;  // "LVStavba"
    const char* enteredParcels;    // "LVPozemek"
    std::vector<std::string> messages;
};

class LVNumbers : public ::testing::TestWithParam<LVCase> {};

TEST_P(LVNumbers, AgainstTheNumbersEntered)
{
    const LVCase& c = GetParam();
    Deeds d;
    d.Units();
    TKaDataObject* deed = d.Deed("7");
    deed->SetString("LVStavba", c.enteredBuildings);
    deed->SetString("LVPozemek", c.enteredParcels);
    d.Owner(deed, "a");
    TKaDataObject* house = Deeds::Verified(d.Building(deed, "15"), "S1", c.buildingLV);
    // Building created this parcel, and it is the only one on the deed, so it is item 0 of the
    // list.
    TKaDataObject* parcel = Deeds::Verified(dynamic_cast<TKaDataObject*>(deed->GetList("Pozemky")->GetItem(0)),
                                            "P1", c.parcelLV);
    // Has to equal the identifier given to the house above, as it ties the verified parcel to that
    // building; the unit below is tied in the same way.
    parcel->SetString("IdStavba", "S1");
    TKaDataObject* unit = Deeds::Verified(d.Unit(deed, house, "1", 1, 5), "J1", c.unitLV);
    unit->SetString("IdStavba", "S1");
    std::vector<TKaString> messages;
    CheckLVDeeds(d.review.get(), messages);
    std::vector<std::string> got;
    for (const TKaString& m : messages)
        got.push_back(Raw(m));
    EXPECT_EQ(got, c.messages);
    // Besides giving messages, the check writes the cadastre LVs it found into the deed, and these
    // are compared with the input of the case.
    EXPECT_EQ(Raw(deed->GetString("IdLVStavba")), c.buildingLV);
    EXPECT_EQ(Raw(deed->GetString("IdLVPozemek")), c.parcelLV);
    EXPECT_EQ(Raw(deed->GetString("IdKN")), c.unitLV) << "the units' LV comes last";
    EXPECT_EQ(unit->GetDword("StavbaIdx"), house->GetDword("Index"));
}

// Has to stand before the table, which uses it while being initialized; objects at this level are
// initialized in the order of their definition.
const std::string kPrefix = "7: Chybně zadány čísla LV, nemovitosti zadané v sekci ";

// In the last row, buildings and units are on L1 and L3 but both entered as 7, so that pair is
// reported. Buildings and parcels (L1 and L2, entered 7 and 6) and units and parcels (L3 and L2,
// entered 7 and 6) differ on both sides and pass. Messages come in the order buildings with
// parcels, units with parcels, buildings with units.
const LVCase kLVCases[] = {
    // Everything on one LV, entered as one: nothing to say.
    {"L1", "L1", "L1", "7", "7", {}},
    // One LV in the cadastre, but the buildings entered apart.
    {"L1",
     "L1",
     "L1",
     "5",
     "7",
     {kPrefix + "Stavby a Pozemky jsou KN evidovány na stejném LV.",
      kPrefix + "Stavby a Jednotky jsou KN evidovány na stejném LV."}},
    // Buildings and parcels on two LVs, entered as one; the units on the
    // parcels' LV, entered apart from it.
    {"L1",
     "L2",
     "L2",
     "6",
     "6",
     {kPrefix + "Stavby a Pozemky jsou KN evidovány na různých LV.",
      kPrefix + "Jednotky a Pozemky jsou KN evidovány na stejném LV."}},
    // The units on an LV of their own, entered as everything else.
    {"L1",
     "L1",
     "L3",
     "7",
     "7",
     {kPrefix + "Jednotky a Pozemky jsou KN evidovány na různých LV.",
      kPrefix + "Stavby a Jednotky jsou KN evidovány na různých LV."}},
    // Three LVs, the buildings entered as the units.
    {"L1", "L2", "L3", "7", "6", {kPrefix + "Stavby a Jednotky jsou KN evidovány na různých LV."}},
};

INSTANTIATE_TEST_SUITE_P(SingleDeedUnit, LVNumbers, ::testing::ValuesIn(kLVCases));

}  // namespace
