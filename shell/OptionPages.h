// The pages of the options window: one frame per option group, bound to its
// group of the window's working copy by its Hint. Every control names its
// item in Reference and reads and writes it by itself; the few handlers
// here show, hide or fill controls.
#pragma once

#include <array>
#include <functional>

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/core/Kadefs.h"

class TKaLabel;
class TKaButton;
class TKaCheckBox;
class TKaStringEdit;
class TKaDoubleEdit;
class TKaIntEdit;
class TKaSelection;
class TKaRichText;
class TPanel;
class TWinControl;

// What every page shares: the group key and helpers placing labelled,
// bound controls.
class TOptionPageFrame : public TKaFrame {
public:
    TOptionPageFrame(TComponent* AOwner, const char* groupKey);

    TKaLabel* AddLabel(TWinControl* parent, const char* text, int x, int y, int w = 0);
    TKaCheckBox* AddCheck(TWinControl* parent, const char* item, const char* text, int x, int y, int w);
    TKaStringEdit* AddEdit(TWinControl* parent, const char* item, int x, int y, int w);
    TKaDoubleEdit* AddDouble(TWinControl* parent, const char* item, int x, int y, int w, double min, double max,
                             int decimals);
    // An integer edit of an item of the given type (its range and no-value
    // follow the type; min and max narrow it unless both are 0).
    TKaIntEdit* AddInt(TWinControl* parent, const char* item, eIntType type, int x, int y, int w, int min, int max);
    TKaSelection* AddSelect(TWinControl* parent, const char* item, SelItem* table, int x, int y, int w);
    TKaButton* AddButton(TWinControl* parent, const char* text, int x, int y, int w);
    TPanel* AddPanel(int x, int y, int w, int h);
    // A "Výběr adresáře" button for a folder item edited by the edit: a
    // confirmed folder goes into the item and the edit reads it again; a
    // cancel changes nothing.
    TKaButton* AddFolderButton(TWinControl* parent, TKaStringEdit* edit, const char* item, int x, int y);
    // Re-reads one control from the working copy.
    static void Reread(TWinControl* control);
};

class TFAdresareOptionsFrame : public TOptionPageFrame {
public:
    explicit TFAdresareOptionsFrame(TComponent* AOwner);
    TPanel* UpperPanel = nullptr;
    TPanel* LowerPanel = nullptr;
    TKaCheckBox* IsMultiSave = nullptr;
    TKaLabel* AdresarLabel = nullptr;
    TKaStringEdit* AdresarEdit = nullptr;
    TKaButton* AdresarButton = nullptr;
    std::array<TKaStringEdit*, 4> FolderEdits{};    // URS, RTS, splch, open
    std::array<TKaButton*, 4> FolderButtons{};
    std::array<TKaStringEdit*, 15> MultiSaveEdits{};
    std::array<TKaButton*, 15> MultiSaveButtons{};
    void IsMultiSaveChange(bool value);
};

class TFProgramOptionsFrame : public TOptionPageFrame {
public:
    explicit TFProgramOptionsFrame(TComponent* AOwner);
    // Read by the edit fields as soon as the options are confirmed.
    TKaCheckBox* BeginOverwrite = nullptr;
    TKaCheckBox* AutoSave = nullptr;
    TKaCheckBox* RequiredName = nullptr;
    TKaLabel* IntervalLabel = nullptr;
    TKaDoubleEdit* IntervalAS = nullptr;
    TKaCheckBox* RestoreStatus = nullptr;
    std::array<TKaCheckBox*, 3> LogChecks{};
    std::array<TKaLabel*, 3> LogLabels{};
    std::array<TKaStringEdit*, 3> LogEdits{};
};

// The page "Stránka" when no fuller page is installed: the four margins; the
// program installs the page with the header and footer texts and their field
// buttons (SetStrankaPageFactory).
class TFStrankaMarginsFrame : public TOptionPageFrame {
public:
    explicit TFStrankaMarginsFrame(TComponent* AOwner);
    std::array<TKaDoubleEdit*, 4> Margins{};
};

