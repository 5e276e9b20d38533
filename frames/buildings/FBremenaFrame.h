// The easement frame: the valuation variant, the lists of areas times unit
// prices (usual rents, usual prices, agreed rents) whose rows keep area,
// unit price and total consistent, the annual benefit with the limitation
// and duration, and the ownership share.
#pragma once

#include "frames/buildings/FStudnaFrame.h"
#include "Kalix/lists/KaCellEnable.h"

class TKaGrid;
class TKaGroupBox;
class TKaMemo;

class TFBremenaFrame : public TFStructureFrameBase {
public:
    explicit TFBremenaFrame(TComponent* AOwner);

    TKaSelection* KaSelection1 = nullptr;
    TKaPanel* NajemPanel = nullptr;
    TKaGrid* KaGrid1 = nullptr;
    TKaPanel* CenaPanel = nullptr;
    TKaGrid* KaGrid2 = nullptr;
    TKaPanel* LegendPanel = nullptr;  // the legend of the usual-price rates
    TKaMemo* KaMemo1 = nullptr;
    TKaPanel* SNajemPanel = nullptr;
    TKaGrid* KaGrid3 = nullptr;
    TKaPanel* UzitekPanel = nullptr;
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;
    TKaLabel* OmezeniLabel = nullptr;  // "Stupeň omezení vlastnického práva:", rents and prices only
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaLabel* OmezeniUnit = nullptr;
    TKaGroupBox* KaGroupBox1 = nullptr;
    TKaLabel* LetLabel = nullptr;
    TKaIntEdit* KaIntEdit2 = nullptr;
    TKaPanel* TypPanel = nullptr;  // "Způsob započtení", shown for every variant
    TKaSelection* KaSelection3 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;

    void UpdateFrame(Byte Decree) override;
    void KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaGroupBox1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaGridGetData(TObject* Sender, bool& Custom);
    void KaGridEnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    void KaGridsDataChanged(TObject* Sender, int Col, int Row);

    // Keeps area, unit price and total of a row consistent after column
    // col (3 area, 5 unit price, 7 total) changed. False when nothing was
    // derived.
    static bool KeepRowConsistent(TKaDataObject* row, int col);
};
