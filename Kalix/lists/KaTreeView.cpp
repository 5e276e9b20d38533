/*
 * Hosts a platform tree inside a control shell and routes input between the two. The inner tree
 * catches reflected keys and double clicks and passes them to the outer control, which moves the
 * focus to a neighbour or reports the node that was hit. A key the outer control does not consume
 * goes on to the platform tree. Nodes come from a flat table walked by one shared cursor, with a
 * recursion for each nested group.
 */
#include "Kalix/lists/KaTreeView.h"

#include <cstdint>

#include "Kalix/core/Kacomdef.h"

TKaTreeView_Internal::TKaTreeView_Internal(TComponent* AOwner, TKaTreeView* outer) : TTreeView(AOwner), FOuter(outer) {}

void TKaTreeView_Internal::CreateWindowHandle(const TCreateParams& Params)
{
    TTreeView::CreateWindowHandle(Params);
    // The user data belongs to the window, so it is set after the base call has made the handle,
    // and again whenever the window is recreated.
    SetWindowUserData(NAV_BOTH);
}

void TKaTreeView_Internal::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // Arrows the outer tree does not take move the selection: the form
        // must not take them as dialog keys.
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    // The keys come to the outer tree as they are reflected, before the
    // form's dialog keys or the tree's own handling see them.
    if ((Message.Msg == CN_KEYDOWN || Message.Msg == CN_SYSKEYDOWN) && FOuter) {
        TWMKey& key = reinterpret_cast<TWMKey&>(Message);
        if (FOuter->TreeKeyDown(key.CharCode, KeyDataToShiftState(key.KeyData))) {
            Message.Result = 1;
            return;
        }
    }
    TTreeView::WndProc(Message);
}

void TKaTreeView_Internal::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // DblClick gets no coordinates, so the press is kept here for it.
    FLastPress = TPoint(X, Y);
    TTreeView::MouseDown(Button, Shift, X, Y);
}

void TKaTreeView_Internal::DblClick()
{
    // The double click opens a node through the outer tree; it neither
    // expands nor reaches the tree's own double-click handling.
    if (FOuter) FOuter->TreeDblClick(FLastPress.x, FLastPress.y);
}

TKaTreeView::TKaTreeView(TComponent* AOwner)
    : TKaWinControl(AOwner),
      FTree(new TKaTreeView_Internal(this, this)),
      DragMode(FTree->DragMode),
      OnChange(FTree->OnChange),
      OnChanging(FTree->OnChanging),
      OnCollapsed(FTree->OnCollapsed),
      OnCollapsing(FTree->OnCollapsing),
      OnCompare(FTree->OnCompare),
      OnDeletion(FTree->OnDeletion),
      OnEdited(FTree->OnEdited),
      OnEditing(FTree->OnEditing),
      OnExpanded(FTree->OnExpanded),
      OnExpanding(FTree->OnExpanding),
      OnGetImageIndex(FTree->OnGetImageIndex),
      OnClick(FTree->OnClick),
      OnDblClick(FTree->OnDblClick),
      OnEnter(FTree->OnEnter),
      OnExit(FTree->OnExit),
      OnKeyDown(FTree->OnKeyDown),
      OnKeyPress(FTree->OnKeyPress),
      OnKeyUp(FTree->OnKeyUp),
      OnContextPopup(FTree->OnContextPopup),
      OnDragDrop(FTree->OnDragDrop),
      OnDragOver(FTree->OnDragOver),
      OnEndDrag(FTree->OnEndDrag),
      OnMouseDown(FTree->OnMouseDown),
      OnMouseMove(FTree->OnMouseMove),
      OnStartDrag(FTree->OnStartDrag)
{
    FTree->SetParent(this);
    FTree->SetAlign(alClient);
    SetBounds(Left(), Top(), 121, 161);
}

// The inner tree is freed as a component owned by this control, so nothing is deleted here.
TKaTreeView::~TKaTreeView() = default;

void TKaTreeView::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    Tag = KIND_TREE_VIEW;
}

// Rebuilds the whole tree; a null table just leaves it empty. The sort runs once over the finished
// nodes, inside the update bracket, so that neither filling nor sorting is drawn step by step.
void TKaTreeView::FillByParams()
{
    TTreeNodes* nodes = Items();
    nodes->BeginUpdate();
    nodes->Clear();
    if (FTable) {
        const SelItem* cursor = FTable;
        FillFromStruct(cursor, nullptr);
    }
    if (SortType() != stNone) FTree->AlphaSort();
    nodes->EndUpdate();
}

// The cursor is shared by reference, so a nested call leaves it where its group stopped and the
// caller goes on from there. With the rows group A (value 10), key 1, group end, key 2, table end,
// the result is root A with data 10, its child with data 1, and a second root with data 2. The
// cursor must not be null and the table must have an end row, since nothing else bounds the walk.
void TKaTreeView::FillFromStruct(const SelItem*& cursor, TTreeNode* parent)
{
    while (cursor->key != SEL_GROUP_END && cursor->key != SEL_END) {
        if (cursor->key == SEL_GROUP) {
            TTreeNode* node = Items()->AddChildObject(parent, cursor->text ? cursor->text : "",
                                                      reinterpret_cast<void*>(static_cast<std::uintptr_t>(cursor->value)));
            ++cursor;
            FillFromStruct(cursor, node);
            // Past the group's end; an unclosed group stops at the table's end.
            if (cursor->key == SEL_GROUP_END) ++cursor;
        } else {
            Items()->AddChildObject(parent, cursor->text ? cursor->text : "",
                                    reinterpret_cast<void*>(static_cast<std::uintptr_t>(cursor->key)));
            ++cursor;
        }
    }
}

bool TKaTreeView::TreeKeyDown(Word Key, TShiftState Shift)
{
    if (Shift.Contains(ssAlt)) {
        TWinControl* target = nullptr;
        switch (Key) {
        case VK_LEFT: target = aaLeft(); break;
        case VK_UP: target = aaUp(); break;
        case VK_RIGHT: target = aaRight(); break;
        case VK_DOWN: target = aaDown(); break;
        default: return false;
        }
        // An Alt arrow is consumed even without a focusable neighbour, so it does not fall through
        // to the tree's selection.
        if (target && target->CanFocus()) target->SetFocus();
        return true;
    }
    if (!FocusWithoutAlt) return false;
    switch (Key) {
    case VK_LEFT: return MoveFocusLeft(this, aaLeft(), SkipOrder());
    case VK_RIGHT: return MoveFocusRight(this, aaRight(), SkipOrder());
    case VK_UP: return MoveFocusUp(this, aaUp(), SkipOrder());
    case VK_DOWN: return MoveFocusDown(this, aaDown(), SkipOrder());
    default: return false;
    }
}

void TKaTreeView::TreeDblClick(int X, int Y)
{
    if (!OnNodeDblClick) return;
    // A double click beside the nodes finds none and raises no event.
    if (TTreeNode* node = FTree->GetNodeAt(X, Y)) OnNodeDblClick(this, node);
}
