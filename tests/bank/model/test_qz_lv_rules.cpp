// The rules of the title-deed page that hold without a window: number checks,
// the building-number list, the owner's texts, reset and copy, the close
// checks of the owner and unit dialogs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kalist.h"
#include "bank/model/QZLVRules.h"
#include "model/Posudek.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {
// The caller owns the object, and the raw pointers that the tests take from it with get() stay
// usable only while that owner is in scope.
std::unique_ptr<TKaDataClassObject> New(TKaDataClass* cls) { return std::make_unique<TKaDataClassObject>(cls); }

// Returns the names in list order, so a comparison with an expected vector checks order and count
// as well as content. An empty list gives an empty vector, which is what a {} in a table of cases
// stands for.
std::vector<std::string> Parts(TKaDataObject* building)
{
    std::vector<std::string> out;
    TKaList* parts = building->GetList("CastiBudovy");
    for (unsigned short i = 0; i < parts->GetSize(); ++i)
        out.push_back(Raw(dynamic_cast<TKaDataObject*>(parts->GetItem(i))->GetString("Název")));
    return out;
}

// An empty text passes, so a deed may be left without a number. Zero, a sign, a letter and a value
// too large for 32 bits (99999999999) are refused, all with the same text.
TEST(QZLVRules, DeedNumbers)
{
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"", true}, {"1", true}, {"123", true}, {"0", false}, {"-5", false}, {"12a", false}, {"a", false},
                 {"99999999999", false}};
    for (const auto& c : cases) {
        // The message starts with some text to show that a refusal appends to it: "X " becomes "X
        // " plus the error. An accepted number leaves it as it was.
        TKaString message = "X ";
        EXPECT_EQ(ValidateLVNumber(c.text, message), c.ok) << c.text;
        EXPECT_EQ(Raw(message), c.ok ? "X " : "X Chybně zadané číslo listu vlastnictví!") << c.text;
    }
}

// The limit is eleven characters, which is just enough for six digits, a slash and four digits.
// The slash may be left out, and an empty text passes.
TEST(QZLVRules, OwnerBirthAndCompanyNumbers)
{
    const std::string tooLong = "Zadaný údaj musí mít maximálně jedenáct znaků.";
    // The double space and the two line breaks at the end belong to the expected text, since the
    // comparison is exact.
    const std::string malformed =
        "Zadaný údaj  není v platném tvaru. Může obsahovat pouze číslice a znak lomítko. \r\n\r\n";
    // "80123112345/" has twelve characters, all of them allowed, so only the length fails.
    // "801231-1234" has eleven, so only the dash fails. The last row breaks both rules and expects
    // one message, not the two joined.
    const struct {
        const char* text;
        bool ok;
        std::string message;
    } cases[] = {
        {"", true, ""},
        {"801231/1234", true, ""},
        {"8012311234", true, ""},
        {"80123112345/", false, tooLong},
        {"801231-1234", false, malformed},
        {"801231-12345", false, malformed},  // both fail: the second message wins
    };
    for (const auto& c : cases) {
        TKaString message;
        EXPECT_EQ(ValidateOwnerIdNumber(c.text, message), c.ok) << c.text;
        EXPECT_EQ(Raw(message), c.message) << c.text;
    }
}

