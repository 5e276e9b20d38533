// The kind choice lists of the growth grids: keys in menu order (the values
// documents store, gaps included), groups, and which list a decree gets;
// the minimum prices the fruit grids store; the grids' number texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frames/land/FPorostyBaseFrame.h"
#include "frames/land/GridNumbers.h"
#include "methods/LesyTables.h"
#include "methods/PorostyTables.h"
#include "platform/vcl/NumberFormat.h"
#include "support/ScopedHook.h"

namespace {

// Copies the keys of a list in the order it holds them, leaving out the markers that open and
// close a submenu. Comparing the result with a vector therefore checks the menu order as well as
// the set of keys. A null list gives an empty vector, and the walk relies on SEL_END closing every
// other one.
std::vector<std::uint32_t> Keys(const SelItem* t)
{
    std::vector<std::uint32_t> keys;
    for (; t && t->key != SEL_END; ++t)
        if (t->key != SEL_GROUP && t->key != SEL_GROUP_END)
            keys.push_back(t->key);
    return keys;
}

// Collects the submenu titles in the same walk as Keys. A std::string is built from each title, so
// a SEL_GROUP entry must carry a text.
std::vector<std::string> Groups(const SelItem* t)
{
    std::vector<std::string> groups;
    for (; t && t->key != SEL_END; ++t)
        if (t->key == SEL_GROUP)
            groups.push_back(t->text);
    return groups;
}

// Both ends are included: Range(0, 57) gives 58 keys. A start above the end gives an empty vector.
std::vector<std::uint32_t> Range(std::uint32_t from, std::uint32_t to)
{
    std::vector<std::uint32_t> v;
    for (std::uint32_t k = from; k <= to; ++k)
        v.push_back(k);
    return v;
}

// Answers "?" for a missing key and for an entry without a menu text, so that a wrong table fails
// a comparison instead of building a string from null.
std::string Menu(const SelItem* t, std::uint32_t key)
{
    const SelItem* i = FindSelItem(key, t);
    return i && i->text ? i->text : "?";
}

// Unlike Menu, keeps two cases apart: "?" means the key is not in the list, an empty string means
// the entry is there but has no text of its own for the grid.
std::string Grid(const SelItem* t, std::uint32_t key)
{
    const SelItem* i = FindSelItem(key, t);
    return i ? (i->text2 ? i->text2 : "") : "?";
}

TEST(GrowthKindTables, FruitAndOrchardKeysInMenuOrder)
{
    auto old = FruitKindChoiceListOld();
    EXPECT_EQ(Keys(old.get()), Range(0, 57));
    EXPECT_EQ(Groups(old.get()).size(), 12u);
    EXPECT_EQ(Menu(old.get(), 41), "meruňka polokokmen");
    EXPECT_EQ(Menu(old.get(), 47), "broskvoň vysokokmen");
    // Empty and not "?": key 47 is in the list, only its grid text is absent. Key 48 just below
    // has one.
    EXPECT_EQ(Grid(old.get(), 47), "");
    EXPECT_EQ(Grid(old.get(), 48), "ořešák VK");

    auto plantation = FruitKindChoiceList();
    // The order is not numeric: 58 to 62 stand among the low keys, for example 58 between 2 and 3.
    // Sorting the table would change the menu, and renumbering it would change what stored
    // documents mean.
    EXPECT_EQ(Keys(plantation.get()), (std::vector<std::uint32_t>{0,  2,  58, 3,  59, 4,  6,  8,  60, 9,  61, 10, 12,
                                                                   62, 14, 16, 28, 31, 41, 44, 48, 49, 51, 52, 53, 55}));
    EXPECT_EQ(Groups(plantation.get()),
              (std::vector<std::string>{"jabloň", "hrušeň", "třešeň", "slivoň", "ořešák", "rybíz"}));
    EXPECT_EQ(Grid(plantation.get(), 41), "");
    EXPECT_EQ(Grid(plantation.get(), 62), "třešeň - Pt");

    auto orchard = OrchardKindChoiceList();
    EXPECT_EQ(Keys(orchard.get()),
              (std::vector<std::uint32_t>{0,  1,  2,  3,  4,  6,  7,  8,  9,  10, 58, 59, 60, 61, 62, 63, 64,
                                          65, 66, 67, 12, 13, 14, 16, 20, 24, 28, 32, 36, 40, 44, 68, 48, 51,
                                          53, 52, 54, 69, 55, 56, 70, 71, 72, 73, 74, 75, 76, 77, 78, 57}));
    EXPECT_EQ(Groups(orchard.get()),
              (std::vector<std::string>{"jabloň", "hrušeň", "kdouloň", "mišpule", "třešeň"}));
    EXPECT_EQ(Menu(orchard.get(), 57), "ostatní ovocné druhy");
}

TEST(GrowthKindTables, VineyardsHopGardensAndOrnamentalsByDecree)
{
    // One decree byte with the number of vine and ornamental keys expected for it, and the exact
    // hop keys in order.
    struct Case {
        unsigned char d;
        std::size_t vines, ornamentals;
        std::vector<std::uint32_t> hops;
    };
    // The older hop list has a gap at 2, the newer one fills it. Of the bytes with the high bit
    // set, 0x84 leaves 4 in its low 7 bits and gets the older lists, while 0x86 leaves 6 and gets
    // the newer ones.
    const std::vector<std::uint32_t> older = {0, 1, 3}, newer = {0, 1, 2, 3};
    // 16 (no review) counts as the newest; the comparisons take 7 bits.
    for (const Case& c : {Case{1, 7, 16, older}, Case{4, 7, 16, older}, Case{5, 7, 23, newer},
                          Case{6, 6, 23, newer}, Case{10, 6, 23, newer}, Case{16, 6, 23, newer},
                          Case{0x84, 7, 16, older}, Case{0x86, 6, 23, newer}}) {
        SCOPED_TRACE(int(c.d));
        // The temporary list lives until the end of the whole expression, and Keys copies plain
        // numbers out of it, so nothing points into the list afterwards.
        EXPECT_EQ(Keys(VineKindChoiceList(c.d).get()).size(), c.vines);
        EXPECT_EQ(Keys(OrnamentalKindChoiceList(c.d).get()).size(), c.ornamentals);
        EXPECT_EQ(Keys(HopKindChoiceList(c.d)), c.hops);
    }
    EXPECT_EQ(Menu(HopKindChoiceList(4), 3), "meristémové - s kořenáči baličkovanými");
    EXPECT_EQ(Grid(HopKindChoiceList(4), 0), "");
    auto vines = VineKindChoiceList(6);
    EXPECT_EQ(Menu(vines.get(), 5), "Extensivní výsadba (do 1000 m2)");
    // Under decree 6 the vine keys end at 5. Decree 5 still has key 6, which makes the seven
    // entries counted above.
    EXPECT_EQ(Keys(vines.get()), Range(0, 5));
    EXPECT_EQ(Keys(VineKindChoiceList(5).get()), Range(0, 6));

    EXPECT_EQ(Keys(OrnamentalKindChoiceList(4).get()), Range(0, 15));
    auto ornamental = OrnamentalKindChoiceList(5);
    // The keys 16 to 22 added from decree 5 on are set between the old ones, whose own order 0 to
    // 15 stays as it was under decree 4.
    EXPECT_EQ(Keys(ornamental.get()), (std::vector<std::uint32_t>{0, 1, 16, 2, 17, 3, 4, 5, 18, 6, 19, 7, 8, 9, 20,
                                                                  10, 11, 12, 21, 13, 22, 14, 15}));
    EXPECT_EQ(Menu(ornamental.get(), 16), "Listnaté stromy 3 - kmenné a pyramidální tvary");
    EXPECT_EQ(Grid(ornamental.get(), 21), "Jehličnaté keře 2.");
}

TEST(GrowthKindTables, TreeSpeciesInElevenSubmenusAndTwoSingleEntries)
{
    const SelItem* t = TreeSpeciesTable();
    EXPECT_EQ(Keys(t), Range(0, 77));
    EXPECT_EQ(Groups(t), (std::vector<std::string>{"smrk", "jedle", "borovice", "modřín", "douglaska", "buk", "dub",
                                                   "jasan", "olše", "topol", "bříza"}));
    // "osika" and "akát trnovník" stand alone between "olše" and "topol".
    int depth = 0;
    std::vector<std::string> single;
    // Title of the first submenu opened after the first single entry. It fixes where the single
    // entries stand, which the list of titles alone would not show.
    std::string before;
    for (const SelItem* i = t; i->key != SEL_END; ++i) {
        if (i->key == SEL_GROUP) {
            if (!single.empty() && before.empty())
                before = i->text;
            ++depth;
        } else if (i->key == SEL_GROUP_END) {
            --depth;
        } else if (depth == 0) {
            // An entry at depth 0 lies outside every submenu, so the menu shows it directly.
            single.push_back(i->text);
        }
    }
    EXPECT_EQ(single, (std::vector<std::string>{"osika", "akát trnovník"}));
    EXPECT_EQ(before, "topol");
    EXPECT_EQ(Menu(t, 13), "borovice lesní");
    EXPECT_EQ(Grid(t, 66), "akát");
    EXPECT_EQ(TreeSpeciesGroup(65), 9u);
}

// "Min cena" of a fruit row is a byte whose 255 means no value: every
// minimum price a change of kind stores must fit below it, or the item
// would have to be widened.
TEST(GrowthKindTables, EveryFruitMinimumFitsTheMinimumPriceByte)
{
    // The decree is an unsigned int and not a byte so that a failure prints it as a number. The
    // inner loop takes all 256 key bytes, so keys that are in no list are checked too.
    for (unsigned d : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 16u})
        for (std::uint32_t key = 0; key < 256; ++key)
            EXPECT_LE(FruitKindRow(static_cast<unsigned char>(d), key), 254u) << d << " " << key;
    EXPECT_EQ(FruitKindRow(4, 0), 120u);
    EXPECT_EQ(FruitKindRow(5, 0), 120u);
    // A key without an entry gives a price of 0, not the 255 that would read as no value.
    EXPECT_EQ(FruitKindRow(10, 200), 0u);
}

