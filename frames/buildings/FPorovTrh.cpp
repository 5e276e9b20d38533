// Page 14 of the bank's estimate: the comparison object's method header and
// the market comparison frame.
#include "frames/buildings/FPorovTrh.h"
#include "Kalix/controls/KaControlMake.h"

#include <cstring>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "frames/buildings/FPorovTrhItem.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Component.h"
#include "shell/FHeaderFrame.h"
#include "shell/ObjectValuation.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "shell/StartupMainWindow.h"

namespace {

using kacontrols::Make;

// Builds the page in two stages: CreatePorovTrhPage hands the comparison method over through this
// pending pointer, and the page makes the method's own frame once the header reports a variant.
// The method has to be pending before the page is constructed, because the constructor and the
// handlers take it with TakeMethod. VariantChanged does the central work: it sets the variant,
// removes the old method frame and places the new one below the header. The frame is owned by the
// window but freed by the page, so FMethodFrame has to follow its lifetime.
TKaMethod* g_pendingMarketMethod = nullptr;

constexpr unsigned short kNoVariant = 0xFFFF;

// Gives the first method whose variant is of the comparison kind; methods without a variant are
// passed over, and a null object gives null.
TKaMethod* comparisonMethod(TKaObject* object)
{
    for (unsigned short i = 0; object && i < object->GetMethodCount(); ++i) {
        TKaMethod* m = object->GetMethod(i);
        if (m && m->GetVariant() && m->GetVariant()->Kind == kComparisonKind)
            return m;
    }
    return nullptr;
}

void openComparableDialog(TKaDataObject* comparable, unsigned char group, unsigned char kind, TFPorovTrhFrame* frame)
{
    TFPorovTrhItem::Open(comparable, group, kind, frame);
}

}  // namespace

void TFPorovTrh::SetPendingMethod(TKaMethod* method) { g_pendingMarketMethod = method; }

TKaObject* FindComparisonObject(TKaReview* review)
{
    TKaDataObject* data = review ? review->GetReviewData() : nullptr;
    // The type is tested before GetBundle, so review data without an "Objects" bundle gives no
    // object.
    TKaList* objects = data && data->TestData("Objects") == DT_BUNDLE ? data->GetBundle("Objects") : nullptr;
    for (unsigned short i = 0; objects && i < objects->GetSize(); ++i) {
        auto* object = dynamic_cast<TKaObject*>(objects->GetItem(i));
        if (object && object->IsOfGroup("SG_POROVNANI"))
            return object;
    }
    return nullptr;
}

TFrame* CreatePorovTrhPage(TComponent* owner, TWinControl* parent)
{
    // The estimate's comparison object, which the estimate makes when it
    // computes itself.
    TKaReview* review = FindOwnerDocument<TKaReview>(parent);
    TKaObject* object = FindComparisonObject(review);
    TKaMethod* method = comparisonMethod(object);
    // Set even when null, which also drops a method that an earlier page left pending.
    TFPorovTrh::SetPendingMethod(method);
    auto* form = dynamic_cast<TKaForm*>(owner);
    // Comes before the page is created, because the data object is set aside on the form for the
    // frame made next.
    if (form)
        TKaForm::PrepareFrame(form, parent, object ? object->GetData() : nullptr, nullptr);

    auto* page = CreateComponent<TFPorovTrh>(owner);
    if (!page->Parent())
        page->SetParent(parent);
    page->FHeaderFrame1->SetMethod(page->Method(), true);
    TKaCheckBox* used = page->FHeaderFrame1->UsedCheckBox;
    // A method that is always used leaves nothing to tick, and neither does a page without a
    // method; the box is hidden in both cases.
    if (page->Method() && page->Method()->GetDescriptor() && page->Method()->GetDescriptor()->AlwaysUsed) {
        used->SetVisible(false);
    } else {
        used->SetVisible(page->Method() != nullptr);
    }
    return page;
}

TFPorovTrh::TFPorovTrh(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FPorovTrh");
    SetBounds(0, 0, 860, 920);
    TakeMethod();

    FHeaderFrame1 = new TFHeaderFrame(this);
    FHeaderFrame1->SetParent(this);
    TFHeaderFrame* h = FHeaderFrame1;
    h->LVSelection->AutoEraseData = true;
    h->LVSelection->OnEraseData = &EraseCopiedChoices;
    h->LVSelection->OnSetParams = [this](TObject*) {
        if (TakeMethod())
            FHeaderFrame1->LVSelection->SetParams(HeaderPartChoices(FMethod->GetReview(), false));
    };
    h->MetSelection->OnSetParams = [this](TObject*) {
        if (TakeMethod())
            FHeaderFrame1->MetSelection->SetParams(HeaderMethodChoices(FMethod->GetObject()));
    };
    h->VarSelection->OnSetParams = [this](TObject*) {
        if (TakeMethod())
            SetHeaderVariantChoices(FHeaderFrame1->VarSelection, FMethod);
    };
    h->VarSelection->OnChangeData = [this](TObject*, std::int32_t value, bool loading) {
        VariantChanged(value, loading);
    };
    h->UsedCheckBox->OnChangeData = [this](TObject*, bool value, bool) {
        // The loading flag is ignored; the comparison with IsUsed() keeps a reload of the same
        // value from writing.
        if (TakeMethod() && FMethod->IsUsed() != value)
            FMethod->Used = value ? 1 : 0;
    };

    // The report of the method alone: its panel is not shown on this page.
    KaPanel1 = Make<TKaPanel>(this, this, "KaPanel1", 0, 0, 400, 40);
    KaPanel1->SetAlign(alBottom);
    KaPanel1->SetVisible(false);
    KaButton1 = Make<TKaButton>(this, KaPanel1, "KaButton1", 8, 6, 120, 26);
    KaButton1->SetCaption("Ocenit objekt");
    KaButton1->OnClick = [this](TObject*) {
        if (TakeMethod())
            ValueMethodIntoDocument(StartupMainWindow(), FMethod);
    };
    KaButton2 = Make<TKaButton>(this, KaPanel1, "KaButton2", 136, 6, 80, 26);
    KaButton3 = Make<TKaButton>(this, KaPanel1, "KaButton3", 224, 6, 80, 26);
}

