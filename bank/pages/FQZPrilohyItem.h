// The attachment dialog "Podklady a přílohy": one entry of the estimate's
// documents (DC_QZ_PODKLAD) with its name, its two dispatch flags and its
// sheets, one tab per sheet holding the photo layout or the document frame
// of the sheet's kind.  Sheets are appended at once; a removed sheet's tab
// is only hidden until the dialog closes, when the removed sheets are
// deleted and the entry's page and file counts are computed.
#pragma once

#include <functional>

#include "Kalix/controls/KaForm.h"

class TImage;
class TKaButton;
class TKaCheckBox;
class TKaDataObject;
class TKaLabel;
class TKaPageControl;
class TKaPanel;
class TKaStringEdit;
class TTabSheet;
class TKaCustomFrame;

class TFQZPrilohyItem : public TKaForm, public TKaComputedFields {
public:
    explicit TFQZPrilohyItem(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;  // top
    TKaLabel* KaLabel1 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;  // "Text"
    TKaCheckBox* KaCheckBox1 = nullptr;      // "Příloha"
    TKaCheckBox* KaCheckBox2 = nullptr;      // "Podatelna"
    TKaPanel* KaPanel2 = nullptr;            // left
    TKaButton* KaButton6 = nullptr;          // quick names
    TKaButton* KaButton7 = nullptr;
    TKaButton* KaButton8 = nullptr;
    TKaButton* KaButton9 = nullptr;
    TImage* Image10 = nullptr;               // a document page; with Shift the TIFF import
    TKaButton* KaButton10 = nullptr;         // "TIFF", hidden
    TImage* Images[9] = {};                  // Image1..Image9, Tag = the kind (4: the wizard)
    TKaButton* KaButton1 = nullptr;          // Word
    TKaButton* KaButton2 = nullptr;          // Excel
    TKaButton* KaButton3 = nullptr;          // PDF
    TKaButton* KaButton11 = nullptr;         // HTML
    TKaButton* KaButton5 = nullptr;          // "Odstranit aktivní list"
    TKaButton* KaButton4 = nullptr;          // "Ok"
    TKaPageControl* KaPageControl1 = nullptr;

    // One tab per sheet of "Soubory", in order (none for a sheet without kind).
    void BuildSheets();

    void ImageClick(TObject* Sender);
    void ImageWizardClick(TObject* Sender);
    void TextImageClick(TObject* Sender);
    void KaButton1Click(TObject* Sender);
    void KaButton2Click(TObject* Sender);
    void KaButton3Click(TObject* Sender);
    void KaButton11Click(TObject* Sender);
    void KaButton10Click(TObject* Sender);
    void KaButton5Click(TObject* Sender);
    void KaButton6Click(TObject* Sender);
    void KaButton7Click(TObject* Sender);
    void KaButton8Click(TObject* Sender);
    void KaButton9Click(TObject* Sender);
    void KaButton4Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // The frame on a tab, or none.
    static TKaCustomFrame* FrameOf(TTabSheet* Tab);
    // Shows the dialog modally (through ModalRunner when set).
    int Execute();
    // Tests run the dialog through this instead of ShowModal.
    static std::function<int(TFQZPrilohyItem*)> ModalRunner;

private:
    TKaDataObject* Entry() const;
    // A new sheet of the kind appended to "Soubory".
    TKaDataObject* AppendSheet(unsigned char Kind);
    // A tab for the sheet with the kind's frame; made active when asked.
    TTabSheet* AddTab(TKaDataObject* Sheet, bool Activate, const char* FrameName = nullptr);
    void InsertDocument(unsigned char Kind);
    void InsertPhotoSheet(unsigned char Kind);
    void QuickName(int Index);
    // Step 8: both flags set after every insertion.
    void SetFlags();
    void MakeImages();
    int FFrameNumber = 0;
};

// Opens an entry in the dialog, as the documents page does: the entry as the
// dialog's data, the tabs built, shown modally, freed.
void OpenPrilohyItem(TComponent* Owner, TKaDataObject* Entry);
