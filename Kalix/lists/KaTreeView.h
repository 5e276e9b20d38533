// TKaTreeView: the library's tree, an inner platform tree inside a data-bound
// control shell; fills from a static choice table in which group headers
// open sub-trees, and adds arrow-key focus moves and a node double click.
#pragma once

#include <functional>

#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kadefs.h"
#include "platform/vcl/TreeView.h"

class TKaTreeView;

// The platform tree within the shell. It offers keys and double clicks to FOuter first; with
// FOuter null, the platform tree handles the keys and a double click does nothing.
class TKaTreeView_Internal : public TTreeView {
public:
    TKaTreeView_Internal(TComponent* AOwner, TKaTreeView* outer);
    TKaTreeView* Outer() const { return FOuter; }

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;

private:
    // Not owned: TKaTreeView passes itself here and is also this tree's owner.
    TKaTreeView* FOuter;
    // Position of the latest MouseDown, used to find the node under a double click.
    TPoint FLastPress;
};

typedef std::function<void(TObject* Sender, TTreeNode* Node)> TKaNodeDblClickEvent;

// The shell keeps little tree state of its own: the accessors and reference members read and write
// the inner tree directly. The references are bound once in the constructor, which also means that
// one tree cannot be assigned to another.
class TKaTreeView : public TKaWinControl {
    // First, as the forwarded members below refer to it.
    TKaTreeView_Internal* FTree;

public:
    explicit TKaTreeView(TComponent* AOwner);
    ~TKaTreeView() override;

    TKaTreeView_Internal* Tree() const { return FTree; }
    // In a tree filled from the table, the nodes' data pointers hold the table's numbers cast to
    // pointers, not addresses, so they must not be dereferenced or freed.
    TTreeNodes* Items() const { return FTree->Items(); }
    TSortType SortType() const { return FTree->SortType; }
    void SetSortType(TSortType v) { FTree->SortType = v; }
    int Indent() const { return FTree->Indent; }
    void SetIndent(int v) { FTree->Indent = v; }
    TTreeNode* Selected() const { return FTree->Selected(); }
    void SetSelected(TTreeNode* v) { FTree->SetSelected(v); }
    bool AutoExpand() const { return FTree->AutoExpand; }
    void SetAutoExpand(bool v) { FTree->AutoExpand = v; }
    TBorderStyle BorderStyle() const { return FTree->BorderStyle(); }
    void SetBorderStyle(TBorderStyle v) { FTree->SetBorderStyle(v); }
    int ChangeDelay() const { return FTree->ChangeDelay; }
    void SetChangeDelay(int v) { FTree->ChangeDelay = v; }
    bool HideSelection() const { return FTree->HideSelection; }
    // The assignment is followed by a repaint request, since the flag changes how nodes already on
    // screen are drawn. The other setters that end in Invalidate do it for the same reason.
    void SetHideSelection(bool v) { FTree->HideSelection = v; FTree->Invalidate(); }
    bool HotTrack() const { return FTree->HotTrack; }
    void SetHotTrack(bool v) { FTree->HotTrack = v; FTree->Invalidate(); }
    TCustomImageList* Images() const { return FTree->Images(); }
    void SetImages(TCustomImageList* v) { FTree->SetImages(v); }
    bool ReadOnly() const { return FTree->ReadOnly; }
    void SetReadOnly(bool v) { FTree->ReadOnly = v; }
    bool RightClickSelect() const { return FTree->RightClickSelect; }
    void SetRightClickSelect(bool v) { FTree->RightClickSelect = v; }
    bool RowSelect() const { return FTree->RowSelect; }
    void SetRowSelect(bool v) { FTree->RowSelect = v; FTree->Invalidate(); }
    bool ShowButtons() const { return FTree->ShowButtons; }
    void SetShowButtons(bool v) { FTree->ShowButtons = v; FTree->Invalidate(); }
    bool ShowLines() const { return FTree->ShowLines; }
    void SetShowLines(bool v) { FTree->ShowLines = v; FTree->Invalidate(); }
    bool ShowRoot() const { return FTree->ShowRoot; }
    void SetShowRoot(bool v) { FTree->ShowRoot = v; FTree->Invalidate(); }
    TCustomImageList* StateImages() const { return FTree->StateImages(); }
    void SetStateImages(TCustomImageList* v) { FTree->SetStateImages(v); }
    bool ToolTips() const { return FTree->ToolTips; }
    void SetToolTips(bool v) { FTree->ToolTips = v; }

    // The tree's properties, events and drag mode are the inner tree's,
    // which fires the events with itself as Sender. OnMouseUp stays the outer
    // control's; the tree takes no part in docking.
    TDragMode& DragMode;
    TTVChangedEvent& OnChange;
    TTVChangingEvent& OnChanging;
    TTVExpandedEvent& OnCollapsed;
    TTVCollapsingEvent& OnCollapsing;
    TTVCompareEvent& OnCompare;
    TTVExpandedEvent& OnDeletion;
    TTVEditedEvent& OnEdited;
    TTVEditingEvent& OnEditing;
    TTVExpandedEvent& OnExpanded;
    TTVExpandingEvent& OnExpanding;
    TTVExpandedEvent& OnGetImageIndex;
    TNotifyEvent& OnClick;
    TNotifyEvent& OnDblClick;
    TNotifyEvent& OnEnter;
    TNotifyEvent& OnExit;
    TKeyEvent& OnKeyDown;
    TKeyPressEvent& OnKeyPress;
    TKeyEvent& OnKeyUp;
    TContextPopupEvent& OnContextPopup;
    TDragDropEvent& OnDragDrop;
    TDragOverEvent& OnDragOver;
    TEndDragEvent& OnEndDrag;
    TMouseEvent& OnMouseDown;
    TMouseMoveEvent& OnMouseMove;
    TStartDragEvent& OnStartDrag;

    // When set, plain arrows are offered to the focus moves before the tree may use them for its
    // selection; Alt with an arrow moves the focus either way.
    bool FocusWithoutAlt = false;
    // Raised with this control as Sender, unlike the forwarded events, and only when a node lies
    // under the press.
    TKaNodeDblClickEvent OnNodeDblClick;

    // Only the pointer is kept, so the table must outlive its use here, and the nodes do not
    // change until the next FillByParams.
    void SetParams(const SelItem* table) { FTable = table; }
    const SelItem* Params() const { return FTable; }
    void FillByParams();
    // Appends under parent, or at the root when parent is null, and leaves the cursor on the end
    // row it met.
    void FillFromStruct(const SelItem*& cursor, TTreeNode* parent);
    // Both undo hooks are empty, so the tree adds no undo steps and restores none.
    void CreateUndo(eUndoItemKind) override {}
    void MakeUndo(TKaUndoItem*, bool) override {}

    // The inner tree's keys and double click; true when the key was consumed.
    bool TreeKeyDown(Word Key, TShiftState Shift);
    void TreeDblClick(int X, int Y);

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;

private:
    const SelItem* FTable = nullptr;
};
