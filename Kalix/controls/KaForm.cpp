#include "Kalix/controls/KaForm.h"

#include <algorithm>
#include <vector>

#include "Kalix/controls/KaCommandHold.h"
#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/controls/KaUiServices.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/KaItemMiss.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"

namespace {

// The process-wide hand-over of SetPendingFormData (main thread only).
TKaDataObject* g_pendingData = nullptr;
TKaDataObject* g_pendingExtra = nullptr;

}  // namespace

void SetPendingFormData(TKaDataObject* DataObject, TKaDataObject* ExtraDataObject)
{
    g_pendingData = DataObject;
    g_pendingExtra = ExtraDataObject;
}

// ---------------------------------------------------------------------------
// TKaForm

TKaForm::TKaForm(TComponent* AOwner) : TForm(AOwner)
{
    static bool servicesInstalled = (InstallKalixUiServices(), true);
    (void)servicesInstalled;
    Tag = KIND_FORM;
    // The pair is taken before the controls load, so that they read their
    // items when they finish loading. Every creation empties both slots: a
    // pair no form took never reaches an unrelated later form.
    if (g_pendingData) {
        FDataObject = g_pendingData;
        FExtraDataObject = g_pendingExtra;
    }
    g_pendingData = nullptr;
    g_pendingExtra = nullptr;
}

TKaForm::~TKaForm()
{
    // A form freed without closing (by its owner, say) must not stay the
    // application's active window.
    if (KalixBasedApplication) KalixBasedApplication->ForgetDestroyedWnd(this);
}

void TKaForm::CreateWindowHandle(const TCreateParams& Params)
{
    TCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
    TForm::CreateWindowHandle(Params);
    FCallerForm = active != this ? active : nullptr;
    Tag = KIND_FORM;
}

void TKaForm::PrepareFrame(TKaForm* Form, TWinControl* Parent, TKaDataObject* DataObject,
                           TKaDataObject* ExtraDataObject)
{
    if (!Form) return;
    Form->FFrameParent = Parent;
    Form->FPendingFrameData = DataObject;
    Form->FPendingFrameExtra = ExtraDataObject;
}

TKaDataObject* TKaForm::TakeFrameDataObject(TKaForm* Form)
{
    if (!Form) return nullptr;
    TKaDataObject* d = Form->FPendingFrameData;
    Form->FPendingFrameData = nullptr;
    return d;
}

TKaDataObject* TKaForm::TakeFrameExtraDataObject(TKaForm* Form)
{
    if (!Form) return nullptr;
    TKaDataObject* d = Form->FPendingFrameExtra;
    Form->FPendingFrameExtra = nullptr;
    return d;
}

void TKaForm::SetDataObjects(TKaForm* Form, TKaDataObject* DataObject, TKaDataObject* ExtraDataObject)
{
    if (!Form) return;
    Form->FDataObject = DataObject;
    Form->FExtraDataObject = ExtraDataObject;
    RefreshControls(Form, Form);
}

void TKaForm::RefreshControls(TKaForm* Form, TComponent* Container)
{
    if (!Form || !Container) return;
    auto* containerHolder = dynamic_cast<TKaDataHolder*>(Container);
    // A copy: reading may create or free components.
    std::vector<TComponent*> owned;
    for (int i = 0; i < Container->ComponentCount(); ++i) owned.push_back(Container->Components(i));
    for (TComponent* c : owned) {
        if (c->Tag == KIND_FRAME) {
            if (auto* frame = dynamic_cast<TKaCustomFrame*>(c)) {
                TKaDataObject* base = containerHolder ? containerHolder->HeldDataObject() : Form->FDataObject;
                TKaDataObject* extra = containerHolder ? containerHolder->HeldExtraDataObject() : Form->FExtraDataObject;
                frame->FDataObject = base;
                frame->FExtraDataObject = extra;
                if (!frame->Hint.IsEmpty()) {
                    frame->FSavedPath = frame->Hint;
                    frame->Hint = "";
                }
                // A frame's path is relative to its container's object (the
                // form's for a frame on the form), as when it loaded.
                if (!frame->FSavedPath.IsEmpty() && base) {
                    TKaDataObject* sub = MayBeAbsent(base)->GetDataObject(frame->FSavedPath.c_str());
                    if (sub) frame->FDataObject = sub;
                }
                RefreshControls(Form, frame);
                continue;
            }
        }
        if (c->Tag == KIND_RICH_TEXT) {
            if (auto* rich = dynamic_cast<TKaWinControl*>(c)) {
                rich->GetData();
                continue;
            }
        }
        if (auto* control = dynamic_cast<TKaWinControl*>(c)) {
            if (control->ControlFunction() != cfGridPattern) control->GetData();
        } else if (auto* grid = dynamic_cast<TKaBoundGrid*>(c)) {
            grid->GetData();
        }
    }
}

