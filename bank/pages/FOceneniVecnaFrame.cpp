/*
 * Lists the review's objects that belong to one section, each on a line with the building's data
 * from the title deeds. Attach stores the review and binds its "Objects" bundle to the sequence
 * control, which then calls back into the frame to set columns, fill and update lines, create
 * objects and open them. An object's place in the list rests on its "Section id", which filling
 * tests and creating writes. The deed data is looked up again whenever a line is drawn and is not
 * kept in the frame.
 */
#include "bank/pages/FOceneniVecnaFrame.h"

#include <cstring>

#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/pages/QZPageControls.h"
#include "model/Posudek.h"
#include "platform/vcl/ComCtrls.h"
#include "shell/FObjekt.h"

using kacontrols::Make;

namespace {

constexpr const char* kObjectsGroup = "SG_OBJEKTY";

// Takes the first section whose group matches and gives null when there is no review, no type or
// no such section. The loop runs over a temporary copy of the vector, but the pointers in it still
// lead to the type's own sections.
TKaMSection* objectsSection(TKaReview* review)
{
    const TKaMReview* type = review ? review->GetReviewType() : nullptr;
    for (TKaMSection* s : type ? type->Sections : std::vector<TKaMSection*>{})
        if (s && s->GroupId && std::strcmp(s->GroupId, kObjectsGroup) == 0)
            return s;
    return nullptr;
}

// Without a matching section no object counts as listed, so the list stays empty.
bool listed(TKaReview* review, TKaObject* object)
{
    TKaMSection* section = objectsSection(review);
    return object && section &&
           std::strcmp(object->GetData()->GetString("Section id").c_str(), section->UniqueName) == 0;
}

// The caption's label is named after the panel, as in "KaPanel2Label".
TKaPanel* panel(TComponent* owner, TWinControl* parent, const char* name, const char* caption, int top, int height)
{
    auto* p = Make<TKaPanel>(owner, parent, name, 0, top, 880, height);
    p->SetBevelOuter(bvNone);
    Make<TKaLabel>(owner, p, (std::string(name) + "Label").c_str(), 8, 6, 500, 18)->SetCaption(caption);
    return p;
}

}  // namespace

// Fills the line as far as the data reaches: a null object gives an empty line, an object without
// a review or a building id gives its name alone. The link to the deeds is "IdStavbaLV" in the
// input data of the object's first method, compared with each building's "Index".
VecnaBuildingLine VecnaBuildingLineOf(TKaReview* review, TKaObject* object)
{
    VecnaBuildingLine line;
    if (!object)
        return line;
    line.Name = object->GetData()->GetString("Name").c_str();
    TKaMethod* method = object->GetMethod(0);
    TKaDataObject* in = method ? method->GetInputData() : nullptr;
    if (!review || !in || in->TestData("IdStavbaLV") != DT_DWORD)
        return line;
    const std::uint32_t id = in->GetDword("IdStavbaLV");
    for (TKaDataObject* deed : CountedTitleDeeds(review))
        EachLVItem(deed, "Stavby", [&](TKaDataObject* building) {
            // This return leaves the callback for one building, not the search; the remaining
            // buildings and deeds are still visited, and a later match would overwrite an earlier
            // one.
            if (building->GetDword("Index") != id)
                return;
            line.Area = deed->GetString("Obec txt").c_str();
            line.Deed = deed->GetString("Název").c_str();
            line.Number = building->GetString("CPAll").c_str();
            line.Parcels.clear();
        });
    return line;
}

TFOceneniVecnaFrame::TFOceneniVecnaFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FOceneniVecnaFrame");
    SetBounds(0, 0, 880, 440);
    KaPanel1 = panel(this, this, "KaPanel1", "Ocenění příslušenství nákladovým způsobem:", 0, 10);
    KaPanel1->SetVisible(false);
    KaPanel2 = panel(this, this, "KaPanel2", "Ocenění staveb", 0, 430);
    KaPanel3 = panel(this, this, "KaPanel3", "Ocenění ostatních staveb nákladovým způsobem:", 430, 10);
    KaPanel3->SetVisible(false);
    KaDataSeq2 = Make<TKaDataSeq>(this, KaPanel2, "KaDataSeq2", 8, 28, 864, 390);
    KaDataSeq2->LastLineText = "Vložte další stavbu ...";
    KaDataSeq2->ItemName = "stavbu";
    KaDataSeq2->OnSetColumns = [this](TObject*, void*) { KaDataSeqSetColumns(); };
    KaDataSeq2->OnFillItems = [this](TObject*, TListItems* i, TKaList* o, void*) { KaDataSeqFillItems(i, o); };
    KaDataSeq2->OnUpdateItem = [this](TObject*, TListItem* l, void*) { KaDataSeqUpdateItem(l); };
    KaDataSeq2->OnCreateItem = [this](TObject*, TKaList*, TKaBasic* src, TKaBasic*& dest) {
        KaDataSeqCreateItem(src, dest);
    };
    KaDataSeq2->OnCreateInterface = [this](TObject*, TKaBasic* i) { KaDataSeqCreateInterface(i); };
    KaDataSeq2->OnColumnStatusChanged = [this](TObject* s, bool checked, void* d) {
        KaDataSeqColumnStatusChanged(s, checked, d);
    };
}

// The attached review goes first; the lookup through the page serves as long as none is stored.
TKaReview* TFOceneniVecnaFrame::Review() { return FReview ? FReview : qzpage::ReviewOf(this); }

