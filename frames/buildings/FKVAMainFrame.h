// The cost-method frame every building kind derives from: the equipment
// (construction parts with their description, share, level and completion)
// and the analytic depreciation kept in step with it, on four tabs
// ("Zatřídění", "Vybavení", "Analytická metoda opotřebení", "Popis").
#pragma once

#include <functional>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/lists/KaCellEnable.h"

class TKaPageControl;
class TTabSheet;
class TKaScrollBox;
class TKaGrid;
class TKaButton;
class TKaCheckBox;
class TKaMemo;
class TKaLabel;
class TKaIntEdit;
class TKaDoubleEdit;
class TKaComboBox;
class TKaGroupBox;
class TKaRadioButton;
class TKaPopupMenu;
class TImageList;
class TKaList;
class TKaDataObject;
class TKaDataClassObject;
class TEditorVybaveni;
class TFVlozKonstr;
class TPanel;

class TFKVAMainFrame : public TKaMainFrame {
public:
    explicit TFKVAMainFrame(TComponent* AOwner);
    ~TFKVAMainFrame() override;
    // An annex removed (3) takes its analytic part rows with it: the grid of
    // the analytic depreciation shows the rows left.
    void FrameNotify(TKaCustomFrame* Sender, int A, int B) override;

    TKaPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* TabSheet3 = nullptr;
    TTabSheet* TabSheet4 = nullptr;
    TTabSheet* TabSheet5 = nullptr;
    TKaScrollBox* KaScrollBox1 = nullptr;
    // The place the description editor of a later module goes ("Popis").
    TPanel* DescriptionHost = nullptr;
    TImageList* AMOImageList1 = nullptr;

    // Equipment tab.
    TKaGrid* VSGrid1 = nullptr;
    TKaDoubleEdit* VSDoubleEdit2 = nullptr;
    TKaComboBox* VSComboBox1 = nullptr;
    TKaIntEdit* VSIntEdit1 = nullptr;
    TKaCheckBox* VSRadioButtonG[4] = {};
    TKaDoubleEdit* VSDoubleEdit1 = nullptr;
    TKaButton* VSButton1 = nullptr;
    TKaButton* AddConstButton = nullptr;
    TKaButton* DelConstButton = nullptr;
    TKaButton* EditConstButton = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaMemo* VSMemo1 = nullptr;
    TKaButton* KaButton9 = nullptr;

    // Analytic tab.
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaButton* SetStariButton = nullptr;
    TKaButton* MinButton = nullptr;
    TKaButton* PrumerButton = nullptr;
    TKaButton* MaxButton = nullptr;
    TKaGroupBox* KaGroupBox1 = nullptr;
    TKaRadioButton* K4RadioButton1 = nullptr;
    TKaRadioButton* K4RadioButton2 = nullptr;
    TKaGrid* AMOGrid1 = nullptr;
    TKaDoubleEdit* AMODoubleEdit3 = nullptr;
    TKaDoubleEdit* AMODoubleEdit1 = nullptr;
    TKaIntEdit* AMOIntEdit1 = nullptr;
    TKaIntEdit* AMOIntEdit2 = nullptr;
    TKaIntEdit* AMOIntEdit3 = nullptr;
    TKaDoubleEdit* AMODoubleEdit2 = nullptr;
    TKaButton* AMOButton1 = nullptr;
    TKaLabel* AMOPopisLabel = nullptr;
    TKaPopupMenu* KaPopupMenu1 = nullptr;

    // The building kind (0, 1, 2, 3, 4, 9, 101, 102, 103); stores the
    // standard construction count.
    virtual unsigned char GetBuildingKind() = 0;
    void InitTables();
    void UpdateBasicShares(bool quiet);
    // False when the conversion failed; both lists are then as they were.
    bool ConvertTables(unsigned char oldKind, unsigned char newKind);
    // The old kind's construction number (from 1) that corresponds to the
    // new kind's number n; 0 for none. Raises EKaException when n is not in
    // the new kind's row.
    static unsigned char MapConstruction(unsigned char oldKind, unsigned char newKind, unsigned char n);
    void AddConstruction(TKaDataObject* row);
    void RemoveConstruction(unsigned char k);
    AnsiString GetConstructionName(unsigned char k);
    int GetImageIndex(unsigned char k);

