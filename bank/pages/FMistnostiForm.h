// "Výčet místností": the modal dialog around the rooms of one floor (the
// pending data object handed to it), with the sums in its status bar. It
// closes only when every row has an area type and an area.
#pragma once

#include "Kalix/controls/KaForm.h"

class TFMistnostiFrame;
class TStatusBar;
class TKaButton;
class TKaPanel;

class TFMistnostiForm : public TKaForm, public TKaComputedFields {
public:
    explicit TFMistnostiForm(TComponent* AOwner);
    ~TFMistnostiForm() override;

    TFMistnostiFrame* FMistnostiFrame1 = nullptr;
    TKaPanel* KaPanel1 = nullptr;  // the button's panel
    TKaButton* KaButton1 = nullptr;  // "Ok"
    TStatusBar* StatusBar1 = nullptr;

    // Sets the frame's mode (0, 1 or 2).
    void SetMode(int Mode);
    // Shows the two sums in the status bar.
    void UpdateStatus();
    void FormCloseQuery(TObject* Sender, bool& CanClose);

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
};
