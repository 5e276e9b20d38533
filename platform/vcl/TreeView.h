// TTreeView: a tree of nodes with a text, a data pointer, images and
// children; one selected node, expand/collapse with their events, sorting
// (alphabetic or by the owner's comparison), editing of a node's text in
// place, hot tracking, tool tips for cut-off texts and a painted outline with
// lines and buttons.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"

class TTreeNodes;
class TTreeView;
class TCustomImageList;
class TTimer;
class TTreeEdit;

enum TSortType { stNone, stData, stText, stBoth };

// What lies under a point of the tree.
enum TTreeHitArea { thNowhere, thIndent, thButton, thStateIcon, thIcon, thLabel, thRight };

class TTreeNode {
 public:
  TTreeNode(TTreeNodes* owner, TTreeNode* parent) : FOwner(owner), FParent(parent) {}
  AnsiString Text;
  void* Data = nullptr;
  // Whether the children are shown. Expand, Collapse and SetExpanded change
  // it with the tree's events; writing the field changes it silently.
  bool Expanded = false;
  // Images of the tree's Images (SelectedIndex while selected; -1: the
  // image index) and of its StateImages; -1: none.
  int ImageIndex = -1;
  int SelectedIndex = -1;
  int StateIndex = -1;
  TTreeNode* Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  bool HasChildren() const { return !FChildren.empty(); }
  TTreeNode* Item(int i) const { return i >= 0 && i < Count() ? FChildren[static_cast<size_t>(i)].get() : nullptr; }
  int Level() const { return FParent ? FParent->Level() + 1 : 0; }
  int Index() const;
  TTreeNodes* Owner() const { return FOwner; }
  TTreeView* TreeView() const;
  bool Selected() const;
  // Whether the node is a descendant of the other.
  bool HasAsParent(const TTreeNode* other) const;
  // Expands or collapses the node (and with Recurse its descendants); the
  // tree's OnExpanding / OnCollapsing may refuse a node.
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  void SetExpanded(bool v);
  // Starts editing the text in place; false when the tree is read-only, has
  // no window or OnEditing refused.
  bool EditText();
  // Deletes the node with its children (OnDeletion fires for each).
  void Delete();

 private:
  friend class TTreeNodes;
  TTreeNodes* FOwner;
  TTreeNode* FParent;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
};

class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView* owner);
  ~TTreeNodes();
  // A new last child of parent (none: a top-level node).
  TTreeNode* AddChild(TTreeNode* parent, const AnsiString& text);
  TTreeNode* AddChildObject(TTreeNode* parent, const AnsiString& text, void* data);
  // Deletes the node and its children; the tree's OnDeletion fires for
  // each, the children before their parent.
  void Delete(TTreeNode* node);
  void Clear();
  void BeginUpdate() { ++FUpdate; }
  void EndUpdate();
  // Top-level nodes.
  int RootCount() const { return FRoot->Count(); }
  TTreeNode* Root(int i) const { return FRoot->Item(i); }
  // Every node, depth first.
  int Count() const;
  // Sorts every level: by the tree's OnCompare when assigned, else by text
  // without regard to case.
  void AlphaSort();
  TTreeView* Owner() const { return FOwner; }

 private:
  TTreeView* FOwner;
  std::unique_ptr<TTreeNode> FRoot;
  int FUpdate = 0;
};

typedef std::function<void(TObject* Sender, TTreeNode* Node)> TTVChangedEvent;
typedef std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)> TTVChangingEvent;
typedef std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)> TTVCollapsingEvent;
typedef std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)> TTVExpandingEvent;
typedef std::function<void(TObject* Sender, TTreeNode* Node)> TTVExpandedEvent;
typedef std::function<void(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2, int Data, int& Compare)>
    TTVCompareEvent;
typedef std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)> TTVEditingEvent;
typedef std::function<void(TObject* Sender, TTreeNode* Node, AnsiString& S)> TTVEditedEvent;

