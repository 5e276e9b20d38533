// The data-bound window control: keys and focus moves, grid and sheet
// editors, the data protocol with undo records, colours and resizing.
#include "ControlsFixture.h"
#include "Kalix/controls/KaPanel.h"
#include "platform/vcl/ExtCtrls.h"
#include "support/ScopedHook.h"

namespace {

using WinControlTest = ControlsFixture;

// A form with a 2 x 2 grid of fields:  a b / c d.
struct TGridForm {
    // Owned by the caller's fixture rather than by this struct. The four fields name it as owner,
    // so the pointers below dangle once the form is freed.
    TKaForm* form;
    TStateControl *a, *b, *c, *d;
};

// Lays out four 60 by 20 fields in columns at 10 and 100 and rows at 10 and 50, so each field has
// one neighbour straight across and one straight up or down. The form is already shown and active
// on return, so a test can set the focus right away.
TGridForm MakeGrid(ControlsFixture* fx, TKaForm* f)
{
    TGridForm g{f, nullptr, nullptr, nullptr, nullptr};
    auto place = [&](int l, int t) {
        auto* c = new TStateControl(f);
        c->SetParent(f);
        c->SetBounds(l, t, 60, 20);
        return c;
    };
    g.a = place(10, 10);
    g.b = place(100, 10);
    g.c = place(10, 50);
    g.d = place(100, 50);
    (void)fx;
    VclTest::ShowAndActivate(f);
    // NAV_BOTH marks a field as a target for the focus moves. The container test below leaves one
    // field without the mark and expects Tab to pass it by.
    for (TStateControl* c : {g.a, g.b, g.c, g.d}) c->SetWindowUserData(NAV_BOTH);
    return g;
}

TEST_F(WinControlTest, ArrowsMoveByGeometryAndTabWalksTheRows)
{
    TKaForm* f = NewForm();
    TGridForm g = MakeGrid(this, f);
    g.a->SetFocus();
    // The four arrows go once round the square, a to b to d to c to a, so each direction is tried
    // from a field that has a neighbour on that side.
    VclTest::PressKey(VK_RIGHT);
    EXPECT_EQ(VclTest::FocusedControl(), g.b);
    VclTest::PressKey(VK_DOWN);
    EXPECT_EQ(VclTest::FocusedControl(), g.d);
    VclTest::PressKey(VK_LEFT);
    EXPECT_EQ(VclTest::FocusedControl(), g.c);
    VclTest::PressKey(VK_UP);
    EXPECT_EQ(VclTest::FocusedControl(), g.a);
    // Tab at the end of a row goes to the first field of the next row;
    // Shift+Tab at the start of a row to the last field of the row above.
    g.b->SetFocus();
    VclTest::PressKey(VK_TAB);
    EXPECT_EQ(VclTest::FocusedControl(), g.c);
    VclTest::PressKey(VK_TAB, TShiftState{ssShift});
    EXPECT_EQ(VclTest::FocusedControl(), g.b);
    // Nothing further down: the focus stays.
    g.d->SetFocus();
    VclTest::PressKey(VK_DOWN);
    EXPECT_EQ(VclTest::FocusedControl(), g.d);
}

// Tab at the end of the rows its container holds, with nothing below that
// the neighbour search reaches: on to the next field of the form's tab
// order (not to a label or a container), round from the last to the first;
// Shift+Tab likewise backwards.
TEST_F(WinControlTest, TabAtTheEndOfItsContainerGoesOnInTheFormsTabOrder)
{
    TKaForm* f = NewForm();
    auto* top = new TKaPanel(f);
    top->SetParent(f);
    top->SetBounds(0, 0, 300, 40);
    // Builds one field. With target false the navigation mark is left out, which makes a visible,
    // enabled field that Tab must still skip.
    auto field = [&](TWinControl* parent, int l, int t, bool target) {
        auto* c = new TStateControl(f);
        c->SetParent(parent);
        c->SetBounds(l, t, 60, 20);
        if (target) c->SetWindowUserData(NAV_BOTH);
        return c;
    };
    TStateControl* a = field(top, 10, 10, true);
    TStateControl* b = field(top, 100, 10, true);
    TStateControl* label = field(top, 200, 10, false);  // no focus target
    // A container of another kind, which the neighbour search does not enter.
    auto* bottom = new TPanel(f);
    bottom->SetParent(f);
    bottom->SetBounds(0, 60, 300, 40);
    TStateControl* hidden = field(bottom, 10, 10, true);
    // This field carries the navigation mark and comes before c in its panel, so its invisibility
    // is the one thing that keeps Tab from stopping here on the way from b to c.
    hidden->SetVisible(false);
    TStateControl* c = field(bottom, 100, 10, true);
    VclTest::ShowAndActivate(f);
    (void)label;

    // One Tab press: the field it starts from, whether Shift is held, and the field expected to
    // have the focus afterwards.
    struct Case {
        TStateControl* from;
        bool back;
        TStateControl* to;
    };
    // The usable fields form the ring a, b, c. Forward gives b to c and c to a, backward gives a
    // to c and c to b; the last row checks that an ordinary step inside one panel still works.
    const Case cases[] = {
        {b, false, c},  // past the label and the hidden field
        {c, false, a},  // round to the first
        {a, true, c},   // Shift+Tab round to the last
        {c, true, b},
        {a, false, b},  // along the row as before
    };
    for (const Case& k : cases) {
        k.from->SetFocus();
        VclTest::ProcessMessages();
        // Asserted, not just expected: if the starting field did not get the focus, the result of
        // the key press would say nothing about the case.
        ASSERT_EQ(VclTest::FocusedControl(), k.from);
        VclTest::PressKey(VK_TAB, k.back ? TShiftState{ssShift} : TShiftState{});
        VclTest::ProcessMessages();
        EXPECT_EQ(VclTest::FocusedControl(), k.to) << (k.from == a ? "a" : k.from == b ? "b" : "c") << (k.back ? " back" : "");
    }
}

TEST_F(WinControlTest, ManualTargetsFollowTheSkipOrder)
{
    TKaForm* f = NewForm();
    TGridForm g = MakeGrid(this, f);
    // The manual target is d, the diagonal field, while the neighbour below a is c. The field that
    // ends up focused therefore tells which of the two rules decided the move.
    g.a->SetaaDown(g.d);
    g.a->SetSkipOrder(soFirstManual);
    g.a->SetFocus();
    VclTest::PressKey(VK_DOWN);
    EXPECT_EQ(VclTest::FocusedControl(), g.d);
    // A target that cannot take the focus gives way to the neighbour.
    g.d->SetEnabled(false);
    g.a->SetFocus();
    VclTest::PressKey(VK_DOWN);
    EXPECT_EQ(VclTest::FocusedControl(), g.c);
    // Without a target: the neighbour.
    g.d->SetEnabled(true);
    g.a->SetaaDown(nullptr);
    g.a->SetFocus();
    VclTest::PressKey(VK_DOWN);
    EXPECT_EQ(VclTest::FocusedControl(), g.c);
    // soAlwaysManual without a target does not move.
    g.a->SetSkipOrder(soAlwaysManual);
    g.a->SetFocus();
    VclTest::PressKey(VK_DOWN);
    EXPECT_EQ(VclTest::FocusedControl(), g.a);
    // A removed target is forgotten.
    g.a->SetaaDown(g.d);
    // Deletes the field ahead of its form. g.d dangles from here on, so the check reads the
    // pointer kept by a instead, which must have been cleared.
    delete g.d;
    EXPECT_EQ(g.a->aaDown(), nullptr);
}

TEST_F(WinControlTest, EscapeInAnActiveControlAndCtrlEnterCloseTheForm)
{
    TKaForm* f = NewForm();
    TGridForm g = MakeGrid(this, f);
    int queries = 0;
    bool allow = false;
    // Counts the close requests and answers with the current value of allow. The capture is by
    // reference, so setting allow to true later changes the answer without a new handler.
    f->OnCloseQuery = [&](TObject*, bool& can) {
        ++queries;
        can = allow;
    };
    g.a->SetFocus();
    g.a->SetMStatus(msEdited);
    VclTest::PressKey(VK_ESCAPE);
    EXPECT_EQ(queries, 0);  // an edited control keeps Escape
    g.a->SetMStatus(msActive);
    VclTest::PressKey(VK_ESCAPE);
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(f->Visible());
    g.a->SetMStatus(msEdited);
    // The control is in the edited state, where Escape asked nothing. Ctrl+Enter must raise the
    // close query all the same, taking the count from 1 to 2.
    VclTest::PressKey(VK_RETURN, TShiftState{ssCtrl});
    EXPECT_EQ(queries, 2);
    allow = true;
    // The token is taken while the form exists. The next key press may free f, so its end is
    // checked through the token and f itself is not touched again.
    std::weak_ptr<int> alive = f->AliveToken();
    Forget(f);
    VclTest::PressKey(VK_RETURN, TShiftState{ssCtrl});
    EXPECT_EQ(queries, 3);
    VclTest::ProcessMessages();
    EXPECT_TRUE(alive.expired());
}

TEST_F(WinControlTest, TabEscapeAndCtrlLineFeedCharactersAreDropped)
{
    TKaForm* f = NewForm();
    TGridForm g = MakeGrid(this, f);
    std::string typed;
    g.a->OnKeyPress = [&](TObject*, char& k) { typed += k; };
    // Ctrl+Enter below asks the form to close. Refusing keeps the form and g.a alive for the
    // checks that follow.
    f->OnCloseQuery = [](TObject*, bool& can) { can = false; };
    g.a->SetFocus();
    // In the edited state Escape does not start a close, so what is left to see is whether its
    // character reaches OnKeyPress.
    g.a->SetMStatus(msEdited);
    VclTest::PressKey('X', TShiftState{ssShift});
    VclTest::PressKey(VK_ESCAPE);
    VclTest::PressKey(VK_RETURN, TShiftState{ssCtrl});
    EXPECT_EQ(typed, "X");
    // 0x83 is DLGC_WANTCHARS (0x80), DLGC_WANTTAB (0x02) and DLGC_WANTARROWS (0x01) together: the
    // control asks for characters, Tab and arrows itself instead of leaving them to dialog
    // navigation.
    EXPECT_EQ(g.a->Perform(WM_GETDLGCODE, 0, 0), 0x83);
}

TEST_F(WinControlTest, DeleteInAReadOnlyControlIsDropped)
{
    TKaForm* f = NewForm();
    TGridForm g = MakeGrid(this, f);
    int deletes = 0;
    g.a->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
        if (key == VK_DELETE) ++deletes;
    };
    g.a->SetFocus();
    // The press on the writable control shows that the handler does see Delete. Without it, the
    // unchanged count after SetReadOnly could just as well mean a handler that is not reached.
    VclTest::PressKey(VK_DELETE);
    EXPECT_EQ(deletes, 1);
    g.a->SetReadOnly(true);
    VclTest::PressKey(VK_DELETE);
    VclTest::PressKey(VK_DELETE, TShiftState{ssCtrl});
    EXPECT_EQ(deletes, 1);
}

