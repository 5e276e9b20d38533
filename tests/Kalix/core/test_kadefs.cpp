// The class registry, the streamable base and the shared definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Karegistry.h"
#include "platform/vcl/Classes.h"

namespace {

// A small streamable class of the tests: one 32-bit number.
class TDefsThing : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    std::uint32_t value = 0;
    static TKaBasic* Create() { return new TDefsThing(); }
    // The downcast is unchecked, so s must point to a TDefsThing. The result is a new object that
    // the caller owns.
    static TKaBasic* Copy(const TKaBasic* s)
    {
        auto* t = new TDefsThing();
        t->value = static_cast<const TDefsThing*>(s)->value;
        return t;
    }
    // Exactly four raw bytes go out, and Read takes the same four back. The registry test below
    // relies on this size.
    void Write(TStream* s) override { s->WriteBuffer(&value, 4); }
    void Read(TStream* s) override { s->ReadBuffer(&value, 4); }
};

// The child registers before its parent.
TKaClass g_child(TKaClass::RegistryClass("TDefsLateChild", "TDefsLateParent", nullptr, nullptr));
// Objects in one source file are initialised in the order they are defined, so at this point
// TDefsLateChild is known but its own parent is not. Moving g_parent up would leave the late
// linking untested.
TKaClass g_grandChild(TKaClass::RegistryClass("TDefsLateGrandChild", "TDefsLateChild", nullptr, nullptr));
TKaClass g_parent(TKaClass::RegistryClass("TDefsLateParent", "TKaBasic", nullptr, nullptr));

}  // namespace

// The last two arguments supply the functions for making and copying an instance. Duplicate can
// only carry the value over through Copy.
KA_REGISTER_CLASS(TDefsThing, "TDefsThing", "TKaBasic", TDefsThing::Create, TDefsThing::Copy)

TEST(KaClass, ChildRegisteredBeforeParentIsLinked)
{
    EXPECT_TRUE(g_child.IsParent(g_parent));
    // The relation spans more than one level: grandchild to child to parent.
    EXPECT_TRUE(g_grandChild.IsParent(g_parent));
    EXPECT_TRUE(g_child.IsParent(TKaClass("TKaBasic")));
    EXPECT_TRUE(g_parent.IsChild(g_grandChild));
    // Only direct children are listed, so the grandchild does not count here. The assertion also
    // guards the index on the next line.
    ASSERT_EQ(g_parent.GetRecord()->children.size(), 1u);
    EXPECT_EQ(g_parent.GetRecord()->children[0], g_child.GetRecord());
    EXPECT_FALSE(g_parent.IsParent(g_child));
}

TEST(KaClass, NotItsOwnRelativeAndNullHandles)
{
    const TKaClass list("TKaList");
    // A default-made handle stands for no class. Every query on it must give a harmless answer, an
    // empty name or null, rather than fail.
    const TKaClass none;
    EXPECT_FALSE(list.IsParent(list));
    EXPECT_FALSE(list.IsChild(list));
    EXPECT_FALSE(none.IsParent(list));
    EXPECT_FALSE(list.IsParent(none));
    EXPECT_FALSE(none.IsChild(list));
    EXPECT_FALSE(list.IsChild(none));
    EXPECT_STREQ(none.GetName(), "");
    EXPECT_EQ(none.CreateInstance(), nullptr);
}

