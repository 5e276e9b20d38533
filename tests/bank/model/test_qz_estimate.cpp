// The bank estimate's data model: classification tables, the defaults of a
// new estimate and of its records, parcel numbers, the output support
// functions, stream round trips and the upgrades of older versions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kadate.h"
#include "Kalix/core/Kalist.h"
#include "QZTestSupport.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZSupport.h"
#include "methods/Depreciation.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Streams.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {
// ---------------------------------------------------------------------------
// Classification

TEST(QZClassification, PropertyClassKindAndMultiUnitTables)
{
    // Each row pairs a property type code with the results of four separate lookups. Kind and the
    // two flags are listed on their own because the class does not settle them: 34 and 52 are both
    // class 2, yet only 34 is multi-unit.
    struct Row {
        unsigned code;
        int propertyClass;
        unsigned char kind;
        bool building;
        bool multiUnit;
    };
    // Multi-unit can differ inside one group of ten: 101 and 103 are single, 102 between them is
    // not. The rows of kind 2, 131 and 144, are also the ones that are not buildings. Code 5 lies
    // below the first group and still gives class 1.
    const Row rows[] = {
        {11, 1, 0, true, false},   {12, 1, 0, true, false},  {21, 2, 0, true, true},   {34, 2, 0, true, true},
        {41, 2, 0, true, true},    {52, 2, 0, true, false},  {61, 6, 0, true, false},  {81, 2, 0, true, true},
        {101, 4, 1, true, false},  {102, 4, 1, true, true},  {103, 4, 1, true, false}, {111, 5, 1, true, false},
        {117, 5, 1, true, true},   {121, 2, 0, true, false}, {131, 7, 2, false, false}, {144, 7, 2, false, false},
        {167, 2, 0, true, false},  {5, 1, 0, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(QZPropertyClass(r.code), r.propertyClass);
        EXPECT_EQ(PropertyKindOfType(r.code), r.kind);
        EXPECT_EQ(IsBuildingType(static_cast<unsigned char>(r.code)), r.building);
        EXPECT_EQ(IsMultiUnitType(static_cast<unsigned char>(r.code)), r.multiUnit);
    }
    // Groups above 16 count as family houses.
    EXPECT_EQ(QZPropertyClass(171), 1);
}

TEST(QZClassification, FutureStateByPropertyTypeAndConstructionKind)
{
    // Both answers depend on the pair, not on either value alone. Construction kind 1 gives a
    // future state for type 131 but none for type 11, and type 11 with kind 2 has a future state
    // without using the future state objects.
    struct Row {
        unsigned short type;
        std::uint32_t typStavby;
        bool future;
        bool futureObjects;
    };
    const Row rows[] = {
        {11, 2, true, false}, {131, 1, true, true}, {141, 1, true, true}, {11, 5, true, true},
        {11, 4, true, true},  {11, 1, false, false}, {11, 3, false, false},
        // Only the low 16 bits count.
        {11, 0x00010002u, true, false},
    };
    // One estimate serves all the rows. This works because each pass overwrites both inputs before
    // asking, so no row depends on the one before it.
    TKaDataClassObject estimate(&DC_QZ_ODHAD);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + "/" + std::to_string(r.typStavby));
        estimate.SetWord("Typ nemovitosti", r.type);
        estimate.SetDword("Typ stavby", r.typStavby);
        EXPECT_EQ(HasFutureState(&estimate), r.future);
        EXPECT_EQ(UsesFutureStateObjects(&estimate), r.futureObjects);
    }
    // A missing estimate is a valid argument and counts as having no future state, so callers need
    // no null check of their own.
    EXPECT_FALSE(HasFutureState(nullptr));
    EXPECT_FALSE(UsesFutureStateObjects(nullptr));
}

TEST(QZClassification, PostCodeGetsItsBlankOnlyWhenFiveCharactersLong)
{
    // Length is the only test, digits are not required, as "ABCDE" shows. The formatted "110 00"
    // has six characters and stays as it is, so formatting the same text twice adds no second
    // blank.
    const std::pair<const char*, const char*> rows[] = {
        {"11000", "110 00"}, {"110 00", "110 00"}, {"1100", "1100"}, {"", ""}, {"ABCDE", "ABC DE"}};
    for (const auto& [in, out] : rows) {
        TKaString text(in);
        FormatPostCode(text);
        EXPECT_EQ(Raw(text), out);
    }
}

