// The income-method frame of the decrees from 338/2001 on: incomes from
// rented and unrented spaces kept consistent row by row, the use purpose
// that fixes the capitalisation rate, the kind of valuation, and for the
// later decrees the land rent or the land price taken over automatically
// and the cost price taken over from a list of cost valuations.
#pragma once

#include "Kalix/lists/KaCellEnable.h"
#include "frames/buildings/FStudnaFrame.h"
#include "shell/ObjectValuation.h"

class TKaGrid;
class TKaListView;
class TKaList;

class TFVynosFrame : public TFStructureFrameBase, public TCalculatedFiguresFrame {
public:
    explicit TFVynosFrame(TComponent* AOwner);

    // Land and building block.
    TKaPanel* Panel5 = nullptr;
    TKaPanel* Panel6 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaPanel* Panel7 = nullptr;
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;
    TKaPanel* Panel8 = nullptr;
    TKaCheckBox* KaCheckBox2 = nullptr;
    TKaDoubleEdit* KaDoubleEdit6 = nullptr;
    TKaDoubleEdit* KaDoubleEdit13 = nullptr;
    TKaDoubleEdit* KaDoubleEdit14 = nullptr;
    TKaLabel* AutoPozLabel = nullptr;
    TKaPanel* Panel9 = nullptr;
    TKaCheckBox* KaCheckBox3 = nullptr;
    TKaDoubleEdit* KaDoubleEdit7 = nullptr;
    TKaDoubleEdit* KaDoubleEdit8 = nullptr;
    TKaLabel* CostLabels[4] = {};
    TKaPanel* Panel10 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit9 = nullptr;
    TKaDoubleEdit* KaDoubleEdit10 = nullptr;
    TKaDoubleEdit* KaDoubleEdit11 = nullptr;
    TKaDoubleEdit* KaDoubleEdit12 = nullptr;
    TKaPanel* KaPanel4 = nullptr;
    TKaListView* KaListView1 = nullptr;
    // Land rent of the earlier decrees.
    TKaPanel* Panel4 = nullptr;
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;
    TKaPanel* Panel11 = nullptr;
    TKaSelection* KaSelection2 = nullptr;
    TKaPanel* KaPanel1 = nullptr;
    TKaGrid* KaGrid1 = nullptr;
    TKaPanel* KaPanel3 = nullptr;
    TKaGrid* KaGrid2 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaSelection* KaSelection3 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;

    void UpdateFrame(Byte Decree) override;
    int FTextEditorFrame1KaRichText1GetContext() const override { return 25; }

    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaCheckBox2ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaCheckBox3ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaSelection2SetParams(TObject* Sender);
    void KaSelection3SetParams(TObject* Sender);
    void KaSelection3ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void GridsGetData(TObject* Sender, bool& Custom);
    void GridsEnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    void GridsDataChanged(TObject* Sender, int Col, int Row);
    void KaListView1InsertItem(TObject* Sender, TKaList* List, TKaDataObject* Item);
    void KaListView1CreateInterface(TObject* Sender, TKaList* List, TKaDataObject* Item);

    // Keeps area, rent and income of a row consistent after column col
    // (3 area, 5 rent, 8 income) changed. False when nothing was derived.
    static bool KeepRowConsistent(TKaDataObject* row, int col);
    // The use purpose of the earlier list (338/2001, 325/2002) that stands
    // for a key of the later list: the like-named or nearest kind. Keys 0
    // to 4 stay; a key beyond the later list has none (-1).
    static int EarlierUsePurpose(unsigned key);

    // While "Převzít cenu pozemku automaticky" is ticked, the land price
    // and area are the calculation's: their edits show them from a
    // calculated copy of the input (taken when the window opens, when the
    // box is ticked and at F9); the document keeps what it stores.
    void ShowCalculatedFigures(const TKaDataObject* input, std::shared_ptr<TKaDataObject> calculated) override;
    // The figure the edit of `item` shows while the land price is taken
    // over; NaN when it is not or there is no calculated copy.
    double TakenOverFigure(const char* item);

    // A row of an income list without name, area, rent and income.
    static bool IsEmptyRow(TKaDataObject* row);
    // Drops the grid's wholly empty rows (none while the grid has the focus).
    void DropEmptyRows(TKaGrid* grid);
    // The text of an area, rent or income cell: as the column's edit shows
    // a typed figure (two decimals, thousands grouped); empty for none.
    static AnsiString CellText(TKaGrid* grid, int col, double value);
    // The text of a structure's figure in the cost list: what the costs
    // count of it, from the calculated copy.
    void StructureColumnText(int index, int column, AnsiString& text);

private:
    void LayoutLandBlock();
    bool FStructuresHanded = false;
};
