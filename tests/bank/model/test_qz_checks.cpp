// The consistency check of a bank estimate and the identification checks of
// its XML submission, on estimates built in the test.
#include <cstdint>
#include <cstring>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaconsistlist.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZConsistencyCheck.h"
#include "bank/model/QZUnitTables.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZIdentificationCheck.h"
#include "model/ReviewTypeQuorvia.h"
#include "test_vecna_fixture.h"

namespace {

using vecnatest::AddFloor;
using vecnatest::AddObject;
using vecnatest::AddRow;
using vestora_test::Raw;
using vecnatest::SetFormula;
using vecnatest::VecnaEstimate;

// Copies the message texts in list order, so that a test can compare a whole list at once and a
// failure prints the findings themselves.
std::vector<std::string> Messages(const TKaConsistList& list)
{
    std::vector<std::string> m;
    for (const TKaConsistItem& i : list.Items)
        m.push_back(Raw(i.Message));
    return m;
}

// Counts findings, not occurrences: a message that holds the part twice still adds one, since each
// comparison yields 0 or 1. The match is case-sensitive.
int CountWith(const TKaConsistList& list, const std::string& part)
{
    int n = 0;
    for (const TKaConsistItem& i : list.Items)
        n += Raw(i.Message).find(part) != std::string::npos;
    return n;
}

// Returns the first finding whose message contains the part, or null. The pointer leads into
// list.Items, so the list must outlive it: tests that read the finding keep the list in a
// variable, and those that pass Check() directly only compare the result with null.
const TKaConsistItem* Find(const TKaConsistList& list, const std::string& part)
{
    for (const TKaConsistItem& i : list.Items)
        if (Raw(i.Message).find(part) != std::string::npos)
            return &i;
    return nullptr;
}

// The key a room list stores for a room kind (its type number).
unsigned char RoomKind(const char* code)
{
    static const struct {
        const char* code;
        unsigned char key;
    } keys[] = {{"OBYT", 4}, {"SCHODISTE", 6}, {"SCHOD_OTEV", 7}, {"BALKON", 1}, {"NSCHODISTE", 19}, {"NSCHOD_OTE", 20}};
    for (const auto& k : keys)
        if (std::strcmp(k.code, code) == 0)
            return k.key;
    // Fails the test without stopping it. The 0 returned is the same value the tests store for a
    // room whose kind is not filled in, so an unknown code must not pass unnoticed.
    ADD_FAILURE() << code;
    return 0;
}

// Appends a room to the named list of a floor or a unit. The area is a formula text, so "3-10"
// stands for -7; a null area leaves the field empty, which the check reports differently from a
// negative one.
TKaDataObject* AddRoom(TKaDataObject* owner, const char* list, unsigned char kind, const char* area = "10")
{
    TKaDataObject* room = AddRow(owner, list, &DC_JEDNOTKA);
    room->SetByte("Typ_vymery", kind);
    if (area)
        SetFormula(room, "Plocha", area);
    return room;
}

// ---------------------------------------------------------------------------
// Consistency

class Consistency : public VecnaEstimate {
protected:
    // Runs the check and requires that it returns 0 and that every finding is a warning. A test
    // that expects an error, such as the one for negative areas, has to call
    // CheckQZReviewConsistency itself, because this helper would fail it.
    TKaConsistList Check()
    {
        TKaConsistList list;
        EXPECT_EQ(CheckQZReviewConsistency(review.get(), list), 0);
        for (const TKaConsistItem& i : list.Items)
            EXPECT_EQ(i.Type, ciWarning) << Raw(i.Message);
        return list;
    }
};

TEST_F(Consistency, TheReviewTypeRunsTheCheck)
{
    // Compares the registered function pointer; the call through the review below then shows that
    // the registration takes effect, as the finding about unverified deeds can be seen in a list
    // filled by review->CheckConsistency.
    EXPECT_EQ(GetReviewTypeQuorvia()->CheckCallback, &CheckQZReviewConsistency);
    TKaConsistList list;
    review->CheckConsistency(list);
    EXPECT_NE(Find(list, "nejsou ověřeny v katastru"), nullptr);
}

TEST_F(Consistency, ANewEstimateListsWhatIsMissing)
{
    // The flood insurance is asked for with types 11 and 101 but not with 131; the other findings
    // are expected for all three types.
    struct Case {
        unsigned short type;
        bool flood;
    } cases[] = {{11, true}, {101, true}, {131, false}};
    for (const Case& c : cases) {
        // Each type starts from an untouched estimate. This replaces the review made by the
        // fixture, so pointers taken from the earlier one must not be used afterwards; the test
        // goes through Estimate(), which is asked again each time.
        review = qztest::NewEstimate();
        Estimate()->SetWord("Typ nemovitosti", c.type);
        TKaConsistList list = Check();
        // Each finding names the page it is on; the deeds' names the button
        // that verifies them and says it is needed after each opening.
        const TKaConsistItem* deeds =
            Find(list, "Nemovitosti uvedené na záložce Identifikace nemovitosti nejsou ověřeny v katastru nemovitostí. "
                       "Ověřte je tlačítkem „Ověřit v katastru nemovitostí“ dole na záložce Identifikace nemovitosti "
                       "(ověření jednotlivých řádků nestačí). Ověření se s odhadem neukládá: po každém otevření "
                       "odhadu je třeba je provést znovu.");
        // An assertion that ends the test, because the next line reads through the pointer.
        ASSERT_NE(deeds, nullptr) << c.type;
        EXPECT_EQ(Raw(deeds->Reference), "LV");
        const TKaConsistItem* name = Find(list, "Na záložce Titulní strana musí být vyplněno jméno objednatele.");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(Raw(name->Reference), "Objednatel.Jmeno");
        EXPECT_NE(Find(list, "Na záložce Titulní strana musí být vyplněno příjmení objednatele."), nullptr);
        EXPECT_EQ(Find(list, "Na záložce Místopis a rizika musí být vyplněna položka Pojištění proti povodni.") !=
                      nullptr,
                  c.flood)
            << c.type;
        // An internal estimate of the bank's methodology needs its workflow,
        // named as its field is captioned.
        EXPECT_NE(Find(list, "Na záložce Titulní strana musí být vyplněna položka Hash Id workflow."), nullptr);
        EXPECT_NE(Find(list, "Na záložce Supervize musí být vyplněno číslo supervize."), nullptr);
    }
    Estimate()->SetString("ID Workflow", TKaString("abc"));
    // The estimate of the last pass, type 131, is still in place. Once both names are filled in,
    // neither of the two findings that mention the client may remain.
    Estimate()->SetString("Objednatel.Jmeno", TKaString("Jan"));
    Estimate()->SetString("Objednatel.Prijmeni", TKaString("Novák"));
    TKaConsistList list = Check();
    EXPECT_EQ(Find(list, "Workflow"), nullptr);
    EXPECT_EQ(Find(list, "objednatele"), nullptr);
}

TEST_F(Consistency, ExternalEstimateNeedsItsBranchOrOrder)
{
    // Makes the estimate external. It then needs a branch, and once "INEX" is set it needs the
    // order identifier; the branch filled in between stays set, so the last finding comes from the
    // flag alone.
    Estimate()->SetByte("Typ odhadu", 1);
    EXPECT_NE(Find(Check(), "Na záložce Titulní strana musí být vyplněna pobočka Quorvia."), nullptr);
    Estimate()->SetBookCode("Pobočka", TKaString("P123"));
    EXPECT_EQ(Find(Check(), "pobočka"), nullptr);
    Estimate()->SetBool("INEX", true);
    EXPECT_NE(Find(Check(), "Na záložce Titulní strana musí být vyplněna položka Identifikátor zakázky."), nullptr);
}

TEST_F(Consistency, RisksNeedTheirReasons)
{
    TKaDataObject* risks = Estimate()->GetDataObject("Místopis a rizika");
    // Three risks are flagged and only the noise gets a reason, so exactly two findings about
    // missing reasons are expected at the end of the test.
    risks->SetDword("Druhy rizik", (1u << 0) | (1u << 5) | (1u << 12));
    TKaRichTextStorage reason;
    reason.SetPlainText(TKaString("hluk z dálnice"));
    risks->SetRichText("Hluk popis", &reason);
    TKaConsistList list = Check();
    const TKaConsistItem* flood =
        Find(list, "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Záplavová oblast.");
    ASSERT_NE(flood, nullptr);
    // The reference names the field of the missing reason, not the field with the risk flags, so
    // that the finding leads to the place to fill in.
    EXPECT_EQ(Raw(flood->Reference), "Záplavová oblast popis");
    EXPECT_EQ(Find(list, "hluku"), nullptr);
    EXPECT_NE(Find(list, "Na záložce Místopis a rizika musí být vyplněno zdůvodnění k riziku Ostatní finanční / "
                         "právní omezení."),
              nullptr);
    EXPECT_EQ(CountWith(list, "zdůvodnění k riziku"), 2);
}

// A building whose wear cannot be worked out: the check asks for it, and the
// reports are refused with the same finding, the building's name and the
// fields of its wear kind that are empty. A wear that is known stops
// nothing.
TEST_F(Consistency, AWearThatCannotBeWorkedOutNamesTheFieldsItNeeds)
{
    // The value of an empty word field, as NaN is for a double. The cases use it for an age or
    // lifetime that was not entered.
    constexpr std::uint16_t none = 0xFFFF;
    const std::string finding = "Na záložce Stavba musí být vyplněny údaje pro výpočet opotřebení.";
    struct Case {
        unsigned char kind;  // "Opotrebeni typ"
        std::uint16_t age, total, remaining;
        double wear;
        const char* name;    // the object's name
        // Only the part after the common finding; the expected refusal is the finding with this
        // text appended. With an empty text the refusal must be empty as a whole, not just lack
        // its detail.
        const char* text;    // what the reports are refused with ("" : nothing)
    } cases[] = {
        {0, none, 100, none, NAN, "Dům č. 12",
         " Opotřebení stavby „Dům č. 12“ nelze určit: na této záložce v části Opotřebení doplňte „Stáří“ (nebo "
         "„Rok výstavby“)."},
        {3, 25, none, none, NAN, "",
         " Opotřebení stavby nelze určit: na této záložce v části Opotřebení doplňte „Celková životnost“ (nebo "
         "„Předpokládaná další životnost“)."},
        {4, none, none, none, NAN, "",
         " Opotřebení stavby nelze určit: na této záložce v části Opotřebení doplňte „Stáří“ (nebo „Rok výstavby“) "
         "a „Celková životnost“ (nebo „Předpokládaná další životnost“)."},
        {5, 25, none, none, NAN, "",
         " Opotřebení stavby nelze určit: na této záložce v části Opotřebení doplňte „Základní životnost stavby“."},
        {1, 25, 100, none, NAN, "",
         " Opotřebení stavby nelze určit: na této záložce v části Opotřebení doplňte „Odhadnuté opotřebení“."},
        {2, none, none, none, NAN, "",
         " Opotřebení stavby nelze určit: na této záložce v části Opotřebení doplňte údaje pro výpočet opotřebení."},
        {0, 25, 100, none, 25.0, "Dům č. 12", ""},
        {1, none, none, none, 30.0, "", ""},
    };
    // Every field that differs between the cases is written in each pass, the name included, so
    // nothing carries over from the previous case. The kind decides which fields are named: kind 3
    // with an age of 25 asks only for the lifetime, while kind 4 with nothing entered asks for
    // both. A known wear, as in the last two cases, is enough even when the ages and lifetimes are
    // empty.
    for (const Case& c : cases) {
        // The cast makes the trace print a number; an unsigned char would be printed as a
        // character.
        SCOPED_TRACE(static_cast<int>(c.kind));
        TKaDataObject* wear = input->GetDataObject("Opotrebeni");
        wear->SetByte("Opotrebeni typ", c.kind);
        wear->SetWord("Stari", c.age);
        wear->SetWord("Celkova zivotnost", c.total);
        wear->SetWord("Dalsi zivotnost", c.remaining);
        wear->SetDouble("Opotrebeni", c.wear);
        object->GetData()->SetString("Name", TKaString(c.name));
        // The same state is judged twice, by the text that refuses the reports and by the
        // consistency check below. Both must agree, or a user could be refused reports for
        // something the check never mentions.
        const std::string refused = Raw(QZUnknownWearText(review.get()));
        EXPECT_EQ(refused, *c.text ? finding + c.text : std::string());
        // The check asks for the wear exactly when the reports are refused.
        EXPECT_EQ(CountWith(Check(), finding), *c.text ? 1 : 0);
    }
}

TEST_F(Consistency, CountableAreaOfAFamilyHouse)
{
    // The limit lies between 0.04 and 0.05 and goes by size: -0.04 counts as no area just as 0.04
    // does, and so does NaN, the empty value.
    struct Case {
        double area;
        bool warns;
    } cases[] = {{0.04, true}, {0.05, false}, {-0.04, true}, {NAN, true}, {120.0, false}};
    for (const Case& c : cases) {
        input->SetDouble("AdditionalQZ.UP celkem", c.area);
        // Kept in a variable because found points into it.
        const TKaConsistList list = Check();
        const TKaConsistItem* found =
            Find(list, "Na záložce Stavba musí být vyplněna započitatelná plocha (výčet místností).");
        EXPECT_EQ(found != nullptr, c.warns) << c.area;
    }
}

TEST_F(Consistency, StaircasesOnSeveralFloorsCountTogether)
{
    const unsigned char stairs = RoomKind("SCHODISTE");
    const unsigned char open = RoomKind("SCHOD_OTEV");
    // Guards against a failed lookup: with key 0 the rooms would count as rooms without a kind,
    // and the staircase findings would be missing for the wrong reason.
    ASSERT_GT(stairs, 0);
    TKaDataObject* ground = AddFloor(input, 1, "100");
    ground->SetString("Nazev", TKaString("1. NP"));
    AddRoom(ground, "Jednotky", stairs);
    AddRoom(ground, "Jednotky", open);
    // The second floor brings the second staircase of each kind. Its rows are a staircase, a room
    // without a kind and an open staircase without an area, so the findings below name rows 2 and
    // 3 of "2. NP"; row numbers start at 1 on each floor.
    TKaDataObject* upper = AddFloor(input, 1, "100");
    upper->SetString("Nazev", TKaString("2. NP"));
    AddRoom(upper, "Jednotky", stairs);
    AddRoom(upper, "Jednotky", 0);
    AddRoom(upper, "Jednotky", RoomKind("SCHOD_OTEV"), nullptr);
    TKaConsistList list = Check();
    // One finding for the kind, with the number of uses summed over the floors, and not one for
    // each floor or each extra row.
    ASSERT_EQ(CountWith(list, "schodiště-samostatné vnitřní uveden"), 1);
    const TKaConsistItem* w = Find(list, "schodiště-samostatné vnitřní uveden");
    EXPECT_EQ(Raw(w->Message), "Na záložce Stavba, v seznamu podlaží může být typ prostoru schodiště-samostatné "
                             "vnitřní uveden maximálně jednou a je použit 2-krát.");
    EXPECT_EQ(Raw(w->Reference), "UP celkem");
    // Two open staircases too (the one without area counts as well).
    EXPECT_EQ(CountWith(list, "otevřené schodiště v místnosti uveden maximálně jednou a je použit 2-krát."), 1);
    EXPECT_NE(Find(list, "Na záložce Stavba, v seznamu podlaží u 2. NP, na řádku 2 ve výčtu místností musí být "
                         "vyplněna položka Typ plochy."),
              nullptr);
    EXPECT_NE(Find(list, "Na záložce Stavba, v seznamu podlaží u 2. NP, na řádku 3 musí být vyplněna položka Plocha."),
              nullptr);
}

TEST_F(Consistency, OneStaircasePerKindIsFine)
{
    // Four different staircase kinds on one floor. The limit of one applies to each kind
    // separately, so together they give no finding.
    TKaDataObject* floor = AddFloor(input, 1, "100");
    for (const char* code : {"SCHODISTE", "SCHOD_OTEV", "NSCHODISTE", "NSCHOD_OTE"})
        AddRoom(floor, "Jednotky", RoomKind(code));
    EXPECT_EQ(CountWith(Check(), "maximálně jednou"), 0);
}

TEST_F(Consistency, AttachmentsAboveFourMegabytes)
{
    // The limit is 4 * 1024 * 1024 = 4,194,304 bytes and is itself still allowed; a single byte
    // more brings the warning.
    struct Case {
        std::uint32_t size;
        bool warns;
    } cases[] = {{4194304u, false}, {4194305u, true}, {0u, false}};
    for (const Case& c : cases) {
        Estimate()->SetDword("Podklady.Podklady size", c.size);
        const TKaConsistList list = Check();
        const TKaConsistItem* w = Find(list, "je zadáno více než 4 MB příloh");
        EXPECT_EQ(w != nullptr, c.warns) << c.size;
        // The reference can only be read when there is a finding; the comparison above already
        // covers the cases without one.
        if (w)
            EXPECT_EQ(Raw(w->Reference), "Podklady");
    }
}

TEST_F(Consistency, UnitChecksAndTheSetOfFlats)
{
    // Types 101 and 111 are checked as units. Types 102 and 117 get neither the unit findings nor
    // the building ones, although the same fields are empty.
    struct Case {
        unsigned short type;
        bool checked;
    } cases[] = {{101, true}, {102, false}, {117, false}, {111, true}};
    for (const Case& c : cases) {
        Estimate()->SetWord("Typ nemovitosti", c.type);
        // Both fields are emptied: NaN for the area and 255, the largest byte, for the floor. A
        // floor of 0 would not do, as it may be a real floor.
        input->SetDouble("Zapocitatelna plocha", NAN);
        input->SetByte("AdditionalQZ.Podlaží", 255);
        TKaConsistList list = Check();
        EXPECT_EQ(Find(list, "Na záložce Jednotka musí být vyplněna započitatelná plocha") != nullptr, c.checked)
            << c.type;
        // The floor of a flat and of a non-residential unit alike.
        const TKaConsistItem* floor = Find(list, "Na záložce Jednotka musí být vyplněno podlaží.");
        EXPECT_EQ(floor != nullptr, c.checked) << c.type;
        if (floor)
            EXPECT_EQ(Raw(floor->Reference), "Podlaží");
        // The building checks are not for units.
        EXPECT_EQ(Find(list, "Na záložce Stavba"), nullptr) << c.type;
    }
}

TEST_F(Consistency, UnitAreaRowsAndReconstruction)
{
    Estimate()->SetWord("Typ nemovitosti", 101);
    // The total area is filled in, so the findings here come from the rows and not from a missing
    // total. The total is still the reference of the row findings, since it is the field the list
    // belongs to.
    input->SetDouble("Zapocitatelna plocha", 50.0);
    // Row 1 has no kind; rows 2 and 3 share one. The first gives the finding about the missing
    // kind, the pair the one about a staircase used twice.
    AddRoom(input, "Jednotky", 0);
    AddRoom(input, "Jednotky", RoomKind("SCHODISTE"));
    AddRoom(input, "Jednotky", RoomKind("SCHODISTE"));
    // With these two values the check asks for both the kind of partial reconstruction and the
    // year of the last one, as two separate findings.
    input->SetDword("AdditionalQZ.Druh rekonstrukce J", 3);
    input->SetDword("AdditionalQZ.Rekonstrukce jednotky", 0);
    TKaConsistList list = Check();
    const TKaConsistItem* kind =
        Find(list, "Na kartě Jednotka v seznamu ploch jednotky musí být na řádku 1 vyplněna položka Typ plochy.");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(Raw(kind->Reference), "Zapocitatelna plocha");
    EXPECT_NE(Find(list, "Na kartě Jednotka, v seznamu podlaží může být typ prostoru schodiště-samostatné vnitřní "
                         "uveden maximálně jednou a je použit 2-krát."),
              nullptr);
    EXPECT_NE(Find(list, "Na záložce Jednotka musí být vyplněn typ dílčí rekonstrukce jednotky."), nullptr);
    EXPECT_NE(Find(list, "Na záložce Jednotka musí být vyplněna v sekci jednotka položka Poslední rekonstrukce v roce."),
              nullptr);
}

// Every finding of a cost page names the page as the side bar shows it:
// "Stavba" or "Jednotka", and with a future state valued the page of each
// state, its caption's line break a blank.
TEST_F(Consistency, CostPageFindingsNameThePageAsTheSideBarShowsIt)
{
    // For a building with a future state, the area and the wear are asked for on both pages,
    // except that type 121 is asked for the wear only. For a unit, the area and the floor are
    // asked for on the page of the existing state alone and the wear on both.
    struct Case {
        unsigned short type;   // "Typ nemovitosti"
        std::uint32_t state;   // "Typ stavby": 4 and 5 value the future state
        std::vector<std::string> findings;  // every finding that names a cost page
    } cases[] = {
        {11, 1,
         {"Na záložce Stavba musí být vyplněna započitatelná plocha (výčet místností).",
          "Na záložce Stavba musí být vyplněny údaje pro výpočet opotřebení."}},
        {11, 4,
         {"Na záložce Stavba - stávající stav musí být vyplněna započitatelná plocha (výčet místností).",
          "Na záložce Stavba - stávající stav musí být vyplněny údaje pro výpočet opotřebení.",
          "Na záložce Stavba - budoucí stav musí být vyplněna započitatelná plocha (výčet místností).",
          "Na záložce Stavba - budoucí stav musí být vyplněny údaje pro výpočet opotřebení."}},
        {121, 5,
         {"Na záložce Stavba - stávající stav musí být vyplněny údaje pro výpočet opotřebení.",
          "Na záložce Stavba - budoucí stav musí být vyplněny údaje pro výpočet opotřebení."}},
        {101, 1,
         {"Na záložce Jednotka musí být vyplněna započitatelná plocha (seznam podlahových ploch jednotky).",
          "Na záložce Jednotka musí být vyplněno podlaží.",
          "Na záložce Jednotka musí být vyplněny údaje pro výpočet opotřebení."}},
        {101, 4,
         {"Na záložce Jednotka - stávající stav musí být vyplněna započitatelná plocha (seznam podlahových ploch "
          "jednotky).",
          "Na záložce Jednotka - stávající stav musí být vyplněno podlaží.",
          "Na záložce Jednotka - stávající stav musí být vyplněny údaje pro výpočet opotřebení.",
          "Na záložce Jednotka - budoucí stav musí být vyplněny údaje pro výpočet opotřebení."}},
        {111, 5,
         {"Na záložce Jednotka - stávající stav musí být vyplněna započitatelná plocha (seznam podlahových ploch "
          "jednotky).",
          "Na záložce Jednotka - stávající stav musí být vyplněno podlaží.",
          "Na záložce Jednotka - stávající stav musí být vyplněny údaje pro výpočet opotřebení.",
          "Na záložce Jednotka - budoucí stav musí být vyplněny údaje pro výpočet opotřebení."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.state));
        // A new review has none of the objects the fixture set up, so each pass adds its own and
        // collects their inputs.
        review = qztest::NewEstimate();
        Estimate()->SetWord("Typ nemovitosti", c.type);
        Estimate()->SetDword("Typ stavby", c.state);
        std::vector<TKaDataObject*> inputs{AddObject(review.get())->GetMethod(0)->GetInputData()};
        // The future state is a second object, kept in "ObjektyQZ". It exists only for states 4
        // and 5, the ones that value it.
        if (c.state == 4 || c.state == 5)
            inputs.push_back(AddObject(review.get(), "ObjektyQZ", true)->GetMethod(0)->GetInputData());
        // All fields that can lead to a finding are emptied in every input, those of buildings and
        // of units alike. Which of them are asked for then depends on the property type and state
        // alone.
        for (TKaDataObject* in : inputs) {
            in->SetDouble("Opotrebeni.Opotrebeni", NAN);
            in->SetDouble("AdditionalQZ.UP celkem", NAN);
            in->SetDouble("Zapocitatelna plocha", NAN);
            in->SetByte("AdditionalQZ.Podlaží", 255);
        }
        // Keeps only the findings that name a cost page, leaving out the general ones about the
        // client or the workflow. The lower-case spellings are searched too, so a page named with
        // the wrong capital shows up as a difference instead of being dropped.
        std::vector<std::string> named;
        for (const std::string& m : Messages(Check()))
            if (m.find("Stavba") != std::string::npos || m.find("Jednotka") != std::string::npos ||
                m.find("stavba") != std::string::npos || m.find("jednotka") != std::string::npos)
                named.push_back(m);
        // Compares the number and the order as well as the words: the existing state comes before
        // the future one, and within a page the area, the floor and then the wear.
        EXPECT_EQ(named, c.findings);
        // The reports are refused with the same words.
        const std::string refused = Raw(QZUnknownWearText(review.get()));
        // Only the findings about wear stop the reports. Each must appear in the refusal, followed
        // by the sentence that starts with a capital "Opotřebení" and names the fields; with two
        // states both pages have to be in the one text.
        for (const std::string& f : c.findings)
            if (f.find("opotřebení") != std::string::npos)
                EXPECT_NE(refused.find(f + " Opotřebení"), std::string::npos) << refused;
    }
}

TEST_F(Consistency, OtherStructuresAndUsualPriceVariants)
{
    TKaDataObject* land = Estimate()->GetDataObject("Ocenění pozemku");
    // Two structures without a description. Only the second, with code 2, needs one, so there must
    // be a single finding and it must name row 2.
    for (std::uint32_t code : {1u, 2u}) {
        TKaDataObject* row = AddRow(land, "Příslušenství", &DC_QZ_PRISLUSENSTVI_ITEM);
        row->SetDword("NázevCode", code);
    }
    TKaDataObject* recap = Estimate()->GetDataObject("Rekapitulace");
    // The variant for the existing state is switched on while its usual price is empty.
    recap->SetBool("Is varianta stávající", true);
    recap->SetDouble("Obvyklá cena stávající", NAN);
    // The cost assessment is switched on but the way the building is carried out is left at 0,
    // which is reported as not filled in.
    recap->SetBool("Posouzení nákladů", true);
    recap->SetByte("Typ provádění stavby", 0);
    TKaConsistList list = Check();
    EXPECT_NE(Find(list, "Na kartě Pozemky v seznamu Ostatních staveb musí být na řádku 2 vyplněna položka Popis."),
              nullptr);
    EXPECT_EQ(CountWith(list, "Ostatních staveb"), 1);
    EXPECT_NE(Find(list, "Na záložce Rekapitulace, obvyklá cena může být varianta obvyklé ceny stávající vyplněna "
                         "pouze"),
              nullptr);
    EXPECT_NE(Find(list, "položka Stavba prováděná."), nullptr);
}

// A negative area is an error wherever it is entered: a parcel, a room of a
// floor, a row of a unit's areas.
TEST_F(Consistency, NegativeAreasAreErrors)
{
    TKaDataObject* land = Estimate()->GetDataObject("Ocenění pozemku");
    // Only the middle parcel is wrong. A rozloha of 0 is not negative, so row 3 must not be
    // reported as an error.
    for (double area : {120.0, -35.0, 0.0}) {
        TKaDataObject* parcel = AddRow(land, "Pozemky", &DC_QZ_POZEMEK);
        parcel->SetDouble("Rozloha", area);
        parcel->SetDouble("Jednotková cena", 1000.0);
    }
    TKaDataObject* floor = AddFloor(input, 1, "100");
    floor->SetString("Nazev", TKaString("1. NP"));
    AddRoom(floor, "Jednotky", RoomKind("SCHODISTE"), "12");
    // The formula comes to -7. The room before it, with 12, shows that only the offending row is
    // named.
    AddRoom(floor, "Jednotky", RoomKind("SCHOD_OTEV"), "3-10");
    TKaConsistList list;
    // Called directly, since the fixture's Check() accepts nothing but warnings.
    CheckQZReviewConsistency(review.get(), list);
    // Only errors are collected, because the estimate also has warnings about fields that are
    // still empty. The building's finding comes before the one about the parcels.
    std::vector<std::pair<std::string, std::string>> errors;
    for (const TKaConsistItem& i : list.Items)
        if (i.Type == ciError)
            errors.emplace_back(Raw(i.Message), Raw(i.Reference));
    EXPECT_EQ(errors, (std::vector<std::pair<std::string, std::string>>{
                          {"Na záložce Stavba, v seznamu podlaží u 1. NP, na řádku 2 je záporná plocha.", "UP celkem"},
                          {"Na kartě Pozemky v seznamu pozemků je na řádku 2 záporná rozloha.", "Pozemky"},
                      }));

    // A unit's area rows.
    Estimate()->SetWord("Typ nemovitosti", 101);
    // This row goes to the unit's own list, not to the floor above, so it is row 1 there; 2-3
    // comes to -1.
    AddRoom(input, "Jednotky", RoomKind("SCHODISTE"), "2-3");
    TKaConsistList unitList;
    CheckQZReviewConsistency(review.get(), unitList);
    const TKaConsistItem* row = Find(unitList, "Na kartě Jednotka v seznamu ploch jednotky je na řádku 1 záporná plocha.");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Type, ciError);
    EXPECT_EQ(Raw(row->Reference), "Zapocitatelna plocha");
}

