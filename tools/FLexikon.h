// "Lexikon měst a obcí": a read-only browser of the town lexicon on a
// reference date. A searchable sorted list of names, the cadastral areas of
// the chosen municipality and, for the chosen area, the municipality's
// facts; the validity period of what is shown can be stepped through, and
// the date chosen with the calendar.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"
#include "platform/lexicon/Lexikon.h"

class TKaCheckBox;
class TKaLabel;
class TLabel;
class TKaPageControl;
class TKaStringEdit;
class TKaButton;
class TKaTreeView;
class TListView;
class TMenuItem;
class TScrollBox;
class TTabSheet;

class TFLexikon : public TKaForm {
public:
    explicit TFLexikon(TComponent* AOwner);
    ~TFLexikon() override;

    // Makes the window's lexicon; tests put their own in. Empty: the
    // program's database.
    static std::function<TCOMILexikonT()> CreateServer;

    TMenuItem* SeznamKDatu = nullptr;
    TMenuItem* PrenestData = nullptr;
    TMenuItem* Konec = nullptr;
    TKaPageControl* Pages = nullptr;
    TTabSheet* Obce = nullptr;
    TTabSheet* Katastry = nullptr;
    TKaStringEdit* Hledej = nullptr;
    TListView* Seznam = nullptr;
    TKaTreeView* Strom = nullptr;
    TScrollBox* Detail = nullptr;
    TKaButton* Zpet = nullptr;     // "<<"
    TKaButton* Vpred = nullptr;    // ">>"
    TKaLabel* Od = nullptr;
    TKaLabel* Do = nullptr;
    TListView* Oblasti = nullptr;  // "Katastrální území obce"
    TKaLabel* CenaPopis = nullptr;
    TKaLabel* CenaMapaPoznamka = nullptr;
    // "poloha stav. poz.:": the position text, on lines of its own below
    // its caption, wrapped (the texts of the later decrees are long).
    TLabel* PolohaSP = nullptr;
    TKaCheckBox* Vybaveni[8] = {};

    // The reference date (0: today).
    void SetDatum(double date);
    double Datum() const { return FDatum; }
    // Selects a list entry (-1: the first) and shows its areas.
    void SelectEntry(int index);
    int CurrentEntry() const { return FCurrent; }
    // Focuses a row of the areas and refreshes the details.
    void FocusArea(int row);
    // The search: the entry found is selected.
    void Search(const AnsiString& text);
    void StepBack();
    void StepForward();
    // "Seznam k datu".
    void SeznamKDatuClick();
    // Builds the tree of the page "Katastry" (once, or again after a date).
    void BuildTree();
    // The value shown for a caption of the details ("obec:", "PSČ:" ...).
    AnsiString Field(const std::string& caption) const;
    // The texts of the period labels ("" when empty).
    AnsiString FromText() const;
    AnsiString ToText() const;

    // The caption of the average price for the server's date.
    static const char* PriceCaption(double date);
    // d.m.yyyy of a whole-day serial.
    static std::string DateText(std::uint32_t serial);

private:
    void RefreshDetails();
    void LoadAreas();
    void SetField(const std::string& caption, const AnsiString& value);
    void ComputePeriod(double date);
    std::uint32_t LatestChangeBefore(std::uint32_t date, bool inclusive) const;
    std::uint32_t EarliestChangeAfter(std::uint32_t date) const;

    TCOMILexikonT FServer;
    double FDatum = 0;
    std::vector<TStrCode> FNames;
    std::vector<TChangeDate> FDates;
    std::vector<TStrCode> FTreeTable;
    std::vector<SelItem> FTreeItems;
    int FCurrent = -1;
    std::uint32_t FFrom = 0, FTo = 0;  // 0: empty
    std::map<std::string, TKaLabel*> FFields;
};
extern TFLexikon* FLexikon;
// The window to reuse; cleared when the window is destroyed.
extern TFLexikon* WLexikon;

// The command "Lexikon měst a obcí": creates the window once (a missing
// lexicon gives the box and no window) and shows it modally.
void ShowLexikon();
