// The export and import dialog of the equipment editor, the expert's
// journal, the text store and the comparables database: a title and a
// folder for one of eight modes. No mode moves any data yet: the main
// button only closes the dialog.
#pragma once

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadataobject.h"

class TKaButton;
class TKaLabel;
class TKaStringEdit;
class TPanel;

// One item: "Adresar" (String, not stored), the program folder.
extern TKaDataClass DC_EXPIMP;
void DC_EXPIMP_Defaults(TKaDataClassObject* object);

// The modes.
enum : int {
    EI_IMPORT_EQUIPMENT = 0,
    EI_EXPORT_EQUIPMENT = 1,
    EI_IMPORT_JOURNAL = 2,
    EI_EXPORT_JOURNAL = 3,
    EI_IMPORT_TEXT_STORE = 4,
    EI_EXPORT_TEXT_STORE = 5,
    EI_IMPORT_COMPARABLES = 6,
    EI_EXPORT_COMPARABLES = 7,
};

class TFExpImp : public TKaForm {
public:
    explicit TFExpImp(TComponent* AOwner);
    ~TFExpImp() override;

    TPanel* Panel1 = nullptr;
    TKaLabel* FolderLabel = nullptr;
    TKaStringEdit* FolderEdit = nullptr;
    TKaButton* FolderButton = nullptr;
    TKaButton* MainButton = nullptr;
    TKaButton* OlderButton = nullptr;
    TKaButton* CancelButton = nullptr;
    TCustomForm* OwnerForm = nullptr;

    int Mode() const { return FMode; }
    // Sets the mode and its texts; a mode outside 0..7 changes nothing.
    void SetExpImpMode(int mode);
    void FolderButtonClick(TObject* Sender);
    void MainButtonClick(TObject* Sender);
    void OlderButtonClick(TObject* Sender);
    void CancelButtonClick(TObject* Sender);

private:
    int FMode = -1;
    TKaDataObject* FData = nullptr;
};

// Opens the dialog modally in a mode; the owner form (or none) is kept.
// Answers the modal result.
int ShowExpImpDialog(int mode, TCustomForm* owner);
// The dialog while it is open (none otherwise).
extern TFExpImp* WExpImp;