TEST(UnitPrice, AreaPriceGarageAndFrontGarden)
{
    TKaDataClassObject unit(&DC_QZ_JEDNOTKY_ITEM);
    // Receives the summed area. It starts at a value no sum of the rows below gives, so the
    // comparison further down shows that the call with the unit really set it.
    double area = -1;
    // Without a unit the price is 0.
    EXPECT_EQ(ComputeUnitPrice(nullptr, area), 0.0);
    // The empty row is skipped instead of turning the sum into NaN: 50.4 + 20.0 = 70.4. The empty
    // front garden price below counts as zero in the same way.
    for (double v : {50.4, 20.0, double(NAN)})
        AddRow(&unit, "Jednotky", &DC_JEDNOTKA)->SetDouble("Prepoctena_plocha", v);
    unit.SetDouble("JC jednotka", 1000.5);
    unit.SetDouble("Cena garáže", 150000.5);
    unit.SetDouble("Predzahradka cena", NAN);
    // 70.4 * 1000.5 = 70,435.2 is stored as the whole amount 70,435. With the garage that makes
    // 220,435.5, which is kept in "Cena jednotky", while the returned price has the half dropped.
    EXPECT_EQ(ComputeUnitPrice(&unit, area), 220435.0);
    EXPECT_DOUBLE_EQ(area, 70.4);
    EXPECT_EQ(unit.GetDouble("Cena plochy jednotky"), 70435.0);
    EXPECT_DOUBLE_EQ(unit.GetDouble("Cena jednotky"), 220435.5);
}

