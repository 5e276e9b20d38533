// The ornamental-plant picker: the built-in list of ornamental woody plant
// species and cultivars with their Czech and Latin names and group, sorted
// by the column last clicked. Shown modally; its result is 8 plus the chosen
// row's position in the table as now sorted, or the cancel result.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Kalix/controls/KaForm.h"
#include "platform/vcl/System.h"

class TKaListView;
class TKaButton;
class TListColumn;

// One plant of the built-in table: its group (a key of the ornamental
// kinds of the decrees from 173/2000), its id and its names.
struct OrnamentalPlant {
    std::uint8_t Group;
    std::uint8_t Pad;
    std::uint16_t Id;
    const char* Latin;
    const char* Czech;
};

// The process-wide table, in the order of the last sort.
OrnamentalPlant* OrnamentalPlantTable();
std::size_t OrnamentalPlantCount();
// The plant at a position of the table; none outside it.
const OrnamentalPlant* OrnamentalPlantAt(int index);

class TFOkrasne : public TKaForm {
public:
    explicit TFOkrasne(TComponent* AOwner);

    TKaListView* KaListView1 = nullptr;
    TKaButton* KaButton1 = nullptr;

    // The first result of a choice: 8 plus the table position.
    static constexpr int ChoiceBase = 8;
    // The sort mode for the whole run: 0 Czech names, 1 Latin names, 2 group.
    static int SortMode();
    static void SetSortMode(int mode);

    // Sorts the table by the sort mode and fills the list.
    void FillList();
    // Sorts the table in place by a mode (a stable bidirectional bubble sort).
    static void SortTable(int mode);

    void KaListView1DblClick(TObject* Sender);
    void KaListView1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void KaListView1ColumnClick(TObject* Sender, TListColumn* Column);

private:
    void Choose();
};