TEST(QZClassification, ValuationStateModes)
{
    // The second argument matters too: with 2 as the first one, 7 gives mode 3 and 1 gives mode 2.
    // A first argument outside the handled values, such as 6 or 0xFFFFFFFF, falls back to mode 0.
    EXPECT_EQ(ValuationStateMode(2, 7), 3);
    EXPECT_EQ(ValuationStateMode(2, 1), 2);
    EXPECT_EQ(ValuationStateMode(6, 1), 0);
    EXPECT_EQ(ValuationStateMode(1, 1), 1);
    EXPECT_EQ(ValuationStateMode(3, 4), 1);
    EXPECT_EQ(ValuationStateMode(4, 2), 3);
    EXPECT_EQ(ValuationStateMode(5, 5), 3);
    EXPECT_EQ(ValuationStateMode(0xFFFFFFFFu, 1), 0);
}

TEST(QZClassification, PropertyTypeTableHasItsGroupsAndLongTexts)
{
    // The table is a flat list in which marker keys open and close the groups and SEL_END stops
    // the walk. Equal counts of openings and ends show that no group is left open. Adding a
    // property type means raising the count of codes here.
    int codes = 0, groups = 0, ends = 0;
    for (const SelItem* e = QZPropertyTypeTable(); e->key != SEL_END; ++e) {
        if (e->key == SEL_GROUP)
            ++groups;
        else if (e->key == SEL_GROUP_END)
            ++ends;
        else
            ++codes;
        // The check runs for the marker keys as well as for the codes, so no key at all may fall
        // into the range 150 to 159.
        EXPECT_NE(e->key / 10, 15u) << "there is no group 15";
    }
    EXPECT_EQ(groups, 15);
    EXPECT_EQ(ends, 15);
    EXPECT_EQ(codes, 62);
    // The printed number cannot be worked out from the code: 116 prints as 11.1 and 62 as 6.4,
    // while 117 does print as 11.7. The text therefore has to be looked up, and a code without an
    // entry, such as 151, gives null.
    EXPECT_STREQ(QZPropertyTypeLongText(11), "1.1 Rodinný dům - bez nebytových prostor");
    EXPECT_STREQ(QZPropertyTypeLongText(116), "11.1 Nebytová jednotka - bytové studio (ateliér)");
    EXPECT_STREQ(QZPropertyTypeLongText(117), "11.7 Nebytová jednotka - soubor");
    EXPECT_STREQ(QZPropertyTypeLongText(92), "9.2 Rekreační chalupa");
    EXPECT_STREQ(QZPropertyTypeLongText(62), "6.4 Areál - výrobní (s provozem)");
    EXPECT_EQ(QZPropertyTypeLongText(151), nullptr);
    // The methodology table holds exactly one choice, followed directly by its end marker.
    const SelItem* m = QZMethodologyTable();
    EXPECT_EQ(m[0].key, QZ_METHODOLOGY_QUORVIA);
    EXPECT_EQ(m[1].key, SEL_END);
}

// ---------------------------------------------------------------------------
// Defaults

