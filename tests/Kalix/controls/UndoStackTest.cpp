// The undo stack: grouping rules, consolidation, replay of items and whole
// groups, redo, and trimming.
#include "ControlsFixture.h"

namespace {

// A window that answers WM_MAKEUNDO like a control: logs what it got,
// records the value it leaves (as controls do when they restore) and
// removes the item when asked.
class TUndoProbe : public TCustomControl {
public:
    // The stack and the log are borrowed, not owned. Probes share one log, so it shows the order
    // of replay across controls.
    TUndoProbe(TComponent* owner, TKaUndoStack* stack, std::vector<std::string>* log, const char* name)
        : TCustomControl(owner), Stack(stack), Log(log), NameText(name)
    {
    }
    TKaUndoStack* Stack;
    std::vector<std::string>* Log;
    std::string NameText;
    // Recording an item does not touch this value. Tests set it by hand to the state after the
    // edit, because that is what a replay records for the opposite list.
    int Value = 0;
    // When false, the probe restores without recording, which shows what the stack itself puts on
    // the redo list.
    bool RecordOnReplay = true;

    // The value is passed in rather than read from the probe, so a test can record any state. The
    // item refers to its control by window handle, which lets the stack outlive the control.
    TKaUndoItem Item(eUndoItemKind kind, int value)
    {
        return TKaUndoItem(Handle(), 0, kind, MakeUndoValue<int>(value), nullptr, "Změna");
    }
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_MAKEUNDO) {
            auto* item = reinterpret_cast<TKaUndoItem*>(m.WParam);
            // The value is copied out before the stack is called, because the item must not be
            // read once it has been removed.
            int v = *item->ValueAs<int>();
            Log->push_back(NameText + "=" + std::to_string(v) + (m.LParam ? " remove" : ""));
            // The current value has to be recorded before it is overwritten. In the other order
            // redo would get the restored value and change nothing.
            if (RecordOnReplay) Stack->AddItem(Item(uikValue, Value));
            Value = v;
            // The second message parameter says who removes the item: non-zero leaves it to the
            // control, zero leaves it to the stack.
            if (m.LParam) Stack->RemoveItem(item);
            return;
        }
        TCustomControl::WndProc(m);
    }
};

class UndoStackTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        form = NewForm();
        a = new TUndoProbe(form, stack, &log, "A");
        a->SetParent(form);
        b = new TUndoProbe(form, stack, &log, "B");
        b->SetParent(form);
        form->HandleNeeded();
        // Counts the stack's change notifications. Tests that check for silence set the count to
        // zero just before the calls in question.
        stack->OnChange = [this](TKaUndoStack*) { ++changes; };
    }
    std::vector<eUndoItemKind> Kinds(const std::vector<TKaUndoItem>& list)
    {
        std::vector<eUndoItemKind> k;
        for (const auto& i : list) k.push_back(i.Kind);
        return k;
    }
    TKaForm* form = nullptr;
    TUndoProbe* a = nullptr;
    TUndoProbe* b = nullptr;
    std::vector<std::string> log;
    int changes = 0;
};

TEST_F(UndoStackTest, ToggledControlBecomesOneValueAndUndoRemovesIt)
{
    stack->AddItem(a->Item(uikGroupBegin, 0));
    EXPECT_EQ(stack->GroupOpen, 1);
    stack->AddItem(a->Item(uikValue, 0));
    stack->AddItem(a->Item(uikGroupEnd, 1));
    EXPECT_EQ(stack->GroupOpen, 0);
    ASSERT_EQ(stack->UndoList().size(), 1u);
    EXPECT_EQ(stack->UndoList()[0].Kind, uikValue);
    EXPECT_EQ(*stack->UndoList()[0].ValueAs<int>(), 0);
    // The undo must find 1 here, since the probe records it for redo and then goes back to 0. Redo
    // does the reverse, so each list ends with one item or none.
    a->Value = 1;
    stack->Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"A=0 remove"}));
    EXPECT_TRUE(stack->UndoList().empty());
    ASSERT_EQ(stack->RedoList().size(), 1u);
    EXPECT_EQ(*stack->RedoList()[0].ValueAs<int>(), 1);
    stack->Redo();
    EXPECT_EQ(a->Value, 1);
    EXPECT_EQ(stack->UndoList().size(), 1u);
    EXPECT_TRUE(stack->RedoList().empty());
}

TEST_F(UndoStackTest, TypedStepsCollapseToTheValueFromBeforeTheEdit)
{
    // The opening holds 10, the value before typing. The steps 11 and 12 and the closing 13 are
    // dropped when the group closes, so one undo takes back the whole edit.
    stack->AddItem(a->Item(uikGroupBegin, 10));
    stack->AddItem(a->Item(uikStep, 11));
    stack->AddItem(a->Item(uikStep, 12));
    stack->AddItem(b->Item(uikStep, 99));  // another control's step: ignored
    stack->AddItem(a->Item(uikGroupEnd, 13));
    ASSERT_EQ(stack->UndoList().size(), 1u);
    EXPECT_EQ(stack->UndoList()[0].Kind, uikValue);
    EXPECT_EQ(*stack->UndoList()[0].ValueAs<int>(), 10);
}

