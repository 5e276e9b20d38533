// The dialog that names a new document before it is created (auto-save
// with "Required name"): the file's name, the folder it goes to and the
// recently used files for orientation.
#pragma once

#include <functional>

#include "Kalix/controls/KaForm.h"

class TKaLabel;
class TLabel;
class TKaStringEdit;
class TKaButton;
class TKaListBox;

class TFCreateFileDialog : public TKaForm {
public:
    explicit TFCreateFileDialog(TComponent* AOwner);

    // The two notes wrap over two lines.
    TLabel* KaLabel1 = nullptr;
    TLabel* KaLabel2 = nullptr;
    TKaLabel* KaLabel4 = nullptr;
    TKaLabel* KaLabel3 = nullptr;
    TKaStringEdit* KaStringEdit2 = nullptr;
    TKaLabel* KaLabel6 = nullptr;
    TKaLabel* PathLabel = nullptr;
    TKaButton* KaButton1 = nullptr;
    TKaLabel* KaLabel5 = nullptr;
    TKaListBox* KaListBox1 = nullptr;
    TKaButton* OKButton = nullptr;
    TKaButton* CancelButton = nullptr;

    // Receives the full path of the new file on OK (owned by the caller).
    AnsiString* ResultPath = nullptr;
    // The extension of the new document's kind, without the dot: a name
    // without it gets it ("pos" for an estimate, "rtf" for a text).
    AnsiString Extension = "pos";

    void OKButtonClick(TObject* Sender);
    void CancelButtonClick(TObject* Sender);
    void KaButton1Click(TObject* Sender);

    // Shows the dialog modally; tests install a runner that plays the
    // user's part instead (it answers the modal result).
    int Execute();
    static std::function<int(TFCreateFileDialog* dialog)> ModalRunner;
};
