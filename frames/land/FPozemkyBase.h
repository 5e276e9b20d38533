// What the six land frames share: the eight tabs, the classification rows
// with their buttons, the land grids read as sentences (label and value
// cells, one row per plot and an empty row for a new one), the rows of
// statutory adjustments bound to the method's input, the Kp, Kp correction
// and ownership-share sub-frames and the description tab. The frames compute
// no price: the land calculation prices what they store.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/lists/KaCellEnable.h"
#include "shell/ObjectValuation.h"

class TKaPageControl;
class TTabSheet;
class TKaScrollBox;
class TKaPanel;
class TKaLabel;
class TKaWinControl;
class TKaButton;
class TKaGrid;
class TKaIntEdit;
class TKaCheckBox;
class TKaGroupBox;
class TKaMemo;
class TKaSelection;
class TKaDataObject;
class TKaList;
class TFKPFrame;
class TFKorekceKPFrame;
class TFVPodilFrame;
class TFTextEditorFrame;

namespace landframe {

// What a grid column shows.
enum class Col {
    Label,        // a fixed text
    Type,         // "Typ" by the grid's choice table
    Name,         // "Jmeno"
    Parcel,       // "Parcela"
    Area,         // "Rozloha"
    Price,        // "Jedn cena"
    Bpej,         // "Kod BPEJ"
    Slt,          // "Kod SLT"
    Zastavenost,  // "Zastavenost"
    Min,          // "Min" as "1" or "0"
    Srazka,       // "Srazka", whole percent, 255 none
};

struct Column {
    Col kind;
    const char* text;  // the label, or the caption of a check box
    int width;
};

// The twelve columns of the typed grids.
std::vector<Column> TypedColumns();
// The agricultural and the forest grid.
std::vector<Column> ZemColumns();
std::vector<Column> LesColumns();

// A classification row of the first tab: its text (lines joined by "\n"),
// the button's name and caption and the tab it opens (1 to 6: building land
// I, II, other building land, agricultural, forest, other land).
struct ClassRow {
    const char* text;
    const char* button;
    const char* caption;
    int target;
};

// A row of adjustments: an integer edit on a Byte element with its sign,
// maximum and text; a check box ('c'); a heading ('h').
struct AdjRow {
    const char* ref;
    char sign;  // '-', '+', 'c', 'h'
    int max;
    const char* text;
    const char* panel = nullptr;  // the name of the row's panel, when it has one
};

// Everything a member builds from: the titles over the grids, the columns
// of the grids that add some, the adjustment rows of the four tabs.
struct Layout {
    bool kp = false;
    bool correction = false;
    std::vector<ClassRow> classRows;
    const char* stav1Title = "Stavební pozemky 1";
    const char* stav2Title = "Stavební pozemky 2";
    const char* zemTitle = nullptr;
    const char* lesTitle = nullptr;
    const char* vodniTitle = nullptr;
    std::vector<Column> stav1Columns, stav2Columns, stav3Columns, jineColumns;
    // The municipality classes of "Stav1 srazky B" before the rows.
    bool stav1Classes = false;
    std::vector<AdjRow> stav1Rows, stav2Rows, zemRows, lesRows;
    bool contextHandler = true;
    const char* topFirst = "KaCheckBox1";
};

// The common part of the frames of 540/2002 to 640/2004.
Layout LandLayout5();

}  // namespace landframe

class TFPozemkyFrameBase : public TKaMainFrame, public TCalculatedFiguresFrame {
public:
    explicit TFPozemkyFrameBase(TComponent* AOwner);

    TKaPageControl* KaPageControl1 = nullptr;
    // TabSheet[0] is TabSheet1 ("&Zatřídění") ... TabSheet[7] ("&Popis").
    TTabSheet* TabSheet[8] = {};
    TKaScrollBox* ScrollBox[7] = {};
    TFKPFrame* FKPFrame1 = nullptr;
    TFKorekceKPFrame* FKorekceKPFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    TKaGrid* KaGrid1 = nullptr;   // "Zem"
    TKaGrid* KaGrid2 = nullptr;   // "Stav1"
    TKaGrid* KaGrid3 = nullptr;   // "Stav3"
    TKaGrid* KaGrid4 = nullptr;   // "Stav2"
    TKaGrid* KaGrid5 = nullptr;   // "Jine"
    TKaGrid* KaGrid6 = nullptr;   // "Vodni"
    TKaGrid* KaGrid15 = nullptr;  // "Les"

