/*
 * Makes the cost-method page of an estimate for the current and the future state. The factory
 * chooses by the property's group between an objects list, a buildings list and the method page;
 * for the last it finds the building object and its cost method and hands the method over. The
 * page then hosts the frame that the factory of the method's variant creates, and replaces it when
 * another variant is hosted. The form is prepared with the data objects before a page or frame is
 * created, so that order has to stay.
 */
#include "bank/pages/FVecnaTrh.h"

#include "Kalix/controls/KaOwnerDocument.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FOceneniVecnaFrame.h"
#include "bank/pages/FQZOceneni3.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "shell/FHeaderFrame.h"

namespace {


TKaReview* ownerReview(TComponent* owner) { return WindowDocument<TKaReview>(owner); }

TFrame* createPage(TComponent* Owner, TWinControl* Parent, bool future)
{
    TKaReview* review = ownerReview(Owner);
    TKaDataObject* estimate = review ? review->GetReviewData() : nullptr;
    // The group is the type without its last digit: 63 gives 6, 152 gives 15. Without an estimate
    // it is 0, which leads to the method page.
    const int group = estimate ? estimate->GetWord("Typ nemovitosti") / 10 : 0;
    if (group == 6) {
        // A compound: its objects list (the window hands it the page's parameters).
        auto* list = CreateComponent<TFQZOceneni3>(Owner);
        list->SetParent(Parent);
        return list;
    }
    if (group == 15 && !future)
        return CreateOceneniVecnaFrame(Owner, Parent);
    // Without a review or a building object the method stays null; the page is still created, but
    // SetMethod then hosts no frame.
    TKaObject* object = review ? VecnaPageObject(review, future) : nullptr;
    TKaMethod* method = object ? VecnaPageMethod(object) : nullptr;
    // The page and its header belong to the valued object, not to the
    // estimate the window prepared for its pages.
    if (auto* form = dynamic_cast<TKaForm*>(Owner); form && object)
        TKaForm::PrepareFrame(form, Parent, object->GetData(), nullptr);
    TFVecnaTrh* page = future ? CreateComponent<TFVecnaFTrh>(Owner) : CreateComponent<TFVecnaTrh>(Owner, false);
    page->SetParent(Parent);
    page->SetMethod(method);
    return page;
}

}  // namespace

TKaObject* VecnaPageObject(TKaReview* review, bool future)
{
    TKaDataObject* estimate = review->GetReviewData();
    const char* bundleName = future ? "ObjectsF" : "Objects";
    // The type is tested before the bundle is fetched; an estimate without a bundle under this
    // name gives no object.
    if (estimate->TestData(bundleName) != DT_BUNDLE)
        return nullptr;
    TKaList* bundle = estimate->GetBundle(bundleName);
    for (unsigned short i = 0; bundle && i < bundle->GetSize(); ++i)
        if (auto* o = dynamic_cast<TKaObject*>(bundle->GetItem(i)); o && o->IsOfGroup("SG_OBJEKTY"))
            return o;
    return nullptr;
}

TKaMethod* VecnaPageMethod(TKaObject* object)
{
    // The variable outlives the loop on purpose: a match breaks out with it, otherwise it holds
    // what the last index gave. An object without methods gives null.
    TKaMethod* method = nullptr;
    for (unsigned short i = 0; i < object->GetMethodCount(); ++i) {
        method = object->GetMethod(i);
        if (method && method->GetVariant() && method->GetVariant()->Kind == kCostKind)
            break;
    }
    return method;
}

TFVecnaTrh::TFVecnaTrh(TComponent* AOwner, bool Future) : TKaFrame(AOwner), FFuture(Future)
{
    SetName(Future ? "FVecnaFTrh" : "FVecnaTrh");
    SetBounds(0, 0, 880, 680);
    FHeaderFrame1 = new TFHeaderFrame(this);
    FHeaderFrame1->SetParent(this);
    FHeaderFrame1->SetVisible(false);
}

TFVecnaTrh::~TFVecnaTrh()
{
    if (FFrame) {
        TControl* f = FFrame;
        // The pointer is cleared before the delete, so the removal notice sent during it no longer
        // matches FFrame.
        FFrame = nullptr;
        delete f;
    }
}

// HostVariant asks the frame for this notice. When the frame is destroyed from elsewhere, the
// pointer is dropped here and the destructor does not delete it a second time.
void TFVecnaTrh::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaFrame::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFrame)
        FFrame = nullptr;
}

void TFVecnaTrh::SetMethod(TKaMethod* Method)
{
    FMethod = Method;
    FHeaderFrame1->SetMethod(Method, false);
    FHeaderFrame1->SetVisible(false);
    if (!Method || !Method->GetDescriptor())
        return;
    const int position = Method->GetDescriptor()->IndexOfVariant(Method->GetVariant());
    // A variant the descriptor does not list gives a negative position; the first variant is
    // hosted instead, and HostVariant also sets it on the method.
    HostVariant(position < 0 ? 0 : position);
}

void TFVecnaTrh::HostVariant(int Position)
{
    TKaMethodDesc* d = FMethod ? FMethod->GetDescriptor() : nullptr;
    // A position outside the list or an empty entry ends here, before anything is changed, so the
    // frame shown so far stays.
    if (!d || Position < 0 || static_cast<std::size_t>(Position) >= d->Variants.size() || !d->Variants[Position])
        return;
    TKaMVariant* variant = d->Variants[Position];
    if (FMethod->GetVariant() != variant)
        FMethod->SetVariant(variant);
    // The old frame goes before the new one is made; if the factory then gives none, the page
    // stays empty.
    if (FFrame) {
        TControl* old = FFrame;
        FFrame = nullptr;
        delete old;
    }
    auto* form = dynamic_cast<TKaForm*>(Owner());
    if (!form)
        return;
    TKaDataObject* in = FMethod->GetInputData();
    TKaObject* object = FMethod->GetObject();
    TKaForm::PrepareFrame(form, this, in, object ? object->GetData() : nullptr);
    TFrame* frame = variant->FrameFactory ? variant->FrameFactory(FMethod, form) : nullptr;
    // Both data objects are taken off the form before the null test, so this happens also when no
    // frame was created.
    TKaForm::TakeFrameDataObject(form);
    TKaForm::TakeFrameExtraDataObject(form);
    if (!frame)
        return;
    FFrame = frame;
    frame->FreeNotification(this);
    frame->SetParent(this);
    frame->SetLeft(0);
    frame->SetTop(0);
    // The page asks for the frame's size and the frame fills the page as
    // the page grows with the window.
    SetHeight(frame->Height());
    SetWidth(frame->Width());
    // The alignment comes after the page has copied the frame's size; set earlier, it would fit
    // the frame to the page's old size first.
    frame->SetAlign(alClient);
    frame->SetVisible(true);
}

void TFVecnaTrh::UpdateFrame(int A, int B)
{
    FParam1 = A;
    FParam2 = B;
}

TFrame* CreateVecnaTrhPage(TComponent* Owner, TWinControl* Parent) { return createPage(Owner, Parent, false); }
TFrame* CreateVecnaFTrhPage(TComponent* Owner, TWinControl* Parent) { return createPage(Owner, Parent, true); }

void InstallVecnaPages()
{
    QuorviaServices().CreateVecnaTrhPage = &CreateVecnaTrhPage;
    QuorviaServices().CreateVecnaFTrhPage = &CreateVecnaFTrhPage;
    InstallQZVecnaFrame();
}