    // Analytic list.
    double GetLevelShare(unsigned char k, unsigned char index);
    void UpdateAmoShares();
    void SetAmoLevel(unsigned char k, unsigned char index, unsigned char level);
    void InsertAmoPart(unsigned char k, unsigned char newIndex, unsigned char oldIndex, unsigned char level);
    bool IsAmoOutOfStep();
    double GetPartFactor(unsigned char k);
    unsigned char GetPartShare(unsigned char k, unsigned char index);
    double GetConstructionK4(unsigned char k);
    double GetCompletion(unsigned char k, unsigned char index, double& total);

    // Handlers.
    void AddConstButtonClick(TObject* Sender);
    void EditConstButtonClick(TObject* Sender);
    void DelConstButtonClick(TObject* Sender);
    void ResetButtonClick(TObject* Sender);
    void VSGrid1GetData(TObject* Sender, bool& Custom);
    void VSGrid1EnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    void VSGrid1SelectCell(TObject* Sender, int Col, int Row);
    void VSGrid1ComboDropDown(TObject* Sender, int Col, int Row, TKaComboBox* Combo);
    void VSGrid1DataChanged(TObject* Sender, int Col, int Row);
    void VSGrid1ButtonClicked(TObject* Sender, int Col, int Row);
    void VSGrid1CanDelete(TObject* Sender, TKaDataObject* Item, int Row, bool& Result);
    void VSGrid1DeleteLine(TObject* Sender, TKaDataObject* Item, int Row);
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void AMOGrid1GetData(TObject* Sender, bool& Custom);
    void AMOGrid1EnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    void AMOGrid1DataChanged(TObject* Sender, int Col, int Row);
    void AMOGrid1SelectCell(TObject* Sender, int Col, int Row);
    void AMOGrid1CanDelete(TObject* Sender, TKaDataObject* Item, int Row, bool& Result);
    void AMOGrid1DeleteLine(TObject* Sender, TKaDataObject* Item, int Row);
    void RozdelitAMOClicked(TObject* Sender, int Col, int Row);
    void MinButtonClick(TObject* Sender);
    void PrumerButtonClick(TObject* Sender);
    void MaxButtonClick(TObject* Sender);
    void SetStariButtonClick(TObject* Sender);
    void KaGroupBox1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void Rozdelit_OPClick(TObject* Sender);
    void Rozdelit_ZPClick(TObject* Sender);
    void Odstranit_konstrClick(TObject* Sender);

    unsigned char StandardCount() const { return FCount; }
    // Whether the decree's tables have no share row for the building's
    // kind and features: the valuer then types the basic shares of the
    // standard constructions (column K4) from the decree's annex.
    bool SharesTyped();
    unsigned char ShareMode() const { return FShareMode; }

    // The equipment store the description lists come from (none: empty
    // lists); installed at start-up.
    static TEditorVybaveni*& EquipmentStore();
    // Runs the added-construction dialog modally; tests replace it.
    static std::function<int(TFVlozKonstr*)>& RunDialog();

protected:
    // The page control's window is made with the frame's.
    void CreateWindowHandle(const TCreateParams& Params) override;
    // The decree index in force for the frame.
    unsigned char Decree();
    TKaList* Equipment();
    TKaList* Analytic();
    TKaDataObject* EquipmentRow(int i);
    TKaDataObject* AnalyticRow(int i);
    unsigned char FCount = 0;
    unsigned char FShareMode = 1;

private:
    const std::uint16_t* ShareRow(unsigned char kind);
    const SelItem* NamesTable(unsigned char kind);
    void ElementLimits(unsigned char k, unsigned& from, unsigned& to);
    AnsiString StandardText(unsigned char k);
    unsigned BuildingCode();
    void ShowAnalyticRow(int row);
    // The text of an analytic row's construction: its name, and the part of
    // the building the row stands for when the construction is divided.
    AnsiString AnalyticRowName(TKaDataObject* a);
    void LifeButton(int which);
    void SplitByVolume(bool byVolume);
    // Asks the question (its %s the row's name) about analytic row `row`;
    // false without such a row or when the valuer says no.
    bool ConfirmAnalyticRow(const char* question, int row);
    void ShowEquipmentRow(int row);
};
