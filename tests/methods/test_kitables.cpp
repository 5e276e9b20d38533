#include <gtest/gtest.h>

#include "methods/KITables.h"

namespace {

struct KICase {
    unsigned char decree;
    std::uint32_t code;
    double ki;
};

class KILookup : public ::testing::TestWithParam<KICase> {};

TEST_P(KILookup, GivesTheTableValue)
{
    const KICase& c = GetParam();
    EXPECT_DOUBLE_EQ(PriceIndexForCode(c.decree, c.code), c.ki)
        << "decree " << int(c.decree) << " code " << c.code;
}

INSTANTIATE_TEST_SUITE_P(
    TellingRows, KILookup,
    ::testing::Values(
        KICase{3, 462111010, 1.339}, KICase{4, 462111010, 1.513}, KICase{5, 462111010, 1.585},
        KICase{6, 462111010, 1.642}, KICase{7, 462111010, 1.642}, KICase{8, 462111010, 1.736},
        KICase{9, 462111010, 1.775}, KICase{10, 462111010, 1.828}, KICase{3, 462112010, 1.348},
        KICase{4, 462112010, 1.509}, KICase{5, 462112010, 1.576}, KICase{7, 462112010, 1.630},
        KICase{8, 462112010, 1.725}, KICase{9, 462112010, 1.760}, KICase{10, 462112010, 1.809},
        KICase{3, 463999000, 1.334}, KICase{4, 463999000, 1.496}, KICase{5, 463999000, 1.568},
        KICase{6, 463999000, 1.633}, KICase{8, 463999000, 1.640}, KICase{9, 463999000, 1.679},
        KICase{10, 463999000, 1.828},
        // a sibling in the three-part class gives that class's first KI
        KICase{10, 462111011, 1.828}, KICase{10, 462111000, 1.828}, KICase{8, 462112011, 1.725},
        // an absent class, the decrees before 279/1997 and no decree
        KICase{10, 462199010, 1.0}, KICase{1, 462111010, 1.0}, KICase{2, 463999000, 1.0},
        KICase{16, 462111010, 1.0}, KICase{10, 0, 1.0}));

TEST(KITables, GroupRowsNeverMatch)
{
    const ClassificationRow table[] = {
        {SEL_GROUP, "x", 1500},
        {SEL_GROUP_END, nullptr, 1600},
        {SEL_END, nullptr, 0},
    };
    EXPECT_DOUBLE_EQ(PriceIndexForCodeIn(table, SEL_GROUP), 1.5);  // exact key only
    EXPECT_DOUBLE_EQ(PriceIndexForCodeIn(table, 462111010), 1.0);
    EXPECT_DOUBLE_EQ(PriceIndexForCodeIn(nullptr, 462111010), 1.0);
}

TEST(KITables, ClassificationMapLookUp)
{
    EXPECT_EQ(ClassificationCodeOfKind(10, kikBuilding, 9, 0), 462112011u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikBuilding, 11, 0), 462113011u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikHall, 4, 0), 462113012u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikHall, 5, 0), 462113012u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikFamilyHouse, 7, 3), 462111000u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikCottage, 0, 0), 462111040u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikGarage, 0, 0), 462119090u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikEngineering, 0, 0), 462151030u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikCemetery, 0, 0), 462164060u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikWell, 0, 0), 462522020u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikWell, 1, 0), 462522010u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikOutdoor, 0, 0), 462141010u);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikOutdoor, 20, 0), KI_CODE_NOT_ELSEWHERE);
    EXPECT_EQ(ClassificationCodeOfKind(10, kikOutdoor, 32, 0), 462164030u);
    EXPECT_EQ(ClassificationCodeOfKind(9, kikOutdoor, 33, 0), KI_CODE_NOT_ELSEWHERE);
    // kinds 32 and 33 of outdoor improvements are not in the older lists
    EXPECT_EQ(ClassificationCodeOfKind(8, kikOutdoor, 32, 0), 0u);
    // no row: code 0 and KI 1.0
    EXPECT_EQ(ClassificationCodeOfKind(10, 77, 0, 0), 0u);
    EXPECT_DOUBLE_EQ(PriceIndexForKind(10, 77, 0, 0), 1.0);
    EXPECT_DOUBLE_EQ(PriceIndexForKind(10, kikFamilyHouse, 0, 0), 1.828);
    EXPECT_DOUBLE_EQ(PriceIndexForKind(4, kikFamilyHouse, 0, 0), 1.513);
}

