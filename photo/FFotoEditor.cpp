#include "photo/FFotoEditor.h"

#include <memory>
#include <new>

#include "Kalix/controls/KaButton.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "photo/FFotoEditorFrame.h"
#include "platform/imaging/Imaging.h"

std::function<int(TFFotoEditor*)> TFFotoEditor::ModalRunner;

TFFotoEditor::TFFotoEditor(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FFotoEditor");
    SetCaption("Editor fotografií");
    Position = poScreenCenter;
    SetBounds(0, 0, 792, 580);
    Constraints()->MinWidth = 700;
    Constraints()->MinHeight = 580;
    FFotoEditorFrame1 = new TFFotoEditorFrame(this);
    FFotoEditorFrame1->SetName("FFotoEditorFrame1");
    FFotoEditorFrame1->SetParent(this);
    FFotoEditorFrame1->SetAlign(alClient);
    FFotoEditorFrame1->SaveButton->OnClick = [this](TObject* s) { FotoEditorSaveButtonClick(s); };
    FFotoEditorFrame1->CancelButton->OnClick = [this](TObject* s) { FotoEditorCancelButtonClick(s); };
    FFotoEditorFrame1->HiLiteButtons[1]->OnClick = [this](TObject* s) { FFotoEditorFrame1SpeedButton27Click(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    FKeptAtEnd = std::make_unique<TKeptAtEnd>([this] {
        if (FFotoEditorFrame1->HasChanges() && !FileName.IsEmpty() && FileExist(FileName))
            FWrittenAtEnd = writePicture();
    });
}

TFFotoEditor::~TFFotoEditor() { FKeptAtEnd.reset(); }

bool TFFotoEditor::LoadFile(const TKaString& fileName)
{
    try {
        FFotoEditorFrame1->LoadFromFile(fileName);
    } catch (const imaging::EImageError& e) {
        KaMessageBox(TKaString(e.Message.c_str()), "Chyba", KaBox::IconError);
        return false;
    } catch (const std::bad_alloc&) {
        KaMessageBox(imaging::DamagedImageText, "Chyba", KaBox::IconError);
        return false;
    }
    FileName = fileName;
    return true;
}

int TFFotoEditor::Execute() { return ModalRunner ? ModalRunner(this) : ShowModal(); }

bool TFFotoEditor::writePicture()
{
    FFotoEditorFrame1->FinishStamps();
    try {
        imaging::WriteImageFile(AnsiString(FileName.c_str()), {FFotoEditorFrame1->Picture()});
    } catch (const imaging::EImageError& e) {
        KaMessageBox(TKaString(e.Message.c_str()), "Chyba", KaBox::IconError);
        return false;
    }
    return true;
}

void TFFotoEditor::FotoEditorSaveButtonClick(TObject*)
{
    // A file that is gone is not made again: the window stays open.
    if (FileName.IsEmpty() || !FileExist(FileName)) return;
    if (!writePicture()) return;
    SetModalResult(mrOk);
}

void TFFotoEditor::FotoEditorCancelButtonClick(TObject*) { SetModalResult(mrCancel); }

void TFFotoEditor::FormCloseQuery(TObject*, bool&) {}

void TFFotoEditor::FormClose(TObject*, TCloseAction& Action)
{
    // Its work was kept at the program's end: the caller takes the written
    // picture (into the document, which is then kept too).
    if (FKeptAtEnd && FKeptAtEnd->Kept()) {
        SetModalResult(FWrittenAtEnd ? mrOk : mrCancel);
        return;
    }
    // However the window closes, the answer decides what the caller gets.
    const int answer = KaMessageBox("Chcete zapsat provedené změny?", "Dotaz", KaBox::YesNo | KaBox::IconQuestion);
    if (answer == KaBox::IdYes) {
        if (!writePicture()) {
            Action = caNone;  // the window stays open
            return;
        }
        SetModalResult(mrOk);
    } else {
        SetModalResult(mrCancel);
    }
}

void TFFotoEditor::FFotoEditorFrame1SpeedButton27Click(TObject* Sender) { FFotoEditorFrame1->HiLiteSpeedButtonClick(Sender); }

int EditPictureFile(const TKaString& fileName)
{
    std::unique_ptr<TFFotoEditor> editor(CreateComponent<TFFotoEditor>(nullptr));
    if (!editor->LoadFile(fileName)) return mrCancel;
    const int result = editor->Execute();
    editor.reset();
    if (result != mrOk)
        return mrCancel;
    // The caller takes the written picture into the open estimate, which is
    // then changed: closing it asks to save it, and an ending that came
    // meanwhile keeps it again.
    if (Globals && Globals->OnControlDataChanged)
        Globals->OnControlDataChanged(nullptr);
    return mrOk;
}