// ---------------------------------------------------------------------------
// Identification

class Identification : public ::testing::Test {
protected:
    // Also called by tests that loop over cases, to start each one from a new estimate. The
    // estimate of the previous case is destroyed with everything in it.
    void SetUp() override
    {
        review = qztest::NewEstimate();
        // A plot: the lists the tests build are checked as they are, no
        // valued building being asked for (a test of a building or a unit
        // states its type).
        Estimate()->SetWord("Typ nemovitosti", 131);
        // The flags do not belong to a review, so a new estimate does not reset them and a flag
        // left by another test would add a finding.
        ClearUnitAreaFlags();
    }
    TKaDataObject* Estimate() { return review->GetReviewData(); }
    // The index is what deeds and joint ownership refer to; uniqueness is left to the caller, as
    // some tests need duplicates.
    TKaDataObject* Person(std::uint32_t idx)
    {
        TKaDataObject* p = AddRow(Estimate(), "Osoby", &DC_LV_VLASTNIK);
        p->SetDword("Idx", idx);
        return p;
    }
    // The owners are given by person index and are not checked against the list of persons, so a
    // test can name one that does not exist.
    TKaDataObject* Deed(std::uint32_t idx, std::vector<std::uint32_t> owners = {})
    {
        TKaDataObject* d = AddRow(Estimate(), "ListyVlastnictvi", &DC_PART);
        d->SetDword("Idx", idx);
        for (std::uint32_t o : owners)
            AddRow(d, "Vlastnici", &DC_LV_VLASTNIK)->SetDword("Idx", o);
        return d;
    }
    // Takes the parcel's own index and that of its deed; buildings refer to the first, the check
    // of deeds to the second.
    TKaDataObject* Parcel(std::uint32_t idx, std::uint32_t deed)
    {
        TKaDataObject* p = AddRow(Estimate(), "Pozemky", &DC_LV_POZEMEK);
        p->SetDword("Idx", idx);
        p->SetDword("IdxLV", deed);
        return p;
    }
    TKaDataObject* Building(std::uint32_t deed)
    {
        TKaDataObject* b = AddRow(Estimate(), "Budovy", &DC_LV_STAVBA);
        b->SetDword("IdxLV", deed);
        b->SetDword("TypBudovy", 0);
        return b;
    }
    // Adds the unit under its building, not directly under the estimate. The entrance and number
    // form one identity and the id from the land registry another; both are compared separately,
    // and the id may be left empty.
    TKaDataObject* Unit(TKaDataObject* building, std::uint32_t deed, const char* entrance, const char* number,
                        const char* id = "")
    {
        TKaDataObject* u = AddRow(building, "Jednotky", &DC_QZ_LVJEDN);
        u->SetDword("IdxLV", deed);
        u->SetString("CisloStavby", TKaString(entrance));
        u->SetString("CisloJednotky", TKaString(number));
        u->SetString("IdJedKN", TKaString(id));
        return u;
    }
    // Makes no demand on the kind or number of findings, unlike the helper of the same name in the
    // consistency fixture.
    TKaConsistList Check()
    {
        TKaConsistList list;
        ValidateXmlIdentifications(review.get(), list);
        return list;
    }
    // Owns everything the helpers above return; their pointers are good until SetUp runs again.
    std::unique_ptr<TKaReview> review;
};

