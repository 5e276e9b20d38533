// The header frame of the object window.
#include "shell/FHeaderFrame.h"

#include <cstring>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "model/Posudek.h"

namespace {
// Builds a two-row header, with name and part above and method and variant below, and ties the
// edit controls to data items by their reference names. SetMethod decides which pairs a given
// method shows and where the variant pair stands, and MetSelectionChangeData brings the variant
// pair up to date after the method changes. The free functions at the end supply the choices as
// SelItem tables closed by SEL_END. They differ in who owns the texts, and that decides how a
// table may be freed.
TKaLabel* makeLabel(TComponent* owner, TWinControl* parent, const char* name, const char* text, int x, int y)
{
    auto* l = new TKaLabel(owner);
    l->SetName(name);
    l->SetParent(parent);
    l->SetCaption(text);
    l->SetBounds(x, y, 60, 18);
    return l;
}

TKaSelection* makeSelection(TComponent* owner, TWinControl* parent, const char* name, const char* ref, int x,
                            int y, int w)
{
    auto* s = new TKaSelection(owner);
    s->SetName(name);
    s->SetParent(parent);
    s->SetReference(ref);
    s->IntType = TKaSelection::itWord;
    s->SetBounds(x, y, w, 21);
    return s;
}

// Whether the descriptor offers anything to choose in the review.
bool hasVariantChoice(TKaMethod* method)
{
    TKaMethodDesc* d = method ? method->GetDescriptor() : nullptr;
    if (!d)
        return false;
    // A fixed table of the descriptor takes precedence over its variants, as in
    // SetHeaderVariantChoices; it offers nothing when its first key is already the end mark.
    if (d->GetSelItems())
        return d->GetSelItems()[0].key != SEL_END;
    TKaReview* review = method->GetReview();
    // One enabled variant is enough, and without a review no variant counts as disabled. The test
    // must match the filter in SetHeaderVariantChoices, or the selection could be shown with an
    // empty list.
    for (TKaMVariant* v : d->Variants)
        if (v && (!review || !review->IsVariantDisabled(v, d->Methodology)))
            return true;
    return false;
}
}  // namespace

TFHeaderFrame::TFHeaderFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FHeaderFrame1");
    SetAlign(alTop);
    SetHeight(64);

    KaPanel1 = new TKaPanel(this);
    KaPanel1->SetName("KaPanel1");
    KaPanel1->SetParent(this);
    KaPanel1->SetAlign(alTop);
    KaPanel1->SetHeight(32);
    KaPanel1->SetBevelOuter(bvNone);

    KaPanel2 = new TKaPanel(this);
    KaPanel2->SetName("KaPanel2");
    KaPanel2->SetParent(this);
    KaPanel2->SetAlign(alTop);
    // Both panels are aligned to the top; the second one's Top of 32 places it below the first.
    KaPanel2->SetTop(32);
    KaPanel2->SetHeight(32);
    KaPanel2->SetBevelOuter(bvNone);

    NameLabel = makeLabel(this, KaPanel1, "NameLabel", "Název:", 8, 8);
    KaStringEdit1 = new TKaStringEdit(this);
    KaStringEdit1->SetName("KaStringEdit1");
    KaStringEdit1->SetParent(KaPanel1);
    KaStringEdit1->SetReference("Name");
    KaStringEdit1->SetBounds(72, 5, 300, 21);
    LVLabel = makeLabel(this, KaPanel1, "LVLabel", "Část/LV:", 392, 8);
    LVSelection = makeSelection(this, KaPanel1, "LVSelection", "Part index", 456, 5, 220);

    MetLabel = makeLabel(this, KaPanel2, "MetLabel", "Metoda:", 8, 8);
    MetSelection = makeSelection(this, KaPanel2, "MetSelection", "Method index", 72, 5, 220);
    MetSelection->AutoEraseData = true;
    VarLabel = makeLabel(this, KaPanel2, "VarLabel", "Varianta:", 352, 8);
    VarSelection = makeSelection(this, KaPanel2, "VarSelection", "Variant index", 362 + 60, 5, 300);
    VarSelection->AutoEraseData = true;

    UsedCheckBox = new TKaCheckBox(this);
    UsedCheckBox->SetName("UsedCheckBox");
    UsedCheckBox->SetParent(KaPanel1);
    UsedCheckBox->SetReference("Is used");
    UsedCheckBox->SetCaption("Použít v ocenění");
    UsedCheckBox->SetTextAlignment(taRight);
    UsedCheckBox->SetBounds(696, 6, 140, 20);
    // Stays hidden until SetMethod knows whether the method lets the user decide.
    UsedCheckBox->SetVisible(false);

    MetSelection->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { MetSelectionChangeData(s, v, l); };
}

