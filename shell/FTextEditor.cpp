// The text document window.
#include "shell/FTextEditor.h"

#include <string>

#include "Kalix/controls/KaBars.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/BarControls.h"
#include "shell/FMainWindow.h"
#include "shell/KaTextDocument.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ShellOptions.h"
#include "Kalix/lists/KaActiveControl.h"

namespace {
TStatusPanels* mainPanels()
{
    return FMainWindow && FMainWindow->KaStatusBar1 ? FMainWindow->KaStatusBar1->Panels() : nullptr;
}

void addEditorPanel(TStatusPanels* panels, int width, TAlignment align, TStatusPanelStyle style = psText,
              const AnsiString& text = AnsiString())
{
    TStatusPanel* p = panels->Add();
    p->SetWidth(width);
    p->SetAlignment(align);
    p->Style = style;
    if (!text.IsEmpty())
        p->SetText(text);
}
}  // namespace

TFTextEditor::TFTextEditor(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Textový editor");
    SetFormStyle(fsMDIChild);
    SetWindowState(wsMaximized);
    Position = poDefault;
    SetBounds(0, 0, 760, 520);

    FTextEditorFrame1 = new TFTextEditorFrame(this);
    FTextEditorFrame1->SetParent(this);
    FTextEditorFrame1->SetAlign(alClient);

    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnDeactivate = [this](TObject* s) { FormDeactivate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    // The text is the document's data and no bound control reports its
    // edits: the first edit since the text was loaded or written makes the
    // document unsaved.
    FTextEditorFrame1->KaRichText1->SetOnChangeModified([this](TObject*) {
        if (Document && FTextEditorFrame1->KaRichText1->Editor()->Modified())
            Document->Saved = false;
    });
    FormCreate(this);
    SetVisible(true);
}

TFTextEditor::~TFTextEditor() = default;

void TFTextEditor::SetPreview(bool preview) { FTextEditorFrame1->SetPreview(preview); }

void TFTextEditor::clearPanels()
{
    if (TStatusPanels* panels = mainPanels())
        panels->Clear();
}

void TFTextEditor::FormCreate(TObject*)
{
    FTextEditorFrame1->ApplyPageOptions();
    if (TStatusPanels* panels = mainPanels()) {
        panels->Clear();
        addEditorPanel(panels, 140, taCenter);
        addEditorPanel(panels, 50, taCenter);
    }
}

void TFTextEditor::FormActivate(TObject*)
{
    FTextEditorFrame1->ApplyPageOptions();
    if (TStatusPanels* panels = mainPanels()) {
        panels->Clear();
        addEditorPanel(panels, 70, taLeftJustify, psOwnerDraw, "ButtonPanel");
        addEditorPanel(panels, 140, taCenter);
        addEditorPanel(panels, 50, taCenter);
    }
}

void TFTextEditor::FormDeactivate(TObject*) { clearPanels(); }

void TFTextEditor::FormDestroy(TObject*) { clearPanels(); }

void TFTextEditor::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TFTextEditor::FormCloseQuery(TObject*, bool& CanClose)
{
    CanClose = true;
    TKaTextDocument* doc = Document;
    if (!doc || FTextEditorFrame1->KaRichText1->ReadOnly() || doc->ReadOnly || doc->Saved)
        return;
    int answer;
    const bool named = !doc->FileName.IsEmpty();
    // A reopened copy whose name the valuer has not chosen yet is asked
    // about: it may be dropped.
    if (ShellOptions().GetBool("Program", "Auto save") && named && doc->IsFileNameConfirmed()) {
        answer = KaBox::IdYes;
    } else {
        // An unnamed document is named by its window caption, which already
        // says what it is ("Textový dokument - Nepojmenovaný 1").
        static const std::string kind = "Textový dokument";
        const std::string caption = Caption().c_str();
        TKaString text;
        if (named)
            text = TKaString((kind + " ").c_str()) + GetName(doc->FileName);
        else if (caption.compare(0, kind.size(), kind) == 0)
            text = TKaString(caption.c_str());
        else
            text = TKaString((kind + " " + caption).c_str());
        text += "\r\nnení uložen, chcete jej před zavřením okna uložit?\r\n";
        answer = KaMessageBox(text, "Upozornění", KaBox::YesNoCancel | KaBox::IconQuestion);
    }
    if (answer == KaBox::IdYes) {
        CommitActiveControl(this);
        // A save that did not happen (its dialog cancelled, the write
        // failed) keeps the window and the text.
        if (!TFMainWindow::SaveDocument(doc))
            answer = KaBox::IdCancel;
    }
    if (answer == KaBox::IdCancel)
        CanClose = false;
}
