// Page 1 of the bank estimate, "Titulní strana": the estimate's identity
// (property type, valuation kind, methodology, number), its parties, dates,
// title picture and dispatch data. The property type and the valuation kind
// decide which other pages the review window lists, with which captions and
// page parameters.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"

class TKaCheckBox;
class TKaDataObject;
class TKaGroupBox;
class TKaImage;
class TKaLabel;
class TKaPanel;
class TKaReview;
class TKaSelection;
class TKaStringEdit;
class TImage;
class TShape;
struct SelItem;

class TFQZTitulniStrana : public TKaFrame, public TKaComputedFigures {
public:
    explicit TFQZTitulniStrana(TComponent* AOwner);
    ~TFQZTitulniStrana() override;

    // The review whose pages the page drives (the enclosing review window's
    // unless set).
    void SetReview(TKaReview* review) { FReview = review; }
    TKaReview* Review() const;
    TKaDataObject* Estimate() const { return FDataObject; }
    // What the estimate computes from the property type (land's state) as
    // it computed it after an edit.
    void ShowComputed() override;

    // Subject panel.
    TKaPanel* KaPanel1 = nullptr;
    TKaSelection* KaSelection1 = nullptr;  // "Typ nemovitosti"
    TKaLabel* KaLabel22 = nullptr;         // "Typ ocenění:"
    TKaSelection* KaSelection2 = nullptr;  // "Typ stavby"
    TKaSelection* KaSelection5 = nullptr;  // "Metodika"
    TKaStringEdit* KaStringEdit16 = nullptr;  // "Číslo odhadu"
    TKaLabel* KaLabel10 = nullptr;         // "Vypracovat jako:"
    TKaSelection* KaSelection10 = nullptr; // "Vypracovat jako"
    TKaCheckBox* UsedVynosovaMetoda = nullptr;
    TKaLabel* KaLabel14 = nullptr;         // the workflow label
    TKaStringEdit* KaStringEdit27 = nullptr;  // "ID Workflow"
    TKaLabel* KaLabel47 = nullptr;         // "*"
    TKaCheckBox* UsedPrehledJednotek = nullptr;
    TKaCheckBox* INEX = nullptr;
    // Land panel.
    TKaPanel* KaPanel6 = nullptr;
    TKaStringEdit* KaStringEdit15 = nullptr;  // "Přístup ze silnice"
    TKaSelection* KaSelection9 = nullptr;     // "Typ pozemku"
    // Title-deed panel.
    TKaGroupBox* KaGroupBox2 = nullptr;    // "Multi LV"
    // Parties panel.
    TKaPanel* KaPanel3 = nullptr;
    TKaStringEdit* KaStringEdit19 = nullptr;  // "Objednatel.Mesto"
    TKaStringEdit* KaStringEdit20 = nullptr;  // "Objednatel.PSC"
    TKaStringEdit* OrdererICO = nullptr;      // "Objednatel.ICO"
    TKaCheckBox* KaCheckBox9 = nullptr;       // "Klient neni objednatel"
    std::vector<TKaStringEdit*> ClientEdits;  // the five client edits
    std::vector<TKaLabel*> ClientLabels;
    // Dates panel.
    TKaPanel* KaPanel4 = nullptr;
    TKaStringEdit* KaStringEdit6 = nullptr;   // "Datum prohlídky"
    TKaStringEdit* KaStringEdit7 = nullptr;   // "Datum vyhotovení"
    TKaCheckBox* KaCheckBox4 = nullptr;       // "Datum vyhotovení dtto"
    TKaStringEdit* KaStringEdit13 = nullptr;  // "Datum započtení"
    TKaCheckBox* KaCheckBox5 = nullptr;       // "Datum započtení dtto"
    TKaCheckBox* CheckDotaznikByt = nullptr;  // "Dotaznik byt"
    // Picture panel.
    TKaPanel* KaPanel5 = nullptr;
    TKaImage* KaImage1 = nullptr;             // "Titulní obrázek"
    // Dispatch panel.
    TKaPanel* KaPanel8 = nullptr;
    TKaLabel* KaLabel40 = nullptr;            // "Údaje pro odeslání ocenění:"
    TKaLabel* KaLabel41 = nullptr;            // branch label
    TKaSelection* KaSelection11 = nullptr;    // "Pobočka"
    TKaLabel* KaLabel42 = nullptr;            // e-mail label
    TKaStringEdit* KaStringEdit25 = nullptr;  // "Email"
    TKaLabel* KaLabel43 = nullptr;            // e-mail hint
    TKaLabel* KaLabel44 = nullptr;            // "Obchodní zástupce:"
    std::vector<TControl*> SalesRow1, SalesRow2;  // title/names, company (with labels)
    // Logo panel.
    TKaPanel* KaPanel9 = nullptr;
    TShape* Shape1 = nullptr;
    TImage* Image1 = nullptr;