TEST_F(UndoStackTest, GroupWithARestoredValueOfAnotherControlStaysWholeAndReplaysAsOne)
{
    stack->AddItem(a->Item(uikGroupBegin, 1));
    // A single item of another control prevents the group from collapsing into one value, since
    // that would lose the 5.
    stack->AddItem(b->Item(uikSingle, 5));
    stack->AddItem(a->Item(uikGroupEnd, 2));
    EXPECT_EQ(Kinds(stack->UndoList()), (std::vector<eUndoItemKind>{uikGroupBegin, uikSingle, uikGroupEnd}));
    a->Value = 2;
    b->Value = 6;
    stack->Undo();
    // Replay runs from the end of the group to its start. Both ends give A the opening value 1,
    // not the 2 stored at the close, and neither asks A to remove the item.
    EXPECT_EQ(log, (std::vector<std::string>{"A=1", "B=5 remove", "A=1"}));
    EXPECT_TRUE(stack->UndoList().empty());
    // The redo list is a group of A around what the controls recorded, A
    // and B once each.
    ASSERT_EQ(stack->RedoList().size(), 4u);
    EXPECT_EQ(stack->RedoList().front().Kind, uikGroupBegin);
    EXPECT_EQ(stack->RedoList().front().Control, a->Handle());
    EXPECT_EQ(stack->RedoList().back().Kind, uikGroupEnd);
    EXPECT_EQ(stack->RedoList().back().Control, a->Handle());
    log.clear();
    // A recorded twice during the undo, first 2 and then 1. Redo must bring back 2, so the earlier
    // record is the one that counts.
    stack->Redo();
    EXPECT_EQ(a->Value, 2);
    EXPECT_EQ(b->Value, 6);
    EXPECT_TRUE(stack->RedoList().empty());
    EXPECT_EQ(stack->UndoList().front().Kind, uikGroupBegin);
    EXPECT_EQ(stack->UndoList().back().Kind, uikGroupEnd);
}

TEST_F(UndoStackTest, ValuesOtherControlsWriteInsideAGroupAreKept)
{
    // A's change handler writes B while A's edit is open.
    stack->AddItem(a->Item(uikGroupBegin, 1));
    stack->AddItem(b->Item(uikGroupBegin, 7));  // ignored: A's group is open
    stack->AddItem(b->Item(uikValue, 7));
    stack->AddItem(b->Item(uikGroupEnd, 8));  // ignored: not the group control
    stack->AddItem(a->Item(uikGroupEnd, 2));
    // What remains is A's opening, B's value 7 and A's closing. B's own group marks are gone, but
    // its value is kept inside the group of A.
    ASSERT_EQ(stack->UndoList().size(), 3u);
    a->Value = 2;
    b->Value = 8;
    stack->Undo();  // one undo takes both back
    EXPECT_EQ(a->Value, 1);
    EXPECT_EQ(b->Value, 7);
    EXPECT_TRUE(stack->UndoList().empty());
}

TEST_F(UndoStackTest, GroupingGuardsIgnoreItemsThatBreakTheRules)
{
    stack->AddItem(a->Item(uikGroupBegin, 1));
    // The opening itself may notify, so counting starts after it.
    changes = 0;
    stack->AddItem(b->Item(uikGroupBegin, 2));
    stack->AddItem(b->Item(uikGroupEnd, 3));
    // A single item from the control that owns the open group is refused too, although one from
    // another control would be accepted.
    stack->AddItem(a->Item(uikSingle, 4));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(stack->UndoList().size(), 1u);
    EXPECT_EQ(stack->GroupControl(), a->Handle());
}

TEST_F(UndoStackTest, GroupOfAVanishedControlDoesNotBlockOthers)
{
    auto* gone = new TUndoProbe(form, stack, &log, "G");
    gone->SetParent(form);
    stack->AddItem(gone->Item(uikGroupBegin, 1));
    delete gone;  // its edit never ended
    // The open group belongs to a window that no longer exists. A's opening must be accepted here,
    // or no control could start a group again.
    stack->AddItem(a->Item(uikGroupBegin, 5));
    stack->AddItem(a->Item(uikValue, 5));
    stack->AddItem(a->Item(uikGroupEnd, 6));
    EXPECT_EQ(stack->GroupControl(), nullptr);
    ASSERT_FALSE(stack->UndoList().empty());
    EXPECT_EQ(stack->UndoList().back().Control, a->Handle());
    EXPECT_EQ(stack->UndoList().back().Kind, uikValue);
}

