// What the two catalogue browsers share: the grid of the 59 construction
// parts with their shares and prices (whose cells the valuer may edit),
// adding the shown record to the caller's list, and the reuse of the window.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kadefs.h"

#include "Kalix/controls/KaForm.h"

#include <functional>

class TKaDoubleEdit;
class TKaGrid;
class TKaIntEdit;
class TKaLabel;
class TKaList;
class TKaPageControl;
class TKaSelection;
class TKaStringEdit;
class TKaTreeView;
class TKaButton;
class TStatusBar;
class TTabSheet;
class TWinControl;
class TTreeNode;
class TTreeNodes;

// The first node, in tree order, whose data is the value; none.
TTreeNode* FindNodeWithData(TTreeNodes* nodes, std::uint32_t value);

class TThuBrowser : public TKaForm {
public:
    explicit TThuBrowser(TComponent* AOwner);
    // Leaves the popup windows and frees the record it was handed.
    ~TThuBrowser() override;

    // "Objemové podíly": the vector grid of OP.i and PC.i, one row a
    // construction part; the share and price cells edit their items.
    TKaGrid* KaGrid1 = nullptr;
    TKaDoubleEdit* SharePattern = nullptr;  // OP, four decimals
    TKaIntEdit* PricePattern = nullptr;     // PC, a Dword
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton2 = nullptr;
    TStatusBar* StatusBar = nullptr;

    int Mode() const { return FMode; }
    TKaList* TargetList() const { return FTarget; }
    // "Přidat nemovitost do seznamu porovnatelných nemovitostí".
    void KaButton1Click();
    // "Uzavřít databázi".
    void KaButton2Click();
    // Re-reads the shares grid from the record.
    void KaGrid1GetData();
    // The texts of the grid's cells, as the grid shows them.
    void FillShares();

protected:
    void MakeCommon(int width, int height, int panelWidth);
    // The parts both windows lay out alike.
    TKaLabel* Label(TWinControl* parent, const char* caption, int x, int y, int w);
    TKaDoubleEdit* Number(TWinControl* parent, const char* ref, int x, int y, int w, int decimals);
    TKaTreeView* MakeTree(int height, std::function<void(TTreeNode*)> change);
    // "Databáze:" bound to ROCNIK; change runs when the user picks another.
    TKaSelection* MakeDatabaseChoice(int width, std::function<void()> change);
    TKaStringEdit* MakeTextField(const char* caption, const char* ref, int y, int width);
    TTabSheet* MakePage(TKaPageControl* pages, const char* caption);
    // The shares grid on the page, with its headings and hidden patterns.
    TKaGrid* MakeSharesGrid(TWinControl* parent);
    // The end of the constructor: the database choice gets its table (none:
    // no catalogue) and the fields read the record.
    void FinishCreation(TKaSelection* choice, std::vector<SelItem> choices);
    // The tree shows the table (none: empty).
    void FillTree(TKaTreeView* tree, std::vector<SelItem> table);
    std::vector<SelItem> FTree;
    std::vector<SelItem> FChoices;
    // The question after adding ("URS Praha" / "RTS Brno").
    virtual const char* CatalogueText() const = 0;
    // Part prices as whole numbers (ÚRS) or with two decimals (RTS).
    virtual bool WholePrices() const = 0;

    int FMode = 0;
    TKaList* FTarget = nullptr;
    bool FLoading = true;
};
