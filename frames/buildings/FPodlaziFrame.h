// The storeys and built-up volume sub-frame of the building frames: the
// storeys ("Podlazi") with height and area formula, the rows of built-up
// volume ("OP"), each line split into parts and assigned to an annex.
// Works on the owner's own data object (no Hint).
#pragma once

#include <memory>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/lists/KaCellEnable.h"

class TKaPanel;
class TKaLabel;
class TKaGrid;
class TKaButton;
class TKaStringEdit;
class TKaDoubleEdit;
class TKaExpEdit;
class TKaSelection;
class TKaList;

class TFPodlaziFrame : public TKaFrame {
public:
    explicit TFPodlaziFrame(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaGrid* PodlaziGrid = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaLabel* KaLabel2 = nullptr;
    TKaGrid* OPGrid = nullptr;
    TKaButton* KaButton3 = nullptr;

    // Grid patterns.
    TKaStringEdit* NazevEdit = nullptr;
    TKaDoubleEdit* VyskaEdit = nullptr;
    TKaExpEdit* PlochaEdit = nullptr;
    TKaButton* SplitButton = nullptr;
    TKaSelection* PristavbaSelection = nullptr;
    TKaButton* TypButton = nullptr;
    TKaStringEdit* OPNazevEdit = nullptr;
    TKaExpEdit* OPEdit = nullptr;
    TKaButton* OPSplitButton = nullptr;
    TKaSelection* OPPristavbaSelection = nullptr;

    void FrameNotify(TKaCustomFrame* Sender, int A, int B) override;

    void PodlaziGridGetData(TObject* Sender, bool& Custom);
    void PodlaziGridEnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    void PodlaziGridButtonClicked(TObject* Sender, int Col, int Row);
    void OPGridGetData(TObject* Sender, bool& Custom);
    void OPGridEnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    void OPGridButtonClicked(TObject* Sender, int Col, int Row);
    void GridInsertLine(TKaGrid* Grid, TKaDataObject* Src, TKaDataObject*& Dest);
    // "zastavěná plocha X výška => obestavěný prostor".
    void KaButton3Click(TObject* Sender);

    // Removes annex `index`: its rows become the original part, the rows of
    // later annexes move down by one.
    void AnnexRemoved(int index);
    // Inserts a copy of line `row` of the list directly below it.
    void SplitLine(const char* listName, int row);
    // The extension choice table: 255 "Původní část", then the annexes.
    // The table stays the same while the annexes keep their names; a
    // changed list gets a new table, which the annex fields (patterns and
    // the grids' live editors) take at once.
    const SelItem* ExtensionTable();
    // The text of an extension key ("Původní část", the annex name, or
    // empty for a key out of range).
    AnsiString ExtensionName(unsigned key);

private:
    TKaList* ListOf(const char* name);
    bool ShowAnnexes();
    bool IsFirstOfStorey(TKaList* list, int row);
    void FillGrid(TKaGrid* grid, const char* listName, bool volume);
    // The panels end below their lists and the frame below the panels.
    void FitPanels();
    // The frame as wide as the wider list.
    void FitWidth();
    // The annex columns (and their fields) as wide as the longest choice.
    void FitExtensionColumns(const std::vector<AnsiString>& names);
    static constexpr int ExtensionFieldWidth = 120;
    static constexpr int ExtensionColumnWidth = 130;
    // Hands the table to the annex fields that hold one.
    void ShareExtensionTable(SelItem* table);
    // One build of the choice table; its entries point into its texts.
    struct TExtensionChoices {
        std::vector<AnsiString> texts;
        std::vector<SelItem> items;
    };
    // Every table handed out, the current one last. A field (or a copy of
    // one a grid made) keeps the table it was given: no table is freed
    // before the frame, so none of them ever points into freed texts.
    std::vector<std::unique_ptr<TExtensionChoices>> FExtensionTables;
};

// The text of a formula cell: the formula, ";= ", the value with two
// decimals (or "???" without value) and the unit; precision limits the
// significant digits (0: no limit).
AnsiString FormulaCellText(const AnsiString& formula, double value, const char* unit, int precision = 0);