TEST_F(UndoStackTest, UndoOfAnOpenEditMovesItsOpeningToRedo)
{
    stack->AddItem(a->Item(uikGroupBegin, 3));
    a->RecordOnReplay = false;
    stack->Undo();
    // The message carries no remove request, so the stack moves the opening to the redo list
    // itself, with its value 3 unchanged.
    EXPECT_EQ(log, (std::vector<std::string>{"A=3"}));
    EXPECT_TRUE(stack->UndoList().empty());
    ASSERT_EQ(stack->RedoList().size(), 1u);
    EXPECT_EQ(stack->RedoList()[0].Kind, uikGroupBegin);
    EXPECT_EQ(*stack->RedoList()[0].ValueAs<int>(), 3);
}

TEST_F(UndoStackTest, UndoOfAnOpenEditThatRecordsKeepsTheRecordAsTheOpening)
{
    a->Value = 8;
    stack->AddItem(a->Item(uikGroupBegin, 3));
    stack->Undo();
    EXPECT_EQ(a->Value, 3);
    EXPECT_TRUE(stack->UndoList().empty());
    ASSERT_EQ(stack->RedoList().size(), 1u);
    // The probe recorded a plain value of 8. The stack turns it into an opening, so the redo list
    // holds one item and not both the record and the old opening.
    EXPECT_EQ(stack->RedoList()[0].Kind, uikGroupBegin);
    EXPECT_EQ(*stack->RedoList()[0].ValueAs<int>(), 8);
}

TEST_F(UndoStackTest, EmptyUndoDoesNothingAndMakeRedoOffKeepsRedoEmpty)
{
    changes = 0;
    // With nothing to replay, both calls must return without sending a message or notifying.
    stack->Undo();
    stack->Redo();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(log.empty());
    stack->MakeRedo = false;
    stack->AddItem(a->Item(uikValue, 1));
    // The probe still records during this replay, so the stack has to discard that record.
    stack->Undo();
    EXPECT_TRUE(stack->RedoList().empty());
}

TEST_F(UndoStackTest, NewRecordingEmptiesTheRedoList)
{
    stack->AddItem(a->Item(uikValue, 1));
    stack->Undo();
    ASSERT_TRUE(stack->IsRedo());
    // The redo item describes a state that this new edit has left behind, so it can no longer be
    // replayed.
    stack->AddItem(b->Item(uikValue, 2));
    EXPECT_FALSE(stack->IsRedo());
}

TEST_F(UndoStackTest, DepthHasAFloorAndTheListIsTrimmedByWholeGroups)
{
    stack->SetMaxUndoDepth(5);
    EXPECT_EQ(stack->MaxUndoDepth(), 10);
    // A requested depth of 5 is raised to 10, and the list may run somewhat past it: 12 items stay
    // and the thirteenth starts the trimming.
    for (int i = 0; i < 12; ++i) stack->AddItem(a->Item(uikValue, i));
    EXPECT_EQ(stack->UndoList().size(), 12u);
    stack->AddItem(a->Item(uikValue, 12));
    EXPECT_EQ(stack->UndoList().size(), 11u);  // 13 > 12: the oldest 2 go
    EXPECT_EQ(*stack->UndoList().front().ValueAs<int>(), 2);
    // A cut never falls inside a group.
    TKaUndoStack s2(nullptr);
    // A stack of its own gives exact counts. The probes only build items here and nothing is
    // replayed, so it does not matter that they point to the fixture's stack.
    s2.SetMaxUndoDepth(10);
    s2.AddItem(a->Item(uikValue, 0));
    s2.AddItem(a->Item(uikGroupBegin, 1));
    s2.AddItem(b->Item(uikSingle, 2));
    s2.AddItem(b->Item(uikSingle, 3));
    s2.AddItem(a->Item(uikGroupEnd, 4));
    // The list is one value, a group of four and eight values. Cutting two would split the group
    // after its opening, so five items go and the first one left holds 10.
    for (int i = 0; i < 8; ++i) s2.AddItem(b->Item(uikValue, 10 + i));
    ASSERT_EQ(s2.UndoList().size(), 8u);  // 13 items, cut of 2 extended over the group
    EXPECT_EQ(*s2.UndoList().front().ValueAs<int>(), 10);
}

TEST_F(UndoStackTest, ItemForAWindowThatIsGoneIsDroppedOnReplay)
{
    auto* gone = new TUndoProbe(form, stack, &log, "G");
    gone->SetParent(form);
    stack->AddItem(a->Item(uikValue, 1));
    stack->AddItem(gone->Item(uikValue, 2));
    delete gone;
    // The newest item has no window to send to. This undo only drops it, and the next one reaches
    // A.
    stack->Undo();
    EXPECT_EQ(stack->UndoList().size(), 1u);
    stack->Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"A=1 remove"}));
}

}  // namespace