TEST(KITables, MapRowsAreFirstMatch)
{
    const ClassificationMapRow map[] = {
        {5, 1, 255, 111111000}, {5, 1, 2, 222222000}, {5, 255, 255, 333333000}, {255, 0, 0, 0}};
    EXPECT_EQ(ClassificationCodeOfKindIn(map, 5, 1, 2), 111111000u);
    EXPECT_EQ(ClassificationCodeOfKindIn(map, 5, 9, 9), 333333000u);
    EXPECT_EQ(ClassificationCodeOfKindIn(map, 6, 1, 2), 0u);
    EXPECT_EQ(ClassificationCodeOfKindIn(nullptr, 5, 1, 2), 0u);
}

TEST(KITables, CodeText)
{
    EXPECT_EQ(ClassificationCodeToText(462113011), "46.21.13.1..1");
    EXPECT_EQ(ClassificationCodeToText(462111000), "46.21.11");
    EXPECT_EQ(ClassificationCodeToText(462111010), "46.21.11.1");
    EXPECT_EQ(ClassificationCodeToText(463999000), "46.39.99");
    EXPECT_EQ(ClassificationCodeToText(0), "0.0.0");
    EXPECT_EQ(ClassificationCodeToText(2147483647u), "214.74.83.64..7");
}

TEST(KITables, CodeRowTextsBeginWithTheCodeText)
{
    for (unsigned char d = 1; d <= 16; ++d)
        for (const ClassificationRow* row = ClassificationTable(d); row->key != SEL_END; ++row) {
            if (row->key >= SEL_GROUP)
                continue;
            const TKaString prefix = ClassificationCodeToText(row->key) + " ";
            EXPECT_EQ(std::string(row->text).rfind(prefix.c_str(), 0), 0u) << row->text;
        }
}

TEST(KITables, ChoiceListCopiesTheTable)
{
    const SelItem* list = ClassificationChoiceList(10);
    const ClassificationRow* table = ClassificationTable(10);
    std::size_t i = 0;
    for (;; ++i) {
        EXPECT_EQ(list[i].key, table[i].key);
        EXPECT_EQ(list[i].text, table[i].text);
        EXPECT_EQ(list[i].value, 0u);
        if (table[i].key == SEL_END)
            break;
    }
    EXPECT_GT(i, 0u);
    // No decree: a list of the end row alone.
    EXPECT_EQ(ClassificationChoiceList(16)[0].key, SEL_END);
}

TEST(KITables, ChoiceListHeldByACallerSurvivesOtherDecrees)
{
    const SelItem* first640 = ClassificationChoiceList(10);
    const SelItem* again640 = ClassificationChoiceList(10);
    EXPECT_EQ(first640, again640);
    const SelItem* list452 = ClassificationChoiceList(9);
    EXPECT_NE(list452, first640);
    // The 640/2004 list is still the same, intact array.
    EXPECT_EQ(ClassificationChoiceList(10), first640);
    EXPECT_EQ(first640[1].key, 462111010u);
    EXPECT_STREQ(first640[1].text, "46.21.11.1 domy rodinné jednobytové");
    // 338/2001 and 325/2002 share their table and so their list.
    EXPECT_EQ(ClassificationChoiceList(6), ClassificationChoiceList(7));
}

}  // namespace
