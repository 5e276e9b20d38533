// What the two catalogue browsers share: the list of the 59 construction
// parts with their shares and prices, adding the shown record to the
// caller's list, and the reuse of the window.
#pragma once

#include <cstdint>

#include "Kalix/controls/KaForm.h"

class TKaList;
class TListView;
class TKaButton;
class TStatusBar;
class TTreeNode;
class TTreeNodes;

// The first node, in tree order, whose data is the value; none.
TTreeNode* FindNodeWithData(TTreeNodes* nodes, std::uint32_t value);

class TThuBrowser : public TKaForm {
public:
    explicit TThuBrowser(TComponent* AOwner);

    TListView* KaGrid1 = nullptr;  // "Objemové podíly"
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton2 = nullptr;
    TStatusBar* StatusBar = nullptr;

    int Mode() const { return FMode; }
    TKaList* TargetList() const { return FTarget; }
    // "Přidat nemovitost do seznamu porovnatelných nemovitostí".
    void KaButton1Click();
    // "Uzavřít databázi".
    void KaButton2Click();
    // Re-reads the shares list from the record.
    void KaGrid1GetData();

protected:
    void MakeCommon(int width, int height, int panelWidth);
    // The question after adding ("URS Praha" / "RTS Brno").
    virtual const char* CatalogueText() const = 0;
    // Part prices as whole numbers (ÚRS) or with two decimals (RTS).
    virtual bool WholePrices() const = 0;

    int FMode = 0;
    TKaList* FTarget = nullptr;
    bool FLoading = true;
};
