/*
 * Runs an edit field that is inactive, active (focused, its value shown whole) or edited (being
 * typed into). WndProc moves FStatus between these on keys, clicks and clipboard messages, and the
 * status methods set colours and caret to match. An edit ends in SetData when the focus moves on
 * within the form, or in DiscardEdit, which reads the stored value again. Undo records go to the
 * stack in Globals and come back through MakeUndo. Handlers and hooks may destroy the field, so a
 * weak token is tested after such calls before members are touched again.
 */
#include "Kalix/controls/KaMainEdit.h"

#include <cmath>
#include <memory>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/EditPeer.h"
#include "platform/vcl/Forms.h"

namespace {

// Grows with each refusal shown. KillFocus compares it before and after a store, because SetData
// returns false both for a refused value and for a field with nothing to write to.
unsigned g_refusals = 0;

const char* const kEditUndoDescription = "Změna hodnoty editačního políčka";

// A character that starts an edit when typed into a field that is not
// being edited: printable ones, Backspace and Enter. The other control
// characters (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z, Ctrl+A ...) are the window's
// commands and change nothing by themselves.
bool StartsTyping(char ch)
{
    // Where char is signed, accented letters are negative and would pass for control characters
    // without this cast.
    unsigned char c = static_cast<unsigned char>(ch);
    return c >= 0x20 || ch == '\b' || ch == '\r';
}

// Characters that put text into the window (overwrite replaces only for
// these).
bool InsertsText(char ch) { return static_cast<unsigned char>(ch) >= 0x20 && ch != '\x7f'; }

}  // namespace

void KaShowRefusal(const AnsiString& Text)
{
    // Counted before the box opens, because MessageBox pumps messages and code run meanwhile must
    // already see the new count.
    ++g_refusals;
    MessageBox(nullptr, Text.c_str(), "Upozornění", MB_OK | MB_ICONWARNING);
}

unsigned KaRefusalCount() { return g_refusals; }

bool KaValueRefused(TObject* Sender, const std::function<void(TObject*, double, TKaString&, bool&)>& Check,
                    double Value, const std::weak_ptr<int>& Alive)
{
    // Without a handler, or for NaN, there is nothing to check and the value counts as accepted.
    if (!Check || std::isnan(Value)) return false;
    TKaString message;
    // A handler that leaves the result alone accepts the value.
    bool ok = true;
    Check(Sender, Value, message, ok);
    // The handler destroyed the field: the answer is "refused", so that the caller stops, but no
    // message is shown.
    if (Alive.expired()) return true;
    if (!ok) KaShowRefusal(AnsiString(message.c_str()));
    return !ok;
}

AnsiString KaNotNumberText(const char* ErrorText, int Position)
{
    return AnsiString::Format("Zapsaný údaj není platné číslo\n - %s na pozici %d.", ErrorText ? ErrorText : "",
                              Position);
}

// ---------------------------------------------------------------------------

TKaMainEdit::TKaMainEdit(TComponent* AOwner) : TKaWinControl(AOwner)
{
    Font()->SetSize(10);
    FDesignFontHeight = Font()->Height();
    SetBounds(Left(), Top(), 120, (Screen ? Screen->PixelsPerInch() : 96) * 20 / 96);
    SetTabStop(true);
    UseNrSeparator = true;
    FTransparent = false;
    FBorderStyle = bsSingle;
    // Kept by the window until the user changes it.
    ControlStyle >> csSetCaption;
}

TKaMainEdit::~TKaMainEdit() = default;

void TKaMainEdit::SetBorderStyle(TBorderStyle v)
{
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    // The border is part of the window styles set in CreateParams, so a change needs a new window;
    // the test above spares that for an equal value.
    RecreateWnd();
}

