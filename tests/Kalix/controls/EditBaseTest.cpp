// The edit field base: statuses and colours, the keys and characters that
// move a field between them, storing on Enter and on focus loss, the
// clipboard and the selection. Driven through real fields on a shown form.
#include "EditFixture.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMultiLineEdit.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexpression.h"
#include "platform/vcl/Clipbrd.h"

namespace {

// The names here are the ones the tests pass to Field and to the data object's getters and
// setters, so a renamed row must be renamed there too. Text2 mostly serves the field that takes
// the focus away from the one under test.
DataItem editItems[] = {
    {"Text", DT_STRING, 0, 0, 0, 1, nullptr},     {"Byte", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Word", DT_WORD, 0, 0, 0, 1, nullptr},       {"DWord", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Int8", DT_INT8, 0, 0, 0, 1, nullptr},       {"Int16", DT_INT16, 0, 0, 0, 1, nullptr},
    {"Int32", DT_INT32, 0, 0, 0, 1, nullptr},     {"Double", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Expr", DT_EXPRESSION, 0, 0, 0, 1, nullptr}, {"Text2", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr},
};

}  // namespace

// Stands outside the unnamed namespaces and so has external linkage, while its item table stays
// private to this file.
TKaDataClass DC_EDIT_TEST("DC_EDIT_TEST", 0, editItems);

namespace {

using EditBaseTest = EditFixture;

// Follows one field through inactive, active, edited and back to inactive, checking at each step
// what the item holds, so a store that comes too early shows up as well as a missing one.
TEST_F(EditBaseTest, TypingIntoAnActiveFieldReplacesItsTextAndStoresOnEnter)
{
    data->SetWord("Word", 1234);
    auto* a = Field<TKaIntEdit>("Word");
    a->SetIntType(itWord);
    auto* b = Field<TKaIntEdit>("Int16", 200);
    b->SetIntType(itInt16);
    Show();
    // Thousands are grouped with a no-break space, so 1234 is shown as "1", NBSP, "234"; an
    // ordinary space would not match.
    EXPECT_EQ(a->Text(), AnsiString("1") + NBSP + "234");
    // Going to b first makes a inactive whatever field Show left focused, so the next Focus is a
    // real change of status.
    Focus(b);
    EXPECT_EQ(a->Status(), msInactive);
    Focus(a);
    EXPECT_EQ(a->Status(), msActive);
    EXPECT_EQ(a->Color(), Globals->ActiveColor);
    EXPECT_FALSE(IsEditCaretShown(a->Handle()));
    Type("7");
    EXPECT_EQ(a->Status(), msEdited);
    EXPECT_EQ(a->Text(), "7");
    EXPECT_EQ(Selection(a), "1-1");  // the caret after the 7
    EXPECT_TRUE(IsEditCaretShown(a->Handle()));
    EXPECT_EQ(data->GetWord("Word"), 1234);  // nothing stored while typing
    // Enter ends the edit as well as moving on: the focus goes to b and the 7 is stored in place
    // of 1234.
    Press(VK_RETURN);
    EXPECT_EQ(VclTest::FocusedControl(), b);
    EXPECT_EQ(data->GetWord("Word"), 7);
    EXPECT_EQ(a->Status(), msInactive);
    EXPECT_EQ(a->Color(), Globals->NormalColor);
    EXPECT_TRUE(boxes.Boxes.empty());
}

// Enter depends on the status: in an active field it starts an edit of the present text, in an
// edited one it stores and moves on.
TEST_F(EditBaseTest, EnterInAnActiveFieldEditsItAndASecondEnterMovesOnAndStores)
{
    data->SetString("Text", "abc");
    auto* a = Field<TKaStringEdit>("Text");
    auto* b = Field<TKaStringEdit>("Text2", 200);
    int changes = 0;
    a->OnChangeData = [&](TObject*, const TKaString&, bool) { ++changes; };
    Show();
    Focus(a);
    Press(VK_RETURN);
    EXPECT_EQ(a->Status(), msEdited);
    EXPECT_EQ(a->Text(), "abc");
    EXPECT_EQ(VclTest::FocusedControl(), a);
    Type("d");  // the caret is at the end: typing goes on
    EXPECT_EQ(a->Text(), "abcd");
    Press(VK_RETURN);
    EXPECT_EQ(VclTest::FocusedControl(), b);
    EXPECT_EQ(data->GetString("Text"), "abcd");
    // Starting the edit and typing "d" announce nothing; the single call comes from the store.
    EXPECT_EQ(changes, 1);
}

TEST_F(EditBaseTest, EscapeInAnEditedFieldShowsTheStoredValueAgainAndWritesNothing)
{
    data->SetInt32("Int32", 42);
    auto* a = Field<TKaIntEdit>("Int32");
    a->SetIntType(itInt32);
    int dataChanged = 0;
    // The hook below is a lambda without captures, so it can reach the local counter only through
    // a static pointer, set again on each run.
    static int* counter = nullptr;
    counter = &dataChanged;
    Globals->OnControlDataChanged = [](TWinControl*) { ++*counter; };
    int queries = 0;
    // Refusing the close keeps the form and its field alive, so the second Escape can be counted
    // by the query it raises.
    form->OnCloseQuery = [&](TObject*, bool& can) {
        ++queries;
        can = false;
    };
    Show();
    dataChanged = 0;  // the form's activation announces itself
    Focus(a);
    Type("99");
    EXPECT_EQ(a->Text(), "99");
    Press(VK_ESCAPE);
    EXPECT_EQ(a->Text(), "42");
    // The field falls back to active, not inactive: it keeps the focus, and the next Escape finds
    // no edit to end.
    EXPECT_EQ(a->Status(), msActive);
    EXPECT_EQ(data->GetInt32("Int32"), 42);
    EXPECT_EQ(dataChanged, 0);
    EXPECT_EQ(queries, 0);  // the first Escape only ended the edit
    // Escape in the active field asks to close the form.
    Press(VK_ESCAPE);
    EXPECT_EQ(queries, 1);
}

TEST_F(EditBaseTest, DeleteEmptiesAnActiveFieldAndTheItemChangesOnlyWhenStored)
{
    data->SetString("Text", "abc");
    auto* a = Field<TKaStringEdit>("Text");
    auto* b = Field<TKaStringEdit>("Text2", 200);
    Show();
    Focus(a);
    // Delete clears the whole value without a selection and starts an edit; the item keeps "abc"
    // until Tab stores the empty text.
    Press(VK_DELETE);
    EXPECT_EQ(a->Text(), "");
    EXPECT_EQ(a->Status(), msEdited);
    EXPECT_EQ(data->GetString("Text"), "abc");
    Press(VK_TAB);
    EXPECT_EQ(VclTest::FocusedControl(), b);
    EXPECT_EQ(data->GetString("Text"), "");
    // A read-only field ignores Delete and typing.
    data->SetString("Text2", "keep");
    // The item was changed directly in the data object, so the field has to read it again before
    // its text can be checked.
    b->GetData();
    b->SetReadOnly(true);
    Focus(b);
    Press(VK_DELETE);
    Type("x");
    EXPECT_EQ(b->Text(), "keep");
    EXPECT_EQ(b->Status(), msActive);
}

// The overwrite switch lives in Globals, not in the field, so one field's Insert key changes it
// for the others too. The test switches it back off before it ends.
TEST_F(EditBaseTest, InsertInAnEditedFieldSwitchesEveryFieldToOverwrite)
{
    data->SetString("Text", "abc");
    auto* a = Field<TKaStringEdit>("Text");
    Field<TKaStringEdit>("Text2", 200);
    Show();
    Focus(a);
    // Insert in an active field toggles nothing.
    Press(VK_INSERT);
    EXPECT_FALSE(Globals->OverwriteMode);
    Press(VK_END);  // edits, the caret goes to the end
    EXPECT_EQ(a->Status(), msEdited);
    Press(VK_HOME);
    EXPECT_EQ(Selection(a), "0-0");
    // Ctrl+Insert is the usual Windows copy shortcut, so it must not be taken for the mode switch.
    Press(VK_INSERT, TShiftState{ssCtrl});
    EXPECT_FALSE(Globals->OverwriteMode);
    Press(VK_INSERT);
    EXPECT_TRUE(Globals->OverwriteMode);
    Type("x");
    // The caret stands at 0, so in overwrite mode x takes the place of a: "abc" becomes "xbc" and
    // the caret moves to 1.
    EXPECT_EQ(a->Text(), "xbc");
    Press(VK_INSERT);
    EXPECT_FALSE(Globals->OverwriteMode);
    Type("y");
    // Back in insert mode, y goes in at caret position 1 and pushes "bc" along instead of
    // replacing b.
    EXPECT_EQ(a->Text(), "xybc");
}

TEST_F(EditBaseTest, CopyInAnActiveFieldTakesTheWholeTextAndPasteReplacesIt)
{
    data->SetString("Text", "abc def");
    auto* a = Field<TKaStringEdit>("Text");
    Show();
    Focus(a);
    // A partial selection is set on purpose: were it respected in an active field, the copy would
    // be "abc" and not the whole text.
    a->SetSelStartEnd(0, 3);
    Press('C', TShiftState{ssCtrl});
    EXPECT_EQ(Clipboard()->AsText(), "abc def");
    EXPECT_EQ(a->Status(), msActive);
    // In an edited field only the selection.
    Press(VK_END);
    // The end position is exclusive: 4 to 7 covers the last three characters of the seven in "abc
    // def".
    a->SetSelStartEnd(4, 7);
    Press('C', TShiftState{ssCtrl});
    EXPECT_EQ(Clipboard()->AsText(), "def");
    // A paste into an active field replaces the whole value.
    Press(VK_ESCAPE);
    Clipboard()->SetAsText("42");
    // Again a selection that must be ignored: a paste over it alone would give "42bc def".
    a->SetSelStartEnd(0, 1);
    Press('V', TShiftState{ssCtrl});
    EXPECT_EQ(a->Text(), "42");
    EXPECT_EQ(a->Status(), msEdited);
    // Cut in an active field takes the whole text and stores the empty field.
    Press(VK_ESCAPE);
    EXPECT_EQ(a->Text(), "abc def");
    Press('X', TShiftState{ssCtrl});
    EXPECT_EQ(Clipboard()->AsText(), "abc def");
    // The item is already empty although neither Enter nor Tab was pressed, unlike Delete, which
    // leaves the store to the end of the edit.
    EXPECT_EQ(data->GetString("Text"), "");
    EXPECT_EQ(a->Status(), msActive);
}

// Focus that goes to another form leaves the edit pending: text and edited status stay, and the
// item keeps its old value.
TEST_F(EditBaseTest, LosingTheFocusOutsideTheFormStoresNothing)
{
    data->SetString("Text", "abc");
    auto* a = Field<TKaStringEdit>("Text");
    Show();
    Focus(a);
    Type("new");
    TKaForm* other = NewForm<TKaForm>();
    auto* elsewhere = new TKaStringEdit(other);
    elsewhere->SetParent(other);
    VclTest::ShowAndActivate(other);
    Focus(elsewhere);
    EXPECT_EQ(VclTest::FocusedControl(), elsewhere);
    EXPECT_EQ(a->Status(), msEdited);
    EXPECT_EQ(a->Text(), "new");
    EXPECT_EQ(data->GetString("Text"), "abc");
}

TEST_F(EditBaseTest, EditCommitModeDecidesWhatFocusLossDoes)
{
    // The mode works as two bits: 1 makes the field inactive when it loses the focus, 2 stores the
    // text. Mode 2 therefore stores "typed" but stays edited, and mode 3 does both. The typed text
    // stays visible in each case.
    struct Case {
        Byte mode;
        const char* stored;
        eStatus after;
        const char* shown;
    } cases[] = {
        {0, "old", msEdited, "typed"},
        {1, "old", msInactive, "typed"},
        {2, "typed", msEdited, "typed"},
        {3, "typed", msInactive, "typed"},
    };
    auto* a = Field<TKaStringEdit>("Text");
    auto* b = Field<TKaStringEdit>("Text2", 200);
    Show();
    for (const Case& c : cases) {
        // Each round starts again from "old" in both the item and the field, since modes 2 and 3
        // overwrite it.
        data->SetString("Text", "old");
        a->GetData();
        a->SetEditCommitMode(c.mode);
        Focus(a);
        Type("typed");
        Focus(b);
        EXPECT_EQ(data->GetString("Text"), c.stored) << int(c.mode);
        EXPECT_EQ(a->Status(), c.after) << int(c.mode);
        EXPECT_EQ(a->Text(), c.shown) << int(c.mode);
        // Modes 0 and 2 leave the field edited, so its status is reset by hand before the next
        // mode is tried.
        a->SetInactive();
    }
}

TEST_F(EditBaseTest, ARefusedValueKeepsTheFieldEditedAndFocused)
{
    data->SetByte("Byte", 5);
    auto* a = Field<TKaIntEdit>("Byte");
    auto* b = Field<TKaIntEdit>("Word", 200);
    Show();
    Focus(a);
    Type("12a");
    Press(VK_TAB);
    // A fatal check, because the lines after it index the first box and an empty list would be
    // read out of bounds.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Zapsaný údaj není platné číslo\n - Výraz je chybně zadán na pozici 3.");
    EXPECT_EQ(boxes.Boxes[0].Caption, "Upozornění");
    EXPECT_EQ(boxes.Boxes[0].Flags & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_EQ(VclTest::FocusedControl(), a);
    EXPECT_EQ(a->Status(), msEdited);
    // The message counts characters from 1, so the a in "12a" is at position 3; the caret counts
    // gaps from 0, so 3 is the place just behind it.
    EXPECT_EQ(Selection(a), "3-3");  // after the a
    EXPECT_EQ(b->Status(), msInactive);
    EXPECT_EQ(data->GetByte("Byte"), 5);
    // Mended, the value goes in and the focus on.
    Press(VK_BACK);
    // Backspace removed the a at the caret the refusal had set, which leaves "12"; Tab now stores
    // 12 and no second box appears.
    Press(VK_TAB);
    EXPECT_EQ(VclTest::FocusedControl(), b);
    EXPECT_EQ(data->GetByte("Byte"), 12);
    EXPECT_EQ(boxes.Boxes.size(), 1u);
}

TEST_F(EditBaseTest, StatusChangesCallTheHooksAndSetTheColours)
{
    // Static because the hooks are lambdas without captures; it outlives the test, so it is
    // cleared before use.
    static std::string log;
    log.clear();
    Globals->OnControlActive = [](TWinControl*) { log += "A"; };
    Globals->OnControlEdited = [](TWinControl*) { log += "E"; };
    Globals->OnControlInactive = [](TWinControl*) { log += "I"; };
    auto* a = Field<TKaStringEdit>("Text");
    auto* b = Field<TKaStringEdit>("Text2", 200);
    Show();
    Focus(b);
    // Drops the letters logged by showing the form and by the first focus, so the log holds just
    // the move to a and back.
    log.clear();
    Focus(a);
    Type("x");
    EXPECT_EQ(a->Color(), Globals->EditedColor);
    EXPECT_EQ(a->Font()->Color(), Globals->EditedFontColor);
    Focus(b);
    // b went inactive, a active, edited and inactive again, b active.
    EXPECT_EQ(log, "IAEIA");
    EXPECT_EQ(a->Color(), Globals->NormalColor);
    EXPECT_EQ(a->Font()->Color(), Globals->NormalFontColor);
    // A disabled field takes the disabled colour and its window is disabled.
    a->SetEnabled(false);
    EXPECT_EQ(a->Color(), Globals->DisabledColor);
    EXPECT_FALSE(IsWindowEnabled(a->Handle()));
    a->SetEnabled(true);
    EXPECT_EQ(a->Color(), Globals->NormalColor);
    EXPECT_TRUE(IsWindowEnabled(a->Handle()));
}

TEST_F(EditBaseTest, AClickEditsTheFieldAndSelectionChangesAreReported)
{
    data->SetString("Text", "abcdef");
    auto* a = Field<TKaStringEdit>("Text");
    Field<TKaStringEdit>("Text2", 200);
    std::vector<std::string> events;
    a->OnSelect = [&](TObject*) { events.push_back("select"); };
    a->OnUnselect = [&](TObject*) { events.push_back("unselect"); };
    a->OnSelTextChanged = [&](TObject*, DWORD s, DWORD e) { events.push_back(std::to_string(s) + "-" + std::to_string(e)); };
    Show();
    VclTest::Click(a, 5, 5);
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), a);
    EXPECT_EQ(a->Status(), msEdited);
    // The click itself may have reported selection changes; only those made by the keys below are
    // to be compared.
    events.clear();
    Press(VK_HOME);
    Press(VK_RIGHT, TShiftState{ssShift});
    Press(VK_RIGHT, TShiftState{ssShift});
    Press(VK_RIGHT);
    // Further events may follow the four that are checked, so this sets a lower bound, and it
    // stops the test before a short list is indexed.
    ASSERT_GE(events.size(), 4u);
    // From the caret at 0, two Shift+Right steps select 0-1 and then 0-2. OnSelect comes once,
    // ahead of the first range, and a plain Right drops the selection with OnUnselect.
    EXPECT_EQ(events[0], "select");
    EXPECT_EQ(events[1], "0-1");
    EXPECT_EQ(events[2], "0-2");
    EXPECT_EQ(events[3], "unselect");
}

TEST_F(EditBaseTest, WindowsTakeTheKindCodesAlignmentAndNavigationFlags)
{
    auto* t = Field<TKaStringEdit>("Text");
    auto* i = Field<TKaIntEdit>("Byte", 10, 40);
    auto* d = Field<TKaDoubleEdit>("Double", 10, 70);
    Show();
    EXPECT_EQ(t->Tag, KIND_TEXT_EDIT);
    EXPECT_EQ(i->Tag, KIND_INTEGER_EDIT);
    EXPECT_EQ(d->Tag, KIND_DECIMAL_EDIT);
    for (TKaMainEdit* e : std::vector<TKaMainEdit*>{t, i, d}) {
        EXPECT_EQ(e->WindowUserData(), NAV_BOTH);
        EXPECT_EQ(e->Width(), 120);
        // The height is 20 pixels at 96 dpi and scales with the screen: at 120 dpi it is 120 * 20
        // / 96 = 25. Multiplying first matters, as 20 / 96 alone is 0 in integers.
        EXPECT_EQ(e->Height(), Screen->PixelsPerInch() * 20 / 96);
        EXPECT_EQ(e->Font()->Size(), 10);
        EXPECT_TRUE(e->WindowExStyle() & WS_EX_CLIENTEDGE);
    }
    EXPECT_EQ(t->Alignment(), almLeft);
    EXPECT_EQ(i->Alignment(), almRight);
    EXPECT_TRUE(i->WindowStyle() & ES_RIGHT);
    // The border is changed on a window that is already shown, and its extended style must follow.
    t->SetBorderStyle(bsNone);
    EXPECT_FALSE(t->WindowExStyle() & WS_EX_CLIENTEDGE);
}

TEST_F(EditBaseTest, AnUnboundFieldReportsThatItStoredNothingAndLetsTheFocusGo)
{
    auto* i = Field<TKaIntEdit>(nullptr);
    i->SetIntType(itInt32);
    auto* d = Field<TKaDoubleEdit>(nullptr, 10, 40);
    auto* t = Field<TKaStringEdit>(nullptr, 10, 70);
    auto* other = Field<TKaStringEdit>("Text2", 200);
    int announced = -1;
    i->OnChangeData = [&](TObject*, int v, bool) { announced = v; };
    Show();
    int seven = 7;
    double half = 0.5;
    // False here means that nothing was stored, not that the value was refused: the field still
    // shows and announces it.
    EXPECT_FALSE(i->SetData(&seven, sopWrite));
    EXPECT_EQ(announced, 7);  // the value is still shown and announced
    EXPECT_EQ(i->Text(), "7");
    EXPECT_FALSE(d->SetData(&half, sopWrite));
    EXPECT_FALSE(t->SetData(const_cast<char*>("x"), sopWrite));
    // A field with a Reference but no data object behaves the same.
    t->SetReference("Text");
    SetPendingFormData(nullptr, nullptr);
    // The form of t has its data, so a Reference set late is enough to bind it, and clearing the
    // pending data does not undo that.
    EXPECT_TRUE(t->IsBound());
    TKaForm* empty = NewForm<TKaForm>();
    auto* loose = new TKaStringEdit(empty);
    loose->SetParent(empty);
    loose->SetReference("Text");
    // The same Reference on a form without data leaves the field unbound, and SetData answers
    // false.
    EXPECT_FALSE(loose->IsBound());
    EXPECT_FALSE(loose->SetData(const_cast<char*>("x"), sopWrite));
    // Typing into an unbound field and leaving it: no box, the focus goes.
    Focus(i);
    Type("12");
    Press(VK_TAB);
    // Asks only that the focus has left the field, not where it went.
    EXPECT_NE(VclTest::FocusedControl(), i);
    EXPECT_EQ(i->Status(), msInactive);
    EXPECT_EQ(announced, 12);
    EXPECT_TRUE(boxes.Boxes.empty());
    (void)other;
}

TEST_F(EditBaseTest, DroppedTextComesFromTheSourcesRememberedSelection)
{
    data->SetString("Text", "hello world");
    auto* source = Field<TKaStringEdit>("Text");
    auto* target = Field<TKaStringEdit>("Text2", 200);
    Show();
    Focus(source);
    Press(VK_END);
    source->SetSelStartEnd(6, 11);
    // Makes the source take note of its selection, 6 to 11 or "world", which the drop below uses
    // instead of the whole text.
    source->InspectSelection();
    bool accept = false;
    target->DragOver(source, 1, 1, dsDragMove, accept);
    EXPECT_TRUE(accept);
    // A form is no source of text. accept is still true from the call before, so the false below
    // shows that DragOver writes the refusal itself.
    target->DragOver(form, 1, 1, dsDragMove, accept);
    EXPECT_FALSE(accept);
    target->DragDrop(source, 1, 1);
    EXPECT_EQ(target->Text(), "world");
    // A drop stores its text at once, without Enter or Tab, and brings the focus to the target.
    EXPECT_EQ(data->GetString("Text2"), "world");
    EXPECT_EQ(VclTest::FocusedControl(), target);
    // A field dropped on itself changes nothing.
    target->DragDrop(target, 1, 1);
    EXPECT_EQ(target->Text(), "world");
}

// A frame whose fields come from its "form file": they read their items
// while the frame loads.
class TEditFrame : public TKaFrame {
public:
    // Each child gets the frame as both owner and parent. References are set here, before loading,
    // because loading is when the fields read their items.
    explicit TEditFrame(TComponent* owner) : TKaFrame(owner)
    {
        Count = new TKaIntEdit(this);
        Count->SetParent(this);
        Count->SetReference("Word");
        Count->SetIntType(itWord);
        Area = new TKaExpEdit(this);
        Area->SetParent(this);
        Area->SetTop(30);
        Area->SetReference("Expr");
        Area->SetResultText("= % m2");
        Note = new TKaMultiLineEdit(this);
        Note->SetParent(this);
        Note->SetTop(60);
        // This field has no Reference, so the line added here has to survive the loading
        // unchanged.
        Note->Lines()->Add("z formuláře");
    }
    // Plain pointers without a destructor: the frame is the Owner of these components and frees
    // them.
    TKaIntEdit* Count;
    TKaExpEdit* Area;
    TKaMultiLineEdit* Note;
};

TEST_F(EditBaseTest, FieldsReadTheirItemsWhenTheirFrameLoads)
{
    // The items must be filled before the frame is created, since its fields are not asked to read
    // again afterwards.
    data->SetWord("Word", 4321);
    data->SetExpression("Expr", TKaExpression("2*2,5"));
    int loadedWith = -1;
    bool fromLoaded = false;
    auto* frame = CreateComponent<TEditFrame>(form);
    frame->SetParent(form);
    EXPECT_EQ(frame->Count->Text(), AnsiString("4") + NBSP + "321");
    EXPECT_EQ(frame->Area->Edit()->Text(), "2*2,5");
    EXPECT_EQ(frame->Area->Edit()->Reference(), "Expr");
    // The % in the result text stands for the computed value: 2*2,5 with a decimal comma gives 5,
    // so "= % m2" becomes "= 5 m2". The inner edit keeps showing the formula.
    EXPECT_EQ(frame->Area->ResultLabel()->Text(), "= 5 m2");
    EXPECT_EQ(frame->Note->Text(), "z formuláře");
    // Loading announces the value shown.
    frame->Count->OnChangeData = [&](TObject*, int v, bool loaded) {
        loadedWith = v;
        fromLoaded = loaded;
    };
    // Called by hand, because the handler was attached only after the frame had loaded.
    frame->Count->ChangeData(true);
    EXPECT_EQ(loadedWith, 4321);
    EXPECT_TRUE(fromLoaded);
}

TEST_F(EditBaseTest, TypingIntoAGridPatternStartsEditingInTheGrid)
{
    auto* grid = new TMessageSink(form);
    grid->SetParent(form);
    // The pattern has no Reference; its text is set directly, and the grid named as its master
    // receives what is typed.
    auto* pattern = Field<TKaStringEdit>(nullptr);
    pattern->SetText("vzor");
    pattern->SetControlMaster(grid);
    pattern->SetControlFunction(cfGridPattern);
    Show();
    Focus(pattern);
    Type("a");
    // Delivers messages still waiting in the queue before the grid's log is read.
    VclTest::ProcessMessages();
    EXPECT_EQ(pattern->Text(), "vzor");
    ASSERT_EQ(grid->Log.size(), 1u);
    EXPECT_EQ(grid->Log[0].Msg, WM_GRID_INC);
    // The typed character travels in WParam, so the grid can begin its edit with it while the
    // pattern keeps "vzor".
    EXPECT_EQ(grid->Log[0].WParam, static_cast<WPARAM>('a'));
    // A click makes the pattern active, never edited.
    VclTest::Click(pattern, 5, 5);
    EXPECT_EQ(pattern->Status(), msActive);
    EXPECT_FALSE(IsEditCaretShown(pattern->Handle()));
}

}  // namespace
