// Page 7 of the bank estimate, "Pozemky, příslušenství": the valued parcels
// with their unit prices for the current and the future state, the
// connection to utility networks, the building-law status of land for
// construction and the other structures (accessories) that influence the
// usual price, with their replacement value and wear.
#pragma once

#include <vector>

#include "Kalix/controls/KaForm.h"

class TKaCheckBox;
class TKaLabel;
class TKaPanel;
class TKaReview;
class TKaSheet;
class TKaDataObject;
class TControl;
struct SelItem;

class TFQZOceneniPozemku : public TKaFrame, public TKaComputedFigures {
public:
    explicit TFQZOceneniPozemku(TComponent* AOwner);

    TKaPanel* PozemkyPanel = nullptr;  // land name and description
    TKaPanel* KaPanel1 = nullptr;      // land list
    TKaSheet* KaSheet2 = nullptr;
    TKaPanel* KaPanel2 = nullptr;      // total area
    TKaPanel* KaPanel3 = nullptr;      // utility networks
    TKaPanel* KaPanel4 = nullptr;      // building-law status
    TKaPanel* KaPanel12 = nullptr;     // accessories, simple form
    TKaSheet* KaSheet1 = nullptr;
    TKaPanel* KaPanel7 = nullptr;      // accessories with values
    TKaSheet* KaSheet3 = nullptr;
    TKaLabel* KaLabelFuture = nullptr; // "budoucí stav"
    TKaLabel* KaLabelBJC = nullptr;    // the note on "BJC"

    // Page 7's parameters: p1 3 for flats and non-residential spaces, 4 for
    // land, 5 for other buildings; p2 not 0 with a future state.
    void UpdateFrame(int P1, int P2) override;
    // The land rows, the structures and the totals as the estimate computed
    // them after an edit.
    void ShowComputed() override;

    // The accessory sheets (both).
    void KaSheet1SelectionSetParams(TObject* Sender, int Row, int Col, const AnsiString& ColName, SelItem*& Table);
    void KaSheet1EditControlEnable(TObject* Sender, int Row, int Col, const AnsiString& ColName, int& Enabled);
    void KaSheet1CanInsertLine(TObject* Sender, int Position, bool& Can);
    void KaSheet1CanDeleteLine(TObject* Sender, int Row, bool& Can);
    // The land list.
    void KaSheet2EditControlEnable(TObject* Sender, int Row, int Col, const AnsiString& ColName, int& Enabled);
    void KaSheet2ColumnShow(TObject* Sender, int Col, const AnsiString& ColName, bool& Visible);
    // The accessories with values.
    void KaSheet3DataChanged(TObject* Sender, int Row, int Col, const AnsiString& ColName);
    void KaSheet3ButtonClick(TObject* Sender, int Row, int Col, const AnsiString& ColName);

    // The panels from the top as laid out, hidden ones left out.
    std::vector<TKaPanel*> ShownPanels() const;
    bool FutureState() const { return FFuture; }
    std::vector<TKaCheckBox*> FutureBoxes;
    TKaReview* Review();
    void SetReview(TKaReview* review) { FReview = review; }

private:
    void Layout();
    TKaDataObject* Accessory(TKaSheet* sheet, int row) const;
    TKaReview* FReview = nullptr;
    bool FFuture = false;
    std::vector<TKaPanel*> FOrder;
    std::vector<TControl*> FFutureControls;
};

// The page factory of page 7.
TFrame* CreateQZOceneniPozemkuPage(TComponent* Owner, TWinControl* Parent);
