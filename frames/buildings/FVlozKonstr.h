// The dialog of an added construction: its name, its volume share and its
// price (from which the share can be computed).
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaLabel;
class TKaStringEdit;
class TKaDoubleEdit;
class TKaCheckBox;
class TKaButton;
class TKaMethod;

class TFVlozKonstr : public TKaForm {
public:
    explicit TFVlozKonstr(TComponent* AOwner);

    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton2 = nullptr;
    // The method of the object window (or multi-building item dialog) whose
    // frame adds the construction, which prices it; none when editing.
    TKaMethod* OwnerMethod = nullptr;

    void KaButton1Click(TObject* Sender);
    void KaButton2Click(TObject* Sender);
    void KaDoubleEdit1ChangeData(TObject* Sender, double Value, bool FromLoaded);
    void KaDoubleEdit2ChangeData(TObject* Sender, double Value, bool FromLoaded);
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
};