void TKaMainEdit::CreateParams(TCreateParams& Params)
{
    RegisterEditPeerClass();
    TKaWinControl::CreateParams(Params);
    Params.WinClassName = "EDIT";
    Params.Style |= WS_CHILD | WS_TABSTOP | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
    switch (FAlignment) {
        case almCenter: Params.Style |= ES_CENTER; break;
        case almRight: Params.Style |= ES_RIGHT; break;
        default: Params.Style |= ES_LEFT; break;
    }
    if (!Enabled()) Params.Style |= WS_DISABLED;
    // The single border is drawn as the sunken client edge, so the plain border is taken out in
    // both cases; otherwise the two would add up.
    Params.Style &= ~WS_BORDER;
    if (FBorderStyle == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
        Params.ExStyle &= ~WS_EX_CLIENTEDGE;
    if (FTransparent) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TKaMainEdit::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    if (Globals) {
        if (!Enabled()) {
            StatusColors(Globals->DisabledColor, Globals->DisabledFontColor);
        } else {
            // The background starts as the normal colour. A transparent field on a form, frame or
            // panel takes its parent's colour, and this wins over the field's own inactive colour.
            TColor back = Globals->NormalColor;
            TWinControl* p = Parent();
            if (FTransparent && p && (p->Tag == KIND_FORM || p->Tag == KIND_FRAME || p->Tag == KIND_PANEL))
                back = p->Color();
            else if (FInactiveColorUse)
                back = FInactiveColor;
            StatusColors(back, Globals->NormalFontColor);
        }
    }
    // Starts the selection record as a bare caret at the end of the text, the state
    // InspectSelection compares with next.
    FLastSelStart = FLastSelEnd = static_cast<DWORD>(WindowText().Length());
    SetWindowUserData(NAV_BOTH);
    Tag = KIND_EDIT_BASE;
    // A window created anew in the middle of an edit gets its caret back.
    ShowCaretIf(FStatus == msEdited);
}

void TKaMainEdit::Loaded()
{
    TKaWinControl::Loaded();
    if (Enabled() && !FTransparent && FStatus == msInactive && FInactiveColorUse) SetColor(FInactiveColor);
}

void TKaMainEdit::CMColorChanged(TMessage& Message)
{
    TKaWinControl::CMColorChanged(Message);
    UpdateEditPeer(this);
}

void TKaMainEdit::CMEnabledChanged(TMessage& Message)
{
    if (Globals) {
        if (Enabled())
            StatusColors(Globals->NormalColor, Globals->NormalFontColor);
        else
            StatusColors(Globals->DisabledColor, clGrayText);
    }
    UpdateEditPeer(this);
    TKaWinControl::CMEnabledChanged(Message);
}

void TKaMainEdit::StatusColors(TColor back, TColor font)
{
    SetColor(back);
    Font()->SetColor(font);
    UpdateEditPeer(this);
}

void TKaMainEdit::ShowCaretIf(bool shown)
{
    if (HandleAllocated()) SetEditCaretShown(Handle(), shown);
}

// ---------------------------------------------------------------------------
// Statuses

void TKaMainEdit::SetActive()
{
    FStatus = msActive;
    if (Globals) StatusColors(Globals->ActiveColor, ReadableTextColor(Globals->ActiveColor, Globals->ActiveFontColor));
    ShowCaretIf(false);
    TKaWinControl::SetActive();
}

void TKaMainEdit::SetEdited()
{
    FStatus = msEdited;
    if (Globals) StatusColors(Globals->EditedColor, Globals->EditedFontColor);
    ShowCaretIf(true);
    TKaWinControl::SetEdited();
}

void TKaMainEdit::SetInactive()
{
    // The base class goes first here, unlike in SetActive and SetEdited, so the font colour and
    // the hidden caret set below are applied last.
    TKaWinControl::SetInactive();
    if (Globals) Font()->SetColor(Globals->NormalFontColor);
    UpdateEditPeer(this);
    ShowCaretIf(false);
}

void TKaMainEdit::KaSetFocus() { SetActive(); }

// ---------------------------------------------------------------------------
// Selection

void TKaMainEdit::GetSelStartEnd(unsigned& Start, unsigned& End)
{
    // The pointer form of EM_GETSEL gives full 32-bit positions, while its packed return value has
    // only 16 bits for each. Without a window both stay 0.
    DWORD s = 0, e = 0;
    if (HandleAllocated())
        SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    Start = s;
    End = e;
}

void TKaMainEdit::SetSelStartEnd(unsigned Start, unsigned End)
{
    if (HandleAllocated()) SendMessage(Handle(), EM_SETSEL, Start, static_cast<LPARAM>(End));
}

void TKaMainEdit::SetCursorPos(unsigned Pos) { SetSelStartEnd(Pos, Pos); }

void TKaMainEdit::PlaceCaret(unsigned Pos)
{
    SetCursorPos(Pos);
    if (HandleAllocated()) SendMessage(Handle(), EM_SCROLLCARET, 0, 0);
}

bool TKaMainEdit::SelectAll()
{
    // False for an empty text also keeps FClickSelected off after a click into an empty field.
    if (WindowText().IsEmpty()) return false;
    SetSelStartEnd(0, static_cast<unsigned>(WindowText().Length()));
    InspectSelection();
    return true;
}

void TKaMainEdit::SkipToEndText()
{
    if (!HandleAllocated()) return;
    unsigned len = static_cast<unsigned>(WindowText().Length());
    SetCursorPos(len);
    LRESULT lines = SendMessage(Handle(), EM_GETLINECOUNT, 0, 0);
    SendMessage(Handle(), EM_LINESCROLL, 0, lines);
    SendMessage(Handle(), EM_SCROLLCARET, 0, 0);
}

void TKaMainEdit::SendParentEscape()
{
    TCustomForm* form = GetParentForm(this);
    if (form && form->HandleAllocated()) SendMessage(form->Handle(), WM_EDIT_PARENT_ESCAPE, 0, 0);
}

bool TKaMainEdit::CursorOnBegin()
{
    unsigned s, e;
    GetSelStartEnd(s, e);
    // A selection that begins at 0 does not count, so an arrow key first collapses it inside the
    // window.
    return s == e && s == 0;
}

bool TKaMainEdit::CursorOnEnd()
{
    unsigned s, e;
    GetSelStartEnd(s, e);
    return s == e && s == static_cast<unsigned>(WindowText().Length());
}

bool TKaMainEdit::CursorOnSelection()
{
    if (!HandleAllocated()) return false;
    unsigned s, e;
    GetSelStartEnd(s, e);
    if (s == e) return false;
    TPoint p = ScreenToClient(Mouse->CursorPos());
    if (!ClientRect().Contains(p)) return false;
    LRESULT r = SendMessage(Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(p.x, p.y));
    // The low word of the answer is the character index; the high word holds the line.
    unsigned ch = LOWORD(static_cast<std::uintptr_t>(r));
    // The end counts as inside: with 2 to 5 selected, the positions 2, 3, 4 and 5 are hits.
    return ch >= s && ch <= e;
}

// Compares the window's selection with the one recorded last and raises the events for the
// difference. A caret that moves from 3 to 4 is only recorded and gives false. Going from a caret
// to a selection raises the select events, going back the unselect events, and growing from 2-5 to
// 2-6 only OnSelTextChanged. False is also the answer when a hook or handler has destroyed the
// field.
bool TKaMainEdit::InspectSelection()
{
    unsigned s, e;
    GetSelStartEnd(s, e);
    if (s == FLastSelStart && e == FLastSelEnd) return false;
    bool wasEmpty = FLastSelStart == FLastSelEnd;
    bool isEmpty = s == e;
    if (wasEmpty && isEmpty) {
        FLastSelStart = s;
        FLastSelEnd = e;
        return false;
    }
    std::weak_ptr<int> alive = AliveToken();
    if (wasEmpty) {
        if (Globals) CallHook(Globals->OnControlSelect);
        if (alive.expired()) return false;
        if (OnSelect) OnSelect(this);
    } else if (isEmpty) {
        if (Globals) CallHook(Globals->OnControlUnselect);
        if (alive.expired()) return false;
        if (OnUnselect) OnUnselect(this);
    }
    if (alive.expired()) return false;
    FLastSelStart = s;
    FLastSelEnd = e;
    if (OnSelTextChanged) OnSelTextChanged(this, s, e);
    return true;
}

// ---------------------------------------------------------------------------
// Patterns and dragging

void TKaMainEdit::CopyFromPattern(TKaWinControl* Pattern, int Index, bool Clear)
{
    TKaWinControl::CopyFromPattern(Pattern, Index, Clear);
    if (auto* p = dynamic_cast<TKaMainEdit*>(Pattern)) allowedNaN = p->allowedNaN;
    // Without Clear the field shows its own component name as the text.
    SetText(Clear ? AnsiString() : Name());
}

void TKaMainEdit::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    TKaWinControl::DragOver(Source, X, Y, State, Accept);
    // Overrides whatever the base class answered: the source must be an edit field of this family.
    // The field itself passes here, but DragDrop ignores it.
    Accept = dynamic_cast<TKaMainEdit*>(Source) != nullptr;
}

