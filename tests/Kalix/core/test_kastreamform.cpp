// The data-object stream: the record's bytes, versions and upgrades, reading
// records of other layouts, and damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "platform/vcl/Classes.h"
#include "support/ScopedHook.h"

namespace {

typedef std::vector<unsigned char> ByteVector;

// Builds stored bytes by hand, field by field.
class Rec {
public:
    // Keeps the low eight bits of v and returns the builder, so that calls chain in the order in
    // which the bytes are to stand in the stream.
    Rec& u8(unsigned v)
    {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    // Low byte first: u16(0x0203) appends 03 02. The high part leans on u8 to cut it to a byte, so
    // bits above the sixteenth are lost.
    Rec& u16(unsigned v) { return u8(v & 0xFF).u8(v >> 8); }
    // Low half first, which with u16 makes the whole value little-endian: u32(5) appends 05 00 00
    // 00.
    Rec& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // Appends the double's eight bytes as they lie in memory, without conversion. On a
    // little-endian machine 1.5 becomes six zero bytes, then F8 3F.
    Rec& f64(double d)
    {
        unsigned char x[8];
        std::memcpy(x, &d, 8);
        b.insert(b.end(), x, x + 8);
        return *this;
    }
    // Appends the characters alone, with neither a length nor a final NUL. A value that contains
    // or ends with NUL has to come in as a std::string built with an explicit length, because the
    // conversion from a literal stops at the first NUL.
    Rec& raw(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // A stored string is a 32-bit length and then its bytes, without a terminator: text("abc")
    // takes seven bytes, text("") four.
    Rec& text(const std::string& s) { return u32(static_cast<std::uint32_t>(s.size())).raw(s); }
    // The count is written as given and is not compared with the items that follow. The damaged
    // records further down use this to announce more items than they hold.
    Rec& head(const std::string& cls, unsigned version, std::uint32_t count) { return text(cls).u16(version).u32(count); }
    // Writes an item's name, type byte and state byte, but no value. The caller must append a
    // value that fits the type straight afterwards, or everything behind it is read out of step.
    Rec& item(const std::string& name, unsigned type, unsigned state = 3) { return text(name).u8(type).u8(state); }
    ByteVector b;
};

// Takes the stream's whole content, wherever its position stands.
ByteVector bytesOf(TMemoryStream& ms)
{
    const auto& v = ms.Bytes();
    return ByteVector(v.begin(), v.end());
}

// Each call starts from an empty stream, so two results can be compared byte for byte.
ByteVector write(TKaDataClassObject& o)
{
    TMemoryStream ms;
    o.Write(&ms);
    return bytesOf(ms);
}

// Replaces the stream's content with b and leaves it ready for reading from the start.
void fill(TMemoryStream& ms, const ByteVector& b)
{
    ms.Clear();
    // An empty vector may return a null data pointer, so nothing is written for it. The truncation
    // test gets here with zero bytes.
    if (!b.empty())
        ms.Write(b.data(), static_cast<int>(b.size()));
    // Writing leaves the position behind the last byte, where a read would find nothing.
    ms.SetPosition(0);
}

// Counts live instances; streams one 32-bit value.
class TStreamCounter : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    std::int32_t value = 0;
    static TKaBasic* Create() { return new TStreamCounter(); }
    // The cast is unchecked: s must point to a TStreamCounter. The caller receives a new object.
    static TKaBasic* Copy(const TKaBasic* s)
    {
        auto* c = new TStreamCounter();
        c->value = static_cast<const TStreamCounter*>(s)->value;
        return c;
    }
    // Writes four bytes with no length in front. Read must take exactly the same four, since a
    // reader of the enclosing record learns from nothing else where this object ends.
    void Write(TStream* s) override { s->WriteBuffer(&value, 4); }
    void Read(TStream* s) override { s->ReadBuffer(&value, 4); }
};

// A class that is not registered.
class TStreamUnregistered : public TKaBasic {
public:
    void Write(TStream*) override {}
    void Read(TStream*) override {}
};

// A row gives the item's name and type, then for containers the element type or class and a count.
// The sixth field is 1 for items meant for the stream and 0 for transient ones. The table is
// passed on without its size, so the row with the null name has to stay last.
DataItem xItems[] = {{"A", DT_DOUBLE, 0, 0, 0, 1, nullptr}, {nullptr}};
// The quoted name is what a record stores in its header and what a reader uses to find this class
// again. The number after it is the class version.
TKaDataClass DC_X("DC_X", 0, xItems);

DataItem formInnerItems[] = {
    {"V", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"S", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr},
};
// Serves as the element class of lists and as the class of nested objects in the tables below,
// which take its address.
TKaDataClass DC_S_INNER("DC_S_INNER", 0, formInnerItems);

// Runs for a new object of DC_S_ALL. Paths such as "Sub.V" need the nested object to exist before
// anything is set through them.
void initAll(TKaDataClassObject* o) { o->CreateDataObject("Sub"); }

DataItem allItems[] = {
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
    {"Ptr", DT_POINTER, 0, 0, 0, 1, nullptr},
    {"Arr", DT_ARRAY, DT_DOUBLE, 3, 0, 1, nullptr},
    {"SArr", DT_ARRAY, DT_STRING, 2, 0, 1, nullptr},
    {"BArr", DT_ARRAY, DT_BOOL, 2, 0, 1, nullptr},
    {"Items", DT_LIST, &DC_S_INNER, 0, 0, 1, nullptr},
    {"Sub", DT_DATA_OBJECT, &DC_S_INNER, 0, 0, 1, nullptr},
    {"Obj", DT_BASIC, 0, 0, 0, 1, nullptr},
    {"Soubor", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Bundle", DT_BUNDLE, "TKaBasic", 0, 0, 1, nullptr},
    {"Ref", DT_DATA_OBJECT_REF, 0, 0, 0, 0, nullptr},
    {"Kod", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},
    {"I64", DT_INT64, 0, 0, 0, 1, nullptr},
    {"Q", DT_QWORD, 0, 0, 0, 1, nullptr},
    {"Tpl", DT_TEMPLATE, 0, 0, 0, 1, nullptr},
    {"Pomocná", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // transient
    {"Rec", DT_RECORDS, &DC_S_INNER, 2, 0, 1, nullptr},
    {nullptr},
};
// The init function stands behind a further argument that is 0 here. DC_S_V1 below adds its
// upgrade hook after the init function.
TKaDataClass DC_S_ALL("DC_S_ALL", 0, allItems, 0, initAll);

// Built to mislead a reader that just counts braces. White space comes before the group, \{ and \}
// are escaped, a \* group holds an empty one, and \bin3 is followed by the three raw bytes }{}.
// Counted as braces, the first of those bytes would close the outer group and end the value too
// early.
const char* const kRtf =
    "  \r\n{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\pard P\\'f8\\'edli\\'9a {\\b tu\\'e8n\\'fd}\\par "
    "\\{z\\\\\\}{\\*\\x {}}\\bin3 }{} druh\\'fd\r\n}";

// Gives most items of DC_S_ALL a value that differs from the initial one, so that an item lost on
// the way through a stream shows. Several tests rely on the exact numbers and on the order of the
// list elements.
std::unique_ptr<TKaDataClassObject> filledAll()
{
    auto o = std::make_unique<TKaDataClassObject>(&DC_S_ALL);
    o->SetBool("Flag", true);
    o->SetByte("B", 1);
    // The bytes of this value and the next are all different, so a swapped byte order cannot pass
    // unnoticed.
    o->SetWord("W", 0x0203);
    o->SetDword("D", 0x04050607);
    o->SetInt8("I8", -2);
    o->SetInt16("I16", -300);
    o->SetInt32("I32", -70000);
    o->SetDouble("Cena", 1234.5);
    o->SetString("Název", "Rodinný dům č. 5");
    TKaRichTextStorage rs;
    rs.SetPlainText("krátký");
    o->SetRichString("RS", &rs);
    TKaRichTextStorage rt;
    // ASSERT_TRUE cannot be used here: it returns without a value, and this function returns a
    // pointer.
    EXPECT_TRUE(rt.SetStoredForm(kRtf));
    o->SetRichText("RT", &rt);
    TKaExpression e("12,5*3+2");
    const char block[] = {1, 2, 3};
    // An expression carries a block of raw bytes beside its text. In the stream the block follows
    // the text and has its own 32-bit length.
    e.SetDataBlock(block, 3);
    o->SetExpression("Expr", e);
    o->SetDouble("Arr.#0", 0.5);
    // Element 1 is left out on purpose and keeps its initial value. The same holds for element 0
    // of SArr and of BArr.
    o->SetDouble("Arr.#2", -7.0);
    o->SetString("SArr.#1", "druhý");
    o->SetBool("BArr.#1", true);
    // Gives element 0 the values 0.25 and "a", and element 1 the values 1.25 and "b". Later tests
    // look for 1.25 under "Items.#1.V".
    for (int i = 0; i < 2; ++i) {
        auto* in = new TKaDataClassObject(&DC_S_INNER);
        in->SetDouble("V", i + 0.25);
        in->SetString("S", i ? "b" : "a");
        o->GetList("Items")->Insert(in);
    }
    // Works because initAll has already created the nested object.
    o->SetDouble("Sub.V", 9.75);
    auto* c = new TStreamCounter();
    c->value = -5;
    o->SetBasic("Obj", c);
    o->GetFile("Soubor")->ChangeName("a.txt");
    o->GetFile("Soubor")->GetFile()->Write("abc", 3);
    auto* bc = new TStreamCounter();
    bc->value = 77;
    // A bundle mixes classes, so three kinds go in: a counter, a data object and an empty list.
    // Their places 0, 1 and 2 are what the round-trip test checks.
    o->GetBundle("Bundle")->Insert(bc);
    auto* bo = new TKaDataClassObject(&DC_S_INNER);
    bo->SetString("S", "v bundle");
    o->GetBundle("Bundle")->Insert(bo);
    o->GetBundle("Bundle")->Insert(new TKaList());
    o->SetBookCode("Kod", "BC1");
    o->SetInt64("I64", -1234567890123LL);
    o->SetQword("Q", 0xFEDCBA9876543210ull);
    // This item is transient. The value 3.0 is there to be lost, and the object read back must
    // show 0.0.
    o->SetDouble("Pomocná", 3.0);
    // State bytes travel with the values.
    unsigned char t = 0;
    *o->GetFlagData("W", t) = 2;
    return o;
}

// Compares values and a few state flags item by item, so that a failure names the item. Obj,
// Soubor, Bundle and Tpl are not compared here; a caller that cares about them checks them itself.
void expectAllEqual(TKaDataClassObject& a, TKaDataClassObject& b)
{
    EXPECT_EQ(a.GetBool("Flag"), b.GetBool("Flag"));
    EXPECT_EQ(a.GetWord("W"), b.GetWord("W"));
    EXPECT_EQ(a.GetDword("D"), b.GetDword("D"));
    EXPECT_EQ(a.GetByte("B"), b.GetByte("B"));
    EXPECT_EQ(a.GetInt32("I32"), b.GetInt32("I32"));
    EXPECT_EQ(a.GetInt16("I16"), b.GetInt16("I16"));
    EXPECT_EQ(a.GetInt8("I8"), b.GetInt8("I8"));
    EXPECT_EQ(a.GetDouble("Cena"), b.GetDouble("Cena"));
    EXPECT_EQ(a.GetString("Název"), b.GetString("Název"));
    EXPECT_EQ(a.GetRichString("RS")->GetStoredForm(), b.GetRichString("RS")->GetStoredForm());
    EXPECT_EQ(a.GetRichText("RT")->GetStoredForm(), b.GetRichText("RT")->GetStoredForm());
    EXPECT_EQ(a.GetExpression("Expr"), b.GetExpression("Expr"));
    EXPECT_EQ(a.GetExpression("Expr").DataBlock(), b.GetExpression("Expr").DataBlock());
    for (int i = 0; i < 3; ++i) {
        const double x = a.GetDouble("Arr.%", static_cast<unsigned short>(i));
        const double y = b.GetDouble("Arr.%", static_cast<unsigned short>(i));
        // An element that was never set can be NaN, and NaN is unequal to itself, so two NaNs have
        // to be accepted as a match explicitly.
        EXPECT_TRUE(x == y || (std::isnan(x) && std::isnan(y))) << i;
    }
    EXPECT_EQ(a.GetString("SArr.#1"), b.GetString("SArr.#1"));
    EXPECT_EQ(a.GetBool("BArr.#1"), b.GetBool("BArr.#1"));
    // The loop below indexes both lists with the size of the first. ASSERT leaves just this
    // helper, so the calling test goes on after a mismatch.
    ASSERT_EQ(a.GetList("Items")->GetSize(), b.GetList("Items")->GetSize());
    for (unsigned short i = 0; i < a.GetList("Items")->GetSize(); ++i) {
        // The % in a path is filled from the index argument, while #1 writes the index into the
        // path itself.
        EXPECT_EQ(a.GetDouble("Items.%.V", i), b.GetDouble("Items.%.V", i));
        EXPECT_EQ(a.GetString("Items.%.S", i), b.GetString("Items.%.S", i));
    }
    EXPECT_EQ(a.GetDouble("Sub.V"), b.GetDouble("Sub.V"));
    EXPECT_EQ(a.GetBookCode("Kod"), b.GetBookCode("Kod"));
    EXPECT_EQ(a.GetInt64("I64"), b.GetInt64("I64"));
    EXPECT_EQ(a.GetQword("Q"), b.GetQword("Q"));
    // Equal values do not prove equal states, so the default flag is compared separately for
    // scalars, an array element, a list and a nested object.
    for (const char* p : {"Flag", "W", "Cena", "Arr.#0", "Items", "Sub"})
        EXPECT_EQ(a.IsDefault(p), b.IsDefault(p)) << p;
}

DataItem listItems[] = {{"L", DT_LIST, &DC_S_INNER, 0, 0, 1, nullptr}, {nullptr}};
TKaDataClass DC_S_LIST("DC_S_LIST", 0, listItems);

// The same items in another layout: one item more, one less, one of another type.
DataItem formLayoutItems[] = {
    {"V", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"S", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // String elsewhere
    {"Nová", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Pole", DT_ARRAY, DT_DOUBLE, 2, 0, 1, nullptr},
    {"Konec", DT_DWORD, 0, 0, 0, 1, nullptr},
    {nullptr},
};
// Records for this class are put together with Rec, because writing an object of the class would
// give a record that already matches the layout.
TKaDataClass DC_S_LAYOUT("DC_S_LAYOUT", 0, formLayoutItems);

// Version 1 with an upgrade hook.
int g_hookCalls = 0;
// Holds what the hook last saw, together with the value below, so that the test can check it after
// Read has returned.
unsigned short g_hookVersion = 0;
double g_hookValue = 0;

// Receives the object as it was stored, with its own names and version, and the new object of the
// current class. Items that the current class no longer has can be reached through old alone.
bool upgradeV1(TKaDataClassObject* old, TKaDataClassObject* now)
{
    ++g_hookCalls;
    // Read before anything is assigned, so this is the version of the record: 0 in the test,
    // although the class is at 1.
    g_hookVersion = old->GetVersion();
    g_hookValue = old->GetDouble("A");
    // Comes before the move of the string, so that the general assignment cannot overwrite what is
    // set by hand.
    now->Assign(old);
    // The old string "Parcela" moves into the nested object.
    now->SetString("Sub.S", old->GetString("Parcela"));
    return true;
}

DataItem v1Items[] = {
    {"A", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Sub", DT_DATA_OBJECT, &DC_S_INNER, 0, 0, 1, nullptr},
    {nullptr},
};
// The upgrade hook writes to "Sub.S", which needs a nested object to write into.
void initV1(TKaDataClassObject* o) { o->CreateDataObject("Sub"); }
// With version 1, a record stored as version 0 counts as older and goes through upgradeV1.
TKaDataClass DC_S_V1("DC_S_V1", 1, v1Items, 0, initV1, upgradeV1);
DataItem v1nhItems[] = {{"A", DT_DOUBLE, 0, 0, 0, 1, nullptr}, {nullptr}};
// Also version 1, but with no hook, for the case in which an older record is read by item name
// alone.
TKaDataClass DC_S_V1NH("DC_S_V1NH", 1, v1nhItems);

// A justification and a percentage, as a correction frame keeps them.
DataItem textItems[] = {
    {"Zduvodneni", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Korekce", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_S_TEXT("DC_S_TEXT", 0, textItems);

}  // namespace

// A stored object begins with its registered name. Reading looks that name up and calls Create for
// an instance to read into, so a class without this registration, or without a create function,
// cannot be read back.
KA_REGISTER_CLASS(TStreamCounter, "TStreamCounter", "TKaBasic", TStreamCounter::Create, TStreamCounter::Copy)

// ---------------------------------------------------------------------------
// The record

TEST(KaStreamForm, ByteExactExample)
{
    TKaDataClassObject o(&DC_X);
    o.SetDouble("A", 1.5);
    // The 29 bytes are the class name with its length (8), the version (2), the item count (4),
    // the item name with its length (5), type 08, state 03 and the double (8). They are spelled
    // out rather than built with Rec, so the builder has no part in the check.
    const ByteVector expected = {0x04, 0x00, 0x00, 0x00, 'D',  'C',  '_',  'X',  0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                            0x01, 0x00, 0x00, 0x00, 'A',  0x08, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8,
                            0x3F};
    EXPECT_EQ(write(o), expected);
    TMemoryStream ms;
    fill(ms, expected);
    // Starts without a class: Read takes it from the name in the record.
    TKaDataClassObject back;
    back.Read(&ms);
    EXPECT_EQ(back.GetDataClass(), &DC_X);
    EXPECT_EQ(back.GetDouble("A"), 1.5);
    // Read must stop right behind the record, because other data may follow it in the same stream.
    EXPECT_EQ(ms.Position(), static_cast<Int64>(expected.size()));
}

TEST(KaStreamForm, EveryTypeRoundTrips)
{
    auto a = filledAll();
    const ByteVector first = write(*a);
    TMemoryStream ms;
    fill(ms, first);
    TKaDataClassObject b;
    b.Read(&ms);
    EXPECT_EQ(ms.Position(), static_cast<Int64>(first.size()));
    // Classes are compared by address: reading has to find the one static DC_S_ALL, not build a
    // class with the same items. The checks below would make no sense for another class, hence
    // ASSERT.
    ASSERT_EQ(b.GetDataClass(), &DC_S_ALL);
    expectAllEqual(*a, b);
    // Transient items come back with their initial values; so do the items
    // that are never streamed.
    EXPECT_EQ(b.GetDouble("Pomocná"), 0.0);
    EXPECT_EQ(b.GetPointer("Ptr"), nullptr);
    ASSERT_NE(b.GetBasic("Obj"), nullptr);
    EXPECT_STREQ(b.GetBasic("Obj")->GetName(), "TStreamCounter");
    EXPECT_EQ(static_cast<TStreamCounter*>(b.GetBasic("Obj"))->value, -5);
    EXPECT_EQ(b.GetFile("Soubor")->GetFileName(), AnsiString("a.txt"));
    EXPECT_EQ(b.GetFile("Soubor")->GetSize(), 3u);
    TKaList* bundle = b.GetBundle("Bundle");
    // Stops the test before the bundle is indexed with places that do not exist.
    ASSERT_EQ(bundle->GetSize(), 3);
    EXPECT_EQ(static_cast<TStreamCounter*>(bundle->GetItem(0))->value, 77);
    EXPECT_EQ(b.GetString("Bundle.#1.S"), "v bundle");
    EXPECT_STREQ(bundle->GetItem(2)->GetName(), "TKaList");
    EXPECT_FALSE(b.IsDefault("RT"));
    EXPECT_FALSE(b.IsDefault("W"));
    // Writing what was read gives the same bytes.
    EXPECT_EQ(write(b), first);
}

TEST(KaStreamForm, EmptyListAndRecordOfObjectWithoutClass)
{
    TKaDataClassObject o(&DC_S_LIST);
    // An empty list still takes four bytes: a zero word and then the element count, also zero.
    const ByteVector expected = Rec().head("DC_S_LIST", 0, 1).item("L", DT_LIST).u16(0).u16(0).b;
    EXPECT_EQ(write(o), expected);

    // An object without class writes a record without name and items, which
    // reads back as an object without class.
    TKaDataClassObject none;
    const ByteVector empty = write(none);
    EXPECT_EQ(empty, Rec().head("", 0, 0).b);
    TMemoryStream ms;
    fill(ms, empty);
    // Starts with a class, so the test shows that reading takes it away.
    TKaDataClassObject back(&DC_X);
    back.Read(&ms);
    EXPECT_EQ(back.GetDataClass(), nullptr);
    // Ten bytes: four for the length of the empty name, two for the version and four for the
    // count.
    EXPECT_EQ(ms.Position(), 10);
}

TEST(KaStreamForm, NestedObjectThatIsNoneStaysNone)
{
    auto a = filledAll();
    // The pointer has to be cleared right after the delete, or the item would go on pointing at
    // the freed object when it is written.
    delete a->GetDataObject("Sub");
    a->SetDataObject("Sub", nullptr);
    TMemoryStream ms;
    a->Write(&ms);
    a->Write(&ms);  // two records in a row stay in step
    ms.SetPosition(0);
    TKaDataClassObject b, c;
    b.Read(&ms);
    c.Read(&ms);
    EXPECT_EQ(b.GetDataObject("Sub"), nullptr);  // the init hook's object is replaced
    EXPECT_EQ(c.GetDataObject("Sub"), nullptr);
    EXPECT_EQ(c.GetDouble("Cena"), 1234.5);
    EXPECT_EQ(ms.Position(), ms.Size());
}

// A record without class name whose entries are all dropped (no item can be
// named with a NUL) reads as an object without class, as a record stored
// without items does: it writes the ten bytes of none, not its version, and
// so the same bytes every time it is read and written again.
TEST(KaStreamForm, NamelessRecordWhoseEntriesAreAllDroppedIsNone)
{
    const ByteVector none = Rec().head("", 0, 0).b;
    // The name is built with an explicit length, as a plain literal would end at the NUL and give
    // the valid name "a". The version is not zero, so it would show in the output if it were kept.
    const ByteVector alone = Rec().head("", 0x4344, 1).item(std::string("a\0b", 3), DT_DOUBLE).f64(1.5).b;
    TMemoryStream ms;
    fill(ms, alone);
    TKaDataClassObject top(&DC_X);
    top.Read(&ms);
    EXPECT_EQ(top.GetDataClass(), nullptr);
    // A dropped entry is still read in full: its name, type, state and the eight bytes of its
    // value.
    EXPECT_EQ(ms.Position(), static_cast<Int64>(alone.size()));
    EXPECT_EQ(write(top), none);

    // The same record nested in an item: the item holds no object.
    const ByteVector nested = Rec()
                             .head("DC_S_ALL", 0, 2)
                             .item("Sub", DT_DATA_OBJECT)
                             .head("", 0x4344, 2)
                             .item(std::string("x\0", 2), DT_STRING)
                             .text("y")
                             .item(std::string("\0", 1), DT_DOUBLE)
                             .f64(2)
                             .item("Cena", DT_DOUBLE)
                             .f64(7.25)
                             .b;
    fill(ms, nested);
    TKaDataClassObject outer;
    outer.Read(&ms);
    EXPECT_EQ(ms.Position(), static_cast<Int64>(nested.size()));
    EXPECT_EQ(outer.GetDataObject("Sub"), nullptr);
    EXPECT_EQ(outer.GetDouble("Cena"), 7.25);
    // The first writing may differ from the hand-made bytes, because Sub now holds no object. From
    // then on, reading and writing again must change nothing.
    const ByteVector once = write(outer);
    fill(ms, once);
    TKaDataClassObject back;
    back.Read(&ms);
    EXPECT_EQ(write(back), once);

    // An entry that is kept keeps the record's class and its version.
    const ByteVector kept = Rec().head("", 7, 2).item(std::string("a\0", 2), DT_DOUBLE).f64(1).item("A", DT_DOUBLE).f64(1.5).b;
    fill(ms, kept);
    TKaDataClassObject withItem;
    withItem.Read(&ms);
    ASSERT_NE(withItem.GetDataClass(), nullptr);
    EXPECT_EQ(withItem.GetVersion(), 7);
    // The count falls from 2 to 1, since it tells how many items are written and not how many the
    // old record had.
    EXPECT_EQ(write(withItem), Rec().head("", 7, 1).item("A", DT_DOUBLE).f64(1.5).b);
}

TEST(KaStreamForm, ReadingReplacesClassAndValues)
{
    TKaDataClassObject o(&DC_S_LIST);
    o.GetList("L")->Insert(new TKaDataClassObject(&DC_S_INNER));
    TKaDataClassObject x(&DC_X);
    x.SetDouble("A", 2.0);
    TMemoryStream ms;
    x.Write(&ms);
    ms.SetPosition(0);
    o.Read(&ms);
    EXPECT_EQ(o.GetDataClass(), &DC_X);
    EXPECT_EQ(o.GetDouble("A"), 2.0);
    // TestData gives 0 for a path that does not exist: L went away together with the old class.
    EXPECT_EQ(o.TestData("L"), 0);
}

TEST(KaStreamForm, UnregisteredBasicObjectsAreWrittenAsNone)
{
    TKaDataClassObject o(&DC_S_ALL);
    o.SetBasic("Obj", new TStreamUnregistered());
    // A registered object next to the unregistered one shows that just the latter is lost and that
    // the rest of the record can still be read.
    o.GetBundle("Bundle")->Insert(new TStreamCounter());
    TMemoryStream ms;
    o.Write(&ms);
    ms.SetPosition(0);
    TKaDataClassObject b;
    b.Read(&ms);
    EXPECT_EQ(b.GetBasic("Obj"), nullptr);
    EXPECT_EQ(b.GetBundle("Bundle")->GetSize(), 1);
    EXPECT_EQ(ms.Position(), ms.Size());
    // The test frees the object itself and then clears the item, so that o is not left with a
    // pointer to freed memory when it is destroyed.
    delete o.GetBasic("Obj");
    o.SetBasic("Obj", nullptr);
}

// ---------------------------------------------------------------------------
// Versions

TEST(KaStreamForm, NewerRecordIsRefused)
{
    // DC_X is at version 0, so a record with version 1 counts as newer.
    const ByteVector rec = Rec().head("DC_X", 1, 1).item("A", DT_DOUBLE).f64(3.0).b;
    TMemoryStream ms;
    fill(ms, rec);
    TKaDataClassObject o;
    try {
        o.Read(&ms);
        FAIL() << "no exception";
    } catch (const EKaException& e) {
        EXPECT_STREQ(e.Message.c_str(), "Načítaný soubor je uložen novější verzí programu");
        EXPECT_NE(std::strstr(e.File(), "Kadataobject"), nullptr);
    }
    // The object already has the record's class when the exception leaves Read, but its items
    // still hold their initial values: the stored 3.0 was never reached.
    EXPECT_EQ(o.GetDataClass(), &DC_X);
    EXPECT_EQ(o.GetDouble("A"), 0.0);
    // The name's length, its four characters and the version have been read; the item count has
    // not.
    EXPECT_EQ(ms.Position(), 4 + 4 + 2);  // left after the version
}

TEST(KaStreamForm, OlderRecordPassesThroughTheUpgradeHook)
{
    const ByteVector rec = Rec()
                          .head("DC_S_V1", 0, 3)
                          .item("A", DT_DOUBLE)
                          .f64(6.5)
                          .item("Parcela", DT_STRING)
                          .text("123/4")
                          .item("Staré", DT_WORD)
                          .u16(9)
                          .b;
    TMemoryStream ms;
    fill(ms, rec);
    // The counter is global and keeps its value between runs of the test within one process.
    g_hookCalls = 0;
    TKaDataClassObject o;
    o.Read(&ms);
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(g_hookVersion, 0);
    EXPECT_EQ(g_hookValue, 6.5);
    EXPECT_EQ(o.GetDataClass(), &DC_S_V1);
    EXPECT_EQ(o.GetDouble("A"), 6.5);
    EXPECT_EQ(o.GetString("Sub.S"), "123/4");
    EXPECT_EQ(ms.Position(), static_cast<Int64>(rec.size()));

    // ReadUnknown alone: the stored items under their stored names.
    fill(ms, rec);
    // ReadUnknown starts at the item count. The name's length, the seven characters of "DC_S_V1"
    // and the version are therefore skipped, and the version is passed as an argument instead.
    ms.SetPosition(4 + 7 + 2);
    std::unique_ptr<TKaDataClassObject> old(TKaDataClassObject::ReadUnknown(&ms, 0));
    EXPECT_EQ(old->GetVersion(), 0);
    EXPECT_EQ(old->GetWord("Staré"), 9);
    EXPECT_EQ(old->GetString("Parcela"), "123/4");
    // The class built from the stored items has a null name, not an empty one. EXPECT_STREQ
    // accepts null pointers and treats two of them as equal.
    EXPECT_STREQ(old->GetDataClass()->GetName(), nullptr);
    EXPECT_EQ(ms.Position(), static_cast<Int64>(rec.size()));
}

TEST(KaStreamForm, OlderRecordWithoutHookIsReadItemByItem)
{
    const ByteVector rec = Rec().head("DC_S_V1NH", 0, 1).item("A", DT_DOUBLE).f64(4.0).b;
    TMemoryStream ms;
    fill(ms, rec);
    TKaDataClassObject o;
    o.Read(&ms);
    EXPECT_EQ(o.GetDouble("A"), 4.0);
}

// ---------------------------------------------------------------------------
// Other layouts

TEST(KaStreamForm, RecordOfAnotherLayoutReadsByName)
{
    // Konec occurs twice, and the later entry wins: 1 is replaced by 77. The count of 6 includes
    // both, as well as the entries that the class cannot use.
    const ByteVector rec = Rec()
                          .head("DC_S_LAYOUT", 0, 6)
                          .item("Konec", DT_DWORD)  // any order
                          .u32(1)
                          .item("Navíc", DT_STRING)  // the class lacks it
                          .text("pryč")
                          .item("S", DT_STRING)  // the class declares a Double
                          .text("text")
                          .item("V", DT_DOUBLE, 2)
                          .f64(2.5)
                          .item("Pole", DT_ARRAY)  // Dword elements, the class has Double
                          .u8(DT_DWORD)
                          .u32(3)
                          .u32(1)
                          .u32(2)
                          .u32(3)
                          .item("Konec", DT_DWORD)
                          .u32(77)
                          .b;
    TMemoryStream ms;
    fill(ms, rec);
    TKaDataClassObject o;
    o.Read(&ms);
    EXPECT_EQ(ms.Position(), static_cast<Int64>(rec.size()));
    EXPECT_EQ(o.GetDouble("V"), 2.5);
    EXPECT_FALSE(o.IsDefault("V"));  // the stored state
    // A stored value of another type is read past and not converted, so the item stays at its
    // initial 0.0.
    EXPECT_EQ(o.GetDouble("S"), 0.0);
    // The record has no entry for this item, so it keeps the initial value of a Word.
    EXPECT_EQ(o.GetWord("Nová"), 0xFFFF);
    // The stored numbers are not turned into Doubles. Array elements start as NaN, unlike the
    // single Double S above, which starts at 0.0.
    EXPECT_TRUE(std::isnan(o.GetDouble("Pole.#0")));
    EXPECT_TRUE(std::isnan(o.GetDouble("Pole.#1")));
    EXPECT_EQ(o.GetDword("Konec"), 77u);
}

TEST(KaStreamForm, LongerStoredArrayKeepsTheStreamInStep)
{
    // Four elements are stored where the class has room for two. The other two, sixteen bytes,
    // must still be consumed, or the entry for Konec would be looked for in the middle of them.
    const ByteVector rec = Rec()
                          .head("DC_S_LAYOUT", 0, 2)
                          .item("Pole", DT_ARRAY)
                          .u8(DT_DOUBLE)
                          .u32(4)
                          .f64(1)
                          .f64(2)
                          .f64(3)
                          .f64(4)
                          .item("Konec", DT_DWORD)
                          .u32(5)
                          .b;
    TMemoryStream ms;
    fill(ms, rec);
    TKaDataClassObject o;
    o.Read(&ms);
    EXPECT_EQ(o.GetDouble("Pole.#0"), 1.0);
    EXPECT_EQ(o.GetDouble("Pole.#1"), 2.0);
    EXPECT_EQ(o.TestData("Pole.#2"), 0);
    EXPECT_EQ(o.GetDword("Konec"), 5u);
    EXPECT_EQ(ms.Position(), static_cast<Int64>(rec.size()));
}

TEST(KaStreamForm, ReadUnknownExKeepsTheStoredLayout)
{
    auto a = filledAll();
    TMemoryStream ms;
    a->Write(&ms);
    ms.SetPosition(0);
    TKaDataClassObject o;
    // Unlike ReadUnknown, this reads the record's header too and so starts at its first byte. The
    // name DC_S_ALL found there is not used to pick a class.
    o.ReadUnknownEx(&ms);
    EXPECT_EQ(ms.Position(), ms.Size());
    ASSERT_NE(o.GetDataClass(), nullptr);
    EXPECT_EQ(o.GetDataClass()->GetName(), nullptr);
    EXPECT_EQ(o.GetVersion(), 0);
    EXPECT_EQ(o.GetDouble("Cena"), 1234.5);
    EXPECT_EQ(o.GetString("SArr.#1"), "druhý");
    EXPECT_EQ(o.TestData("Pomocná"), 0);  // it was not stored
    // Lists inside are read without classes too.
    EXPECT_EQ(o.GetDouble("Items.#1.V"), 1.25);
    auto* el = dynamic_cast<TKaDataClassObject*>(o.GetList("Items")->GetItem(1));
    ASSERT_NE(el, nullptr);
    EXPECT_EQ(el->GetDataClass()->GetName(), nullptr);
    EXPECT_EQ(o.GetDouble("Sub.V"), 9.75);
    // What was read goes back into a stream with its items.
    TMemoryStream again;
    // The object's class has no name, so the record goes out with an empty one, and the items
    // alone describe what it holds.
    o.Write(&again);
    again.SetPosition(0);
    TKaDataClassObject copy;
    copy.ReadUnknownEx(&again);
    EXPECT_EQ(copy.GetDouble("Cena"), 1234.5);
    EXPECT_EQ(copy.GetDouble("Items.#1.V"), 1.25);
}

TEST(KaStreamForm, SkipItemConsumesExactlyOneValue)
{
    // The bytes are bare values, without the name, type and state that precede them in a record. A
    // file with an empty name ends after four bytes, with no size behind it. The nested record may
    // name a class that does not exist, because skipping does not need it. An object in a bundle
    // has no stored length, so its class must be known. Pointers and records take no bytes at all.
    const struct {
        unsigned char type;
        ByteVector value;
    } cases[] = {
        {DT_BOOL, {1}},
        {DT_WORD, {1, 2}},
        {DT_DWORD, {1, 2, 3, 4}},
        {DT_DOUBLE, Rec().f64(1).b},
        {DT_INT64, Rec().u32(1).u32(2).b},
        {DT_STRING, Rec().text("abc").b},
        {DT_BOOK_CODE, Rec().text("").b},
        {DT_RICH_TEXT, Rec().raw(std::string("plain\0", 6)).b},
        {DT_TEMPLATE, Rec().raw(kRtf).b},
        {DT_EXPRESSION, Rec().text("1+2").u32(2).u8(9).u8(9).b},
        {DT_FILE, Rec().text("a.txt").u32(3).raw("abc").b},
        {DT_FILE, Rec().u32(0).b},
        {DT_ARRAY, Rec().u8(DT_STRING).u32(2).text("a").text("bc").b},
        {DT_ARRAY, Rec().u8(DT_WORD).u32(2).u16(1).u16(2).b},
        {DT_LIST, Rec().u16(0).u16(1).text("TKaDataClassObject").head("DC_X", 0, 0).b},
        {DT_BUNDLE, Rec().u16(0).u16(2).text("TStreamCounter").u32(5).u32(0).b},
        {DT_DATA_OBJECT, Rec().head("DC_NEEXISTUJE", 7, 1).item("X", DT_STRING).text("y").b},
        {DT_BASIC, Rec().text("TStreamCounter").u32(5).b},
        {DT_BASIC, Rec().u32(0).b},
        {DT_POINTER, {}},
        {DT_RECORDS, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        ByteVector b = c.value;
        // With one byte left over, a skip that goes too far ends at a wrong position instead of
        // running into the end of the stream.
        b.push_back(0xEE);  // what follows the value
        TMemoryStream ms;
        fill(ms, b);
        TKaDataClassObject::SkipItem(&ms, c.type);
        EXPECT_EQ(ms.Position(), static_cast<Int64>(c.value.size()));
    }
}

// ---------------------------------------------------------------------------
// Formatted text

TEST(KaStreamForm, FormattedTextKeepsItsStoredBytes)
{
    TKaRichTextStorage t;
    EXPECT_TRUE(t.IsEmpty());
    // Even an empty text takes one byte in a stream, as plain text is ended by a NUL.
    EXPECT_EQ(t.GetStoredForm(), std::string(1, '\0'));
    EXPECT_TRUE(t.SetStoredForm(kRtf));
    EXPECT_TRUE(t.IsRtf());
    EXPECT_EQ(t.GetStoredForm(), std::string(kRtf));
    // \'f8 and the like are Windows-1250 bytes, \par becomes a line break, and the escaped
    // characters come out as {z\}. The \* group and the three bytes after \bin3 leave nothing
    // behind.
    EXPECT_EQ(t.GetPlainText(), "Příliš tučný\r\n{z\\} druhý");
    // Not exactly one value: refused, nothing changes.
    EXPECT_FALSE(t.SetStoredForm("{\\rtf1 abc"));
    EXPECT_FALSE(t.SetStoredForm(std::string(kRtf) + "x"));
    // Plain text without its NUL is incomplete. The same three letters with the NUL are accepted
    // below.
    EXPECT_FALSE(t.SetStoredForm(std::string("abc", 3)));
    EXPECT_EQ(t.GetStoredForm(), std::string(kRtf));
    EXPECT_TRUE(t.SetStoredForm(std::string("abc\0", 4)));
    EXPECT_FALSE(t.IsRtf());
    EXPECT_EQ(t.GetPlainText(), "abc");
    EXPECT_TRUE(t.SetStoredForm(std::string(1, '\0')));
    EXPECT_TRUE(t.IsEmpty());

    // Braces, the backslash, the line break and the tab have a meaning in RTF, so this text comes
    // back unchanged just when they are escaped on the way in and restored on the way out.
    t.SetPlainText("a{b}\\c\r\nřádek\tx");
    EXPECT_TRUE(t.IsRtf());
    const std::string form = t.GetStoredForm();
    EXPECT_EQ(form.substr(form.size() - 3), "\r\n}");
    EXPECT_EQ(t.GetPlainText(), "a{b}\\c\r\nřádek\tx");
    t.SetPlainText("");
    EXPECT_TRUE(t.IsEmpty());

    // Unicode escapes and their fallback characters.
    EXPECT_TRUE(t.SetStoredForm("{\\rtf1\\uc1 \\u269?\\u345?x}"));
    EXPECT_EQ(t.GetPlainText(), "čřx");
}

// A text typed and saved is written with the state it reads back with: the
// object read back, and the copies the program makes of it (a copy, a
// re-typed object), write the file's own bytes again.
TEST(KaStreamForm, ATypedTextIsWrittenAsItReadsBack)
{
    TKaDataClassObject typed(&DC_S_TEXT);
    TKaRichTextStorage text;
    text.SetPlainText("Poloha u nádraží");
    typed.SetRichText("Zduvodneni", &text);
    typed.SetDouble("Korekce", 10.0);
    const ByteVector saved = write(typed);
    // The text's entry: name, type 11, state 2 (typed, no default).
    const std::string entry = std::string("Zduvodneni") + '\x0B' + '\x02';
    EXPECT_NE(std::string(saved.begin(), saved.end()).find(entry), std::string::npos);

    TMemoryStream ms;
    fill(ms, saved);
    TKaDataClassObject back;
    back.Read(&ms);
    EXPECT_FALSE(back.IsDefault("Zduvodneni"));
    EXPECT_EQ(write(back), saved);
    TKaDataClassObject copy(&back);
    EXPECT_FALSE(copy.IsDefault("Zduvodneni"));
    EXPECT_EQ(write(copy), saved);
    // Duplicate returns a new object through its base type, and the unique_ptr takes it over.
    std::unique_ptr<TKaBasic> dup(back.Duplicate());
    EXPECT_EQ(write(*static_cast<TKaDataClassObject*>(dup.get())), saved);
    // This object gets its class first and its values afterwards, so it starts with initial states
    // that BasicAssign has to replace with those of back.
    TKaDataClassObject retyped(&DC_S_TEXT);
    retyped.BasicAssign(&back);
    EXPECT_EQ(write(retyped), saved);

    // A file's states, whatever they are, come back as they were.
    const ByteVector stored = Rec()
                             .head("DC_S_TEXT", 0, 2)
                             .item("Zduvodneni", DT_RICH_TEXT, 2)
                             .raw("{\\rtf1\\ansi\\ansicpg1250 Poloha}")
                             .item("Korekce", DT_DOUBLE, 2)
                             .f64(-5.0)
                             .b;
    fill(ms, stored);
    // The same object is used again: reading replaces what the earlier record left in it.
    back.Read(&ms);
    TKaDataClassObject copied(&back);
    EXPECT_EQ(write(copied), stored);
}

TEST(KaStreamForm, PlainTextConverterPlugsIn)
{
    TKaRichTextStorage t;
    t.SetPlainText("x");
    // The converter is set through a static function and thus applies to all texts, including t,
    // which was filled before. It ignores its input, so the result can come from nowhere else.
    vestora_test::ScopedHook converter(TKaRichTextStorage::SetPlainTextConverter, [](std::string_view) { return TKaString("z modelu"); });
    EXPECT_EQ(t.GetPlainText(), "z modelu");
    converter.Restore();
    // The built-in conversion is back, and t has kept its own text: the converter's answer was not
    // stored.
    EXPECT_EQ(t.GetPlainText(), "x");
}

// ---------------------------------------------------------------------------
// Damaged input: the stream's read error, never more

TEST(KaStreamForm, EveryTruncationRaisesTheReadError)
{
    auto a = filledAll();
    const ByteVector full = write(*a);
    // Runs through every proper prefix, from no bytes at all to all but the last one. The complete
    // record is left out, as it reads without an error.
    for (std::size_t n = 0; n < full.size(); ++n) {
        TMemoryStream ms;
        fill(ms, ByteVector(full.begin(), full.begin() + static_cast<long>(n)));
        TKaDataClassObject o;
        EXPECT_THROW(o.Read(&ms), EReadError) << n;
    }
}

TEST(KaStreamForm, DamagedRecordsRaiseTheReadError)
{
    // Holds one record with 300 objects nested in each other and an empty one innermost. At 17
    // bytes a level plus 10 for the last it is just 5110 bytes long, and it is well formed, so
    // nothing but a limit on the depth can refuse it.
    std::vector<ByteVector> nested;
    {
        Rec r;
        for (int i = 0; i < 300; ++i)
            r.head("", 0, 1).item("N", DT_DATA_OBJECT);
        r.head("", 0, 0);
        nested.push_back(r.b);
    }
    // Each record has one thing wrong with it. The huge lengths and counts must end in the read
    // error too, not in a failed allocation, which the catch below would not accept. For the
    // array, 0xFFFFFFFF elements of eight bytes would wrap round to 0xFFFFFFF8 in 32-bit
    // arithmetic. A list is refused as an element type even when the count is zero.
    const struct {
        const char* what;
        ByteVector bytes;
    } cases[] = {
        {"unknown class", Rec().head("DC_NEEXISTUJE", 0, 0).b},
        {"absurd name length", Rec().u32(0xFFFFFFF0).raw("DC_X").b},
        {"absurd item count", Rec().head("DC_X", 0, 0x7FFFFFFF).item("A", DT_DOUBLE).f64(1).b},
        {"absurd string length", Rec().head("DC_S_INNER", 0, 1).item("S", DT_STRING).u32(0x7FFFFFFF).raw("ab").b},
        {"item type 0", Rec().head("DC_X", 0, 1).item("A", 0).b},
        {"item type 23", Rec().head("DC_X", 0, 1).item("A", 23).b},
        {"item type 27", Rec().head("DC_X", 0, 1).item("A", 27).b},
        {"item type 99", Rec().head("DC_X", 0, 1).item("A", 99).b},
        {"array element type", Rec().head("DC_S_LAYOUT", 0, 1).item("Pole", DT_ARRAY).u8(DT_LIST).u32(0).b},
        {"absurd array count", Rec().head("DC_S_LAYOUT", 0, 1).item("Pole", DT_ARRAY).u8(DT_DOUBLE).u32(0xFFFFFFFF).f64(1).b},
        {"list element class", Rec().head("DC_S_LIST", 0, 1).item("L", DT_LIST).u16(0).u16(1).text("TNeznama").b},
        {"list element without create", Rec().head("DC_S_LIST", 0, 1).item("L", DT_LIST).u16(0).u16(1).text("TKaBasic").b},
        {"absurd list count", Rec().head("DC_S_LIST", 0, 1).item("L", DT_LIST).u16(0).u16(0xFFFF).u32(0).b},
        {"basic class", Rec().head("DC_S_ALL", 0, 1).item("Obj", DT_BASIC).text("TNeznama").u32(1).b},
        {"unterminated rtf", Rec().head("DC_S_ALL", 0, 1).item("RT", DT_RICH_TEXT).raw("{\\rtf1 {abc}").b},
        {"rtf binary past the end", Rec().head("DC_S_ALL", 0, 1).item("RT", DT_RICH_TEXT).raw("{\\rtf1 \\bin99 }}").b},
        {"plain text without NUL", Rec().head("DC_S_ALL", 0, 1).item("RT", DT_RICH_TEXT).raw("abc").b},
        {"skipped record damaged", Rec().head("DC_X", 0, 1).item("Jiná", DT_DATA_OBJECT).head("", 0, 1).item("x", 99).b},
        {"nesting too deep", nested[0]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryStream ms;
        fill(ms, c.bytes);
        TKaDataClassObject o;
        try {
            o.Read(&ms);
            ADD_FAILURE() << "no exception";
        } catch (const EReadError& e) {
            // Compares just the first 24 bytes of the message, because what comes after them can
            // vary, such as the class name checked in the next test.
            EXPECT_EQ(std::strncmp(e.Message.c_str(), "Chyba při čtení z proudu", 24), 0) << e.Message.c_str();
        }
    }
}

TEST(KaStreamForm, UnknownClassNameIsNamedInTheError)
{
    TMemoryStream ms;
    fill(ms, Rec().head("DC_NEEXISTUJE", 0, 0).b);
    TKaDataClassObject o;
    try {
        o.Read(&ms);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_NE(std::strstr(e.Message.c_str(), "[DC_NEEXISTUJE]"), nullptr);
    }
}

// ---------------------------------------------------------------------------
// Streams other than memory

TEST(KaStreamForm, FileStreamsAreReadInStep)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/kastreamform_test.bin";
    auto a = filledAll();
    TKaRichTextStorage big;
    // A text of this length, and the 300 elements added below, make the record far longer than
    // those of the other tests, so a stream or reader that works in blocks has to cross their
    // borders.
    std::string longText(200000, 'x');
    big.SetPlainText(TKaString(longText.c_str()));
    a->SetRichText("RT", &big);
    for (int i = 0; i < 300; ++i) {
        // These come on top of the two elements from filledAll, which makes 302.
        auto* in = new TKaDataClassObject(&DC_S_INNER);
        in->SetDouble("V", i);
        a->GetList("Items")->Insert(in);
    }
    Int64 first = 0;
    {
        // The block ends before the file is opened again, so the destructor has closed it and the
        // content is there to be read.
        TFileStream f(path.c_str(), fmCreate);
        a->Write(&f);
        first = f.Position();
        TKaDataClassObject x(&DC_X);
        x.SetDouble("A", 8.0);
        x.Write(&f);
        // Raw bytes behind the second record: they come out right just when neither record took
        // too few or too many.
        const std::uint32_t trailer = 0xCAFEBABE;
        f.WriteBuffer(&trailer, 4);
    }
    TFileStream f(path.c_str(), fmOpenRead);
    TKaDataClassObject b, x;
    b.Read(&f);
    // Whatever Read takes from the file in advance, the position it leaves must be the exact end
    // of the record, where the next one begins.
    EXPECT_EQ(f.Position(), first);
    x.Read(&f);
    std::uint32_t trailer = 0;
    f.ReadBuffer(&trailer, 4);
    EXPECT_EQ(trailer, 0xCAFEBABEu);
    expectAllEqual(*a, b);
    EXPECT_EQ(b.GetRichText("RT")->GetStoredForm(), big.GetStoredForm());
    EXPECT_EQ(x.GetDouble("A"), 8.0);
    std::remove(path.c_str());
}
