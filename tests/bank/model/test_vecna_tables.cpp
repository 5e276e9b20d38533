// The cost value's tables, texts, defaults and the registration of its
// classes.
#include <cmath>
#include <memory>

#include "bank/model/CodeBooks.h"
#include "bank/model/PrepareDataVecna.h"
#include "bank/model/QZDataClasses.h"
#include "test_vecna_fixture.h"
#include "support/ScopedHook.h"

namespace {

using vecnatest::Construction;
using vestora_test::Raw;

// Pins the lookup tables, the texts composed from codes, and the values that new cost-value
// records start with. The table and text functions are driven by lists of cases that include the
// edges and codes outside the tables. The tests of additional data set codes in a record, refresh
// it and read the texts written back beside them. The last two tests change state shared by the
// process, namely the catalogue hook, the found flags and the class registry, and so have to put
// it back.
TEST(VecnaTexts, FlatLayouts)
{
    // 0xFFFF means not set. An unset count becomes 0 in "0+0", but an unset kitchen count is left
    // out when there is a kitchenette, as in "2+kk".
    const struct {
        unsigned rooms, kitchens;
        bool kk;
        const char* text;
    } cases[] = {
        {3, 1, false, "3+1"}, {2, 0xFFFF, true, "2+kk"}, {3, 1, true, "3+1+kk"},
        {0xFFFF, 0xFFFF, false, "0+0"}, {1, 0, false, "1+0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Raw(FormatFlatLayout(c.rooms, c.kitchens, c.kk)), c.text);
}

TEST(VecnaTables, BuildingTypes)
{
    // A missing key gives zeros. Group 0 is also a real answer, as key 10 shows, so the group
    // alone does not tell that a key is missing.
    const struct {
        std::uint32_t key;
        unsigned group, index, constructions;
    } cases[] = {
        {75, 2, 1, 26},  // holiday cottage: described as a family house
        {45, 3, 7, 22},  // chalet
        {99, 0, 0, 0},   // not in the table
        {10, 0, 19, 26}, {21, 1, 0, 25}, {78, 2, 0, 26}, {73, 4, 5, 12},
        // Keys 55 and 68 name two rows each; the first one answers.
        {55, 3, 17, 22}, {68, 4, 23, 12},
        {SEL_GROUP, 0, 0, 0}, {SEL_END, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(BuildingTypeGroup(c.key), c.group);
        EXPECT_EQ(BuildingTypeIndex(c.key), c.index);
        EXPECT_EQ(BuildingTypeConstructions(c.key), c.constructions);
    }
}

TEST(VecnaTables, BuildingTypeChoices)
{
    // Counts the rows before SEL_END, either those with the key or, for 0xFFFFFFFF, the whole
    // table; a table without the end row would make it run on.
    auto count = [](const SelItem* t, std::uint32_t key) {
        int n = 0;
        for (; t->key != SEL_END; ++t)
            n += key == 0xFFFFFFFFu || t->key == key;
        return n;
    };
    // The tables are allocated with new[] for the caller, hence the array form of unique_ptr.
    std::unique_ptr<SelItem[]> all(BuildingTypeChoiceTable(-1));
    // 95 rows before the end row, 7 of which are the group headings counted next.
    EXPECT_EQ(count(all.get(), 0xFFFFFFFFu), 81 + 7 + 7);
    EXPECT_EQ(count(all.get(), SEL_GROUP), 7);
    EXPECT_EQ(all[0].key, SEL_GROUP);
    EXPECT_STREQ(all[0].text, "Budova");
    // 255 is what -1 becomes in an unsigned byte, and it must select the full table as well.
    std::unique_ptr<SelItem[]> same(BuildingTypeChoiceTable(255));
    EXPECT_EQ(count(same.get(), 0xFFFFFFFFu), 95);
    std::unique_ptr<SelItem[]> outbuildings(BuildingTypeChoiceTable(4));
    EXPECT_EQ(count(outbuildings.get(), 0xFFFFFFFFu), 20);
    // A table of a single group has no heading row and starts directly with a building type.
    EXPECT_EQ(count(outbuildings.get(), SEL_GROUP), 0);
    EXPECT_EQ(outbuildings[0].key, 55u);
    EXPECT_EQ(outbuildings[0].value, 0u);
    std::unique_ptr<SelItem[]> none(BuildingTypeChoiceTable(7));
    // An unknown group still gives a table with its end row, so callers can walk it without a null
    // check.
    EXPECT_EQ(none[0].key, SEL_END);
}

TEST(VecnaTexts, Floors)
{
    // Codes 1 to 59 are floors above ground and 101 to 105 are below it, numbered from 100: 105 -
    // 100 = 5 gives "5. PP". The empty cases sit right beside these ranges.
    const struct {
        unsigned code;
        const char* text;
    } cases[] = {{1, "1. NP"}, {49, "49. NP"}, {59, "59. NP"}, {101, "1. PP"}, {105, "5. PP"},
                 {0, ""},      {60, ""},        {100, ""},       {106, ""},      {255, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Raw(FloorText(c.code)), c.text) << c.code;
}

class VecnaAdditional : public ::testing::Test {
protected:
    // The heating text comes from a code book, so the books are loaded before each test and freed
    // after it.
    void SetUp() override { qztest::LoadBuiltCodeBooks(); }
    void TearDown() override { FreeCodeBooks(); }
    TKaDataClassObject a{&DC_QZ_ADDITIONAL};
};

TEST_F(VecnaAdditional, TextsOfCodesBitsAndChoices)
{
    // Takes the first row of whatever the book holds, so the test does not depend on a particular
    // code; the row's name may be null and then counts as empty.
    const BookCodeItem* heating = CodeBookTable(cbVytapeniNem);
    ASSERT_NE(heating, nullptr);
    ASSERT_NE(heating[0].P1, nullptr);
    a.SetBookCode("Vytápění kód", TKaString(heating[0].P1));
    // This code's text is completed by the free description, giving "jiná: dřevostavba".
    a.SetBookCode("Typ konstrukce kód", "06");
    a.SetString("Popis konstrukce", "dřevostavba");
    a.SetDword("Rekonstrukce stavby", 5);
    // Two bits, 16 + 1, so two texts joined by a comma; the unit has a list of its own, separate
    // from the building's.
    a.SetDword("Rekonstrukce jednotky", 16 + 1);
    a.SetByte("Podlaží", 59);
    a.SetByte("Typ budovy", 2);
    a.SetDword("Typ bytu kód", 6);
    // Free text follows the layout of code 6, which gives "3+1, sklep".
    a.SetString("Dispozice jednotek", "sklep");
    // The last code with a text: 7 gives "Z", while the next test shows that 8 gives nothing.
    a.SetDword("Orientace kód", 7);
    a.SetByte("Užívání nemovitosti", 3);
    RefreshAdditionalTexts(&a);
    EXPECT_EQ(Raw(a.GetString("Vytápění")), heating[0].Name ? heating[0].Name : "");
    EXPECT_EQ(Raw(a.GetString("Typ konstrukce txt")), "jiná: dřevostavba");
    EXPECT_EQ(Raw(a.GetString("Dílčí rekonstrukce txt")), "střecha, okna, dveře");
    EXPECT_EQ(Raw(a.GetString("Dílčí rekonstrukce jednotky txt")), "sociální zařízení, ostatní");
    EXPECT_EQ(Raw(a.GetString("Podlaží txt")), "59. NP");
    EXPECT_EQ(Raw(a.GetString("Typ budovy txt")), "řadová krajní");
    EXPECT_EQ(Raw(a.GetString("Dispozice jednotek txt")), "3+1, sklep");
    EXPECT_EQ(Raw(a.GetString("Orientace")), "Z");
    // The refresh also derives this flag from the use code: 3 turns it on, 1 leaves it off.
    EXPECT_TRUE(a.GetBool("Is procento užívání"));
}

TEST_F(VecnaAdditional, CodesOutsideTheTablesGiveEmptyTexts)
{
    a.SetBookCode("Vytápění kód", "není");
    a.SetBookCode("Typ konstrukce kód", "99");
    a.SetDword("Rekonstrukce stavby", 0);
    a.SetByte("Podlaží", 200);
    a.SetByte("Typ budovy", 255);
    // One above code 15, which stands for a layout composed from the room and kitchen counts.
    a.SetDword("Typ bytu kód", 16);
    a.SetDword("Orientace kód", 8);
    a.SetByte("Užívání nemovitosti", 1);
    RefreshAdditionalTexts(&a);
    for (const char* item : {"Vytápění", "Typ konstrukce txt", "Dílčí rekonstrukce txt", "Podlaží txt",
                             "Typ budovy txt", "Dispozice jednotek txt", "Orientace", "Forma užívání txt"})
        EXPECT_TRUE(a.GetString(item).IsEmpty()) << item;
    EXPECT_FALSE(a.GetBool("Is procento užívání"));
    // A composed layout.
    a.SetDword("Typ bytu kód", 15);
    a.SetWord("Počet místností bytu1", 4);
    // Kitchens not set plus a kitchenette: only "kk" follows the 4 rooms.
    a.SetWord("Počet kuchyní bytu1", 0xFFFF);
    a.SetBool("Kuchyňský kout bytu1", true);
    RefreshAdditionalTexts(&a);
    EXPECT_EQ(Raw(a.GetString("Dispozice jednotek txt")), "4+kk");
    // A null record must be accepted and left alone.
    RefreshAdditionalTexts(nullptr);
}

TEST(VecnaTexts, FlatTypesOfAFamilyHouse)
{
    TKaDataClassObject data(&DC_VECNA_THU);
    // Limits how many flats are read: with 2, the code of the third flat below is ignored until
    // the count is raised to 3.
    data.SetDword("AdditionalQZ.Počet bytových jednotek RD", 2);
    data.SetDword("AdditionalQZ.Typ bytu1 kód", 4);
    // Code 15 is composed from the items of the same flat: 1 room, kitchens not set and a
    // kitchenette give "1+kk".
    data.SetDword("AdditionalQZ.Typ bytu2 kód", 15);
    data.SetWord("AdditionalQZ.Počet místností bytu2", 1);
    data.SetWord("AdditionalQZ.Počet kuchyní bytu2", 0xFFFF);
    data.SetBool("AdditionalQZ.Kuchyňský kout bytu2", true);
    data.SetDword("AdditionalQZ.Typ bytu3 kód", 2);
    EXPECT_EQ(Raw(FlatTypesText(&data)), "2+1, 1+kk");
    // The text is not only returned but also stored in the record.
    EXPECT_EQ(Raw(data.GetString("AdditionalQZ.Typy bytových jednotek")), "2+1, 1+kk");
    data.SetDword("AdditionalQZ.Počet bytových jednotek RD", 3);
    data.SetDword("AdditionalQZ.Typ bytu1 kód", 40);
    // The unknown first code yields an empty text, but its separator stays, hence the leading
    // comma.
    EXPECT_EQ(Raw(FlatTypesText(&data)), ", 1+kk, 1+1") << "a code outside the table adds nothing";
    data.SetDword("AdditionalQZ.Počet bytových jednotek RD", 0xFFFFFFFFu);
    // The unset count is the largest 32-bit number, so it must be recognised before it is used as
    // a number of flats.
    EXPECT_EQ(Raw(FlatTypesText(&data)), "") << "not set: no flats";
    EXPECT_EQ(Raw(FlatTypesText(nullptr)), "");
}

// Stands in for the price catalogue with answers that reveal their arguments. The default record
// is 4000 plus the database number, and the first material is 3 only when record 4000 is passed
// on, otherwise 9.
class FakeRts : public TVecnaRtsCatalogue {
public:
    std::uint32_t DefaultRecord(unsigned char database) override { return 4000u + database; }
    unsigned char FirstMaterial(unsigned char, std::uint32_t record) override { return record == 4000u ? 3 : 9; }
    // The cost frame's calls are not used by the defaults.
    SelItem* BuildChoiceTable(unsigned char) override { return new SelItem[1]{{SEL_END, nullptr, nullptr, 0}}; }
    unsigned char GetDefaultKmch(unsigned char, std::uint32_t) override { return 0; }
    // Callers get an array made with new[], here holding just the end row.
    SelItem* GetKmchChoices(unsigned char, std::uint32_t) override { return new SelItem[1]{{SEL_END, nullptr, nullptr, 0}}; }
    double GetValue(unsigned char, std::uint32_t, unsigned char) override { return 0.0; }
    TKaString GetUnitText(unsigned char, std::uint32_t) override { return TKaString(); }
};

TEST(VecnaDefaults, NewInputAndResult)
{
    {
        TKaDataClassObject in(&DC_VECNA_THU);
        // The default way of valuation follows the found flags: neither gives 2, only the second
        // gives 1, and both give 0, so the first flag takes precedence.
        EXPECT_EQ(in.GetByte("Zpusob"), 2) << "no catalogue found";
        EXPECT_EQ(in.GetDword("rtsJKSOidx"), 0u);
        EXPECT_EQ(in.GetByte("Typ stavby"), 255);
        EXPECT_EQ(in.GetDword("SPodil 1"), 1u);
        EXPECT_EQ(in.GetDword("SPodil 2"), 1u);
        EXPECT_EQ(Raw(in.GetString("Jednotka")), "m3");
        EXPECT_NE(in.GetDataObject("Opotrebeni"), nullptr);
        EXPECT_NE(in.GetDataObject("AdditionalQZ"), nullptr);
        EXPECT_NE(in.GetDataObject("AdditionalLD"), nullptr);
        // A new input has one placeholder construction with a share of 100 %, whole and complete,
        // so the shares already add up to 100.
        ASSERT_EQ(in.GetList("Vybaveni")->GetSize(), 1);
        TKaDataObject* c = Construction(&in, 0);
        EXPECT_EQ(c->GetByte("Konstrukce"), 255);
        EXPECT_DOUBLE_EQ(c->GetDouble("ZP"), 100.0);
        EXPECT_EQ(Raw(c->GetString("Název konstrukce")), "Konstrukce nenastaveny");
        EXPECT_TRUE(c->GetBool("S2"));
        EXPECT_EQ(c->GetByte("Podil"), 100);
        EXPECT_EQ(c->GetInt8("Image idx"), -1);
        EXPECT_DOUBLE_EQ(c->GetDouble("Rozestavenost"), 100.0);
        EXPECT_DOUBLE_EQ(c->GetDouble("Dokončenost"), 100.0);
    }
    FakeRts rts;
    // The hook is declared after the catalogue, so it is undone before the catalogue is destroyed,
    // even if the test ends early.
    vestora_test::ScopedHook hook(SetVecnaRtsCatalogue, &rts);
    SetVecnaCataloguesFound(false, true);
    {
        // Defaults are worked out when the record is constructed, so a new one is needed after
        // each change of the flags or the hook.
        TKaDataClassObject in(&DC_VECNA_THU);
        EXPECT_EQ(in.GetByte("Zpusob"), 1);
        EXPECT_EQ(in.GetDword("rtsJKSOidx"), 4000u);
        // 3 shows that the material was looked up for the default record 4000 chosen just before.
        EXPECT_EQ(in.GetByte("KMCHidx"), 3);
    }
    SetVecnaCataloguesFound(true, true);
    EXPECT_EQ(TKaDataClassObject(&DC_VECNA_THU).GetByte("Zpusob"), 0);
    // The scoped hook covers only the catalogue; the flags have to be cleared by hand or later
    // records would get other defaults.
    SetVecnaCataloguesFound(false, false);
    hook.Restore();

    TKaDataClassObject out(&DC_VECNA_THU_V);
    // Results start as NaN, which keeps "not calculated" apart from a calculated 0.
    for (const char* item : {"LD_PP", "LD_ZP", "LD_OP", "LD_RCS", "LD_RCB", "LD_JCena", "LD_JCS", "LD_Rozestavenost",
                             "LD_Opotrebeni", "LD_VHS", "LD_VHB", "LD_RCO", "LD_VHO", "PP obytna", "PP nebytova",
                             "Pozemek"})
        EXPECT_TRUE(std::isnan(out.GetDouble(item))) << item;
    // An integer has no NaN, so the largest value marks it as not set.
    EXPECT_EQ(out.GetDword("Garaz"), 0xFFFFFFFFu);
    EXPECT_EQ(TKaDataClassObject(&DC_VECNA_OSTATNI).GetDouble("Rozestavenost"), 100.0);
    EXPECT_EQ(TKaDataClassObject(&DC_PODLAZI_VECNA).GetByte("Typ"), 0);
}

TEST(VecnaRegistration, ClassesRegisterInOrderAndAreReleased)
{
    const std::vector<const char*> expected = {"DC_VECNA_VYBAVENI_ITEM", "DC_VECNA_OSTATNI", "DC_PODLAZI_VECNA",
                                               "DC VECNA THU",           "DC_KONSTRUKCE_TISK", "DC VECNA THU V",
                                               "DC_QZ_PREPARE_VECNA"};
    // Walks the registry in its own order and keeps the expected names, so classes registered in
    // between do no harm but a wrong order or a duplicate shows.
    auto order = [&] {
        std::vector<std::string> names;
        for (TKaDataClass* c : TKaDataClass::GetRegisteredClasses())
            for (const char* e : expected)
                if (std::string(c->GetName()) == e)
                    names.push_back(e);
        return names;
    };
    EXPECT_EQ(order(), std::vector<std::string>(expected.begin(), expected.end()));
    // Six and not seven: the report's DC_QZ_PREPARE_VECNA is not in this list, although it is
    // registered and released together with the others.
    ASSERT_EQ(VecnaTHUDataClasses().size(), 6u);
    EXPECT_EQ(TKaDataClass::FindDataClass("DC VECNA THU"), &DC_VECNA_THU);

    TKaDataObject* shared = PrepareVecnaRecord();
    EXPECT_EQ(PrepareVecnaRecord(), shared) << "one shared record";
    // Empties shared registrations, so they must be made again below for the tests that follow.
    ReleaseVecnaTHUDataClasses();
    for (TKaDataClass* c : VecnaTHUDataClasses())
        EXPECT_FALSE(TKaDataClass::IsRegistredDC(c)) << c->GetName();
    EXPECT_FALSE(TKaDataClass::IsRegistredDC(&DC_QZ_PREPARE_VECNA));
    EXPECT_EQ(TKaDataClass::FindDataClass("DC VECNA THU"), nullptr);
    RegisterVecnaTHUDataClasses();
    // Registering again must restore the same order, with no class missing or entered twice.
    EXPECT_EQ(order(), std::vector<std::string>(expected.begin(), expected.end()));
    EXPECT_EQ(TKaDataClass::FindDataClass("DC VECNA THU V"), &DC_VECNA_THU_V);
    // Only a usable record is required after the release; it need not be the one obtained before.
    EXPECT_NE(PrepareVecnaRecord(), nullptr);
}

}  // namespace