TEST_F(WinControlTest, GridServedControlsPostTheirKeysToTheMaster)
{
    TKaForm* f = NewForm();
    // The sink stands in for the grid: it logs the messages it receives, so the commands can be
    // compared in order with the keys pressed.
    auto* grid = new TMessageSink(f);
    grid->SetParent(f);
    auto* cell = new TStateControl(f);
    cell->SetParent(f);
    cell->SetControlMaster(grid);
    cell->SetControlFunction(cfGridControl);
    VclTest::ShowAndActivate(f);
    cell->SetFocus();
    VclTest::PressKey(VK_DELETE, TShiftState{ssCtrl});
    VclTest::PressKey(VK_INSERT);
    VclTest::PressKey(VK_TAB, TShiftState{ssShift});
    VclTest::PressKey(VK_UP, TShiftState{ssCtrl});
    VclTest::PressKey(VK_NEXT);
    EXPECT_TRUE(grid->Log.empty());  // posted: not yet
    VclTest::ProcessMessages();
    ASSERT_EQ(grid->Log.size(), 5u);
    EXPECT_EQ(grid->Log[0].WParam, GC_CTRL_DELETE);
    // Ctrl+Delete carries the handle of the sending cell in LParam, which tells the master which
    // control the command came from.
    EXPECT_EQ(reinterpret_cast<HWND>(grid->Log[0].LParam), cell->Handle());
    EXPECT_EQ(grid->Log[1].WParam, GC_INSERT);
    EXPECT_EQ(grid->Log[2].WParam, GC_TAB);
    // LParam 1 on the Tab command stands for the Shift held during the press; there is no separate
    // command for the backward move.
    EXPECT_EQ(grid->Log[2].LParam, 1);
    EXPECT_EQ(grid->Log[3].WParam, GC_CTRL_UP);
    EXPECT_EQ(grid->Log[4].WParam, GC_PAGE_DOWN);
    EXPECT_EQ(VclTest::FocusedControl(), cell);  // no focus moves of its own
}

