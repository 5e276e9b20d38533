// "Databáze dat THU - RTS Brno": the browser of the RTS catalogue.
#pragma once

#include <vector>

#include "Kalix/core/Kadefs.h"
#include "tools/ThuBrowser.h"

class TKaDoubleEdit;
class TKaGroupBox;
class TKaLabel;
class TKaPageControl;
class TKaRadioButton;
class TKaSelection;
class TKaStringEdit;
class TKaTreeView;
class TTreeNode;

// A modeless browser when opened by ShowRtsBrowser; the base class supplies the common controls,
// and this class adds the characteristic choice and the price page.
class TFRTS : public TThuBrowser {
public:
    explicit TFRTS(TComponent* AOwner);
    ~TFRTS() override;

    TKaTreeView* KaTV = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TKaGroupBox* KaGroupBox1 = nullptr;
    // Buttons 0 to 8 take their captions from the record, 9 is the fixed "Neuvedeno"; the index is
    // the value number.
    TKaRadioButton* Radio[10] = {};
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaStringEdit* KaStringEdit2 = nullptr;
    TKaPageControl* Pages = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit3 = nullptr;
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;
    TKaDoubleEdit* KaDoubleEdit6 = nullptr;
    // Unit texts behind the unit price and the adjusted price.
    TKaLabel* PriceTexts[2] = {};

    // Mode 1 shows KaButton1, mode 2 locks the tree and the database choice.
    void Open(int mode, TKaList* target);
    void KaTVChange(TTreeNode* node);
    void KaSelection1ChangeData();
    // A characteristic was chosen (KMCH holds it).
    void KaGroupBox1ChangeData();

protected:
    const char* CatalogueText() const override { return "RTS Brno"; }
    bool WholePrices() const override { return false; }

private:
    void RebuildTree();
    void ShowRecord();
};
// Null while no browser is open.
extern TFRTS* WRTS;

void ShowRtsBrowser();
