// The comparable dialog of the bank's market comparison: one comparable
// property with its price, areas and coefficients, and the preview of its
// unit prices. Modeless; closing it recalculates the comparison frame that
// opened it.
#pragma once

#include <functional>
#include <vector>

#include "Kalix/controls/KaForm.h"

class TFPorovTrhFrame;
class TImage;
class TLabel;
class TKaFile;
class TKaButton;
class TKaDoubleEdit;
class TKaImage;
class TKaLabel;
class TKaPanel;
class TKaRichText;
class TKaSheet;
class TKaStringEdit;

// The photographs of a comparable: a loaded picture becomes a JPEG named
// ".jpg"; the picture resolution is the "Program" option "DPI"; editing runs
// the photo editor the program installs (none: a photo is not edited).
namespace porovtrh {
void ConvertPhoto(TImage* image, AnsiString& name);
int PhotoDpi();
// Edits the embedded photo in place; true when the editor changed it. A
// photo without contents is not edited.
bool EditPhoto(TKaFile* file);
std::function<bool(TKaFile* file)>& PhotoEditor();
}  // namespace porovtrh

class TFPorovTrhItem : public TKaForm, public TKaComputedFields {
public:
    // The area a comparable's unit price is taken over.
    enum TAreaMode { amFloorArea, amBuiltUpVolume, amLandArea };

    // Takes the comparable handed over by SetPendingFormData.
    explicit TFPorovTrhItem(TComponent* AOwner);
    ~TFPorovTrhItem() override;

    // Property group, comparison kind, the frame that opened the dialog and
    // whether the coefficients are shown.
    void SetUp(unsigned char group, unsigned char kind, TFPorovTrhFrame* frame, bool details);
    // The preview of "JCena", "KC" and "UCena".
    void Recalculate();
    // Shows the full card of the comparable (modal).
    void ShowDetail();

    TAreaMode AreaMode() const { return FAreaMode; }
    TFPorovTrhFrame* Frame() const { return FFrame; }
    TKaDataObject* Comparable() const { return DataObject(); }

    // The dialogs open now, oldest first.
    static const std::vector<TFPorovTrhItem*>& OpenDialogs();
    // Closes the dialogs open on the comparable (it is about to go).
    static void CloseDialogsOf(TKaDataObject* comparable);
    // Opens the dialog on the comparable for the frame, modeless (the
    // frame's "add" and "detail"); the frame's owner form keeps it.
    static TFPorovTrhItem* Open(TKaDataObject* comparable, unsigned char group, unsigned char kind,
                                TFPorovTrhFrame* frame);

    TKaPanel* KaPanel1 = nullptr;  // holds every control, centred
    TKaLabel* KaLabel1 = nullptr;  // "Srovnatelná nemovitost"
    TKaLabel* KaLabel2 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;  // Nazev
    TKaLabel* KaLabel3 = nullptr;
    TKaStringEdit* KaStringEdit2 = nullptr;  // Lokalita
    TKaLabel* KaLabel4 = nullptr;
    TKaStringEdit* KaStringEdit3 = nullptr;  // Podlazi
    TKaLabel* KaLabel5 = nullptr;
    TKaStringEdit* KaStringEdit4 = nullptr;  // Typ stavby
    TKaLabel* KaLabel6 = nullptr;
    TKaStringEdit* KaStringEdit5 = nullptr;  // Dispozice
    TKaLabel* KaLabel14 = nullptr;           // "Popis"
    TKaRichText* KaRichText1 = nullptr;      // Popis
    TKaLabel* KaLabel7 = nullptr;            // floor area
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;  // Plocha
    TKaLabel* KaLabel8 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;  // Zastavena plocha
    TKaLabel* KaLabel9 = nullptr;
    TKaDoubleEdit* KaDoubleEdit3 = nullptr;  // Vymera
    TKaLabel* KaLabel10 = nullptr;
    TKaDoubleEdit* KaDoubleEdit7 = nullptr;  // OP
    TKaLabel* KaLabel11 = nullptr;
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;  // Cena
    TKaLabel* KaLabel12 = nullptr;
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;  // JCena
    TKaLabel* KaLabel13 = nullptr;           // its unit
    TKaLabel* KaLabel15 = nullptr;           // "Úprava ceny"
    TLabel* KaLabel16 = nullptr;             // the coefficients' hint
    TKaSheet* KaSheet1 = nullptr;            // Koeficienty
    TKaLabel* KaLabel17 = nullptr;
    TKaDoubleEdit* KaDoubleEdit6 = nullptr;  // KC
    TKaLabel* KaLabel18 = nullptr;
    TKaDoubleEdit* KaDoubleEdit8 = nullptr;  // UCena
    TKaLabel* KaLabel19 = nullptr;           // its unit
    TKaImage* KaImage1 = nullptr;            // Main foto
    TKaButton* KaButton1 = nullptr;          // "Uložit údaje"
    TKaButton* DetailButton = nullptr;

    // The unit labels beside the areas and prices.
    std::vector<TKaLabel*> UnitLabels;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Center();
    // Sizes the coefficients' sheet to its lines and places what is below.
    void LayOutBelowSheet(int lines);

    TFPorovTrhFrame* FFrame = nullptr;
    TAreaMode FAreaMode = amFloorArea;
    int FSheetTop = 0;
};