TEST_F(Identification, ConsistentListsGiveNothing)
{
    Person(1);
    // An empty id next to a person without one must not count as a duplicate.
    Person(2)->SetString("Id", TKaString(""));
    Deed(1, {1, 2});
    Deed(2, {1});  // the same person on two deeds
    Parcel(1, 1);
    TKaDataObject* b = Building(1);
    // Refers to the parcel by its index, 1, which was added above.
    AddRow(b, "Pozemky", &DC_QZ_KREF)->SetDword("Id", 1);
    // Comparing the texts instead of a count makes a failure show which finding was not expected.
    EXPECT_EQ(Messages(Check()), std::vector<std::string>());
}

TEST_F(Identification, DuplicateAndMissingPersonIndex)
{
    Person(3);
    Person(3);
    // The value of an index that was never set. It is reported although it occurs only once, with
    // the same wording as a duplicate, and printed as the signed number -1.
    Person(0xFFFFFFFFu);
    TKaConsistList list = Check();
    // The first person with index 3 gives nothing; only the repeated one does. Ending the test
    // here keeps the reads of Items below within the list.
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(Raw(list.Items[0].Message), "Daná osoba podle indexu se již nachází v seznamu osob hodnota=3");
    EXPECT_EQ(Raw(list.Items[0].Reference), "Idx");
    EXPECT_EQ(Raw(list.Items[1].Message), "Daná osoba podle indexu se již nachází v seznamu osob hodnota=-1");
}

