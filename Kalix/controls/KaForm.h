// The bases of every form and frame of the program.
//
// Forms and frames own no data: they hold references to data objects of the
// document tree. A form takes the pair handed over by SetPendingFormData when
// it is created (the hand-over slots are emptied by every form creation); a
// frame takes its pair from its owner while it loads (a form's prepared frame
// pair, else the form's own; an owner frame's pair) and narrows it to the
// sub-object named by its Hint. Data-bound controls find their data object by
// asking their owner (GetDataObject).
//
// Frames are created with CreateComponent<TMyFrame>(owner) so that their
// loading pass (and a main frame's UpdateFrame) runs right after the
// constructor.
#pragma once

#include "Kalix/core/Kacomdef.h"
#include "platform/vcl/ComponentLink.h"
#include "platform/vcl/Forms.h"

class TKaDataObject;
class TKaCustomFrame;
class TKaDocument;
class TKaWinControl;

// Hands a data object and an extra data object to the next form created.
void SetPendingFormData(TKaDataObject* DataObject, TKaDataObject* ExtraDataObject);

class TKaForm : public TForm, public TKaDataHolder {
public:
    explicit TKaForm(TComponent* AOwner);
    ~TKaForm() override;

    TKaDataObject* DataObject() const { return FDataObject; }
    TKaDataObject* ExtraDataObject() const { return FExtraDataObject; }
    // Where the next frame owned by the form places itself when it has no
    // parent yet.
    TWinControl* FrameParent() const { return FFrameParent; }
    // The decree index of the method variant whose page frame is created
    // next.
    Byte NextFrameDecree = 0;
    // The form that was active when this form's window was created; none
    // once that form has gone.
    TCustomForm* CallerForm() const { return FCallerForm; }

    // Stores the parent, data object and extra data object for the next
    // frame owned by the form.
    static void PrepareFrame(TKaForm* Form, TWinControl* Parent, TKaDataObject* DataObject,
                             TKaDataObject* ExtraDataObject);
    // The pending frame reference, cleared.
    static TKaDataObject* TakeFrameDataObject(TKaForm* Form);
    static TKaDataObject* TakeFrameExtraDataObject(TKaForm* Form);
    // Stores both references and re-reads every control of the form.
    static void SetDataObjects(TKaForm* Form, TKaDataObject* DataObject, TKaDataObject* ExtraDataObject);
    // Re-binds the frames of a container and re-reads its controls.
    static void RefreshControls(TKaForm* Form, TComponent* Container);

    // Asks the child windows registered for the form first.
    bool CloseQuery() override;
    // Closes the form (and its registered child windows).
    void CloseForm();
    // CloseForm when CloseQuery agrees.
    void QueryCloseForm();

    TKaDataObject* HeldDataObject() const override { return FDataObject; }
    TKaDataObject* HeldExtraDataObject() const override { return FExtraDataObject; }

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Activate() override;
    void Loaded() override;
    void WMClose(TMessage& Message) override;

private:
    TKaDataObject* FDataObject = nullptr;
    TKaDataObject* FExtraDataObject = nullptr;
    TWinControl* FFrameParent = nullptr;
    TKaDataObject* FPendingFrameData = nullptr;
    TKaDataObject* FPendingFrameExtra = nullptr;
    TComponentPtr<TCustomForm> FCallerForm;
};

class TKaCustomFrame : public TFrame, public TKaDataHolder {
public:
    explicit TKaCustomFrame(TComponent* AOwner);
    ~TKaCustomFrame() override;

    // The parent of frames created with this frame as owner when they have
    // no parent yet.
    TWinControl* SubFrameContainer = nullptr;
    TKaDataObject* DataObject() const { return FDataObject; }
    TKaDataObject* ExtraDataObject() const { return FExtraDataObject; }
    void SetDataObjects(TKaDataObject* DataObject, TKaDataObject* ExtraDataObject);
    // The item path the frame took from its Hint.
    const AnsiString& SavedItemPath() const { return FSavedPath; }

    // A notification among frames: the base passes it to every frame the
    // frame owns.
    virtual void FrameNotify(TKaCustomFrame* Sender, int A, int B);
    // Re-reads the frame's controls without re-binding.
    static void RefreshControls(TKaCustomFrame* Frame);

    TKaDataObject* HeldDataObject() const override { return FDataObject; }
    TKaDataObject* HeldExtraDataObject() const override { return FExtraDataObject; }
    void CompleteBinding() override { LoadingStep(); }

protected:
    friend class TKaForm;
    // The frame's loading: parent from the owner, kind code, and the first
    // binding of the data pair (narrowed by the Hint).
    void LoadingStep();
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TKaDataObject* FDataObject = nullptr;
    TKaDataObject* FExtraDataObject = nullptr;
    AnsiString FSavedPath;
};

// A frame embedded in another frame or form.
class TKaFrame : public TKaCustomFrame {
public:
    explicit TKaFrame(TComponent* AOwner) : TKaCustomFrame(AOwner) {}
    // Tells the frame to refresh its state; the codes are agreed between the
    // frame and its owner.
    virtual void UpdateFrame(int A, int B) {
        (void)A;
        (void)B;
    }

protected:
    void Loaded() override;
};

// The valuation page a method variant creates for its method; invisible
// when created (its creator places and shows it).
class TKaMainFrame : public TKaCustomFrame {
public:
    explicit TKaMainFrame(TComponent* AOwner);
    // Runs with the owner form's next frame decree once the frame and its
    // controls are loaded.
    virtual void UpdateFrame(Byte Decree) = 0;

protected:
    void Loaded() override;
    void LoadingPassEnded() override;
};

// A frame or form that shows figures its document computes (totals, prices,
// values): the document computes them once an edit is made, and then every
// window shows them again (ShowComputedFigures). Showing writes nothing.
class TKaComputedFigures {
public:
    virtual ~TKaComputedFigures() = default;
    virtual void ShowComputed() = 0;
};
// The focus rule of showing what a document computed: a control being typed
// into (its text edited and not yet stored) keeps its text; any other, the
// focus resting on it or not, reads its item again. Recorded for no undo.
void ShowComputedItem(TKaWinControl* control);
// Every bound field the component owns, at any depth (the fields of its
// sub-frames too, unless such a frame shows its figures itself), shows its
// item again by the focus rule (ShowComputedItem): what the document
// computed after an edit. Showing writes nothing.
void ShowComputedFields(TComponent* owner);
// A page or dialog whose fields show what its document computes: after
// every edit each of its bound fields shows its item again
// (ShowComputedFields). One that shows other figures besides (a label, a
// sheet) overrides ShowComputed and calls ShowComputedFields itself.
class TKaComputedFields : public TKaComputedFigures {
public:
    void ShowComputed() override;
};
// An edit a window's command made (a button, a dialog, a sheet's line added
// or removed): told as a control tells the edit a user typed into it, once.
void NotifyEdit(TWinControl* control);
// The windows of the document show the figures it computed: each form of
// the screen that works on the document (or on none) and every component it
// owns, at any depth, that shows computed figures; the windows of other
// documents are left as they are. Without a document, every window. Showing
// records nothing to undo and marks nothing changed.
void ShowComputedFigures(TKaDocument* document = nullptr);

// Calls FrameNotify on every frame the component owns, except the sender.
void NotifyFrames(TComponent* Component, TKaCustomFrame* Sender, int A, int B);

// A grid (or another control that is no TKaWinControl) that re-reads its
// item when its form is refreshed.
class TKaBoundGrid {
public:
    virtual ~TKaBoundGrid() = default;
    virtual void GetData() = 0;
};
