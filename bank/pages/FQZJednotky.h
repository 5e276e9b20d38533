// Pages 10 "Přehled jednotek" and 19 (future state) of the bank estimate:
// the units of a multi-unit property with their usual prices, each line
// opening the unit dialog, and the total of each state.
#pragma once

#include <functional>

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaCheckBox;
class TKaDoubleEdit;
class TKaLabel;
class TKaPanel;
class TKaSheet;
class TFQZJednotkyItem;

class TFQZJednotky : public TKaFrame, public TKaComputedFigures {
public:
    explicit TFQZJednotky(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;  // heading "Seznam "jednotek""
    TKaPanel* SSPanel = nullptr;
    TKaSheet* KaSheet1 = nullptr;  // "Jednotky"
    TKaPanel* BSPanel = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;  // "Jednotky manuálně"
    TKaButton* KaButton1 = nullptr;      // "Převzít přehled jednotek ze současného stavu"
    TKaSheet* KaSheet2 = nullptr;        // "Jednotky B"
    TKaPanel* SSPanelCena = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;  // "Cena celkem stávající"
    TKaPanel* BSPanelCena = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;  // "Cena celkem budoucí"

    // Parameter 1: the property-type code (102 and 117 are sets of units).
    void UpdateFrame(int A, int B) override;
    void SheetButtonClick(TKaSheet* Sheet, int Row);
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaButton1Click(TObject* Sender);
    // Both totals and the units as the estimate computed them after an edit.
    void ShowComputed() override;
    // Lays the visible panels out from the top.
    void Stack();

    // Shows the unit dialog (modally by default; tests replace it).
    static std::function<int(TFQZJednotkyItem*)>& RunDialog();
};

// The page factories of pages 10 and 19.
TFrame* CreateQZJednotkyPage(TComponent* Owner, TWinControl* Parent);
TFrame* CreateQZJednotkyFuturePage(TComponent* Owner, TWinControl* Parent);
// Fills the bank review type's slots of pages 10 and 19.
void InstallQZJednotkyPages();