TEST(QZDefaults, NewEstimate)
{
    TKaDataClassObject e(&DC_QZ_ODHAD);
    EXPECT_EQ(e.GetWord("Typ nemovitosti"), 11);
    EXPECT_EQ(e.GetDword("Typ budovy"), static_cast<std::uint32_t>(CodeBookCodeOf("CP")));
    // This pins how a two-letter code is packed into the number. 'C' is 0x43 and 'P' is 0x50, so
    // the second letter lands in the highest byte, the first in the byte below it, and the low 16
    // bits stay zero.
    EXPECT_EQ(e.GetDword("Typ budovy"), 0x50430000u);
    EXPECT_EQ(Raw(e.GetString("Datum vyhotovení")), Raw(TKaDateTime::Today().DateToString(dfDot)));
    const TKaDate today = TKaDateTime::Today().DecodeDate();
    // The date is built a second time by hand to fix its format: day and month carry no leading
    // zero, so the fifth of March 2024 reads 5.3.2024.
    EXPECT_EQ(Raw(e.GetString("Datum vyhotovení")), std::to_string(today.Day) + "." + std::to_string(today.Month) + "." +
                                                      std::to_string(today.Year));
    EXPECT_EQ(Raw(e.GetString("Odhad hash")), std::string(40, '0'));
    EXPECT_EQ(Raw(e.GetString("Supervize hash")), std::string(40, '0'));
    EXPECT_EQ(Raw(e.GetString("Odhad filename")), "Odhad.pdf");
    // Together with the default property type 11 this construction kind gives no future state, as
    // the row {11, 1} of the classification test shows.
    EXPECT_EQ(e.GetDword("Typ stavby"), 1u);
    EXPECT_EQ(e.GetDword("Obec"), 554782u);
    EXPECT_EQ(e.GetDword("KU"), 0xFFFFFFFFu);
    EXPECT_EQ(e.GetDword("Katastrální území"), 727121u);
    EXPECT_EQ(Raw(e.GetString("Kód okres")), "CZ0110");
    EXPECT_EQ(e.GetByte("Stavby na pozemku"), 1);
    EXPECT_EQ(e.GetByte("Typ odhadu"), 0);
    // The nested records must exist as soon as the estimate is constructed, because dotted paths
    // such as "Ocenění.Konstrukce" are used on a new estimate without creating anything first.
    for (const char* nested : {"Ocenění", "Ocenění - budoucí stav", "Ocenění pozemku", "Místopis a rizika", "Rekapitulace",
                               "Supervize", "Výnosová metoda F", "Tabulka jednotek", "Podklady", "Parcelní číslo",
                               "Klient", "VPodil", "Version"})
        EXPECT_NE(e.GetDataObject(nested), nullptr) << nested;
    // These two totals change whenever an item is added to the estimate or a class to the list, so
    // they have to be updated together with the model.
    EXPECT_EQ(DC_QZ_ODHAD.GetCount(), 125u);
    EXPECT_EQ(QZDataClasses().size(), 35u);
}

// The provider is a plain function and cannot capture the test's local object, so it reaches the
// object through this pointer. The pointer owns nothing and is set only while the test below runs.
TKaDataObject* gGroup9 = nullptr;
// Groups other than 9 answer null, so the estimate kind can come only from this group.
TKaDataObject* group9(int group) { return group == 9 ? gGroup9 : nullptr; }

