// The owning list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "platform/vcl/Classes.h"

namespace {

// A numbered item that counts its live instances.
class TListItem : public TKaBasic {
    KA_DECLARE_CLASS()

public:
    // Every constructor adds one and the destructor takes one away, so the difference from a
    // starting value shows whether a list deleted, copied or kept its items.
    static int live;
    int n;
    explicit TListItem(int value = 0) : n(value) { ++live; }
    // Written out because a generated copy constructor would not raise the counter, while the
    // destructor would still lower it.
    TListItem(const TListItem& o) : TKaBasic(o), n(o.n) { ++live; }
    ~TListItem() override { --live; }
    static TKaBasic* Create() { return new TListItem(); }
    static TKaBasic* Copy(const TKaBasic* s) { return new TListItem(*static_cast<const TListItem*>(s)); }
    // The four bytes go out as they lie in memory, which assumes a four-byte int; StreamForm
    // expects the lowest byte first.
    void Write(TStream* s) override { s->WriteBuffer(&n, 4); }
    void Read(TStream* s) override { s->ReadBuffer(&n, 4); }
};
int TListItem::live = 0;

// The cast is unchecked: the item must be a non-null TListItem, so lists holding null or
// data-class objects can't go through here.
int valueAt(const TKaList& l, unsigned short i) { return static_cast<TListItem*>(l.GetItem(i))->n; }

std::vector<int> values(const TKaList& l)
{
    std::vector<int> v;
    for (unsigned short i = 0; i < l.GetSize(); ++i)
        v.push_back(valueAt(l, i));
    return v;
}

// Insert without a position appends, so the list keeps the order of the braces; it also takes over
// the new items.
void fillList(TKaList& l, std::initializer_list<int> ns)
{
    for (int n : ns)
        l.Insert(new TListItem(n));
}

DataItem listElemItems[] = {{"N", DT_DWORD, 0, 0, 0, 1, nullptr}, {nullptr}};
TKaDataClass DC_L_ELEM("DC_L_ELEM", 0, listElemItems);

}  // namespace

// The registered name is what a stream carries in front of each item, so changing it changes the
// bytes StreamForm expects.
KA_REGISTER_CLASS(TListItem, "TListItem", "TKaBasic", TListItem::Create, TListItem::Copy)