void TFOceneniVecnaFrame::Attach(TKaReview* review)
{
    // Stored before the checks and before the data is bound, so callbacks that run during binding
    // already find it through Review().
    FReview = review;
    TKaDataObject* estimate = review ? review->GetReviewData() : nullptr;
    if (!estimate || estimate->TestData("Objects") != DT_BUNDLE)
        return;
    KaDataSeq2->AttachedData(estimate->GetBundle("Objects"), estimate, nullptr);
}

// The order is tied to showLine: the first column takes the line's caption, the other five its
// sub-items in turn. A column added or moved here needs the same change there.
void TFOceneniVecnaFrame::KaDataSeqSetColumns()
{
    KaDataSeq2->AddColumn("", 30, false);
    KaDataSeq2->AddColumn("Název", 300, false);
    KaDataSeq2->AddColumn("Katastrální území", 150, false);
    KaDataSeq2->AddColumn("LV", 60, false);
    KaDataSeq2->AddColumn("Číslo popisné", 100, false);
    KaDataSeq2->AddColumn("p.č pozemků", 150, false);
}

namespace {

void showLine(TListItem* item, int number, const VecnaBuildingLine& l)
{
    item->Caption = AnsiString::Format("%d.", number);
    // An updated line still holds its old texts, and adding without clearing would push the new
    // ones past the last column.
    item->SubItems()->Clear();
    for (const std::string* s : {&l.Name, &l.Area, &l.Deed, &l.Number, &l.Parcels})
        item->SubItems()->Add(s->c_str());
}

}  // namespace

void TFOceneniVecnaFrame::KaDataSeqFillItems(TListItems* Items, TKaList* Objects)
{
    TKaReview* review = Review();
    int shown = 0;
    // A null list ends the loop at once. Items that are not objects become null in the cast and
    // are passed over by listed().
    for (unsigned short i = 0; Objects && i < Objects->GetSize(); ++i) {
        auto* object = dynamic_cast<TKaObject*>(Objects->GetItem(i));
        if (!listed(review, object))
            continue;
        TListItem* item = Items->Add();
        item->Data = object;
        // Numbers count the lines shown, not the positions in the bundle: if the objects at 0 and
        // 2 are listed and the one at 1 is not, they get "1." and "2.".
        showLine(item, ++shown, VecnaBuildingLineOf(review, object));
    }
}

void TFOceneniVecnaFrame::KaDataSeqUpdateItem(TListItem* Line)
{
    auto* object = dynamic_cast<TKaObject*>(TKaDataSeq::ObjectOf(Line));
    if (!object)
        return;
    // The number comes from the line's position, so the line at index 1 reads "2.", in step with
    // the numbering of a fresh fill.
    showLine(Line, Line->Index() + 1, VecnaBuildingLineOf(Review(), object));
}

void TFOceneniVecnaFrame::KaDataSeqCreateItem(TKaBasic* Src, TKaBasic*& Dest)
{
    TKaReview* review = Review();
    // A copy takes its source whole: its data and every method's entries.
    auto* source = dynamic_cast<TKaObject*>(Src);
    auto* object = source ? new TKaObject(*source) : new TKaObject();
    // Also overwrites the id a copy brought from its source. Without the current section's id the
    // new object would be skipped at the next fill.
    if (TKaMSection* section = objectsSection(review))
        object->GetData()->SetString("Section id", section->UniqueName);
    if (review)
        object->AttachToReview(review);
    // The new object is handed to the caller through Dest; the frame keeps no pointer to it.
    Dest = object;
}

void TFOceneniVecnaFrame::KaDataSeqCreateInterface(TKaBasic* Item)
{
    if (auto* object = dynamic_cast<TKaObject*>(Item))
        OpenObjectWindow(object, dynamic_cast<TKaForm*>(GetParentForm(this)), KaDataSeq2->ItemFocused());
}

// Ticking a column header switches that method on or off for all objects in the list at once. Data
// must point to a TKaMethodDesc, since the static cast does not check it.
void TFOceneniVecnaFrame::KaDataSeqColumnStatusChanged(TObject* Sender, bool Checked, void* Data)
{
    auto* seq = dynamic_cast<TKaDataSeq*>(Sender);
    auto* method = static_cast<TKaMethodDesc*>(Data);
    if (!seq || !method)
        return;
    TListItems* lines = seq->Items();
    for (int i = 0; i < lines->Count(); ++i) {
        TListItem* line = lines->Item(i);
        // The line for adding a building stands for no object.
        if (TKaDataSeq::IsAddLine(line))
            continue;
        if (auto* object = dynamic_cast<TKaObject*>(TKaDataSeq::ObjectOf(line)))
            object->SetMethodUsed(method, Checked);
    }
    // Redrawn once after the loop, when all objects already have the new setting.
    seq->UpdateAllLines();
}

// The frame belongs to Owner, so the returned pointer is not for the caller to delete. It gets its
// parent before the document is attached, so binding the data happens with the frame already in
// its window.
TFrame* CreateOceneniVecnaFrame(TComponent* Owner, TWinControl* Parent)
{
    auto* frame = CreateComponent<TFOceneniVecnaFrame>(Owner);
    frame->SetParent(Parent);
    frame->Attach(WindowDocument<TKaReview>(Owner));
    return frame;
}
