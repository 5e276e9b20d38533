// "Databáze dat THU - ÚRS Praha": the browser of the ÚRS catalogue. Mode 0
// browses, 1 picks comparable properties into the caller's list, 2 shows the
// handed-over record read only.
#pragma once

#include <vector>

#include "Kalix/core/Kadefs.h"
#include "tools/ThuBrowser.h"

class TKaDoubleEdit;
class TKaLabel;
class TKaMemo;
class TKaPageControl;
class TKaSelection;
class TKaStringEdit;
class TKaTreeView;
class TTreeNode;

class TFURS : public TThuBrowser {
public:
    explicit TFURS(TComponent* AOwner);
    ~TFURS() override;

    TKaTreeView* KaTreeViewObjekty = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TKaStringEdit* KaStringEditNazev = nullptr;
    TKaStringEdit* KaStringEditJKSO = nullptr;
    TKaMemo* KaMemo1 = nullptr;
    TKaPageControl* Pages = nullptr;
    TKaLabel* QuantityLabels[6] = {};
    TKaDoubleEdit* Quantities[6] = {};
    TKaLabel* Units[6] = {};
    TKaDoubleEdit* UnitPrices[6] = {};
    TKaLabel* UnitPriceTexts[6] = {};
    TKaDoubleEdit* KaDoubleEditCenovyIndex = nullptr;
    TKaDoubleEdit* KaDoubleEditIndexPlochy = nullptr;
    TKaDoubleEdit* KaDoubleEditVRN = nullptr;
    TKaDoubleEdit* KaDoubleEditVAHA = nullptr;
    TKaDoubleEdit* KaDoubleEditU_CENA = nullptr;
    TKaLabel* UCenaText = nullptr;

    void Open(int mode, TKaList* target, int preselect);
    // A tree node was chosen.
    void KaTreeViewObjektyChange(TTreeNode* node);
    void KaSelection1ChangeData();
    void ShowQuantities();
    void RecalcAdjustedPrice();
    void ShowStatus();
    AnsiString StatusText(int panel) const;

protected:
    const char* CatalogueText() const override { return "URS Praha"; }
    bool WholePrices() const override { return true; }

private:
    void RebuildTree();
    double FShareSum = 100;
    double FTotal = 0;
    // The node whose record the fields show last (none: the record handed over).
    TTreeNode* FShownNode = nullptr;
};
// The open ÚRS browser.
extern TFURS* WURS;

// The command "Databáze dat THU ÚRS Praha": nothing without a catalogue; the
// open window comes forward; otherwise a new window (mode 0) on the first
// record of the last database.
void ShowUrsBrowser();
