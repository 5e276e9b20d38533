// The dialog of an added construction: its name, its volume share and its
// price (from which the share can be computed).
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaLabel;
class TKaStringEdit;
class TKaDoubleEdit;
class TKaCheckBox;
class TKaButton;
class TFObjekt;

class TFVlozKonstr : public TKaForm {
public:
    explicit TFVlozKonstr(TComponent* AOwner);

    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton2 = nullptr;
    // The object window whose method prices the construction; none when
    // editing.
    TFObjekt* OwnerWindow = nullptr;

    void KaButton1Click(TObject* Sender);
    void KaButton2Click(TObject* Sender);
    void KaDoubleEdit1ChangeData(TObject* Sender, double Value, bool FromLoaded);
    void KaDoubleEdit2ChangeData(TObject* Sender, double Value, bool FromLoaded);
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
};