TEST(KaClass, CreatesByNameAndUnknownNamesGiveNone)
{
    std::unique_ptr<TKaBasic> list(TKaClass("TKaList").CreateInstance());
    ASSERT_NE(list, nullptr);
    // The cast checks the real type of the object made, which the name alone would not prove.
    auto* l = dynamic_cast<TKaList*>(list.get());
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetSize(), 0);
    EXPECT_STREQ(list->GetName(), "TKaList");

    EXPECT_STREQ(TKaClass("Unknown").GetName(), "");
    EXPECT_EQ(TKaClass("Unknown").CreateInstance(), nullptr);
    // Names are compared byte for byte.
    EXPECT_EQ(TKaClass::FindClass("tkalist"), nullptr);
    EXPECT_EQ(TKaClass::FindClass("TKaList", 7), TKaClass("TKaList").GetRecord());
    // The length bounds the name: only the first 7 bytes, "TKaList", are compared and the X is
    // ignored. With length 6 below, a mere prefix of a registered name must not match.
    EXPECT_EQ(TKaClass::FindClass("TKaListX", 7), TKaClass("TKaList").GetRecord());
    EXPECT_EQ(TKaClass::FindClass("TKaLis", 6), nullptr);
    // A stored name with NULs after a registered name (found by fuzzing:
    // the comparison read past the registered name).
    EXPECT_EQ(TKaClass::FindClass("TKaList\0\0\0\0\0\0\0\0\0\0", 17), nullptr);
}