bool TKaForm::CloseQuery()
{
    // The field being typed into stores what it holds, as leaving it would:
    // a window closed by its close box loses nothing that was typed (a
    // value the field refuses is dropped, as before).
    if (auto* control = dynamic_cast<TKaWinControl*>(ActiveControl()))
        if (control->ControlFunction() == cfNormal && control->Status() == msEdited &&
            !control->Reference().IsEmpty())
            control->SetData(nullptr, sopWrite);
    if (KalixBasedApplication) {
        unsigned n = KalixBasedApplication->GetNumChildWnd4Parent(this);
        for (unsigned i = 0; i < n; ++i) {
            TKaForm* child = KalixBasedApplication->GetChildWindow4Parent(this, i);
            if (child && !child->CloseQuery()) return false;
        }
    }
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TKaForm::CloseForm()
{
    if (FormState.Contains(fsModal)) {
        SetModalResult(mrCancel);
        return;
    }
    TCloseAction action = caFree;
    std::weak_ptr<int> alive = AliveToken();
    DoClose(action);
    if (alive.expired()) return;
    if (action == caFree && KalixBasedApplication) {
        // Each registered child closes once (and first closes its own).
        std::vector<TKaForm*> children;
        unsigned n = KalixBasedApplication->GetNumChildWnd4Parent(this);
        for (unsigned i = 0; i < n; ++i)
            if (TKaForm* child = KalixBasedApplication->GetChildWindow4Parent(this, i)) children.push_back(child);
        for (TKaForm* child : children) {
            // A child an earlier close took down is not closed again.
            bool stillRegistered = false;
            unsigned m = KalixBasedApplication ? KalixBasedApplication->GetNumChildWnd4Parent(this) : 0;
            for (unsigned i = 0; i < m; ++i)
                if (KalixBasedApplication->GetChildWindow4Parent(this, i) == child) stillRegistered = true;
            if (stillRegistered) child->CloseForm();
            if (alive.expired()) return;
        }
        // The window's document goes below while the window itself is freed
        // only by a later event: hidden first, and what was already posted to
        // it handled while the document still lives, nothing on it (a repaint
        // still pending, above all) reads the freed document in between.
        if (Application->MainForm() != this) {
            Hide();
            if (alive.expired()) return;
        }
        Application->ProcessMessages();
        if (alive.expired()) return;
        if (KalixBasedApplication) KalixBasedApplication->DeleteWnd(this);
        // The last window gone leaves no active one: the main window's
        // commands follow as on any change of the active window.
        if (Globals && Globals->OnFormActivated && KalixBasedApplication &&
            !KalixBasedApplication->GetActiveWindow())
            Globals->OnFormActivated(nullptr);
    }
    if (action == caNone) return;
    if (Application->MainForm() == this) {
        Application->Terminate();
    } else if (action == caHide) {
        Hide();
    } else if (action == caMinimize) {
        SetWindowState(wsMinimized);
    } else {
        // Off the screen at once, though freed only by a later event: what
        // comes next (a question to the user) is not covered by it.
        Hide();
        if (alive.expired()) return;
        Release();
    }
}

namespace {

// Whether a close of the form could free what a command works on: the main
// window (the program), a document's window (its document), a window
// registered under a document's window (an object's window).
bool CloseFreesWork(TKaForm* form)
{
    if (Application && Application->MainForm() == form) return true;
    if (!KalixBasedApplication) return false;
    for (TKaDocument* doc : KalixBasedApplication->GetDocuments()) {
        if (!doc || !doc->Window) continue;
        if (doc->Window == form) return true;
        const unsigned n = KalixBasedApplication->GetNumChildWnd4Parent(doc->Window);
        for (unsigned i = 0; i < n; ++i)
            if (KalixBasedApplication->GetChildWindow4Parent(doc->Window, i) == form) return true;
    }
    return false;
}

}  // namespace

void TKaForm::QueryCloseForm()
{
    // Asked while a command works on what the window holds: the close comes
    // once the command has ended.
    if (CloseFreesWork(this) && TKaCommandHold::PutOffClose(this, [this] { QueryCloseForm(); })) return;
    if (CloseQuery()) CloseForm();
}

void TKaForm::WMClose(TMessage&) { QueryCloseForm(); }

void TKaForm::Activate()
{
    TForm::Activate();
    if (FormState.Contains(fsModal)) return;
    if (KalixBasedApplication) KalixBasedApplication->ChangeActiveWnd(this);
    if (Globals) {
        if (Globals->OnFormActivated) Globals->OnFormActivated(this);
        // Activating a window edits nothing: what shows the data is shown
        // again.
        if (Globals->OnDataRefresh) Globals->OnDataRefresh(this);
    }
}

void TKaForm::Loaded()
{
    TForm::Loaded();
    AdjustSize();
}

// ---------------------------------------------------------------------------
// Frames

TKaCustomFrame::TKaCustomFrame(TComponent* AOwner) : TFrame(AOwner) { Tag = KIND_FRAME; }

TKaCustomFrame::~TKaCustomFrame()
{
    FDataObject = nullptr;
    FExtraDataObject = nullptr;
}

void TKaCustomFrame::SetDataObjects(TKaDataObject* DataObject, TKaDataObject* ExtraDataObject)
{
    FDataObject = DataObject;
    FExtraDataObject = ExtraDataObject;
}

void TKaCustomFrame::CreateWindowHandle(const TCreateParams& Params)
{
    TFrame::CreateWindowHandle(Params);
    SetWindowUserData(NAV_CONTAINER);
}

void TKaCustomFrame::Notification(TComponent* AComponent, TOperation Operation)
{
    TFrame::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == SubFrameContainer) SubFrameContainer = nullptr;
}