TFPorovTrh::~TFPorovTrh()
{
    // Only this page's own method is withdrawn; another one waiting for the next page stays
    // pending.
    if (g_pendingMarketMethod == FMethod)
        g_pendingMarketMethod = nullptr;
    // The method frame belongs to the window but lives on this page.
    if (FMethodFrame) {
        // Clearing the pointer and the notification first keeps the delete from calling back into
        // a page that is being destroyed.
        TControl* frame = FMethodFrame;
        FMethodFrame = nullptr;
        frame->RemoveFreeNotification(this);
        delete frame;
    }
}

void TFPorovTrh::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaFrame::Notification(AComponent, Operation);
    // The window may free the frame before the page goes; without this the destructor would delete
    // it a second time.
    if (Operation == opRemove && AComponent == FMethodFrame)
        FMethodFrame = nullptr;
}

void TFPorovTrh::ShowComputed()
{
    // A hidden box is not reloaded: it belongs to a method that is always used, or there is no
    // method.
    if (FHeaderFrame1 && FHeaderFrame1->UsedCheckBox->Visible())
        FHeaderFrame1->UsedCheckBox->GetData();
    ShowComputedFields(this);
}

// Takes the pending method once and clears the pointer, so a second page cannot get the same one.
// A page that has its method leaves a pending one alone.
bool TFPorovTrh::TakeMethod()
{
    if (!FMethod && g_pendingMarketMethod) {
        FMethod = g_pendingMarketMethod;
        g_pendingMarketMethod = nullptr;
    }
    return FMethod != nullptr;
}

void TFPorovTrh::UpdateFrame(int A, int B)
{
    FA = A;
    FB = B;
    TakeMethod();
    FHeaderFrame1->SetMethod(FMethod, true);
}

void TFPorovTrh::VariantChanged(int value, bool loading)
{
    if (!TakeMethod())
        return;
    TKaMethodDesc* d = FMethod->GetDescriptor();
    if (!d)
        return;
    // No choice is shown as position 0. A stored 0xFFFF met while loading shows variant 0 and
    // stays 0xFFFF in the object; outside loading "Variant index" becomes 0 as well.
    if (value == kNoVariant || value < 0) {
        // A method shown without a variant chosen shows the first one; the
        // object keeps what it stores until the valuer chooses.
        if (TKaObject* object = FMethod->GetObject();
            !loading && object && object->GetData()->GetWord("Variant index") != 0)
            object->GetData()->SetWord("Variant index", 0);
        if (!loading)
            FHeaderFrame1->VarSelection->GetData();
        value = 0;
    }
    // The position comes from the document: checked before use.
    if (static_cast<std::size_t>(value) >= d->Variants.size() || !d->Variants[value])
        return;
    TKaMVariant* variant = d->Variants[value];
    if (FMethod->GetVariant() != variant)
        FMethod->SetVariant(variant);
    // The pointer is cleared before the delete, so the early returns below leave no pointer to a
    // freed frame.
    if (FMethodFrame) {
        TControl* old = FMethodFrame;
        FMethodFrame = nullptr;
        delete old;
    }
    auto* form = dynamic_cast<TKaForm*>(Owner());
    if (!form)
        return;
    TKaObject* object = FMethod->GetObject();
    // The frame is built on the window and then moved onto the page, so that
    // its controls become windows of the page when it is placed.
    TKaForm::PrepareFrame(form, form, FMethod->GetInputData(), object ? object->GetData() : nullptr);
    TFrame* frame = variant->FrameFactory ? variant->FrameFactory(FMethod, form) : nullptr;
    // A frame the factory did not make leaves nothing pending for the next.
    TKaForm::TakeFrameDataObject(form);
    TKaForm::TakeFrameExtraDataObject(form);
    // A variant without a factory, or a factory that gives null, leaves the header alone on the
    // page.
    if (!frame)
        return;
    frame->SetLeft(0);
    frame->SetTop(FHeaderFrame1->Top() + FHeaderFrame1->Height());
    frame->SetParent(this);
    frame->SetAlign(alClient);
    frame->SetVisible(true);
    FMethodFrame = frame;
    // Notification depends on this request to learn that the window has freed the frame.
    frame->FreeNotification(this);
}

void InstallPorovTrhPage()
{
    // Has to run before page 14 is opened or a comparable is shown, since both go through these
    // slots. A second call sets the same values again.
    QuorviaServices().CreatePorovTrhPage = &CreatePorovTrhPage;
    TFPorovTrhFrame::ComparableDialogOpener() = &openComparableDialog;
}