void TKaMainEdit::DragDrop(TObject* Source, int X, int Y)
{
    auto* source = dynamic_cast<TKaMainEdit*>(Source);
    if (!source || source == this) return;
    AnsiString text = source->WindowText();
    DWORD start = source->FLastSelStart, end = source->FLastSelEnd;
    if (end < start) std::swap(start, end);
    // Positions are 0-based and SubString counts from 1. With "123456" and a selection from 2 to 5
    // this is SubString(3, 3), which gives "345".
    SetText(text.SubString(static_cast<int>(start) + 1, static_cast<int>(end - start)));
    std::weak_ptr<int> alive = AliveToken();
    if (CanFocus()) SetFocus();
    if (alive.expired()) return;
    if (FStatus != msEdited) SetEdited();
    // A null value makes SetData take the window text, so the dropped text is evaluated and stored
    // like a typed one.
    SetData(nullptr, sopWrite);
    (void)X;
    (void)Y;
}

// ---------------------------------------------------------------------------
// Key operations

bool TKaMainEdit::OnVK_LEFT()
{
    // While typing, the base class gets the arrow only when the caret stands at the very start
    // with nothing selected; until then the key belongs to the text. OnVK_RIGHT does the same at
    // the end.
    if (FStatus == msEdited && !CursorOnBegin()) return true;
    return TKaWinControl::OnVK_LEFT();
}

