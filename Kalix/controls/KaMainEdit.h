// TKaMainEdit: the base of the library's typed edit fields (integer,
// decimal, text, the expression edit's inner field and the multi-line
// field).
//
// A field is in one of three statuses: inactive (no focus), active (focused,
// highlighted in the active colours, no caret) and edited (being typed into,
// caret shown). Typing, a click, Delete, a paste, Enter or Home and End away
// from the edges make an active field edited; Escape puts the stored value
// back and leaves it active; Enter moves the focus on. An edited field
// stores its value when the focus moves to another control of its form (the
// edit commit mode decides how); a refused value keeps the field edited and
// focused. The base reads and writes nothing itself: each descendant supplies
// GetData, SetData and ChangeData for its item type, and the integer,
// decimal and text fields record their edits in the undo stack through the
// edit undo record of this class.
//
// A click into a field that is not being edited makes it edited. A number
// field (integer, decimal, formula) then selects its whole text while the
// configuration clears on typing, so that the first character typed
// replaces the number as after Tab; the next click or a caret key places
// the caret within it. A text field keeps the caret where the mouse fell.
#pragma once

#include <functional>

#include "Kalix/controls/KaWinControl.h"

// The private message a field sends its parent form (SendParentEscape).
constexpr UINT WM_EDIT_PARENT_ESCAPE = WM_USER + 102;

// The value record of the edit undo: the selection as the window reports it
// (start in the low 16 bits, end in the high 16 bits) and the window text.
struct TKaEditUndoValue {
    DWORD Selection = 0;
    AnsiString Text;
};

// Shows a refused entry to the user: a box captioned "Upozornění" with the
// warning icon. Every refusal of a field goes through it.
void KaShowRefusal(const AnsiString& Text);
// How many refusals have been shown (a write that refused has counted one).
unsigned KaRefusalCount();
// The text of the refusal of a malformed number: "Zapsaný údaj není platné
// číslo\n - <error text> na pozici <position>.".
AnsiString KaNotNumberText(const char* ErrorText, int Position);
// The value check of a formula field: asks Check (when set) about the
// value and shows its refusal. True when the value is refused or the field
// went while it was asked (nothing is stored then).
bool KaValueRefused(TObject* Sender, const std::function<void(TObject*, double, TKaString&, bool&)>& Check,
                    double Value, const std::weak_ptr<int>& Alive);

class TKaMainEdit : public TKaWinControl {
public:
    explicit TKaMainEdit(TComponent* AOwner);
    ~TKaMainEdit() override;

    // bsSingle: the sunken client edge; anything else: no border. A change
    // re-creates the window.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    // Kept for the form files; no effect.
    bool ChangeCursorOnSelection = false;
    bool CaretInvisible = false;
    // An empty field stands for no value instead of being refused (integer
    // and decimal fields).
    bool allowedNaN = false;
    // Numbers are shown with thousands separators (integer and decimal
    // fields; only while the configuration's switch is on too).
    bool UseNrSeparator = true;
    // The window text changed.
    TNotifyEvent OnChange;

    // Status changes with their colours, caret and hooks.
    void SetEdited() override;
    void SetActive() override;
    void SetInactive() override;
    // The same as SetActive.
    void KaSetFocus();
    // Selects the whole text; false when it is empty.
    bool SelectAll();
    // The caret after the last character, scrolled into view.
    virtual void SkipToEndText();
    // Sends WM_EDIT_PARENT_ESCAPE to the field's parent form.
    virtual void SendParentEscape();
    bool CursorOnBegin();
    bool CursorOnEnd();
    // The selection is not empty and the character under the mouse lies in
    // it.
    bool CursorOnSelection();
    // Compares the selection with the one last remembered: fires the select
    // and unselect hooks and events and OnSelTextChanged; true when it
    // changed (between non-empty selections or to or from one).
    bool InspectSelection();
    DWORD LastSelStart() const { return FLastSelStart; }
    DWORD LastSelEnd() const { return FLastSelEnd; }
    // The window's selection (the caret is an empty selection).
    void GetSelStartEnd(unsigned& Start, unsigned& End);
    void SetSelStartEnd(unsigned Start, unsigned End);
    void SetCursorPos(unsigned Pos);

    // The window control's copy, then allowedNaN; the text becomes empty
    // (Clear) or the field's name.
    void CopyFromPattern(TKaWinControl* Pattern, int Index, bool Clear) override;
    // Selected text dragged from one edit field to another.
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;

    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnEscape() override;
    bool OnHome() override;
    bool OnEnd() override;
    bool OnVK_INSERT() override;

    // The edit undo record: the selection and the text of the field.
    void CreateUndo(eUndoItemKind Kind) override;
    void MakeUndo(TKaUndoItem* Item, bool Remove) override;
    // Records an item of the field holding the given text (for a value
    // written past the field, such as a step of the up-down buttons).
    void CreateUndoWithText(eUndoItemKind Kind, const AnsiString& Text);

    // The field has a Reference and its owner a data object: a store writes.
    bool IsBound() const;

    void WndProc(TMessage& Message) override;

protected:
    void Loaded() override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    // The edit window paints itself.
    bool CustomPainted() const override { return false; }
    void CMColorChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;

    // The window's change notification: OnChange. The recording fields put
    // their undo step first.
    virtual void Change();
    // The window's update notification (multi-line field).
    virtual void EditUpdate() {}
    // A number field: a click that starts its edit selects the whole text.
    virtual bool ClickSelectsAll() const { return false; }
    // The kinds the edit undo record drops while no group is open.
    virtual bool UndoKindSkipped(eUndoItemKind Kind) const;
    // The text the edit undo record holds.
    virtual AnsiString UndoText();
    // Puts a recorded value back (any kind but uikStep).
    virtual void RestoreEditUndo(const TKaUndoItem& Item, const TKaEditUndoValue& Value);
    // Records the current value for redo before a restore (bypasses the
    // kinds dropped outside a group).
    void RecordForRedo(eUndoItemKind Kind);

    // The window text.
    AnsiString WindowText() const { return Text(); }
    void SetWindowText(const AnsiString& v) { SetText(v); }
    void ClearText() { SetText(AnsiString()); }
    // Refuses a malformed number: the box with the evaluator's error and
    // position (1-based, or 0-based with ZeroBased), the caret after the
    // offending character (before it with ZeroBased).
    void RefuseExpression(const AnsiString& Formula, const char* ErrorPos, const char* ErrorText,
                          bool ZeroBased = false);
    // Sets the caret (an empty selection) at a position of the window text.
    void PlaceCaret(unsigned Pos);

    TBorderStyle FBorderStyle = bsSingle;
    DWORD FLastSelStart = 0;
    DWORD FLastSelEnd = 0;

private:
    // A click that started the edit selected the whole text: until the
    // button goes up, the pointer does not select and the window's own
    // handling of the release does not undo the selection.
    bool FClickSelected = false;
    void StatusColors(TColor back, TColor font);
    void ShowCaretIf(bool shown);
    void AddEditUndo(TKaUndoStack* stack, eUndoItemKind Kind, const AnsiString& Text);
    // Escape in an edited field: the item shown again, the field active.
    void DiscardEdit();
    bool FocusGoesInsideForm(HWND to);
    void KillFocus(TMessage& Message);
};
