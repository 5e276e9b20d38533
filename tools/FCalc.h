// The calculator "Kalkulačka": a keypad calculator over a text expression
// and, in its builder's mode ("Stavařská"), volumes of solids and roofs from
// their dimensions, listed with their expressions, summed and transferred
// into the data field the calculator was opened from.
#pragma once

#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "platform/vcl/ComponentLink.h"

class TImage;
class TKaButton;
class TKaLabel;
class TKaStringEdit;
class TListView;
class TMenuItem;
class TPanel;
class TWinControl;

// One row of the solid table: a heading (no picture) or a solid with up to
// six variant parameter lists.
struct TSolidRow {
    const char* Name;
    const char* Picture;
    std::vector<const char*> Variants;
};
const std::vector<TSolidRow>& SolidTable();

// The volume of the solid of a table row for a variant (1-based) from the
// parameters in the order of the variant's list, with the expression text
// that gives it. False (value 0, empty text) for a variant the solid does
// not have or dimensions it cannot take (a division by zero).
bool SolidVolumeFunction(int row, int variant, const double* p, double& value, std::string& text);

class TFCalc : public TKaForm {
public:
    explicit TFCalc(TComponent* AOwner);
    ~TFCalc() override;

    // Menu.
    TMenuItem* Zobrazit = nullptr;
    TMenuItem* Stavarska = nullptr;
    TMenuItem* Standardni = nullptr;
    TMenuItem* PrenestVysledek = nullptr;
    TMenuItem* Konec = nullptr;
    // Keypad group.
    TPanel* GKeypad = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaStringEdit* LError = nullptr;
    TKaStringEdit* LMemory = nullptr;
    TKaButton* BDown = nullptr;
    // Builder's groups.
    TPanel* Group1 = nullptr;
    TPanel* Group2 = nullptr;
    TPanel* Group3 = nullptr;
    TImage* Picture = nullptr;
    TKaLabel* ParamLabels[10] = {};
    TKaStringEdit* ParamEdits[10] = {};
    TKaButton* BPridat = nullptr;
    TKaButton* Switches[6] = {};
    TListView* Vyrazy = nullptr;
    TKaLabel* LSoucet = nullptr;
    TKaButton* BPrenes = nullptr;
    std::vector<TKaButton*> SolidButtons;

    // The key of a keypad text ("7", "+", "=", "Smaž" ...); none when there is
    // no such key.
    TKaButton* Key(const char* text) const;
    // Presses the key as the user does.
    void Press(const char* text);

    // The expression held and the line shown.
    const std::string& Expression() const { return FExpression; }
    AnsiString Line() const;
    AnsiString ErrorText() const;
    AnsiString MemoryText() const;
    bool ResultFlag() const { return FResult; }
    double Memory() const { return FMemory; }
    double Sum() const { return FSum; }
    bool Builder() const { return FBuilder; }
    int Variant() const { return FVariant; }
    int ChosenSolid() const { return FSolid; }

    // The control the transfer writes to (none: the transfer stops).
    void SetTarget(TWinControl* target) { FTarget = target; }
    TWinControl* Target() const { return FTarget; }

    void SetMode(bool builder);
    void ChooseSolid(int row);
    void BSwitchClick(int slot);
    void BPridatClick();
    // False when nothing was transferred (the calculator stays open).
    bool BPrenesClick();
    void BKeyDown(Word& key, TShiftState shift);

private:
    void BuildKeypad();
    void BuildSolidButtons();
    void BuildGroups();
    void HideParameters();
    void ShowParameters(const char* list);
    void AppendToExpression(const char* text, bool startsAnew);
    void ShowExpression(const std::string& line);
    // Evaluates the expression: false when invalid or empty (empty sets
    // empty).
    bool EvaluateExpression(double& value, bool& empty) const;
    void Equals();
    void Memory(bool add);
    void Clear();
    void Back();
    void Layout();

    std::string FExpression;
    bool FResult = false;
    double FMemory = 0;
    double FSum = 0;
    bool FBuilder = false;
    int FSolid = -1;
    int FVariant = 0;
    std::vector<std::string> FLines;  // expression texts of the list
    // The field the transfer writes to; none once it went with its window.
    TComponentPtr<TWinControl> FTarget;
    std::vector<std::pair<std::string, TKaButton*>> FKeys;
};
extern TFCalc* FCalc;
// The calculator to reuse; cleared when it is destroyed.
extern TFCalc* WCalc;

// The command "Kalkulačka": creates the calculator once, takes the main
// window's last data-bound control as its target and shows it.
TFCalc* ShowCalculator();

// The number in the general format with 8 significant digits and the
// decimal separator of the user's number format.
std::string CalcGeneral(double value);
