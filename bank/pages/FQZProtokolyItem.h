// The inspection protocol editor "Protokol o stavu stavby": one protocol of
// a bank estimate (a DC_QZ_PROTOKOLY_ITEM of the estimate's "Protokoly"),
// edited in place by data-bound controls on three tabs (the protocol with
// its dispatch panel, the progress of the constructions, four photographs).
// Its outputs: the protocol text in a text document window, the PDF and the
// XML written beside the estimate, and the filing with the bank.
#pragma once

#include <functional>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"

class TKaButton;
class TKaCheckBox;
class TKaDataClassObject;
class TKaDataObject;
class TKaDataSeq;
class TKaDoubleEdit;
class TKaGrid;
class TKaGroupBox;
class TKaImage;
class TKaLabel;
class TKaPanel;
class TKaReview;
class TKaSelection;
class TKaShape;
class TKaStringEdit;
class TListItem;
class TPageControl;
class TScrollBox;
class TTabSheet;
class TImage;

class TFQZProtokolyItem : public TKaForm, public TKaComputedFigures {
public:
    explicit TFQZProtokolyItem(TComponent* AOwner);

    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;  // "Protokol o stavu stavby"
    TTabSheet* TabSheet2 = nullptr;  // "Rozestavěnost"
    TTabSheet* TabSheet3 = nullptr;  // "Fotodokumentace"
    TScrollBox* ScrollBox1 = nullptr;
    TKaPanel* KaPanel1 = nullptr;  // the protocol
    TKaPanel* KaPanel2 = nullptr;  // the dispatch panel

    TKaStringEdit* KaStringEdit7 = nullptr;   // "Číslo protokolu"
    TKaStringEdit* KaStringEdit8 = nullptr;   // "Klientské číslo"
    TKaStringEdit* KaStringEdit14 = nullptr;  // "Datum vyhotovení"
    TKaStringEdit* KaStringEdit1 = nullptr;   // "Datum prohlídky"
    TKaStringEdit* KaStringEdit3 = nullptr;   // "Datum zahájení"
    TKaStringEdit* KaStringEdit4 = nullptr;   // "Datum dokončení"
    TKaGroupBox* KaGroupBox6 = nullptr;       // "Stavební povolení"
    TKaGroupBox* KaGroupBox1 = nullptr;       // "Stavba pokračuje"
    TKaGroupBox* KaGroupBox2 = nullptr;       // "Stavba zkolaudována"
    TKaGroupBox* KaGroupBox3 = nullptr;       // "Stavba zapsána v KN"
    TKaGroupBox* KaGroupBox4 = nullptr;       // "Stavba umožňuje zápis do KN"
    TKaGroupBox* KaGroupBox7 = nullptr;       // "Stavba na vlastním pozemku"
    TKaStringEdit* KaStringEdit32 = nullptr;  // "Zastavěné pozemky"
    TKaStringEdit* KaStringEdit5 = nullptr;   // "Rozdíly od projektu"
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;   // "Náklady"
    TKaGroupBox* KaGroupBox8 = nullptr;       // "Stav odpovídá nákladům"
    TKaStringEdit* KaStringEdit9 = nullptr;   // "Stav odpovídá nákladům popis"
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;   // "Obvyklá cena"
    TKaStringEdit* KaStringEdit2 = nullptr;   // "Poznámka"
    TKaButton* KaButton1 = nullptr;           // "Prohlédnout/Upravit protokol"
    TKaButton* KaButton2 = nullptr;           // "Ok"
    TKaButton* KaButton7 = nullptr;           // "Poslat protokol na Vuvivir"

    // The dispatch panel.
    TKaLabel* KaLabel17 = nullptr;            // "Údaje pro odeslání ocenění:"
    TKaShape* KaShape3 = nullptr;             // shape group 1
    TKaLabel* KaLabel37 = nullptr;            // order identifier's label
    TKaStringEdit* KaStringEdit13 = nullptr;  // "ID Workflow"
    TKaCheckBox* INEX = nullptr;
    TKaLabel* KaLabel31 = nullptr;            // "Příslušná pobočka Quorvia:"
    TKaSelection* KaSelection1 = nullptr;     // "Pobočka"
    TKaLabel* KaLabel32 = nullptr;            // e-mail label
    TKaLabel* KaLabel28 = nullptr;            // e-mail hint
    TKaStringEdit* KaStringEdit12 = nullptr;  // "Email"
    TKaLabel* KaLabel35 = nullptr;            // "Jméno obchodního zástupce:"
    TKaStringEdit* KaStringEdit16 = nullptr;  // "Obchodní zástupce"
    TKaButton* KaButton3 = nullptr;           // take-over

