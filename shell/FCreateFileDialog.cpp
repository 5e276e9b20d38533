// The new-document dialog.
#include "shell/FCreateFileDialog.h"
#include "shell/DirectoryDialog.h"

#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/lists/KaListBox.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streams.h"
#include "shell/ShellOptions.h"

// Asks for the name and folder of a new document and hands the full path to the caller. The
// constructor takes the folder from the shell options and lists the recent files; from then on the
// folder lives only in PathLabel's caption, which KaButton1Click changes and OKButtonClick reads.
// OKButtonClick runs a chain of checks, and a failed one returns with the dialog still open. The
// caller has to set ResultPath, and Extension if it is not "pos", before Execute.
std::function<int(TFCreateFileDialog*)> TFCreateFileDialog::ModalRunner;

namespace {


// The name field: Enter confirms the dialog as "Ok" does (elsewhere in the
// program Enter moves on to the next control).
class TNameEdit : public TKaStringEdit {
public:
    using TKaStringEdit::TKaStringEdit;
    // Called on a plain Enter; while it is empty, Enter goes to the base class like any other key.
    std::function<void()> OnConfirm;

protected:
    void WndProc(TMessage& Message) override
    {
        // GetKeyState answers a negative value while a key is held, so >= 0 means that neither
        // Ctrl nor Alt is down. The handled Enter is not passed on, otherwise the base class would
        // act on it as well.
        if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_RETURN && GetKeyState(VK_CONTROL) >= 0 &&
            GetKeyState(VK_MENU) >= 0 && OnConfirm) {
            OnConfirm();
            return;
        }
        TKaStringEdit::WndProc(Message);
    }
};

bool hasForbiddenCharacter(const std::string& name)
{
    // Slashes are in the set too, so the typed name cannot lead to another folder than the one in
    // PathLabel.
    return name.find_first_of("\\/|*?:<>\"") != std::string::npos;
}

}  // namespace

TFCreateFileDialog::TFCreateFileDialog(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Založit nový soubor");
    SetBorderStyle(bsDialog);
    Position = poMainFormCenter;
    SetBounds(0, 0, 460, 360);

    auto note = [this](const char* name, const char* text, int y) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetWordWrap(true);
        l->SetBounds(8, y, 440, 34);
        l->SetCaption(text);
        return l;
    };
    KaLabel1 = note("KaLabel1",
                    "V režimu automatického ukládání je nutné vždy zadat název pro nově vytvářený soubor !", 8);
    KaLabel1->Font()->SetStyle(TFontStyles() << fsBold);
    KaLabel2 = note("KaLabel2",
                    "Výchozí cestu a název souboru je možné změnit v menu Volby / Nastavení - na kartě Adresáře", 44);
    KaLabel4 = kacontrols::MakeLabel(this, this, "KaLabel4", "Zadejte název nového souboru", 8, 84, 440, 17);
    KaLabel3 = kacontrols::MakeLabel(this, this, "KaLabel3", "Název souboru:", 8, 108, 100, 17);
    auto* nameEdit = kacontrols::Make<TNameEdit>(this, this, "KaStringEdit2", 110, 106, 338, 21);
    // OKButton is still null here. The lambda captures the dialog and reads the field only when
    // Enter is pressed, after the constructor has filled it.
    nameEdit->OnConfirm = [this] { OKButtonClick(OKButton); };
    KaStringEdit2 = nameEdit;
    KaLabel6 = kacontrols::MakeLabel(this, this, "KaLabel6", "Výchozí cesta:", 8, 136, 100, 17);
    PathLabel = kacontrols::MakeLabel(this, this, "PathLabel", "", 110, 136, 338, 17);
    KaButton1 = kacontrols::Make<TKaButton>(this, this, "KaButton1", 110, 158, 338, 24);
    KaButton1->SetCaption("Změnit aktuální cestu pro uložení nového souboru");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaLabel5 = kacontrols::MakeLabel(this, this, "KaLabel5", "Seznam naposledy zpracovávaných souborů:", 8, 192, 440, 17);
    KaListBox1 = kacontrols::Make<TKaListBox>(this, this, "KaListBox1", 8, 212, 440, 72);
    // The list is for reading only: it is disabled and has the colour of the form, so nothing can
    // be picked from it.
    KaListBox1->SetEnabled(false);
    KaListBox1->SetColor(clBtnFace);
    OKButton = kacontrols::Make<TKaButton>(this, this, "OKButton", 268, 294, 86, 26);
    OKButton->SetCaption("Ok");
    OKButton->OnClick = [this](TObject* s) { OKButtonClick(s); };
    CancelButton = kacontrols::Make<TKaButton>(this, this, "CancelButton", 362, 294, 86, 26);
    CancelButton->SetCaption("Zrušit");
    CancelButton->OnClick = [this](TObject* s) { CancelButtonClick(s); };

    // 1. The folder from the options; no default name.
    PathLabel->SetCaption(ShellOptions().GetString("Adresar", "Adresar").c_str());
    // 2. The recently used files that exist and are not open.
    if (KalixBasedApplication) {
        // The shown number is counted apart from the slot index, so empty slots leave no gap:
        // slots "a", "", "b" become "1. a" and "2. b". Without an application object the list
        // stays empty.
        int line = 0;
        for (int n = 0; n < KalixBasedApplication->MaxMRUItems; ++n) {
            const TKaString entry = KalixBasedApplication->GetMRUItem(static_cast<unsigned>(n));
            if (entry.IsEmpty())
                continue;
            ++line;
            KaListBox1->AddString(AnsiString(std::to_string(line).c_str()) + ". " + AnsiString(GetName(entry)));
        }
    }
    // 3. The client area follows the controls.
    SetClientHeight(OKButton->Top() + OKButton->Height() + 5);
    SetClientWidth(KaStringEdit2->Left() + KaStringEdit2->Width() + 5);
    SetActiveControl(KaStringEdit2);
}

