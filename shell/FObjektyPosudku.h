// The page of a decree review's valued objects: a tree of the review's
// sections (under each variant when the review has more than one) with the
// objects valued in each, from which an object opens in its own window
// (a double click, Enter or "Otevřít objekt"); an object whose window is
// open already is brought to the front.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaLabel;
class TKaObject;
class TKaReview;
class TKaTreeView;
class TTreeNode;

// Posted by a double click on an object's node: opens the selected object.
constexpr UINT WM_OPEN_SELECTED_OBJECT = WM_USER + 140;

class TFObjektyPosudku : public TKaFrame {
public:
    explicit TFObjektyPosudku(TComponent* AOwner);

    TKaLabel* KaLabel1 = nullptr;
    TKaTreeView* KaTreeView1 = nullptr;
    TKaButton* KaButton1 = nullptr;

    // Fills the tree from the review (the object selected stays selected);
    // again whenever the review's window becomes active, so that an object
    // renamed in its window is listed as it is named now.
    void UpdateFrame(int A, int B) override;
    void FillTree();
    // The object a node stands for; none for a section's or a variant's
    // node, and for an object the review no longer holds.
    TKaObject* NodeObject(TTreeNode* node) const;
    // The node of the object; none when the tree does not show it.
    TTreeNode* NodeOf(TKaObject* object) const;
    // Opens the window of the selected node's object, or brings its open
    // window to the front. False when the node stands for no object.
    bool OpenSelected();

protected:
    void WndProc(TMessage& Message) override;

private:
    TKaReview* Review() const;
};

// The page's factory, which the review window services hand to the decree
// review types.
TFrame* CreateObjektyPosudkuPage(TComponent* owner, TWinControl* parent);
