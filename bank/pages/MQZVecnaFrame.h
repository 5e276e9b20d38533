// The frame of the cost method "Vecna THU": one building, flat or
// non-residential space valued by price indicators. The valuer picks the
// price database and its record, the building type that decides the
// constructions and their volume shares, the equipment standard and
// completion of each construction, the floors or the rooms, the other
// structures, the wear and the title-deed building the object is.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"

class TKaButton;
class TKaCheckBox;
class TKaDoubleEdit;
class TKaIntEdit;
class TKaLabel;
class TKaListView;
class TKaMethod;
class TKaPageControl;
class TKaPanel;
class TKaRichText;
class TKaScrollBox;
class TKaSelection;
class TKaSheet;
class TKaStringEdit;
class TTabSheet;
class TFPodlaziFrameVecna;
class TFJednotkyFrame;
class TFOpotrebeniFrame;
class TFQZAdditional1Stavba;
class TFQZAdditional2Stavba;
class TFQZAdditional1Jednotka;
class TFQZAdditional2Jednotka;
class TFTextEditorFrame;
class TFVlozKonstr;
class TKaComboBox;
class TPopupMenu;
class TKaDataObject;

class TFQZVecnaFrame : public TKaMainFrame, public TKaComputedFigures {
public:
    TFQZVecnaFrame(TComponent* AOwner, TKaMethod* Method);
    ~TFQZVecnaFrame() override;

    TKaPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;  // "Zatřídění"
    TTabSheet* TabSheet2 = nullptr;  // "Vybavení"
    TTabSheet* TabSheet3 = nullptr;  // "Popis"
    TKaScrollBox* KaScrollBox1 = nullptr;
    // The constructions sheet with its buttons, scrolled when the sheet is
    // taller than the tab.
    TKaScrollBox* KaScrollBox2 = nullptr;
    TKaPanel* KaPanel12 = nullptr;
    TKaSelection* KaSelection8 = nullptr;   // "Typ"
    TKaLabel* KaLabel58 = nullptr;
    TKaSelection* KaSelection11 = nullptr;  // "IdStavbaLV"
    TKaButton* KaButton3 = nullptr;         // take-over from the current state
    TKaPanel* KaPanel1 = nullptr;
    TKaSelection* KaSelection1 = nullptr;  // "Zpusob"
    TKaPanel* KaPanel2 = nullptr;
    TKaSelection* KaSelection2 = nullptr;  // "rtsJKSOidx"
    TKaSelection* KaSelection3 = nullptr;  // "KMCHidx"
    TKaPanel* KaPanel3 = nullptr;
    TKaSelection* KaSelection4 = nullptr;  // "ursJKSOidx"
    TKaListView* KaListView1 = nullptr;    // "Urs_objekty"
    TKaButton* KaButton1 = nullptr;        // "Přidat z databáze"
    TKaButton* KaButton2 = nullptr;        // "Odebrat"
    TKaLabel* KaLabelPrum = nullptr;
    TKaLabel* KaLabelMin = nullptr;
    TKaLabel* KaLabelMax = nullptr;
    TKaPanel* KaPanel11 = nullptr;
    TKaSelection* KaSelection7 = nullptr;  // "Typ_vypoctuBD"
    TKaDoubleEdit* KaDoubleEdit10 = nullptr;
    TKaPanel* KaPanel7 = nullptr;          // house data
    TKaSelection* KaSelection5 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;  // "AdditionalLD.PP obytna"
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;  // "AdditionalLD.PP nebytova"
    TKaIntEdit* KaIntEdit1 = nullptr;        // "AdditionalLD.Garaz"
    TKaDoubleEdit* KaDoubleEdit6 = nullptr;  // "AdditionalLD.Obestaveny prostor"
    TKaDoubleEdit* KaDoubleEdit7 = nullptr;  // "AdditionalLD.Zastavena plocha"
    TKaIntEdit* KaIntEdit4 = nullptr;        // "AdditionalLD.PP"
    TKaIntEdit* KaIntEdit5 = nullptr;        // "AdditionalLD.NP"
    TKaButton* KaButton6 = nullptr;          // usable area from the floors
    TKaCheckBox* KaCheckBox4 = nullptr;      // "IsVybaveni"
    TFPodlaziFrameVecna* FPodlaziFrameVecna1 = nullptr;
    TFJednotkyFrame* FJednotkyFrame1 = nullptr;
    // The bank's additional data ("AdditionalQZ"): the building pair or the
    // unit pair, shown and put in their modes by the property type.
    TFQZAdditional1Stavba* FQZAdditional1Stavba1 = nullptr;
    TFQZAdditional2Stavba* FQZAdditional2Stavba1 = nullptr;
    TFQZAdditional1Jednotka* FQZAdditional1Jednotka1 = nullptr;
    TFQZAdditional2Jednotka* FQZAdditional2Jednotka1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    // The description of the valued object ("Description").
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    TKaPanel* KaPanel5 = nullptr;  // budget
    TKaLabel* KaLabelRozpocet = nullptr;  // the budget's caption
    TKaCheckBox* KaCheckBox2 = nullptr;    // "AdditionalLD.IsRozpocet"
    TKaLabel* KaLabelBudget = nullptr;
    TKaDoubleEdit* KaDoubleEdit3 = nullptr;  // "AdditionalLD.Rozpocet"
    TKaLabel* KaLabelBudgetUnit = nullptr;
    TKaSelection* KaSelection9 = nullptr;   // "AdditionalLD.ZpusobProvedeni"
    TKaSelection* KaSelection10 = nullptr;  // "AdditionalLD.RelevantnostRozpoctu"
    TKaLabel* KaLabelOpinion = nullptr;
    TKaRichText* KaRichText2 = nullptr;  // "AdditionalLD.Zduvodneni"
    TKaPanel* KaPanel6 = nullptr;  // other structures
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaLabel* KaLabelOstatni = nullptr;
    TKaSheet* OstatniSheet = nullptr;
    TKaSheet* VSGrid1 = nullptr;  // "Vybaveni"
    TKaLabel* KaLabelRozest = nullptr;
    TKaDoubleEdit* KaDoubleEdit9 = nullptr;
    TKaCheckBox* KaCheckBox3 = nullptr;
    TKaButton* AddConstButton = nullptr;
    TKaButton* EditConstButton = nullptr;
    TKaButton* DelConstButton = nullptr;