// The position is both input and output: each call reads one item from it and moves it to the
// start of the next one. The return value says whether another item follows, while a bad item is
// reported apart from that, through the last argument. A caller has to look at both.
TEST(QZLVRules, ParseNumberRangeItemWalksTheList)
{
    int pos = 0, first = 0, second = 0;
    // Starts as true so that the check below proves the call clears it on success.
    bool failed = true;
    TKaString error;
    EXPECT_TRUE(ParseNumberRangeItem("1-3,7", pos, first, second, error, failed));
    EXPECT_FALSE(failed);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
    // In "1-3,7" the comma is at index 3, so the next item starts at 4.
    EXPECT_EQ(pos, 4);
    // Goes on from position 4 and reads the last item. False here means the end of the list, not
    // an error, and the position becomes -1.
    EXPECT_FALSE(ParseNumberRangeItem("1-3,7", pos, first, second, error, failed));
    EXPECT_EQ(first, 7);
    EXPECT_EQ(pos, -1);
    // The finished walk left -1 behind, so a new text has to start from 0 again.
    pos = 0;
    // A leading plus sign is accepted and does not change the number.
    ParseNumberRangeItem("+4", pos, first, second, error, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(first, 4);
}

// Expanding replaces the list of parts and puts the first number into "CP". A single number goes
// to "CP" alone and makes no part. When an item fails, what was read before it stays: "2,5-3"
// keeps part 2 and sets "CP" to 2. When the first item fails, "CP" keeps its old value and the
// list ends up empty.
TEST(QZLVRules, BuildingNumberLists)
{
    // The left number must be strictly smaller, so "5-5" is refused like "5-3". This case gives a
    // warning, whereas the other refusals give an error.
    const std::string range =
        "Číslo části budovy v rozsahu nalevo musí být menší než číslo části budovy v rozsahu napravo";
    using K = LVNumberListResult;
    // An empty item, as in "1,,2" or after the last comma of "1,2,", is an error with no text of
    // its own. The limit of 999 counts the whole list: "5,1-999" makes 1 + 999 = 1000 numbers and
    // is refused with no part kept, not even the 5 that came first. Leading zeros are dropped, so
    // "007" becomes part "7".
    const struct {
        const char* text;
        std::vector<std::string> parts;
        const char* cp;
        K::Kind box;
        std::string message;
    } cases[] = {
        {"12", {}, "12", K::Ok, ""},
        {"1-3,7", {"1", "2", "3", "7"}, "1", K::Ok, ""},
        {"1 - 3", {"1", "2", "3"}, "1", K::Ok, ""},
        {"007,8", {"7", "8"}, "7", K::Ok, ""},
        {"5-3", {}, "old", K::Warning, range},
        {"5-5", {}, "old", K::Warning, range},
        {"2,5-3", {"2"}, "2", K::Warning, range},
        {"1,,2", {"1"}, "1", K::Error, ""},
        {"1,2,", {"1", "2"}, "1", K::Error, ""},
        {"a,2", {}, "old", K::Error, "Chybně zadané číslo:a"},
        {"1-", {}, "old", K::Error, "Nesprávně zadaný rozsah 1-"},
        {"1-2-3", {}, "old", K::Error, "Nesprávně zadaný rozsah 1-2-3"},
        {"1-1000", {}, "old", K::Error, "Číslo budovy obsahuje příliš mnoho čísel (nejvýše 999)."},
        {"5,1-999", {}, "old", K::Error, "Číslo budovy obsahuje příliš mnoho čísel (nejvýše 999)."},
        {"1-2000000000", {}, "old", K::Error, "Číslo budovy obsahuje příliš mnoho čísel (nejvýše 999)."},
    };
    for (const auto& c : cases) {
        auto building = New(&DC_LV_STAVBA);
        // A value that no row enters, so an untouched "CP" can be told from one written by the
        // call.
        building->SetString("CP", "old");
        // A part left from an earlier expansion. No row expects "99", so each row also proves that
        // the old parts are removed, even when the new text is refused.
        auto* stale = new TKaDataClassObject(&DC_LV_CAST_STAVBY);
        stale->SetString("Název", "99");
        building->GetList("CastiBudovy")->Insert(stale);
        building->SetString("CPAll", c.text);
        const LVNumberListResult r = ExpandBuildingNumbers(building.get());
        EXPECT_EQ(Parts(building.get()), c.parts) << c.text;
        EXPECT_EQ(Raw(building->GetString("CP")), c.cp) << c.text;
        EXPECT_EQ(r.Box, c.box) << c.text;
        EXPECT_EQ(Raw(r.Text), c.message) << c.text;
        EXPECT_EQ(Raw(building->GetString("CPAll")), c.text) << "the user's text stays";
    }
    // The largest list allowed. The table above has "1-1000", one number more, as a refusal.
    auto building = New(&DC_LV_STAVBA);
    building->SetString("CPAll", "1-999");
    EXPECT_EQ(ExpandBuildingNumbers(building.get()).Box, K::Ok);
    EXPECT_EQ(building->GetList("CastiBudovy")->GetSize(), 999);
}

// A building not yet validated shows the whole text the user entered. Once validated it shows only
// "CP", and a building with no list text shows "CP" as well.
TEST(QZLVRules, PartsNumberTextOfADialogsClose)
{
    auto building = New(&DC_LV_STAVBA);
    building->SetString("CPAll", "12,14");
    // Needed before the texts are compared: it sets "CP" to 12, the first number of "12,14", which
    // the validated building then shows.
    ExpandBuildingNumbers(building.get());
    EXPECT_EQ(Raw(LVPartsNumberText(building.get())), "12,14");
    building->SetBool("IsValidated", true);
    EXPECT_EQ(Raw(LVPartsNumberText(building.get())), "12");
    auto single = New(&DC_LV_STAVBA);
    single->SetString("CP", "8");
    EXPECT_EQ(Raw(LVPartsNumberText(single.get())), "8");
}

// The address and the names are put together from separate fields, and an empty field takes its
// separator with it. The owner is filled step by step, so each check depends on the values set
// above it.
TEST(QZLVRules, OwnerTexts)
{
    auto owner = New(&DC_LV_VLASTNIK);
    owner->SetString("Vlastnik.Ulice", "Nádražní");
    owner->SetString("Vlastnik.CP", "12");
    owner->SetString("Vlastnik.CO", "3");
    owner->SetString("Vlastnik.PSC", "28002");
    owner->SetString("Vlastnik.Mesto", "Kolín");
    EXPECT_EQ(Raw(LVOwnerAddressText(owner.get())), "Nádražní 12/3, 28002 Kolín");
    // Without a street the town takes its place before the house number, and without the second
    // number the slash goes too: "Kolín 12" instead of "Nádražní 12/3".
    owner->SetString("Vlastnik.Ulice", "");
    owner->SetString("Vlastnik.CO", "");
    EXPECT_EQ(Raw(LVOwnerAddressText(owner.get())), "Kolín 12, 28002 Kolín");

    owner->SetString("Vlastnik.Titul pred", "Ing.");
    owner->SetString("Vlastnik.Jmeno", "Jan");
    owner->SetString("Vlastnik.Prijmeni", "Novák");
    owner->SetString("Vlastnik.Titul za", "Ph.D.");
    // The person, the company and the couple are all filled in at once, so the checks below show
    // that the type alone picks the name, not which field happens to be filled.
    owner->SetString("Vlastnik.Spolecnost", "Novák s.r.o.");
    owner->SetString("NazevSJM", "SJM Novák");
    EXPECT_EQ(Raw(LVOwnerNameText(owner.get())), "Ing. Jan Novák, Ph.D.");
    // The typing name leaves out the title after the name, together with its comma.
    EXPECT_EQ(Raw(LVOwnerTypingName(owner.get())), "Ing. Jan Novák");
    // Type 1 takes the company's name and type 2 the couple's. The checks above ran with the type
    // not set and got the person's name.
    owner->SetDword("TypVlastnictviCode", 1);
    EXPECT_EQ(Raw(LVOwnerNameText(owner.get())), "Novák s.r.o.");
    owner->SetDword("TypVlastnictviCode", 2);
    EXPECT_EQ(Raw(LVOwnerNameText(owner.get())), "SJM Novák");
}

// Changing the type of an owner not entered by hand empties the number, the name and the id, drops
// the validation, and turns the share of 1/3 into 1/1.
TEST(QZLVRules, OwnerTypeChangeClearsNumbersAndSetsWholeShare)
{
    auto owner = New(&DC_LV_VLASTNIK);
    owner->SetString("Vlastnik.ICO", "8012311234");
    owner->SetString("Vlastnik.Jmeno", "Jan");
    owner->SetString("Id", "77");
    owner->SetDword("Podil 1", 1);
    owner->SetDword("Podil 2", 3);
    owner->SetBool("IsValidated", true);
    ChangeLVOwnerType(owner.get(), 2);
    EXPECT_EQ(owner->GetDword("TypVlastnictviCode"), 2u);
    EXPECT_EQ(Raw(owner->GetString("Vlastnik.ICO")), "");
    EXPECT_EQ(Raw(owner->GetString("Vlastnik.Jmeno")), "");
    EXPECT_EQ(Raw(owner->GetString("Id")), "");
    EXPECT_EQ(owner->GetDword("Podil 1"), 1u);
    EXPECT_EQ(owner->GetDword("Podil 2"), 1u);
    EXPECT_FALSE(owner->GetBool("IsValidated"));
    // An owner entered by hand keeps its names.
    owner->SetBool("IsManual", true);
    // The name has to be entered again, because the first change of type emptied it.
    owner->SetString("Vlastnik.Jmeno", "Eva");
    ChangeLVOwnerType(owner.get(), 0);
    EXPECT_EQ(Raw(owner->GetString("Vlastnik.Jmeno")), "Eva");
}

// The copy takes the type, the manual flag and both addresses. The numbers, names, company and
// share stay with the owner copied into, while its ids and its validation are cleared, since they
// belonged to the data before the copy.
TEST(QZLVRules, OwnerCopyTakesTypeAndAddressAndKeepsTheOwnersIdentity)
{
    auto first = New(&DC_LV_VLASTNIK);
    first->SetDword("TypVlastnictviCode", 2);
    first->SetBool("IsManual", true);
    first->SetString("Vlastnik.ICO", "5501011111");
    first->SetString("Vlastnik.Jmeno", "Petr");
    first->SetString("Vlastnik.Prijmeni", "Dvořák");
    first->SetString("Vlastnik.Ulice", "Nádražní");
    first->SetString("Vlastnik.Mesto", "Kolín");
    first->SetString("Vlastnik 2.Mesto", "Kolín");
    first->SetString("Adresa", "Nádražní 12, 28002 Kolín");
    first->SetString("NazevSJM", "SJM Dvořákovi");
    first->SetString("Id", "first-id");
    first->SetBool("IsValidated", true);

    // The numbers, names and ids differ from the first owner's, so a value copied by mistake would
    // show in the checks.
    auto second = New(&DC_LV_VLASTNIK);
    second->SetString("Vlastnik.ICO", "6602022222");
    second->SetString("Vlastnik 2.ICO", "6703033333");
    second->SetString("Vlastnik.Jmeno", "Jana");
    second->SetString("Vlastnik.Prijmeni", "Malá");
    second->SetString("NazevSJM", "SJM Malí");
    second->SetString("Vlastnik.Spolecnost", "Malá a.s.");
    second->SetString("Id", "second-id");
    second->SetString("IdSJM", "sjm");
    second->SetDword("Podil 1", 1);
    second->SetDword("Podil 2", 2);
    second->SetBool("IsValidated", true);

    // The owner to change comes first and the one to copy from second.
    CopyLVOwnerFrom(second.get(), first.get());
    EXPECT_EQ(second->GetDword("TypVlastnictviCode"), 2u);
    EXPECT_TRUE(second->GetBool("IsManual"));
    EXPECT_EQ(Raw(second->GetString("Vlastnik.Ulice")), "Nádražní");
    EXPECT_EQ(Raw(second->GetString("Vlastnik.Mesto")), "Kolín");
    EXPECT_EQ(Raw(second->GetString("Vlastnik 2.Mesto")), "Kolín");
    EXPECT_EQ(Raw(second->GetString("Adresa")), "Nádražní 12, 28002 Kolín");
    EXPECT_EQ(Raw(second->GetString("Vlastnik.ICO")), "6602022222");
    EXPECT_EQ(Raw(second->GetString("Vlastnik 2.ICO")), "6703033333");
    EXPECT_EQ(Raw(second->GetString("Vlastnik.Jmeno")), "Jana");
    EXPECT_EQ(Raw(second->GetString("Vlastnik.Prijmeni")), "Malá");
    EXPECT_EQ(Raw(second->GetString("NazevSJM")), "SJM Malí");
    // Neither owner had "Nazev" set. The copy fills it from this owner's own couple name, in line
    // with the copied type 2, and not from the first owner's.
    EXPECT_EQ(Raw(second->GetString("Nazev")), "SJM Malí");
    EXPECT_EQ(Raw(second->GetString("Vlastnik.Spolecnost")), "Malá a.s.");
    EXPECT_EQ(second->GetDword("Podil 2"), 2u);
    EXPECT_FALSE(second->GetBool("IsValidated"));
    EXPECT_EQ(Raw(second->GetString("Id")), "");
    EXPECT_EQ(Raw(second->GetString("IdSJM")), "");
    EXPECT_EQ(Raw(first->GetString("Id")), "first-id") << "the previous owner is not touched";
}

// An empty result means the dialog may close; otherwise it is the message to show. A share of 0/0
// passes, while 3/2 is over the whole. A town is required only once a street is entered.
TEST(QZLVRules, OwnerCloseChecks)
{
    // The second address counts only for type 2: the same street without a town passes for type 0.
    // Both numbers of a couple are demanded only when the owner is entered by hand.
    const struct {
        std::uint32_t type;
        bool manual;
        const char* ico2;
        std::uint32_t p1, p2;
        const char* street;
        const char* town;
        const char* street2;
        std::string message;
    } cases[] = {
        {0, false, "", 1, 1, "", "", "", ""},
        {0, false, "", 3, 2, "", "", "", "Hodnota vlastnického podílu musí být nejvýše 1/1"},
        {0, false, "", 0, 0, "", "", "", ""},
        {0, false, "", 1, 2, "Nádražní", "", "", "Musí být vyplněna položka obec v adrese vlastníka."},
        {0, false, "", 1, 2, "Nádražní", "Kolín", "Krátká", ""},
        {2, false, "", 1, 2, "Nádražní", "Kolín", "Krátká", "Musí být vyplněna položka obec v adrese druhého vlastníka."},
        {2, true, "", 1, 1, "", "", "",
         "Při zadávání společného vlastnictví manželů musí být zadány rodná čísla obou manželů."},
        {2, false, "", 1, 1, "", "", "", ""},
        {2, true, "6703033333", 1, 1, "", "", "", ""},
    };
    for (const auto& c : cases) {
        auto owner = New(&DC_LV_VLASTNIK);
        owner->SetDword("TypVlastnictviCode", c.type);
        owner->SetBool("IsManual", c.manual);
        // The first number is filled in every row, so the demand for both numbers depends on the
        // second one alone.
        owner->SetString("Vlastnik.ICO", "5501011111");
        owner->SetString("Vlastnik 2.ICO", c.ico2);
        owner->SetDword("Podil 1", c.p1);
        owner->SetDword("Podil 2", c.p2);
        owner->SetString("Vlastnik.Ulice", c.street);
        owner->SetString("Vlastnik.Mesto", c.town);
        owner->SetString("Vlastnik 2.Ulice", c.street2);
        EXPECT_EQ(Raw(LVOwnerCloseCheck(owner.get())), c.message) << c.type << " " << c.p1 << "/" << c.p2;
    }
}

// The share in the common parts and the share in the land follow the same rules, and the start of
// the message tells which of them failed. A share of exactly one whole passes, and so does one
// with both halves unset. One half without the other is an error.
TEST(QZLVRules, UnitShareChecks)
{
    // The value of a share field that is not filled in. It must not be read as a number: 1 over it
    // would look like a tiny but valid share.
    constexpr std::uint32_t none = 0xFFFFFFFFu;
    const std::string common = "Hodnota spoluvlastnického podílu na společných částech domu ";
    const std::string land = "Hodnota spoluvlastnického podílu na pozemku ";
    const struct {
        std::uint32_t a, b, pa, pb;
        std::string message;
    } cases[] = {
        {2, 3, 1, 1, ""},
        {3, 3, 1, 1, ""},
        {none, none, none, none, ""},
        {3, 2, 1, 1, common + "musí být menší než 1/1"},
        {1, none, 1, 1, common + "je nesprávně vyplněna"},
        {1, 2, none, 4, land + "je nesprávně vyplněna"},
        {1, 2, 5, 4, land + "musí být menší než 1/1"},
    };
    for (const auto& c : cases) {
        auto unit = New(&DC_LV_JEDNOTKA);
        unit->SetDword("SPodil 1", c.a);
        unit->SetDword("SPodil 2", c.b);
        unit->SetDword("SPodil P1", c.pa);
        unit->SetDword("SPodil P2", c.pb);
        EXPECT_EQ(Raw(LVUnitShareCheck(unit.get())), c.message) << c.a << "/" << c.b;
        // The first check ran with the class's default for this flag, which lets the share checks
        // run. With 0 even the rows that failed just above give no message.
        unit->SetByte("IsPomocnaIdent", 0);
        EXPECT_EQ(Raw(LVUnitShareCheck(unit.get())), "") << "an unregistered unit has no share check";
    }
}

// The district adds one character to the region's code: 1 to 9 as a digit, then letters from 10
// on, so 10 gives A and 35 gives Z. District 36 has no character left, and the region's code is
// returned alone.
TEST(QZLVRules, PlaceCodes)
{
    struct Case {
        std::uint32_t Region, District;
        const char* RegionCode;
        const char* DistrictCode;
    };
    const Case cases[] = {
        {21, 10, "CZ020", "CZ020A"}, {81, 1, "CZ080", "CZ0801"}, {32, 4, "CZ032", "CZ0324"},
        {51, 35, "CZ051", "CZ051Z"}, {11, 36, "CZ011", "CZ011"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Raw(LVRegionCodeText(c.Region)), c.RegionCode) << c.Region;
        EXPECT_EQ(Raw(LVDistrictCodeText(c.Region, c.District)), c.DistrictCode) << c.District;
    }
    // Only the full name is exchanged; the shorter name that it begins with stays as it is.
    EXPECT_STREQ(LVCadastralAreaShownName("Heřmanice v Lužických horách"), "Heřmanice v Podještědí");
    EXPECT_STREQ(LVCadastralAreaShownName("Heřmanice"), "Heřmanice");
}

// The type picks the label before the number, 2 for "č.p." and 1 for "č.e.". An empty part of the
// town leaves out its comma too.
TEST(QZLVRules, BuildingChoiceTexts)
{
    struct Case {
        const char* Part;
        std::uint32_t Type;
        const char* Expected;
    };
    const Case cases[] = {
        {"Nusle", 2, "Nusle, č.p. 15, LV 123"},
        {"Nusle", 1, "Nusle, č.e. 15, LV 123"},
        {"", 0, "bez čísla, LV 123"},
        {"Nusle", 3, "Nusle, , LV 123"},
    };
    for (const Case& c : cases) {
        auto b = New(&DC_LV_STAVBA);
        b->SetString("CastObce", c.Part);
        b->SetDword("TypStavbyCode", c.Type);
        // Every row has a number, so the row of type 0 shows that the type, not an empty "CP",
        // leads to "bez čísla".
        b->SetString("CP", "15");
        EXPECT_EQ(Raw(LVBuildingChoiceText(b.get(), "123")), c.Expected);
    }
}

}  // namespace