TEST(QZDefaults, EstimateKindComesFromTheOptions)
{
    DataItem items[] = {
        {"External", DT_BOOL, 0, 0, 0, 1, nullptr},
        {"Interní odhad", DT_BYTE, 0, 0, 0, 1, nullptr},
        {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
    };
    TKaDataClass options("DC_TEST_QZ_OPTIONS", 0, items, 0, nullptr, nullptr, false);
    TKaDataClassObject group(&options);
    gGroup9 = &group;
    // The provider must be in place before an estimate is constructed, since the options are read
    // while the defaults are set. That is why each expectation below builds a new estimate instead
    // of asking an old one again.
    vestora_test::ScopedHook hook(SetQZOptionGroupProvider, group9);
    group.SetBool("External", true);
    group.SetByte("Interní odhad", 0);
    // Either option alone is enough for kind 1: first the external flag, then the internal byte.
    // Only with both off does the kind stay 0.
    EXPECT_EQ(TKaDataClassObject(&DC_QZ_ODHAD).GetByte("Typ odhadu"), 1);
    group.SetBool("External", false);
    group.SetByte("Interní odhad", 1);
    EXPECT_EQ(TKaDataClassObject(&DC_QZ_ODHAD).GetByte("Typ odhadu"), 1);
    group.SetByte("Interní odhad", 0);
    EXPECT_EQ(TKaDataClassObject(&DC_QZ_ODHAD).GetByte("Typ odhadu"), 0);
    // The provider is taken out before the pointer is cleared and before the local group is
    // destroyed, so no later estimate can reach an object that is gone.
    hook.Restore();
    gGroup9 = nullptr;
}

// Adds up the "Podíl" weights of a list whose items must all be data objects. A weight that is not
// set would be NaN and would make the whole sum NaN, so the comparison with 100 also catches a
// missing weight.
double weightSum(TKaList* list)
{
    double sum = 0;
    for (unsigned short i = 0; i < list->GetSize(); ++i)
        sum += dynamic_cast<TKaDataObject*>(list->GetItem(i))->GetDouble("Podíl");
    return sum;
}

TEST(QZDefaults, ConstructionElementsOfValuationsAndProtocols)
{
    TKaDataClassObject e(&DC_QZ_ODHAD);
    TKaList* building = e.GetList("Ocenění.Konstrukce");
    ASSERT_NE(building, nullptr);
    // This has to be an assertion that stops the test, because the first item is used below. The
    // sum is compared with a tolerance, as adding twenty doubles may leave a small rounding error.
    ASSERT_EQ(building->GetSize(), 20);
    EXPECT_NEAR(weightSum(building), 100.0, 1e-9);
    auto* first = dynamic_cast<TKaDataObject*>(building->GetItem(0));
    EXPECT_EQ(Raw(first->GetString("Název")), "Bourací práce");
    EXPECT_DOUBLE_EQ(first->GetDouble("Rozestavěnost"), 100.0);
    EXPECT_DOUBLE_EQ(first->GetDouble("Opotřebení"), 0.0);
    EXPECT_DOUBLE_EQ(e.GetDouble("Ocenění.Rozestavěnost"), 100.0);
    EXPECT_EQ(Raw(e.GetString("Ocenění.Převažující užívání")), "bydlení");

    TKaDataClassObject protocol(&DC_QZ_PROTOKOLY_ITEM);
    TKaList* rows = protocol.GetList("Konstrukce");
    // A protocol has four rows more than the valuation. Rows 20 to 23 weigh nothing, so the first
    // twenty still have to make up the full 100.
    ASSERT_EQ(rows->GetSize(), 24);
    EXPECT_NEAR(weightSum(rows), 100.0, 1e-9);
    for (unsigned short i = 20; i < 24; ++i)
        EXPECT_DOUBLE_EQ(dynamic_cast<TKaDataObject*>(rows->GetItem(i))->GetDouble("Podíl"), 0.0);
    EXPECT_EQ(Raw(dynamic_cast<TKaDataObject*>(rows->GetItem(23))->GetString("Název")), "Ostatní");
    EXPECT_EQ(Raw(protocol.GetString("Datum vyhotovení")), Raw(TKaDateTime::Today().DateToString(dfDot)));
    EXPECT_NE(protocol.GetDataObject("Parcelní číslo"), nullptr);
}

TEST(QZDefaults, RecordsOfThePages)
{
    TKaDataClassObject unit(&DC_QZ_JEDNOTKY_ITEM);
    EXPECT_EQ(Raw(unit.GetBookCode("Stav jednotky")), "02");
    EXPECT_EQ(unit.GetDword("Typ bytu kód"), 0xFFFFFFFFu);
    EXPECT_TRUE(unit.GetBool("Spočítat stávající"));
    EXPECT_TRUE(unit.GetBool("Spočítat budoucí"));
    // An amount that was not entered is NaN, which is unequal even to itself. An equality check
    // could never succeed, hence std::isnan here and below.
    EXPECT_TRUE(std::isnan(unit.GetDouble("Plocha celkem")));
    EXPECT_NE(unit.GetDataObject("Opotrebeni"), nullptr);

    TKaDataClassObject finding(&DC_QZ_NALEZ);
    EXPECT_EQ(finding.GetByte("Poloha vzhledem k užívání"), 2);
    EXPECT_EQ(finding.GetDword("Druhy rizik"), 0u);

    TKaDataClassObject income(&DC_QZ_VYNOS);
    EXPECT_DOUBLE_EQ(income.GetDouble("Ztráta nájemného"), 10.0);
    EXPECT_DOUBLE_EQ(income.GetDouble("Kapitalizace"), 7.0);

    TKaDataClassObject recap(&DC_QZ_REKAPITULACE);
    EXPECT_TRUE(recap.GetBool("Is Porovnávací hodnota auto"));
    EXPECT_TRUE(std::isnan(recap.GetDouble("Obvyklá cena stávající")));

    TKaDataClassObject supervision(&DC_QZ_SUPERVIZE);
    EXPECT_EQ(Raw(supervision.GetBookCode("Forma užívání")), "02");
    EXPECT_DOUBLE_EQ(supervision.GetDouble("Koeficient nemovitosti"), 1.0);
    EXPECT_NE(supervision.GetDataObject("Klient"), nullptr);

    TKaDataClassObject attachment(&DC_QZ_SOUBOR);
    EXPECT_EQ(attachment.GetDword("Počet stran"), 1u);
    EXPECT_EQ(attachment.GetDword("Počet stran foto"), 1u);
    TKaDataClassObject document(&DC_QZ_PODKLAD);
    EXPECT_TRUE(document.GetBool("Podklad"));
    EXPECT_EQ(document.GetDword("Počet stran foto"), 0u);

    TKaDataClassObject parcel(&DC_QZ_POZEMEK);
    EXPECT_TRUE(std::isnan(parcel.GetDouble("Jednotková cena")));
    EXPECT_NE(parcel.GetDataObject("Parcelní číslo"), nullptr);

    // The empty variant still has its wear record and its list of elements, but the list starts
    // with no rows, unlike the valuation of a new estimate with its twenty.
    TKaDataClassObject empty(&DC_QZ_OCENENI_EMPTY);
    EXPECT_NE(empty.GetDataObject("Opotrebeni"), nullptr);
    EXPECT_EQ(empty.GetList("Konstrukce")->GetSize(), 0);

    TKaDataClassObject view(&DC_QZ_ODHAD_V);
    EXPECT_EQ(DC_QZ_ODHAD_V.GetCount(), 76u);
    EXPECT_EQ(Raw(view.GetString("Jmeno znalce")), "Quorvia a.s.");
    EXPECT_EQ(Raw(view.GetString("Verze")), "1.5.76.0");
    EXPECT_NE(view.GetDataObject("BS"), nullptr);
    EXPECT_NE(view.GetDataObject("BS.Opotrebeni"), nullptr);
}

TEST(QZDefaults, PartialReconstructionDescriptionOfAUnitIsStored)
{
    DataItem* item = DC_QZ_JEDNOTKY_ITEM.GetItem("Popis dílčí rekonstrukce");
    ASSERT_NE(item, nullptr);
    // The flag in the item table and the round trip below belong together: the text survives
    // writing only while the item is marked as stored.
    EXPECT_EQ(item->stored, 1);
    TKaDataClassObject unit(&DC_QZ_JEDNOTKY_ITEM);
    unit.SetString("Popis dílčí rekonstrukce", "nová koupelna");
    TMemoryStream s;
    unit.Write(&s);
    // Writing leaves the stream at its end, so it has to be rewound before the reading starts.
    s.SetPosition(0);
    TKaDataClassObject back;
    back.Read(&s);
    EXPECT_EQ(Raw(back.GetString("Popis dílčí rekonstrukce")), "nová koupelna");
}

// ---------------------------------------------------------------------------
// Parcel numbers

TEST(QZParcelNumber, ParseAndCompose)
{
    struct Row {
        const char* text;
        const char* kmen;
        const char* poz;
        const char* pc;
    };
    // Only the first slash splits the number: "12/3/4" gives "12" and "3/4". With nothing before
    // the slash, as in "/7", the composed number drops the slash and becomes "7".
    const Row rows[] = {
        {"123", "123", "", "123"},
        {"123/4", "123", "4", "123/4"},
        {"12/3/4", "12", "3/4", "12/3/4"},
        {"/7", "", "7", "7"},
        {"", "", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        TKaDataClassObject pc(&DC_PC);
        // The part is filled in beforehand so that a parse which cleared or changed it would show
        // up.
        pc.SetString("Díl", "9");
        ParseParcelNumber(&pc, r.text);
        EXPECT_EQ(Raw(pc.GetString("Kmen")), r.kmen);
        EXPECT_EQ(Raw(pc.GetString("Poz")), r.poz);
        EXPECT_EQ(Raw(pc.GetString("PozDíl")), r.poz);
        EXPECT_EQ(Raw(pc.GetString("PC")), r.pc);
        EXPECT_EQ(Raw(pc.GetString("Díl")), "9") << "the part is not touched";
    }

    TKaDataClassObject pc(&DC_PC);
    pc.SetString("Kmen", "88");
    // The text is cut at its first dot: "5" becomes the number after the slash, and the rest loses
    // its dots, so "1.2" becomes "12". The part does not enter the composed number, which is
    // "88/5".
    pc.SetString("PozDíl", "5.1.2");
    ComposeParcelNumber(&pc, 1);
    EXPECT_EQ(Raw(pc.GetString("Poz")), "5");
    EXPECT_EQ(Raw(pc.GetString("Díl")), "12");
    EXPECT_EQ(Raw(pc.GetString("PC")), "88/5");

    // Without a "Kmen" no slash is written, so the result is "7" and not "/7". The null call after
    // it has no expectation, it only has to return.
    TKaDataClassObject bare(&DC_PC);
    bare.SetString("Poz", "7");
    ComposeParcelNumber(&bare, 0);
    EXPECT_EQ(Raw(bare.GetString("PC")), "7");
    ComposeParcelNumber(nullptr, 1);
}

// ---------------------------------------------------------------------------
// Output support

TEST(QZSupport, FlatLayoutCounts)
{
    struct Row {
        unsigned layout;
        std::uint32_t rooms, kitchens, kitchenette;
    };
    // From 1 to 14 the rows follow a pattern: an odd layout has a kitchenette and (n + 1) / 2
    // rooms, so 9 gives 5, and an even one has a kitchen and n / 2 rooms, so 14 gives 7. Layout 0
    // is one room with neither, and 16 gives -1 for both counts.
    const Row rows[] = {
        {0, 1, 0, 0}, {1, 1, 0, 1}, {2, 1, 1, 0}, {3, 2, 0, 1}, {4, 2, 1, 0},
        {9, 5, 0, 1}, {14, 7, 1, 0}, {16, 0xFFFFFFFFu, 0xFFFFFFFFu, 0},
    };
    DataItem items[] = {
        {"PocetPokoju", DT_DWORD, 0, 0, 0, 1, nullptr},
        {"PocetKuchyni", DT_DWORD, 0, 0, 0, 1, nullptr},
        {"KuchynKout", DT_DWORD, 0, 0, 0, 1, nullptr},
        {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
    };
    TKaDataClass targetClass("DC_TEST_LAYOUT", 0, items, 0, nullptr, nullptr, false);
    TKaDataClassObject target(&targetClass);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.layout);
        // These layouts are settled by their number alone, so the source may be null. Only layout
        // 15 below reads from it.
        SetFlatLayoutCounts(r.layout, &target, nullptr, '1');
        EXPECT_EQ(target.GetDword("PocetPokoju"), r.rooms);
        EXPECT_EQ(target.GetDword("PocetKuchyni"), r.kitchens);
        EXPECT_EQ(target.GetDword("KuchynKout"), r.kitchenette);
    }
    // Layout 15 takes the counts the valuer entered for the flat type.
    DataItem sourceItems[] = {
        {"AdditionalQZ", DT_DATA_OBJECT, &DC_QZ_ADDITIONAL, 0, 0, 1, nullptr},
        {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
    };
    TKaDataClass sourceClass("DC_TEST_LAYOUT_SOURCE", 0, sourceItems, 0, nullptr, nullptr, false);
    TKaDataClassObject source(&sourceClass);
    source.CreateDataObject("AdditionalQZ");
    // The last argument is the character that ends the source item names, so '2' selects "Počet
    // místností bytu2" and its neighbours. One record can thus hold the counts of several flat
    // types.
    SetFlatLayoutCounts(15, &target, &source, '2');
    EXPECT_EQ(target.GetDword("PocetPokoju"), 0xFFFFFFFFu) << "not entered gives -1";
    EXPECT_EQ(target.GetDword("PocetKuchyni"), 0xFFFFFFFFu);
    source.SetWord("AdditionalQZ.Počet místností bytu2", 3);
    source.SetWord("AdditionalQZ.Počet kuchyní bytu2", 1);
    source.SetBool("AdditionalQZ.Kuchyňský kout bytu2", true);
    SetFlatLayoutCounts(15, &target, &source, '2');
    EXPECT_EQ(target.GetDword("PocetPokoju"), 3u);
    EXPECT_EQ(target.GetDword("PocetKuchyni"), 1u);
    EXPECT_EQ(target.GetDword("KuchynKout"), 1u);
}

TEST(QZSupport, BitsAndNotSetValues)
{
    EXPECT_TRUE(BitIsSet(0x1u, 0));
    // The bit number wraps at 32, so bit 32 is bit 0 again. A plain shift by 32 is undefined for a
    // 32-bit value in C++, so the number has to be reduced before shifting.
    EXPECT_TRUE(BitIsSet(0x1u, 32));
    EXPECT_FALSE(BitIsSet(0x2u, 0));
    EXPECT_TRUE(BitIsSet(0x80000000u, 31));
    // Only the value with all bits set means "not set" and becomes -1. Its neighbour 0xFFFE
    // remains the ordinary number 65534.
    EXPECT_EQ(WordToInt(0xFFFF), -1);
    EXPECT_EQ(WordToInt(0xFFFE), 0xFFFE);
    EXPECT_EQ(ByteToInt(255), -1);
    EXPECT_EQ(ByteToInt(3), 3);
}

TEST(QZSupport, ConstructionPrintPairsKeepAnOddHalfRow)
{
    DataItem items[] = {
        {"Název konstrukce", DT_STRING, 0, 0, 0, 1, nullptr},
        {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},
        {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
    };
    TKaDataClass equipment("DC_TEST_EQUIPMENT", 0, items, 0, nullptr, nullptr, false);
    TKaList source;
    // "Okna" has no description and is left out, so its place is taken by the next element. The
    // five others pair up as Základy with Střecha, Podlahy with Dveře, and Topení alone.
    const char* described[][2] = {{"Základy", "beton"}, {"Okna", ""},      {"Střecha", "sedlová"},
                                  {"Podlahy", "dlažba"}, {"Dveře", "dřevo"}, {"Topení", "plyn"}};
    for (auto& d : described) {
        auto* e = new TKaDataClassObject(&equipment);
        e->SetString("Název konstrukce", d[0]);
        e->SetString("Popis", d[1]);
        source.Insert(e);
    }
    TKaList target;
    // The target starts with an old row to show that building replaces the contents: if it were
    // kept, there would be four rows instead of three.
    target.Insert(new TKaDataClassObject(&DC_QZ_KONSTRUKCE_TISK));
    BuildConstructionPrintPairs(&target, &source);
    ASSERT_EQ(target.GetSize(), 3) << "five described elements give three rows";
    auto* last = dynamic_cast<TKaDataObject*>(target.GetItem(2));
    EXPECT_EQ(Raw(last->GetString("Název1")), "Topení");
    EXPECT_TRUE(last->GetString("Název2").IsEmpty());
    EXPECT_TRUE(last->GetString("Popis2").IsEmpty());
    auto* second = dynamic_cast<TKaDataObject*>(target.GetItem(1));
    EXPECT_EQ(Raw(second->GetString("Název1")), "Podlahy");
    EXPECT_EQ(Raw(second->GetString("Popis2")), "dřevo");
}

TEST(QZSupport, OwnerLookUpByIdOrCompanyNumber)
{
    TKaList owners;
    // The rows cover an owner with an id, two owners held together under kind 2, and a single
    // owner known only by number. The Idx values differ from the list positions, so returning a
    // position by mistake would fail.
    const struct {
        const char* id;
        const char* ico1;
        const char* ico2;
        std::uint32_t kind;
        std::uint32_t idx;
    } rows[] = {{"A1", "111", "", 0, 5}, {"", "222", "333", 2, 6}, {"", "444", "", 0, 7}};
    for (const auto& r : rows) {
        auto* o = new TKaDataClassObject(&DC_LV_VLASTNIK);
        o->SetString("Id", r.id);
        o->SetString("Vlastnik.ICO", r.ico1);
        o->SetString("Vlastnik 2.ICO", r.ico2);
        o->SetDword("TypVlastnictviCode", r.kind);
        o->SetDword("Idx", r.idx);
        owners.Insert(o);
    }
    EXPECT_EQ(FindOwnerIdx(&owners, "A1", ""), 5);
    // The two company numbers are joined without a separator and compared as a whole, "222" +
    // "333". That is why "222" alone finds nothing in the next check.
    EXPECT_EQ(FindOwnerIdx(&owners, "", "222333"), 6) << "two owners together: both numbers";
    EXPECT_EQ(FindOwnerIdx(&owners, "", "222"), -1);
    EXPECT_EQ(FindOwnerIdx(&owners, "B9", "444"), 7) << "an owner without id is compared by number";
    EXPECT_EQ(FindOwnerIdx(&owners, "", "999"), -1);
    EXPECT_EQ(FindOwnerIdx(nullptr, "", ""), -1);
}

// ---------------------------------------------------------------------------
// Stream round trip of a whole estimate

TEST(QZStream, EstimateReadsBackWithItsNestedRecords)
{
    TKaDataClassObject e(&DC_QZ_ODHAD);
    e.SetString("Číslo odhadu", "123/45/2024");
    e.SetBookCode("Pobočka", "P003");
    e.SetWord("Typ nemovitosti", 101);
    e.SetString("Parcelní číslo.Kmen", "45");
    auto* owner = new TKaDataClassObject(&DC_QZ_VLASTNIK);
    owner->SetString("Text", "Jan Novák");
    e.GetList("Vlastníci stavby")->Insert(owner);
    auto* unit = new TKaDataClassObject(&DC_QZ_JEDNOTKY_ITEM);
    unit->SetString("Číslo", "12");
    e.GetList("Tabulka jednotek.Jednotky")->Insert(unit);
    e.SetBool("IsValidated", true);
    e.SetDword("TypDokladu", 7);
    TMemoryStream s;
    e.Write(&s);
    s.SetPosition(0);
    // The object is created without a class, so the class has to come from the stream. The
    // assertion below checks that it is the same class object and not merely one with equal items.
    TKaDataClassObject back;
    back.Read(&s);
    ASSERT_EQ(back.GetDataClass(), &DC_QZ_ODHAD);
    EXPECT_EQ(Raw(back.GetString("Číslo odhadu")), "123/45/2024");
    EXPECT_EQ(Raw(back.GetBookCode("Pobočka")), "P003");
    EXPECT_EQ(back.GetWord("Typ nemovitosti"), 101);
    EXPECT_EQ(Raw(back.GetString("Parcelní číslo.Kmen")), "45");
    EXPECT_EQ(back.GetList("Vlastníci stavby")->GetSize(), 1);
    EXPECT_EQ(back.GetList("Tabulka jednotek.Jednotky")->GetSize(), 1);
    // A new valuation already fills this list with twenty elements. If reading added the stored
    // rows to the defaults, there would be forty.
    EXPECT_EQ(back.GetList("Ocenění.Konstrukce")->GetSize(), 20) << "read, not doubled";
    // Output-only items start from their defaults after a read.
    EXPECT_FALSE(back.GetBool("IsValidated"));
    EXPECT_NE(back.GetDword("TypDokladu"), 7u);
}

TEST(QZStream, AnotherMethodologyIsKept)
{
    TKaDataClassObject e(&DC_QZ_ODHAD);
    // The methodology must come back exactly as it was written, not be replaced by the default of
    // a new estimate.
    e.SetDword("Metodika", 1029);
    TMemoryStream s;
    e.Write(&s);
    s.SetPosition(0);
    TKaDataClassObject back;
    back.Read(&s);
    EXPECT_EQ(back.GetDword("Metodika"), 1029u);
}

TEST(QZStream, CutEstimateRaisesInsteadOfLoadingHalf)
{
    TKaDataClassObject e(&DC_QZ_ODHAD);
    e.SetString("Číslo odhadu", "1/2/3");
    TMemoryStream full;
    e.Write(&full);
    const auto size = full.Size();
    // The last cut lacks a single byte, so even the smallest loss at the very end has to raise.
    // Which exception is thrown is left open.
    for (auto cut : {size / 4, size / 2, size - 1}) {
        SCOPED_TRACE(cut);
        std::string bytes(static_cast<std::size_t>(cut), '\0');
        // The full stream is read again for each cut, so it has to be rewound every time.
        full.SetPosition(0);
        full.Read(bytes.data(), static_cast<int>(cut));
        TMemoryStream part;
        part.Write(bytes.data(), static_cast<int>(cut));
        part.SetPosition(0);
        TKaDataClassObject back;
        EXPECT_ANY_THROW(back.Read(&part));
    }
}

TEST(QZRegistration, ClassesRegisterInTheirOrderAndCanBeReleased)
{
    std::vector<TKaDataClass*> registered;
    // The outer loop runs over the registry, so the collected classes keep the order of
    // registration. With the loops swapped, the comparison would hold in any order. Classes from
    // elsewhere are skipped, and one registered twice would appear twice and fail.
    for (TKaDataClass* c : TKaDataClass::GetRegisteredClasses())
        for (TKaDataClass* q : QZDataClasses())
            if (c == q)
                registered.push_back(c);
    EXPECT_EQ(registered, QZDataClasses());
    EXPECT_STREQ(QZDataClasses().front()->GetName(), "DC_QZ_ADDITIONAL");
    EXPECT_STREQ(QZDataClasses().back()->GetName(), "DC_QZ_PROTOKOL_ITEM_EXPORT");

    ReleaseQZDataClasses();
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_QZ_ODHAD"), nullptr);
    // The registry is shared by the whole process, so the classes have to be registered again
    // here, or they would be missing for whatever runs after this test. The look-ups below also
    // show that the same class objects come back.
    RegisterQZDataClasses();
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_QZ_ODHAD"), &DC_QZ_ODHAD);
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_QZ_LV_VAZBA"), &DC_QZ_LV_VAZBA);
}

}  // namespace