TEST_F(WinControlTest, TypingInAGridPatternStartsEditingInTheGrid)
{
    TKaForm* f = NewForm();
    auto* grid = new TMessageSink(f);
    grid->SetParent(f);
    auto* pattern = new TStateControl(f);
    pattern->SetParent(f);
    pattern->SetControlMaster(grid);
    pattern->SetControlFunction(cfGridPattern);
    std::string typed;
    pattern->OnKeyPress = [&](TObject*, char& k) { typed += k; };
    VclTest::ShowAndActivate(f);
    pattern->SetFocus();
    // 'A' is the virtual key code here. Pressed without Shift it yields the character 'a', which
    // is what the grid is expected to receive below.
    VclTest::PressKey('A');
    pattern->Perform(WM_PASTE, 0, 0);
    VclTest::Wheel(pattern, 5, 5, -120);
    VclTest::ProcessMessages();
    EXPECT_TRUE(typed.empty());
    ASSERT_EQ(grid->Log.size(), 3u);
    EXPECT_EQ(grid->Log[0].Msg, WM_GRID_INC);
    EXPECT_EQ(grid->Log[0].WParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(grid->Log[1].Msg, WM_GRID_COMMAND);
    EXPECT_EQ(grid->Log[1].WParam, GC_PASTE);
    EXPECT_EQ(grid->Log[2].Msg, WM_MOUSEWHEEL);
    // The wheel delta is the signed high word of WParam. HIWORD alone would give 65416 for -120,
    // so the cast to 16 signed bits is needed before comparing.
    EXPECT_EQ(static_cast<std::int16_t>(HIWORD(grid->Log[2].WParam)), -120);
    // A pattern writes nothing.
    EXPECT_FALSE(pattern->UserSets(1));
}

TEST_F(WinControlTest, SheetEditorSendsSheetCommandsAndLeavesEditingOnFocusLoss)
{
    TKaForm* f = NewForm();
    auto* sheetWindow = new TMessageSink(f);
    sheetWindow->SetParent(f);
    // The fake sheet is tied to the sink window. Commands show up in the sink's log, while direct
    // calls on the sheet show up in its counters, Focused and EditRequests.
    TFakeSheet sheet(sheetWindow);
    auto* editor = new TStateControl(f);
    editor->SetParent(f);
    editor->SetBounds(10, 10, 60, 20);
    editor->SetOwningSheet(&sheet);
    auto* other = new TStateControl(f);
    other->SetParent(f);
    other->SetBounds(10, 100, 60, 20);
    VclTest::ShowAndActivate(f);
    editor->SetFocus();
    EXPECT_EQ(sheet.Focused, 1);
    VclTest::PressKey(VK_DOWN);
    VclTest::PressKey(VK_TAB);
    VclTest::PressKey(VK_HOME);
    VclTest::ProcessMessages();
    ASSERT_EQ(sheetWindow->Log.size(), 3u);
    EXPECT_EQ(sheetWindow->Log[0].WParam, SC_DOWN);
    // Tab asks for the sheet's Tab move (on in the window's tab order past
    // the line's last cell), not for the Right arrow's.
    EXPECT_EQ(sheetWindow->Log[1].WParam, SC_TAB);
    EXPECT_EQ(sheetWindow->Log[2].WParam, SC_HOME);
    // The message lets other code find the sheet behind a window handle. A control without an
    // owning sheet answers 0, as the next check shows.
    EXPECT_EQ(SendMessage(editor->Handle(), WM_GET_SHEET_PTR, 0, 0), reinterpret_cast<LRESULT>(&sheet));
    EXPECT_EQ(SendMessage(other->Handle(), WM_GET_SHEET_PTR, 0, 0), 0);
    // The focus goes elsewhere: the sheet is told at once to leave editing.
    sheetWindow->Log.clear();
    other->SetFocus();
    // No messages are processed between the focus change and this check, so the command has to
    // arrive synchronously; a posted one would leave the log empty here.
    ASSERT_EQ(sheetWindow->Log.size(), 1u);
    EXPECT_EQ(sheetWindow->Log[0].WParam, SC_LEAVE_EDITING);
    // A paste switches the sheet's line to editing first.
    editor->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(sheet.EditRequests, 1);
}

TEST_F(WinControlTest, SheetContextMenuEnablesItsItemsByTheCurrentLine)
{
    TKaForm* f = NewForm();
    auto* sheetWindow = new TMessageSink(f);
    sheetWindow->SetParent(f);
    TFakeSheet sheet(sheetWindow);
    // Current counts from zero, so with three lines the value 2 is the last one. It has a line
    // above it, which is why moving up stays enabled.
    sheet.Lines = 3;
    sheet.Extra = true;
    sheet.Current = 2;  // the extra line
    auto* editor = new TStateControl(f);
    editor->SetParent(f);
    editor->SetOwningSheet(&sheet);
    VclTest::ShowAndActivate(f);
    std::vector<std::pair<std::string, bool>> items;
    // Replaces the tracking of the popup menu, so nothing waits for a user. The item returned
    // counts as the one chosen. Captions and states are copied out because the menu is gone by the
    // time they are checked.
    vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
        for (int i = 0; i < m->Items()->Count(); ++i)
            items.emplace_back(m->Items()->Items(i)->Caption.str(), m->Items()->Items(i)->Enabled);
        return m->Items()->Items(7);  // "Posunout řádek nahoru"
    });
    VclTest::ContextMenu(editor, 5, 5);
    hook.Restore();
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(items[0].first, "Zpět");
    EXPECT_EQ(items[1].first, "-");
    // On the extra line cutting, copying and removing the object are expected to be disabled. For
    // "Vložit objekt" at index 11 just the caption is checked.
    EXPECT_EQ(items[9], std::make_pair(std::string("Vyjmout objekt"), false));
    EXPECT_EQ(items[10], std::make_pair(std::string("Kopírovat objekt"), false));
    EXPECT_EQ(items[12], std::make_pair(std::string("Odstranit objekt"), false));
    EXPECT_EQ(items[11].first, "Vložit objekt");
    EXPECT_TRUE(items[7].second);   // not the first line
    EXPECT_FALSE(items[3].second);  // no selection
    // The chosen command is looked for after the queue has run; the same goes for the menu, which
    // must no longer be among the editor's components.
    VclTest::ProcessMessages();
    ASSERT_EQ(sheetWindow->Log.size(), 1u);
    EXPECT_EQ(sheetWindow->Log[0].WParam, SC_MOVE_UP);
    EXPECT_EQ(editor->ComponentCount(), 0);  // the menu was discarded
}

