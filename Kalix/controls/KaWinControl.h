// TKaWinControl: the base of every data-bound control of the library.
//
// A control is bound to one item of its owner's data object by an item path
// (Reference). GetData reads the item into the control, SetData writes the
// control's value back with undo records and announces it, ChangeData
// announces the current value; each control class fills these hooks for its
// value type. The base gives every control the same keys (arrows, Tab, Page
// Up/Down, Home/End, Escape, Ctrl+Enter, Insert, Delete) with focus moves
// across the form, lets a control serve a grid or a sheet as its cell editor
// by forwarding keys as private messages, and shows a sheet cell editor's
// context menu.
#pragma once

#include <functional>
#include <memory>

#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kacomdef.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Menus.h"

class TKaDataObject;
class TKaWinControl;

// A text colour that can be read on the background: the wanted colour when
// it stands out from the background enough (contrast ratio of 3 or more),
// else black or white, whichever stands out more. System colours are
// resolved first.
TColor ReadableTextColor(TColor background, TColor wanted);

// Gives the focus to the first control inside the container that the Tab
// key gives it to (in tab order) and scrolls it into view; answers whether
// there was one.
bool FocusFirstControl(TWinControl* container);
// Gives the focus to the next (previous) control of the window's tab order
// after `from` that takes it, round from the end to the start; false when
// there is none.
bool FocusNextInTabOrder(TWinControl* from, bool Forward);
// While a Tab (Shift+Tab) walk gives the focus to a control: 1 (-1); else 0.
// A control that holds cells (a sheet) goes on into its first (last) cell.
int TabWalkEntering();

// Private messages of the library (WM_MAKEUNDO is in KaUndoStack.h).
constexpr UINT WM_GRID_COMMAND = WM_USER + 100;
constexpr UINT WM_GRID_INC = WM_USER + 101;
constexpr UINT WM_SHEET_COMMAND = WM_USER + 109;
constexpr UINT WM_GET_SHEET_PTR = WM_USER + 110;

// Commands of WM_GRID_COMMAND.
enum : WPARAM {
    GC_LEFT = 0, GC_RIGHT = 1, GC_UP = 2, GC_DOWN = 3, GC_TAB = 4, GC_CTRL_DELETE = 5, GC_INSERT = 6,
    GC_CTRL_UP = 8, GC_CTRL_DOWN = 9, GC_PAGE_UP = 10, GC_PAGE_DOWN = 11, GC_HOME = 12, GC_END = 13, GC_PASTE = 14
};
// Commands of WM_SHEET_COMMAND.
enum : WPARAM {
    SC_UP = 1, SC_DOWN = 2, SC_LEFT = 3, SC_RIGHT = 4, SC_INSERT_COPY = 6, SC_DELETE = 7, SC_HOME = 8, SC_END = 9,
    SC_PAGE = 10, SC_LEAVE_EDITING = 12, SC_MOVE_UP = 13, SC_MOVE_DOWN = 14, SC_COPY_OBJECT = 15,
    SC_CUT_OBJECT = 16, SC_PASTE_OBJECT = 17, SC_TAB = 18, SC_BACKTAB = 19
};

enum eStatus : Byte { msInactive = 0, msActive = 1, msEdited = 2 };
enum eAlignment : Byte { almLeft = 0, almCenter = 1, almRight = 2, almTop = 3, almBottom = 4, almNone = 5 };
enum eSetOperation { sopWrite = 0, sopRestore = 1 };
enum eControlFunction : Byte { cfNormal = 0, cfGridPattern = 1, cfGridControl = 2 };

// The sheet whose cell a control edits, as the control sees it.
class TKaSheetLink {
public:
    virtual ~TKaSheetLink() = default;
    // The sheet's window; its commands are posted to it.
    virtual TWinControl* SheetControl() = 0;
    // The control got the focus.
    virtual void SubComponentFocused(TKaWinControl* control) = 0;
    // Switch the current line to editing (before a paste).
    virtual void EditCurrentLine() = 0;
    virtual int CurrentLineIndex() = 0;
    virtual int LineCount() = 0;
    virtual bool ExtraLineShown() = 0;
    // The control stored a changed value.
    virtual void DataChanged(TKaWinControl* control) { (void)control; }
    // The control stored a value that other cells of its line may show;
    // an empty path stands for the item of the control's own column.
    virtual void UpdateCells(const AnsiString& path) { (void)path; }
    // A cell's button got the focus.
    virtual void ButtonFocused(TWinControl* button) { (void)button; }
    // The icon a cell's button is about to show; the sheet's owner may
    // replace it.
    virtual void CellSetImage(TKaWinControl* control, TBitmap* icon) { (void)control; (void)icon; }
};

