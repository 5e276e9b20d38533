// The data stack: name resolution from the top down, the loop entries and
// their standard names, unwinding, and the registries of callbacks.
#include <gtest/gtest.h>

#include "test_report_fixture.h"

using reptest::Engine;
using reptest::H;
using reptest::MakeMain;
using reptest::Rtf;

namespace {

// Resolves a name and returns its text. FindData yields the address of the field, which for a
// string holds a pointer to the TKaString, hence the double dereference. A missing name and a
// wrong type give different markers, so a failed check tells which it was.
std::string Name(TDataStack& s, const char* name)
{
    unsigned char t = 0;
    void* p = s.FindData(name, t);
    if (!p)
        return "<none>";
    if (t != DT_STRING)
        return "<type>";
    return (*static_cast<TKaString**>(p))->c_str();
}

TEST(ReportDataStack, TheLastPushedAnswers)
{
    auto a = MakeMain(0);
    auto b = MakeMain(0);
    b->SetString("Nazev", "Garáž");
    TDataStack s;
    s.InsertData(a.get());
    s.InsertData(b.get());
    EXPECT_EQ(Name(s, "Nazev"), "Garáž");
    // Purging drops the entries but not the objects, which stay owned by the test's smart
    // pointers.
    s.PurgeDataStack(0);
    EXPECT_EQ(s.Depth(), 0u);
    EXPECT_EQ(Name(s, "Nazev"), "<none>");
}

TEST(ReportDataStack, TrueAndFalseWhenNoObjectKnowsThem)
{
    TDataStack s;
    unsigned char t = 0;
    void* p = s.FindData("true", t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(t, 1);
    EXPECT_TRUE(*static_cast<bool*>(p));
    t = 0;
    p = s.FindData("false", t);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(*static_cast<bool*>(p));
    // The preset value shows that a failed lookup resets the type to 0 rather than leaving it
    // alone.
    t = 7;
    EXPECT_EQ(s.FindData("nic", t), nullptr);
    EXPECT_EQ(t, 0);
}

TEST(ReportDataStack, LoopElementComesBeforeOuterObjectsAndAfterFunctionResults)
{
    auto outer = MakeMain(2);
    auto fromFunc = MakeMain(0);
    fromFunc->SetString("Nazev", "z funkce");
    TDataStack s;
    s.InsertData(outer.get());
    auto* loop = new TDataStackItem();
    loop->Kind = DSI_FOR;
    loop->Loop = std::make_unique<TForItem>();
    loop->Loop->ListName = "Objekty";
    loop->Loop->Variable = "i";
    unsigned char t0 = 0;
    // The iterator starts before its entry is on the stack, so "Objekty" is looked up in the outer
    // object. The first element it returns becomes the data of the loop entry.
    loop->Data = static_cast<TKaDataObject*>(ListForFce(FOR_START, loop->Loop.get(), nullptr, t0, &s));
    loop->Iterator = ListForFce;
    s.Insert(loop);
    EXPECT_EQ(Name(s, "Nazev"), "o1");
    s.InsertData(fromFunc.get());
    EXPECT_EQ(Name(s, "Nazev"), "z funkce");
    // Unwinding for the next pass keeps the loop.
    s.PurgeDataStack(0);
    EXPECT_EQ(s.Depth(), 2u);
    loop->Data = static_cast<TKaDataObject*>(ListForFce(FOR_NEXT, loop->Loop.get(), nullptr, t0, &s));
    EXPECT_EQ(Name(s, "Nazev"), "o2");
    unsigned char t = 0;
    void* idx = s.FindData("i", t);
    ASSERT_NE(idx, nullptr);
    EXPECT_EQ(t, 4);
    // The loop variable counts from 1, so the second pass gives 2.
    EXPECT_EQ(*static_cast<std::uint32_t*>(idx), 2u);
    // The end of the loop removes it; a scope ends an unwinding.
    auto* scope = new TDataStackItem();
    scope->Kind = DSI_IF;
    s.Insert(scope);
    s.InsertData(fromFunc.get());
    // Four entries are on the stack: outer object, loop, scope and function result. This purge
    // takes the top two and stops at the loop, which the next one removes.
    s.PurgeDataStack(4);
    EXPECT_EQ(s.Depth(), 2u);
    s.PurgeDataStack(7);
    EXPECT_EQ(s.Depth(), 1u);
    EXPECT_EQ(Name(s, "Nazev"), "Rodinný dům");
    EXPECT_EQ(s.FindLast(DSI_FOR), nullptr);
}

TEST(ReportDataStack, DefaultIteratorOverMissingOrEmptyLists)
{
    auto o = MakeMain(0);
    TDataStack s;
    s.InsertData(o.get());
    TForItem loop;
    unsigned char t = 0;
    loop.ListName = "Objekty";
    // An empty list, a field that is not a list and an unknown name all end alike, with no element
    // and a count of 0, so the caller needs no separate error case.
    EXPECT_EQ(ListForFce(FOR_START, &loop, nullptr, t, &s), nullptr);
    EXPECT_EQ(loop.Count, 0);
    loop.ListName = "Nazev";  // not a list
    EXPECT_EQ(ListForFce(FOR_START, &loop, nullptr, t, &s), nullptr);
    EXPECT_EQ(loop.Count, 0);
    loop.ListName = "Chybi";
    EXPECT_EQ(ListForFce(FOR_START, &loop, nullptr, t, &s), nullptr);
    EXPECT_EQ(loop.Count, 0);
}

// The callbacks are plain function pointers and cannot capture anything, so their results are
// passed in through these globals.
TKaDataObject* gA = nullptr;
TKaDataObject* gB = nullptr;
TKaDataObject* FA(TDataStack*) { return gA; }
TKaDataObject* FB(TDataStack*) { return gB; }
bool Yes(char*, TDataStack*, char*) { return true; }
void* Iter(TForFceMode, TForItem*, char*, unsigned char&, TDataStack*) { return nullptr; }

TEST(ReportDataStack, RegistriesFindTheFirstOfAName)
{
    TKaReporter r(nullptr);
    int a = 0, b = 0;
    // The addresses of two local ints serve as distinct markers; they are compared and never
    // dereferenced.
    gA = reinterpret_cast<TKaDataObject*>(&a);
    gB = reinterpret_cast<TKaDataObject*>(&b);
    r.InsertFuncFce(FA, "F");
    r.InsertFuncFce(FB, "F");
    r.InsertFuncFce(FB, nullptr);
    ASSERT_NE(r.FindFuncFce("F"), nullptr);
    // FA was registered first, so the later FB under the same name does not replace it.
    EXPECT_EQ(r.FindFuncFce("F")(nullptr), gA);
    EXPECT_EQ(r.FindFuncFce("f"), nullptr);  // names are case-sensitive
    r.InsertIfFce(Yes, "Y");
    EXPECT_EQ(r.FindIfFce("Y"), &Yes);
    EXPECT_EQ(r.FindIfFce("N"), nullptr);
    r.InsertForFce(Iter, "OBJECT");
    EXPECT_EQ(r.FindForFce("OBJECT"), &Iter);
    EXPECT_EQ(r.FindForFce(nullptr), nullptr);
}

// An application iterator: walks "Objekty" backwards and answers "POZICE".
void* Backwards(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack)
{
    // FOR_START stores the list in the loop item and later calls take it from there, so the
    // iterator keeps no state of its own.
    TKaList* list = static_cast<TKaList*>(loop->Collection);
    switch (mode) {
    case FOR_START: {
        unsigned char t = 0;
        void* p = stack->FindData(loop->ListName, t);
        list = p && t == DT_LIST ? *static_cast<TKaList**>(p) : nullptr;
        loop->Collection = list;
        loop->Index = 0;
        loop->Count = list ? list->GetSize() : 0;
        // The check for zero matters: with an empty list, Count - 1 would be -1 and the cast would
        // turn it into index 65535.
        return loop->Count ? KaRepElementData(list->GetItem(static_cast<unsigned short>(loop->Count - 1))) : nullptr;
    }
    case FOR_NEXT:
        ++loop->Index;
        // Index counts the passes and the element is mirrored from it: for three elements the
        // passes 0, 1, 2 read items 2, 1, 0. Index must stay below Count.
        return KaRepElementData(list->GetItem(static_cast<unsigned short>(loop->Count - 1 - loop->Index)));
    case FOR_LOOKUP:
        if (std::string(name) == "POZICE") {
            // The value is kept in the loop item because its address is returned and has to
            // outlive this call. With three elements it runs 3, 2, 1.
            loop->Extra = loop->Count - loop->Index;
            type = DT_INT32;
            return &loop->Extra;
        }
        // Null leaves the name to the rest of the lookup, which is how "Nazev" and "IS_LAST" still
        // resolve inside this loop.
        return nullptr;
    }
    return nullptr;
}

TEST(ReportDataStack, RegisteredIteratorsDriveTheirLoops)
{
    Engine e;
    e.r.InsertForFce(Backwards, "ZPET");
    e.Add("A", Rtf(H("for(o, ZPET, Objekty)") + H("[POZICE]") + "=" + H("[Nazev]") + H("if(IS_LAST)") + "." +
                   H("endif") + H("endfor") + H("for(o, NEZNAMY, Objekty)") + "x" + H("endfor") + "\\par " +
                   H("endtemplate")));
    auto o = MakeMain(3);
    e.r.InsertDataObj(o.get());
    // Reads as 3=o3, 2=o2, 1=o1, with the dot after the last pass alone. The loop with the
    // unregistered iterator prints its body once, not three times.
    EXPECT_EQ(e.Run("A"), "3=o32=o21=o1.x|");
}

}  // namespace

namespace {

// An iterator that never advances: the engine ends its loop all the same.
void* Stuck(TForFceMode mode, TForItem* loop, char*, unsigned char&, TDataStack*)
{
    // Two elements are promised but none is ever returned, and Index is never advanced, so the
    // iterator itself gives the engine no progress towards the end.
    if (mode == FOR_START)
        loop->Count = 2;
    return nullptr;
}

TEST(ReportDataStack, ALoopThatNeverEndsIsStopped)
{
    Engine e;
    e.r.InsertForFce(Stuck, "STUCK");
    e.Add("A", Rtf(H("for(i, STUCK, x)") + H("endfor") + "konec\\par " + H("endtemplate")));
    // The loop body is empty, so the text after it is the whole output; reaching it shows that the
    // loop was left.
    EXPECT_EQ(e.Run("A"), "konec|");
}

}  // namespace