TEST(GrowthKindTables, KindCellsReadTheEntryOfTheKey)
{
    // Key 0 has both texts and shows the difference between the modes. Key 41 has no grid text, so
    // ktGridOrMenu falls back to the menu text while ktGrid stays empty. Key 1 is missing from
    // this list, and like key 255 and a null list it gives an empty cell.
    auto plantation = FruitKindChoiceList();
    using F = TFPorostyBaseFrame;
    EXPECT_EQ(std::string(F::KindCellText(plantation.get(), 0, F::ktMenu).c_str()),
              "jabloň - vysokokmen nebo polokmen");
    EXPECT_EQ(std::string(F::KindCellText(plantation.get(), 0, F::ktGridOrMenu).c_str()), "jabloň - Vk nebo Pk");
    EXPECT_EQ(std::string(F::KindCellText(plantation.get(), 41, F::ktGridOrMenu).c_str()), "meruňka");
    EXPECT_EQ(std::string(F::KindCellText(plantation.get(), 41, F::ktGrid).c_str()), "");
    EXPECT_EQ(std::string(F::KindCellText(plantation.get(), 1, F::ktMenu).c_str()), "");
    EXPECT_EQ(std::string(F::KindCellText(plantation.get(), 255, F::ktMenu).c_str()), "");
    EXPECT_EQ(std::string(F::KindCellText(nullptr, 0, F::ktMenu).c_str()), "");
}

