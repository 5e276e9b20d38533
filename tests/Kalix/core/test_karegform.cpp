// The registry form of data objects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Karegistry.h"

namespace {

DataItem regElemItems[] = {
    {"Jméno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Číslo", DT_INT16, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_R_ELEM("DC_R_ELEM", 0, regElemItems);

// Given to DC_R_MAIN as its initialiser, so the tests can set and read "Sub.Jméno" without
// creating the inner object themselves.
void initReg(TKaDataClassObject* o) { o->CreateDataObject("Sub"); }

// The last number in a row decides whether the item is stored: only "Pomocná" has 0, and the first
// test expects it to be missing from the registry.
DataItem regItems[] = {
    {"Text", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Seznam", DT_LIST, &DC_R_ELEM, 0, 0, 1, nullptr},
    {"Flag", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"I8", DT_INT8, 0, 0, 0, 1, nullptr},
    {"W", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Q", DT_QWORD, 0, 0, 0, 1, nullptr},
    {"Expr", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"RT", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Soubor", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Pole", DT_ARRAY, DT_DWORD, 3, 0, 1, nullptr},
    {"Sub", DT_DATA_OBJECT, &DC_R_ELEM, 0, 0, 1, nullptr},
    {"Pomocná", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {nullptr},
};
// Version 1 leaves room on both sides: the tests below write 0 as an older form and 2 as a newer
// one.
TKaDataClass DC_R_MAIN("DC_R_MAIN", 1, regItems, 0, initReg);

// The same name at a lower version, and another class.
DataItem regAddedItems[] = {
    {"Text", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Přidaná", DT_DWORD, 0, 0, 0, 1, nullptr},
    {nullptr},
};
// It shares the item "Text" with DC_R_MAIN on purpose, so a reader that ignored the class name
// would be caught filling it in.
TKaDataClass DC_R_OTHER("DC_R_OTHER", 5, regAddedItems);

// Each test works in its own subkeys below this one, so values written by one don't show up in
// another.
const char* const kKey = "Software\\VestoraTests\\RegForm";

TKaString key(const char* sub) { return TKaString(kKey) + "\\" + sub; }

}  // namespace

TEST(KaRegistryForm, WritesValuesAndSubkeysAndReadsThemBack)
{
    TKaDataClassObject o(&DC_R_MAIN);
    o.SetString("Text", "Ahoj");
    // The elements differ in both items, "první" with -1 and "druhý" with -2, so a swapped order
    // or a lost element shows up when reading back.
    for (int i = 0; i < 2; ++i) {
        auto* e = new TKaDataClassObject(&DC_R_ELEM);
        e->SetString("Jméno", i ? "druhý" : "první");
        e->SetInt16("Číslo", static_cast<short>(-i - 1));
        o.GetList("Seznam")->Insert(e);
    }
    o.SetBool("Flag", true);
    o.SetInt8("I8", -3);
    o.SetWord("W", 65000);
    o.SetDouble("Cena", 12.75);
    o.SetQword("Q", 0x0000000100000002ull);
    TKaExpression e("1+2");
    const char block[] = {7, 8};
    // The block is attached to the expression besides its text, and has to survive the round trip
    // together with it.
    e.SetDataBlock(block, 2);
    o.SetExpression("Expr", e);
    TKaRichTextStorage rt;
    rt.SetPlainText("text");
    o.SetRichText("RT", &rt);
    o.GetFile("Soubor")->ChangeName("x.bin");
    o.GetFile("Soubor")->GetFile()->Write("abcd", 4);
    // The third of three elements; the others stay unset. In the registry the value is called
    // "Pole.2", without the # used in paths here.
    o.SetDword("Pole.#2", 9);
    o.SetString("Sub.Jméno", "vnořený");
    // A value other than the default, so the 0.0 read back at the end proves that it was not
    // stored.
    o.SetDouble("Pomocná", 1.0);
    const TKaString path = key("Plny");
    o.WriteToRegistry(HKEY_CURRENT_USER, path);

    {
        TKaRegistry reg;
        reg.SetAccess(0x200);
        ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, path, false));
        TKaString s;
        reg.ReadString("DCName", s, "");
        EXPECT_EQ(s, "DC_R_MAIN");
        EXPECT_EQ(reg.ReadDword("DCVersion", 0), 1u);
        reg.ReadString("Text", s, "");
        EXPECT_EQ(s, "Ahoj");
        // Small integers are widened to a DWORD with their sign: -3 becomes 0xFFFFFFFD, and
        // reading narrows it to -3 again.
        EXPECT_EQ(reg.ReadDword("I8", 0), 0xFFFFFFFDu);  // sign-extended
        EXPECT_EQ(reg.ReadDword("W", 0), 65000u);
        EXPECT_EQ(reg.ReadDword("Pole.2", 0), 9u);
        EXPECT_EQ(reg.ReadDword("Expr.extra_size", 0), 2u);
        EXPECT_EQ(reg.ReadDword("Soubor.file_size", 0), 4u);
        EXPECT_FALSE(reg.ValueExists("Pomocná"));
        reg.CloseKey();
        // Each list element has its own subkey, numbered from 0. No count is checked for; the
        // first missing number ends the list, as the last test shows.
        EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, path + "\\Seznam.0"));
        EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, path + "\\Seznam.1"));
        EXPECT_FALSE(reg.KeyExists(HKEY_CURRENT_USER, path + "\\Seznam.2"));
        EXPECT_TRUE(reg.KeyExists(HKEY_CURRENT_USER, path + "\\Sub"));
    }

