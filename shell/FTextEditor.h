// The text document window: an MDI child that is one text editor frame.
// It applies the page format when created and activated, shows its panels
// in the main window's status bar while active, switches between preview
// and editing, and asks before an unsaved document is closed.
#pragma once

#include "Kalix/controls/KaForm.h"

class TFTextEditorFrame;
class TKaTextDocument;

class TFTextEditor : public TKaForm {
public:
    explicit TFTextEditor(TComponent* AOwner);
    ~TFTextEditor() override;

    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    // The document that owns the window; never freed here.
    TKaTextDocument* Document = nullptr;

    void SetPreview(bool preview);

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);

private:
    void clearPanels();
};