void TKaCustomFrame::LoadingStep()
{
    TComponent* owner = Owner();
    // 1. The parent the owner keeps for its frames.
    if (owner && !Parent()) {
        if (owner->Tag == KIND_FORM) {
            if (auto* form = dynamic_cast<TKaForm*>(owner); form && form->FrameParent()) SetParent(form->FrameParent());
        } else if (owner->Tag == KIND_FRAME) {
            if (auto* frame = dynamic_cast<TKaCustomFrame*>(owner); frame && frame->SubFrameContainer)
                SetParent(frame->SubFrameContainer);
        }
    }
    // 2.
    Tag = KIND_FRAME;
    // 3. Loading binds only once.
    if (FDataObject) return;
    // Steps 4 to 8 need an owner.
    if (!owner) return;
    // 4. and 5.
    if (owner->Tag == KIND_FORM) {
        if (auto* form = dynamic_cast<TKaForm*>(owner)) {
            TKaDataObject* d = TKaForm::TakeFrameDataObject(form);
            FDataObject = d ? d : form->DataObject();
            FExtraDataObject = TKaForm::TakeFrameExtraDataObject(form);
        }
    } else if (owner->Tag == KIND_FRAME) {
        if (auto* frame = dynamic_cast<TKaCustomFrame*>(owner)) {
            // The owner frame binds first when it has not yet.
            if (!frame->FDataObject) frame->LoadingStep();
            FDataObject = frame->FDataObject;
            FExtraDataObject = frame->FExtraDataObject;
        }
    }
    // 6. Unbound: the Hint stays for a later loading.
    if (!FDataObject) return;
    // 7.
    if (!Hint.IsEmpty()) {
        FSavedPath = Hint;
        Hint = "";
    }
    // 8. Narrowed to the sub-object, when there is one.
    if (!FSavedPath.IsEmpty()) {
        TKaDataObject* sub = FDataObject->GetDataObject(FSavedPath.c_str());
        if (sub) FDataObject = sub;
    }
}

void TKaCustomFrame::FrameNotify(TKaCustomFrame* Sender, int A, int B)
{
    std::vector<TKaCustomFrame*> frames;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* f = dynamic_cast<TKaCustomFrame*>(Components(i))) frames.push_back(f);
    for (TKaCustomFrame* f : frames) f->FrameNotify(Sender, A, B);
}

