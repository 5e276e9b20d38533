// Data classes, data objects and item paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "support/ItemMissCheck.h"

namespace {

// Counts live instances, to see what purging and replacing free.
class TObjCounter : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    static int live;
    int value = 0;
    TObjCounter() { ++live; }
    TObjCounter(const TObjCounter& o) : TKaBasic(o), value(o.value) { ++live; }
    ~TObjCounter() override { --live; }
    static TKaBasic* Create() { return new TObjCounter(); }
    static TKaBasic* Copy(const TKaBasic* s) { return new TObjCounter(*static_cast<const TObjCounter*>(s)); }
    void Write(TStream* s) override { s->WriteBuffer(&value, 4); }
    void Read(TStream* s) override { s->ReadBuffer(&value, 4); }
    void BasicAssign(TKaBasic* s) override { value = static_cast<TObjCounter*>(s)->value; }
};
int TObjCounter::live = 0;

DataItem innerItems[] = {
    {"V", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"S", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_T_INNER("DC_T_INNER", 0, innerItems);

DataItem elemItems[] = {
    {"Konstrukce", DT_BYTE, 0, 0, 0, 1, "Číslo konstrukce"},
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"M", DT_LIST, &DC_T_INNER, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_T_ELEM("DC_T_ELEM", 0, elemItems);

void initMain(TKaDataClassObject* o)
{
    o->CreateDataObject("Sub");
    o->SetDouble("Def", 12.5);
}

DataItem mainItems[] = {
    {"Flag", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"B", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"W", DT_WORD, 0, 0, 0, 1, nullptr},
    {"D", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"I8", DT_INT8, 0, 0, 0, 1, nullptr},
    {"I16", DT_INT16, 0, 0, 0, 1, nullptr},
    {"I32", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},
    {"RS", DT_RICH_STRING, 0, 0, 0, 1, nullptr},
    {"RT", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Expr", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Ptr", DT_POINTER, 0, 0, 0, 0, nullptr},
    {"Arr", DT_ARRAY, DT_DOUBLE, 8, 0, 1, nullptr},
    {"SArr", DT_ARRAY, DT_STRING, 3, 0, 1, nullptr},
    {"Vybaveni", DT_LIST, &DC_T_ELEM, 0, 0, 1, nullptr},
    {"Sub", DT_DATA_OBJECT, &DC_T_INNER, 0, 0, 1, nullptr},
    {"Obj", DT_BASIC, 0, 0, 0, 1, nullptr},
    {"Soubor", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Bundle", DT_BUNDLE, "TKaBasic", 0, 0, 1, nullptr},
    {"Ref", DT_DATA_OBJECT_REF, 0, 0, 0, 0, nullptr},
    {"Kod", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},
    {"I64", DT_INT64, 0, 0, 0, 1, nullptr},
    {"Q", DT_QWORD, 0, 0, 0, 1, nullptr},
    {"Def", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Tpl", DT_TEMPLATE, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_T_MAIN("DC_T_MAIN", 0, mainItems, 0, initMain);

DataItem otherItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Název", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // same name, other type
    {"Jen tady", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Vybaveni", DT_LIST, &DC_T_ELEM, 0, 0, 1, nullptr},
    {"Obj", DT_BASIC, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_T_OTHER("DC_T_OTHER", 0, otherItems);

DataItem layoutItems[] = {
    {"A", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"B", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"C", DT_STRING, 0, 0, 0, 1, nullptr},
    {"S10", DT_ARRAY, DT_STRING, 10, 0, 1, nullptr},
    {"D8", DT_ARRAY, DT_DOUBLE, 8, 0, 1, nullptr},
    {"A", DT_WORD, 0, 0, 0, 1, nullptr},  // a duplicate name: space taken, unreachable
    {"E", DT_BYTE, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_T_LAYOUT("DC_T_LAYOUT", 0, layoutItems);

DataItem unregisteredItems[] = {{"X", DT_BYTE, 0, 0, 0, 1, nullptr}, {nullptr}};
TKaDataClass DC_T_UNREGISTERED("DC_T_UNREGISTERED", 0, unregisteredItems, 0, nullptr, nullptr, false);
DataItem renamedItems[] = {{"X", DT_BYTE, 0, 0, 0, 1, nullptr}, {nullptr}};
TKaDataClass DC_T_RENAMED("DC_PODLAZI", 0, renamedItems);

// A main object with three elements in "Vybaveni", element i having
// "Konstrukce" = i and i + 1 elements in its own list "M".
std::unique_ptr<TKaDataClassObject> makeWithList()
{
    auto o = std::make_unique<TKaDataClassObject>(&DC_T_MAIN);
    TKaList* l = o->GetList("Vybaveni");
    for (int i = 0; i < 3; ++i) {
        auto* e = new TKaDataClassObject(&DC_T_ELEM);
        e->SetByte("Konstrukce", static_cast<unsigned char>(i));
        for (int j = 0; j <= i; ++j) {
            auto* m = new TKaDataClassObject(&DC_T_INNER);
            m->SetDouble("V", i * 10 + j);
            e->GetList("M")->Insert(m);
        }
        l->Insert(e);
    }
    return o;
}

}  // namespace

KA_REGISTER_CLASS(TObjCounter, "TObjCounter", "TKaBasic", TObjCounter::Create, TObjCounter::Copy)

// ---------------------------------------------------------------------------
// Data classes

TEST(KaDataClass, NominalLayoutOfItems)
{
    EXPECT_EQ(DC_T_LAYOUT.GetItem("A")->offset, 0u);
    EXPECT_EQ(DC_T_LAYOUT.GetItem("B")->offset, 2u);
    EXPECT_EQ(DC_T_LAYOUT.GetItem("C")->offset, 11u);
    EXPECT_EQ(DC_T_LAYOUT.GetItem("S10")->offset, 16u);
    EXPECT_EQ(DC_T_LAYOUT.GetItem("D8")->offset, 16u + 50u);
    // The duplicate "A" takes 3 bytes that nothing reaches.
    EXPECT_EQ(DC_T_LAYOUT.GetItem("E")->offset, 16u + 50u + 72u + 3u);
    EXPECT_EQ(DC_T_LAYOUT.GetSize(), 16u + 50u + 72u + 3u + 2u);
    EXPECT_EQ(DC_T_LAYOUT.GetCount(), 6u);
    EXPECT_EQ(DC_T_LAYOUT.GetItem("A")->type, DT_BOOL);
    EXPECT_STREQ(DC_T_LAYOUT.GetItem(5ul)->name, "E");
    EXPECT_EQ(DC_T_LAYOUT.GetItem(6ul), nullptr);
}

TEST(KaDataClass, GetItemExFollowsSubClasses)
{
    const DataItem* k = DC_T_ELEM.GetItem("Konstrukce");
    EXPECT_EQ(DC_T_MAIN.GetItemEx("Vybaveni.%.Konstrukce"), k);
    EXPECT_EQ(DC_T_MAIN.GetItemEx("Vybaveni.#3.Konstrukce"), k);
    EXPECT_EQ(DC_T_MAIN.GetItemEx("Sub.V"), DC_T_INNER.GetItem("V"));
    EXPECT_EQ(DC_T_MAIN.GetItemEx("Vybaveni.%.M.%.S"), DC_T_INNER.GetItem("S"));
    EXPECT_EQ(DC_T_MAIN.GetItemEx("Cena.cokoli"), DC_T_MAIN.GetItem("Cena"));
    EXPECT_EQ(DC_T_MAIN.GetItemEx("Nic.V"), nullptr);
    EXPECT_EQ(DC_T_MAIN.GetItemEx(""), nullptr);
    EXPECT_EQ(DC_T_MAIN.GetItemEx("Vybaveni.%.Nic"), nullptr);
}

TEST(KaDataClass, FindDataClassByNameAndOldName)
{
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_T_MAIN"), &DC_T_MAIN);
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_T_UNREGISTERED"), nullptr);
    EXPECT_FALSE(TKaDataClass::IsRegistredDC(&DC_T_UNREGISTERED));
    EXPECT_TRUE(TKaDataClass::IsRegistredDC(&DC_T_MAIN));
    // An old name finds the class that replaced it.
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_PODLAZI_VECNA"), &DC_T_RENAMED);
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_QZ_POZEMEK"), nullptr);
    EXPECT_EQ(TKaDataClass::FindDataClass(static_cast<const char*>(nullptr)), nullptr);

    TKaDataClass noTable("DC_T_NO_TABLE", 0, nullptr);
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_T_NO_TABLE"), nullptr);
    noTable.InsertItem("Přidaná", DT_DOUBLE, 0, 0);
    EXPECT_EQ(noTable.GetItem("Přidaná")->stored, 0);
    EXPECT_TRUE(noTable.OwnsItems());
}

TEST(KaDataClass, ASecondClassOfTheSameNameLeavesTheFirstRegistered)
{
    {
        DataItem items[] = {{"Z", DT_BYTE, 0, 0, 0, 1, nullptr}, {nullptr}};
        TKaDataClass twin("DC_T_MAIN", 0, items);
        EXPECT_EQ(TKaDataClass::FindDataClass("DC_T_MAIN"), &DC_T_MAIN);
    }
    // Destroying the twin did not take the first class's entry with it.
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_T_MAIN"), &DC_T_MAIN);
}

TEST(KaDataClass, IsCorrectSubType)
{
    DataItem bad[] = {
        {"a", DT_ARRAY, 31, 1, 0, 1, nullptr},
        {"b", DT_LIST, &DC_T_UNREGISTERED, 0, 0, 1, nullptr},
        {"c", DT_BUNDLE, "NoSuchClass", 0, 0, 1, nullptr},
    };
    DataItem good[] = {
        {"a", DT_ARRAY, DT_DOUBLE, 1, 0, 1, nullptr},
        {"b", DT_LIST, &DC_T_ELEM, 0, 0, 1, nullptr},
        {"c", DT_BUNDLE, "TKaList", 0, 0, 1, nullptr},
        {"d", DT_DATA_OBJECT, 0, 0, 0, 1, nullptr},
        {"e", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    };
    for (DataItem& i : bad)
        EXPECT_FALSE(TKaDataClass::IsCorrectSubType(&i)) << i.name;
    for (DataItem& i : good)
        EXPECT_TRUE(TKaDataClass::IsCorrectSubType(&i)) << i.name;
}

// ---------------------------------------------------------------------------
// Initial values and typed access

TEST(KaDataObject, InitialValues)
{
    TKaDataClassObject o(&DC_T_MAIN);
    EXPECT_FALSE(o.GetBool("Flag"));
    EXPECT_EQ(o.GetByte("B"), 255);
    EXPECT_EQ(o.GetWord("W"), 0xFFFF);
    EXPECT_EQ(o.GetDword("D"), 0xFFFFFFFFu);
    EXPECT_EQ(o.GetInt8("I8"), -128);
    EXPECT_EQ(o.GetInt16("I16"), -32768);
    EXPECT_EQ(o.GetInt32("I32"), INT32_MIN);
    EXPECT_EQ(o.GetInt64("I64"), INT64_MIN);
    EXPECT_EQ(o.GetQword("Q"), ~std::uint64_t(0));
    EXPECT_EQ(o.GetDouble("Cena"), 0.0);
    EXPECT_EQ(o.GetDouble("Def"), 12.5);  // the init hook's default
    EXPECT_TRUE(o.GetString("Název").IsEmpty());
    EXPECT_TRUE(o.GetBookCode("Kod").IsEmpty());
    EXPECT_TRUE(o.GetExpression("Expr").IsEmpty());
    ASSERT_NE(o.GetRichText("RT"), nullptr);
    EXPECT_TRUE(o.GetRichText("RT")->IsEmpty());
    ASSERT_NE(o.GetList("Vybaveni"), nullptr);
    EXPECT_EQ(o.GetList("Vybaveni")->GetSize(), 0);
    ASSERT_NE(o.GetFile("Soubor"), nullptr);
    EXPECT_TRUE(o.GetFile("Soubor")->GetFileName().IsEmpty());
    EXPECT_EQ(o.GetBasic("Obj"), nullptr);
    EXPECT_EQ(o.GetPointer("Ptr"), nullptr);
    ASSERT_NE(o.GetDataObject("Sub"), nullptr);  // made by the init hook
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(std::isnan(o.GetDouble("Arr.%", static_cast<unsigned short>(i)))) << i;
    EXPECT_TRUE(o.GetString("SArr.#2").IsEmpty());
    for (const char* p : {"Flag", "B", "Cena", "I32", "Název", "Vybaveni", "Arr.#7"})
        EXPECT_TRUE(o.IsDefault(p)) << p;
    EXPECT_EQ(o.GetVersion(), 0);
    EXPECT_FALSE(o.IsEmpty());
}

TEST(KaDataObject, SettersStoreAndGettersReturnReferences)
{
    TKaDataClassObject o(&DC_T_MAIN);
    o.SetBool("Flag", true);
    o.SetByte("B", 7);
    o.SetWord("W", 0x1234);
    o.SetDword("D", 0xDEADBEEF);
    o.SetInt8("I8", -5);
    o.SetInt16("I16", -1234);
    o.SetInt32("I32", -1);
    o.SetInt64("I64", -9000000000LL);
    o.SetQword("Q", 0x1122334455667788ull);
    o.SetDouble("Cena", 1234.5);
    o.SetString("Název", "Rodinný dům");
    o.SetBookCode("Kod", "K1");
    o.SetExpression("Expr", TKaExpression("2+3*4"));
    EXPECT_TRUE(o.GetBool("Flag"));
    EXPECT_EQ(o.GetByte("B"), 7);
    EXPECT_EQ(o.GetWord("W"), 0x1234);
    EXPECT_EQ(o.GetDword("D"), 0xDEADBEEFu);
    EXPECT_EQ(o.GetInt8("I8"), -5);
    EXPECT_EQ(o.GetInt16("I16"), -1234);
    EXPECT_EQ(o.GetInt32("I32"), -1);
    EXPECT_EQ(o.GetInt64("I64"), -9000000000LL);
    EXPECT_EQ(o.GetQword("Q"), 0x1122334455667788ull);
    EXPECT_EQ(o.GetDouble("Cena"), 1234.5);
    EXPECT_EQ(o.GetString("Název"), "Rodinný dům");
    EXPECT_EQ(o.GetBookCode("Kod"), "K1");
    EXPECT_EQ(o.GetExpression("Expr").Evaluate(), 14.0);
    o.GetDouble("Cena") += 1.0;
    EXPECT_EQ(o.GetDouble("Cena"), 1235.5);
    o.SetDouble("Arr.%", 3.25, 4);
    EXPECT_EQ(o.GetDouble("Arr.#4"), 3.25);
    o.SetString("SArr.#1", "druhý");
    EXPECT_EQ(o.GetString("SArr.%", 1), "druhý");
    // Writing a value leaves the default bit alone; only formatted text clears it.
    EXPECT_TRUE(o.IsDefault("Cena"));
    EXPECT_TRUE(o.IsDefault("Název"));
}

TEST(KaDataObject, BadPathsGiveSentinelsAndChangeNothing)
{
    vestora_test::ItemMissCheckOff off;  // the answers to paths that miss, as the program has them
    TKaDataClassObject o(&DC_T_MAIN);
    EXPECT_TRUE(std::isnan(o.GetDouble("Nic")));
    o.SetDouble("Nic", 5.0);
    o.GetDouble("Nic") = 99.0;  // writes into the shared value only
    EXPECT_TRUE(std::isnan(o.GetDouble("Jiné nic")));
    EXPECT_EQ(o.GetDouble("Cena"), 0.0);
    EXPECT_EQ(o.GetByte("Nic"), 255);
    EXPECT_EQ(o.GetWord("Nic"), 0xFFFF);
    EXPECT_EQ(o.GetInt32("Nic"), INT32_MIN);
    o.GetString("Nic") = "x";
    EXPECT_TRUE(o.GetString("Nic").IsEmpty());
    EXPECT_EQ(o.GetList("Nic"), nullptr);
    EXPECT_EQ(o.GetDataObject("Nic"), nullptr);
    EXPECT_EQ(o.TestData("Nic"), 0);
    EXPECT_FALSE(o.IsDefault("Nic"));
    unsigned char t = 0;
    EXPECT_EQ(o.GetFlagData("Nic", t), nullptr);
    // Index out of range, arrays without index, empty and null paths.
    EXPECT_TRUE(std::isnan(o.GetDouble("Arr.#8")));
    EXPECT_TRUE(std::isnan(o.GetDouble("Arr")));
    EXPECT_TRUE(std::isnan(o.GetDouble("")));
    EXPECT_TRUE(std::isnan(o.GetDouble(nullptr)));
    EXPECT_TRUE(std::isnan(o.GetDouble("Arr.x")));
    // An object without class answers every path with the shared values.
    TKaDataClassObject none;
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.GetVersion(), 0xFFFF);
    EXPECT_TRUE(std::isnan(none.GetDouble("Cena")));
    EXPECT_EQ(none.TestData("Cena"), 0);
}

// Accessors of another width than the item: narrower ones read and write the
// low-order bytes, wider ones never touch what lies beyond the item.
TEST(KaDataObject, TypedAccessorsStayInsideTheirItem)
{
    vestora_test::ItemMissCheckOff off;  // the answers to paths that miss, as the program has them
    TKaDataClassObject o(&DC_T_MAIN);
    o.SetWord("W", 0x1234);
    EXPECT_EQ(o.GetByte("W"), 0x34);
    o.SetByte("W", 0x99);
    EXPECT_EQ(o.GetWord("W"), 0x1299);

    o.SetByte("B", 7);
    o.SetWord("W", 0xAAAA);
    // Wider than the Byte item: the sentinel, and the setters do nothing.
    EXPECT_EQ(o.GetDword("B"), 0xFFFFFFFFu);
    EXPECT_TRUE(std::isnan(o.GetDouble("B")));
    o.SetDword("B", 0x01020304);
    o.SetDouble("B", 1.0);
    o.SetInt64("W", 0);
    EXPECT_EQ(o.GetByte("B"), 7);
    EXPECT_EQ(o.GetWord("W"), 0xAAAA);
    // The last item of the class: nothing beyond its slot is touched.
    o.SetDouble("Tpl", 1.0);
    EXPECT_NE(o.GetTemplate("Tpl"), nullptr);
    // Kinds that hold objects fit only their own kind.
    EXPECT_TRUE(o.GetString("Cena").IsEmpty());
    o.SetString("Cena", "x");
    EXPECT_EQ(o.GetDouble("Cena"), 0.0);
    EXPECT_EQ(o.GetList("Název"), nullptr);
    EXPECT_EQ(o.GetDataObject("Vybaveni"), nullptr);
    // A Bool holds 0 or 1: only the Bool accessor writes it.
    o.SetByte("Flag", 200);
    EXPECT_FALSE(o.GetBool("Flag"));
    o.SetBool("Flag", true);
    EXPECT_EQ(o.GetByte("Flag"), 1);
    // Same width, other kind: the bits as they are.
    o.SetDouble("Cena", 1.5);
    std::uint64_t bits;
    const double d = 1.5;
    std::memcpy(&bits, &d, 8);
    EXPECT_EQ(o.GetQword("Cena"), bits);
    EXPECT_EQ(o.GetDword("Cena"), static_cast<std::uint32_t>(bits));
}

// The Bool accessors read and write the low byte of a Byte item (and of any
// wider numeric item): 0 is false, anything else true, and SetBool stores 0
// or 1 there.
TEST(KaDataObject, BoolAccessorsReachAByteItem)
{
    vestora_test::ItemMissCheckOff off;  // the answers to paths that miss, as the program has them
    TKaDataClassObject o(&DC_T_MAIN);
    struct Case {
        unsigned char stored;
        bool read;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{7, true}, Case{255, true}}) {
        o.SetByte("B", c.stored);
        EXPECT_EQ(o.GetBool("B"), c.read) << int(c.stored);
        EXPECT_EQ(static_cast<bool>(o.GetBool("B")) ? 1 : 0, c.read ? 1 : 0) << int(c.stored);
        // Reading changes nothing.
        EXPECT_EQ(o.GetByte("B"), c.stored);
    }
    o.SetByte("B", 200);
    o.SetBool("B", true);
    EXPECT_EQ(o.GetByte("B"), 1);
    EXPECT_TRUE(o.GetBool("B"));
    o.SetBool("B", false);
    EXPECT_EQ(o.GetByte("B"), 0);
    EXPECT_FALSE(o.GetBool("B"));
    // A write through the reference reaches the item while it holds 0 or 1.
    o.GetBool("B") = true;
    EXPECT_EQ(o.GetByte("B"), 1);

    // A wider item: only its low byte is touched.
    o.SetWord("W", 0x1200);
    EXPECT_FALSE(o.GetBool("W"));
    o.SetBool("W", true);
    EXPECT_EQ(o.GetWord("W"), 0x1201);
    EXPECT_TRUE(o.GetBool("W"));

    // Items that hold objects stay out of reach: the shared false, no write.
    o.SetString("Název", "Dům");
    o.SetBool("Název", true);
    EXPECT_FALSE(o.GetBool("Název"));
    EXPECT_STREQ(o.GetString("Název").c_str(), "Dům");
    EXPECT_FALSE(o.GetBool("Neni"));
}

// ---------------------------------------------------------------------------
// Item paths

TEST(KaDataObject, IndexArgumentServesTheFirstIndexComponent)
{
    auto o = makeWithList();
    EXPECT_EQ(o->GetByte("Vybaveni.%.Konstrukce", 2), 2);
    EXPECT_EQ(o->GetByte("Vybaveni.#1.Konstrukce"), 1);
    EXPECT_EQ(o->TestData("Vybaveni.%.Konstrukce", 3), 0);
    EXPECT_EQ(o->TestData("Vybaveni.%.Konstrukce", 0xFFFF), 0);
    EXPECT_EQ(o->GetByte("Vybaveni.%.Konstrukce", 3), 255);
    // Below the first index component "%" receives 0xFFFF.
    EXPECT_EQ(o->TestData("Vybaveni.%.M.%", 1), 0);
    EXPECT_EQ(o->TestData("Vybaveni.#1.M.%", 1), 0);
    EXPECT_EQ(o->GetDouble("Vybaveni.#2.M.#1.V"), 21.0);
    EXPECT_EQ(o->GetDouble("Vybaveni.%.M.#2.V", 2), 22.0);
    // "#N" is taken modulo 65536.
    EXPECT_EQ(o->GetByte("Vybaveni.#65537.Konstrukce"), 1);
    // Through a nested data object the index argument stays unused.
    o->GetDataObject("Sub")->SetDouble("V", 4.5);
    EXPECT_EQ(o->GetDouble("Sub.V"), 4.5);
}

TEST(KaDataObject, TestDataAndElementResults)
{
    vestora_test::ItemMissCheckOff off;  // the answers to paths that miss, as the program has them
    auto o = makeWithList();
    EXPECT_EQ(o->TestData("Vybaveni.%", 1), DT_BASIC);
    EXPECT_EQ(o->TestData("Vybaveni"), DT_LIST);
    EXPECT_EQ(o->TestData("Cena"), DT_DOUBLE);
    EXPECT_EQ(o->TestData("Arr.#0"), DT_DOUBLE);
    EXPECT_EQ(o->TestData("SArr.#0"), DT_STRING);
    EXPECT_EQ(o->TestData("Obj"), DT_BASIC);
    EXPECT_EQ(o->TestData("Bundle"), DT_BUNDLE);
    EXPECT_EQ(o->TestData("Sub"), DT_DATA_OBJECT);
    EXPECT_EQ(o->TestData("Cena.X.Y"), DT_DOUBLE);  // later components are ignored

    // A path ending at an element yields the element itself.
    unsigned char t = 0;
    TKaBasic* el = static_cast<TKaBasic*>(o->GetData("Vybaveni.#1", t));
    EXPECT_EQ(t, DT_BASIC);
    EXPECT_EQ(el, o->GetList("Vybaveni")->GetItem(1));
    t = DT_DATA_OBJECT;
    EXPECT_EQ(o->GetData("Vybaveni.#1", t), el->GetInternalData());
    t = DT_DOUBLE;
    EXPECT_EQ(o->GetData("Vybaveni.#1", t), nullptr);
    // The typed accessors give the element through a holder.
    EXPECT_EQ(o->GetDataObject("Vybaveni.%", 2), o->GetList("Vybaveni")->GetItem(2));
    EXPECT_EQ(o->GetBasic("Vybaveni.#0"), o->GetList("Vybaveni")->GetItem(0));
    o->SetDataObject("Vybaveni.#0", nullptr);  // changes no list
    EXPECT_EQ(o->GetList("Vybaveni")->GetSize(), 3);
    EXPECT_NE(o->GetList("Vybaveni")->GetItem(0), nullptr);
    EXPECT_EQ(o->GetListClass("Vybaveni"), &DC_T_ELEM);
    EXPECT_EQ(o->GetListClass("Vybaveni.#1.M"), &DC_T_INNER);
    EXPECT_EQ(o->GetListClass("Cena"), nullptr);
    unsigned char lc = DT_LIST_CLASS;
    EXPECT_EQ(o->GetData("Vybaveni", lc), &DC_T_ELEM);
    lc = DT_LIST_CLASS;
    EXPECT_EQ(o->GetData("Cena", lc), nullptr);  // no simple value stands in for a class
}

TEST(KaDataObject, BundleElementsAndForeignObjects)
{
    TKaDataClassObject o(&DC_T_MAIN);
    auto* counter = new TObjCounter();
    auto* inner = new TKaDataClassObject(&DC_T_INNER);
    inner->SetDouble("V", 8.0);
    o.GetBundle("Bundle")->Insert(counter);
    o.GetBundle("Bundle")->Insert(inner);
    unsigned char t = DT_DOUBLE;
    // Two components give the element whatever is asked.
    EXPECT_EQ(o.GetData("Bundle.#0", t), counter);
    EXPECT_EQ(t, DT_BASIC);
    EXPECT_EQ(o.GetDouble("Bundle.#1.V"), 8.0);
    EXPECT_EQ(o.TestData("Bundle.#1.V"), DT_DOUBLE);
    EXPECT_EQ(o.TestData("Bundle.#0.V"), 0);  // an element without data object
    // A nested object of another kind answers for itself.
    o.SetDataObject("Ref", TKaDataEmptyObject::Shared());
    EXPECT_EQ(o.GetDouble("Ref.Cokoli"), 0.0);
    EXPECT_TRUE(o.GetDataObject("Ref")->IsDataEmptyObject());
    o.SetDataObject("Ref", nullptr);
}

TEST(KaDataObject, FlagsAndDefaultContextNumbers)
{
    auto o = makeWithList();
    unsigned char t = 0;
    unsigned char* st = o->GetFlagData("Cena", t);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(*st, DS_NEW);
    EXPECT_EQ(t, DT_DOUBLE);
    *o->GetFlagData("Arr.#3", t) = 2;
    EXPECT_FALSE(o->IsDefault("Arr.#3"));
    EXPECT_TRUE(o->IsDefault("Arr.#2"));
    t = 0;
    EXPECT_NE(o->GetFlagData("Vybaveni.#0.Konstrukce", t), nullptr);
    t = 0;
    EXPECT_EQ(o->GetFlagData("Vybaveni.#0", t), nullptr);
    t = 0;
    EXPECT_EQ(o->GetFlagData("Ref", t), nullptr);

    // Formatted text: SetRichText clears the default bit, SetString does not.
    TKaRichTextStorage text;
    text.SetPlainText("Popis");
    o->SetRichText("RT", &text);
    EXPECT_FALSE(o->IsDefault("RT"));
    EXPECT_TRUE(o->GetRichText("RT")->GetPlainText() == "Popis");
    o->SetRichString("RS", &text);
    EXPECT_TRUE(o->IsDefault("RS"));

    EXPECT_EQ(o->GetRichTextDefaultEC("RT"), 0);
    EXPECT_EQ(o->GetRichTextDefaultEC("Arr"), DT_DOUBLE);
    EXPECT_EQ(o->GetRichTextDefaultEC("Arr.#9"), 0);
    EXPECT_EQ(o->GetRichTextDefaultEC("Nic"), 0xFFFF);
    EXPECT_EQ(o->GetRichTextDefaultEC("Vybaveni"), 0xFFFF);
    EXPECT_EQ(o->GetRichTextDefaultEC("Sub"), 0xFFFF);
    EXPECT_EQ(o->GetRichTextDefaultEC("Obj"), 0xFFFF);
    EXPECT_EQ(o->GetRichTextDefaultEC("Vybaveni.#0.Konstrukce"), 0);
    TKaDataClassObject none;
    EXPECT_EQ(none.GetRichTextDefaultEC("RT"), 0xFFFF);
}

// ---------------------------------------------------------------------------
// Copying, re-typing, purging

TEST(KaDataObject, AssignCopiesItemsOfEqualNameAndType)
{
    auto src = makeWithList();
    src->SetDouble("Cena", 99.0);
    src->SetString("Název", "text");
    TKaDataClassObject other(&DC_T_OTHER);
    other.SetWord("Jen tady", 5);
    other.Assign(src.get());
    EXPECT_EQ(other.GetDouble("Cena"), 99.0);
    EXPECT_EQ(other.GetDouble("Název"), 0.0);  // the types differ
    EXPECT_EQ(other.GetWord("Jen tady"), 5);
    // The longer source list extends the destination with its own sub-class.
    ASSERT_EQ(other.GetList("Vybaveni")->GetSize(), 3);
    EXPECT_EQ(other.GetByte("Vybaveni.#2.Konstrukce"), 2);
    EXPECT_EQ(other.GetDouble("Vybaveni.#2.M.#1.V"), 21.0);
    EXPECT_NE(other.GetList("Vybaveni")->GetItem(0), src->GetList("Vybaveni")->GetItem(0));

    // A shorter source list shrinks the destination.
    TKaDataClassObject small(&DC_T_OTHER);
    small.GetList("Vybaveni")->Insert(new TKaDataClassObject(&DC_T_ELEM));
    other.Assign(&small);
    EXPECT_EQ(other.GetList("Vybaveni")->GetSize(), 1);
    EXPECT_EQ(other.GetByte("Vybaveni.#0.Konstrukce"), 255);

    // An item whose valid bit is clear on either side is not copied.
    other.SetDouble("Cena", 99.0);
    src->SetDouble("Cena", 7.0);
    unsigned char t = 0;
    *src->GetFlagData("Cena", t) = DS_DEFAULT;
    other.Assign(src.get());
    EXPECT_EQ(other.GetDouble("Cena"), 99.0);
}

TEST(KaDataObject, AssignCopiesNestedObjectsArraysAndBasics)
{
    TKaDataClassObject a(&DC_T_MAIN);
    a.SetDouble("Sub.V", 3.0);
    a.SetDouble("Arr.#5", 1.25);
    a.SetString("SArr.#2", "tři");
    auto* c = new TObjCounter();
    c->value = 11;
    a.SetBasic("Obj", c);
    TKaDataClassObject b(&DC_T_MAIN);
    const int before = TObjCounter::live;
    b.Assign(&a);
    EXPECT_EQ(TObjCounter::live, before + 1);  // a duplicate
    EXPECT_EQ(b.GetDouble("Sub.V"), 3.0);
    EXPECT_NE(b.GetDataObject("Sub"), a.GetDataObject("Sub"));
    EXPECT_EQ(b.GetDouble("Arr.#5"), 1.25);
    EXPECT_EQ(b.GetString("SArr.#2"), "tři");
    ASSERT_NE(b.GetBasic("Obj"), nullptr);
    EXPECT_NE(b.GetBasic("Obj"), c);
    EXPECT_EQ(static_cast<TObjCounter*>(b.GetBasic("Obj"))->value, 11);
    b.Assign(&a);  // the previous duplicate is deleted
    EXPECT_EQ(TObjCounter::live, before + 1);

    // Assign from none resets to the initial values and the init hook's.
    b.Assign(nullptr);
    EXPECT_EQ(b.GetDouble("Def"), 12.5);
    EXPECT_TRUE(std::isnan(b.GetDouble("Arr.#5")));
    EXPECT_EQ(b.GetBasic("Obj"), nullptr);
    EXPECT_EQ(TObjCounter::live, before);

    // The copying constructor.
    TKaDataClassObject copy(&a);
    EXPECT_EQ(copy.GetDataClass(), &DC_T_MAIN);
    EXPECT_EQ(copy.GetDouble("Sub.V"), 3.0);
    std::unique_ptr<TKaBasic> dup(a.Duplicate());
    EXPECT_EQ(static_cast<TKaDataClassObject*>(dup.get())->GetDouble("Arr.#5"), 1.25);
}

TEST(KaDataObject, AssignKeepsTheItemsStates)
{
    // The source as a valuer leaves it: a text typed, a number and an
    // element of a list marked as entered, a string of an array likewise.
    auto src = makeWithList();
    TKaRichTextStorage text;
    text.SetPlainText("Poloha u nádraží");
    src->SetRichText("RT", &text);
    src->SetDouble("Cena", 1250.5);
    unsigned char t = 0;
    *src->GetFlagData("Cena", t) = DS_VALID;
    src->SetString("SArr.#1", "druhý");
    *src->GetFlagData("SArr.#1", t) = DS_VALID;
    *src->GetFlagData("Vybaveni.#1.Konstrukce", t) = DS_VALID;

    struct Case {
        const char* path;
        unsigned char state;
    };
    const Case cases[] = {
        {"RT", 0x02},       {"Cena", 0x02},        {"SArr.#1", 0x02},
        {"SArr.#0", 0x03},  {"RS", 0x03},          {"Vybaveni.#1.Konstrukce", 0x02},
        {"Def", 0x03},      {"Vybaveni.#0.Konstrukce", 0x03},
    };
    auto check = [&](TKaDataClassObject& o, const char* what) {
        for (const Case& c : cases) {
            unsigned char type = 0;
            const unsigned char* state = o.GetFlagData(c.path, type);
            ASSERT_NE(state, nullptr) << what << ": " << c.path;
            EXPECT_EQ(*state, c.state) << what << ": " << c.path;
        }
        EXPECT_TRUE(o.GetRichText("RT")->GetPlainText() == "Poloha u nádraží") << what;
    };

    TKaDataClassObject assigned(&DC_T_MAIN);
    assigned.Assign(src.get());
    check(assigned, "Assign");
    TKaDataClassObject copied(src.get());
    check(copied, "the copying constructor");
    std::unique_ptr<TKaBasic> dup(src->Duplicate());
    check(*static_cast<TKaDataClassObject*>(dup.get()), "Duplicate");
    TKaDataClassObject retyped(&DC_T_OTHER);
    retyped.BasicAssign(src.get());
    check(retyped, "BasicAssign");

    // A default text copied over a typed one is a default again.
    TKaDataClassObject fresh(&DC_T_MAIN);
    TKaRichTextStorage standard;
    standard.SetPlainText("Bez korekce");
    fresh.SetRichText("RT", &standard);
    *fresh.GetFlagData("RT", t) |= DS_DEFAULT;
    assigned.Assign(&fresh);
    EXPECT_TRUE(assigned.IsDefault("RT"));
    EXPECT_TRUE(assigned.GetRichText("RT")->GetPlainText() == "Bez korekce");
    EXPECT_TRUE(assigned.IsDefault("Cena"));
    EXPECT_TRUE(assigned.IsDefault("SArr.#1"));
}

TEST(KaDataObject, SetDataClassKeepsSharedItems)
{
    auto o = makeWithList();
    o->SetDouble("Cena", 5.5);
    o->SetString("Název", "x");
    o->SetDataClass(&DC_T_OTHER);
    EXPECT_EQ(o->GetDataClass(), &DC_T_OTHER);
    EXPECT_EQ(o->GetDouble("Cena"), 5.5);
    EXPECT_EQ(o->GetDouble("Název"), 0.0);
    EXPECT_EQ(o->GetWord("Jen tady"), 0xFFFF);
    EXPECT_EQ(o->GetList("Vybaveni")->GetSize(), 3);
    o->SetDataClass(static_cast<TKaDataClass*>(nullptr));
    EXPECT_TRUE(o->IsEmpty());
    EXPECT_EQ(o->GetDataClass(), nullptr);
}

TEST(KaDataObject, PurgeFreesListsNestedObjectsAndBasics)
{
    const int before = TObjCounter::live;
    {
        TKaDataClassObject o(&DC_T_MAIN);
        auto* e = new TKaDataClassObject(&DC_T_ELEM);
        o.GetList("Vybaveni")->Insert(e);
        o.GetBundle("Bundle")->Insert(new TObjCounter());
        o.SetBasic("Obj", new TObjCounter());
        auto* nested = new TKaDataClassObject(&DC_T_MAIN);
        nested->SetBasic("Obj", new TObjCounter());
        delete o.GetDataObject("Sub");  // a setter does not free what it replaces
        o.SetDataObject("Sub", nested);
        EXPECT_EQ(TObjCounter::live, before + 3);
        o.PurgeData();
        EXPECT_EQ(TObjCounter::live, before);
        EXPECT_TRUE(o.IsEmpty());
        EXPECT_EQ(o.GetDataClass(), &DC_T_MAIN);
        EXPECT_EQ(o.GetVersion(), 0);
        EXPECT_TRUE(std::isnan(o.GetDouble("Cena")));
    }
    EXPECT_EQ(TObjCounter::live, before);
}

TEST(KaDataObject, CreateDataObjectReplacesAndFrees)
{
    TKaDataClassObject o(&DC_T_MAIN);
    o.SetDouble("Sub.V", 1.0);
    TKaDataObject* first = o.GetDataObject("Sub");
    o.CreateDataObject("Sub.V");  // only the first component counts
    EXPECT_NE(o.GetDataObject("Sub"), first);
    EXPECT_EQ(o.GetDouble("Sub.V"), 0.0);
    o.CreateDataObject("Cena");  // not a DataObject item
    EXPECT_EQ(o.GetDouble("Cena"), 0.0);
    EXPECT_EQ(TKaDataClassObject::CreateDCO(nullptr), nullptr);
    std::unique_ptr<TKaDataClassObject> made(TKaDataClassObject::CreateDCO(&DC_T_INNER));
    EXPECT_EQ(made->GetDataClass(), &DC_T_INNER);
}

TEST(KaDataObject, InsertItemReachesEveryObjectOfTheClass)
{
    TKaDataClass grown("DC_T_GROWN", 0, nullptr);
    grown.InsertItem("A", DT_DOUBLE, 0, 0);
    TKaDataClassObject a(&grown);
    TKaDataClassObject b(&grown);
    a.SetDouble("A", 1.0);
    b.SetDouble("A", 2.0);
    a.InsertItem("S", DT_STRING, 0, 0);
    a.InsertItem("Arr", DT_ARRAY, DT_WORD, 4);
    a.SetString("S", "nový");
    EXPECT_EQ(a.GetString("S"), "nový");
    // The other object gives the new items their initial values when it next uses them.
    EXPECT_TRUE(b.GetString("S").IsEmpty());
    EXPECT_EQ(b.TestData("S"), DT_STRING);
    EXPECT_EQ(b.GetWord("Arr.#3"), 0xFFFF);
    EXPECT_EQ(b.GetDouble("A"), 2.0);
    for (int i = 0; i < 200; ++i) {
        const std::string name = "N" + std::to_string(i);
        a.InsertItem(name.c_str(), DT_DWORD, 0, 0);
        a.SetDword(name.c_str(), static_cast<std::uint32_t>(i));
    }
    EXPECT_EQ(a.GetDword("N150"), 150u);
    EXPECT_EQ(a.GetDouble("A"), 1.0);
    EXPECT_EQ(b.GetDword("N199"), 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------
// The empty object

TEST(KaDataEmptyObject, AnswersEveryPathWithBlanks)
{
    TKaDataEmptyObject e;
    EXPECT_TRUE(e.IsDataEmptyObject());
    EXPECT_EQ(e.GetDouble("cokoli"), 0.0);
    EXPECT_EQ(e.GetByte("cokoli"), 0);
    EXPECT_EQ(e.GetDword("x"), 0u);
    EXPECT_TRUE(e.GetString("x").IsEmpty());
    ASSERT_NE(e.GetList("x"), nullptr);
    EXPECT_EQ(e.GetList("x")->GetSize(), 0);
    EXPECT_EQ(e.GetDataObject("x"), TKaDataEmptyObject::Shared());
    EXPECT_EQ(e.GetBasic("x"), nullptr);
    ASSERT_NE(e.GetFile("x"), nullptr);
    // Setters change nothing; written references do not persist.
    e.SetDouble("x", 5.0);
    e.GetDouble("x") = 7.0;
    EXPECT_EQ(e.GetDouble("y"), 0.0);
    e.SetString("x", "a");
    EXPECT_TRUE(e.GetString("x").IsEmpty());
    unsigned char t = 0;
    EXPECT_EQ(e.GetFlagData("x", t), nullptr);
    EXPECT_EQ(e.GetRichTextDefaultEC("x"), 0xFFFF);
    EXPECT_EQ(e.GetInternalData(), &e);
    std::unique_ptr<TKaBasic> made(TKaClass("TKaDataEmptyObject").CreateInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(static_cast<TKaDataEmptyObject*>(made.get())->IsDataEmptyObject());
}