bool TKaMainEdit::OnVK_RIGHT()
{
    if (FStatus == msEdited && !CursorOnEnd()) return true;
    return TKaWinControl::OnVK_RIGHT();
}

bool TKaMainEdit::OnVK_UP() { return TKaWinControl::OnVK_UP(); }
bool TKaMainEdit::OnVK_DOWN() { return TKaWinControl::OnVK_DOWN(); }

bool TKaMainEdit::OnHome()
{
    unsigned s, e;
    GetSelStartEnd(s, e);
    // While the caret or the selection reaches past the start, Home is a move within the text and
    // turns an active field into an edited one. Once at the start, the key goes to the base class.
    if (e != 0) {
        if (FStatus != msEdited) SetEdited();
    } else {
        TKaWinControl::OnHome();
    }
    return true;
}

bool TKaMainEdit::OnEnd()
{
    unsigned s, e;
    GetSelStartEnd(s, e);
    if (s == static_cast<unsigned>(WindowText().Length()))
        TKaWinControl::OnEnd();
    else if (FStatus != msEdited)
        SetEdited();
    return true;
}

bool TKaMainEdit::OnEscape()
{
    if (FStatus == msEdited) DiscardEdit();
    return TKaWinControl::OnEscape();
}

bool TKaMainEdit::OnVK_INSERT()
{
    bool pass = TKaWinControl::OnVK_INSERT();
    // The mode lives in Globals, so switching it in one field switches it for the others that read
    // it.
    if (FStatus == msEdited && Globals) Globals->OverwriteMode = !Globals->OverwriteMode;
    return pass;
}