    // Handlers (also while loading, with the from-loading flag).
    void KaSelection1ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void KaSelection2ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void KaSelection5ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void KaSelection11ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void KaGroupBox2ChangeData(TObject* Sender, std::int32_t Value, bool FromLoaded);
    void UsedVynosovaMetodaChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void UsedPrehledJednotekChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void CheckDotaznikBytChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaCheckBox4ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaCheckBox5ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaCheckBox9ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaStringEdit6ChangeData(TObject* Sender, const TKaString& Value, bool FromLoaded);
    void KaStringEdit13ChangeData(TObject* Sender, const TKaString& Value, bool FromLoaded);
    void KaStringEdit19ChangeData(TObject* Sender, const TKaString& Value, bool FromLoaded);
    void KaImage1ImageEdit(TObject* Sender);

    void WndProc(TMessage& Message) override;

private:
    // Builds the page: the panels one by one, in the order the controls are
    // made, then the handlers.
    void Build();
    void buildSubjectPanel();
    void buildLandPanel();
    void buildDeedsPanel();
    void buildDatesPanel();
    void buildPicturePanel();
    void buildPartiesPanel();
    void buildDispatchPanel();
    void buildLogoPanel();
    void connectHandlers();
    unsigned PropertyType() const;
    std::uint32_t BuildingType() const;
    bool External() const;
    void RebuildSideBar();
    void UpdateDotaznikVisibility();
    void ArrangeLeftColumn();
    void PlaceDispatch(bool external);
    void FillDeedLocations();

    // Work that waits until the control that changed has finished its own
    // handling: the "dtto" box taken back, the status-bar note.
    void Post(unsigned what);
    TKaString FNote;
    TKaReview* FReview = nullptr;
    SelItem* FBuildingTypes = nullptr;  // numbered entries of the valuation-kind code book
};

// Validations of the page's fields: true when the text passes, otherwise
// false with the message shown to the user. An empty text always passes.
// The estimate number for an internal (external) estimate; methodology 1027
// accepts anything.
bool ValidateQZEstimateNumber(const TKaString& text, bool external, std::uint32_t methodology, TKaString& message);
// A date d.m.yyyy between 1.1.2000 and today + 14 days.
bool ValidateQZDate(const TKaString& text, TKaString& message);
// The order identifier ("ID Workflow"): empty, or 15 characters, 10 digits
// and then 5 capitals A to Z; the message names the first rule broken
// followed by the whole form (kQZWorkflowIdForm). The field is captioned
// "Identifikátor zakázky" on an external estimate (where a branch may stand
// in its place, unless it is an INEX order: `required`) and "Hash Id
// workflow" on an internal one, which the bank's XML always demands: the
// messages name it so and say whether it may stay empty.
inline constexpr const char* kQZWorkflowIdForm =
    "Identifikátor zakázky má 15 znaků: nejprve 10 číslic, za nimi 5 velkých písmen A až Z (například "
    "1234567890ABCDE). Pokud identifikátor zakázky neznáte, nechte pole prázdné.";
bool ValidateQZWorkflowId(const TKaString& text, TKaString& message, bool external = true, bool required = false);
// At most eight characters.
bool ValidateQZIco(const TKaString& text, TKaString& message);

// The bank's colour behind the logo of methodology 1025 (BGR as TColor) and
// the logo's file in the program's "Graphics".
constexpr std::uint32_t kQuorviaLogoColor = 0x00704A1E;
constexpr const char* kQuorviaLogoFile = "QuorviaLogo.png";
// The folder of the program's pictures ("Graphics" beside the program unless
// set; tests point it at the program folder they use).
void SetQZGraphicsFolder(const TKaString& folder);

TFrame* CreateQZTitulniStranaPage(TComponent* Owner, TWinControl* Parent);
// Fills the bank review type's slots of the title, location and supervision
// pages.
void InstallQZTitlePages();