TEST_F(Identification, OwnersOfDeeds)
{
    Person(1);
    // Owner 9 is not among the persons. Owner 1 is, and is reported only for being listed twice on
    // the same deed; on two different deeds it would be fine.
    Deed(1, {9, 1, 1});
    TKaConsistList list = Check();
    EXPECT_EQ(Messages(list), (std::vector<std::string>{
                                  "Osoba uvedena ve vlastnících podle indexu neexistuje v seznamu osob hodnota=9",
                                  "Duplicitní výskyt vlastníků na LV podle indexu. hodnota=1",
                              }));
}

TEST_F(Identification, JointOwnershipNeedsBothPersons)
{
    TKaDataObject* couple = Person(1);
    // Marks the record as joint ownership, which makes the check look up both indexes. The first
    // is the record itself, the second points to a person who is not there yet.
    couple->SetDword("TypVlastnictviCode", 2);
    couple->SetDword("SJMIdx1", 1);
    couple->SetDword("SJMIdx2", 7);
    const TKaConsistList list = Check();
    const TKaConsistItem* w = Find(list, "Některé osoby uvedené v SJM neexistují v seznamu osob");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Raw(w->Reference), "Osoby");
    // Adding the missing person is all it takes: the same couple record now passes, and nothing
    // else in the estimate is reported.
    Person(7);
    EXPECT_TRUE(Check().IsEmpty());
}

