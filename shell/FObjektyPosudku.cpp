// The page of a decree review's valued objects.
#include "shell/FObjektyPosudku.h"

#include <functional>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/lists/KaTreeView.h"
#include "model/Posudek.h"
#include "reports/ReportIterators.h"
#include "shell/FObjekt.h"
#include "shell/FPosudek.h"

namespace {

// An object as its node names it: its name ("bez názvu" when it has none),
// the kind of its valuation, where the name does not say it, and in a review
// in parts the part it belongs to, as the report names it ("(Část 1: Dům A)").
AnsiString objectNodeText(TKaObject* object)
{
    // An object without data counts as nameless, so it too is listed as "bez názvu".
    TKaString name = object->GetData() ? object->GetData()->GetString("Name") : TKaString();
    std::string text = name.IsEmpty() ? std::string("bez názvu") : std::string(name.c_str());
    // Only the object's first method is looked at; an object with no method gets no kind in its
    // text.
    TKaMethod* method = object->GetMethodCount() > 0 ? object->GetMethod(0) : nullptr;
    const TKaMVariant* variant = method ? method->GetVariant() : nullptr;
    // The comparison is made before the part is appended, so it sees the bare name: "Studna" with
    // a variant captioned "Studna" stays "Studna", while "Zahrada" becomes "Zahrada – Studna".
    if (variant && variant->Caption && *variant->Caption && text != variant->Caption)
        text += std::string(" – ") + variant->Caption;
    const TKaString part = ReportObjectPartText(object);
    if (!part.IsEmpty())
        text += std::string(" (") + part.c_str() + ")";
    return AnsiString(text.c_str());
}

// Whether the review holds the object among its alternatives' objects.
bool reviewHolds(TKaReview* review, TKaObject* object)
{
    // The object is compared by address only and never dereferenced, so a pointer kept from an
    // earlier fill can be passed. The review is tested in the loop condition, so a null review
    // gives false.
    for (unsigned short a = 0; review && a < review->GetAlternativeCount(); ++a)
        if (TKaAlternative* alternative = review->GetAlternative(a))
            for (unsigned short o = 0; o < alternative->GetObjectCount(); ++o)
                if (alternative->GetObject(o) == object)
                    return true;
    return false;
}

// The object window that shows the object, if one is open.
TFObjekt* openObjectWindowOf(TKaObject* object)
{
    for (int i = 0; Application && i < Application->ComponentCount(); ++i)
        if (auto* window = dynamic_cast<TFObjekt*>(Application->Components(i)))
            if (window->Object() == object)
                return window;
    return nullptr;
}

}  // namespace

TFObjektyPosudku::TFObjektyPosudku(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FObjektyPosudku");
    SetBounds(0, 0, 640, 440);

    KaLabel1 = new TKaLabel(this);
    KaLabel1->SetName("KaLabel1");
    KaLabel1->SetParent(this);
    KaLabel1->SetBounds(8, 8, 620, 20);
    KaLabel1->SetCaption("Objekt otevřete dvojklikem, klávesou Enter nebo tlačítkem Otevřít objekt.");

    KaTreeView1 = new TKaTreeView(this);
    KaTreeView1->SetName("KaTreeView1");
    KaTreeView1->SetParent(this);
    KaTreeView1->SetBounds(8, 32, 620, 360);
    KaTreeView1->SetReadOnly(true);
    // The selection stays visible when the focus moves to the button, which acts on the selected
    // node.
    KaTreeView1->SetHideSelection(false);
    KaTreeView1->SetRowSelect(true);
    // A double click opens the object once the click has ended: the click's
    // last message would otherwise bring this window back over the object's.
    KaTreeView1->OnNodeDblClick = [this](TObject*, TTreeNode* node) {
        // The posted message carries no node: its handler opens whatever is selected by then, so
        // the clicked node has to be the selected one first.
        KaTreeView1->SetSelected(node);
        if (HandleAllocated())
            PostMessage(Handle(), WM_OPEN_SELECTED_OBJECT, 0, 0);
    };
    // Enter is consumed only when an object window was opened or raised; on a section's or
    // variant's node the key is left for others.
    KaTreeView1->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
        if (key == VK_RETURN && OpenSelected())
            key = 0;
    };

    KaButton1 = new TKaButton(this);
    KaButton1->SetName("KaButton1");
    KaButton1->SetParent(this);
    KaButton1->SetCaption("Otevřít objekt");
    KaButton1->SetBounds(8, 400, 140, 24);
    KaButton1->OnClick = [this](TObject*) { OpenSelected(); };
}

void TFObjektyPosudku::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_OPEN_SELECTED_OBJECT) {
        OpenSelected();
        return;
    }
    TKaFrame::WndProc(Message);
}