// Sets the decimal comma for the number tests. The hook is a member, so it lasts as long as the
// test body runs.
class GrowthFormat : public ::testing::Test {
protected:
    void SetUp() override
    {
        TNumberFormatSettings czech;
        czech.DecimalSeparator = ',';
        hook = vestora_test::ScopedHook(SetNumberFormatSettings, czech);
    }
    vestora_test::ScopedHook hook;
};

TEST_F(GrowthFormat, QuantitiesHaveFiveSignificantDigits)
{
    struct Case {
        double v;
        int decimals;
        const char* text;
    };
    // The value is first rounded to five significant digits, then written with the wanted
    // decimals: 12345.678 becomes 12346 and shows ",00". 99999.4 rounds to 99999 and still fits,
    // 99999.6 rounds to 100000, needs a sixth digit and goes to the exponent form. The literals
    // are split after \xA0 because a hex escape would swallow the digits that follow.
    for (const Case& c : {Case{0.0, 2, "0,00"}, Case{4.0, 2, "4,00"}, Case{12345.678, 2, "12\xA0" "346,00"},
                          Case{1.23456, 2, "1,23"}, Case{99999.4, 2, "99\xA0" "999,00"}, Case{99999.6, 2, "1,0000E+05"},
                          Case{100000.0, 2, "1,0000E+05"}, Case{125000.0, 2, "1,2500E+05"},
                          Case{123456789.0, 1, "1,2346E+08"}, Case{12.5, 0, "13"}, Case{0.75, 1, "0,8"},
                          Case{-3.5, 2, "-3,50"}, Case{NAN, 2, ""}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(std::string(GridNumberText(c.v, c.decimals).c_str()), c.text);
    }
    // The general text pads nothing: 100 stays "100", where GridNumberText would add its decimals.
    // NaN is empty in both.
    EXPECT_EQ(std::string(GridGeneralText(100.0).c_str()), "100");
    EXPECT_EQ(std::string(GridGeneralText(12.5).c_str()), "12,5");
    EXPECT_EQ(std::string(GridGeneralText(0.1).c_str()), "0,1");
    EXPECT_EQ(std::string(GridGeneralText(NAN).c_str()), "");
}

}  // namespace