typedef std::function<void(TObject* Sender, TKaUndoItem* Item, TKaUndoStack* UndoStack)> TKaMakeUndoEvent;
typedef std::function<void(TObject* Sender, TKaUndoStack* UndoStack)> TKaCreateUndoEvent;
typedef std::function<void(TObject* Sender, DWORD dwStart, DWORD dwEnd)> TKaSelTextChangedEvent;

// The clipboard format of one data-object list element.
UINT ObjectClipboardFormat();

class TKaWinControl : public TCustomControl {
public:
    explicit TKaWinControl(TComponent* AOwner);
    ~TKaWinControl() override;

    // Manual focus targets of the arrow keys (cleared when removed).
    TWinControl* aaLeft() const { return FaaLeft; }
    TWinControl* aaRight() const { return FaaRight; }
    TWinControl* aaUp() const { return FaaUp; }
    TWinControl* aaDown() const { return FaaDown; }
    void SetaaLeft(TWinControl* v) { SetRef(FaaLeft, v); }
    void SetaaRight(TWinControl* v) { SetRef(FaaRight, v); }
    void SetaaUp(TWinControl* v) { SetRef(FaaUp, v); }
    void SetaaDown(TWinControl* v) { SetRef(FaaDown, v); }
    TWinControl* ControlMaster() const { return FControlMaster; }
    void SetControlMaster(TWinControl* v) { SetRef(FControlMaster, v); }

    // The item path in the owner's data object; empty: unbound.
    const AnsiString& Reference() const { return FReference; }
    void SetReference(const AnsiString& v) { FReference = v; }
    bool ReadOnly() const { return FReadOnly != 0; }
    void SetReadOnly(bool v) { FReadOnly = v ? 1 : 0; }

    TNotifyEvent OnActive;
    TNotifyEvent OnEdited;
    TNotifyEvent OnInactive;
    TNotifyEvent OnSelect;
    TNotifyEvent OnUnselect;
    TKaMakeUndoEvent OnMakeUndo;
    TKaCreateUndoEvent OnCreateUndo;
    TKaSelTextChangedEvent OnSelTextChanged;

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);
    bool InactiveColorUse() const { return FInactiveColorUse; }
    TColor InactiveColor() const { return FInactiveColor; }
    eStatus Status() const { return FStatus; }
    void SetMStatus(eStatus v) { FStatus = v; }
    eAlignment Alignment() const { return FAlignment; }
    void SetAlignment(eAlignment v);
    eSkipOrder SkipOrder() const { return FSkipOrder; }
    void SetSkipOrder(eSkipOrder v) { FSkipOrder = v; }
    Byte EditCommitMode() const { return FEditCommitMode; }
    void SetEditCommitMode(Byte v) { FEditCommitMode = v; }
    eControlFunction ControlFunction() const { return FControlFunction; }
    void SetControlFunction(eControlFunction v) { FControlFunction = v; }
    TKaSheetLink* OwningSheet() const { return FOwningSheet; }
    void SetOwningSheet(TKaSheetLink* v) { FOwningSheet = v; }
    int SheetColumn() const { return FSheetColumn; }
    void SetSheetColumn(int v) { FSheetColumn = v; }
    // The geometry and font height the control was designed with.
    TRect DesignBounds() const { return Bounds(FDesignLeft, FDesignTop, FDesignWidth, FDesignHeight); }
    int DesignFontHeight() const { return FDesignFontHeight; }

    // Virtual operations, in the library's order.
    virtual void SetInactiveColorUse(bool v);
    virtual void SetInactiveColor(TColor v);
    virtual void PopupMenuItemOnClick(TObject* Sender);
    // Key handlers: true lets the key go on to the control's default
    // handling, false consumes it.
    virtual bool OnVK_LEFT();
    virtual bool OnVK_RIGHT();
    virtual bool OnVK_UP();
    virtual bool OnVK_DOWN();
    virtual bool OnVK_TAB();
    virtual bool OnShiftVK_TAB();
    virtual bool OnPageUp();
    virtual bool OnPageDown();
    virtual bool OnEscape();
    virtual bool OnCtrlEnter();
    // The character message; true: consumed.
    virtual bool OnTextKey(TMessage& Message);
    virtual bool OnHome();
    virtual bool OnEnd();
    virtual bool OnCtrlUp();
    virtual bool OnCtrlDown();
    virtual bool OnObjCut();
    virtual bool OnObjCopy();
    virtual bool OnObjPaste();
    virtual bool OnObjClear();
    virtual bool OnVK_INSERT();
    virtual bool OnVK_DELETE();
    virtual bool OnCtrlDelete();
    virtual void CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag);
    virtual bool ResizeControl(int XPercent, int YPercent);
    virtual void SetEdited();
    virtual void SetActive();
    virtual void SetInactive();
    virtual TKaWinControl* Duplicate();
    virtual void GetData();
    virtual bool SetData(void* Value, eSetOperation Operation);
    virtual void ChangeData(bool FromLoaded);

    // Undo: records an item of the given kind (OnCreateUndo when assigned),
    // and applies one (OnMakeUndo when assigned); reached through
    // WM_MAKEUNDO.
    virtual void CreateUndo(eUndoItemKind Kind);
    virtual void MakeUndo(TKaUndoItem* Item, bool Remove);

    void WndProc(TMessage& Message) override;

    // A control serving a grid (pattern or cell control with a master).
    bool GridServed() const;