// Drops the typed text. The stored value is read back first, then the undo group is closed, and
// only then does the field return to active.
void TKaMainEdit::DiscardEdit()
{
    std::weak_ptr<int> alive = AliveToken();
    GetData();
    if (alive.expired()) return;
    // The edit ends without a store: its undo group closes here.
    if (Globals && Globals->UndoStack && HandleAllocated()) Globals->UndoStack->CloseGroup(Handle());
    SetActive();
}

// ---------------------------------------------------------------------------
// Data

bool TKaMainEdit::IsBound() const { return !FReference.IsEmpty() && BoundData() != nullptr; }

void TKaMainEdit::RefuseExpression(const AnsiString& Formula, const char* ErrorPos, const char* ErrorText,
                                   bool ZeroBased)
{
    // The error pointer is turned into an offset only when it points into Formula; otherwise the
    // offset is 0. For "12+x" with the error at "x" the offset is 3: the message says position 4
    // and the caret goes to 4, behind the character. With ZeroBased both are 3.
    int offset = 0;
    if (ErrorPos && ErrorPos >= Formula.c_str() && ErrorPos <= Formula.c_str() + Formula.Length())
        offset = static_cast<int>(ErrorPos - Formula.c_str());
    std::weak_ptr<int> alive = AliveToken();
    KaShowRefusal(KaNotNumberText(ErrorText, ZeroBased ? offset : offset + 1));
    if (alive.expired()) return;
    unsigned caret = static_cast<unsigned>(ZeroBased ? offset : std::min(offset + 1, Formula.Length()));
    PlaceCaret(caret);
}

// ---------------------------------------------------------------------------
// Undo

bool TKaMainEdit::UndoKindSkipped(eUndoItemKind Kind) const { return Kind == uikStep || Kind == uikSingle; }

AnsiString TKaMainEdit::UndoText() { return WindowText(); }

void TKaMainEdit::AddEditUndo(TKaUndoStack* stack, eUndoItemKind Kind, const AnsiString& Text)
{
    // Undo items are tied to the window handle, so a field without a window records nothing.
    if (!stack || !HandleAllocated()) return;
    unsigned s, e;
    GetSelStartEnd(s, e);
    TKaEditUndoValue value;
    // The start goes into the low word, where MakeUndo reads it to place the caret; each half
    // holds 16 bits.
    value.Selection = MAKELONG(static_cast<int>(s), static_cast<int>(e));
    value.Text = Text;
    stack->AddItem(TKaUndoItem(Handle(), 0, Kind, MakeUndoValue(value), GetOwnerForm(Owner()), kEditUndoDescription));
}

void TKaMainEdit::CreateUndo(eUndoItemKind Kind)
{
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (!stack) return;
    // Kinds that UndoKindSkipped names are recorded only inside an open group.
    if (UndoKindSkipped(Kind) && !stack->GroupOpen) return;
    // A handler replaces the standard record completely; nothing is added after it.
    if (OnCreateUndo) {
        OnCreateUndo(this, stack);
        return;
    }
    AddEditUndo(stack, Kind, UndoText());
}

// Records the given text instead of the one in the window, and does so for any kind, even with no
// group open.
void TKaMainEdit::CreateUndoWithText(eUndoItemKind Kind, const AnsiString& Text)
{
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (!stack) return;
    if (OnCreateUndo) {
        OnCreateUndo(this, stack);
        return;
    }
    AddEditUndo(stack, Kind, Text);
}

void TKaMainEdit::RecordForRedo(eUndoItemKind Kind)
{
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    // Works only while the stack is undoing or redoing, when the present text must be kept for the
    // way back. During normal typing it does nothing.
    if (!stack || !(stack->Undoing() || stack->Redoing())) return;
    if (OnCreateUndo) {
        OnCreateUndo(this, stack);
        return;
    }
    AddEditUndo(stack, Kind, UndoText());
}

void TKaMainEdit::RestoreEditUndo(const TKaUndoItem&, const TKaEditUndoValue& Value)
{
    SetText(Value.Text);
}

