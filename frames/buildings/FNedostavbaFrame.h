// The unfinished-construction sub-frame ("Nedostavba"): a check box and the
// list of constructions with their share and completion.
#pragma once

#include "Kalix/controls/KaForm.h"
#include "Kalix/lists/KaCellEnable.h"

class TKaPanel;
class TKaCheckBox;
class TKaGrid;
class TKaStringEdit;
class TKaDoubleEdit;

class TFNedostavbaFrame : public TKaFrame {
public:
    explicit TFNedostavbaFrame(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaGrid* KaGrid1 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;

    // Stores the mode; 0 hides the sub-frame.
    void UpdateFrame(int Mode, int) override;
    int Mode() const { return FMode; }
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaGrid1GetData(TObject* Sender, bool& Custom);
    void KaGrid1EnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);

private:
    int FMode = 0;
};
