// What the three growth frames share: the tabs, the classification rows with
// their "Zobrazit" buttons, the ownership share, the grids shown as rows of
// labels and values with one empty row at the end, the choice lists of the
// kind columns, the unit labels and the minimum price that follow a change
// of kind, the forest deduction rows and the description tab. The frames
// compute no price: every edit goes into the bound data object.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/lists/KaCellEnable.h"

class TKaPageControl;
class TTabSheet;
class TKaScrollBox;
class TKaPanel;
class TKaLabel;
class TKaButton;
class TKaGrid;
class TKaWinControl;
class TKaGroupBox;
class TKaSelection;
class TKaIntEdit;
class TKaDoubleEdit;
class TKaDataObject;
class TKaList;
class TFVPodilFrame;
class TFTextEditorFrame;

// A kind choice list as a look-up answers it: a copy the caller owns, or a
// static table nobody frees.
struct GrowthChoiceList {
    std::unique_ptr<SelItem[]> Owned;
    const SelItem* Table = nullptr;
    const SelItem* Get() const { return Owned ? Owned.get() : Table; }
};

inline GrowthChoiceList OwnedChoices(std::unique_ptr<SelItem[]> list)
{
    GrowthChoiceList c;
    c.Owned = std::move(list);
    return c;
}

inline GrowthChoiceList SharedChoices(const SelItem* table)
{
    GrowthChoiceList c;
    c.Table = table;
    return c;
}

class TFPorostyBaseFrame : public TKaMainFrame {
public:
    explicit TFPorostyBaseFrame(TComponent* AOwner);

    // What a grid column shows.
    enum ColumnKind {
        ckLabel,       // a fixed text, read-only
        ckKind,        // "Typ" through the grid's choice list
        ckText,        // a string item
        ckQuantity,    // a double, 5 significant digits and the column's decimals
        ckGeneral,     // a double in general format ("Podil")
        ckWord,        // a 16-bit item as an unsigned number
        ckByte,        // a byte item; empty when it holds 255
        ckUnsigned,    // a byte item as an unsigned number ("Zastoupeni", "Bonita")
        ckButton,      // the plant picker's button; the cell stays empty
    };
    struct Column {
        ColumnKind Kind;
        const char* Text;  // the label, or the item
        int Decimals = 2;  // of ckQuantity
    };
    // How the kind cell reads its entry.
    enum KindText { ktMenu, ktGridOrMenu, ktGrid };
    // What a change of kind does to the row.
    enum GridRole {
        grOther,
        grFruit,       // unit labels by kind (55, 56 by area) and "Min cena"
        grOrchard3,    // the same; a fill shows "Množství:" and whole m² for 55 and 56
        grOrnamental,  // unit labels by kind (13 length, 14 and 15 area)
        grForest,      // the species name follows the species (newest decrees)
    };

    struct GrowthGrid {
        TKaGrid* Grid = nullptr;
        std::vector<Column> Columns;
        KindText Mode = ktMenu;
        GridRole Role = grOther;
        std::function<GrowthChoiceList()> Choices;
        int KindCol = 0;
        int QtyLabelCol = -1, QtyCol = -1, UnitCol = -1;
        int MinCenaCol = -1;
        TKaSelection* KindPattern = nullptr;
        // The kind each row showed when it was last written: a store of the
        // kind column that leaves the kind as it was changes nothing.
        mutable std::vector<int> Kinds;
    };

    TKaPageControl* KaPageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TKaPanel* KaMainPanel = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TTabSheet* TabSheet4 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

    // The decree index the frame was last set up for (16 outside a review).
    unsigned char Decree() const { return FDecree; }

    // The grid description of a grid of the frame; none for another control.
    const GrowthGrid* FindGrid(const TObject* grid) const;

    // Grid events, shared by every grid of the frame; a sender that is not
    // one of the frame's grids is ignored.
    void GridGetData(TObject* Sender, bool& Custom);
    void GridEnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    void GridDataChanged(TObject* Sender, int Col, int Row);
    // The choice list of a "Typ" editor (sender); a sender that is not a
    // choice field gets nothing.
    void KindSetParams(TObject* Sender, const GrowthGrid& g);
    // The text-store context of the description editor: the growths context.
    void FTextEditorFrame1KaRichText1GetContext(TObject* Sender, unsigned short& Context);
    static constexpr unsigned short DescriptionContext = 19;

    // The unit texts of a fruit kind and of an ornamental kind.
    static void FruitUnits(unsigned kind, const char*& label, const char*& unit);
    static void OrnamentalUnits(unsigned kind, const char*& label, const char*& unit);