class TTreeView : public TCustomControl {
 public:
  explicit TTreeView(TComponent* AOwner);
  ~TTreeView() override;
  TTreeNodes* Items() const { return FItems.get(); }
  TTreeNode* Selected() const { return FSelected; }
  // Selects a node (none clears the selection); OnChanging may refuse it.
  void SetSelected(TTreeNode* v);
  TSortType SortType = stNone;
  void AlphaSort() { FItems->AlphaSort(); }
  int Indent = 19;
  int ItemHeight = 18;

  // Selecting a node expands it and collapses the node selected before
  // (unless that one holds the new one).
  bool AutoExpand = false;
  // bsSingle: a sunken border of 2 pixels; bsNone: none.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  // Milliseconds between a change of the selection and OnChange; 0: at once.
  int ChangeDelay = 0;
  // The selection is shown only while the tree has the focus.
  bool HideSelection = true;
  // The node under the mouse is shown as a link.
  bool HotTrack = false;
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* v);
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* v);
  // The texts cannot be edited.
  bool ReadOnly = false;
  // The right button selects the node under the mouse as the left does.
  bool RightClickSelect = false;
  // The selection is shown across the whole row.
  bool RowSelect = false;
  bool ShowButtons = true;
  bool ShowLines = true;
  // Top-level nodes have lines and buttons of their own.
  bool ShowRoot = true;
  // A node whose text is cut off shows it whole in a tool tip.
  bool ToolTips = true;

  // The node on the row at a client point; none outside the rows.
  TTreeNode* GetNodeAt(int X, int Y);
  // The part of the tree at a client point, and its node.
  TTreeHitArea GetHitArea(int X, int Y, TTreeNode** Node = nullptr);
  // The shown (expanded) nodes in order.
  std::vector<TTreeNode*> VisibleNodes() const;
  // The rectangle of a shown node's row, or of its text; empty when hidden.
  TRect NodeRect(const TTreeNode* Node, bool TextOnly);
  // The node shown as hot (HotTrack), the tool tip's text now shown (empty
  // for none).
  TTreeNode* HotNode() const { return FHotNode; }
  const AnsiString& ToolTipText() const { return FToolTip; }
  // The node whose text is being edited, and the edit window; none.
  TTreeNode* EditingNode() const { return FEditNode; }
  TWinControl* EditControl() const;
  bool IsEditing() const { return FEditNode != nullptr; }
  // Ends editing, storing the text (OnEdited may change it) unless Cancel.
  void EndEditing(bool Cancel);

  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TTVExpandedEvent OnCollapsed;
  TTVCollapsingEvent OnCollapsing;
  TTVCompareEvent OnCompare;
  TTVExpandedEvent OnDeletion;
  TTVEditedEvent OnEdited;
  TTVEditingEvent OnEditing;
  TTVExpandedEvent OnExpanded;
  TTVExpandingEvent OnExpanding;
  // Asked for a node's image indices before the node is drawn.
  TTVExpandedEvent OnGetImageIndex;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void DblClick() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Arrows and characters are the control's own keys, not the form's.
  void WndProc(TMessage& Message) override;

 private:
  friend class TTreeNodes;
  friend class TTreeNode;
  friend class TTreeEdit;
  void NodeRemoved(TTreeNode* node);
  bool ChangeExpanded(TTreeNode* node, bool expand);
  void SelectionChanged();
  void FireChange();
  bool StartEditing(TTreeNode* node);
  void SetHotNode(TTreeNode* node);
  void UpdateToolTip(TTreeNode* node, int X, int Y);
  int Border() const { return FBorderStyle == bsSingle ? 2 : 0; }
  // The left of the node's state image, image and text.
  int ContentLeft(const TTreeNode* node) const;
  int LabelLeft(const TTreeNode* node) const;
  int RowOf(const TTreeNode* node) const;
  bool HasLaterSibling(const TTreeNode* node) const;
  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
  TTreeNode* FHotNode = nullptr;
  TTreeNode* FEditNode = nullptr;
  TTreeNode* FPressNode = nullptr;
  TTreeNode* FEndingNode = nullptr;
  TBorderStyle FBorderStyle = bsSingle;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FStateImages = nullptr;
  TTimer* FChangeTimer = nullptr;
  TTreeEdit* FEdit = nullptr;
  AnsiString FToolTip;
  bool FDestroying = false;
  unsigned FRemovedCount = 0;
};