    // The decree of the review the frame sits in (16 outside one).
    unsigned char Decree() const;
    // The grid's list in the frame's input; none without one.
    TKaList* GridList(TKaGrid* grid) const;
    // The element of the grid row; none for the empty row or outside.
    TKaDataObject* GridElement(TKaGrid* grid, int row) const;
    // The adjustment edit, check box or panel bound to the item path.
    TKaIntEdit* AdjustmentEdit(const char* ref) const;
    TKaCheckBox* AdjustmentCheck(const char* ref) const;
    // The choice table of the grid's "Typ" column (none: no kinds).
    virtual const SelItem* TypeTable(TKaGrid* grid) const = 0;
    // The text a description editor reports; 0 when no handler is bound.
    virtual unsigned short DescriptionContext() const { return 0; }

    // The handlers the grids and buttons are bound to: the classification
    // buttons open their tab and focus its grid.
    void ShowTab(int target);
    void Stav1Click(TObject*) { ShowTab(1); }
    void Stav2Click(TObject*) { ShowTab(2); }
    void Stav3Click(TObject*) { ShowTab(3); }
    void ZemClick(TObject*) { ShowTab(4); }
    void LesClick(TObject*) { ShowTab(5); }
    void OstatniClick(TObject*) { ShowTab(6); }
    void GridGetData(TKaGrid* grid, bool& Custom);
    void GridEnableCell(TKaGrid* grid, int Col, int Row, eEnableCell& Enabled);
    void GridDataChanged(TKaGrid* grid, int Col, int Row);
    // Fills one row's cells (the element's or the empty row's).
    void FillRow(TKaGrid* grid, int row);

    // The unit price a row's price cell shows: on a row whose price the
    // land calculation writes (the cell is not typed into), the price the
    // calculation uses, taken from the calculated copy of the input; on
    // other rows, and while there is no copy, the stored price. The
    // calculated figures are taken when the grids first show their rows and
    // again after a row changes.
    double ShownPrice(TKaGrid* grid, int row) const;
    // The window's method valued (F9): the calculated copy of the input is
    // kept and the grids show its prices.
    void ShowCalculatedFigures(const TKaDataObject* input, std::shared_ptr<TKaDataObject> calculated) override;

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;

    // Rules of a member: the answer of a cell on an element row (element
    // set) or the empty row; the common rule when it answers false.
    virtual bool MemberCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const
    {
        (void)grid, (void)col, (void)element, (void)enabled;
        return false;
    }

    // Building blocks, stacked top to bottom on the tab (0 to 6).
    TKaPanel* AddPanel(int tab, const char* name, int height);
    TKaWinControl* AddTitle(int tab, const char* text);
    void AddSubFrames(bool kp, bool correction);
    void AddClassRows(const std::vector<landframe::ClassRow>& rows);
    TKaGrid* AddGrid(int tab, const char* name, const char* list, const std::vector<landframe::Column>& columns,
                     bool firstManual = false);
    void AddAdjustments(int tab, const std::vector<landframe::AdjRow>& rows);
    TKaGroupBox* AddRadioGroup(int tab, const char* name, const char* ref, const char* caption,
                               const char* const texts[4]);
    // The memo of the outskirts deduction with its edit ("Stav1 srazky.#19").
    TKaMemo* AddMemoAdjustment(int tab, const char* name, const char* ref, int max, const char* const* lines,
                               int count);
    void AddDescription(bool contextHandler);
    // Builds the eight tabs; the hooks add what a member puts between.
    void Build(const landframe::Layout& layout);
    virtual void AddFirstTabExtras() {}
    // "Poloha pozemku:" on "Near pozemek" (frames of 540/2002 to 640/2004).
    TKaSelection* AddPositionChoice();
    // The cell rules of those frames: built-up area and coverage on kind 1
    // of the building land grids, the price-map price, the other-land
    // deduction on the kinds of § 31 odst. 4 (on every kind from 452/2003).
    bool LaterCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const;
    virtual void AddStav1Prefix() {}
    void SetTopControls(const char* const names[9]);

private:
    TKaGrid* AllGrids(int i) const;
    TKaPanel* AdjustmentRow(int tab, const landframe::AdjRow& row, int index);
    int FRowCount = 0;
    std::vector<std::pair<TKaGrid*, std::vector<landframe::Column>>> FGridColumns;
    const std::vector<landframe::Column>* ColumnsOf(TKaGrid* grid) const;
    // The cell whose number the editor shows in full while it edits it.
    TKaGrid* FPlainGrid = nullptr;
    int FPlainCol = -1, FPlainRow = -1;
    void RestorePlainCell();
};