TEST_F(Identification, ParcelsAndBuildingsReferToDeedsAndParcels)
{
    Deed(1);
    Parcel(1, 1);
    // Repeats the index of the first parcel and refers to deed 5, which does not exist, so this
    // one row gives two findings.
    Parcel(1, 5);
    TKaDataObject* b = Building(6);
    AddRow(b, "Pozemky", &DC_QZ_KREF)->SetDword("Id", 4);
    // The repeated "A" gives one finding, for its second use.
    for (const char* part : {"A", "", "A", ""})
        AddRow(b, "CastiBudovy", &DC_LV_CAST_STAVBY)->SetString("Název", TKaString(part));
    TKaConsistList list = Check();
    EXPECT_NE(Find(list, "Daný identifikátor parcely již existuje v seznamu parcel hodnota=1"), nullptr);
    EXPECT_NE(Find(list, "Dané LV pozemku podle indexu neexistuje v seznamu použitých LV, hodnota=5"), nullptr);
    EXPECT_NE(Find(list, "Daná parcela budovy podle indexu se nenachází v seznamu použitých parcel hodnota=4"), nullptr);
    EXPECT_EQ(CountWith(list, "Daná část budovy podle čísla se již nachází v seznamu částí budov. hodnota=A"), 1);
    EXPECT_NE(Find(list, "Dané LV budovy podle indexu neexistuje v seznamu použitých LV, hodnota=6"), nullptr);
}