TKaReview* TFObjektyPosudku::Review() const
{
    // The review is found through the frame's owner and asked for afresh on each call. With an
    // owner that is no review window there is no review, and the tree stays empty.
    auto* window = dynamic_cast<TFPosudek*>(Owner());
    return window ? window->Review() : nullptr;
}

void TFObjektyPosudku::UpdateFrame(int, int) { FillTree(); }

void TFObjektyPosudku::FillTree()
{
    TKaReview* review = Review();
    // Taken before Clear() removes the nodes; the object's address then finds its new node after
    // the refill.
    TKaObject* selected = NodeObject(KaTreeView1->Selected());
    TTreeNodes* nodes = KaTreeView1->Items();
    nodes->BeginUpdate();
    nodes->Clear();
    const TKaMReview* type = review ? review->GetReviewType() : nullptr;
    if (type) {
        const unsigned short alternatives = review->GetAlternativeCount();
        for (unsigned short a = 0; a < alternatives; ++a) {
            TKaAlternative* alternative = review->GetAlternative(a);
            if (!alternative)
                continue;
            // Stays null when the review has a single variant, which makes the sections root
            // nodes.
            TTreeNode* top = nullptr;
            if (alternatives > 1) {
                const TKaString name = alternative->GetData() ? alternative->GetData()->GetString("Name") : TKaString();
                // Numbered by position from 1, so the variant at index 1 named "Dům" reads
                // "Varianta 2: Dům". A null variant is skipped but still uses up its number.
                std::string text = "Varianta " + std::to_string(a + 1);
                if (!name.IsEmpty())
                    text += std::string(": ") + name.c_str();
                top = nodes->AddChild(nullptr, AnsiString(text.c_str()));
            }
            for (TKaMSection* section : type->Sections) {
                if (!section)
                    continue;
                // A section gets its node even when no object falls in it. The node carries no
                // object, which is how NodeObject tells it from an object's node.
                TTreeNode* sectionNode = nodes->AddChild(top, AnsiString(section->Caption ? section->Caption : ""));
                // Objects keep the variant's order within their section; one whose section is not
                // among the type's sections gets no node.
                for (unsigned short o = 0; o < alternative->GetObjectCount(); ++o) {
                    TKaObject* object = alternative->GetObject(o);
                    if (object && object->GetSection() == section)
                        nodes->AddChildObject(sectionNode, objectNodeText(object), object);
                }
                sectionNode->Expanded = true;
            }
            if (top)
                top->Expanded = true;
        }
    }
    nodes->EndUpdate();
    // When the earlier object has no node any more, or nothing was selected, the first root is
    // selected; an empty tree gets a null selection.
    TTreeNode* again = NodeOf(selected);
    if (!again && nodes->RootCount() > 0)
        again = nodes->Root(0);
    KaTreeView1->SetSelected(again);
}

TKaObject* TFObjektyPosudku::NodeObject(TTreeNode* node) const
{
    auto* object = node ? static_cast<TKaObject*>(node->Data) : nullptr;
    // The node's pointer may outlive its object, so it is checked against the review's present
    // objects before a caller may use it.
    return object && reviewHolds(Review(), object) ? object : nullptr;
}

TTreeNode* TFObjektyPosudku::NodeOf(TKaObject* object) const
{
    // Section and variant nodes hold null data, so a search for null would wrongly match the first
    // of them.
    if (!object)
        return nullptr;
    // A std::function, because the lambda calls itself to go down the tree, depth first.
    std::function<TTreeNode*(TTreeNode*)> find = [&](TTreeNode* node) -> TTreeNode* {
        if (node->Data == object)
            return node;
        for (int i = 0; i < node->Count(); ++i)
            if (TTreeNode* found = find(node->Item(i)))
                return found;
        return nullptr;
    };
    TTreeNodes* nodes = KaTreeView1->Items();
    for (int i = 0; i < nodes->RootCount(); ++i)
        if (TTreeNode* found = find(nodes->Root(i)))
            return found;
    return nullptr;
}

bool TFObjektyPosudku::OpenSelected()
{
    TKaObject* object = NodeObject(KaTreeView1->Selected());
    if (!object)
        return false;
    // An object already shown keeps its one window; a second is not opened for it.
    if (TFObjekt* open = openObjectWindowOf(object)) {
        if (KalixBasedApplication)
            KalixBasedApplication->ChangeActiveWnd(open);
        open->Show();
        open->BringToFront();
        return true;
    }
    // False also when no window came of it, so the Enter handler then leaves the key alone.
    return OpenObjectWindow(object, dynamic_cast<TKaForm*>(GetParentForm(this)), nullptr) != nullptr;
}

TFrame* CreateObjektyPosudkuPage(TComponent* owner, TWinControl* parent)
{
    // The owner should be the review window, since Review() looks for it there. The tree is not
    // filled here but by the caller's UpdateFrame.
    auto* frame = CreateComponent<TFObjektyPosudku>(owner);
    frame->SetParent(parent);
    return frame;
}