// Zero hides the frame; another value is only remembered and does not show it again.
void TFHeaderFrame::UpdateFrame(int A, int)
{
    FUpdateValue = A;
    if (A == 0)
        SetVisible(false);
}

// The name pair follows showName even without a method. A null method then hides the method and
// variant pairs and leaves the part pair and the check box as they are.
void TFHeaderFrame::SetMethod(TKaMethod* method, bool showName)
{
    NameLabel->SetVisible(showName);
    KaStringEdit1->SetVisible(showName);
    if (!method) {
        MetLabel->SetVisible(false);
        MetSelection->SetVisible(false);
        VarLabel->SetVisible(false);
        VarSelection->SetVisible(false);
        return;
    }
    TKaReview* review = method->GetReview();
    // A byte without value (255) counts as off, as does a review data class
    // without the item.
    TKaDataObject* reviewData = review ? review->GetReviewData() : nullptr;
    const bool hasItem = reviewData && review->GetReviewData()->GetDataClass() &&
                         review->GetReviewData()->GetDataClass()->GetItem("Multi LV");
    const unsigned char multi = hasItem ? reviewData->GetByte("Multi LV") : 0;
    const bool multiLV = multi != 0 && multi != 255;
    LVLabel->SetVisible(multiLV);
    LVSelection->SetVisible(multiLV);

    TKaObject* object = method->GetObject();
    // With fewer than two methods there is nothing to choose, so the variant pair moves left under
    // the name pair. Otherwise it follows the method selection: 72 + 220 + 60 = 352 for the label
    // and, while the label is 60 wide, 352 + 60 + 10 = 422 for the selection.
    if (!object || object->GetMethodCount() < 2) {
        MetLabel->SetVisible(false);
        MetSelection->SetVisible(false);
        VarLabel->SetLeft(NameLabel->Left());
        VarSelection->SetLeft(KaStringEdit1->Left());
    } else {
        MetLabel->SetVisible(true);
        MetSelection->SetVisible(true);
        VarLabel->SetLeft(MetSelection->Left() + MetSelection->Width() + 60);
        VarSelection->SetLeft(VarLabel->Left() + VarLabel->Width() + 10);
    }
    const bool choice = hasVariantChoice(method);
    VarLabel->SetVisible(choice);
    VarSelection->SetVisible(choice);

    TKaMethodDesc* d = method->GetDescriptor();
    // A method that is always used hides the check box but still gets it checked. It is set only
    // when it is off, so a checked box is not written again. A method without a descriptor shows
    // the box.
    if (d && d->AlwaysUsed) {
        UsedCheckBox->SetVisible(false);
        if (!UsedCheckBox->GetChecked())
            UsedCheckBox->SetChecked(true);
    } else {
        UsedCheckBox->SetVisible(true);
    }
}

void TFHeaderFrame::PlaceVariantPair()
{
    if (MetSelection->Visible()) {
        // The same distance as in SetMethod, worked out again from the selection's present
        // position and width.
        const int target = MetSelection->Left() + MetSelection->Width() + 60;
        if (VarLabel->Left() < target) {
            VarLabel->SetLeft(target);
            VarSelection->SetLeft(target + VarLabel->Width() + 10);
        } else {
            VarSelection->SetLeft(VarLabel->Left() + VarLabel->Width() + 10);
            VarLabel->SetLeft(target);
        }
    } else {
        VarLabel->SetLeft(NameLabel->Left());
        VarSelection->SetLeft(KaStringEdit1->Left());
    }
}

void TFHeaderFrame::MetSelectionChangeData(TObject*, int, bool FromLoaded)
{
    // The choices are renewed first, so that GetData already works with those of the new method. A
    // change reported as FromLoaded skips GetData.
    VarSelection->UpdateParams();
    PlaceVariantPair();
    if (!FromLoaded)
        VarSelection->GetData();
}

