// The options window "Nastavení": nine pages, each a frame bound to one
// option group of a working copy of the program options. "Ok" copies the
// working copy into the live options, "Zrušit" drops it, any other close
// asks. Nothing is written to disk here: the options are saved at shut-down.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "shell/Ending.h"

class TKaButton;
class TKaPageControl;
class TKaDataClassObject;
class TPanel;
class TTabSheet;
class TKaFrame;
class TFAdresareOptionsFrame;
class TFProgramOptionsFrame;
class TFUserOptionsFrame;
class TFTiskOptionsFrame;
class TFColorOptionsFrame;
class TFVypocetOptionsFrame;
class TFQZOptionFrame;
class TFKomunikaceOptionsFrame;

class TFOptions : public TKaForm {
public:
    // Takes the working copy (owned from now on) handed over as the pending
    // data object.
    explicit TFOptions(TComponent* AOwner);
    ~TFOptions() override;

    TKaPageControl* PageControl1 = nullptr;
    TPanel* BottomPanel = nullptr;
    TKaButton* OkButton = nullptr;
    TKaButton* CancelButton = nullptr;
    TKaButton* ResetPageButton = nullptr;
    TKaButton* ResetAllButton = nullptr;
    // The tabs in order (1 "Adresáře" .. 9 "Komunikace").
    std::array<TTabSheet*, 9> Sheets{};
    TFAdresareOptionsFrame* AdresarePage = nullptr;
    TFProgramOptionsFrame* ProgramPage = nullptr;
    TKaFrame* StrankaPage = nullptr;
    TFUserOptionsFrame* UserPage = nullptr;
    TFTiskOptionsFrame* TiskPage = nullptr;
    TFColorOptionsFrame* ColorPage = nullptr;
    TFVypocetOptionsFrame* VypocetPage = nullptr;
    TFQZOptionFrame* QZPage = nullptr;
    TFKomunikaceOptionsFrame* KomunikacePage = nullptr;

    TKaDataObject* WorkingCopy() const;
    // Copies the working copy into the live options; the auto-save timer
    // takes the new interval.
    void Apply();
    void OkButtonClick(TObject* Sender);
    void CancelButtonClick(TObject* Sender);
    void ResetPageButtonClick(TObject* Sender);
    void ResetAllButtonClick(TObject* Sender);
    bool CloseQuery() override;
    // Whether the working copy differs from what it held when the window
    // opened (or a field still holds a value being typed).
    bool Changed();

protected:
    void Loaded() override;

private:
    void Refresh();
    std::unique_ptr<TKaDataObject> FCopy;
    // The working copy's stored bytes as the window opened.
    std::vector<char> FOpened;
    bool FClosingByButton = false;
    // The program ended from outside: the changes are confirmed, as the
    // answer Yes to the close question confirms them, before the options
    // are written.
    std::unique_ptr<TKeptAtEnd> FKeptAtEnd;
};

// The command "Nastavení": a new window with its own working copy of the
// live options, registered as a popup window, active and modeless.
TFOptions* ShowOptionsWindow();