    TKaDataClassObject back(&DC_R_MAIN);
    back.ReadFromRegistry(HKEY_CURRENT_USER, path);
    EXPECT_EQ(back.GetString("Text"), "Ahoj");
    ASSERT_EQ(back.GetList("Seznam")->GetSize(), 2);
    EXPECT_EQ(back.GetString("Seznam.#1.Jméno"), "druhý");
    EXPECT_EQ(back.GetInt16("Seznam.#0.Číslo"), -1);
    EXPECT_TRUE(back.GetBool("Flag"));
    EXPECT_EQ(back.GetInt8("I8"), -3);
    EXPECT_EQ(back.GetWord("W"), 65000);
    EXPECT_EQ(back.GetDouble("Cena"), 12.75);
    EXPECT_EQ(back.GetQword("Q"), 0x0000000100000002ull);
    EXPECT_EQ(back.GetExpression("Expr"), "1+2");
    EXPECT_EQ(back.GetExpression("Expr").DataBlock(), std::vector<char>({7, 8}));
    EXPECT_EQ(back.GetRichText("RT")->GetStoredForm(), rt.GetStoredForm());
    EXPECT_EQ(back.GetFile("Soubor")->GetFileName(), AnsiString("x.bin"));
    EXPECT_EQ(back.GetFile("Soubor")->GetSize(), 4u);
    EXPECT_EQ(back.GetDword("Pole.#2"), 9u);
    // An element never set holds 0xFFFFFFFF rather than 0, and that value comes back unchanged.
    EXPECT_EQ(back.GetDword("Pole.#0"), 0xFFFFFFFFu);
    EXPECT_EQ(back.GetString("Sub.Jméno"), "vnořený");
    EXPECT_EQ(back.GetDouble("Pomocná"), 0.0);
}

TEST(KaRegistryForm, ForeignOrNewerFormsChangeNothing)
{
    TKaDataClassObject other(&DC_R_OTHER);
    other.SetString("Text", "cizí");
    other.WriteToRegistry(HKEY_CURRENT_USER, key("Cizi"));
    TKaDataClassObject o(&DC_R_MAIN);
    // The element is there to show that a refused read must decide before it empties lists.
    o.GetList("Seznam")->Insert(new TKaDataClassObject(&DC_R_ELEM));
    o.ReadFromRegistry(HKEY_CURRENT_USER, key("Cizi"));
    EXPECT_TRUE(o.GetString("Text").IsEmpty());
    EXPECT_EQ(o.GetList("Seznam")->GetSize(), 1);

    // A newer version of the same class.
    TKaRegistry reg;
    reg.SetAccess(0x100);
    ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, key("Novejsi"), true));
    reg.WriteString("DCName", "DC_R_MAIN");
    // One above the version of DC_R_MAIN. The class name matches, so the version alone must cause
    // the refusal.
    reg.WriteDword("DCVersion", 2);
    reg.WriteString("Text", "novější");
    reg.CloseKey();
    o.ReadFromRegistry(HKEY_CURRENT_USER, key("Novejsi"));
    EXPECT_TRUE(o.GetString("Text").IsEmpty());
    // A key that doesn't exist is treated the same way: no exception, and the list element stays.
    o.ReadFromRegistry(HKEY_CURRENT_USER, key("Neexistuje"));
    EXPECT_EQ(o.GetList("Seznam")->GetSize(), 1);
}

TEST(KaRegistryForm, WrongSizesMissingElementsAndUnknownValues)
{
    TKaRegistry reg;
    reg.SetAccess(0x100);
    const TKaString path = key("Rucne");
    ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, path, true));
    reg.WriteString("DCName", "DC_R_MAIN");
    reg.WriteDword("DCVersion", 0);  // older: read item by item
    const float four = 1.5f;
    reg.WriteBinary("Cena", &four, 4);  // a Double of 4 bytes is ignored
    // Only the low 16 bits fit a WORD item, so 0x12345678 is read as 0x5678.
    reg.WriteDword("W", 0x12345678);    // cut to the item's width
    reg.WriteString("Neznámá", "nic");
    reg.CloseKey();
    TKaDataClassObject e0(&DC_R_ELEM);
    e0.SetString("Jméno", "nula");
    e0.WriteToRegistry(HKEY_CURRENT_USER, path + "\\Seznam.0");
    // Reading stops at the gap, so this element is never reached and the list ends up with one
    // item.
    e0.WriteToRegistry(HKEY_CURRENT_USER, path + "\\Seznam.2");  // no ".1"

    TKaDataClassObject o(&DC_R_MAIN);
    // Set to neither the default nor the 1.5 in the registry, so the check can tell an ignored
    // value from one that was read or reset.
    o.SetDouble("Cena", 3.0);
    o.ReadFromRegistry(HKEY_CURRENT_USER, path);
    EXPECT_EQ(o.GetDouble("Cena"), 3.0);
    EXPECT_EQ(o.GetWord("W"), 0x5678);
    EXPECT_EQ(o.GetList("Seznam")->GetSize(), 1);
    EXPECT_EQ(o.GetString("Seznam.#0.Jméno"), "nula");
    // Items the key lacks keep their values.
    EXPECT_EQ(o.GetInt8("I8"), -128);
    EXPECT_TRUE(o.GetString("Text").IsEmpty());
}