TEST_F(WinControlTest, OutsideASheetTheControlsOwnMenuShows)
{
    TKaForm* f = NewForm();
    auto* c = new TStateControl(f);
    c->SetParent(f);
    auto* menu = new TPopupMenu(f);
    auto* item = new TMenuItem(menu);
    item->Caption = "Vlastní";
    menu->Items()->Add(item);
    c->SetPopupMenu(menu);
    VclTest::ShowAndActivate(f);
    TPopupMenu* shown = nullptr;
    vestora_test::ScopedHook popups(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
        shown = m;
        // A null result means that no item was chosen. The test needs just the menu's pointer, to
        // see that it is the assigned one and not a sheet menu.
        return nullptr;
    });
    VclTest::ContextMenu(c, 5, 5);
    popups.Restore();
    EXPECT_EQ(shown, menu);
}

TEST_F(WinControlTest, ResizeControlScalesTheDesignGeometry)
{
    TKaForm* f = NewForm();
    auto* c = new TStateControl(f);
    c->SetParent(f);
    c->SetBounds(10, 20, 100, 21);
    c->Font()->SetHeight(-11);
    // The design geometry is taken when the window is created.
    c->Font()->SetHeight(-11);
    auto* fresh = new TStateControl(f);
    // The font and bounds are set before HandleNeeded creates the window, since creation fixes the
    // geometry that ResizeControl later scales from.
    fresh->Font()->SetHeight(-11);
    fresh->SetParent(f);
    fresh->SetBounds(10, 20, 100, 21);
    fresh->HandleNeeded();
    EXPECT_EQ(fresh->DesignBounds(), Bounds(10, 20, 100, 21));
    EXPECT_TRUE(fresh->ResizeControl(150, 200));
    // The arguments are percentages for width and height: left 10 becomes 15 and width 100 becomes
    // 150, while top 20 becomes 40 and height 21 becomes 42.
    EXPECT_EQ(fresh->BoundsRect(), Bounds(15, 40, 150, 42));
    // The font height agrees with the 150 percent factor, not the 200: -11 times 1.5 is -16.5, cut
    // towards zero to -16. The other factor would give -22.
    EXPECT_EQ(fresh->Font()->Height(), -16);
}