void TKaMainEdit::MakeUndo(TKaUndoItem* Item, bool Remove)
{
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (!stack || !Item) return;
    // A handler takes over the whole restore, and the removal of the item with it.
    if (OnMakeUndo) {
        OnMakeUndo(this, Item, stack);
        return;
    }
    std::weak_ptr<int> alive = AliveToken();
    if (const TKaEditUndoValue* v = Item->ValueAs<TKaEditUndoValue>()) {
        TKaEditUndoValue value = *v;
        if (Item->Kind == uikStep) {
            // A typing step: the window only.
            SetText(value.Text);
            PlaceCaret(LOWORD(value.Selection));
        } else {
            RestoreEditUndo(*Item, value);
            if (alive.expired()) return;
            // The group's first item marks where the edit began. Undoing past it leaves the field
            // active, with no edit running; redoing it puts the field back into the edit.
            if (Item->Kind == uikGroupBegin) {
                if (stack->Undoing())
                    SetActive();
                else if (stack->Redoing())
                    SetEdited();
            }
        }
    }
    if (alive.expired()) return;
    if (Remove) stack->RemoveItem(Item);
}

// ---------------------------------------------------------------------------
// Messages

void TKaMainEdit::Change()
{
    if (OnChange) OnChange(this);
}

bool TKaMainEdit::FocusGoesInsideForm(HWND to)
{
    if (!to) return false;
    // A window of another thread, such as one in another program, never counts as inside the form.
    if (GetWindowThreadProcessId(to, nullptr) != GetCurrentThreadId()) return false;
    TCustomForm* form = GetParentForm(this);
    if (!form || !form->HandleAllocated()) return false;
    HWND f = form->Handle();
    return to == f || IsChild(f, to);
}

void TKaMainEdit::KillFocus(TMessage& Message)
{
    HWND to = reinterpret_cast<HWND>(Message.WParam);
    // When the focus leaves the form the edit is neither stored nor ended, so the user can go on
    // with it after coming back. The message box of a refusal lies outside the form as well, so
    // opening it does not start another store.
    if (FEditCommitMode == 0 || !FocusGoesInsideForm(to)) {
        TKaWinControl::WndProc(Message);
        return;
    }
    std::weak_ptr<int> alive = AliveToken();
    // Mode 0 was passed on above. Mode 1 ends the edit without storing it, mode 2 stores but does
    // not call SetInactive below, and other modes do both.
    if (FStatus == msEdited && FEditCommitMode != 1) {
        unsigned refusals = KaRefusalCount();
        bool stored = SetData(nullptr, sopWrite);
        if (alive.expired()) return;
        // A refused value (the user has been told why) keeps the field; a
        // field that had nothing to write goes on.
        if (!stored && KaRefusalCount() != refusals) {
            // The message is finished first and the focus is fetched back after it; a field that
            // has the focus again already needs neither.
            if (!Focused()) {
                TKaWinControl::WndProc(Message);
                if (alive.expired()) return;
                if (CanFocus()) SetFocus();
            }
            return;
        }
    }
    if (FEditCommitMode != 2) SetInactive();
    if (alive.expired()) return;
    TKaWinControl::WndProc(Message);
}