protected:
    // What CreateUndo copies and how MakeUndo puts it back; the classes that
    // record undo fill them.
    virtual std::shared_ptr<TKaUndoValue> UndoValue() { return nullptr; }
    virtual Byte UndoValueKind() const { return 0; }
    virtual const char* UndoDescription() const { return nullptr; }
    virtual void RestoreUndoValue(const TKaUndoItem& Item) { (void)Item; }

    // The single-state write of check boxes, selections and group boxes:
    // the group opening, the undo value (uikSingle for sopRestore, uikValue
    // for sopWrite), the write, the group closing (always, also when the
    // write fails); after a sopWrite by a control that is neither a grid
    // pattern nor a grid control, announce() and the data-changed hook.
    // Without a data object or a Reference it only announces and answers
    // false; a grid pattern with a master writes nothing and answers false.
    bool WriteState(eSetOperation Operation, const std::function<void(TKaDataObject* Data, const char* Path)>& write,
                    const std::function<void()>& announce);
    // The undo group of a single-state write, when open is set: the group
    // opening and the undo value (uikSingle for sopRestore, uikValue for
    // sopWrite) at once, the group closing on every way out of the scope
    // (a failing write included) unless the control is gone by then.
    class TStateUndoGroup {
    public:
        TStateUndoGroup(TKaWinControl* control, bool open, eSetOperation operation);
        ~TStateUndoGroup();
        TStateUndoGroup(const TStateUndoGroup&) = delete;
        TStateUndoGroup& operator=(const TStateUndoGroup&) = delete;

    private:
        TKaWinControl* FControl = nullptr;
        std::weak_ptr<int> FAlive;
    };
    // The data object the control is bound to (its owner's), or none.
    TKaDataObject* BoundData() const;
    // The configuration's hook for a status change, when installed.
    void CallHook(TKaControlHook hook);

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void SetTextInternal(const AnsiString& v) override;
    // Tab walk: to the next (previous) field of the row, else the first
    // (last) field of the next (previous) row, else (the end of the rows of
    // the control's container) the next (previous) control of the form's tab
    // order that takes the focus, round from the end to the start.
    bool TabWalk(bool Forward);
    bool TabOrderWalk(bool Forward);

    TWinControl* FaaLeft = nullptr;
    TWinControl* FaaRight = nullptr;
    TWinControl* FaaUp = nullptr;
    TWinControl* FaaDown = nullptr;
    TWinControl* FControlMaster = nullptr;
    AnsiString FReference;
    Byte FReadOnly = 0;
    bool FTransparent = false;
    bool FInactiveColorUse = false;
    TColor FInactiveColor = 0xFFFFFF;
    eStatus FStatus = msInactive;
    eAlignment FAlignment = almLeft;
    eSkipOrder FSkipOrder = soAlwaysAuto;
    Byte FEditCommitMode = 3;
    eControlFunction FControlFunction = cfNormal;
    int FDesignLeft = 0, FDesignTop = 0, FDesignWidth = 0, FDesignHeight = 0;
    int FDesignFontHeight = 0;
    TKaSheetLink* FOwningSheet = nullptr;
    int FSheetColumn = -1;

private:
    void SetRef(TWinControl*& field, TWinControl* v);
    // The key table of WM_KEYDOWN; answers whether the key goes on.
    bool KeyDownTable(Word key);
    void ShowSheetMenu(const TPoint& screen);
    void PostToMaster(UINT msg, WPARAM w, LPARAM l);
    void PostToSheet(WPARAM command);
};
