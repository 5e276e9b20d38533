// The floor areas of a flat: the flat's rooms, its balconies and its
// terraces (with cellars from 452/2003 on), each a list of named area
// formulas. Works on the owner's own data object (no Hint).
#pragma once

#include "Kalix/controls/KaForm.h"
#include "Kalix/lists/KaCellEnable.h"

class TKaPanel;
class TKaLabel;
class TKaGrid;
class TKaStringEdit;
class TKaExpEdit;

class TFBytPodlaziFrame : public TKaFrame {
public:
    explicit TFBytPodlaziFrame(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaPanel* KaPanel3 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaLabel* KaLabel2 = nullptr;
    TKaLabel* KaLabel3 = nullptr;
    TKaGrid* KaGrid1 = nullptr;
    TKaGrid* KaGrid2 = nullptr;
    TKaGrid* KaGrid3 = nullptr;

    // Mode is the decree index; the second argument is not used.
    void UpdateFrame(int Decree, int) override;
    void KaGridGetData(TObject* Sender, bool& Custom);
    void KaGridEnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    // The panels end below their lists and the frame below the panels.
    void FitPanels();
};