TEST_F(WinControlTest, UnboundControlAnnouncesButWritesNothing)
{
    TKaForm* f = NewForm();
    auto* c = new TStateControl(f);
    c->SetParent(f);
    // The control has no reference, so the call returns false. The attempt is still announced with
    // its value and a false flag, and no undo record appears.
    EXPECT_FALSE(c->UserSets(3));
    ASSERT_EQ(c->Announced.size(), 1u);
    EXPECT_EQ(c->Announced[0], std::make_pair(Byte(3), false));
    EXPECT_FALSE(stack->IsUndo());
}

TEST_F(WinControlTest, BoundControlReadsWritesAndUndoesItsItem)
{
    auto data = NewData();
    data->SetByte("Stav", 1);
    // The data is made pending before NewForm creates the form, and the control is then tied to
    // one item in it by name through SetReference.
    SetPendingFormData(data.get(), nullptr);
    TKaForm* f = NewForm();
    auto* c = new TStateControl(f);
    c->SetParent(f);
    c->SetReference("Stav");
    c->GetData();
    EXPECT_EQ(c->State, 1);
    // The hook's lambda captures nothing, so the counter and the watched control are static.
    // Statics outlive the test, hence the explicit reset below.
    static int changed = 0;
    static TWinControl* watched = nullptr;
    changed = 0;
    watched = c;
    Globals->OnControlDataChanged = [](TWinControl* w) {
        if (w == watched) ++changed;
    };
    VclTest::ShowAndActivate(f);
    ASSERT_TRUE(c->UserSets(2));
    EXPECT_EQ(data->GetByte("Stav"), 2);
    EXPECT_EQ(changed, 1);
    // The edit became one record holding the value from before it.
    ASSERT_EQ(stack->UndoList().size(), 1u);
    EXPECT_EQ(stack->UndoList()[0].Kind, uikValue);
    // The record holds 1, the value from before the edit, not the 2 just written. Undo writes that
    // 1 back and makes a redo available, which brings the 2 again.
    EXPECT_EQ(*stack->UndoList()[0].ValueAs<Byte>(), 1);
    EXPECT_EQ(stack->UndoList()[0].Form, f);
    EXPECT_STREQ(stack->UndoList()[0].Description, "Změna stavu");
    stack->Undo();
    EXPECT_EQ(data->GetByte("Stav"), 1);
    EXPECT_EQ(c->State, 1);
    EXPECT_FALSE(stack->IsUndo());
    ASSERT_TRUE(stack->IsRedo());
    EXPECT_EQ(changed, 1);  // a restore is announced to nobody
    EXPECT_EQ(VclTest::FocusedControl(), c);
    stack->Redo();
    EXPECT_EQ(data->GetByte("Stav"), 2);
    EXPECT_TRUE(stack->IsUndo());
}