    // Column sets the frames share. Fruit: kind, description, quantity,
    // age, deduction, then the tail ("Min cena" in Kč or "Prirazka" in %).
    static std::vector<Column> FruitColumns(bool minimumPrice);
    // Ornamental plantings and vineyards: kind to deduction (ten columns).
    static std::vector<Column> PlantColumns(const char* deductionLabel = "Srážka:");
    // Forest stands ("Zastoupeni") and small forest stands ("Podil").
    static std::vector<Column> ForestColumns(bool small);

    // The pattern control of the grid's column that edits the item; none
    // when no column does.
    TKaWinControl* Pattern(const GrowthGrid& g, const char* item) const;

    // The row's element of the grid's list; none for a row the list lacks.
    TKaDataObject* RowOf(const GrowthGrid& g, int row) const;
    // Writes every row of the grid from the data again.
    void RefreshRows(const GrowthGrid& g);
    // The text of the kind in the grid's choice list.
    static AnsiString KindCellText(const SelItem* list, unsigned key, KindText mode);

protected:
    // Building blocks of the frames' constructors.
    TTabSheet* AddTab(const char* name, const char* caption);
    // The scroll box of a tab made by AddTab.
    TKaScrollBox* Box(TTabSheet* tab) const;
    // A block of the tab: placed under the tab's visible blocks in the order
    // they were added (Restack after a block is shown, hidden or resized).
    void AddBlock(TTabSheet* tab, TControl* block);
    TKaLabel* AddTitle(TTabSheet* tab, const char* name, const char* text);
    TKaPanel* AddPanel(TTabSheet* tab, const char* name, int height);
    // A grid over the list with its pattern controls; the kind pattern is
    // named kindName.
    GrowthGrid& AddGrid(TTabSheet* tab, TWinControl* parent, const char* name, const char* list,
                        std::vector<Column> columns, const char* kindName, KindText mode, GridRole role,
                        std::function<GrowthChoiceList()> choices);
    // The classification row: the text and a "Zobrazit" button that opens
    // the tab and puts the focus into the first grid that can take it.
    TKaButton* AddClassRow(const char* buttonName, const char* text, TTabSheet* tab, std::vector<TKaGrid*> grids,
                           TKaLabel** label = nullptr);
    void AddPodilFrame();
    // A deduction row: text, sign, edit bound to the path, "%". max 0: no
    // range (double edits).
    TKaIntEdit* AddByteRow(TKaPanel* panel, int& y, const char* name, const char* path, int max, const char* sign,
                           const char* text);
    TKaDoubleEdit* AddDoubleRow(TKaPanel* panel, int& y, const char* name, const char* path, double max,
                                const char* text);
    TKaLabel* AddHeading(TKaPanel* panel, int& y, const char* text);
    // The first forest deduction panel (elements 0 to 21).
    TKaPanel* AddForestDeductions(TTabSheet* tab, const char* name, int extraHeight = 0);
    // The ornamental deduction guidance ("Úprava cen okrasných rostlin:").
    TKaPanel* AddOrnamentalGuidance(TTabSheet* tab, const char* name);
    // The radio group on "Druh okr" in a panel of its own; each button
    // stores its value (not its position).
    struct PlantingKind {
        int Value;
        const char* Text;
    };
    TKaPanel* AddPlantingKinds(TTabSheet* tab, const char* panelName, const char* groupName,
                               std::vector<PlantingKind> kinds, TKaGroupBox** group);
    // The forest panels of the decrees from 173/2000: deductions 0 to 24
    // and the position deductions with their limits.
    void AddNewerForestPanels(TTabSheet* tab, TKaPanel*& deductions, TKaPanel*& position);
    // The description tab with the text editor over the object's description.
    void AddDescriptionTab();
    void Restack(TTabSheet* tab);
    void RestackAll();

    // The decree index of the review that holds the frame.
    unsigned char FindDecree();
    void CreateWindowHandle(const TCreateParams& Params) override;

    unsigned char FDecree = 16;
    int FClassTop = 0;
    std::vector<std::unique_ptr<GrowthGrid>> FGrids;

private:
    struct TabBlocks {
        TTabSheet* Tab;
        TKaScrollBox* Box;
        std::vector<TControl*> Blocks;
    };
    std::vector<TabBlocks> FTabs;
    // fill: the labels of a fill (the extensive orchard's own ones).
    void WriteRow(const GrowthGrid& g, const SelItem* list, int row, TKaDataObject* data, bool fill);
    void RowUnits(const GrowthGrid& g, unsigned kind, bool fill, const char*& label, const char*& unit,
                  int& decimals) const;
};