TEST(KaClass, LibraryClassesAreRegisteredWithTheirParents)
{
    // A null parent marks the root. A class that is not creatable is still registered, but
    // CreateInstance gives null for it.
    const struct {
        const char* name;
        const char* parent;
        bool creatable;
    } cases[] = {
        {"TKaBasic", nullptr, false},
        {"TKaDataObject", "TKaBasic", false},
        {"TKaDataClassObject", "TKaDataObject", true},
        {"TKaDataEmptyObject", "TKaDataObject", true},
        {"TKaDataBaseObject", "TKaDataObject", false},
        {"TKaList", "TKaBasic", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TKaClass cls(c.name);
        ASSERT_FALSE(cls.IsNull());
        if (c.parent) {
            ASSERT_NE(cls.GetRecord()->parent, nullptr);
            EXPECT_STREQ(cls.GetRecord()->parent->name, c.parent);
        } else {
            EXPECT_EQ(cls.GetRecord()->parent, nullptr);
        }
        std::unique_ptr<TKaBasic> made(cls.CreateInstance());
        EXPECT_EQ(made != nullptr, c.creatable);
        if (made) {
            EXPECT_STREQ(made->GetName(), c.name);
        }
    }
}

TEST(KaBasic, DuplicateUsesTheCopyFunction)
{
    TDefsThing t;
    t.value = 42;
    std::unique_ptr<TKaBasic> copy(t.Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "TDefsThing");
    // 42 differs from the default 0, so a fresh object from Create would not pass for a copy.
    EXPECT_EQ(static_cast<TDefsThing*>(copy.get())->value, 42u);
    TKaConsistList list;
    EXPECT_FALSE(t.IsConsistent(list));
    EXPECT_EQ(t.GetInternalData(), nullptr);
}

TEST(KaBasic, RegistryFormKeepsTheStreamForm)
{
    TDefsThing t;
    // All four bytes differ, so a swapped or lost byte would show.
    t.value = 0x01020304;
    t.WriteToRegistry(HKEY_CURRENT_USER, "Software\\VestoraTests\\Defs");
    {
        TKaRegistry reg;
        reg.SetAccess(0x200);
        ASSERT_TRUE(reg.OpenKey(HKEY_CURRENT_USER, "Software\\VestoraTests\\Defs", false));
        EXPECT_EQ(reg.ReadDword("data_size", 0), 4u);
        reg.CloseKey();
    }
    TDefsThing back;
    back.ReadFromRegistry(HKEY_CURRENT_USER, "Software\\VestoraTests\\Defs");
    EXPECT_EQ(back.value, 0x01020304u);

    TDefsThing missing;
    // A nonzero start value shows that reading a key that does not exist leaves the object
    // untouched, not reset to 0.
    missing.value = 7;
    missing.ReadFromRegistry(HKEY_CURRENT_USER, "Software\\VestoraTests\\NoSuchKey");
    EXPECT_EQ(missing.value, 7u);
}

TEST(KaDefs, FindSelItem)
{
    const SelItem onlyEnd[] = {{SEL_END, nullptr, nullptr, 0}};
    // The end marker stops the search before it is compared, so even its own id is not found.
    EXPECT_EQ(FindSelItem(SEL_END, onlyEnd), nullptr);
    EXPECT_EQ(FindSelItem(0, nullptr), nullptr);

    // Id 1 appears twice and the first entry wins, giving value 10 and not 30. Id 7 lies behind
    // SEL_END and is never reached.
    const SelItem table[] = {
        {SEL_GROUP, "Skupina", nullptr, 0}, {1, "jedna", "1", 10}, {2, "dva", nullptr, 20},
        {1, "znovu", nullptr, 30},          {SEL_GROUP_END, nullptr, nullptr, 0}, {SEL_END, nullptr, nullptr, 0},
        {7, "za koncem", nullptr, 0},
    };
    ASSERT_NE(FindSelItem(1, table), nullptr);
    EXPECT_EQ(FindSelItem(1, table)->value, 10u);
    EXPECT_STREQ(FindSelItem(2, table)->text, "dva");
    // The result points into the caller's table, so it is valid only as long as the table is.
    EXPECT_EQ(FindSelItem(SEL_GROUP, table), &table[0]);
    EXPECT_EQ(FindSelItem(7, table), nullptr);
    EXPECT_EQ(FindSelItem(3, table), nullptr);
}

TEST(KaDefs, TimeStamp)
{
    // Days count from 1: no years, no months and day 1 give 1 * 86400.
    EXPECT_EQ(GetTimeStamp(946684800), 86400u);     // 2000-01-01 00:00:00 UTC
    // One full month counts as 31 days, 2678400 seconds, and day 1 adds 86400, together 2764800.
    EXPECT_EQ(GetTimeStamp(949363200), 2764800u);   // 2000-02-01 00:00:00 UTC
    // 2001-03-05 06:07:08 UTC: 1 year, 2 months, day 5.
    EXPECT_EQ(GetTimeStamp(983772428), 32140800u + 2u * 2678400u + 5u * 86400u + 6u * 3600u + 7u * 60u + 8u);
}

TEST(KaDefs, NoValueTests)
{
    // An exponent of all ones with a nonzero fraction is a NaN; a zero fraction would make it
    // infinity. The pattern differs from that of KaNaN, so is_NaN cannot simply compare with that
    // one.
    std::uint64_t bits = 0x7FF0000000000123ull;
    double payloadNaN;
    std::memcpy(&payloadNaN, &bits, 8);
    EXPECT_TRUE(is_NaN(payloadNaN));
    EXPECT_TRUE(is_NaN(KaNaN()));
    EXPECT_FALSE(is_NaN(0.0));
    std::uint64_t kaBits;
    const double nan = KaNaN();
    std::memcpy(&kaBits, &nan, 8);
    EXPECT_EQ(kaBits, 0x7FF8000000000000ull);

    // The casts pick the overload. Unsigned types reserve their largest value as "no value",
    // signed types their smallest.
    EXPECT_TRUE(is_NaN(std::uint8_t(255)));
    EXPECT_FALSE(is_NaN(std::uint8_t(254)));
    EXPECT_TRUE(is_NaN(std::int8_t(-128)));
    EXPECT_TRUE(is_NaN(std::int16_t(-32768)));
    EXPECT_TRUE(is_NaN(std::int32_t(INT32_MIN)));
    // The same 32 bits as 0xFFFFFFFF below, yet an ordinary number here because the type is
    // signed.
    EXPECT_FALSE(is_NaN(std::int32_t(-1)));
    EXPECT_TRUE(is_NaN(std::uint16_t(0xFFFF)));
    EXPECT_TRUE(is_NaN(std::uint32_t(0xFFFFFFFF)));
    EXPECT_FALSE(is_NaN(std::uint32_t(0)));
}
