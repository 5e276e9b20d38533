// TKaTreeView: the library's tree, an inner platform tree inside a data-bound
// control shell; fills from a static choice table in which group headers
// open sub-trees, and adds arrow-key focus moves and a node double click.
#pragma once

#include <functional>

#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kadefs.h"
#include "platform/vcl/TreeView.h"

class TKaTreeView;

class TKaTreeView_Internal : public TTreeView {
public:
    TKaTreeView_Internal(TComponent* AOwner, TKaTreeView* outer);
    TKaTreeView* Outer() const { return FOuter; }

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;

private:
    TKaTreeView* FOuter;
    TPoint FLastPress;
};

typedef std::function<void(TObject* Sender, TTreeNode* Node)> TKaNodeDblClickEvent;

class TKaTreeView : public TKaWinControl {
public:
    explicit TKaTreeView(TComponent* AOwner);
    ~TKaTreeView() override;

    TKaTreeView_Internal* Tree() const { return FTree; }
    TTreeNodes* Items() const { return FTree->Items(); }
    TSortType SortType() const { return FTree->SortType; }
    void SetSortType(TSortType v) { FTree->SortType = v; }

    bool FocusWithoutAlt = false;
    TKaNodeDblClickEvent OnNodeDblClick;

    void SetParams(const SelItem* table) { FTable = table; }
    const SelItem* Params() const { return FTable; }
    void FillByParams();
    void FillFromStruct(const SelItem*& cursor, TTreeNode* parent);
    void CreateUndo(eUndoItemKind) override {}
    void MakeUndo(TKaUndoItem*, bool) override {}

    // The inner tree's keys and double click; true when the key was consumed.
    bool TreeKeyDown(Word Key, TShiftState Shift);
    void TreeDblClick(int X, int Y);

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;

private:
    TKaTreeView_Internal* FTree;
    const SelItem* FTable = nullptr;
};