void TKaMainEdit::WndProc(TMessage& Message)
{
    // Taken before any case runs, since nearly all of them can reach code that destroys the field.
    // A case that returns has dealt with the message; one that breaks hands it to the base class
    // at the end.
    std::weak_ptr<int> alive = AliveToken();
    switch (Message.Msg) {
        case WM_KEYDOWN: {
            Word key = static_cast<Word>(Message.WParam);
            bool ctrl = GetKeyState(VK_CONTROL) < 0;
            bool shift = GetKeyState(VK_SHIFT) < 0;
            bool alt = GetKeyState(VK_MENU) < 0;
            switch (key) {
                case VK_RETURN:
                    if (FStatus == msEdited && !ctrl) {
                        // The focus moves on; the value is stored as it goes.
                        if (HandleAllocated()) PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
                        return;
                    }
                    break;
                case VK_ESCAPE:
                    if (FStatus == msEdited) {
                        DiscardEdit();
                        return;
                    }
                    break;
                case VK_DELETE:
                    if (FReadOnly) break;
                    // Ctrl+Delete empties a field being edited. Plain Delete on an active field
                    // must start the edit before it clears, so that the old value is still there
                    // for the undo record. Other combinations, such as Shift+Delete, are left to
                    // the window.
                    if (FStatus == msEdited && ctrl && !alt) {
                        ClearText();
                    } else if (FStatus == msActive && !ctrl && !shift && !alt) {
                        SetEdited();
                        if (alive.expired()) return;
                        ClearText();
                    }
                    break;
                case 'A':
                    // The key still goes on to the base class after the selection is made.
                    if (ctrl && !shift && !alt) SelectAll();
                    break;
                default: break;
            }
            if (alive.expired()) return;
            TKaWinControl::WndProc(Message);
            if (!alive.expired() && !(key == VK_DELETE && ctrl)) InspectSelection();
            return;
        }
        case WM_KEYUP:
            TKaWinControl::WndProc(Message);
            // The window has moved the caret by now.
            if (!alive.expired()) InspectSelection();
            return;
        case WM_CHAR: {
            char ch = static_cast<char>(Message.WParam);
            // A read-only field still copies.
            if (FReadOnly && ch != '\x03') return;
            // Tab and Escape do their work as key-down messages; their characters must not reach
            // the text.
            if (ch == '\t' || ch == '\x1b') return;
            // Ctrl+Enter arrives as a line feed.
            if (ch == '\n' && GetKeyState(VK_CONTROL) < 0) return;
            if (FStatus == msEdited) {
                if (Globals && Globals->OverwriteMode && InsertsText(ch) && HandleAllocated()) {
                    unsigned s, e;
                    GetSelStartEnd(s, e);
                    // In overwrite mode the next character is deleted before the new one is
                    // inserted: in "1234" with the caret at 1, typing 9 removes the 2 and gives
                    // "1934". At the end of the text there is nothing to delete and the character
                    // is appended.
                    if (e < static_cast<unsigned>(WindowText().Length())) {
                        SetSelStartEnd(s, e + 1);
                        SendMessage(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
                    }
                }
                // Enter was handled as a key-down message, and a single-line edit window would
                // only beep at its character.
                if (ch != '\r') TCustomControl::WndProc(Message);
                if (!alive.expired()) InspectSelection();
                return;
            }
            // A pattern field with a master does not start an edit on its own; the character goes
            // to the base class.
            if (FControlFunction == cfGridPattern && FControlMaster) {
                TKaWinControl::WndProc(Message);
                return;
            }
            if (!StartsTyping(ch)) {
                TCustomControl::WndProc(Message);
                return;
            }
            // The first character of an edit: the value before it goes to
            // the undo stack with the status change, then the text is
            // replaced. A field reached by the keyboard (Tab, Enter, an
            // arrow) shows its whole value, as on any desktop, and the first
            // key replaces it whatever the switch ClearsOnType() says: the
            // switch decides only what a click does (see the click below).
            SetEdited();
            if (alive.expired()) return;
            // Enter opens the edit with the value kept and the caret at its end. Other characters
            // clear the text first, so typing 7 over "125" leaves "7", and Backspace leaves it
            // empty.
            if (ch != '\r') {
                ClearText();
                TCustomControl::WndProc(Message);
                if (alive.expired()) return;
            }
            SkipToEndText();
            return;
        }
        case WM_SETFOCUS:
            TKaWinControl::WndProc(Message);
            if (alive.expired()) return;
            // Only an inactive field becomes active, so an edit interrupted by a switch to another
            // window goes on as an edit.
            if (FStatus == msInactive) SetActive();
            ShowCaretIf(FStatus == msEdited);
            return;
        case WM_KILLFOCUS: KillFocus(Message); return;
        case WM_LBUTTONDOWN:
            FClickSelected = false;
            if (InspectSelection() && CursorOnSelection()) {
                BeginDrag(true, 5);
                return;
            }
            if (alive.expired()) return;
            TKaWinControl::WndProc(Message);
            if (alive.expired()) return;
            // Known only after the base call: a field whose value was refused may have taken the
            // focus back.
            if (Focused()) {
                if (Globals) CallHook(Globals->OnControlSelect);
                if (alive.expired()) return;
                if (FControlFunction == cfGridPattern) {
                    SetActive();
                    ShowCaretIf(false);
                } else if (FStatus != msEdited) {
                    SetEdited();
                    if (alive.expired()) return;
                    // A number is typed anew more often than mended: while
                    // the switch is on, the click selects it and the first
                    // key replaces it; off, the caret stays where the mouse
                    // fell. The switch's one reader.
                    if (ClickSelectsAll() && Globals && Globals->ClearsOnType() && FStatus == msEdited)
                        FClickSelected = SelectAll();
                }
            } else {
                // Without the focus no edit starts, and the press is ended at once with a button
                // release.
                Perform(WM_LBUTTONUP, Message.WParam, Message.LParam);
            }
            return;
        case WM_MOUSEMOVE:
            // The button still down after the click that selected the
            // number: the selection stays whole.
            if (FClickSelected && (Message.WParam & MK_LBUTTON)) return;
            break;
        case WM_LBUTTONUP:
            TKaWinControl::WndProc(Message);
            if (alive.expired()) return;
            if (FClickSelected) {
                FClickSelected = false;
                // The number is selected again once the button is up, so that the first key
                // replaces all of it.
                if (FStatus == msEdited) SelectAll();
            }
            if (!alive.expired()) InspectSelection();
            return;
        case WM_LBUTTONDBLCLK:
            TKaWinControl::WndProc(Message);
            // The double click is passed to the master as a posted message, which it handles after
            // this one is finished.
            if (!alive.expired() && FControlFunction == cfGridPattern && FControlMaster &&
                FControlMaster->HandleAllocated())
                PostMessage(FControlMaster->Handle(), WM_GRID_INC, Message.WParam, Message.LParam);
            return;
        case WM_CUT:
            if (FReadOnly) return;
            // Cutting from an active field takes the whole value: the edit starts, everything is
            // selected and cut, the empty text is stored and the field returns to active. During
            // an edit the window cuts just its selection.
            if (FStatus == msActive) {
                SetEdited();
                if (alive.expired()) return;
                SelectAll();
                TKaWinControl::WndProc(Message);
                if (alive.expired()) return;
                // The now empty field is stored; a refused store shows the
                // stored value again.
                if (!SetData(nullptr, sopWrite) && !alive.expired()) GetData();
                if (alive.expired()) return;
                SetActive();
                return;
            }
            break;
        case WM_COPY:
            // An active field copies its whole text.
            if (FStatus == msActive) SelectAll();
            break;
        case WM_PASTE:
            if (FReadOnly) return;
            // During an edit the text is pasted at the caret. In an active field it replaces the
            // whole value, so the edit is started and the text cleared before the base class
            // pastes.
            if (FStatus == msEdited || FControlFunction == cfGridPattern) break;
            SetEdited();
            if (alive.expired()) return;
            ClearText();
            break;
        case WM_CLEAR:
        case WM_UNDO:
        case EM_UNDO:
            // These messages change the text without a key press, so the read-only test in WM_CHAR
            // would not stop them.
            if (FReadOnly) return;
            break;
        case CN_COMMAND:
            // The edit window sends its notifications to the parent, and they come back here as
            // CN_COMMAND. EN_UPDATE comes before the changed text is drawn, EN_CHANGE after it.
            switch (HIWORD(Message.WParam)) {
                case EN_CHANGE: Change(); return;
                case EN_UPDATE: EditUpdate(); return;
                default: break;
            }
            break;
        default: break;
    }
    TKaWinControl::WndProc(Message);
}