    // Tab "Rozestavěnost".
    TKaGrid* KaGrid1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;   // pattern of the progress column
    TKaStringEdit* KaStringEdit6 = nullptr;   // pattern of the note column
    TKaGroupBox* KaGroupBox9 = nullptr;       // "Rozestavěnost typ"
    TKaLabel* KaLabel29 = nullptr;
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;   // "Rozestavěnost"

    // Tab "Fotodokumentace".
    TKaStringEdit* KaStringEdit10 = nullptr;  // "Datum foto"
    TKaImage* KaImage1 = nullptr;             // "Foto 1"
    TKaImage* KaImage3 = nullptr;             // "Foto 2"
    TKaImage* KaImage2 = nullptr;             // "Foto 3"
    TKaImage* KaImage4 = nullptr;             // "Foto 4"
    TKaStringEdit* KaStringEdit11 = nullptr;  // "PPopis1"
    TKaStringEdit* KaStringEdit15 = nullptr;  // "PPopis2"
    TKaStringEdit* KaStringEdit17 = nullptr;  // "PPopis3"
    TKaStringEdit* KaStringEdit18 = nullptr;  // "PPopis4"

    // The estimate the protocol belongs to (set by the protocols page;
    // otherwise the review of the window that holds the form).
    TKaReview* Review = nullptr;
    TKaReview* OwnerReview();
    TKaDataObject* Protocol() const { return DataObject(); }

    // The overall completion the estimate computed.
    void ShowComputed() override;

    // Handlers.
    void KaGrid1GetData(TObject* Sender, bool& Custom);
    void KaGrid1DataChanged(TObject* Sender, int Col, int Row);
    void KaGroupBox9ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void KaSelection1ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void KaImageConvert(TImage* Image, AnsiString& NewName, TObject* Sender);
    void KaImageImageEdit(TObject* Sender);
    // The picture command "open": a file chosen in the dialog is loaded.
    void KaImageAdd(TObject* Sender);
    // Loads a picture file into a field (converted and stored); a file that
    // cannot be read is announced and the stored picture stays.
    bool LoadPicture(TKaImage* Field, const AnsiString& Path);
    void KaButton1Click(TObject* Sender);
    void KaButton2Click(TObject* Sender);
    void KaButton3Click(TObject* Sender);
    void KaButton7Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // The validators: pass or fail with the message for the control.
    static bool ValidateDatum(const TKaString& Text, TKaString& Msg);
    static bool CenaValidate(double Value, TKaString& Msg);
    static bool ValidateEmailList(const TKaString& Text, TKaString& Msg);
    static bool ValidateClientNumber(const TKaString& Text, TKaString& Msg);
    static bool ValidateProtocolNumber(const TKaString& Text, std::uint32_t Methodology, unsigned char EstimateType,
                                       TKaString& Msg);
    static bool ValidateOrderId(const TKaString& Text, TKaString& Msg);

    // The methodology and estimate type the layout was set up with.
    std::uint32_t Methodology = 0;
    unsigned char EstimateType = 0;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend void SetProtocolListLine(TFQZProtokolyItem*, TKaDataSeq*, TListItem*);
    friend void SetupProtocolLayout(TFQZProtokolyItem*, std::uint32_t, unsigned char);
    TKaDataSeq* FListView = nullptr;
    TListItem* FListLine = nullptr;
    void RefreshAll();

    // The constructor's parts, one panel or tab each, called in the order
    // the controls are made.
    void buildProtocolPanel();
    void buildDispatchPanel();
    void buildProgressTab();
    void buildPhotosTab();
    void connectHandlers();
};

// Stores the protocols page's list and the protocol's line there (both may
// be null); the line is refreshed when the editor closes.
void SetProtocolListLine(TFQZProtokolyItem* Form, TKaDataSeq* ListView, TListItem* Line);
// Arranges the dispatch panel for the estimate's methodology and type.
void SetupProtocolLayout(TFQZProtokolyItem* Form, std::uint32_t Methodology, unsigned char EstimateType);
// Writes the protocol as PDF beside the estimate (the estimate's file name
// with ".pdf" when the name is empty); false when nothing was written.
bool WriteProtocolPdf(TFQZProtokolyItem* Form, TKaReview* Review, bool NoQuestion, const TKaString& FileName);
// Builds the protocol text of "QZ Protokol" into the main window's rich
// text laid out as the page options give it; false when the template gave
// no text.
bool BuildProtocolText(TFQZProtokolyItem* Form, TKaReview* Review, bool ForPdf);

// Opens the editor on a protocol of the review (modeless, a child window of
// the review's window) laid out by the estimate's methodology and type.
TFQZProtokolyItem* OpenProtocolEditor(TKaReview* Review, TKaDataObject* Protocol, TKaDataSeq* ListView,
                                      TListItem* Line);