TEST_F(Identification, UnitsByEntranceAndNumber)
{
    // Units are compared only in an estimate of a unit, so the plot type set by the fixture has to
    // be changed first.
    Estimate()->SetWord("Typ nemovitosti", 101);
    Deed(1);
    TKaDataObject* b = Building(1);
    // The first two units agree in entrance and number and also in id, which gives one finding for
    // each of the two comparisons. The other two have the same entrance but no number and no id,
    // and must give none.
    Unit(b, 1, "12", "5", "U1");
    Unit(b, 1, "12", "5", "U1");
    Unit(b, 1, "12", "", "");
    Unit(b, 1, "12", "", "");
    TKaConsistList list = Check();
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(Raw(list.Items[0].Message), "Daná jednotka podle vchodu a čísla se již nachází v seznamu použitých "
                                        "jednotek. hodnoty=(cislo jednotky=5,cislo vchodu=12)");
    EXPECT_EQ(Raw(list.Items[0].Reference), "CisloJednotky");
    EXPECT_EQ(Raw(list.Items[1].Message),
              "Daná jednotka podle ID se již nachází v seznamu použitých jednotek. hodnota=U1");
    EXPECT_EQ(Raw(list.Items[1].Reference), "IdJedKN");
    // Not a unit estimate: the units are not compared.
    Estimate()->SetWord("Typ nemovitosti", 11);
    // The building added above matters here as well: an estimate of type 11 without any building
    // would be reported for that.
    EXPECT_TRUE(Check().IsEmpty());
}

