// The selection field: menus of choice tables (groups, overflow, columns,
// images), picking with its events and undo, unknown values, code books,
// keys, painting and the grid editor's click.
#include "ControlsFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "Kalix/controls/KaSelection.h"
#include "FakeCodeBookProvider.h"
#include "support/ScopedHook.h"

namespace {

// One item for each integer width the field can store, and a code book item whose value is text.
// The null name closes the list.
DataItem selItems[] = {
    {"Druh", DT_BYTE, 0, 0, 0, 1, nullptr},     {"Pocet", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Kod", DT_DWORD, 0, 0, 0, 1, nullptr},     {"Maly", DT_INT8, 0, 0, 0, 1, nullptr},
    {"Stredni", DT_INT16, 0, 0, 0, 1, nullptr}, {"Velky", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Kniha", DT_BOOK_CODE, 0, 0, 0, 1, nullptr}, {nullptr},
};
TKaDataClass DC_SEL_TEST("DC_SEL_TEST", 0, selItems);

// The choices of a small table: keys need not be contiguous or ordered.
SelItem selectionKinds[] = {
    {10, "Rodinný dům", "RD", 0xFFFF},
    {3, "Chata", nullptr, 0xFFFF},
    {77, "Garáž", nullptr, 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Groups: a header with a short text, a nested group, an empty group.
SelItem grouped[] = {
    {1, "Bez skupiny", nullptr, 0xFFFF},
    {SEL_GROUP, "Stavby", nullptr, 0xFFFF},
    {2, "Dům", "D", 0xFFFF},
    {SEL_GROUP, "Vedlejší", "Vedl.", 0xFFFF},
    {3, "Kůlna", nullptr, 0xFFFF},
    {SEL_GROUP_END, nullptr, nullptr, 0xFFFF},
    {SEL_GROUP_END, nullptr, nullptr, 0xFFFF},
    {SEL_GROUP, "Prázdná", nullptr, 0xFFFF},
    {SEL_GROUP_END, nullptr, nullptr, 0xFFFF},
    {4, "Pozemek", nullptr, 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Holds nothing but the end mark. This differs from having no table at all, where the field asks
// for one through OnSetParams.
SelItem emptyTable[] = {{SEL_END, nullptr, nullptr, 0xFFFF}};

// Builds a table of n entries with keys from 100, so a key is not mistaken for a position:
// position 29 has key 129. The entries point into texts, which the caller must keep alive and
// unchanged as long as the table is used.
std::vector<SelItem> Flat(int n, std::vector<std::string>& texts)
{
    texts.clear();
    // All strings are added before the first c_str is taken. Growing the vector in between would
    // move the strings and leave earlier entries pointing at freed or moved text.
    for (int i = 0; i < n; ++i) texts.push_back("Položka " + std::to_string(i));
    std::vector<SelItem> t;
    for (int i = 0; i < n; ++i) t.push_back(SelItem{static_cast<std::uint32_t>(100 + i), texts[i].c_str(), nullptr, 0xFFFF});
    t.push_back(SelItem{SEL_END, nullptr, nullptr, 0xFFFF});
    return t;
}

// Fixture for a selection field bound to one data object. The popup is replaced by a function that
// records where and how often a menu opened and lets the test's choose function answer in place of
// the user.
class SelectionTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // overflow after 29 entries (L = 30)
        maxMenuItems = vestora_test::ScopedHook(TKaSelection::MaxMenuItems, TKaSelection::SetMaxMenuItems, 38);
        // Without this replacement Launch would wait in a real menu for a user. A null result
        // means that the menu was left without choosing, which is also the outcome when choose is
        // not set.
        trackerHook = vestora_test::ScopedHook(SetPopupTracker, [this](TPopupMenu* m, int x, int y) -> TMenuItem* {
            ++popups;
            popupAt = TPoint(x, y);
            lastMenu = m;
            return choose ? choose(m) : nullptr;
        });
        data = std::make_unique<TKaDataClassObject>(&DC_SEL_TEST);
        form = NewForm();
        TKaForm::SetDataObjects(form, data.get(), nullptr);
    }
    // Places a field and binds it. The table may be null, for tests that supply it later or look
    // at a field without one.
    TKaSelection* NewField(const char* reference, TKaSelection::eSelectionIntType type, SelItem* table)
    {
        auto* s = Place<TKaSelection>(form, form, 10, 10, 120, 20);
        s->IntType = type;
        s->SetParams(table);
        s->SetReference(reference);
        return s;
    }
    // The item with this caption at the top of the menu (or in a submenu).
    static TMenuItem* Find(TMenuItem* parent, const AnsiString& caption)
    {
        // Searches depth first and tests each entry before its submenu. With equal captions the
        // first one met wins, such as the overflow entry of the outermost level.
        for (int i = 0; i < parent->Count(); ++i) {
            TMenuItem* it = parent->Items(i);
            if (it->Caption == caption) return it;
            if (TMenuItem* inner = Find(it, caption)) return inner;
        }
        return nullptr;
    }
    void ChooseCaption(const AnsiString& caption)
    {
        // The caption is captured by value and looked up when the menu opens, because the entries
        // do not exist before Launch builds them. The choice stays in force for later launches
        // until it is replaced.
        choose = [caption](TPopupMenu* m) { return Find(m->Items(), caption); };
    }

    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
    vestora_test::ScopedHook maxMenuItems;
    vestora_test::ScopedHook trackerHook;
    // Stands in for the user: gets the opened menu and returns the entry to pick.
    std::function<TMenuItem*(TPopupMenu*)> choose;
    int popups = 0;
    TPoint popupAt;
    TPopupMenu* lastMenu = nullptr;
};

TEST_F(SelectionTest, LongMenusContinueInFurtherSubmenus)
{
    std::vector<std::string> texts;
    std::vector<SelItem> table = Flat(100, texts);
    TKaSelection* s = NewField("Kod", TKaSelection::itDWord, table.data());
    s->Launch();
    TMenuItem* level = s->Menu()->Items();
    std::vector<int> sizes;
    int total = 0;
    // Follows the overflow entry, found as the last one of a level, down to the level that has
    // none. That entry is left out of the counts because it stands for no row of the table.
    for (;;) {
        int n = level->Count();
        TMenuItem* last = level->Items(n - 1);
        if (last->Caption != "Další...") {
            sizes.push_back(n);
            total += n;
            break;
        }
        sizes.push_back(n - 1);
        total += n - 1;
        level = last;
    }
    // 29 + 29 + 29 + 13 = 100: full levels of 29 entries and the rest in the last one.
    EXPECT_EQ(sizes, (std::vector<int>{29, 29, 29, 13}));
    EXPECT_EQ(total, 100);
    // Every ordinary entry's command id is its index in the table.
    TMenuItem* second = s->Menu()->Items()->Items(29);
    EXPECT_EQ(second->Items(0)->Caption, "Položka 29");
    // The tag is the table position 29, not the key 129; a pick finds its key through the
    // position.
    EXPECT_EQ(second->Items(0)->Tag, 29);
}

TEST_F(SelectionTest, ScreensTooSmallForTheSplitGiveOneLevel)
{
    std::vector<std::string> texts;
    std::vector<SelItem> table = Flat(40, texts);
    // With L = 1 a level would hold nothing but the overflow entry and the splitting would never
    // move forward, so such values must give one flat menu. With L = 2 every full level holds one
    // entry and the overflow entry.
    for (int max : {0, 1, 2, 3}) {
        SCOPED_TRACE(max);
        TKaSelection::SetMaxMenuItems(max);  // L = 0, 0, 1, 2: 0 and 1 split nothing
        TKaSelection* s = NewField("Kod", TKaSelection::itDWord, table.data());
        s->Launch();
        TMenuItem* top = s->Menu()->Items();
        int entries = 0;
        for (TMenuItem* level = top;;) {
            int n = level->Count();
            TMenuItem* last = level->Items(n - 1);
            // An overflow entry is subtracted here as well, so 40 means that no row was lost or
            // shown twice, however deep the nesting went.
            entries += last->Caption == "Další..." ? n - 1 : n;
            if (last->Caption != "Další...") break;
            level = last;
        }
        EXPECT_EQ(entries, 40);
        if (max < 3) {
            EXPECT_EQ(top->Count(), 40);
        }
        // The next round creates a new field in the same place, so this one is removed rather than
        // left to the form.
        delete s;
    }
}

TEST_F(SelectionTest, GroupsAreSubmenusAndNeverTheOverflowEntry)
{
    // The smallest limit that still splits puts the overflow at the second position, which is
    // where the first group header of this table falls.
    TKaSelection::SetMaxMenuItems(3);  // L = 2: every second position overflows
    TKaSelection* s = NewField("Druh", TKaSelection::itByte, grouped);
    s->Launch();
    TMenuItem* top = s->Menu()->Items();
    ASSERT_GE(top->Count(), 2);
    EXPECT_EQ(top->Items(0)->Caption, "Bez skupiny");
    // The header at the overflow position stays a header.
    EXPECT_EQ(top->Items(1)->Caption, "Stavby");
    TMenuItem* stavby = top->Items(1);
    // Menu entries use the long text: the table also gives "D" for this entry and "Vedl." for the
    // next one, and neither may appear here.
    EXPECT_EQ(stavby->Items(0)->Caption, "Dům");
    EXPECT_EQ(stavby->Items(1)->Caption, "Vedlejší");
    EXPECT_EQ(stavby->Items(1)->Items(0)->Caption, "Kůlna");
    // Looked up in depth, because with this limit the later entries are pushed into overflow
    // submenus.
    TMenuItem* empty = Find(top, "Prázdná");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_NE(Find(top, "Pozemek"), nullptr);
    // Group marks count as positions as well: Pozemek is the tenth row of the table, so its tag is
    // 9, although it is only the fourth entry that can be picked.
    EXPECT_EQ(Find(top, "Pozemek")->Tag, 9);
}

TEST_F(SelectionTest, MenuBreaksStartColumnsAtMultiplesOfTheCount)
{
    std::vector<std::string> texts;
    std::vector<SelItem> table = Flat(45, texts);
    TKaSelection* s = NewField("Kod", TKaSelection::itDWord, table.data());
    // Columns take the place of the overflow here. The 45 entries exceed the 29 that a split level
    // holds, yet they stay on one level.
    s->MenuBreakCount = 20;
    s->Launch();
    TMenuItem* top = s->Menu()->Items();
    ASSERT_EQ(top->Count(), 45);  // no overflow
    std::vector<int> starts;
    for (int i = 0; i < top->Count(); ++i)
        if (s->StartsColumn(top->Items(i))) starts.push_back(i);
    // Position 0 is a multiple of 20 too, but the first column needs no break.
    EXPECT_EQ(starts, (std::vector<int>{20, 40}));
}

TEST_F(SelectionTest, PickingWritesTheKeyWithOneUndoItemAndNotifies)
{
    data->SetByte("Druh", 10);
    TKaSelection* s = NewField("Druh", TKaSelection::itByte, selectionKinds);
    std::vector<std::pair<std::int32_t, bool>> announced;
    std::vector<DWORD> changes;
    s->OnChangeData = [&](TObject*, std::int32_t v, bool loaded) { announced.emplace_back(v, loaded); };
    s->OnChange = [&](TObject*, DWORD key) { changes.push_back(key); };
    VclTest::ShowAndActivate(form);
    s->GetData();
    EXPECT_EQ(s->Text(), "RD");  // the short text shows in the field
    bool trackingSeen = false;
    // This function runs inside the tracking, which is the one moment when the flags can be seen
    // set. They are checked again after the click, when both must be cleared.
    choose = [&](TPopupMenu* m) {
        // While the menu is tracked the configuration says so.
        trackingSeen = Globals->MenuTracking && s->MenuOpen();
        return Find(m->Items(), "Garáž");
    };
    // Focus is given before the click so that the click acts on a field that is already active.
    s->SetFocus();
    VclTest::Click(s, 5, 5);
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(trackingSeen);
    EXPECT_FALSE(Globals->MenuTracking);
    EXPECT_FALSE(s->MenuOpen());
    EXPECT_EQ(data->GetByte("Druh"), 77);
    EXPECT_EQ(s->Text(), "Garáž");
    // OnChange receives the key and OnChangeData the value with its loaded flag. Each ran once, so
    // the GetData above raised neither of them.
    EXPECT_EQ(changes, (std::vector<DWORD>{77}));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_pair(std::int32_t(77), false));
    // The menu opened right below the field.
    EXPECT_EQ(popupAt, form->ClientToScreen(TPoint(s->Left(), s->Top() + s->Height())));
    // One edit, one undo item holding the value before it.
    ASSERT_EQ(stack->UndoList().size(), 1u);
    EXPECT_EQ(stack->UndoList()[0].Kind, uikValue);
    // The undo item keeps the value as a 32-bit integer although the data item is a Byte.
    EXPECT_EQ(*stack->UndoList()[0].ValueAs<std::int32_t>(), 10);
    EXPECT_STREQ(stack->UndoList()[0].Description, "Změna hodnoty políčka pro výběr z alternativ");
    // Undo alone refreshes the item and the text; the field is not asked to load again.
    stack->Undo();
    EXPECT_EQ(data->GetByte("Druh"), 10);
    EXPECT_EQ(s->Text(), "RD");
    EXPECT_EQ(stack->GroupControl(), nullptr);
}

TEST_F(SelectionTest, PickingTheCurrentEntryAgainWritesOnlyWithAlwaysChange)
{
    data->SetByte("Druh", 3);
    TKaSelection* s = NewField("Druh", TKaSelection::itByte, selectionKinds);
    int announced = 0;
    s->OnChangeData = [&](TObject*, std::int32_t, bool) { ++announced; };
    VclTest::ShowAndActivate(form);
    s->GetData();
    // The choice stays set for both launches, so the two picks differ in nothing but AlwaysChange.
    ChooseCaption("Chata");
    s->Launch();
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(stack->UndoList().empty());
    s->AlwaysChange = true;
    s->Launch();
    // The stored key is 3 before and after. The forced write shows only in the notification.
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(data->GetByte("Druh"), 3);
}

TEST_F(SelectionTest, ARefusedChangeLeavesItemAndTextAlone)
{
    data->SetByte("Druh", 3);
    TKaSelection* s = NewField("Druh", TKaSelection::itByte, selectionKinds);
    int changes = 0;
    s->OnChange = [&](TObject*, DWORD) { ++changes; };
    // The handler is asked with the new key before anything is written, and refuses 77 alone.
    s->OnCanChange = [](TObject*, std::int32_t v, bool& can) { can = v != 77; };
    VclTest::ShowAndActivate(form);
    s->GetData();
    ChooseCaption("Garáž");
    s->Launch();
    EXPECT_EQ(data->GetByte("Druh"), 3);
    EXPECT_EQ(s->Text(), "Chata");
    EXPECT_EQ(changes, 0);
    // The same field with the same handler accepts the next pick, so a refusal leaves nothing
    // behind that would block later changes.
    ChooseCaption("Rodinný dům");
    s->Launch();
    EXPECT_EQ(data->GetByte("Druh"), 10);
    EXPECT_EQ(changes, 1);
}

TEST_F(SelectionTest, ShowingKeepsAStoredKeyTheTableDoesNotHoldUntilTheUserChooses)
{
    // Each row is one way in which the stored key can be missing: not in the table with the reset
    // on or off, a table without entries, and no table.
    struct TCase {
        const char* name;
        SelItem* table;
        bool reset;
    } cases[] = {
        {"unknown, reset on", selectionKinds, true},
        {"unknown, reset off", selectionKinds, false},
        {"empty table", emptyTable, true},
        {"no table supplied", nullptr, true},
    };
    // Static, so that the hook's lambda can count without capturing anything. It is zeroed for
    // each row below.
    static int dataChanged = 0;
    vestora_test::ScopedHook onControlDataChanged(Globals->OnControlDataChanged, [](TWinControl*) { ++dataChanged; });
    VclTest::ShowAndActivate(form);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the tables holds 151, so the field has no text for it in any row.
        data->SetDword("Kod", 151);
        TKaSelection* s = NewField("Kod", TKaSelection::itDWord, c.table);
        int asked = 0, changes = 0;
        s->OnSetParams = [&](TObject*) { ++asked; };
        // Only announcements not caused by loading are counted, since the test is about changes.
        s->OnChangeData = [&](TObject*, std::int32_t, bool fromLoaded) { changes += fromLoaded ? 0 : 1; };
        s->ResetData4Unknown = c.reset;
        dataChanged = 0;
        // Shown, refreshed and painted: nothing is written.
        s->GetData();
        s->Show();
        s->Repaint();
        // Painting arrives as a message, so the queue is emptied before the checks; otherwise a
        // write made while painting would go unnoticed.
        VclTest::ProcessMessages();
        s->GetData();
        EXPECT_EQ(s->Text(), "Neuvedeno");
        EXPECT_EQ(data->GetDword("Kod"), 151u);
        // The text says "Neuvedeno", but the field still knows the real value, so it can be kept.
        EXPECT_EQ(s->CurrentValue(), 151);
        EXPECT_EQ(dataChanged, 0);
        EXPECT_EQ(changes, 0);
        if (!c.table) {
            // The handler counts the requests without supplying a table, so the field may ask
            // again at each load; hence at least one and not exactly one.
            EXPECT_GE(asked, 1);
        }
        // The user's choice is written and announced.
        if (c.table == selectionKinds) {
            ChooseCaption("Chata");
            s->Launch();
            EXPECT_EQ(data->GetDword("Kod"), 3u);
            EXPECT_EQ(s->Text(), "Chata");
            EXPECT_EQ(dataChanged, 1);
            EXPECT_EQ(changes, 1);
            // Otherwise the next row would start with a choice left over from this one.
            choose = nullptr;
        }
        // The handlers refer to counters local to this round, so the field must not outlive them.
        delete s;
    }
    onControlDataChanged.Restore();
}

// Loading keeps an unknown value, but writing one replaces it with a value reserved for the type:
// the largest one for the unsigned types and the smallest one for the signed types.
TEST_F(SelectionTest, TheSentinelOfEachTypeReplacesAnUnknownValueWritten)
{
    struct TCase {
        const char* path;
        TKaSelection::eSelectionIntType type;
        // Returned as 64 bits, so that both 0xFFFF and INT32_MIN compare without wrapping.
        std::function<std::int64_t()> read;
        std::int64_t sentinel;
    } cases[] = {
        {"Druh", TKaSelection::itByte, [&] { return data->GetByte("Druh"); }, 255},
        {"Pocet", TKaSelection::itWord, [&] { return data->GetWord("Pocet"); }, 0xFFFF},
        {"Maly", TKaSelection::itInt8, [&] { return data->GetInt8("Maly"); }, -128},
        {"Stredni", TKaSelection::itInt16, [&] { return data->GetInt16("Stredni"); }, -32768},
        {"Velky", TKaSelection::itInt32, [&] { return data->GetInt32("Velky"); }, INT32_MIN},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        data->SetByte("Druh", 5);
        data->SetWord("Pocet", 5);
        data->SetInt8("Maly", 5);
        data->SetInt16("Stredni", 5);
        data->SetInt32("Velky", 5);
        TKaSelection* s = NewField(c.path, c.type, selectionKinds);
        s->GetData();
        // 5 is not in the table either. Loading leaves it alone, which separates the reading path
        // from the writing one checked next.
        EXPECT_EQ(c.read(), 5) << "read";
        std::int32_t unknown = 6;
        // SetData answers true although the stored value is the sentinel and not the 6 that was
        // passed in.
        EXPECT_TRUE(s->SetData(&unknown, sopWrite));
        EXPECT_EQ(c.read(), c.sentinel) << "written";
        delete s;
    }
}

TEST_F(SelectionTest, FullTextPrefixesTheGroupHeaders)
{
    TKaSelection* s = NewField("Druh", TKaSelection::itByte, grouped);
    TKaString text;
    EXPECT_TRUE(s->CreateText(&text, 3));
    EXPECT_EQ(text, "Kůlna");
    EXPECT_TRUE(s->CreateText(&text, 2));
    // Without the full text an entry shows its short text if it has one: "D" for key 2, while key
    // 3 has none and shows the long one.
    EXPECT_EQ(text, "D");
    s->EnableFullText = true;
    EXPECT_TRUE(s->CreateText(&text, 3));
    // Headers also prefer their short text: Stavby has none and appears in full, Vedlejší appears
    // as "Vedl.".
    EXPECT_EQ(text, "Stavby - Vedl. - Kůlna");
    EXPECT_TRUE(s->CreateText(&text, 4));
    // Both groups are closed before this entry, so their end marks must take the prefixes away
    // again.
    EXPECT_EQ(text, "Pozemek");
    // The result tells whether the key was found. The text is filled in either way, so a caller
    // can show it without testing the result.
    EXPECT_FALSE(s->CreateText(&text, 99));
    EXPECT_EQ(text, "Neuvedeno");
    // An empty table answers true with "Neuvedeno".
    s->SetParams(emptyTable);
    EXPECT_TRUE(s->CreateText(&text, 1));
    EXPECT_EQ(text, "Neuvedeno");
}

TEST_F(SelectionTest, SetFirstKeepsAKnownValueAndIgnoresAnEmptyTable)
{
    data->SetByte("Druh", 77);
    TKaSelection* s = NewField("Druh", TKaSelection::itByte, grouped);
    // Comes from the table, not from the item, which holds 77 at this moment.
    EXPECT_EQ(s->GetFirstId(), 1);
    s->SetParams(selectionKinds);
    // With true, a stored key that the table knows is kept: 77 is the third entry. With false, the
    // first key, 10, is written regardless.
    s->SetFirst(true);
    EXPECT_EQ(data->GetByte("Druh"), 77);
    s->SetFirst(false);
    EXPECT_EQ(data->GetByte("Druh"), 10);
    // The end of an empty table is no value to store.
    s->SetParams(emptyTable);
    s->SetFirst(false);
    // The table's only row is the end mark, whose key must not reach the item, so the 10 from
    // before stays.
    EXPECT_EQ(data->GetByte("Druh"), 10);
}

TEST_F(SelectionTest, CodeBookFieldsStoreTheCodeTextAndKeepUnknownCodes)
{
    // The provider is not passed to the field. Its mere existence makes the lookups work; the next
    // test shows that without one nothing is found.
    TFakeCodeBookProvider provider;
    BookCodeItem book[] = {{"01", "vlastní"}, {"02", "nájem"}, {"CP", "číslo popisné"}, {nullptr, nullptr}};
    data->SetBookCode("Kniha", "XX");
    TKaSelection* s = NewField("Kniha", TKaSelection::itBookCode, nullptr);
    int supplied = 0;
    // The field gets its table on demand at the first load, and a single request is expected.
    s->OnSetParams = [&](TObject* sender) {
        ++supplied;
        static_cast<TKaSelection*>(sender)->SetSpecParams(book);
    };
    std::vector<std::int32_t> announced;
    s->OnChangeData = [&](TObject*, std::int32_t v, bool) { announced.push_back(v); };
    s->GetData();
    EXPECT_EQ(supplied, 1);
    EXPECT_EQ(s->Text(), "Neuvedeno");
    // For a code book the value is a position in the table. XX has none, so it is -1, while the
    // item keeps its text.
    EXPECT_EQ(s->CurrentValue(), -1);
    EXPECT_EQ(data->GetBookCode("Kniha"), "XX");
    // The menu lists the names; the pick stores the code text.
    ChooseCaption("číslo popisné");
    VclTest::ShowAndActivate(form);
    s->Launch();
    TMenuItem* top = lastMenu->Items();
    ASSERT_EQ(top->Count(), 3);
    EXPECT_EQ(top->Items(1)->Caption, "nájem");
    EXPECT_EQ(data->GetBookCode("Kniha"), "CP");
    EXPECT_EQ(s->Text(), "číslo popisné");
    // CP is the third row, so position 2 is announced while the item receives the text "CP".
    EXPECT_EQ(announced, (std::vector<std::int32_t>{2}));
    s->GetData();
    EXPECT_EQ(s->CurrentValue(), 2);
    // An index outside the table writes nothing.
    std::int32_t outside = 7;
    s->SetData(&outside, sopWrite);
    EXPECT_EQ(data->GetBookCode("Kniha"), "CP");
    // The rejected position still changes what the field shows, so after such a call text and item
    // no longer agree until the next load.
    EXPECT_EQ(s->Text(), "Neuvedeno");
    // The field is removed while the local provider and book still exist.
    delete s;
}

TEST_F(SelectionTest, CodeBookFieldsWithoutAProviderFindNothing)
{
    BookCodeItem book[] = {{"01", "vlastní"}, {nullptr, nullptr}};
    data->SetBookCode("Kniha", "01");
    TKaSelection* s = NewField("Kniha", TKaSelection::itBookCode, nullptr);
    s->SetSpecParams(book);
    s->GetData();
    // The code is in the table, so the missing provider alone makes the lookup fail.
    EXPECT_EQ(s->Text(), "Neuvedeno");
    std::int32_t first = 0;
    // Position 0 is valid for the table as well, yet nothing may be written without a provider.
    s->SetData(&first, sopWrite);
    EXPECT_EQ(data->GetBookCode("Kniha"), "01");
    EXPECT_EQ(s->Text(), "Neuvedeno");
    delete s;
}

TEST_F(SelectionTest, AnOwnedCodeBookIsFreedThroughTheProvider)
{
    TFakeCodeBookProvider provider;
    BookCodeItem first[] = {{"01", "vlastní"}, {nullptr, nullptr}};
    BookCodeItem second[] = {{"02", "nájem"}, {nullptr, nullptr}};
    TKaSelection* s = NewField("Kniha", TKaSelection::itBookCode, nullptr);
    s->AutoEraseData = true;
    s->SetSpecParams(first);
    // Setting the same table again must not free it, because the field goes on using it.
    s->SetSpecParams(first);
    EXPECT_EQ(provider.Freed, 0);
    s->SetSpecParams(second);
    // Replacing the table with a different one frees the old one once.
    EXPECT_EQ(provider.Freed, 1);
    // A handler takes the table over instead.
    BookCodeItem* handed = nullptr;
    s->OnEraseSpecData = [&](TObject*, BookCodeItem* t) { handed = t; };
    s->SetSpecParams(first);
    // With a handler set, the replaced table goes to the handler and the provider's count stays at
    // 1, so the table is not released twice.
    EXPECT_EQ(handed, second);
    EXPECT_EQ(provider.Freed, 1);
    // The handler refers to a local variable, so it is removed before the field and its last table
    // go.
    s->OnEraseSpecData = nullptr;
    delete s;
}

TEST_F(SelectionTest, AutoEraseDataFreesTablesItOwnsButNotAPatternsTable)
{
    auto* owned = new SelItem[2]{{1, "A", nullptr, 0xFFFF}, {SEL_END, nullptr, nullptr, 0xFFFF}};
    std::vector<SelItem*> erased;
    TKaSelection* pattern = NewField("Druh", TKaSelection::itByte, nullptr);
    pattern->AutoEraseData = true;
    pattern->OnEraseData = [&](TObject*, SelItem* t) { erased.push_back(t); };
    pattern->SetParams(owned);
    TKaSelection* copy = NewField("Druh", TKaSelection::itByte, nullptr);
    copy->CopyFromPattern(pattern, 0, true);
    // The copy shares the pattern's pointer. It must not treat the table as its own, or deleting
    // the copy would leave the pattern with a freed table.
    EXPECT_EQ(copy->Params(), owned);
    copy->OnEraseData = [&](TObject*, SelItem* t) { erased.push_back(t); };
    delete copy;
    EXPECT_TRUE(erased.empty());
    // Now the owner itself changes tables, so this is the moment when the old one is handed over.
    pattern->SetParams(selectionKinds);
    ASSERT_EQ(erased.size(), 1u);
    EXPECT_EQ(erased[0], owned);
    // The handler only noted the pointer, so releasing the table is left to the test.
    delete[] owned;
    // The pattern lives on with the form. Its handler refers to the local vector, and its current
    // table is a static array that must not be freed, so both settings are withdrawn.
    pattern->OnEraseData = nullptr;
    pattern->AutoEraseData = false;
}

TEST_F(SelectionTest, KeysOpenTheMenuAskTheFormToCloseAndTypeNothing)
{
    data->SetByte("Druh", 3);
    TKaSelection* s = NewField("Druh", TKaSelection::itByte, selectionKinds);
    int queries = 0;
    form->OnCloseQuery = [&](TObject*, bool& can) {
        ++queries;
        // Closing is refused so that the form and the field stay available for the keys that
        // follow.
        can = false;
    };
    VclTest::ShowAndActivate(form);
    s->GetData();
    s->SetFocus();
    EXPECT_EQ(s->Status(), msActive);
    VclTest::PressKey(VK_RETURN);
    // The queue is emptied before counting, so a menu opened through a posted message is counted
    // as well.
    VclTest::ProcessMessages();
    EXPECT_EQ(popups, 1);
    VclTest::PressKey(VK_ESCAPE);
    EXPECT_EQ(queries, 1);
    VclTest::TypeText("abc");
    // Paste is sent as a message of its own, since it can change an edit field without any key
    // being pressed.
    s->Perform(WM_PASTE, 0, 0);
    VclTest::PressKey(VK_DELETE);
    EXPECT_EQ(s->Text(), "Chata");
    EXPECT_EQ(data->GetByte("Druh"), 3);
    // These flags keep the arrows, Tab and the other keys with the field instead of letting dialog
    // navigation take them.
    EXPECT_EQ(s->Perform(WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS);
}

TEST_F(SelectionTest, AGridPatternsClickAddsTheLineInsteadOfOpeningTheMenu)
{
    auto* grid = new TMessageSink(form);
    grid->SetParent(form);
    TKaSelection* s = NewField("Druh", TKaSelection::itByte, selectionKinds);
    s->SetControlMaster(grid);
    // In this role the field stands for a line still to be added, so its click belongs to the grid
    // and no menu may open.
    s->SetControlFunction(cfGridPattern);
    VclTest::ShowAndActivate(form);
    VclTest::Click(s, 4, 6);
    VclTest::ProcessMessages();
    EXPECT_EQ(popups, 0);
    ASSERT_FALSE(grid->Log.empty());
    EXPECT_EQ(grid->Log[0].Msg, WM_GRID_INC);
    // As a grid's cell editor a pick asks the grid to store the cell.
    grid->Log.clear();
    grid->Watch.push_back(WM_GRID_COMMAND);
    // The same field changes its role. The log was emptied first, so what is found in it now comes
    // from the pick.
    s->SetControlFunction(cfGridControl);
    ChooseCaption("Garáž");
    s->Launch();
    ASSERT_FALSE(grid->Log.empty());
    EXPECT_EQ(grid->Log.back().Msg, WM_GRID_COMMAND);
    EXPECT_EQ(grid->Log.back().WParam, 7u);
}

TEST_F(SelectionTest, AFailingWriteClosesTheUndoGroup)
{
    data->SetByte("Druh", 3);
    TKaSelection* s = NewField("Druh", TKaSelection::itByte, selectionKinds);
    VclTest::ShowAndActivate(form);
    s->GetData();
    s->OnChangeData = [](TObject*, std::int32_t, bool) { throw Exception("selhání"); };
    std::int32_t v = 10;
    EXPECT_THROW(s->SetData(&v, sopWrite), Exception);
    EXPECT_EQ(stack->GroupControl(), nullptr);
    EXPECT_EQ(stack->GroupOpen, 0);
    // The undo item with the former value was recorded before the handler threw, and it stays
    // although the write ended with an exception.
    ASSERT_EQ(stack->UndoList().size(), 1u);
    EXPECT_EQ(stack->UndoList()[0].Kind, uikValue);
    // Another control's edit is recorded again.
    s->OnChangeData = nullptr;
    std::int32_t w = 77;
    // The same field writes again and gets an item of its own, which shows that recording was not
    // left blocked.
    s->SetData(&w, sopWrite);
    EXPECT_EQ(stack->UndoList().size(), 2u);
}

TEST_F(SelectionTest, AnUnboundFieldShowsTheChoiceAndRecordsNothing)
{
    TKaSelection* s = NewField("", TKaSelection::itByte, selectionKinds);
    std::int32_t v = 77;
    // False means that nothing was stored, yet the field still shows the text of the chosen key.
    EXPECT_FALSE(s->SetData(&v, sopWrite));
    EXPECT_EQ(s->Text(), "Garáž");
    EXPECT_TRUE(stack->UndoList().empty());
    EXPECT_EQ(stack->GroupControl(), nullptr);
}

TEST_F(SelectionTest, TheFieldFitsItsWidthAndPaintsTextAndArrow)
{
    data->SetByte("Druh", 10);
    TKaSelection* s = NewField("Druh", TKaSelection::itByte, selectionKinds);
    VclTest::ShowAndActivate(form);
    s->GetData();
    // The canvas must measure with the field's own font, or the expected width would be computed
    // from a different one.
    s->Canvas()->SetFont(s->Font());
    // Room for the text, a part as wide as the field is high, and 10 more.
    EXPECT_EQ(s->Width(), s->Canvas()->TextWidth("RD") + s->Height() + 10);
    // Records the drawing calls, so the painted text can be searched for without comparing pixels.
    TRecordingDC dc;
    s->PaintTo(dc.Handle(), 0, 0);
    EXPECT_NE(dc.FindText("RD"), nullptr);
    // Without AutoWidth the width stays.
    s->SetAutoWidth(false);
    s->SetWidth(200);
    std::int32_t v = 77;
    s->SetData(&v, sopWrite);
    // The new text is longer than RD, so a field that still fitted itself would have moved away
    // from 200.
    EXPECT_EQ(s->Width(), 200);
    // Colours follow the focus.
    s->SetFocus();
    EXPECT_EQ(s->Color(), Globals->ActiveColor);
}

TEST_F(SelectionTest, MenuEntriesTakeTheirPicturesFromTheImageList)
{
    auto* images = new TImageList(form);
    TBitmap b;
    // The strip is 32 wide and the list's images are 16 wide by default, so it yields two images
    // and index 1 exists.
    b.SetSize(32, 16);
    images->AddMasked(&b, clWhite);
    SelItem pictured[] = {
        {1, "S obrázkem", nullptr, 1},
        {2, "Bez obrázku", nullptr, 0xFFFF},
        {SEL_END, nullptr, nullptr, 0xFFFF},
    };
    TKaSelection* s = NewField("Druh", TKaSelection::itByte, pictured);
    s->SetImages(images);
    s->Launch();
    // A menu bitmap is made just for the entry that names a picture; 0xFFFF stands for none and
    // becomes -1 in the menu.
    EXPECT_EQ(s->MenuBitmapCount(), 1u);
    EXPECT_EQ(s->Menu()->Items()->Items(0)->ImageIndex, 1);
    EXPECT_EQ(s->Menu()->Items()->Items(1)->ImageIndex, -1);
    // Drops the bitmaps kept for the menu; the count must return to zero.
    s->zahodMojeBitmapy();
    EXPECT_EQ(s->MenuBitmapCount(), 0u);
}

}  // namespace