void TKaCustomFrame::RefreshControls(TKaCustomFrame* Frame)
{
    if (!Frame) return;
    std::vector<TComponent*> owned;
    for (int i = 0; i < Frame->ComponentCount(); ++i) owned.push_back(Frame->Components(i));
    for (TComponent* c : owned) {
        if (auto* frame = dynamic_cast<TKaCustomFrame*>(c)) {
            RefreshControls(frame);
        } else if (auto* control = dynamic_cast<TKaWinControl*>(c)) {
            if (control->ControlFunction() == cfNormal || c->Tag == KIND_RICH_TEXT) control->GetData();
        } else if (auto* grid = dynamic_cast<TKaBoundGrid*>(c)) {
            grid->GetData();
        }
    }
}

void TKaFrame::Loaded()
{
    TKaCustomFrame::Loaded();
    LoadingStep();
}

TKaMainFrame::TKaMainFrame(TComponent* AOwner) : TKaCustomFrame(AOwner) { SetVisible(false); }

void TKaMainFrame::Loaded()
{
    TKaCustomFrame::Loaded();
    LoadingStep();
}

void TKaMainFrame::LoadingPassEnded()
{
    TKaCustomFrame::LoadingPassEnded();
    if (auto* form = dynamic_cast<TKaForm*>(Owner()); form && Owner()->Tag == KIND_FORM)
        UpdateFrame(form->NextFrameDecree);
}

namespace {

void collectComputedFigures(TComponent* component, std::vector<TKaComputedFigures*>& out, int depth)
{
    if (!component || depth > 64) return;
    if (auto* shown = dynamic_cast<TKaComputedFigures*>(component)) out.push_back(shown);
    for (int i = 0; i < component->ComponentCount(); ++i)
        collectComputedFigures(component->Components(i), out, depth + 1);
}

}  // namespace

namespace {

void showComputedFieldsOf(TComponent* component, int depth)
{
    if (!component || depth > 64) return;
    std::vector<TComponent*> owned;
    for (int i = 0; i < component->ComponentCount(); ++i) owned.push_back(component->Components(i));
    for (TComponent* c : owned) {
        if (dynamic_cast<TKaComputedFigures*>(c)) continue;  // it shows its own figures
        if (auto* field = dynamic_cast<TKaMainEdit*>(c)) {
            if (field->ControlFunction() == cfNormal && !field->Reference().IsEmpty())
                ShowComputedItem(field);
        }
        showComputedFieldsOf(c, depth + 1);
    }
}

}  // namespace

void ShowComputedItem(TKaWinControl* control)
{
    if (!control || control->Status() == msEdited) return;
    TKaUndoPause paused(Globals ? Globals->UndoStack : nullptr);
    control->GetData();
}

void ShowComputedFields(TComponent* owner)
{
    TKaUndoPause paused(Globals ? Globals->UndoStack : nullptr);
    showComputedFieldsOf(owner, 0);
}

void TKaComputedFields::ShowComputed() { ShowComputedFields(dynamic_cast<TComponent*>(this)); }

void NotifyEdit(TWinControl* control)
{
    if (Globals && Globals->OnControlDataChanged) Globals->OnControlDataChanged(control);
}

void ShowComputedFigures(TKaDocument* document)
{
    if (!Screen) return;
    TKaUndoPause paused(Globals ? Globals->UndoStack : nullptr);
    std::vector<TCustomForm*> forms;
    for (int i = 0; i < Screen->FormCount(); ++i) forms.push_back(Screen->Forms(i));
    std::vector<TKaComputedFigures*> shown;
    for (TCustomForm* form : forms) {
        if (TKaDocument* shows = document ? FindOwnerDocument(form) : nullptr; shows && shows != document) continue;
        collectComputedFigures(form, shown, 0);
    }
    // A part goes away with its window while another part shows its
    // figures only when the program closes a window, never here.
    for (TKaComputedFigures* part : shown) part->ShowComputed();
}

void NotifyFrames(TComponent* Component, TKaCustomFrame* Sender, int A, int B)
{
    if (!Component) return;
    std::vector<TKaCustomFrame*> frames;
    for (int i = 0; i < Component->ComponentCount(); ++i)
        if (auto* f = dynamic_cast<TKaCustomFrame*>(Component->Components(i)); f && f != Sender) frames.push_back(f);
    for (TKaCustomFrame* f : frames) f->FrameNotify(Sender, A, B);
}