TEST(KaList, InsertPositions)
{
    TKaList l;
    fillList(l, {1, 2, 3});
    // Any position at or past the count means the end: with three items, 0xFFFF makes this the
    // fourth.
    l.Insert(new TListItem(4), 0xFFFF);
    l.Insert(new TListItem(5), 4);    // equal to the count
    l.Insert(new TListItem(6), 100);  // above the count
    EXPECT_EQ(values(l), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    auto* first = new TListItem(0);
    // Inserting at the front shifts the ownership flags along with the items, so the reference
    // mark sits at 0 and the former first item, now at 1, is still owned.
    l.InsertRef(first, 0);
    EXPECT_EQ(l.GetItem(0), first);
    EXPECT_TRUE(l.IsReference(0));
    EXPECT_FALSE(l.IsReference(1));
    // Extract hands the item out without deleting it, so the test has to delete it.
    l.Extract(first);
    delete first;
    // The new item must get its own flag, not inherit the reference mark that stood at this
    // position before.
    l.Insert(new TListItem(9), 0);
    EXPECT_EQ(valueAt(l, 0), 9);
    EXPECT_FALSE(l.IsReference(0));
}

TEST(KaList, InsertAfterAndBefore)
{
    TKaList l;
    fillList(l, {1, 2, 3});
    TKaBasic* two = l.GetItem(1);
    l.InsertAfter(new TListItem(20), two);
    // The anchor is found by pointer, not by index: 1, 2, 3 becomes 1, 2, 20, 3 and then 1, 15, 2,
    // 20, 3.
    l.InsertBefore(new TListItem(15), two);
    TListItem stranger;
    l.InsertAfter(new TListItem(99), &stranger);  // not in the list: appended
    l.InsertBefore(new TListItem(98), &stranger);
    EXPECT_EQ(values(l), (std::vector<int>{1, 15, 2, 20, 3, 99, 98}));
    TListItem ref(7);
    l.InsertRefAfter(&ref, two);
    EXPECT_TRUE(l.IsReference(3));
    // ref lives on the stack, so a list that deleted it here would free memory that was never
    // allocated with new.
    EXPECT_TRUE(l.Remove(&ref));  // a reference is taken out, not deleted
    EXPECT_EQ(ref.n, 7);
}

TEST(KaList, RemoveExtractAndClear)
{
    // The checks compare with this starting value, because the counter is shared by all tests in
    // the program.
    const int before = TListItem::live;
    TKaList l;
    fillList(l, {1, 2, 3});
    TListItem stranger;
    EXPECT_FALSE(l.Remove(&stranger));
    // Three items in the list plus stranger make four; the failed Remove must not delete stranger.
    EXPECT_EQ(TListItem::live, before + 4);
    EXPECT_TRUE(l.Remove(l.GetItem(0)));
    EXPECT_EQ(TListItem::live, before + 3);
    // The cast picks the overload that takes an index; a bare 0 could equally be a null pointer,
    // and the call would be ambiguous.
    TKaBasic* taken = l.Extract(static_cast<unsigned short>(0));
    EXPECT_EQ(static_cast<TListItem*>(taken)->n, 2);
    // Extracting an item that is not in the list simply gives the same pointer back.
    EXPECT_EQ(l.Extract(&stranger), &stranger);
    EXPECT_THROW(l.Extract(static_cast<unsigned short>(5)), EListError);
    EXPECT_THROW(l.GetItem(1), EListError);
    l.Insert(taken);
    l.Insert(nullptr);  // null items are allowed and skipped when deleting
    // The pointers are saved before Clear(false), which forgets the items without deleting them;
    // the loop below then frees them.
    std::vector<TKaBasic*> kept = {l.GetItem(0), l.GetItem(1)};
    l.Clear(false);
    EXPECT_EQ(l.GetSize(), 0);
    EXPECT_EQ(TListItem::live, before + 3);  // nothing deleted
    for (TKaBasic* k : kept)
        delete k;
    fillList(l, {4, 5});
    l.Insert(nullptr);
    // Clear(true) deletes 4 and 5 and passes over the null, so only stranger is still counted.
    l.Clear(true);
    EXPECT_EQ(TListItem::live, before + 1);
}

TEST(KaList, CopyAssignAndMove)
{
    TKaList a;
    fillList(a, {1, 2});
    TListItem ref(3);
    a.InsertRef(&ref);
    // Owned items are cloned, while a reference is copied as the same pointer and keeps its mark;
    // otherwise the copy would come to own ref.
    TKaList copy(a);
    ASSERT_EQ(copy.GetSize(), 3);
    EXPECT_NE(copy.GetItem(0), a.GetItem(0));
    EXPECT_EQ(valueAt(copy, 1), 2);
    EXPECT_TRUE(copy.IsReference(2));
    EXPECT_EQ(copy.GetItem(2), &ref);

    TKaList refs;
    // AssignRef marks every item as a reference, even those that a owns, so refs never deletes
    // them.
    refs.AssignRef(&a);
    EXPECT_EQ(refs.GetSize(), 3);
    EXPECT_TRUE(refs.IsReference(0));
    refs.AssignRef(nullptr);
    EXPECT_EQ(refs.GetSize(), 0);

    TKaList target;
    fillList(target, {9});
    // With false the old item 9 stays in front and the three moved items follow. The reference
    // mark travels from index 2 to index 3.
    EXPECT_EQ(target.ExtractFrom(&copy, false), 3);
    EXPECT_EQ(copy.GetSize(), 0);
    EXPECT_EQ(values(target).front(), 9);
    EXPECT_TRUE(target.IsReference(3));
    // With true the target is emptied first, which happens even when there is no source list.
    EXPECT_EQ(target.ExtractFrom(nullptr, true), 0);
    EXPECT_EQ(target.GetSize(), 0);

    // Assign copies data-class objects.
    TKaList objs;
    auto* o = new TKaDataClassObject(&DC_L_ELEM);
    o->SetDword("N", 42);
    objs.Insert(o);
    TKaList assigned;
    fillList(assigned, {1});
    assigned.Assign(&objs);
    ASSERT_EQ(assigned.GetSize(), 1);
    EXPECT_NE(assigned.GetItem(0), o);
    EXPECT_EQ(static_cast<TKaDataClassObject*>(assigned.GetItem(0))->GetDword("N"), 42u);
    assigned.Assign(nullptr);
    EXPECT_EQ(assigned.GetSize(), 0);
}

TEST(KaList, SortOrdersAndCarriesFlags)
{
    TKaList l;
    fillList(l, {5, 3, 9, 1, 7, 3, 8, 2});
    TListItem ref(4);
    // The list is now 5, 3, 4, 9, 1, 7, 3, 8, 2. After sorting, 4 stands at index 4, and its mark
    // must have moved there from index 2, or the list would treat a stack object as its own.
    l.InsertRef(&ref, 2);
    l.Sort([](TKaBasic* a, TKaBasic* b) { return static_cast<TListItem*>(a)->n < static_cast<TListItem*>(b)->n; });
    EXPECT_EQ(values(l), (std::vector<int>{1, 2, 3, 3, 4, 5, 7, 8, 9}));
    EXPECT_TRUE(l.IsReference(4));
    l.Remove(&ref);

    // A list of one item never calls the comparison.
    TKaList one;
    fillList(one, {1});
    one.Sort([](TKaBasic*, TKaBasic*) -> bool {
        ADD_FAILURE();
        return false;
    });
    // A comparison that is no order cannot make the sort run off the list.
    l.Sort([](TKaBasic*, TKaBasic*) { return true; });
    // Only the count is checked, since the order means nothing with such a comparison; eight items
    // are left after ref was removed.
    EXPECT_EQ(l.GetSize(), 8);
}

TEST(KaList, Positions)
{
    TKaList empty;
    TKaListPos p = empty.GetPtr(0);
    EXPECT_TRUE(p.IsEnd());
    TKaList l;
    fillList(l, {1, 2});
    // Kept as a copy: GetPtr returns a reference to a shared record, so a reference held here
    // would be the same object the next call hands out.
    TKaListPos q = l.GetPtr(0);
    EXPECT_EQ(static_cast<TListItem*>(q.GetItem())->n, 1);
    ++q;
    EXPECT_EQ(static_cast<TListItem*>(q.GetItem())->n, 2);
    ++q;
    EXPECT_TRUE(q.IsEnd());
    // Stepping on at the end does nothing: the index stays at 2, the count, instead of reaching 3.
    ++q;
    EXPECT_EQ(q.Index, 2);
    // One shared record.
    EXPECT_EQ(&l.GetPtr(1), &empty.GetPtr(0));
}

TEST(KaList, StreamForm)
{
    TKaList empty;
    TMemoryStream ms;
    empty.Write(&ms);
    // Two bytes of version and two of count, both zero here.
    EXPECT_EQ(ms.Size(), 4);
    EXPECT_EQ(std::vector<char>(ms.Bytes()), std::vector<char>(4, 0));

    TKaList l;
    fillList(l, {0x11223344});
    TListItem ref(5);
    l.InsertRef(&ref);
    TMemoryStream s;
    l.Write(&s);
    // Version 0 and count 2 come first, then for each item the name length 9, the name and the
    // four-byte value. Nothing in the bytes tells the reference from the owned item.
    const std::vector<char> expected = {0, 0, 2, 0, 9, 0, 0, 0, 'T', 'L', 'i', 's', 't', 'I', 't', 'e', 'm', 0x44, 0x33,
                                        0x22, 0x11, 9, 0, 0, 0, 'T', 'L', 'i', 's', 't', 'I', 't', 'e', 'm', 5, 0, 0, 0};
    EXPECT_EQ(s.Bytes(), expected);
    s.SetPosition(0);
    TKaList back;
    back.Read(&s);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(valueAt(back, 0), 0x11223344);
    EXPECT_FALSE(back.IsReference(1));  // every item read back is owned
    l.Remove(&ref);
}

TEST(KaList, ReadReplacesTheItems)
{
    const int before = TListItem::live;
    TKaList l;
    fillList(l, {1});
    TMemoryStream s;
    l.Write(&s);
    s.SetPosition(0);
    TKaList target;
    fillList(target, {7, 8});
    target.Read(&s);
    EXPECT_EQ(values(target), (std::vector<int>{1}));
    // One item in l and one in target remain, so the old 7 and 8 were deleted and not just
    // dropped.
    EXPECT_EQ(TListItem::live, before + 2);
}

TEST(KaList, NewerVersionIsRefusedAfterTwoBytes)
{
    TMemoryStream s;
    // Version 1, count 1, then four zero bytes that must stay unread.
    const unsigned char bytes[] = {1, 0, 1, 0, 0, 0, 0, 0};
    s.Write(bytes, 8);
    s.SetPosition(0);
    TKaList l;
    fillList(l, {3});
    try {
        l.Read(&s);
        FAIL();
    } catch (const EKaException& e) {
        EXPECT_STREQ(e.Message.c_str(), "chybná verze třídy TKaList");
    }
    // The version is checked before the count is read and before the old items are touched, so the
    // refusal leaves the list as it was.
    EXPECT_EQ(s.Position(), 2);
    EXPECT_EQ(values(l), (std::vector<int>{3}));
}

TEST(KaList, ClasslessReadKeepsStoredLayouts)
{
    TKaList l;
    auto* o = new TKaDataClassObject(&DC_L_ELEM);
    o->SetDword("N", 6);
    l.Insert(o);
    l.Insert(new TListItem(2));
    TMemoryStream s;
    l.Write(&s);
    s.SetPosition(0);
    TKaList back;
    // With true the data object gets a nameless class built from the layout in the stream, yet "N"
    // can still be looked up in it. TListItem is read as usual.
    back.Read(&s, true);
    ASSERT_EQ(back.GetSize(), 2);
    auto* d = dynamic_cast<TKaDataClassObject*>(back.GetItem(0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetDataClass()->GetName(), nullptr);
    EXPECT_EQ(d->GetDword("N"), 6u);
    EXPECT_EQ(valueAt(back, 1), 2);
    EXPECT_EQ(s.Position(), s.Size());
}

TEST(KaList, DamagedStreamsRaiseTheReadError)
{
    // Each row breaks off or goes wrong one step later in the reading, up to names and counts. In
    // the last row the length 10 covers three zeros, so comparing it as a C string would wrongly
    // accept it as "TKaList".
    const std::vector<std::vector<unsigned char>> cases = {
        {0, 0},                                  // no count
        {0, 0, 1, 0},                            // no item
        {0, 0, 1, 0, 3, 0, 0, 0, 'T', 'x'},      // short name
        {0, 0, 1, 0, 4, 0, 0, 0, 'T', 'x', 'y', 'z'},  // unknown class
        {0, 0, 1, 0, 9, 0, 0, 0, 'T', 'L', 'i', 's', 't', 'I', 't', 'e', 'm', 1},  // short body
        {0, 0, 0xFF, 0xFF, 0, 0, 0, 0},          // absurd count
        {0, 0, 1, 0, 10, 0, 0, 0, 'T', 'K', 'a', 'L', 'i', 's', 't', 0, 0, 0},  // a name with NULs after "TKaList"
    };
    for (const auto& c : cases) {
        TMemoryStream s;
        s.Write(c.data(), static_cast<int>(c.size()));
        s.SetPosition(0);
        TKaList l;
        EXPECT_THROW(l.Read(&s), EReadError) << c.size();
    }
}