    TKaMethod* Method() const { return FMethod; }
    // The page state: the property-type code, its group, the page mode and
    // the construction kind.
    int PropertyCode() const { return FCode; }
    int PageMode() const { return FPageMode; }
    unsigned char Kind() const { return FKind; }

    void UpdateFrame(Byte Decree) override;
    // The update when the frame is shown.
    void Update();
    void Stack();
    // Handlers.
    void KaSelection1ChangeData(int Value, bool FromLoaded);
    void KaSelection2ChangeData(bool FromLoaded);
    void KaSelection3ChangeData(bool FromLoaded);
    void KaSelection4ChangeData(bool FromLoaded);
    // The budget box: shows or hides the budget and the opinion (always
    // shown while the box itself is hidden).
    void KaCheckBox2ChangeData(bool Value);
    // "Převzít užitnou plochu ze seznamu podlaží".
    void TakeUsableAreaClick();
    void KaSelection8ChangeData(int Value, bool FromLoaded);
    void AddFromDatabaseClick();
    void RemoveComparableClick();
    // The averages (recomputed unless only shown) and the list.
    void RefreshComparables(bool recompute);
    void SplitClick(int Row);
    void GridChanged(int Row, int Col);
    // The description texts the equipment store offers for the row's
    // construction (text and standard level, 8 for a temporary text), as the
    // "..." button of the description lists them.
    std::vector<std::pair<std::string, int>> DescriptionTexts(int Row);
    // A text chosen from the list: the description, the store's use of it
    // and the standard of its level.
    void ChooseDescription(int Row, const std::string& Text, int Level);
    void DescriptionMenuClick(int Row);
    void AddConstClick();
    void EditConstClick();
    void DelConstClick();
    // Copies the current state's input into this one (future state).
    void TakeOverClick();
    // The grid row the construction buttons act on.
    int CurrentRow() const;
    // An edit of a command (a button, a menu, a removed line): the grid
    // refreshed and the edit told.
    void DataChanged();
    // What the estimate computed after an edit: the constructions' shares
    // and completion, the house data the floors give (built-up volume and
    // area, floor counts), the house type's name, the other structures.
    void ShowComputed() override;

    // The program-wide database table ("RTS", "ÚRS", "žádná databáze").
    static SelItem* DatabaseTable();
    // Shows the construction dialog (modally; tests replace it).
    static std::function<int(TFVlozKonstr*)>& RunConstructionDialog();

private:
    void fillTitleDeedChoices();
    // The property type the page values: its page's parameter, else the
    // estimate's type.
    int propertyCode();
    void refreshCatalogueFlags();
    void showConstructionButtons();
    void refreshDerivedFields();
    void setColumnWidth(int col, int width);
    TKaDataObject* constructionRow(int Row);
    TKaComboBox* FDescriptionBox = nullptr;
    TPopupMenu* FDescriptionMenu = nullptr;
    TKaMethod* FMethod = nullptr;
    int FCode = 0;
    int FPageMode = 0;
    unsigned char FKind = 255;
    bool FLoading = false;
    std::vector<std::string> FDeedTexts;
    std::vector<int> FColumnWidths;

    // The constructor's parts, one panel or tab each, called in the order
    // the controls are made.
    void buildTypePanel(TWinControl* box);
    void buildDatabasePanels(TWinControl* box);
    void buildValueBasisPanel(TWinControl* box);
    void buildHousePanel(TWinControl* box);
    void buildSubFrames(TWinControl* box);
    void buildBudgetPanel(TWinControl* box);
    void buildOtherStructuresPanel(TWinControl* box);
    void buildConstructionsTab();
    void buildConstructionButtons(TWinControl* constructions);
    void buildDescriptionTab();
};

// Creates the cost frame of the method on the window (the variant's frame
// factory).
TFrame* CreateQZVecnaFrame(TKaMethod* method, TKaForm* owner);
// Fills the variant's frame creator at start-up.
void InstallQZVecnaFrame();
