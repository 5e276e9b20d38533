// The modal photo editor on one picture file ("Editor fotografií").
//
// Use: EditPictureFile(path) opens the file in the editor and waits for the
// user. mrOk: the file now holds the edited picture (written in the format
// of its extension: JPEG, PNG or TIFF), which the caller takes into the open
// estimate; the estimate is marked changed (the program's data-changed hook)
// as a field's edit marks it. mrCancel: the caller must not take
// the file (it may still have been written once by "Ok" before the user
// answered "Ne"). A file that cannot be read shows the Czech error and
// answers mrCancel without opening the editor.
#pragma once

#include <functional>
#include <memory>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"
#include "shell/Ending.h"

class TFFotoEditorFrame;

class TFFotoEditor : public TKaForm {
public:
    explicit TFFotoEditor(TComponent* AOwner);
    ~TFFotoEditor() override;

    TFFotoEditorFrame* FFotoEditorFrame1 = nullptr;
    // The picture file being edited (set by the caller).
    TKaString FileName;

    // Loads the picture file into the frame and remembers it as FileName;
    // false (with the Czech error shown) when it cannot be read.
    bool LoadFile(const TKaString& fileName);
    // Shows the window modally (through ModalRunner when set).
    int Execute();

    void FotoEditorSaveButtonClick(TObject* Sender);
    void FotoEditorCancelButtonClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FFotoEditorFrame1SpeedButton27Click(TObject* Sender);

    // Tests run the window through this instead of ShowModal.
    static std::function<int(TFFotoEditor*)> ModalRunner;

private:
    // Writes the picture to FileName; false (error shown) when it fails.
    bool writePicture();
    // The program ended from outside: a changed picture is written, as the
    // answer Yes to "Chcete zapsat provedené změny?" writes it, and the
    // window then closes with that result without asking.
    std::unique_ptr<TKeptAtEnd> FKeptAtEnd;
    bool FWrittenAtEnd = false;
};

// Edits a picture file in the modal editor; mrOk or mrCancel as above.
int EditPictureFile(const TKaString& fileName);
