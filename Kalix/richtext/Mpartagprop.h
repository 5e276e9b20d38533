// TFParTagProp: asks for the name of a new paragraph tag.
#pragma once

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"

class TFParTagProp : public TKaForm {
public:
    explicit TFParTagProp(TComponent* AOwner);

    TKaLabel* KaLabel1 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaButton* KaButton1 = nullptr;   // "OK"
    TKaButton* KaButton2 = nullptr;   // "Zrušit"
    // The caller's name string, set before the form is shown.
    AnsiString* Name = nullptr;

    // Shows the form modally with the caption; true (and the name) on OK.
    static bool Execute(const AnsiString& Caption, AnsiString& Name);

protected:
    void DoShow() override;
};
