// TKaDataSeq: a list of library objects shown as a numbered report list with
// an add line below the last object; the owner supplies columns, texts and
// new objects through events. Single objects travel through the clipboard
// in the format "TarnelObject" (the bytes the object writes of itself).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Kalix/core/Kacomdef.h"
#include "platform/vcl/ListView.h"

class TKaBasic;
class TKaList;
class TKaDataSeq;

typedef std::function<void(TObject* Sender, void* Data)> TKaSetColumnsEvent;
typedef std::function<void(TObject* Sender, TListItems* Items, TKaList* Objects, void* Data)> TKaFillItemsEvent;
typedef std::function<void(TObject* Sender, TListItem* Line, void* Data)> TKaUpdateItemEvent;
typedef std::function<void(TObject* Sender, TKaList* Objects, TKaBasic* Src, TKaBasic*& Dest)> TKaCreateItemEvent;
typedef std::function<void(TObject* Sender, TKaBasic* Item)> TKaCreateInterfaceEvent;
typedef std::function<void(TObject* Sender, TKaBasic* Data, bool& CanDelete)> TKaCanDeleteItemEvent;
typedef std::function<void(TObject* Sender, TListItem* Line)> TKaDeleteItemEvent;
typedef std::function<void(TObject* Sender, TKaList* Objects, TListItem* Line)> TKaMoveLineEvent;
typedef std::function<void(TObject* Sender, TKaBasic* Data, TKaBasic* Source)> TKaPasteItemEvent;
typedef std::function<void(TObject* Sender, TKaDataSeq* Source, bool& Accept)> TKaSeqDragOverEvent;
typedef std::function<void(TObject* Sender, bool Checked, void* Data)> TKaColumnStatusEvent;

// The question before a list's line goes: "Odstranit 3. položku „name“ se
// vším, co obsahuje?" (number as the line shows it, "3."; the name trimmed,
// shortened past 60 characters, left out when empty).
AnsiString ListLineRemovalQuestion(const AnsiString& number, const AnsiString& what, const AnsiString& name);
// The question before a line is cut: "Vyjmout 3. položku „name“ se vším, co
// obsahuje? Řádek přejde do schránky a lze ho vložit zpět (Vložit objekt)."
AnsiString ListLineCutQuestion(const AnsiString& number, const AnsiString& what, const AnsiString& name);

// What a list put on the clipboard last (the block and the list's name for
// its line, "stavbu"), so that a list of another kind refusing the block can
// say what it holds.
void RememberCopiedLine(const std::string& block, const AnsiString& what);
// A list that takes lines named `here` ("místnost") refuses the clipboard's
// block: the valuer is told what the clipboard holds and where it can go.
void TellPasteRefused(const std::string& block, const AnsiString& here);

// The clipboard format of one object of a data sequence.
UINT DataSeqClipboardFormat();
// The largest clipboard block a paste reads.
constexpr int MaxDataSeqClipboardBlock = 16 * 1024 * 1024;

// The program's drag cursors: a line dragged to be moved, or copied while
// Ctrl is held.
constexpr TCursor crKaDragMove = 1;
constexpr TCursor crKaDragCopy = 2;

// The drag object of a data sequence: it picks the cursor by the Ctrl key.
class TKaDragControlObject : public TDragControlObject {
public:
    using TDragControlObject::TDragControlObject;
    TCursor GetDragCursor(bool Accepted, int X, int Y) override;
};

class TKaDataSeq : public TListView {
public:
    explicit TKaDataSeq(TComponent* AOwner);
    ~TKaDataSeq() override;

    TColor LastLineColor = static_cast<TColor>(0xFF0000);
    AnsiString LastLineText;
    AnsiString SectionId;
    // What an object of the list is, as the question before its removal
    // names it ("položku", "stavbu", "list vlastnictví"); the question is
    // the owner's own when it answers OnCanDeleteItem.
    AnsiString ItemName = "položku";
    TWinControl* aaLeft = nullptr;
    TWinControl* aaRight = nullptr;
    TWinControl* aaUp = nullptr;
    TWinControl* aaDown = nullptr;
    eSkipOrder SkipOrder = soAlwaysAuto;