// An estimate of a building sends its building's figures in the building
// record the title deed gives; with none the file is refused, saying which
// building is missing and where it is added. A unit's and a plot's
// estimate send no such record of their own.
TEST_F(Identification, ABuildingsEstimateWithoutItsBuildingIsRefused)
{
    const char* const missing =
        "Na záložce Identifikace nemovitosti chybí stavba, kterou odhad oceňuje: přidejte ji na listu vlastnictví v "
        "sekci STAVBY řádkem „Přidat další stavbu ...“, zaškrtněte u ní Použít a ověřte ji v katastru nemovitostí "
        "(nebo v jejím detailu zaškrtněte Zadat údaje manuálně). Bez ní nelze údaje budovy odeslat.";
    // The types from 11 to 121 listed first as refused are the buildings. A unit, a plot and a
    // type that was never chosen, 0xFFFF, must pass without a building.
    const struct {
        unsigned short type;
        bool building;
        bool refused;
    } cases[] = {
        {11, false, true},  {11, true, false},  {21, false, true},  {61, false, true}, {91, false, true},
        {121, false, true}, {101, false, false}, {117, false, false}, {131, false, false}, {141, false, false},
        {0xFFFF, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Starts the case with empty lists, as a building added for one case would otherwise
        // satisfy the next.
        SetUp();
        Estimate()->SetWord("Typ nemovitosti", c.type);
        // The building refers to this deed; without it there would be a second finding about an
        // unknown deed.
        Deed(1);
        if (c.building)
            Building(1)->SetDword("TypBudovy", 1);
        const TKaConsistList list = Check();
        const TKaConsistItem* w = Find(list, missing);
        EXPECT_EQ(w != nullptr, c.refused);
        // Nothing else may be reported, so the missing building is the only reason for the
        // refusal.
        EXPECT_EQ(list.Count(), c.refused ? 1u : 0u);
        if (w) {
            EXPECT_EQ(Raw(w->Reference), "Budovy");
            EXPECT_EQ(w->Type, ciWarning);
        }
    }
}

TEST_F(Identification, DeedsByCadastralAreaAndName)
{
    // A deed is identified by its cadastral area together with its name. Both deeds have the same
    // area and different indexes, so only the name decides.
    struct Case {
        const char* name2;
        bool warns;
    } cases[] = {{"LV 12", true}, {"LV 13", false}};
    for (const Case& c : cases) {
        SetUp();
        TKaDataObject* a = Deed(1);
        a->SetDword("Kód KU", 727121);
        a->SetString("Název", TKaString("LV 12"));
        TKaDataObject* b = Deed(2);
        b->SetDword("Kód KU", 727121);
        b->SetString("Název", TKaString(c.name2));
        EXPECT_EQ(Find(Check(), "Dany LV neni unikatní v ramci identifikace") != nullptr, c.warns) << c.name2;
    }
}

TEST_F(Identification, EmptyIdsAreNeverDuplicates)
{
    Deed(1);
    for (const char* id : {"", "", "P1", "P1"}) {
        TKaDataObject* p = AddRow(Estimate(), "Pozemky", &DC_LV_POZEMEK);
        // The size is read after the row was added, so the parcels get 1 to 4. The person below
        // uses the same number, which keeps the indexes unique and leaves the ids as the only
        // possible duplicates.
        p->SetDword("Idx", static_cast<std::uint32_t>(Estimate()->GetList("Pozemky")->GetSize()));
        p->SetDword("IdxLV", 1);
        p->SetString("Id", TKaString(id));
        Building(1)->SetString("Id", TKaString(id));
        Person(static_cast<std::uint32_t>(Estimate()->GetList("Pozemky")->GetSize()))->SetString("Id", TKaString(id));
    }
    TKaConsistList list = Check();
    // One finding for each of the three lists, from the second "P1"; the two empty ids give none.
    // They come grouped by list, not in the order the records were added.
    EXPECT_EQ(Messages(list), (std::vector<std::string>{
                                  "Budova podle id se již nachází v seznamu budov  hodnota=P1",
                                  "Daná osoba podle identifikace z katastru nemovitosti se již nachází v seznamu "
                                  "osob hodnota=P1",
                                  "Dané ID parcely podle katastru nemovitostí se již nachází v seznamu použitých "
                                  "parcel. Hodnota=P1",
                              }));
}

TEST_F(Identification, ParcelsAndBuildingsByCadastralData)
{
    // The numbering of parcels and the building types are looked up in the code books, so they
    // have to be loaded before the records are built and checked.
    qztest::LoadBuiltCodeBooks();
    ASSERT_NE(CodeBookTable(cbPozVeden), nullptr);
    Deed(1);
    // The two parcels, and likewise the two buildings, have the same cadastral data. The parcels'
    // indexes differ, so they can only be found equal by that data.
    for (std::uint32_t idx : {1u, 2u}) {
        TKaDataObject* p = Parcel(idx, 1);
        p->SetDword("CislovaniCode", 2);
        p->SetDword("Kód KU", 727121);
        p->SetString("PCKmen", TKaString("12"));
        p->SetString("PCPoddeleni", TKaString("3"));
        p->SetString("PCDil", TKaString("1"));
        TKaDataObject* b = Building(1);
        // The number is looked up by its short code instead of being written out, which needs the
        // loaded books.
        b->SetDword("TypStavbyCode", static_cast<std::uint32_t>(CodeBookCodeOf("CP")));
        b->SetString("CP", TKaString("154"));
        b->SetDword("CastObceCode", 400000);
    }
    TKaConsistList list = Check();
    EXPECT_NE(Find(list, "Daná identifikace pozemků není unikátní(PCKmen,Poddělení,Díl,Kód KÚ)  "), nullptr);
    const TKaConsistItem* b = Find(list, "Daná budova identifikovaná podle katastrálních údajů");
    ASSERT_NE(b, nullptr);
    // This finding has no field to point to, so its reference is empty.
    EXPECT_EQ(Raw(b->Reference), "");
    // A code that is in no code book takes no part.
    Estimate()->GetList("Pozemky")->GetItem(1)->GetInternalData()->SetDword("CislovaniCode", 77);
    EXPECT_EQ(Find(Check(), "identifikace pozemků"), nullptr);
    // The books are shared by the whole test program, so they are released for the tests that
    // follow.
    FreeCodeBooks();
}

TEST_F(Identification, OtherStructuresAndUnitsRegisteredApart)
{
    Deed(1);
    // Each pass adds a unit registered apart and a structure. The two units are the same in every
    // compared field, and the two structures both refer to deed 4, which does not exist.
    for (int i = 0; i < 2; ++i) {
        TKaDataObject* unit = AddRow(Estimate(), "OstatniStavby", &DC_QZ_PRISLUSENSTVI_ITEM);
        unit->SetDword("DruhOstatniStavby", 3);
        unit->SetString("CP", TKaString("154"));
        unit->SetString("CisloStavby", TKaString("1"));
        unit->SetString("CisloJednotky", TKaString("7"));
        // A code that is not set; in the finding below the building type is therefore blank.
        unit->SetDword("TypStavbyCode", 0xFFFFFFFFu);
        unit->SetDword("CastObceCode", 400000);
        TKaDataObject* structure = AddRow(Estimate(), "OstatniStavby", &DC_QZ_PRISLUSENSTVI_ITEM);
        structure->SetDword("DruhOstatniStavby", 1);
        structure->SetDword("IdxLV", 4);
    }
    TKaConsistList list = Check();
    // A wrong deed is reported for each structure, even when the message is the same, while the
    // equal units are reported as duplicates.
    EXPECT_EQ(CountWith(list, "Dané LV ostatní stavby podle indexu neexistuje v seznamu použitých LV hodnota=4"), 2);
    EXPECT_NE(Find(list, "Daná jednotka podle uvedených parametrů se již nachází v seznamu použitých ostatních "
                         "jednotek KN. parametry=(cast obce kod=400000,cislo jednotky=7,cislo popisne=154,cislo "
                         "vchodu=1,typ budovy= )"),
              nullptr);
}

TEST_F(Identification, UnitAreaFindingsFollowTheFlags)
{
    // The finding comes from the flag alone: the estimate has no unit, and its type is a plot.
    // Clearing the flags afterwards must make the finding disappear, and also leaves nothing
    // behind for other tests.
    UnitAreaFlags().MissingBalconyArea = true;
    TKaConsistList list = Check();
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(Raw(list.Items[0].Message),
              "Na kartě Jednotka musí být vyplněna v sekci Podlahová plocha balkónů,lodžií,teras  položka plocha.");
    EXPECT_EQ(Raw(list.Items[0].Reference), "Plocha B");
    ClearUnitAreaFlags();
    EXPECT_TRUE(Check().IsEmpty());
}

}  // namespace
