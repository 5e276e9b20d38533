// The title-deed frame of the bank estimate's page "Identifikace nemovitosti"
// and of the single-deed dialog: the deed's place with its cascade through
// the town lexicon, the deed numbers, the four item sheets of one title deed
// (owners, buildings, parcels, units) with their checks, what a change
// resets, the item dialogs and the per-line verification, and the
// verification of the whole deed.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TKaButton;
class TKaCheckBox;
class TKaImageList;
class TKaLabel;
class TKaPanel;
class TKaReview;
class TKaScrollBox;
class TKaSheet;
class TKaStringEdit;
class TKaDataObject;
class TQZLVPlace;
struct TStrCode;

// The caption of the whole-deed verify button.
extern const char* const kLVVerifyCaption;    // "Ověřit v katastru nemovitostí"
extern const char* const kLVVerifiedCaption;  // "Úspěšně ověřeno v katastru nemovitostí"
// The button's images: a deed to verify, a verified deed.
constexpr unsigned short kLVImageToVerify = 2;
constexpr unsigned short kLVImageVerified = 0;
// The title-deed buttons' image list, owned by the owner: a green tick
// (verified, OK) at 0, a red cross at 1 and a magnifying glass over a sheet
// (to verify, to take over) at 2.
TKaImageList* CreateLVButtonImages(TComponent* owner);

class TFQZLVFrame : public TKaFrame, public TKaComputedFields {
public:
    explicit TFQZLVFrame(TComponent* AOwner);
    // Copies the title-deed items into the valuation.
    ~TFQZLVFrame() override;

    // Lays the panels out for the mode (0 and 1: in the single-deed dialog,
    // 1 with the units; any other: the page) and shows the verified state.
    void UpdateFrame(int mode, int second) override;
    int Mode() const { return FMode; }
    // The place panel (hidden where the multi-deed frame edits the place).
    bool PlaceShown = true;
    // Sets the deed verified or not and shows it on the verify button; not
    // verified clears the review's verified state as well.
    void SetValidated(bool validated);
    // The review the frame edits (the enclosing review window's by default);
    // the place shows its names again from that review's lexicon.
    void SetReview(TKaReview* review);
    TKaReview* Review() const;
    TKaDataObject* Deed() const;
    // The deed before this one in the review (the owner copy's source).
    void SetPreviousDeed(TKaDataObject* deed) { FPreviousDeed = deed; }
    TKaDataObject* PreviousDeed() const { return FPreviousDeed; }

    // "Ověřit v katastru nemovitostí": verifies the whole deed.
    void KaButton2Click();
    // "Zkopírovat vlastníky z předcházejícího LV".
    void KaButton3Click();
    // Carries a building's changes to the units in it.
    void UpdateUnitsOfBuilding(std::uint32_t buildingIndex, const TKaString& part);
    // A sheet's button cell: "Detail" or the line's verification.
    void SheetButtonClick(TKaSheet* sheet, int row, int col);

    TKaImageList* KaImageList1 = nullptr;  // the buttons' images
    TKaScrollBox* KaScrollBox1 = nullptr;
    TKaPanel* KaPanel9 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;  // "Název"
    std::unique_ptr<TQZLVPlace> Place;       // KaPanel1
    TKaPanel* KaPanel1 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaButton* KaButton3 = nullptr;          // owners of the previous deed
    TKaPanel* KaPanel3 = nullptr;
    TKaPanel* KaPanel4 = nullptr;
    TKaPanel* KaPanel5 = nullptr;
    TKaPanel* KaPanel6 = nullptr;
    TKaButton* KaButton2 = nullptr;          // verification of the deed
    TKaButton* KaButton1 = nullptr;          // "OK" of the single-deed dialog
    TKaPanel* KaPanel7 = nullptr;
    TKaStringEdit* KaStringEdit4 = nullptr;  // "LVStavba"
    TKaPanel* KaPanel8 = nullptr;
    TKaStringEdit* KaStringEdit5 = nullptr;  // "LVPozemek"
    TKaCheckBox* KaCheckBox1 = nullptr;      // "DttoLV"
    TKaPanel* KaPanel10 = nullptr;
    TKaStringEdit* KaStringEdit7 = nullptr;  // "Název" of the units
    TKaLabel* KaLabel11 = nullptr;           // "VLASTNÍCI"
    TKaLabel* KaLabel12 = nullptr;           // "STAVBY"
    TKaLabel* KaLabel13 = nullptr;           // "POZEMKY"
    TKaLabel* KaLabel14 = nullptr;           // "JEDNOTKY"
    TKaSheet* KaSheet1 = nullptr;            // owners
    TKaSheet* KaSheet2 = nullptr;            // buildings
    TKaSheet* KaSheet3 = nullptr;            // parcels
    TKaSheet* KaSheet4 = nullptr;            // units

private:
    void BuildSheets();
    // A line added (a copy or a paste of another when source is given: it
    // keeps what it was copied with and takes only an identity of its own).
    void NewLine(TKaSheet* sheet, TKaDataObject* line, TKaDataObject* source);
    void Stack(std::initializer_list<TKaPanel*> shown);
    // Gives the shown panels one width: the widest of what they hold.
    void EvenPanelWidths();
    // The municipality parts of the deed's "Obec" as a choice table: a new
    // one for a cell's text, which frees it, the frame's own for the
    // column's editor, which never frees a table (its item is no byte).
    SelItem* MunicipalityParts(bool forEditor);
    // The buildings a unit may lie in, as a choice table (the same way).
    SelItem* UnitBuildings(bool forEditor);
    const char* Intern(const TKaString& text);
    const std::vector<TStrCode>& PartsOf(std::uint32_t municipality);
    TKaReview* FReview = nullptr;
    TKaDataObject* FPreviousDeed = nullptr;
    int FMode = -1;
    bool FVerifying = false;
    std::unique_ptr<SelItem[]> FOwnerTypes, FBuildingTypes;
    // The municipality parts last given to the buildings' first column.
    std::unique_ptr<SelItem[]> FParts;
    // The tables the first columns' editors hold now.
    std::unique_ptr<SelItem[]> FPartsOfEditor, FUnitBuildingsOfEditor;
    std::set<std::string> FTexts;
    std::vector<TStrCode> FPartsList;
    std::vector<SelItem> FUnitBuildings;
    std::uint32_t FPartsMunicipality = 0;
    bool FPartsCached = false;
};

// The factory of the page "Identifikace nemovitosti" (page 30 of the bank
// estimate): the title-deed frame of the first deed, or the multi-deed
// frame when the estimate keeps several deeds.
TFrame* CreateQZLVPage(TComponent* owner, TWinControl* parent);
// Fills the bank review type's slot of page 30 with CreateQZLVPage.
void InstallQZLVPage();