    TNotifyEvent OnAttachData;
    TKaSetColumnsEvent OnSetColumns;
    TKaFillItemsEvent OnFillItems;
    TKaUpdateItemEvent OnUpdateItem;
    TKaCreateItemEvent OnCreateItem;
    TKaCreateInterfaceEvent OnCreateInterface;
    TKaCanDeleteItemEvent OnCanDeleteItem;
    TKaDeleteItemEvent OnDeleteItem;
    TKaMoveLineEvent OnMoveLineUp;
    TKaMoveLineEvent OnMoveLineDown;
    TKaPasteItemEvent OnPasteItem;
    // While the valuer is asked before a cut (an owner's OnCanDeleteItem
    // may word its question for it).
    bool IsCutting() const { return FCutting; }

    TKaSeqDragOverEvent OnDragOver;
    TKaColumnStatusEvent OnColumnStatusChanged;

    TKaList* List() const { return FList; }
    void AttachedData(TKaList* list, void* data, void* extra);
    void ResetColumns();
    TListColumn* AddColumn();
    TListColumn* AddColumn(const char* caption, const char* hint, bool noCheck, void* data);
    TListColumn* AddColumn(const char* caption, unsigned width, bool autoSize);
    TListItem* InsertOneItem(int index, TListItem* src, bool dropped = false);
    void DeleteItem(TListItem* line);
    void UpdateName(TListItem* line, const AnsiString& text);
    void UpdateLine(TListItem* line);
    void UpdateAllLines();
    void UpdateNumbering(int from);
    void SetAutoHeight();
    bool MoveLineUp();
    bool MoveLineDown();
    void CopyObject();
    void CutObject();
    void DeleteObject();
    void PasteObject();
    bool OnVK_UP();
    bool OnVK_DOWN();
    // Whether the line is the add line.
    static bool IsAddLine(const TListItem* line) { return line && line->Data == reinterpret_cast<void*>(1); }
    // The object of a line (none for the add line).
    static TKaBasic* ObjectOf(const TListItem* line);
    // Dragging a line of a data sequence over and onto a point of this one.
    bool AcceptsDrag(TObject* source, int X, int Y);
    void DropDrag(TObject* source, int X, int Y);
    // The context menu's items run their action through this, by their tag.
    virtual void PopupMenuItemOnClick(TObject* Sender);
    // Cut, copy or paste of the focused line's object, from the context
    // menu or from the application's editing commands (the window messages
    // cut, copy and paste).
    enum TClipboardCommand { ctCut, ctCopy, ctPaste };
    virtual void ClipboardCommand(TClipboardCommand command);
    // Scales the canvas font by M/D, then the control.
    virtual void ChangeScale2(int M, int D);
    // The owner's pointer given to the checkable column (its Tag holds only
    // the low bits).
    void* ColumnData(const TListColumn* column) const;
    // Builds and shows the context menu at a screen point.
    void ShowContextMenu(int X, int Y);

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    bool CustomDrawItem(TListItem* Item) override;
    bool CustomDrawSubItem(TListItem* Item, int SubItem) override;
    void ColClick(TListColumn* Column) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DblClick() override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoStartDrag(TDragObject*& DragObject) override;
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;

private:
    bool FCutting = false;
    bool CanDelete(TListItem* line);
    TListItem* InsertObjectLine(int index, TKaBasic* object, TKaBasic* after);
    TKaList* FList = nullptr;
    void* FData = nullptr;
    void* FExtra = nullptr;
    // A press on an object line waits for this many pixels of movement.
    static constexpr int DragDistance = 5;
    bool FDragPending = false;
    TPoint FDragFrom;
    // Where the last press was, for the double click that follows it.
    TPoint FLastPress{-1, -1};
    std::vector<std::pair<const TListColumn*, void*>> FColumnData;
};
