// The export and import dialog.
#include "shell/FExpImp.h"
#include "shell/DirectoryDialog.h"

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "shell/ToolCommands.h"

namespace {

// Runs the export and import dialog over a small data object with one item, the folder.
// ShowExpImpDialog makes that object, announces it as pending form data, creates the form, sets
// the mode and runs the form modally. The folder edit is tied to the item by its reference name
// "Adresar". SetExpImpMode takes the titles and button texts from a table with one row per mode,
// and WExpImp points to the form while it is open.
DataItem DC_EXPIMP_items[] = {
    {"Adresar", DT_STRING, 0, 0, 0, 0, nullptr},
    {nullptr},
};

// The texts of one mode; older says whether the button for data from an older version is shown.
struct TModeTexts {
    const char* caption;
    const char* folder;
    const char* main;
    bool older;
};

// The mode is the row index, so the rows must keep the order of the EI_ values: even rows import,
// odd rows export.
const TModeTexts kModes[8] = {
    {"Import dat Editoru vybavení:", "Adresář pro import dat:", "Importovat data", true},
    {"Export dat Editoru vybavení:", "Adresář pro export dat:", "Exportovat data", false},
    {"Import dat Znaleckého deníku:", "Adresář pro import dat:", "Importovat data", true},
    {"Export dat Znaleckého deníku:", "Adresář pro export dat:", "Exportovat data", false},
    {"Import dat Zásobníku textů:", "Adresář pro import dat:", "Importovat data", false},
    {"Export dat Zásobníku textů:", "Adresář pro export dat:", "Exportovat data", false},
    {"Import dat Databáze porovnatelných nemovitostí:", "Adresář pro import dat:", "Importovat data", false},
    {"Export dat Databáze porovnatelných nemovitostí:", "Adresář pro export dat:", "Exportovat data", false},
};

}  // namespace

TKaDataClass DC_EXPIMP("DC_EXPIMP", 0, DC_EXPIMP_items, 0, DC_EXPIMP_Defaults, nullptr, true);

void DC_EXPIMP_Defaults(TKaDataClassObject* object) { object->SetString("Adresar", GetExeDir()); }

TFExpImp* WExpImp = nullptr;

TFExpImp::TFExpImp(TComponent* AOwner) : TKaForm(AOwner)
{
    // DataObject() is asked for already here, so the pending form data must be set before the form
    // is created.
    FData = DataObject();
    SetCaption("FExpImp");
    SetBorderStyle(bsDialog);
    Position = poMainFormCenter;
    SetClientWidth(520);
    SetClientHeight(120);
    Panel1 = new TPanel(this);
    Panel1->SetParent(this);
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetBounds(0, 0, 520, 70);
    FolderLabel = new TKaLabel(this);
    FolderLabel->SetParent(Panel1);
    FolderLabel->SetCaption("Adresář pro import dat:");
    FolderLabel->SetBounds(8, 8, 300, 18);
    FolderEdit = new TKaStringEdit(this);
    FolderEdit->SetParent(Panel1);
    FolderEdit->SetReference("Adresar");
    FolderEdit->SetBounds(8, 32, 384, 21);
    // The form owns every button and frees it, whichever parent the button is shown in.
    auto button = [this](TWinControl* parent, const char* text, int x, int y, int w) {
        auto* b = new TKaButton(this);
        b->SetParent(parent);
        b->SetCaption(text);
        b->SetBounds(x, y, w, 25);
        return b;
    };
    FolderButton = button(Panel1, "Výběr adresáře", 398, 30, 114);
    MainButton = button(this, "Import data", 8, 84, 130);
    OlderButton = button(this, "Import data ze starší verze", 144, 84, 220);
    CancelButton = button(this, "Zrušit", 432, 84, 80);
    FolderButton->OnClick = [this](TObject* s) { FolderButtonClick(s); };
    MainButton->OnClick = [this](TObject* s) { MainButtonClick(s); };
    OlderButton->OnClick = [this](TObject* s) { OlderButtonClick(s); };
    CancelButton->OnClick = [this](TObject* s) { CancelButtonClick(s); };
}

// Clears the global pointer only if it means this form, so destroying another instance does not
// disturb the open one. It also covers an exception during the modal run, which skips the reset in
// ShowExpImpDialog.
TFExpImp::~TFExpImp()
{
    if (WExpImp == this)
        WExpImp = nullptr;
}

void TFExpImp::SetExpImpMode(int mode)
{
    // The mode indexes kModes, so it is checked first. After a call with 8 the form keeps the
    // constructor's texts and FMode stays -1.
    if (mode < 0 || mode > 7)
        return;
    FMode = mode;
    const TModeTexts& t = kModes[mode];
    SetCaption(t.caption);
    FolderLabel->SetCaption(t.folder);
    MainButton->SetCaption(t.main);
    OlderButton->SetCaption("Importovat data ze starší verze");
    OlderButton->SetVisible(t.older);
}

void TFExpImp::FolderButtonClick(TObject*)
{
    ChooseDirectoryForEdit(FolderEdit);
}

void TFExpImp::MainButtonClick(TObject*)
{
    // No transfer is defined for any mode yet.
    CloseForm();
}

void TFExpImp::OlderButtonClick(TObject*)
{
    if (FMode == EI_IMPORT_JOURNAL)
        KaMessageBox("Na načítání znaleckého deníku ze starších verzí zřady programů VEXA se pracuje.", "Informace",
                     KaBox::IconInformation);
}

void TFExpImp::CancelButtonClick(TObject*) { CloseForm(); }

int ShowExpImpDialog(int mode, TCustomForm* owner)
{
    // The data object lives only for this call, so a chosen folder is not carried over to the next
    // run. It is declared before the dialog and therefore outlives it, even when an exception
    // unwinds the function.
    TKaDataClassObject data(&DC_EXPIMP);
    SetPendingFormData(&data, nullptr);
    // The form is created without an owner component, so the unique_ptr alone frees it; the owner
    // form is only noted in OwnerForm.
    std::unique_ptr<TFExpImp> dialog(CreateComponent<TFExpImp>(static_cast<TComponent*>(nullptr)));
    dialog->OwnerForm = owner;
    dialog->SetExpImpMode(mode);
    WExpImp = dialog.get();
    // The result is taken before the dialog is freed.
    const int result = RunToolModal(dialog.get());
    WExpImp = nullptr;
    dialog.reset();
    return result;
}