int TFCreateFileDialog::Execute()
{
    if (ModalRunner)
        return ModalRunner(this);
    return ShowModal();
}

// Checks the name in order: not empty, no forbidden characters, extension added, overwriting
// confirmed. The order matters, because the file is looked up under its final name, and ResultPath
// is written only when all the checks have passed.
void TFCreateFileDialog::OKButtonClick(TObject*)
{
    TKaString name(KaStringEdit2->Text().c_str());
    name.Trim();
    if (name.IsEmpty()) {
        KaMessageBox("Musí být vyplněn název souboru.", "Upozornění", KaBox::IconInformation);
        return;
    }
    const std::string plain(name.c_str(), name.Length());
    // Even after the correction the method returns, so the user sees the changed name and has to
    // confirm it again.
    if (hasForbiddenCharacter(plain)) {
        if (KaMessageBox("Soubor zadaného jména obsahuje nepovolené znaky.\nMají se automaticky opravit?",
                         "Upozornění", KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes)
            KaStringEdit2->SetText(CorrectFileName(name).c_str());
        return;
    }
    // Both sides are compared in upper case, so the case of a typed extension does not matter.
    // Another extension is kept and the right one added: with "pos", "house" becomes "house.pos"
    // and "house.txt" becomes "house.txt.pos".
    TKaString ext = GetExtension(name);
    ext.ToUpper();
    TKaString wanted(Extension.c_str());
    wanted.ToUpper();
    if (!(ext == wanted)) {
        name += ".";
        name += Extension.c_str();
    }
    TKaString path(PathLabel->Caption().c_str());
    // The empty test comes first because the last character is read at Length() - 1. An empty
    // folder gets no slash, which leaves a relative path instead of one from the root.
    if (!path.IsEmpty() && path[path.Length() - 1] != '\\' && path[path.Length() - 1] != '/')
        path += "/";
    path += name;
    if (FileExist(path)) {
        if (KaMessageBox("Soubor zadaného jména již existuje.\nChcete ho opravdu přepsat?", "Upozornění",
                         KaBox::YesNo | KaBox::IconQuestion) != KaBox::IdYes)
            return;
        try {
            // fmCreate cuts the existing file to zero length and at the same time proves that it
            // can be written. The stream closes at the end of the try block, so the file is free
            // again for the caller. The old content is lost from here on. A file that does not
            // exist yet is not created here.
            TFileStream emptied(AnsiString(path.c_str()), fmCreate);
        } catch (...) {
            KaMessageBox("Soubor není možné vytvořit! Buď je již otevřen, nebo k němu nemáte příslušná "
                         "oprávnění!\nZkuste zvolit jiný název souboru.",
                         "Upozornění", KaBox::IconWarning);
            if (KaStringEdit2->CanFocus())
                KaStringEdit2->SetFocus();
            return;
        }
    }
    // Without a ResultPath the dialog still closes with mrOk, but the path goes nowhere.
    if (ResultPath)
        *ResultPath = AnsiString(path.c_str());
    // The caller frees the dialog: a modal one ends its loop, another hides.
    if (!FormState.Contains(fsModal))
        Hide();
    SetModalResult(mrOk);
}

// Leaves ResultPath untouched, so the caller has to go by the modal result.
void TFCreateFileDialog::CancelButtonClick(TObject*)
{
    if (!FormState.Contains(fsModal))
        Hide();
    SetModalResult(mrCancel);
}

void TFCreateFileDialog::KaButton1Click(TObject*)
{
    // The chooser works on a copy of the caption, which is then written back to the label for
    // OKButtonClick to read.
    TKaString dir(PathLabel->Caption().c_str());
    ChooseDirectoryForString(&dir);
    PathLabel->SetCaption(AnsiString(dir.c_str()));
}