class TFUserOptionsFrame : public TOptionPageFrame {
public:
    explicit TFUserOptionsFrame(TComponent* AOwner);
    TKaStringEdit* Titul = nullptr;
    TKaStringEdit* Jmeno = nullptr;
    TKaStringEdit* Prijmeni = nullptr;
    TKaStringEdit* Spolecnost = nullptr;
    TKaStringEdit* OsCislo = nullptr;
    TKaStringEdit* Vypracoval = nullptr;
    TKaRichText* ZnaleckaDolozka = nullptr;  // "Znalecká doložka"
    TKaRichText* KoncesniListina = nullptr;  // "Zivnostensky list"
    void TitulChange();

private:
    TKaRichText* AddRichText(const char* heading, const char* item, const char* name, int& y);
};

class TFTiskOptionsFrame : public TOptionPageFrame {
public:
    explicit TFTiskOptionsFrame(TComponent* AOwner);
    ~TFTiskOptionsFrame() override;
    TKaSelection* Profil = nullptr;
    std::array<TKaSelection*, 5> Symbols{};
    std::array<TKaCheckBox*, 8> Recap{};
    TKaCheckBox* UseCEFont = nullptr;
    std::array<TKaLabel*, 3> KindLabels{};
    std::array<TKaSelection*, 3> Kinds{};   // "Typ rekapitulace", "First num", "Vynos kind"

private:
    std::function<void()> OnDestroyProfiles;
};

class TFColorOptionsFrame : public TOptionPageFrame {
public:
    explicit TFColorOptionsFrame(TComponent* AOwner);
    TKaCheckBox* TakeSystemColors = nullptr;
    std::array<TWinControl*, 12> Pickers{};
    void TakeSystemColorsChange(bool value, bool fromLoading);
};

class TFVypocetOptionsFrame : public TOptionPageFrame {
public:
    explicit TFVypocetOptionsFrame(TComponent* AOwner);
    std::array<TKaDoubleEdit*, 4> Rounding{};
    // Kept but not offered (hidden), each with its label.
    TKaLabel* KapitalizaceLabel = nullptr;
    TKaDoubleEdit* Kapitalizace = nullptr;
    TKaLabel* UrokMiraLabel = nullptr;
    TKaDoubleEdit* UrokMira = nullptr;
    TKaLabel* InflaceLabel = nullptr;
    TKaDoubleEdit* Inflace = nullptr;
};

class TFQZOptionFrame : public TOptionPageFrame {
public:
    explicit TFQZOptionFrame(TComponent* AOwner);
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TPanel* Panel3 = nullptr;
    TKaLabel* VerzeLabel = nullptr;
    TKaSelection* InterniOdhad = nullptr;
    TKaLabel* TechnikBankyLabel = nullptr;
    TKaSelection* TechnikIco = nullptr;
    TKaLabel* TechnikLabel = nullptr;
    TKaStringEdit* Technik = nullptr;
    TKaIntEdit* IdOdh = nullptr;
    // Runs after the page's own handler of "Interní odhad" (the options
    // window shows or hides its "Uživatel" tab here).
    std::function<void(std::int32_t value)> OnInterniOdhadChanged;
    void InterniOdhadChange(std::int32_t value);
    void ApplyGroupState();
};

class TFKomunikaceOptionsFrame : public TOptionPageFrame {
public:
    explicit TFKomunikaceOptionsFrame(TComponent* AOwner);
    TPanel* Panel1 = nullptr;   // sender
    TPanel* Panel2 = nullptr;   // "Pouzit interni e-mail"
    TPanel* Panel3 = nullptr;   // SMTP server
    TPanel* Panel4 = nullptr;   // credentials
    TKaCheckBox* InterniEmail = nullptr;
    TKaCheckBox* Manual = nullptr;
    TKaCheckBox* Auth = nullptr;
    TKaStringEdit* Heslo = nullptr;
    void Layout();
};

// A password edit: the text is never shown in the clear.
TKaStringEdit* NewPasswordEdit(TComponent* owner);

// The report output module installs the full page "Stránka" (header and
// footer texts and their field buttons); until then the margins page above
// is used.
typedef std::function<TKaFrame*(TComponent* owner)> TStrankaPageFactory;
// Answers the factory it replaces.
TStrankaPageFactory SetStrankaPageFactory(TStrankaPageFactory factory);
TKaFrame* CreateStrankaPage(TComponent* owner);

// The format dialogs module installs its colour pick button bound to an
// item of the page; until then a read-only swatch shows the colour.
typedef std::function<TWinControl*(TComponent* owner, TWinControl* parent, const char* reference)>
    TColorPickerFactory;
void SetOptionsColorPickerFactory(TColorPickerFactory factory);