TEST_F(WinControlTest, AFailedWriteClosesItsGroupSoOthersStillRecord)
{
    auto data = NewData();
    SetPendingFormData(data.get(), nullptr);
    TKaForm* f = NewForm();
    auto* a = new TStateControl(f);
    a->SetParent(f);
    a->SetReference("Stav");
    auto* b = new TStateControl(f);
    b->SetParent(f);
    b->SetReference("Druhy");
    VclTest::ShowAndActivate(f);
    // Makes the write inside UserSets throw, after which the undo group must be closed on the way
    // out: no group control and an open count of 0.
    a->FailWrite = true;
    EXPECT_THROW(a->UserSets(5), Exception);
    EXPECT_EQ(stack->GroupControl(), nullptr);
    EXPECT_EQ(stack->GroupOpen, 0);
    ASSERT_TRUE(b->UserSets(7));
    ASSERT_FALSE(stack->UndoList().empty());
    // The record identifies its control by window handle. Finding b here shows that its edit was
    // recorded under its own name and not lost in the group of a.
    EXPECT_EQ(stack->UndoList().back().Control, b->Handle());
    EXPECT_EQ(stack->UndoList().back().Kind, uikValue);
    stack->Undo();
    EXPECT_EQ(data->GetByte("Druhy"), 0);
}