// Copies by length, so the source needs no closing zero and may be null when the length is 0. The
// caller owns the copy and must free it with delete[], as EraseCopiedChoices does.
char* CopyChoiceText(const char* text, std::size_t length)
{
    char* s = new char[length + 1];
    if (length)
        std::memcpy(s, text, length);
    s[length] = '\0';
    return s;
}

// Frees a table together with its texts, so it fits only tables whose texts come from
// CopyChoiceText, such as those of HeaderPartChoices. The method and variant tables borrow their
// texts from the descriptor and must not be passed here.
void EraseCopiedChoices(TObject*, SelItem* table)
{
    if (!table)
        return;
    for (SelItem* i = table; i->key != SEL_END; ++i)
        delete[] i->text;
    delete[] table;
}

SelItem* HeaderPartChoices(TKaReview* review, bool byPosition)
{
    constexpr std::uint32_t kAllParts = 0xABCD;
    const unsigned count = review ? review->GetPartCount() : 0;
    // Two slots more than there are parts: one for the "all parts" row and one for the end mark.
    SelItem* table = new SelItem[count + 2]();
    unsigned n = 0;
    for (unsigned i = 0; i < count; ++i) {
        TKaPart* part = review->GetPart(static_cast<unsigned short>(i));
        if (!part)
            continue;
        const TKaString& name = part->GetData()->GetString("Název");
        // By position the key is the part's index and not the row, so missing parts leave gaps:
        // parts A, none, C give the keys 0 and 2. Otherwise the key is the part's Id, which must
        // differ from kAllParts to be told apart from the added row. The name is copied, so the
        // table does not depend on the part's data later.
        table[n].key = byPosition ? i : part->GetData()->GetWord("Id");
        table[n].text = CopyChoiceText(name.c_str(), name.Length());
        ++n;
    }
    if (!byPosition) {
        static const char kAll[] = "Pro všechny části";
        table[n].key = kAllParts;
        table[n].text = CopyChoiceText(kAll, sizeof kAll - 1);
        ++n;
    }
    table[n].key = SEL_END;
    return table;
}

SelItem* HeaderMethodChoices(TKaObject* object)
{
    const unsigned count = object ? object->GetMethodCount() : 0;
    SelItem* table = new SelItem[count + 1]();
    for (unsigned i = 0; i < count; ++i) {
        TKaMethod* m = object->GetMethod(static_cast<unsigned short>(i));
        // Here each method keeps its row, with an empty text if it has no descriptor, so row and
        // key are both the method's index. A null object gives a table with just the end mark.
        table[i].key = i;
        table[i].text = m && m->GetDescriptor() ? m->GetDescriptor()->Caption : "";
    }
    table[count].key = SEL_END;
    return table;
}

// Without a selection or a descriptor nothing changes and the previous table stays in place.
void SetHeaderVariantChoices(TKaSelection* sel, TKaMethod* method)
{
    TKaMethodDesc* d = method ? method->GetDescriptor() : nullptr;
    if (!sel || !d)
        return;
    // The table given up goes as the flag set for it says.
    sel->SetParams(nullptr);
    if (d->GetSelItems()) {
        // The flag may change only after the old table has been given up. Cleared earlier, it
        // would leave a table built below unfreed; set earlier, it would have the descriptor's own
        // table deleted.
        sel->AutoEraseData = false;
        sel->SetParams(const_cast<SelItem*>(d->GetSelItems()));
        return;
    }
    TKaReview* review = method->GetReview();
    SelItem* table = new SelItem[d->Variants.size() + 1]();
    unsigned n = 0;
    for (std::size_t i = 0; i < d->Variants.size(); ++i) {
        TKaMVariant* v = d->Variants[i];
        if (!v || (review && review->IsVariantDisabled(v, d->Methodology)))
            continue;
        // The key is the index in Variants, not the row: if the first of three variants is
        // disabled, rows 0 and 1 carry the keys 1 and 2. A stored choice thus keeps its meaning
        // when other variants are switched off.
        table[n].key = static_cast<std::uint32_t>(i);
        table[n].text = d->VariantCaption(i);
        ++n;
    }
    table[n].key = SEL_END;
    // Only the array was allocated here, so the selection may erase it; the captions stay with the
    // descriptor.
    sel->AutoEraseData = true;
    sel->SetParams(table);
}
