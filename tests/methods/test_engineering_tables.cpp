// The statutory tables of engineering structures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "methods/InzenyrskeStavbyTabulky.h"

namespace {

std::vector<std::uint32_t> keys(const SelItem* list)
{
    std::vector<std::uint32_t> out;
    // SEL_END is tested before the key is copied, so the end marker stays out of the result and a
    // list holding just the marker gives an empty vector. A null list has to be ruled out before
    // the call.
    for (const SelItem* e = list; e->key != SEL_END; ++e)
        out.push_back(e->key);
    return out;
}

std::string str(const char* t) { return t ? t : "<none>"; }

// Every price the decrees' engineering tables state, and keys they do not
// state: an absent object or construction stands for the first one, a kind
// without prices gives 0 (the method's check then asks for the unit price).
struct EngineeringPriceCase {
    unsigned char decree;
    // The signed 64-bit type holds both -5 and 0xFFFFFFFF from the cases below unchanged.
    std::int64_t kind, object, construction;
    double price;
};

TEST(EngineeringTables, StatedPricesAndFallBacks)
{
    const EngineeringPriceCase cases[] = {
        // 178/1994, kind 1: three objects by five constructions.
        {1, 1, 1, 1, 0},    {1, 1, 1, 2, 3467}, {1, 1, 1, 3, 0},    {1, 1, 1, 4, 3150}, {1, 1, 1, 5, 6141},
        {1, 1, 2, 1, 1410}, {1, 1, 2, 2, 1428}, {1, 1, 2, 3, 3243}, {1, 1, 2, 4, 2177}, {1, 1, 2, 5, 0},
        {1, 1, 3, 1, 1670}, {1, 1, 3, 2, 0},    {1, 1, 3, 3, 4142}, {1, 1, 3, 4, 0},    {1, 1, 3, 5, 0},
        // 452/2003 and 640/2004, kind 11: the first pipe profile in the first material.
        {10, 11, 1, 1, 1640}, {9, 11, 1, 1, 1640},
        // A new structure's object and construction 0 stand for the first ones.
        {10, 11, 0, 0, 1640}, {1, 1, 0, 2, 3467}, {1, 1, 2, 0xFFFFFFFFll, 1410},
        // Not stated: another profile, the water mains of the older tables,
        // kinds without prices, absent kinds.
        {10, 11, 7, 1, 1640}, {8, 11, 1, 1, 0}, {10, 12, 1, 1, 0}, {1, 1, 99, 0, 0},
        {1, 21, 1, 1, 0},   {1, -5, 1, 1, 0},
    };
    // decree is an unsigned char, so the int cast makes the failure text print a number instead of
    // a control character. The row {1, 1, 99, 0, 0} uses both fallbacks at once: object 99 and
    // construction 0 become 1 and 1, whose price is 0.
    for (const EngineeringPriceCase& c : cases)
        EXPECT_DOUBLE_EQ(EngineeringUnitPrice(c.decree, c.kind, c.object, c.construction), c.price)
            << int(c.decree) << " kind " << c.kind << " object " << c.object << " construction " << c.construction;
}

TEST(EngineeringTables, WaterMainsOf640)
{
    auto objects = EngineeringObjectChoiceList(10, 11);
    ASSERT_TRUE(objects);
    EXPECT_EQ(keys(objects.get()), (std::vector<std::uint32_t>{1}));
    EXPECT_STREQ(objects[0].text, "  80 mm");
    auto constructions = EngineeringConstructionChoiceList(10, 11, 1);
    ASSERT_TRUE(constructions);
    EXPECT_EQ(keys(constructions.get()), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(str(EngineeringKindObjectCaption(10, 11)), "Profil potrubí DN v mm");
    EXPECT_EQ(str(EngineeringKindConstructionTitle(10, 11)), "materiál potrubí");
    EXPECT_EQ(str(EngineeringKindShortUnit(10, 11)), "m");
    EXPECT_EQ(str(EngineeringKindLongUnit(10, 11)), "m trasy");
    // The older tables list no pipes yet.
    auto older = EngineeringObjectChoiceList(8, 11);
    ASSERT_TRUE(older);
    EXPECT_EQ(older[0].key, SEL_END);
}

TEST(EngineeringTables, ConstructionsOfferedForAnObject)
{
    auto list = EngineeringConstructionChoiceList(1, 1, 1);
    ASSERT_TRUE(list);
    // The price cases for object 1 read 0, 3467, 0, 3150, 6141, so constructions 1 and 3 drop out
    // and 2, 4 and 5 remain. The outer parentheses keep the macro from splitting the braces at
    // their commas.
    EXPECT_EQ(keys(list.get()), (std::vector<std::uint32_t>{2, 4, 5}));
    EXPECT_STREQ(list[0].text, "monolitická betonová tyčová");
    list = EngineeringConstructionChoiceList(1, 1, 3);
    EXPECT_EQ(keys(list.get()), (std::vector<std::uint32_t>{1, 3}));
    // An absent object stands for the first.
    list = EngineeringConstructionChoiceList(1, 1, 77);
    EXPECT_EQ(keys(list.get()), (std::vector<std::uint32_t>{2, 4, 5}));
    // Kind 30 gives no list at all, while kind 3 under decree 5 below gives a list without
    // entries; code that walks a list must handle null first.
    EXPECT_FALSE(EngineeringConstructionChoiceList(1, 30, 1));
    list = EngineeringConstructionChoiceList(5, 3, 1);
    ASSERT_TRUE(list);
    EXPECT_TRUE(keys(list.get()).empty());
}

TEST(EngineeringTables, ObjectsAndNames)
{
    auto objects = EngineeringObjectChoiceList(1, 1);
    ASSERT_TRUE(objects);
    EXPECT_EQ(keys(objects.get()), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_STREQ(objects[1].text, "Zásobníky věžové (sila)");
    EXPECT_FALSE(EngineeringObjectChoiceList(1, 25));
    EXPECT_EQ(str(EngineeringObjectName(1, 1, 3)), "Komíny vysoké a kouřové kanály");
    // A name lookup has no fallback: object 4 gives null, whereas the construction list for the
    // absent object 77 used the first object's.
    EXPECT_EQ(str(EngineeringObjectName(1, 1, 4)), "<none>");
    EXPECT_EQ(str(EngineeringConstructionName(1, 1, 5)), "z jiných materiálů");
    EXPECT_EQ(str(EngineeringConstructionName(1, 2, 1)), "<none>");
}

TEST(EngineeringTables, KindListsByDecree)
{
    auto k640 = EngineeringKindChoiceList(10);
    auto all = keys(k640.get());
    ASSERT_EQ(all.size(), 26u);
    // Keys are not positions: the entry numbered 2a has key 26 and yet stands third. Likewise key
    // 21 is printed as 19 in the names.
    EXPECT_EQ(all[2], 26u);
    EXPECT_STREQ(k640[2].text, " 2a. Opěrné zdi");
    // keys copies the numbers while the temporary list is still alive, which is until the end of
    // the full expression.
    EXPECT_EQ(keys(EngineeringKindChoiceList(8).get()).size(), 25u);
    EXPECT_EQ(keys(EngineeringKindChoiceList(3).get()).size(), 25u);
    EXPECT_EQ(keys(EngineeringKindChoiceList(1).get()).size(), 20u);
    // No decree and index 0 use the newest table.
    EXPECT_EQ(EngineeringTable(16), EngineeringTable(10));
    EXPECT_EQ(EngineeringTable(0), EngineeringTable(9));
    EXPECT_EQ(EngineeringTable(2), EngineeringTable(3));
    EXPECT_EQ(EngineeringTable(4), EngineeringTable(8));
    EXPECT_NE(EngineeringTable(8), EngineeringTable(9));
}

TEST(EngineeringTables, KindTexts)
{
    EXPECT_EQ(str(EngineeringKindName(1, 1)), " 1.  Věže, stožáry, komíny, odplynovače");
    // The same key is worded differently under decree 2 and decree 4, so a name has to be looked
    // up together with its decree.
    EXPECT_EQ(str(EngineeringKindName(2, 21)), "19.  Plynovody nízkotlaké - volný terén a středotlaké");
    EXPECT_EQ(str(EngineeringKindName(4, 21)), "19.  Plynovody nízkotlaké a středotlaké - volný terén");
    EXPECT_EQ(str(EngineeringKindName(10, 16)), "15b. Vedení elektrické - sítě osvětlovací nízkého napětí");
    EXPECT_EQ(str(EngineeringKindName(1, 21)), "<none>");
    EXPECT_EQ(str(EngineeringKindName(8, 26)), "<none>");
    EXPECT_EQ(str(EngineeringKindUnit(1, 1)), "m{\\super 3}");
    EXPECT_EQ(str(EngineeringKindUnitText(9, 1)), "m{\\super 3} obestavěného prostoru");
    EXPECT_EQ(str(EngineeringKindObjectCaption(1, 1)), "Objekt");
    EXPECT_EQ(str(EngineeringKindObjectCaption(10, 11)), "Profil potrubí DN v mm");
    EXPECT_EQ(str(EngineeringKindConstructionTitle(10, 11)), "materiál potrubí");
    EXPECT_EQ(str(EngineeringKindShortUnit(10, 11)), "m");
    EXPECT_EQ(str(EngineeringKindLongUnit(10, 11)), "m trasy");
    EXPECT_EQ(str(EngineeringKindConstructionTitle(10, 5)), "<none>");
    EXPECT_EQ(str(EngineeringKindConstructionTitle(1, 1)), "druh svislé nosné konstrukce");
    EXPECT_EQ(str(EngineeringKindLongUnit(5, 3)), "m{\\super 2} plochy mostovky");
    EXPECT_EQ(str(EngineeringKindShortUnit(5, 99)), "<none>");
}

TEST(EngineeringTables, PartKinds)
{
    EXPECT_STREQ(FindSelItem(0, EngineeringPartKinds())->text, "Hlavní stavba");
    EXPECT_STREQ(FindSelItem(1, EngineeringPartKinds())->text, "Příslušenství stavby hlavní");
}

}  // namespace