TEST_F(WinControlTest, StatusChangesCallTheEventsHooksAndColours)
{
    TKaForm* f = NewForm();
    auto* c = new TStateControl(f);
    c->SetParent(f);
    static std::vector<std::string> calls;
    calls.clear();
    Globals->OnControlActive = [](TWinControl*) { calls.push_back("hook active"); };
    Globals->OnControlInactive = [](TWinControl*) { calls.push_back("hook inactive"); };
    Globals->OnControlEdited = [](TWinControl*) { calls.push_back("hook edited"); };
    c->OnActive = [](TObject*) { calls.push_back("active"); };
    c->OnEdited = [](TObject*) { calls.push_back("edited"); };
    c->OnInactive = [](TObject*) { calls.push_back("inactive"); };
    c->SetActive();
    EXPECT_EQ(c->Status(), msActive);
    c->SetEdited();
    EXPECT_EQ(c->Status(), msEdited);
    c->SetInactive();
    EXPECT_EQ(c->Status(), msInactive);
    // For each change of status the control's own event comes first and the global hook second, so
    // a hook sees the control after its own handler has run.
    EXPECT_EQ(calls, (std::vector<std::string>{"active", "hook active", "edited", "hook edited", "inactive",
                                               "hook inactive"}));
    EXPECT_EQ(c->Color(), Globals->InactiveColor);
    c->SetInactiveColor(clYellow);
    // The control's own colour takes effect through this flag; before it, the inactive control
    // used the global InactiveColor.
    c->SetInactiveColorUse(true);
    EXPECT_EQ(c->Color(), clYellow);
    c->SetEnabled(false);
    c->SetInactive();
    // Disabled wins: the own yellow is still set and switched on, yet the colour picked by
    // SetInactive is the global one for disabled controls.
    EXPECT_EQ(c->Color(), Globals->DisabledColor);
}

}  // namespace

#include "Kalix/controls/KaUiServices.h"
#include "Kalix/core/Kaexception.h"

namespace {

TEST_F(WinControlTest, EscapingFailuresEndInTheLibrarysFailureBox)
{
    InstallKalixUiServices();
    TKaForm* f = NewForm();
    auto* c = new TStateControl(f);
    c->SetParent(f);
    VclTest::ShowAndActivate(f);
    c->SetFocus();
    // The exception leaves the key handler, yet PressKey is expected to return normally. The
    // failure is seen as a recorded box instead of an exception in the test.
    c->OnKeyDown = [](TObject*, Word&, TShiftState) { KA_THROW("Soubor nelze přečíst"); };
    VclTest::PressKey('R');
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Caption, "Nastala výjimka");
    // Pos counts from 1 and returns 0 when the text is not found, so a nonzero result means the
    // message is there. The next check finds the source file of the throw in the same way.
    EXPECT_NE(boxes.Boxes[0].Text.Pos("Soubor nelze přečíst"), 0);
    EXPECT_NE(boxes.Boxes[0].Text.Pos("WinControlTest.cpp"), 0);
    // A chained failure shows its chain.
    c->OnKeyDown = [](TObject*, Word&, TShiftState) {
        try {
            KA_THROW("disk je plný");
        } catch (...) {
            // The inner failure is recorded while it is still being handled, before the new
            // exception replaces it. That is how "disk je plný" can still appear in the box for
            // the outer one.
            KaRecordCurrentException();
            throw ENextException("Uložení posudku se nezdařilo");
        }
    };
    VclTest::PressKey('S');
    // The count goes from 1 to 2: the first failure did not stop the control from handling a
    // second key, and each failure gave one box.
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(boxes.Boxes[1].Caption, "Nastala výjimka");
    EXPECT_NE(boxes.Boxes[1].Text.Pos("disk je plný"), 0);
    // The focus and the form are still there.
    EXPECT_EQ(VclTest::FocusedControl(), c);
}

}  // namespace
